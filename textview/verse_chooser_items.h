// VerseChooserItems: what one grid of the verse chooser lists: the books of the module, the
// chapters of a book or the verses of a chapter (the verse lists), or the entries of the module's
// table of contents level by level (its book outline, or its entry list). A book list may be split
// by Testament: the primary list holds the books before Matthew, the second part the books from
// Matthew on. A module stored as part files lists the books its parts hold, and the part of a
// chosen book is opened for its chapters.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "store/format/title_records.h"
#include "store/verse_ref.h"
#include "toolkit/controls/item_source.h"

namespace kel {

class ModuleDocument;

class VerseChooserItems final : public ItemSource {
public:
    // Levels.
    static constexpr int kBooks = 0;
    static constexpr int kChapters = 1;
    static constexpr int kVerses = 2;
    static constexpr int kEntries = 3;
    // Outline kinds: which of the table of contents' four counts the lists use.
    static constexpr std::uint32_t kOutlineEntries = 0;
    static constexpr std::uint32_t kOutlineBooks = 1;
    // The sort table's size: items past it keep their order.
    static constexpr int kMaxSorted = 128;
    // A level's entries are read as a block up to this many bytes of entries, else one at a time.
    static constexpr std::size_t kEntryBlockBytes = 16380;
    static constexpr std::size_t kEntryBytes = 104;
    // Book names are cut to this many characters.
    static constexpr std::size_t kMaxBookName = 20;
    // The first book of the New Testament.
    static constexpr std::uint16_t kFirstNewTestamentBook = 40;

    using ItemSource::ItemSource;
    ~VerseChooserItems() override;

    // The document to list (not owned; a part file the list opens itself is). Closes a part
    // opened before; starts at the book list, or at the table of contents' top when it has
    // entries for the outline kind.
    void SetDocument(ModuleDocument* document, bool notify);
    ModuleDocument* Document() const { return document_; }
    void SetOutlineKind(std::uint32_t kind) { outlineKind_ = kind; }
    std::uint32_t OutlineKind() const { return outlineKind_; }
    bool OutlineMode() const { return outlineMode_; }
    bool EntryListMode() const { return entryListMode_; }
    // The primary list of a split book list holds the Old Testament; the second part the New.
    void SetSplit(bool split) { split_ = split; }
    bool IsSplit() const { return split_; }
    void SetSecondPart(bool second) { secondPart_ = second; }
    void SetFullNames(bool full) { fullNames_ = full; }
    // Orders the book list by name (never a split module's).
    void Sort(bool on);
    bool IsSorted() const { return sorted_; }
    // The secondary list reads its entries through the primary list.
    void SetPrimary(VerseChooserItems* primary) { primary_ = primary; }

    int Level() const { return level_; }
    // A book by its number (-1: back to the chapters of the current book, for the Back button);
    // a split module's part of that book is opened. False, with the message shown, when the part
    // cannot be found or opened.
    bool SelectBook(std::int32_t book);
    void SelectChapter(std::uint16_t chapter);
    const VerseRef& Reference() const { return ref_; }

    int GetCount() override;
    std::string_view GetItemText(int row, int column, int index) override;
    // The book number of the index-th book of the list (sorted and split as shown).
    std::uint16_t BookNumberAt(int index);
    // The number the index stands for: a book number at the book level, else index + 1.
    std::uint16_t ItemNumber(int index);

    // The table of contents.
    std::uint16_t TocCount();
    // The entry at the index of the current level; null when there is none.
    const TocEntry* EntryAt(int index);
    void PushEntry(const TocEntry& entry, bool notify);
    bool PushEntryAt(int index);
    void PopEntry();
    const TocEntry* CurrentEntry() const { return entries_.empty() ? nullptr : &entries_.back(); }
    std::size_t EntryDepth() const { return entries_.size(); }
    const std::vector<TocEntry>& EntryStack() const { return entries_; }
    // Entry lists only: the entries down to the one that holds the place; the index of the last
    // found at its level, -1 when none.
    int ExpandToLocation(std::uint16_t record, std::uint16_t offset);

    bool HasNoOldTestament();
    bool HasNoNewTestament();
    void ClosePartFile();

private:
    bool KeyGroup() const;
    void ReadLevel();
    std::uint16_t BookIndexAt(int index);
    std::string BookName(std::uint16_t book);
    int SplitCount();
    int FirstSecondPartIndex();

    ModuleDocument* document_ = nullptr;
    std::unique_ptr<ModuleDocument> openedPart_;
    VerseChooserItems* primary_ = nullptr;
    VerseRef ref_;
    bool entryListMode_ = false;
    bool outlineMode_ = false;
    bool fullNames_ = false;
    bool sorted_ = false;
    bool split_ = false;
    bool secondPart_ = false;
    std::uint32_t outlineKind_ = kOutlineBooks;
    int level_ = kBooks;
    std::uint16_t startIndex_ = 0;
    std::vector<TocEntry> entries_;  // the entry stack, its top last
    // The current level's entries, read once; or one entry read on its own.
    std::vector<TocEntry> block_;
    bool blockFilled_ = false;
    TocEntry single_;
    int singleIndex_ = -1;
    int cachedCount_ = -1;
    std::array<std::uint16_t, kMaxSorted> sortTable_{};
    int sortedCount_ = 0;
    std::string text_;
};

}  // namespace kel
