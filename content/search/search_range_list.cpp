/*
 * Keeps an ordered set of search ranges in a fixed array of slots, with a parallel array of flags
 * saying which are on offer. The used slots are packed from 0 up to the count, and callers mostly
 * address them by position among the enabled ones, which is translated to a slot on each call. A
 * new range starts disabled, so the list offers nothing until EnableForDocument or a copy sets
 * flags. Slot 0 is special: EnableForDocument rewrites its bounds to cover the open document.
 */
#include "content/search/search_range_list.h"

#include <algorithm>
#include <array>

#include "store/format/title_records.h"
#include "store/module_document.h"

namespace kel {
namespace {

// The top-level entries of a table of contents read for a Bible's range: one a book.
constexpr std::size_t kMaxTopEntries = 90;

struct Predefined {
    bool books;
    std::uint16_t first;
    std::uint16_t last;
    std::string_view name;
};

// Order matters: the first entry lands in slot 0, which EnableForDocument rewrites. The groups
// need not cover every book: 44 lies between the entries ending at 43 and starting at 45, so only
// the two wider ranges include it.
constexpr Predefined kPredefined[] = {
    {true, 1, 66, "Whole Document"},
    {true, 1, 39, "Old Testament (Gen - Mal)"},
    {true, 40, 66, "New Testament (Mat - Rev)"},
    {true, 1, 5, "Pentateuch (Gen - Deu)"},
    {true, 6, 17, "Historical Writings (Jos - Est)"},
    {true, 18, 22, "Poetry/Wisdom (Job - SS)"},
    {true, 23, 27, "Major Prophets (Isa - Dan)"},
    {true, 28, 39, "Minor Prophets (Hos - Mal)"},
    {true, 40, 43, "Gospels (Mat - Jn)"},
    {true, 45, 57, "Paul's Epistles (Rom - Phm)"},
    {true, 58, 65, "General Epistles (Heb - Jud)"},
    {false, 0, 50, "First Half"},
    {false, 50, 100, "Second Half"},
};

}  // namespace

SearchRangeList::SearchRangeList() { AddPredefined(); }

void SearchRangeList::AddPredefined() {
    Clear();
    for (const Predefined& p : kPredefined) {
        if (p.books) {
            AddBookRange(p.first, p.last, p.name);
        } else {
            AddPercentRange(p.first, p.last, p.name);
        }
    }
}

bool SearchRangeList::AddBookRange(std::uint16_t first, std::uint16_t last, std::string_view name) {
    return AddRange(SearchRange::kBookMarker, first, SearchRange::kBookMarker, last, name);
}

bool SearchRangeList::AddPercentRange(std::uint16_t first, std::uint16_t last,
                                      std::string_view name) {
    return AddRange(SearchRange::kPercentMarker, first, SearchRange::kPercentMarker, last, name);
}

// The other add methods all end here, so the limit, the name cut and the disabled start hold for
// each of them. A full list is left unchanged; after the 13 predefined ranges, 7 more fit.
bool SearchRangeList::AddRange(std::uint16_t markerA, std::uint16_t first, std::uint16_t markerB,
                               std::uint16_t last, std::string_view name) {
    if (count_ >= kMaxRanges) {
        return false;
    }
    auto range = std::make_unique<SearchRange>();
    range->markerA = markerA;
    range->first = first;
    range->markerB = markerB;
    range->last = last;
    range->name = std::string(name.substr(0, std::min(name.size(), SearchRange::kMaxName)));
    ranges_[count_] = std::move(range);
    enabled_[count_] = false;
    ++count_;
    return true;
}

bool SearchRangeList::AddCopy(const SearchRange& range) {
    return AddRange(range.markerA, range.first, range.markerB, range.last, range.name);
}

// With every range enabled and slot 5 current, removing n = 3 shifts slots 4 and up down by one,
// and the current index becomes 4.
void SearchRangeList::RemoveEnabled(std::size_t n) {
    const int slot = SlotOfEnabled(n);
    if (slot < 0) {
        return;
    }
    const auto removed = static_cast<std::size_t>(slot);
    for (std::size_t i = removed; i + 1 < count_; ++i) {
        ranges_[i] = std::move(ranges_[i + 1]);
        enabled_[i] = enabled_[i + 1];
    }
    --count_;
    // The shift has already emptied this slot, unless the removed range was the last one; then
    // this is what frees it.
    ranges_[count_].reset();
    enabled_[count_] = false;
    // The current range moves with its slot; a removed current range hands over to the slot
    // before it, and the first slot stays the current one when it goes.
    if (current_ >= slot && current_ > 0) {
        --current_;
    }
}

void SearchRangeList::Clear() {
    for (auto& range : ranges_) {
        range.reset();
    }
    enabled_ = {};
    count_ = 0;
    current_ = 0;
}

std::size_t SearchRangeList::CountEnabled() const {
    return static_cast<std::size_t>(
        std::count(enabled_.begin(), enabled_.begin() + static_cast<std::ptrdiff_t>(count_), true));
}

// Walks the used slots counting set flags. With flags on, off, on, on, n = 1 gives slot 2.
int SearchRangeList::SlotOfEnabled(std::size_t n) const {
    if (n >= kMaxRanges) {
        return -1;
    }
    std::size_t seen = 0;
    for (std::size_t slot = 0; slot < count_; ++slot) {
        if (enabled_[slot]) {
            if (seen == n) {
                return static_cast<int>(slot);
            }
            ++seen;
        }
    }
    return -1;
}

// The list keeps ownership. The pointer survives the removal of other ranges, since only the
// owning pointers move between slots, but n may then name a different range.
const SearchRange* SearchRangeList::EnabledRangeAt(std::size_t n) const {
    const int slot = SlotOfEnabled(n);
    return slot < 0 ? nullptr : ranges_[static_cast<std::size_t>(slot)].get();
}

SearchRange* SearchRangeList::MutableEnabledRangeAt(std::size_t n) {
    const int slot = SlotOfEnabled(n);
    return slot < 0 ? nullptr : ranges_[static_cast<std::size_t>(slot)].get();
}

// The inverse of SlotOfEnabled: counts the set flags before the slot. With flags on, off, on, on,
// slot 3 gives 2.
int SearchRangeList::EnabledIndexOfSlot(std::size_t slot) const {
    if (slot >= count_ || !enabled_[slot]) {
        return -1;
    }
    return static_cast<int>(
        std::count(enabled_.begin(), enabled_.begin() + static_cast<std::ptrdiff_t>(slot), true));
}

void SearchRangeList::SelectEnabled(std::size_t n) {
    const int slot = SlotOfEnabled(n);
    current_ = slot < 0 ? 0 : slot;
}

// A result of 0 can mean either the first enabled range or a current slot that is disabled.
std::size_t SearchRangeList::CurrentEnabledIndex() const {
    const int index = current_ < 0 ? -1 : EnabledIndexOfSlot(static_cast<std::size_t>(current_));
    return index < 0 ? 0 : static_cast<std::size_t>(index);
}

void SearchRangeList::CopyTo(SearchRangeList& destination) const {
    // Clearing the destination would otherwise destroy the ranges about to be copied.
    if (&destination == this) {
        return;
    }
    destination.Clear();
    for (std::size_t slot = 0; slot < count_; ++slot) {
        destination.AddCopy(*ranges_[slot]);
        // Set after AddCopy, which adds the range disabled; the destination starts empty, so slot
        // numbers match.
        destination.enabled_[slot] = enabled_[slot];
    }
    destination.current_ = current_;
}

void SearchRangeList::EnableForDocument(ModuleDocument* document) {
    // Slot 0 keeps the bounds it already has here.
    if (document == nullptr) {
        std::fill(enabled_.begin(), enabled_.begin() + static_cast<std::ptrdiff_t>(count_), true);
        return;
    }
    enabled_ = {};
    if (count_ == 0) {
        return;
    }
    enabled_[0] = true;
    const bool bible = document->IsBibleText();
    // Only markers and bounds are replaced below; the name stays.
    SearchRange& whole = *ranges_[0];
    if (bible) {
        const std::uint16_t books = document->BookCount();
        // These bounds stand when the module is not split and the table of contents yields no
        // entries, or has book 0 at either end.
        std::uint16_t first = document->BookAt(1);
        std::uint16_t last = document->BookAt(books);
        std::array<TocEntry, kMaxTopEntries> top;
        if (document->IsSplitModule() && books >= 2) {
            // The part files hold their books in any order: lowest to highest.
            for (std::uint16_t i = 1; i <= books; ++i) {
                const std::uint16_t book = document->BookAt(i);
                first = std::min(first, book);
                last = std::max(last, book);
            }
        } else if (const std::size_t entries = document->GetTocTopEntries(
                       top, document->HeaderValues().tocRecordCount == 0);
                   entries > 0 && top[0].book != 0 && top[entries - 1].book != 0) {
            // The table of contents lists the books.
            first = top[0].book;
            last = top[entries - 1].book;
        }
        whole.markerA = whole.markerB = SearchRange::kBookMarker;
        whole.first = first;
        whole.last = last;
    } else {
        whole.markerA = whole.markerB = SearchRange::kPercentMarker;
        whole.first = 0;
        whole.last = 100;
    }
    for (std::size_t slot = 1; slot < count_; ++slot) {
        const SearchRange& range = *ranges_[slot];
        if (bible) {
            if (!range.IsBookRange()) {
                continue;
            }
            const std::uint16_t first = document->IndexOfBook(range.first);
            const std::uint16_t last = document->IndexOfBook(range.last);
            // Compares the results of IndexOfBook, not book numbers: results 1 and 4 enable the
            // range, while 0 for either end or 3 and 2 leave it off.
            enabled_[slot] = first != 0 && last != 0 && first <= last;
        } else {
            enabled_[slot] = range.IsPercentRange();
        }
    }
}

}  // namespace kel
