/*
 * Ties each settings keyword to a place in the engine and uses that tie both ways, to read a line
 * into a field and to write the field out as a line. Each call builds its tables afresh, and the
 * records point into the live engine, so a table must not outlast the fields behind it. A DeskTop
 * argument passes through up to three tables by prefix, with the numbered families tried after
 * each; a set argument passes through one. The writers walk the same tables and then add the
 * family lines, so a key added to a table is both read and written.
 */
#include "core/engine/settings_keys.h"

#include <algorithm>
#include <array>

#include "core/engine/reader_engine.h"
#include "core/engine/reader_shell.h"
#include "platform/view_window.h"
#include "store/text_helpers.h"
#include "toolkit/screen/container_panel.h"
#include "toolkit/screen/toolbar_base.h"

namespace kel {
namespace {

using Kind = SettingsKeyType;

// Sets no target. A verse reference record must get its reference pointer before use, because
// SetField and FieldText both go through it unchecked; a 32-bit number may stay without a field.
SettingsKey Key(std::string key, Kind kind) {
    SettingsKey record;
    record.key = std::move(key);
    record.kind = kind;
    return record;
}

// The record keeps the address of the field, so the argument must be a lasting part of the engine
// and not a local. The notify value is only stored here; ApplySetLine acts on it.
SettingsKey Number32(std::string key, std::int32_t& field, int notify = 0) {
    SettingsKey record = Key(std::move(key), Kind::kNumber32);
    record.number32 = &field;
    record.notify = notify;
    return record;
}

// Both bounds are allowed values, and low must not be above high, as std::clamp requires. The
// range is applied when a line is read; FieldText writes the field as it stands.
SettingsKey Ranged(std::string key, std::int32_t& field, std::int32_t low, std::int32_t high,
                   int notify = 0) {
    SettingsKey record = Number32(std::move(key), field, notify);
    record.range = std::pair(low, high);
    return record;
}

// FieldText reads through this pointer without a check, so a 16-bit record needs either a field or
// the search mark.
SettingsKey Number16(std::string key, std::uint16_t& field) {
    SettingsKey record = Key(std::move(key), Kind::kNumber16);
    record.number16 = &field;
    return record;
}

// The capacity is one more than the number of characters kept: 100 keeps 99. It must be at least
// 1, since capacity - 1 on an unsigned 0 wraps round and nothing would be cut.
SettingsKey Text(std::string key, std::string& field, std::size_t capacity, int notify = 0) {
    SettingsKey record = Key(std::move(key), Kind::kText);
    record.text = &field;
    record.capacity = capacity;
    record.notify = notify;
    return record;
}

// Carries no field pointer: the key itself is the name passed to engine.Search(), so its spelling
// must be one the search settings know. The kind still decides how the value is parsed.
SettingsKey SearchKey(std::string key, Kind kind) {
    SettingsKey record = Key(std::move(key), kind);
    record.searchSetting = true;
    return record;
}

std::string Numbered(std::string_view stem, std::size_t n, std::string_view tail = {}) {
    return std::string(stem) + std::to_string(n) + std::string(tail);
}

// The leading zero keeps one key from being the beginning of another, which the prefix match in
// KeyMatches needs: a key "Shortcut1" would also take a line for "Shortcut10", while "Shortcut01"
// does not.
std::string TwoDigits(std::string_view stem, std::size_t n, std::string_view tail = {}) {
    return std::string(stem) + (n < 10 ? "0" : "") + std::to_string(n) + std::string(tail);
}

// The position in this list is the index into main.sectionColors, so reordering the names would
// attach colours to other sections.
constexpr std::string_view kSectionColorKeys[12] = {
    "VerseChooserLawColor",     "VerseChooserHistoryColor",       "VerseChooserPsalmsColor",
    "VerseChooserPoetryColor",  "VerseChooserProphetsColor",      "VerseChooserMinorProphetsColor",
    "VerseChooserGospelsColor", "VerseChooserEpPaulColor",        "VerseChooserEpPeterColor",
    "VerseChooserEpJamesColor", "VerseChooserRevColor",           "VerseChooserEpJohnApcColor"};
// The position here is the index into a pane's display.fonts.
constexpr std::string_view kFontSlotKeys[5] = {"FontData", "ArabicFontData", "ChineseFontData",
                                               "RussianFontData", "ThaiFontData"};
// Paired by position with the pointer array in MapAndBookKeyTable; a name added or moved here
// needs the same change there.
constexpr std::string_view kMapImportanceKeys[9] = {
    "ShowLabelImportance",   "ShowBackgroundImportance", "ShowRegionImportance",
    "ShowCountryImportance", "ShowCityImportance",       "ShowOceanImportance",
    "ShowRiverImportance",   "ShowLakeImportance",       "ShowRouteImportance"};
// These go to the search settings as 32-bit numbers, so a negative value is passed on as 0.
constexpr std::string_view kLeadingSearchKeys[9] = {
    "FindMode",        "FindInWindow",          "FindWrapContext",
    "FindRefOnSeparateLine", "FindIndentLine",  "FindLinkToDefaultBible",
    "FindWindowToOpenSearchIn", "FindUseFullVerseForContext", "FindOrigLangSearchOption"};
// These go to the search settings as 16-bit numbers.
constexpr std::string_view kSearchBoundKeys[8] = {
    "FindRangeStart1", "FindRangeEnd1",      "FindRangeStart2",   "FindRangeEnd2",
    "FindRangeStart3", "FindRangeEnd3",      "BeginSearch_eBook1", "EndSearch_eBook1"};

// Each text keeps one character less than its capacity. Here that is 259, the same limit
// LoadSettingsFile applies to the database folder after putting a backslash in front.
constexpr std::size_t kPathCapacity = 260;
constexpr std::size_t kColorCapacity = 100;
constexpr std::size_t kFontNameCapacity = 120;
constexpr std::size_t kFontDataCapacity = 140;
constexpr std::size_t kUserFileCapacity = 250;
constexpr std::size_t kDailyReadingCapacity = 200;
constexpr std::size_t kFindTextCapacity = 102;

// The 21 keys of one pane (pane 1 to 6).
void AddPaneGroup(std::vector<SettingsKey>& table, ReaderEngine& engine, int pane) {
    // Panes count from 1 in the key names and from 0 in the engine: pane 3 has keys starting with
    // "Win3" and uses Slot(2).
    PaneSlot& slot = engine.Slot(pane - 1);
    const std::string win = Numbered("Win", static_cast<std::size_t>(pane));
    table.push_back(Number32(win + "HyperTarget", slot.hyperTarget));
    SettingsKey reference = Key(win + "Reference", Kind::kVerseReference);
    reference.reference = &slot.reference;
    table.push_back(reference);
    table.push_back(Text(win + "TextColor", slot.display.textColor, kColorCapacity));
    table.push_back(Text(win + "BackColor", slot.display.backColor, kColorCapacity));
    for (std::size_t i = 0; i < std::size(kFontSlotKeys); ++i) {
        table.push_back(Text(win + std::string(kFontSlotKeys[i]), slot.display.fonts[i],
                             kFontDataCapacity));
    }
    // HyperDayOfYear has to come before HyperDay. Keys match by prefix and the first match wins,
    // so with the order reversed a "Win1HyperDayOfYear 45" line would be taken by "Win1HyperDay"
    // and the rest of the name read as its value.
    table.push_back(Number16(win + "HyperDayOfYear", slot.hyperDayOfYear));
    table.push_back(Number16(win + "HyperMonth", slot.hyperMonth));
    table.push_back(Number16(win + "HyperDay", slot.hyperDay));
    table.push_back(Number16(win + "eBookRecord", slot.eBookRecord));
    table.push_back(Number32(win + "eBookLineOffset", slot.eBookLineOffset));
    table.push_back(Number16(win + "VerseLockLead", slot.verseLockLead));
    table.push_back(Number16(win + "VerseLockFoll", slot.verseLockFoll));
    table.push_back(Number16(win + "RefTargetWin", slot.refTargetWin));
    table.push_back(Number16(win + "_M_xOrigin", slot.mapView[0]));
    table.push_back(Number16(win + "_M_yOrigin", slot.mapView[1]));
    // Height sits at index 2 and width at index 3, the reverse of the usual width-first order.
    table.push_back(Number16(win + "_M_height", slot.mapView[2]));
    table.push_back(Number16(win + "_M_width", slot.mapView[3]));
}

// The value after the key: one character after it (the blank); empty when the argument ends.
std::string_view ValueAfter(std::string_view argument, const SettingsKey& record) {
    // With "ScrollBarSize 3" the key has 13 characters, position 13 is skipped whatever it holds,
    // and the value starts at 14. If nothing follows the separator, substr at the very end gives
    // an empty view and does not throw.
    return argument.size() > record.key.size() ? argument.substr(record.key.size() + 1)
                                               : std::string_view();
}

// Compares just the first characters of the argument, ignoring case, and does not check that the
// word ends there. Where one key begins with another, the longer one must therefore stand earlier
// in its table.
bool KeyMatches(std::string_view argument, const SettingsKey& record) {
    return CompareNoCase(argument.substr(0, record.key.size()), record.key) == 0;
}

// Sets a table field from its text value: 0 for text that is no number.
void SetField(ReaderEngine& engine, const SettingsKey& record, std::string_view value) {
    // Only stores the value. Telling the view about a change is left to the caller, which looks at
    // the record's notify value.
    switch (record.kind) {
        case Kind::kNumber32: {
            std::int32_t number = ParseSignedDecimal(value);
            if (record.range) {
                // For ScrollBarSize, with its range of 0 to 4, a value of 9 becomes 4 and -2
                // becomes 0.
                number = std::clamp(number, record.range->first, record.range->second);
            }
            // Search settings are handed over as text, after the clamp, and a negative number goes
            // as "0".
            if (record.searchSetting) {
                engine.Search().SetSetting(record.key, std::to_string(number < 0 ? 0 : number));
            } else if (record.number32 != nullptr) {
                *record.number32 = number;
            }
            break;
        }
        case Kind::kNumber16: {
            // Keeps the low 16 bits and does not limit the value: 70000 is stored as 4464.
            const auto number = static_cast<std::uint16_t>(ParseDecimal(value));
            if (record.searchSetting) {
                engine.Search().SetSetting(record.key, std::to_string(number));
            } else if (record.number16 != nullptr) {
                *record.number16 = number;
            }
            break;
        }
        case Kind::kText: {
            // The same cut as in FieldText, so a text that has been through one pass is not
            // shortened further by the next.
            const std::string_view kept = value.substr(0, record.capacity - 1);
            // The find text is the one search setting of text kind, so the key is not passed on.
            // This test has to come first, because a search record has no text pointer to write
            // through.
            if (record.searchSetting) {
                engine.Search().SetFindText(kept);
            } else {
                *record.text = std::string(kept);
            }
            break;
        }
        // One key stands for a whole group of shortcuts. The shortcut table picks the group from
        // the key and takes the value apart itself.
        case Kind::kShortcutGroup:
            engine.Shortcuts().ReadSettingsValue(record.key, value);
            break;
        case Kind::kVerseReference:
            // The owner is set before the text is parsed, and the result is then wrapped, so a
            // reference typed by hand that lies outside the valid range does not stay in the pane
            // as typed.
            record.reference->SetOwner(&engine.VerseOwner());
            record.reference->Parse(value);
            record.reference->WrapToValid();
            break;
    }
}

// The written value of a record.
std::string FieldText(ReaderEngine& engine, const SettingsKey& record) {
    // Must come before the switch: search records have no field pointers, and the 16-bit and text
    // cases would go through a null one. A setting without a value is written as an empty text.
    if (record.searchSetting) {
        return engine.Search().Setting(record.key).value_or(std::string());
    }
    switch (record.kind) {
        case Kind::kNumber32:
            // A record without a field, such as IsFullScreen when there is no shell, is written as
            // 0.
            return std::to_string(record.number32 != nullptr ? *record.number32 : 0);
        case Kind::kNumber16:
            return std::to_string(*record.number16);
        case Kind::kText:
            // No more than the reader keeps, so that a file written and read back writes the
            // same again.
            return record.text->substr(0, record.capacity - 1);
        case Kind::kShortcutGroup:
            return engine.Shortcuts().WriteSettingsValue(record.key);
        case Kind::kVerseReference:
            // Set here as well as on reading, since a pane whose reference was not in the settings
            // file has not been through SetField.
            record.reference->SetOwner(&engine.VerseOwner());
            return std::string(record.reference->Format(VerseRef::kStyleShort));
    }
    return std::string();
}

// ---- Family lines ---------------------------------------------------------------------------

struct FamilyLine {
    // The two views point into the argument being read, so a FamilyLine is good only as long as
    // that text lives.
    std::uint32_t index = 0;
    std::string_view field;
    std::string_view value;
};

// After the prefix: the index digits, the field name up to the next blank, the value after it.
FamilyLine SplitFamily(std::string_view rest) {
    // "2CategoryName Old maps" gives index 2, field "CategoryName" and value "Old maps"; blanks
    // after the first one stay in the value. Without digits and field name, as in " 1", the field
    // is empty and the value is "1", which the flag and tool-bar lines rely on.
    FamilyLine line;
    line.index = ParseDecimal(rest);
    std::size_t at = 0;
    while (at < rest.size() && rest[at] >= '0' && rest[at] <= '9') {
        ++at;
    }
    const std::size_t blank = std::min(rest.find(' ', at), rest.size());
    line.field = rest.substr(at, blank - at);
    line.value = blank < rest.size() ? rest.substr(blank + 1) : std::string_view();
    return line;
}

// A 32-bit word the writer wrote signed ("%d"): masks and colours with the top bit set come
// back as they were written instead of as 0.
std::uint32_t ParseWrittenWord(std::string_view value) {
    // A mask of 0x80000001 is written as -2147483647, and the cast turns that back into the same
    // 32 bits.
    return static_cast<std::uint32_t>(ParseSignedDecimal(value));
}

// Each line carries one property of one rule, so a rule is filled over several lines. An unknown
// field name changes no property but still counts as taken. False is returned when a new rule is
// needed and the table is full.
bool ReadTabLine(ReaderEngine& engine, std::string_view rest) {
    const FamilyLine line = SplitFamily(rest);
    std::vector<std::unique_ptr<DocumentRef>>& rules = engine.TabRules();
    DocumentRef* rule = nullptr;
    if (line.index < rules.size()) {
        rule = rules[line.index].get();
    } else {
        // The rule table is full: the line asks for an eleventh rule, which has no room.
        if (rules.size() >= static_cast<std::size_t>(ReaderEngine::kMaxTabRules)) {
            return false;
        }
        // The new rule goes to the end whatever number the line has, so the numbers in the file
        // should run up from 0 without gaps, as DeskTopLines writes them.
        rules.push_back(std::make_unique<DocumentRef>());
        rule = rules.back().get();
    }
    const auto is = [&](std::string_view name) { return CompareNoCase(line.field, name) == 0; };
    if (is("CategoryName")) {
        rule->SetTitle(line.value);
    } else if (is("DesignatedFile")) {
        // The file holds a single name for both uses, so it is stored as the designated file and
        // as the override. UseLastOpened then decides whether the override is in use.
        rule->SetDesignatedFile(line.value);
        rule->SetOverrideName(line.value);
    } else if (is("DesignateGlimoraFile")) {
        rule->SetDefaultModule(line.value);
    } else if (is("FileCategories")) {
        // Read as a signed number because the writer casts the mask to a signed one.
        rule->SetIncludeMask(ParseWrittenWord(line.value));
    } else if (is("ExcludeFileCategories")) {
        rule->SetExcludeMask(ParseWrittenWord(line.value));
    } else if (is("UseLastOpened")) {
        rule->SetUseOverride(static_cast<std::uint16_t>(ParseDecimal(line.value)) != 0);
    }
    return true;
}

// Grows the list by at most one range per call, then sets the one property the line names. False
// means that the index still has no range.
bool ReadChooserColorLine(ReaderEngine& engine, std::string_view rest) {
    const FamilyLine line = SplitFamily(rest);
    std::vector<ChooserColorRange>& ranges = engine.ChooserColors();
    if (line.index >= ranges.size()) {
        if (line.index == 0) {
            ranges.clear();
        }
        if (ranges.size() >= kMaxChooserColorRanges) {
            engine.ShowMessage(0, "Exceeded max number of verse chooser cell color ranges.",
                               "Error ");
        } else {
            ranges.push_back(ChooserColorRange{});
        }
        // After growing by one, only the next free index fits: with two ranges present, index 2 is
        // accepted and index 3 is not. This test also catches the full list, where the message was
        // shown and nothing was added.
        if (line.index >= ranges.size()) {
            return false;
        }
    }
    ChooserColorRange& range = ranges[line.index];
    const auto is = [&](std::string_view name) { return CompareNoCase(line.field, name) == 0; };
    // Parsed once for all fields. The colours need all 32 bits, while the other three keep the low
    // 16.
    const std::uint32_t value = ParseWrittenWord(line.value);
    if (is("StartIndex")) {
        range.startIndex = static_cast<std::uint16_t>(value);
    } else if (is("EndIndex")) {
        range.endIndex = static_cast<std::uint16_t>(value);
    } else if (is("DataType")) {
        range.dataType = static_cast<std::uint16_t>(value);
    } else if (is("BackColor")) {
        range.backColor = value;
    } else if (is("ForeColor")) {
        range.foreColor = value;
    }
    return true;
}

// Works like the chooser colours, but the index counts enabled ranges and not all ranges in the
// list.
bool ReadSearchRangeLine(ReaderEngine& engine, std::string_view rest) {
    const FamilyLine line = SplitFamily(rest);
    SearchRangeList& ranges = engine.SearchRanges();
    // Has to run before CountEnabled, so that the index is measured against the same selection
    // DeskTopLines uses when it numbers the ranges.
    ranges.EnableForDocument(nullptr);
    if (line.index >= ranges.CountEnabled()) {
        // Index 0 gets here only when no range is enabled; whatever is still in the list is then
        // dropped before the first range from the file is added.
        if (line.index == 0) {
            ranges.Clear();
        }
        // The book numbers and the empty name are placeholders; this line and the ones after it
        // for the same index overwrite them one property at a time.
        if (!ranges.AddBookRange(1, 1, "")) {
            return false;
        }
        // Repeated because the list has changed, so that the count below can take in the new
        // range.
        ranges.EnableForDocument(nullptr);
        if (line.index >= ranges.CountEnabled()) {
            return false;
        }
    }
    SearchRange& range = *ranges.MutableEnabledRangeAt(line.index);
    const auto is = [&](std::string_view name) { return CompareNoCase(line.field, name) == 0; };
    // Parsed for Title lines too, where the result is not used.
    const auto bound = static_cast<std::uint16_t>(ParseDecimal(line.value));
    if (is("StartRecord")) {
        // The keys and the members have different names: records are the markers and offsets are
        // first and last. DeskTopLines must use the same pairing, or a saved range would come back
        // with its bounds mixed up.
        range.markerA = bound;
    } else if (is("StartOffset")) {
        range.first = bound;
    } else if (is("EndRecord")) {
        range.markerB = bound;
    } else if (is("EndOffset")) {
        range.last = bound;
    } else if (is("Title")) {
        range.name = std::string(line.value.substr(0, SearchRange::kMaxName));
    }
    return true;
}

// A tool-bar family line; it acts only on the tool bars that exist (the frame's command-bar
// tool bar belongs to the shell, which the engine does not reach here).
void ReadToolbarLine(ReaderEngine& engine, std::string_view argument) {
    ToolbarBase* toolbar = engine.Toolbar();
    // For lines without a number: after the prefix only " 2" is left, so SplitFamily finds no
    // digits and an empty field name, and the value is "2".
    const auto value = [&](std::string_view prefix) {
        return ParseSignedDecimal(SplitFamily(argument.substr(prefix.size())).value);
    };
    if (argument.starts_with("CustomSecondaryToolbarBtn")) {
        const FamilyLine line = SplitFamily(argument.substr(25));
        if (toolbar != nullptr) {
            // Button 0 starts the list anew, so the file's buttons replace the present ones and
            // are not added to them. The later buttons are appended in the order of their lines;
            // their numbers are not used for the position, so button 0 must come first.
            if (line.index == 0) {
                toolbar->ClearButtons();
            }
            toolbar->AddButton(static_cast<std::uint32_t>(ParseSignedDecimal(line.value)));
        }
    } else if (argument.starts_with("CustomSecondaryToolbarPos")) {
        if (toolbar != nullptr) {
            toolbar->SetDockSide(value("CustomSecondaryToolbarPos"));
        }
    } else if (argument.starts_with("CustomSecondaryToolbarShowCollapse")) {
        if (toolbar != nullptr) {
            toolbar->SetShowCollapseButton(value("CustomSecondaryToolbarShowCollapse") != 0);
        }
    } else if (argument.starts_with("CustomSecondaryToolbarCol")) {
        // Needs no tool bar: the state is kept in the engine as a start value.
        engine.ToolbarStartsCollapsed() = value("CustomSecondaryToolbarCol") != 0;
    }
}

// A family line: true when taken.
bool ReadFamilyLine(ReaderEngine& engine, std::string_view argument) {
    // Unlike table keys and family field names, these prefixes are compared with regard to case.
    // The numbers passed to substr are the prefix lengths, 3, 8 and 11, and must change together
    // with the prefixes.
    if (argument.starts_with("Tab")) {
        return ReadTabLine(engine, argument.substr(3));
    }
    if (argument.starts_with("VCColors")) {
        return ReadChooserColorLine(engine, argument.substr(8));
    }
    if (argument.starts_with("SearchRange")) {
        return ReadSearchRangeLine(engine, argument.substr(11));
    }
    // A CustomToolbarBtn line matches no branch in ReadToolbarLine, but it is reported as taken so
    // that the search ends here.
    if (argument.starts_with("CustomSecondaryToolbar") || argument.starts_with("CustomToolbarBtn")) {
        ReadToolbarLine(engine, argument);
        return true;
    }
    const auto flag = [&](std::string_view prefix) {
        const FamilyLine line = SplitFamily(argument.substr(prefix.size()));
        return ParseSignedDecimal(line.value) != 0;
    };
    if (argument.starts_with("VCSortBooksAlpha")) {
        engine.ChooserLayout().sortBooksAlpha = flag("VCSortBooksAlpha");
        return true;
    }
    if (argument.starts_with("VCFullNamesForBooks")) {
        engine.ChooserLayout().fullNamesForBooks = flag("VCFullNamesForBooks");
        return true;
    }
    return false;
}

// Plain keys go before families, and the first matching key ends the search. An argument no key
// matches is offered to the families after every table, not just after the last.
bool ReadDeskTopTable(ReaderEngine& engine, const std::vector<SettingsKey>& table,
                      std::string_view argument) {
    for (const SettingsKey& record : table) {
        if (KeyMatches(argument, record)) {
            SetField(engine, record, ValueAfter(argument, record));
            return true;
        }
    }
    return ReadFamilyLine(engine, argument);
}

}  // namespace

// Each record points into the engine's options, so the table is meant for immediate use. The order
// of the records is also the order of the lines SetLines writes.
std::vector<SettingsKey> SetKeyTable(ReaderEngine& engine) {
    MainOptions& main = engine.Main();
    OriginalLanguageFonts& fonts = engine.Fonts();
    EngineOptions& options = engine.Options();
    std::vector<SettingsKey> table;
    table.reserve(72);
    table.push_back(Text("DbDir", main.dbDir, kPathCapacity));
    table.push_back(Text("ScriptDir", main.scriptDir, kPathCapacity));
    for (int pane = 1; pane <= ReaderEngine::kPaneSlots; ++pane) {
        table.push_back(Text(Numbered("CurrentFileName", static_cast<std::size_t>(pane)),
                             engine.Slot(pane - 1).fileName, PaneSlot::kFileNameCapacity));
    }
    for (int pane = 1; pane <= ReaderEngine::kPaneSlots; ++pane) {
        table.push_back(Number32(Numbered("InitFileCategory", static_cast<std::size_t>(pane)),
                                 engine.Slot(pane - 1).startCategory));
    }
    table.push_back(Text("BookmarkFileName", engine.BookmarkFileName(), kUserFileCapacity));
    table.push_back(Text("NotesFileName", engine.NotesFileName(), kUserFileCapacity));
    // Marks the settings whose change makes ApplySetLine send the display command. The fonts and
    // the scroll bar size have it; the colours do not.
    const int changed = kNotifyDisplayChanged;
    table.push_back(Number32("GreekFontType", fonts.greekFontType, changed));
    table.push_back(Text("GreekFontName", fonts.greekFontName, kFontNameCapacity, changed));
    table.push_back(Number32("GreekCe20", fonts.greekCe20, changed));
    table.push_back(Number32("GreekFontSize", fonts.greekFontSize, changed));
    table.push_back(Number32("HebrewFontType", fonts.hebrewFontType, changed));
    table.push_back(Text("HebrewFontName", fonts.hebrewFontName, kFontNameCapacity, changed));
    table.push_back(Number32("HebrewFontSize", fonts.hebrewFontSize, changed));
    table.push_back(Text("TransliterationFontName", fonts.transliterationFontName,
                         kFontNameCapacity, changed));
    table.push_back(Number32("TransliterationFontSize", fonts.transliterationFontSize, changed));
    table.push_back(Ranged("ScrollBarSize", main.scrollBarSize, 0, 4, changed));
    table.push_back(Text("MainScreenTextColor", main.mainScreenTextColor, kColorCapacity));
    table.push_back(Text("MainScreenBackColor", main.mainScreenBackColor, kColorCapacity));
    table.push_back(Number32("SaveOnExit", main.saveOnExit));
    table.push_back(Ranged("ShowStrongs", options.showStrongs, 0, 1));
    table.push_back(Number32("VerseChooserType", options.verseChooserType));
    // A second name for the field of VerseChooserType. Both lines are written with the same value,
    // and when they differ in an edited file, the one read last wins.
    table.push_back(Number32("VerseChooserMode", options.verseChooserType));
    table.push_back(Number32("VerseChooserColorGeneral", options.verseChooserColorGeneral));
    table.push_back(Number32("VerseChooserColorBySection", options.verseChooserColorBySection));
    table.push_back(Number32("VerseChooserAllBooksOnOne", options.verseChooserAllBooksOnOne));
    table.push_back(Text("VerseChooserTextColor", main.verseChooserTextColor, kColorCapacity));
    table.push_back(Text("VerseChooserBackColor", main.verseChooserBackColor, kColorCapacity));
    for (std::size_t i = 0; i < std::size(kSectionColorKeys); ++i) {
        table.push_back(
            Text(std::string(kSectionColorKeys[i]), main.sectionColors[i], kColorCapacity));
    }
    table.push_back(Number32("OpenFileDlgSortOpt", main.openFileDlgSortOpt));
    table.push_back(Number32("FilePathOption", main.filePathOption));
    // Shares its field with the DeskTop key FileOptions. SaveSettingsFile puts the set lines after
    // the DeskTop lines, so on reading, this one is the later of the two.
    table.push_back(Number32("UserFileOptions", options.userFileOptions));
    table.push_back(Number16("HomeScreenShown", options.homeScreenShown));
    for (std::size_t i = 0; i < main.mru.size(); ++i) {
        table.push_back(Text(Numbered("MRU", i + 1), main.mru[i], kPathCapacity));
    }
    for (std::size_t i = 0; i < engine.DailyReadings().size(); ++i) {
        table.push_back(
            Text(TwoDigits("DailyReading", i + 1), engine.DailyReadings()[i], kDailyReadingCapacity));
    }
    table.push_back(Number32("DailyReadingMonth", options.dailyReadingMonth));
    table.push_back(Number32("DailyReadingLastLoc", options.dailyReadingLastLoc));
    return table;
}

// Holds the general options and the keys of panes 1 and 2; the other panes are in PaneKeyTable.
// DeskTop arguments are looked up here first.
std::vector<SettingsKey> GeneralKeyTable(ReaderEngine& engine) {
    EngineOptions& o = engine.Options();
    std::vector<SettingsKey> table;
    table.reserve(96);
    table.push_back(Number16("CurrentVisibleWindows", o.currentVisibleWindows));
    table.push_back(Number16("MaxVisibleWindows", o.maxVisibleWindows));
    table.push_back(Number32("SplitWindowType", o.splitWindowType));
    table.push_back(Number32("ShowBorder", o.showBorder));
    table.push_back(Number32("ShowToolbar", o.showToolbar));
    table.push_back(Number32("BorderInset", o.borderInset));
    table.push_back(Number32("ShowScrollBar", o.showScrollBar));
    table.push_back(Number16("FontQuality", o.fontQuality));
    table.push_back(Number16("AutoOpenWindows", o.autoOpenWindows));
    table.push_back(Number16("SupportNotesIndicator", o.supportNotesIndicator));
    table.push_back(Number16("ShowPublishersNotes", o.showPublishersNotes));
    table.push_back(Number16("DisplayHighlighting", o.displayHighlighting));
    table.push_back(Number16("HighlightColorIndex", o.highlightColorIndex));
    table.push_back(Number16("WindowTwoAlwaysThirdSize", o.windowTwoAlwaysThirdSize));
    SettingsKey findText = SearchKey("FindText", Kind::kText);
    // SearchKey sets no capacity, and SetField cuts text by it, so it has to be filled in by hand.
    // This one keeps 101 characters.
    findText.capacity = kFindTextCapacity;
    table.push_back(findText);
    for (std::string_view key : kLeadingSearchKeys) {
        table.push_back(SearchKey(std::string(key), Kind::kNumber32));
    }
    // The one DeskTop key with a range: a value of 5 is stored as 2.
    table.push_back(Ranged("VerseFormat", o.verseFormat, 0, 2));
    table.push_back(Number16("RedLetterColor", o.redLetterColor));
    table.push_back(Number32("ScrollLinesOverlap", o.scrollLinesOverlap));
    table.push_back(Number32("ScrollPageKey", o.scrollPageKey));
    table.push_back(Number32("ScrollTap", o.scrollTap));
    table.push_back(Number32("Scroll3", o.scroll3));
    table.push_back(Number32("Scroll4", o.scroll4));
    table.push_back(Number32("Vesmar_Dictionary", o.vesmarDictionary));
    table.push_back(Number32("SyntaxColoring", o.syntaxColoring));
    table.push_back(Number32("TapScrollFeature", o.tapScrollFeature));
    table.push_back(SearchKey("FindVerseRange", Kind::kNumber16));
    table.push_back(SearchKey("FindSearchRange", Kind::kNumber32));
    for (std::string_view key : kSearchBoundKeys) {
        table.push_back(SearchKey(std::string(key), Kind::kNumber16));
    }
    for (std::size_t i = 0; i < o.shortcutButtons.size(); ++i) {
        table.push_back(Number16(TwoDigits("Shortcut", i + 1), o.shortcutButtons[i]));
    }
    table.push_back(Number16("ShortcutCenterButton", o.shortcutCenterButton));
    table.push_back(Number16("ShortcutLeftSoftKey", o.shortcutLeftSoftKey));
    table.push_back(Number16("ShortcutRightSoftKey", o.shortcutRightSoftKey));
    table.push_back(Number32("FileOptions", o.userFileOptions));
    AddPaneGroup(table, engine, 1);
    AddPaneGroup(table, engine, 2);
    return table;
}

std::vector<SettingsKey> PaneKeyTable(ReaderEngine& engine) {
    std::vector<SettingsKey> table;
    // Four panes with 21 keys each. The number is a size hint, and a longer table would still
    // grow.
    table.reserve(84);
    for (int pane = 3; pane <= ReaderEngine::kPaneSlots; ++pane) {
        AddPaneGroup(table, engine, pane);
    }
    return table;
}

std::vector<SettingsKey> MapAndBookKeyTable(ReaderEngine& engine) {
    MapSettings& map = engine.Map();
    EngineOptions& o = engine.Options();
    EBookPositions& books = engine.EBooks();
    VerseChooserLayout& chooser = engine.ChooserLayout();
    std::vector<SettingsKey> table;
    table.reserve(77);
    table.push_back(Number16("UseMapColors", map.UseMapColors));
    table.push_back(Number16("ShowOutlinesOnly", map.ShowOutlinesOnly));
    table.push_back(Number16("UseAutomaticDrawRules", map.UseAutomaticDrawRules));
    table.push_back(Number16("MostAutoVisibleLabels", map.MostAutoVisibleLabels));
    // Same order as kMapImportanceKeys, since name and field are joined by index below.
    std::uint16_t* const importance[std::size(kMapImportanceKeys)] = {
        &map.ShowLabelImportance,   &map.ShowBackgroundImportance, &map.ShowRegionImportance,
        &map.ShowCountryImportance, &map.ShowCityImportance,       &map.ShowOceanImportance,
        &map.ShowRiverImportance,   &map.ShowLakeImportance,       &map.ShowRouteImportance};
    for (std::size_t i = 0; i < std::size(kMapImportanceKeys); ++i) {
        table.push_back(Number16(std::string(kMapImportanceKeys[i]), *importance[i]));
    }
    table.push_back(Number16("mMapAtlasCfgKey", o.mapAtlasCfgKey));
    table.push_back(Number16("MapZoomFactor", map.MapZoomFactor));
    table.push_back(Number16("MapThemeIndex", map.MapThemeIndex));
    for (std::size_t i = 0; i < EBookPositions::kEntries; ++i) {
        table.push_back(Text(TwoDigits("eBook", i + 1, "Name"), books.names[i],
                             EBookPositions::kNameCapacity));
    }
    for (std::size_t i = 0; i < EBookPositions::kEntries; ++i) {
        table.push_back(Number16(TwoDigits("eBook", i + 1, "Rec"), books.records[i]));
    }
    for (std::size_t i = 0; i < EBookPositions::kEntries; ++i) {
        table.push_back(Number16(TwoDigits("eBook", i + 1, "Off"), books.offsets[i]));
    }
    table.push_back(Number16("UseTabs", o.useTabs));
    table.push_back(Number16("AlwaysStartWithHomeScreen", o.alwaysStartWithHomeScreen));
    table.push_back(Number16("UseGlimoraTapAndHold", o.useGlimoraTapAndHold));
    table.push_back(Number16("OpenDicInRefWin", o.openDicInRefWin));
    table.push_back(Number16("MediaPlayer", o.mediaPlayer));
    table.push_back(Number16("VerseChooserBookFontHeight", chooser.bookFontHeight));
    table.push_back(Number16("VerseChooserBookNumColumns", chooser.bookNumColumns));
    table.push_back(Number16("VerseChooserBookBorderWidth", chooser.bookBorderWidth));
    table.push_back(Number16("VerseChooserBookAutoLayout", chooser.bookAutoLayout));
    table.push_back(Number16("VerseChooserChapFontHeight", chooser.chapFontHeight));
    table.push_back(Number16("VerseChooserChapNumColumns", chooser.chapNumColumns));
    table.push_back(Number16("VerseChooserChapBorderWidth", chooser.chapBorderWidth));
    table.push_back(Number16("VerseChooserChapAutoLayout", chooser.chapAutoLayout));
    // Groups are numbered from 00, while the other two-digit keys start at 01. The whole-number
    // division means that slots beyond the last full group would have no key.
    for (std::size_t g = 0; g < ShortcutTable::kSlots / ShortcutTable::kGroupSize; ++g) {
        table.push_back(Key(TwoDigits("MainShortCut", g), Kind::kShortcutGroup));
    }
    table.push_back(Number32("AutoScrollRate", o.autoScrollRate));
    // The view's flag; without a view the key is read and does nothing, and is written as 0.
    SettingsKey fullScreen = Key("IsFullScreen", Kind::kNumber32);
    // Reading the line only sets the flag. LoadSettingsFile then finds it set, clears it and posts
    // the toggle command, which does the actual switch to full screen.
    if (engine.Shell() != nullptr) {
        fullScreen.number32 = &engine.Shell()->FullScreenFlag();
    }
    table.push_back(fullScreen);
    return table;
}

// Takes the first matching key and stops. An argument that matches none is dropped without a
// message, since the method returns nothing.
void ApplySetLine(ReaderEngine& engine, std::string_view argument) {
    for (const SettingsKey& record : SetKeyTable(engine)) {
        if (KeyMatches(argument, record)) {
            SetField(engine, record, ValueAfter(argument, record));
            if (record.notify == kNotifyDisplayChanged) {
                // Sent after the field is set, so that the view finds the new value when it
                // handles the command.
                engine.SendViewCommand(ReaderEngine::kDisplaySettingChangedCommand);
            }
            return;
        }
    }
}

// The later tables are built only if the earlier ones did not take the line. Families are tried
// right after the general table, so a new pane or map key must not begin with a family prefix such
// as "Tab" or "SearchRange", or the family would take its lines. The result is false when nothing
// accepted the argument.
bool ApplyDeskTopLine(ReaderEngine& engine, std::string_view argument) {
    return ReadDeskTopTable(engine, GeneralKeyTable(engine), argument) ||
           ReadDeskTopTable(engine, PaneKeyTable(engine), argument) ||
           ReadDeskTopTable(engine, MapAndBookKeyTable(engine), argument);
}

std::vector<std::string> DeskTopLines(ReaderEngine& engine) {
    // Runs before the first table is built, so that what it changes in the engine is in the lines.
    engine.PrepareSettingsWrite();
    std::vector<std::string> lines;
    // Each record becomes one line with a single blank between key and value, the one character
    // ValueAfter skips.
    const auto writeTable = [&](const std::vector<SettingsKey>& table) {
        for (const SettingsKey& record : table) {
            lines.push_back("DeskTop  " + record.key + " " + FieldText(engine, record));
        }
    };
    writeTable(GeneralKeyTable(engine));
    writeTable(PaneKeyTable(engine));
    writeTable(MapAndBookKeyTable(engine));

    const std::string tab = "DeskTop  Tab";
    for (std::size_t i = 0; i < engine.TabRules().size(); ++i) {
        DocumentRef& rule = *engine.TabRules()[i];
        const std::string n = std::to_string(i);
        // With the override in use, the resolved file is written in place of the designated one.
        // ReadTabLine stores it under both names, so the designated name held until then is not
        // kept across a save and a load.
        const std::string designated = rule.UseOverride() ? rule.ResolveFile() : rule.DesignatedFile();
        lines.push_back(tab + n + "CategoryName " + rule.Title());
        lines.push_back(tab + n + "DesignatedFile " + designated);
        lines.push_back(tab + n + "DesignateGlimoraFile " + rule.DefaultModule());
        // Written signed, to match ParseWrittenWord on the reading side: a mask with all bits set
        // becomes -1.
        lines.push_back(tab + n + "FileCategories " +
                        std::to_string(static_cast<std::int32_t>(rule.IncludeMask())));
        lines.push_back(tab + n + "ExcludeFileCategories " +
                        std::to_string(static_cast<std::int32_t>(rule.ExcludeMask())));
        lines.push_back(tab + n + "UseLastOpened " + (rule.UseOverride() ? "1" : "0"));
    }
    // The index starts at 0 and has no gaps, as ReadChooserColorLine needs to add the ranges one
    // after the other.
    const std::string colors = "DeskTop VCColors";
    for (std::size_t i = 0; i < engine.ChooserColors().size(); ++i) {
        const ChooserColorRange& range = engine.ChooserColors()[i];
        const std::string n = std::to_string(i);
        lines.push_back(colors + n + "StartIndex " + std::to_string(range.startIndex));
        lines.push_back(colors + n + "EndIndex " + std::to_string(range.endIndex));
        lines.push_back(colors + n + "BackColor " +
                        std::to_string(static_cast<std::int32_t>(range.backColor)));
        lines.push_back(colors + n + "ForeColor " +
                        std::to_string(static_cast<std::int32_t>(range.foreColor)));
        lines.push_back(colors + n + "DataType " + std::to_string(range.dataType));
    }
    lines.push_back(std::string("DeskTop VCSortBooksAlpha ") +
                    (engine.ChooserLayout().sortBooksAlpha ? "1" : "0"));
    lines.push_back(std::string("DeskTop VCFullNamesForBooks ") +
                    (engine.ChooserLayout().fullNamesForBooks ? "1" : "0"));
    SearchRangeList& ranges = engine.SearchRanges();
    // Makes the selection the same as the one the reader counts. Only enabled ranges are written,
    // numbered by their place among them.
    ranges.EnableForDocument(nullptr);
    const std::string search = "DeskTop SearchRange";
    for (std::size_t i = 0; i < ranges.CountEnabled(); ++i) {
        const SearchRange& range = *ranges.EnabledRangeAt(i);
        const std::string n = std::to_string(i);
        lines.push_back(search + n + "StartRecord " + std::to_string(range.markerA));
        lines.push_back(search + n + "StartOffset " + std::to_string(range.first));
        lines.push_back(search + n + "EndRecord " + std::to_string(range.markerB));
        lines.push_back(search + n + "EndOffset " + std::to_string(range.last));
        lines.push_back(search + n + "Title " + range.name);
    }
    // Without a tool bar no button or position lines are written, so a file saved in that state
    // says nothing about them.
    if (const ToolbarBase* toolbar = engine.Toolbar()) {
        // Button 0 comes first because reading it clears the old buttons.
        for (std::size_t i = 0; i < toolbar->ButtonCount(); ++i) {
            lines.push_back("DeskTop CustomSecondaryToolbarBtn" + std::to_string(i) + " " +
                            std::to_string(toolbar->Buttons()[i]));
        }
        lines.push_back("DeskTop CustomSecondaryToolbarPos " +
                        std::to_string(toolbar->GetDockSide()));
    }
    // The collapse states come from the container panel and not from the tool bar. On reading, the
    // first goes to the engine's start value and the second to the tool bar.
    if (const ContainerPanel* panel = engine.ToolbarContainer()) {
        lines.push_back(std::string("DeskTop CustomSecondaryToolbarCol ") +
                        (panel->IsCollapsed() ? "1" : "0"));
        lines.push_back(std::string("DeskTop CustomSecondaryToolbarShowCollapse ") +
                        (panel->IsCollapseButtonShown() ? "1" : "0"));
    }
    return lines;
}

// Walks the table ApplySetLine searches, so a key added to SetKeyTable is written without a change
// here. There are no families on this side.
std::vector<std::string> SetLines(ReaderEngine& engine) {
    std::vector<std::string> lines;
    for (const SettingsKey& record : SetKeyTable(engine)) {
        lines.push_back("set  " + record.key + " " + FieldText(engine, record));
    }
    return lines;
}

}  // namespace kel
