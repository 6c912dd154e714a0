// ShortcutTable: typed characters mapped to window commands of the view, 100 slots in ten
// groups of ten, saved as the settings keys "MainShortCut00" to "MainShortCut09".
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kel::platform {
class ViewWindow;
}

namespace kel {

class ShortcutTable {
public:
    static constexpr std::size_t kSlots = 100;
    static constexpr std::size_t kGroupSize = 10;

    // Every slot free, then the defaults.
    ShortcutTable();

    // Frees every slot and adds the nine default shortcuts.
    void SetDefaults();
    std::uint16_t CommandForKey(std::uint16_t key) const;
    // The first free slot; false when all are used.
    bool Add(std::uint16_t key, std::uint16_t command);
    bool Remove(std::uint16_t key);
    bool SetCommand(std::uint16_t key, std::uint16_t command);
    // The n-th used slot (from 0).
    bool GetAt(std::size_t n, std::uint16_t& key, std::uint16_t& command) const;
    bool RemoveAt(std::size_t n);
    // Posts the command of the key's first slot when it is not 0; true then.
    bool RunKey(std::uint16_t key, platform::ViewWindow* view) const;

    // " \"space\" ", " \"backspace\" ", " \"A\" ", " none ", " code:13 ".
    std::u16string_view KeyName(std::uint16_t key);
    // The code of a text of exactly one character, else 0.
    static std::uint16_t KeyFromText(std::string_view text);

    // One shortcut group value of the settings file ("111,2101, " per used slot), and back.
    std::string WriteSettingsValue(std::string_view key) const;
    void ReadSettingsValue(std::string_view key, std::string_view value);

    std::uint16_t KeyAt(std::size_t slot) const { return keys_.at(slot); }
    std::uint16_t CommandAt(std::size_t slot) const { return commands_.at(slot); }

private:
    // The first slot of the key; the n-th used slot.
    std::optional<std::size_t> SlotOf(std::uint16_t key) const;
    std::optional<std::size_t> UsedSlot(std::size_t n) const;

    std::array<std::uint16_t, kSlots> keys_{};
    std::array<std::uint16_t, kSlots> commands_{};
    std::u16string keyName_;
    bool firstReadPending_ = true;
};

}  // namespace kel
