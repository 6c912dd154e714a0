/*
 * Keeps each distinct tag text once in pool_, so that equal tags share an offset and two stacks
 * can be compared number by number. Push interns a text and puts its offset on stack_; SaveState
 * copies that list of offsets into states_, and LoadState turns a saved list back into text.
 * Offsets and state numbers hold because pool_ and states_ only grow until Clear, which empties
 * both together. Push and Pop set changed_, which tells SaveState that its last number no longer
 * serves.
 */
#include "textview/open_tag_stack.h"

#include <algorithm>

namespace kel {

std::string_view OpenTagStack::TextAt(std::uint16_t offset) const {
    // Read as unsigned, since a length of 200 would be negative where char is signed. The view
    // returned points into pool_, so interning a new text may invalidate it.
    const auto length = static_cast<unsigned char>(pool_[offset]);
    return {pool_.data() + offset + 1, length};
}

std::uint16_t OpenTagStack::Intern(std::string_view text, bool add) {
    // Cut before the lookup, so that texts alike in their first 255 characters share one entry.
    text = text.substr(0, kMaxText);
    const std::string key(text);
    if (const auto found = interned_.find(key); found != interned_.end()) {
        return found->second;
    }
    // Tested after the lookup: a text already there is found even when the pool is full. The limit
    // also keeps every offset below kNoEntry.
    if (!add || pool_.size() + 1 + text.size() > kMaxUnits) {
        return kNoEntry;
    }
    const auto offset = static_cast<std::uint16_t>(pool_.size());
    pool_.push_back(static_cast<char>(text.size()));
    pool_.insert(pool_.end(), text.begin(), text.end());
    interned_.emplace(key, offset);
    return offset;
}

bool OpenTagStack::Push(std::string_view text) {
    if (stack_.size() >= kMaxUnits) {
        return false;
    }
    const std::uint16_t offset = Intern(text, true);
    if (offset == kNoEntry) {
        return false;
    }
    stack_.push_back(offset);
    changed_ = true;
    return true;
}

bool OpenTagStack::Push(std::string_view name, std::string_view argument) {
    if (argument.empty()) {
        return Push(name);
    }
    std::string text;
    text.reserve(name.size() + 1 + argument.size());
    text.append(name).append("=").append(argument);
    return Push(text);
}

bool OpenTagStack::Pop(std::string_view name) {
    for (std::size_t i = stack_.size(); i-- > 0;) {
        if (TextAt(stack_[i]).starts_with(name)) {
            // Entries above the removed one stay open and move down a place.
            stack_.erase(stack_.begin() + static_cast<std::ptrdiff_t>(i));
            changed_ = true;
            return true;
        }
    }
    return false;
}

std::uint16_t OpenTagStack::SaveState() {
    if (stack_.empty()) {
        return 0;
    }
    if (!changed_ && lastState_ != 0) {
        return lastState_;
    }
    std::size_t at = 0;
    // Steps from count to count: with "b" at offset 0 and "i" at 2, the stacks {0, 2} and {0} are
    // saved as 2, 0, 2, 1, 0, and at goes 0, 3, 5.
    for (; at < states_.size(); at += 1 + states_[at]) {
        const std::size_t count = states_[at];
        if (count == stack_.size() &&
            std::equal(stack_.begin(), stack_.end(), states_.begin() + static_cast<std::ptrdiff_t>(at) + 1)) {
            break;
        }
    }
    if (at == states_.size()) {
        if (states_.size() + 1 + stack_.size() > kMaxUnits) {
            return 0;
        }
        states_.push_back(static_cast<std::uint16_t>(stack_.size()));
        states_.insert(states_.end(), stack_.begin(), stack_.end());
    }
    // The index of the count plus one, which leaves 0 free for "none": the state at index 3 is
    // number 4.
    lastState_ = static_cast<std::uint16_t>(at + 1);
    changed_ = false;
    return lastState_;
}

void OpenTagStack::LoadState(std::uint16_t state) {
    stateText_.clear();
    if (state == 0 || state > states_.size()) {
        return;
    }
    // Only a number SaveState gave names a state: one inside a state would read pool offsets
    // as a count and counts as pool offsets.
    const std::size_t at = state - 1u;
    std::size_t start = 0;
    while (start < at) {
        start += 1u + states_[start];
    }
    const std::size_t count = states_[at];
    if (start != at || at + count >= states_.size()) {
        return;
    }
    for (std::size_t i = 0; i < count; ++i) {
        stateText_.append(TextAt(states_[at + 1 + i]));
        stateText_.push_back('\0');
    }
    stateText_.push_back('\0');
}

std::string_view OpenTagStack::TopText() const {
    return stack_.empty() ? std::string_view() : TextAt(stack_.back());
}

void OpenTagStack::Clear() {
    pool_.clear();
    interned_.clear();
    stack_.clear();
    states_.clear();
    lastState_ = 0;
    changed_ = true;
}

}  // namespace kel
