/*
 * Keeps shortcuts in two parallel arrays, a key and its command under the same slot number, with
 * key 0 marking a free slot. Lookups scan upwards from slot 0, so the lowest slot wins when a key
 * is stored twice. The constructor installs the defaults, which last until the first settings
 * value is read: that read empties the whole table, and later reads overwrite just the slots they
 * fill. Entries stay in their slots, so positions among the used slots are counted afresh at every
 * call.
 */
#include "core/engine/shortcut_table.h"

#include <charconv>
#include <string>

#include "platform/code_page.h"
#include "platform/view_window.h"

namespace kel {
namespace {

struct DefaultShortcut {
    std::uint16_t key;
    std::uint16_t command;
};

// Library, verse chooser, toggle windows (two keys), search, search next, bookmarks, notes,
// toggle the maximised text window.
constexpr DefaultShortcut kDefaults[] = {{111, 2101}, {118, 7802}, {119, 2833},
                                         {87, 2833},  {102, 2133}, {110, 2134},
                                         {98, 2806},  {109, 2819}, {117, 2834}};

// A single digit follows this prefix and picks the group: "MainShortCut07" means group 7, slots 70
// to 79.
constexpr std::string_view kGroupKeyPrefix = "MainShortCut0";

// An unsigned decimal at the start of text (blanks skipped first); 0 without digits.
std::uint32_t ParseUnsigned(std::string_view text) {
    const std::size_t start = text.find_first_not_of(' ');
    if (start == std::string_view::npos) {
        return 0;
    }
    std::uint32_t value = 0;
    // Stops at the first character that is not a digit, so "2101, 5" gives 2101. A number too
    // large for 32 bits wraps around.
    for (std::size_t i = start; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + static_cast<std::uint32_t>(text[i] - '0');
    }
    return value;
}

}  // namespace

ShortcutTable::ShortcutTable() { SetDefaults(); }

void ShortcutTable::SetDefaults() {
    keys_.fill(0);
    commands_.fill(0);
    // On the emptied table the defaults land in slots 0 to 8, so they all belong to settings group
    // 0.
    for (const DefaultShortcut& shortcut : kDefaults) {
        Add(shortcut.key, shortcut.command);
    }
}

std::optional<std::size_t> ShortcutTable::SlotOf(std::uint16_t key) const {
    // Key 0 marks a free slot; without this test a search for it would report the first free slot
    // as a match.
    if (key == 0) {
        return std::nullopt;
    }
    for (std::size_t i = 0; i < kSlots; ++i) {
        if (keys_[i] == key) {
            return i;
        }
    }
    return std::nullopt;
}

std::optional<std::size_t> ShortcutTable::UsedSlot(std::size_t n) const {
    std::size_t used = 0;
    for (std::size_t i = 0; i < kSlots; ++i) {
        // The counter moves on used slots alone, because the key test comes first. With slots 0
        // and 3 used and n = 1, slot 0 raises the counter to 1 and slot 3 is returned.
        if (keys_[i] != 0 && used++ == n) {
            return i;
        }
    }
    return std::nullopt;
}

std::uint16_t ShortcutTable::CommandForKey(std::uint16_t key) const {
    const std::optional<std::size_t> slot = SlotOf(key);
    // The result 0 stands for an unknown key as well as for a key stored with command 0.
    return slot ? commands_[*slot] : 0;
}

// The key is not looked up first, so it can end up in two slots; the lower one then answers
// lookups.
bool ShortcutTable::Add(std::uint16_t key, std::uint16_t command) {
    for (std::size_t i = 0; i < kSlots; ++i) {
        if (keys_[i] == 0) {
            keys_[i] = key;
            commands_[i] = command;
            return true;
        }
    }
    return false;
}

// Frees one slot per call. If the key has a second slot, that one answers from then on.
bool ShortcutTable::Remove(std::uint16_t key) {
    const std::optional<std::size_t> slot = SlotOf(key);
    if (slot) {
        keys_[*slot] = 0;
        commands_[*slot] = 0;
    }
    return slot.has_value();
}

bool ShortcutTable::SetCommand(std::uint16_t key, std::uint16_t command) {
    const std::optional<std::size_t> slot = SlotOf(key);
    if (slot) {
        commands_[*slot] = command;
    }
    return slot.has_value();
}

// Leaves key and command untouched when fewer than n + 1 slots are used.
bool ShortcutTable::GetAt(std::size_t n, std::uint16_t& key, std::uint16_t& command) const {
    const std::optional<std::size_t> slot = UsedSlot(n);
    if (slot) {
        key = keys_[*slot];
        command = commands_[*slot];
    }
    return slot.has_value();
}

// Used slots after the removed one drop by one in the count, so a caller removing several should
// go from the highest n down.
bool ShortcutTable::RemoveAt(std::size_t n) {
    const std::optional<std::size_t> slot = UsedSlot(n);
    if (slot) {
        keys_[*slot] = 0;
        commands_[*slot] = 0;
    }
    return slot.has_value();
}

bool ShortcutTable::RunKey(std::uint16_t key, platform::ViewWindow* view) const {
    const std::optional<std::size_t> slot = SlotOf(key);
    if (!slot || commands_[*slot] == 0) {
        return false;
    }
    // A null view posts nothing, yet the key still counts as handled.
    if (view != nullptr) {
        view->PostCommand(commands_[*slot]);
    }
    return true;
}

std::u16string_view ShortcutTable::KeyName(std::uint16_t key) {
    std::string name;
    if (key == 32) {
        name = " \"space\" ";
    } else if (key == 8) {
        name = " \"backspace\" ";
    } else if (key >= 33 && key <= 126) {
        name = std::string(" \"") + static_cast<char>(key) + "\" ";
    } else if (key == 0) {
        name = " none ";
    } else {
        name = " code:" + std::to_string(key) + " ";
    }
    // The returned view points into this member, so the next KeyName call overwrites the text;
    // copy it to keep it longer.
    keyName_ = platform::CharToWide(name);
    return keyName_;
}

std::uint16_t ShortcutTable::KeyFromText(std::string_view text) {
    // Going through unsigned char keeps bytes above 127 in the range 128 to 255 instead of
    // sign-extending them.
    return text.size() == 1 ? static_cast<unsigned char>(text[0]) : 0;
}

std::string ShortcutTable::WriteSettingsValue(std::string_view key) const {
    std::size_t group = 0;
    if (key.size() >= 2) {
        // "MainShortCut03" ends in "03", giving group 3 and slots 30 to 39. The remainder keeps
        // the slot range inside the table for other endings.
        group = static_cast<std::size_t>(ParseUnsigned(key.substr(key.size() - 2))) % kGroupSize;
    }
    std::string value;
    for (std::size_t i = group * kGroupSize; i < (group + 1) * kGroupSize; ++i) {
        // Free slots leave no gap in the text, so entries from slots 0 and 3 come back in slots 0
        // and 1 when read.
        if (keys_[i] != 0) {
            value += std::to_string(keys_[i]) + "," + std::to_string(commands_[i]) + ", ";
        }
    }
    return value;
}

void ShortcutTable::ReadSettingsValue(std::string_view key, std::string_view value) {
    // The first value read replaces the defaults as a whole, even when it holds no pairs. Clearing
    // on every read would lose the groups read before.
    if (firstReadPending_) {
        keys_.fill(0);
        commands_.fill(0);
        firstReadPending_ = false;
    }
    std::size_t group = 0;
    const std::string_view head = key.substr(0, kGroupKeyPrefix.size() + 1);
    if (head.size() == kGroupKeyPrefix.size() + 1 && head.starts_with(kGroupKeyPrefix) &&
        head.back() >= '0' && head.back() <= '9') {
        group = static_cast<std::size_t>(head.back() - '0');
    }
    // The interpreter took off the blank that ends a written value.
    const std::string rest = std::string(value) + " ";
    // For "111,2101, 118,7802, " the first separator is at 8, the pair's comma at 3, and ten
    // characters are dropped before the next round. This view refers to the local string above,
    // which must outlive it.
    std::string_view remaining = rest;
    std::size_t slot = group * kGroupSize;
    // At most ten pairs are taken, so a long value cannot run into the next group or past slot 99.
    for (std::size_t pairs = 0; pairs < kGroupSize; ++pairs) {
        const std::size_t end = remaining.find(", ");
        if (end == std::string_view::npos) {
            break;
        }
        const std::string_view pair = remaining.substr(0, end);
        const std::size_t comma = pair.find(',');
        if (comma == std::string_view::npos) {
            break;
        }
        keys_[slot] = static_cast<std::uint16_t>(ParseUnsigned(pair.substr(0, comma)));
        commands_[slot] = static_cast<std::uint16_t>(ParseUnsigned(pair.substr(comma + 1)));
        ++slot;
        remaining.remove_prefix(end + 2);
    }
}

}  // namespace kel
