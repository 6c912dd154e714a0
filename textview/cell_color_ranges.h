// CellColorRanges: the rules that colour the verse chooser's cells by the number in the cell: up
// to 40 ranges of numbers, each of a group (book numbers, chapter and verse numbers, entries) with
// a text and a cell colour. By default the books of the canon are grouped (Law, History, Psalms,
// Poetry, Prophets, ...), each group in a colour of the settings.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace kel {

class ColorTable;
class Reporter;

struct CellColorRange {
    std::uint16_t first = 0;  // inclusive
    std::uint16_t last = 0;   // inclusive
    std::uint32_t textColor = 0;
    std::uint32_t cellColor = 0;
    std::uint16_t group = 1;
};

// The twelve section colours of the settings (device colours), in the settings file's order:
// Law, History, Psalms, Poetry, Prophets, Minor Prophets, Gospels, Paul's letters, Peter's
// letters, James, Revelation, John's letters and the apocryphal books.
struct SectionColors {
    enum Section {
        kLaw,
        kHistory,
        kPsalms,
        kPoetry,
        kProphets,
        kMinorProphets,
        kGospels,
        kPaul,
        kPeter,
        kJames,
        kRevelation,
        kJohnAndApocrypha,
        kCount
    };
    std::array<std::uint32_t, kCount> colors = Defaults();

    static std::array<std::uint32_t, kCount> Defaults();
};

class CellColorRanges {
public:
    static constexpr int kMaxRanges = 40;
    // Range groups.
    static constexpr std::uint16_t kBooks = 1;
    static constexpr std::uint16_t kChaptersAndVerses = 2;
    static constexpr std::uint16_t kEntries = 3;
    // The book number of an outline entry that has no verse numbers: drawn white on black.
    static constexpr std::uint16_t kNoBook = 90;

    // Colours from the table; a full table is reported through the reporter (none: quiet).
    CellColorRanges(ColorTable& colors, Reporter* reporter)
        : colors_(colors), reporter_(reporter) {}

    // Appends a range while fewer than 40 are held; at 40 nothing is added and, unless silent,
    // "Exceeded max number of verse chooser cell color ranges." is shown. Whether it was full.
    bool Add(std::uint16_t first, std::uint16_t last, std::uint16_t group, std::uint32_t textColor,
             std::uint32_t cellColor, bool silent);
    bool AddEntry(const CellColorRange& range, bool silent) {
        return Add(range.first, range.last, range.group, range.textColor, range.cellColor, silent);
    }
    void Clear() { ranges_.clear(); }
    int Count() const { return static_cast<int>(ranges_.size()); }
    // Callers keep the index below Count.
    const CellColorRange& EntryAt(int index) const {
        return ranges_[static_cast<std::size_t>(index)];
    }
    // A negative or too large index removes nothing.
    void RemoveAt(int index);
    void RemoveGroup(std::uint16_t group);
    void RemoveExact(std::uint16_t first, std::uint16_t last, std::uint16_t group);
    void RemoveNthOfGroup(std::uint16_t group, int n);
    int CountOfGroup(std::uint16_t group) const;
    const CellColorRange* NthOfGroup(std::uint16_t group, int n) const;
    // Clears, then adds every range of the other table (reporting a full table).
    void CopyFrom(const CellColorRanges& other);
    // By ascending first number; ties keep their order.
    void SortByFirst();
    // The first range of the group that holds the number, or -1.
    int FindRange(std::uint16_t number, std::uint16_t group) const;
    // The group's ranges removed; the books get their default ranges back.
    void SetDefaults(std::uint16_t group, const SectionColors& sections);

    // The colours of a cell; pressed while the pen is down on it. On a display of fewer than 8
    // bits the ranges do not count.
    std::uint32_t TextColor(std::uint16_t number, std::uint16_t group, bool pressed) const;
    std::uint32_t CellColor(std::uint16_t number, std::uint16_t group, bool pressed) const;

private:
    ColorTable& colors_;
    Reporter* reporter_;
    std::vector<CellColorRange> ranges_;
};

// The verse chooser's settings: the layout of its book grid and of its chapter and verse grid
// (the settings keys "VerseChooserBookFontHeight" to "VerseChooserChapAutoLayout"), the colour
// ranges and the two book-name options.
struct VerseChooserGridLayout {
    std::uint16_t fontHeight = 14;
    std::uint16_t columns = 7;
    std::uint16_t borderWidth = 0;
    std::uint16_t autoLayout = 1;
};

class VerseChooserSettings {
public:
    VerseChooserSettings(ColorTable& colors, Reporter* reporter);

    // The layout defaults, both options off, the default ranges of books and of chapters.
    void SetDefaults();
    // Values, options and ranges (at most 40).
    void Assign(const VerseChooserSettings& other);

    VerseChooserGridLayout books;
    VerseChooserGridLayout chapters;
    CellColorRanges ranges;
    SectionColors sections;
    bool sortBookNames = false;
    bool fullBookNames = false;
};

}  // namespace kel
