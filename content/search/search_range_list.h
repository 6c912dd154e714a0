// SearchRangeList: the named ranges the search dialogs offer: book ranges of Bible texts and
// percentage ranges of other documents, at most 20, each enabled or not for the open document.
// The engine holds one (filled with the predefined ranges and kept in the settings file); the
// range dialogs work on a copy and give it back with CopyTo.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace kel {

class ModuleDocument;

// A range: both markers 0xFFFF for a book range (first and last are book numbers), both 0xFFFE
// for a percentage range (first and last are percentages of the document).
struct SearchRange {
    static constexpr std::uint16_t kBookMarker = 0xFFFF;
    static constexpr std::uint16_t kPercentMarker = 0xFFFE;
    static constexpr std::size_t kMaxName = 31;

    std::uint16_t markerA = kBookMarker;
    std::uint16_t first = 0;
    std::uint16_t markerB = kBookMarker;
    std::uint16_t last = 0;
    std::string name;  // at most kMaxName characters

    bool IsBookRange() const { return markerA == kBookMarker && markerB == kBookMarker; }
    bool IsPercentRange() const { return markerA == kPercentMarker && markerB == kPercentMarker; }
};

class SearchRangeList {
public:
    static constexpr std::size_t kMaxRanges = 20;

    // The predefined ranges.
    SearchRangeList();
    SearchRangeList(const SearchRangeList&) = delete;
    SearchRangeList& operator=(const SearchRangeList&) = delete;

    // Clear, then the 13 predefined ranges (all disabled): "Whole Document" to "Second Half".
    void AddPredefined();
    // Adds a range at the end (disabled); false when 20 ranges exist. Names are cut to 31
    // characters.
    bool AddBookRange(std::uint16_t first, std::uint16_t last, std::string_view name);
    bool AddPercentRange(std::uint16_t first, std::uint16_t last, std::string_view name);
    bool AddRange(std::uint16_t markerA, std::uint16_t first, std::uint16_t markerB,
                  std::uint16_t last, std::string_view name);
    bool AddCopy(const SearchRange& range);
    // Removes the n-th enabled range: later ranges and their flags move down one slot and the
    // current index follows the slot it stood on (the slot before a removed current one, never
    // below 0). Nothing when there is no such range.
    void RemoveEnabled(std::size_t n);
    // Frees every range; count and current index 0.
    void Clear();

    std::size_t Count() const { return count_; }
    const SearchRange* RangeAt(std::size_t slot) const {
        return slot < count_ ? ranges_[slot].get() : nullptr;
    }
    bool IsEnabled(std::size_t slot) const { return slot < count_ && enabled_[slot]; }
    std::size_t CountEnabled() const;
    // The n-th enabled range (n below 20), or null.
    const SearchRange* EnabledRangeAt(std::size_t n) const;
    // The same, to change (the settings file sets a range's bounds and name).
    SearchRange* MutableEnabledRangeAt(std::size_t n);
    // The slot of the n-th enabled range, or -1.
    int SlotOfEnabled(std::size_t n) const;
    // The position of a slot among the enabled ranges, or -1.
    int EnabledIndexOfSlot(std::size_t slot) const;
    // The current index becomes the slot of the n-th enabled range (0 when there is none).
    void SelectEnabled(std::size_t n);
    // The position of the current slot among the enabled ranges (0 when it is not enabled).
    std::size_t CurrentEnabledIndex() const;
    int CurrentIndex() const { return current_; }

    // The destination is cleared and receives copies of every range, the flags, the count and
    // the current index.
    void CopyTo(SearchRangeList& destination) const;

    // Enables the ranges that fit the document (null: every range). Range 0 becomes the
    // document's whole range: its books for a Bible text, 0 to 100 percent otherwise. In a
    // Bible text the book ranges whose first and last books both occur in the document (first
    // not after last) are enabled; in other documents the percentage ranges.
    void EnableForDocument(ModuleDocument* document);

private:
    std::array<std::unique_ptr<SearchRange>, kMaxRanges> ranges_;
    std::array<bool, kMaxRanges> enabled_{};
    std::size_t count_ = 0;
    int current_ = 0;
};

}  // namespace kel
