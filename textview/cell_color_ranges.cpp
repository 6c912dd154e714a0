// The verse chooser's colour ranges and settings.
#include "textview/cell_color_ranges.h"

#include <algorithm>
#include <utility>

#include "store/color_table.h"
#include "store/roles/reporter.h"

namespace kel {
namespace {

// ColorTable::DeviceColor settles how the channels are packed, so the literals below can be
// written in plain red, green, blue order.
constexpr std::uint32_t Rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return ColorTable::DeviceColor(r, g, b);
}

// The books' default ranges, in the order they are added.
struct BookRange {
    std::uint16_t first;
    std::uint16_t last;
    SectionColors::Section section;
};
// The rows are disjoint and cover 1 to 99 without a gap. Poetry comes twice because Psalms (19)
// has a colour of its own. The last row also holds 90, the kNoBook number, so the colour lookups
// test for kNoBook before they search the ranges.
constexpr BookRange kBookRanges[] = {
    {1, 5, SectionColors::kLaw},
    {6, 17, SectionColors::kHistory},
    {18, 18, SectionColors::kPoetry},
    {19, 19, SectionColors::kPsalms},
    {20, 22, SectionColors::kPoetry},
    {23, 27, SectionColors::kProphets},
    {28, 39, SectionColors::kMinorProphets},
    {40, 43, SectionColors::kGospels},
    {44, 58, SectionColors::kPaul},
    {59, 59, SectionColors::kJames},
    {60, 61, SectionColors::kPeter},
    {62, 65, SectionColors::kJohnAndApocrypha},
    {66, 66, SectionColors::kRevelation},
    {67, 99, SectionColors::kJohnAndApocrypha},
};

}  // namespace

// The values are positional: each stands at the index of its Section enumerator, so the two lists
// must change together. A value left out would shift the later ones and leave the last at 0.
std::array<std::uint32_t, SectionColors::kCount> SectionColors::Defaults() {
    return {Rgb(175, 0, 0), Rgb(153, 102, 51),  Rgb(255, 0, 0), Rgb(150, 51, 225),
            Rgb(0, 100, 0), Rgb(0, 200, 0),     Rgb(255, 0, 0), Rgb(0, 100, 0),
            Rgb(0, 175, 0), Rgb(100, 100, 100), Rgb(255, 0, 0), Rgb(225, 153, 20)};
}

// Overlaps, duplicates and reversed bounds are not checked. FindRange takes the first match, so an
// earlier range hides a later one, and a range with first above last matches nothing.
bool CellColorRanges::Add(std::uint16_t first, std::uint16_t last, std::uint16_t group,
                          std::uint32_t textColor, std::uint32_t cellColor, bool silent) {
    if (ranges_.size() >= kMaxRanges) {
        if (!silent && reporter_ != nullptr) {
            reporter_->ShowMessage(0, "Exceeded max number of verse chooser cell color ranges.",
                                   "Error ");
        }
        return true;
    }
    // The fields follow CellColorRange's order, where the group comes last, not the parameters'
    // order.
    ranges_.push_back({first, last, textColor, cellColor, group});
    return false;
}

// Later ranges move down by one, so an index kept from before may name another range.
void CellColorRanges::RemoveAt(int index) {
    if (index >= 0 && index < Count()) {
        ranges_.erase(ranges_.begin() + index);
    }
}

void CellColorRanges::RemoveGroup(std::uint16_t group) {
    std::erase_if(ranges_, [group](const CellColorRange& range) { return range.group == group; });
}

// Colours are not compared, and only the first match goes; a duplicate stays.
void CellColorRanges::RemoveExact(std::uint16_t first, std::uint16_t last, std::uint16_t group) {
    const auto it = std::find_if(ranges_.begin(), ranges_.end(), [&](const CellColorRange& r) {
        return r.first == first && r.last == last && r.group == group;
    });
    if (it != ranges_.end()) {
        ranges_.erase(it);
    }
}

void CellColorRanges::RemoveNthOfGroup(std::uint16_t group, int n) {
    for (int i = 0; i < Count() && n >= 0; ++i) {
        // n counts from 0 and drops only on a range of the group, since && stops before the
        // decrement otherwise. With groups 1, 2, 1 and n = 1 for group 1, index 0 lowers n to 0,
        // index 1 is passed over and index 2 is removed.
        if (EntryAt(i).group == group && n-- == 0) {
            RemoveAt(i);
            return;
        }
    }
}

