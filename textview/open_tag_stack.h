// OpenTagStack: the tags open at each line of a page, so that a pass that starts in the middle of
// the page can reopen them. Each open tag is recorded as its text (the name, "=" and the argument,
// or the bare name), interned once in a pool; a saved state is a list of pool entries, also kept
// once, named by a 16-bit number (0 = none) that line records carry.
//
// All of it is counted in 16 bits, as line records store it: a text the pool has no more room
// for is not pushed, and a state the saved states have no more room for is not saved (0).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace kel {

class OpenTagStack {
public:
    static constexpr std::uint16_t kNoEntry = 0xFFFF;
    // The pool, the stack and the saved states each hold at most this many 16-bit units.
    static constexpr std::size_t kMaxUnits = 0xFFFE;
    // A text longer than a length byte is cut.
    static constexpr std::size_t kMaxText = 255;

    // Interns the text and pushes it; false when there is no room.
    bool Push(std::string_view text);
    // The name, "=" and the argument, or the name alone when the argument is empty.
    bool Push(std::string_view name, std::string_view argument);
    // The pool offset of an equal text, or (with add) of the text appended; kNoEntry when it is
    // not there (or there is no room for it).
    std::uint16_t Intern(std::string_view text, bool add);
    // Removes the topmost entry that begins with the name; false when none does.
    bool Pop(std::string_view name);

    // The state of the stack as it is: an equal saved state's number, or a new one's; 0 when the
    // stack is empty or there is no room.
    std::uint16_t SaveState();
    // Rebuilds a saved state as the prefix text the tokenizer replays: each entry's text and a
    // NUL, then one more NUL. State 0 (or a number SaveState never gave) gives an empty text.
    void LoadState(std::uint16_t state);
    const std::string& StateText() const { return stateText_; }

    // The top entry's text; empty when the stack is empty.
    std::string_view TopText() const;
    std::size_t Depth() const { return stack_.size(); }
    // Empties the pool, the stack and the saved states (their storage kept).
    void Clear();

private:
    std::string_view TextAt(std::uint16_t offset) const;

    std::vector<char> pool_;  // a length byte, then the characters, per text
    // Where each text of the pool is, so interning does not walk the pool.
    std::unordered_map<std::string, std::uint16_t> interned_;
    std::vector<std::uint16_t> stack_;
    std::vector<std::uint16_t> states_;  // a count, then that many pool offsets, per state
    std::string stateText_;
    // The state SaveState gave while the stack has not changed since.
    std::uint16_t lastState_ = 0;
    bool changed_ = true;
};

}  // namespace kel
