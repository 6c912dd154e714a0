// The settings file's key tables: one SettingsKey record per key, tying the key to the live
// field of the engine or of one of its records. The tables are made afresh for each line read
// and for each write, in the order of the written lines: the "set" table (72 keys) and the
// three "DeskTop" tables (96, 84 and 77 keys). Lines of the "DeskTop" families (tab rules,
// verse chooser colours and options, tool bars) are not in the tables.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kel {

class ReaderEngine;
class VerseRef;

enum class SettingsKeyType : std::uint8_t {
    kNumber32 = 0,       // signed 32-bit number
    kNumber16 = 1,       // unsigned 16-bit number
    kText = 2,
    kShortcutGroup = 3,  // a group of the shortcut table
    kVerseReference = 6,
};

struct SettingsKey {
    std::string key;
    SettingsKeyType kind = SettingsKeyType::kNumber32;
    std::int32_t* number32 = nullptr;
    std::uint16_t* number16 = nullptr;
    std::string* text = nullptr;
    // Texts keep at most capacity - 1 characters.
    std::size_t capacity = 0;
    // 2: reading the key tells the view that a display setting changed.
    int notify = 0;
    VerseRef* reference = nullptr;
    // A field of the search session, read and written through its settings.
    bool searchSetting = false;
    // The values a kind-0 key may take, where the key has a range.
    std::optional<std::pair<std::int32_t, std::int32_t>> range;
};

inline constexpr int kNotifyDisplayChanged = 2;

std::vector<SettingsKey> SetKeyTable(ReaderEngine& engine);
std::vector<SettingsKey> GeneralKeyTable(ReaderEngine& engine);
std::vector<SettingsKey> PaneKeyTable(ReaderEngine& engine);
std::vector<SettingsKey> MapAndBookKeyTable(ReaderEngine& engine);

// Applies one "set" argument (key, blank, value); a key of no record does nothing.
void ApplySetLine(ReaderEngine& engine, std::string_view argument);
// Applies one "DeskTop" argument against the three tables and the families; true when a table
// or family took it.
bool ApplyDeskTopLine(ReaderEngine& engine, std::string_view argument);

// The lines the writer owns, in order: the "DeskTop" lines (tables 1 to 3, then the families)
// and the "set" lines, each without its line end.
std::vector<std::string> DeskTopLines(ReaderEngine& engine);
std::vector<std::string> SetLines(ReaderEngine& engine);

}  // namespace kel