int CellColorRanges::CountOfGroup(std::uint16_t group) const {
    return static_cast<int>(
        std::count_if(ranges_.begin(), ranges_.end(),
                      [group](const CellColorRange& r) { return r.group == group; }));
}

// The pointer goes into the vector, so adding or removing ranges can invalidate it. A negative or
// too large n gives null.
const CellColorRange* CellColorRanges::NthOfGroup(std::uint16_t group, int n) const {
    for (const CellColorRange& range : ranges_) {
        if (range.group == group && n-- == 0) {
            return &range;
        }
    }
    return nullptr;
}

void CellColorRanges::CopyFrom(const CellColorRanges& other) {
    // Without this, Clear would empty the source before it is read.
    if (&other == this) {
        return;
    }
    Clear();
    for (const CellColorRange& range : other.ranges_) {
        AddEntry(range, false);
    }
}

// All groups are sorted together. Where ranges of one group overlap, sorting can change which one
// FindRange meets first, and so the colour.
void CellColorRanges::SortByFirst() {
    // A selection sort: each place takes the first smallest of the rest.
    for (std::size_t i = 0; i < ranges_.size(); ++i) {
        std::size_t smallest = i;
        for (std::size_t j = i + 1; j < ranges_.size(); ++j) {
            if (ranges_[j].first < ranges_[smallest].first) {
                smallest = j;
            }
        }
        std::swap(ranges_[i], ranges_[smallest]);
    }
}

int CellColorRanges::FindRange(std::uint16_t number, std::uint16_t group) const {
    for (int i = 0; i < Count(); ++i) {
        const CellColorRange& range = EntryAt(i);
        // The group must match too, because a book and a chapter can have the same number.
        if (range.group == group && range.first <= number && number <= range.last) {
            return i;
        }
    }
    return -1;
}

void CellColorRanges::SetDefaults(std::uint16_t group, const SectionColors& sections) {
    // Removing first keeps repeated calls from piling up copies; other groups keep their ranges
    // and their places in the limit.
    RemoveGroup(group);
    if (group != kBooks) {
        return;
    }
    for (const BookRange& range : kBookRanges) {
        Add(range.first, range.last, kBooks, colors_.White(),
            sections.colors[static_cast<std::size_t>(range.section)], false);
    }
}

std::uint32_t CellColorRanges::TextColor(std::uint16_t number, std::uint16_t group,
                                         bool pressed) const {
    // Number 90 lies inside the default range 67 to 99, so it must be settled before the lookup.
    if (group == kBooks && number == kNoBook && !pressed) {
        return colors_.White();
    }
    if (colors_.IsColorDisplay()) {
        if (pressed) {
            return colors_.Accent();
        }
        const int found = FindRange(number, group);
        return found >= 0 ? EntryAt(found).textColor : colors_.White();
    }
    return pressed ? colors_.Black() : colors_.White();
}

std::uint32_t CellColorRanges::CellColor(std::uint16_t number, std::uint16_t group,
                                         bool pressed) const {
    if (group == kBooks && number == kNoBook && !pressed) {
        return colors_.Black();
    }
    // White goes with TextColor's pressed colours, the accent or black; the two methods must
    // change together to keep the text readable.
    if (pressed) {
        return colors_.White();
    }
    if (colors_.IsColorDisplay()) {
        const int found = FindRange(number, group);
        return found >= 0 ? EntryAt(found).cellColor : colors_.Black();
    }
    return colors_.Black();
}

VerseChooserSettings::VerseChooserSettings(ColorTable& colors, Reporter* reporter)
    : ranges(colors, reporter) {
    // Every member, sections included, is initialised before this body runs, so the section
    // colours are ready to use.
    SetDefaults();
}

// The section colours are not reset: the book ranges are rebuilt from their current values. Ranges
// of the kEntries group stay.
void VerseChooserSettings::SetDefaults() {
    books = {};
    chapters = {};
    sortBookNames = false;
    fullBookNames = false;
    ranges.SetDefaults(CellColorRanges::kBooks, sections);
    ranges.SetDefaults(CellColorRanges::kChaptersAndVerses, sections);
}

void VerseChooserSettings::Assign(const VerseChooserSettings& other) {
    books = other.books;
    chapters = other.chapters;
    sections = other.sections;
    sortBookNames = other.sortBookNames;
    fullBookNames = other.fullBookNames;
    // The ranges keep their own colour table and reporter; only the entries are copied.
    ranges.CopyFrom(other.ranges);
}

}  // namespace kel
