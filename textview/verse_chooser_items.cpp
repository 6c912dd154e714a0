// The lists of the verse chooser.
#include "textview/verse_chooser_items.h"

#include <algorithm>
#include <span>

#include "store/book_name_table.h"
#include "store/document_services.h"
#include "store/module_document.h"
#include "store/roles/reporter.h"
#include "store/split_module_document.h"
#include "store/text_helpers.h"

namespace kel {
namespace {

// Supplies the cells of the verse chooser as a list that changes in place when a book, chapter or
// entry is picked. SetDocument chooses between two sources: the books, chapters and verses counted
// through ref_, or the module's table of contents, read level by level under the entries pushed so
// far. GetCount, GetItemText and BookNumberAt then answer by the mode flags and level_. The table
// of contents is read on demand into block_, or one entry at a time into single_, so a change of
// parent entry has to drop what was cached before the next read.
constexpr std::string_view kErrorTitle = " Error ";
// Sorting compares the first 32 characters of the names.
constexpr std::size_t kSortLength = 32;

}  // namespace

// Defaulted here, where the included header makes ModuleDocument complete, as deleting openedPart_
// requires.
VerseChooserItems::~VerseChooserItems() = default;

// A table of contents record count of zero in the header gives true, which is passed on to the
// calls that read entries.
bool VerseChooserItems::KeyGroup() const {
    return document_ != nullptr && document_->HeaderValues().tocRecordCount == 0;
}

void VerseChooserItems::ClosePartFile() {
    if (openedPart_ != nullptr) {
        openedPart_->Close();
        openedPart_.reset();
    }
}

// Starts over at the top level of a document, which may be null. The mode follows from TocCount:
// with at least one entry of outlineKind_ the list runs on the table of contents, otherwise on
// ref_, placed at chapter 1, verse 1 of the first listed book, or at book 1 when the list is
// empty.
void VerseChooserItems::SetDocument(ModuleDocument* document, bool notify) {
    ClosePartFile();
    document_ = document;
    ref_ = VerseRef();
    if (document_ != nullptr) {
        ref_ = document_->BookList();
        if (document_->IsSplitModule()) {
            ref_.UseBookSource(static_cast<SplitModuleDocument*>(document_));
        }
    }
    // These are cleared before TocCount and the mode choice, so that no entry or count of the
    // previous document can be served for the new one.
    entries_.clear();
    block_.clear();
    blockFilled_ = false;
    singleIndex_ = -1;
    cachedCount_ = -1;
    startIndex_ = 0;
    entryListMode_ = false;
    outlineMode_ = false;
    if (TocCount() >= 1) {
        outlineMode_ = outlineKind_ != kOutlineEntries;
        entryListMode_ = !outlineMode_;
        level_ = outlineMode_ ? kBooks : kEntries;
        // The book-and-chapter outline follows the book outline's entries.
        if (outlineKind_ == 2 && document_ != nullptr) {
            std::array<std::uint16_t, 4> counts{};
            document_->GetTocCounts(counts);
            // Top entries share one numbering, and those of kind 2 come after the counts[3]
            // entries of kind 3. With counts[3] at 39, index 0 of this list reads top entry 39.
            startIndex_ = counts[3];
        }
    } else {
        ref_.Set(ref_.BookCount() > 0 ? ref_.BookAt(1) : 1, 1, 1);
        level_ = kBooks;
    }
    sorted_ = false;
    sortedCount_ = 0;
    if (notify) {
        NotifyItemsChanged();
    }
}

// Number of top entries for the current outlineKind_. A kind above 3 has no slot in the four
// counts and gives 0, which makes SetDocument fall back to the book list.
std::uint16_t VerseChooserItems::TocCount() {
    if (document_ == nullptr || outlineKind_ > 3) {
        return 0;
    }
    std::array<std::uint16_t, 4> counts{};
    document_->GetTocCounts(counts);
    return counts[outlineKind_];
}

// ---- The book list -------------------------------------------------------------------------

int VerseChooserItems::FirstSecondPartIndex() {
    const int books = ref_.BookCount();
    for (int i = 1; i <= books; ++i) {
        if (ref_.BookAt(static_cast<std::uint16_t>(i)) >= kFirstNewTestamentBook) {
            return i - 1;
        }
    }
    return books;
}

// With 66 books and the boundary at 39, the first part counts 39 and the second 27. A split module
// reports its whole list whatever split_ says.
int VerseChooserItems::SplitCount() {
    const int books = ref_.BookCount();
    if (!split_ || (document_ != nullptr && document_->IsSplitModule())) {
        return books;
    }
    const int first = FirstSecondPartIndex();
    return secondPart_ ? books - first : first;
}

// Turns a cell index into a one-based position in the book list, not a book number. The sort table
// holds indexes within this part, so it is applied before the part's offset: cell 0 sorted to 4,
// with 39 books before the part, gives 43 and returns 44.
std::uint16_t VerseChooserItems::BookIndexAt(int index) {
    if (sorted_ && index >= 0 && index < sortedCount_) {
        index = sortTable_[static_cast<std::size_t>(index)];
    }
    if (split_ && secondPart_) {
        index += FirstSecondPartIndex();
    }
    return static_cast<std::uint16_t>(index + 1);
}

std::uint16_t VerseChooserItems::BookNumberAt(int index) {
    if (outlineMode_ && level_ == kBooks) {
        const TocEntry* entry = EntryAt(index);
        // An entry that can't be read gives book number 0.
        return entry != nullptr ? entry->book : 0;
    }
    return ref_.BookAt(BookIndexAt(index));
}

std::uint16_t VerseChooserItems::ItemNumber(int index) {
    return level_ == kBooks ? BookNumberAt(index) : static_cast<std::uint16_t>(index + 1);
}

std::string VerseChooserItems::BookName(std::uint16_t book) {
    if (document_ == nullptr) {
        return {};
    }
    BookNameTable& names = document_->Services().verseOwner.BookNames();
    std::string name = fullNames_ ? names.FullName(book) : names.ShortName(book);
    if (name.size() > kMaxBookName) {
        name.resize(kMaxBookName);
    }
    return name;
}

// Orders the cells by name without touching the book list: sortTable_ maps a cell to its unsorted
// index. Genesis, Exodus, Leviticus gives the table 1, 0, 2. Cells beyond kMaxSorted keep their
// own index.
void VerseChooserItems::Sort(bool on) {
    // Must be off while the names are gathered, since GetItemText goes through BookIndexAt, which
    // would otherwise read the table being filled.
    sorted_ = false;
    sortedCount_ = 0;
    if (!on || document_ == nullptr || document_->IsSplitModule()) {
        NotifyItemsChanged();
        return;
    }
    const int count = std::min(GetCount(), kMaxSorted);
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) {
        sortTable_[static_cast<std::size_t>(i)] = static_cast<std::uint16_t>(i);
        // The name is copied because GetItemText returns a view of text_, which the next call
        // overwrites.
        names.emplace_back(GetItemText(0, 0, i).substr(0, kSortLength));
    }
    // A selection sort into the table.
    for (int i = 0; i < count; ++i) {
        int smallest = i;
        for (int j = i + 1; j < count; ++j) {
            if (CompareNoCase(names[static_cast<std::size_t>(j)],
                              names[static_cast<std::size_t>(smallest)]) < 0) {
                smallest = j;
            }
        }
        std::swap(names[static_cast<std::size_t>(i)], names[static_cast<std::size_t>(smallest)]);
        std::swap(sortTable_[static_cast<std::size_t>(i)],
                  sortTable_[static_cast<std::size_t>(smallest)]);
    }
    sorted_ = true;
    sortedCount_ = count;
    NotifyItemsChanged();
}

// Moves on to the chapters of a book. In a split module the part file holding the book has to be
// found and opened first; if that fails a message is shown and false returned before ref_ or
// level_ change, so the list stays where it was. An entry list has no such level and returns true
// unchanged.
bool VerseChooserItems::SelectBook(std::int32_t book) {
    if (entryListMode_) {
        return true;
    }
    if (book >= 0 && document_ != nullptr && document_->IsSplitModule()) {
        const std::uint16_t index = ref_.IndexOfBook(static_cast<std::uint16_t>(book));
        std::string name;
        std::uint16_t found = 0;
        Reporter& reporter = document_->Services().reporter;
        // IndexOfBook is one-based with 0 for a book not listed, while the part lookup counts from
        // zero.
        if (index == 0 || !document_->FindPartFileByBookIndex(static_cast<std::uint16_t>(index - 1),
                                                              name, found)) {
            reporter.ShowMessage(
                0, "Could not get chapter and verse information for selected book.", kErrorTitle);
            return false;
        }
        // When the book lies in the document itself, no second copy is opened.
        if (!EqualsNoCase(name, document_->FileName())) {
            auto part = std::make_unique<ModuleDocument>(document_->Services());
            if (!part->Open(name)) {
                reporter.ShowMessage(
                    0, "Could not get chapter and verse information from file \"" + name + "\".",
                    kErrorTitle);
                return false;
            }
            // The old part is closed only after the new one has opened, so a failed open leaves
            // the earlier part in place.
            ClosePartFile();
            openedPart_ = std::move(part);
        }
    }
    // A negative book changes the level but leaves the place in ref_ as it is.
    if (book >= 0) {
        ref_.SetBook(static_cast<std::uint16_t>(book));
        ref_.SetChapter(1);
        ref_.SetVerse(1);
    }
    level_ = kChapters;
    cachedCount_ = -1;
    NotifyItemsChanged();
    return true;
}

void VerseChooserItems::SelectChapter(std::uint16_t chapter) {
    ref_.SetChapter(chapter);
    ref_.SetVerse(1);
    level_ = kVerses;
    cachedCount_ = -1;
    NotifyItemsChanged();
}

// ---- Count and text --------------------------------------------------------------------------

int VerseChooserItems::GetCount() {
    if (document_ == nullptr) {
        return 0;
    }
    if (outlineMode_ || entryListMode_) {
        if (cachedCount_ < 0) {
            const TocEntry* current = CurrentEntry();
            // With no current entry the list is at its top level, counted by TocCount. The result
            // is kept until a level change sets cachedCount_ back to -1.
            cachedCount_ = current != nullptr ? current->childCount : TocCount();
        }
        return cachedCount_;
    }
    switch (level_) {
        case kBooks:
            return SplitCount();
        case kChapters:
            return ref_.ChaptersInBook(ref_.Book());
        case kVerses:
            // The book's entry is made current first, for a module's own book table.
            ref_.ChaptersInBook(ref_.Book());
            return ref_.VersesInChapter(ref_.Chapter());
        default:
            return 0;
    }
}

// The returned view points into text_ and holds until the next call; an index that has no entry
// gives empty text.
std::string_view VerseChooserItems::GetItemText(int /*row*/, int /*column*/, int index) {
    text_.clear();
    if (document_ == nullptr || index < 0) {
        return text_;
    }
    if (outlineMode_ || entryListMode_) {
        if (const TocEntry* entry = EntryAt(index)) {
            text_ = entryListMode_ || (level_ == kBooks && fullNames_) ? entry->title
                                                                       : entry->firstLabel;
        }
        return text_;
    }
    switch (level_) {
        case kBooks:
            text_ = BookName(BookNumberAt(index));
            break;
        case kChapters: {
            // Works on a copy, so that forming a label for some cell doesn't move the chooser's
            // own chapter.
            VerseRef chapter(ref_);
            chapter.ChaptersInBook(ref_.Book());
            chapter.SetChapter(chapter.ChapterNumberAt(static_cast<std::uint16_t>(index + 1)));
            text_ = chapter.FormatChapterLabel();
            break;
        }
        default:
            text_ = std::to_string(index + 1);
            break;
    }
    return text_;
}

// ---- The table of contents -------------------------------------------------------------------

void VerseChooserItems::ReadLevel() {
    VerseChooserItems& owner = primary_ != nullptr ? *primary_ : *this;
    block_.clear();
    // Set even if nothing gets read, or EntryAt would try the whole level again on each call.
    blockFilled_ = true;
    const int count = GetCount();
    if (count <= 0 || static_cast<std::size_t>(count) * kEntryBytes > kEntryBlockBytes ||
        owner.document_ == nullptr) {
        return;
    }
    block_.resize(static_cast<std::size_t>(count));
    std::size_t filled = 0;
    if (const TocEntry* parent = CurrentEntry()) {
        filled = owner.document_->GetTocChildren(*parent, block_, KeyGroup());
    } else {
        for (std::size_t i = 0; i < block_.size(); ++i) {
            if (!owner.document_->GetTocTopEntry(
                    block_[i], static_cast<std::uint16_t>(startIndex_ + i), KeyGroup())) {
                break;
            }
            filled = i + 1;
        }
    }
    // Cut to what was really read, so that EntryAt answers null beyond it.
    block_.resize(filled);
}

// The pointer refers to block_ or single_ and is good only until the next read replaces them.
const TocEntry* VerseChooserItems::EntryAt(int index) {
    if (document_ == nullptr || index < 0) {
        return nullptr;
    }
    if (!blockFilled_) {
        ReadLevel();
    }
    if (static_cast<std::size_t>(index) < block_.size()) {
        return &block_[static_cast<std::size_t>(index)];
    }
    if (!block_.empty() || index >= GetCount()) {
        return nullptr;
    }
    // Too many for the block: the one entry alone.
    if (singleIndex_ != index) {
        // The read below may overwrite single_ and still fail, so its old index must not stay
        // valid.
        singleIndex_ = -1;
        bool found = false;
        if (const TocEntry* parent = CurrentEntry()) {
            std::array<TocEntry, 1> one{};
            found = document_->GetTocChildren(*parent, one, KeyGroup(), index) > 0;
            single_ = one[0];
        } else {
            found = document_->GetTocTopEntry(
                single_, static_cast<std::uint16_t>(startIndex_ + index), KeyGroup());
        }
        if (!found) {
            return nullptr;
        }
        singleIndex_ = index;
    }
    return &single_;
}

// Goes down into an entry. The labels are cut to their fixed sizes, and the caches are dropped
// because the same index now means a different entry.
void VerseChooserItems::PushEntry(const TocEntry& entry, bool notify) {
    TocEntry copy = entry;
    copy.firstLabel = copy.firstLabel.substr(0, TocEntry::kFirstLabelSize);
    copy.secondLabel = copy.secondLabel.substr(0, TocEntry::kSecondLabelSize);
    copy.title = copy.title.substr(0, TocEntry::kTitleSize);
    entries_.push_back(std::move(copy));
    blockFilled_ = false;
    singleIndex_ = -1;
    cachedCount_ = -1;
    if (notify) {
        NotifyItemsChanged();
    }
}

bool VerseChooserItems::PushEntryAt(int index) {
    const TocEntry* entry = EntryAt(index);
    if (entry == nullptr) {
        return false;
    }
    const TocEntry copy = *entry;
    PushEntry(copy, true);
    return true;
}

// At the top level nothing is removed, but the list is still read afresh and announced.
void VerseChooserItems::PopEntry() {
    if (!entries_.empty()) {
        entries_.pop_back();
    }
    blockFilled_ = false;
    singleIndex_ = -1;
    cachedCount_ = -1;
    NotifyItemsChanged();
}

// Opens the levels leading to a record position and returns the index of the matching entry on the
// last level reached, or -1 if that level has none at or before it. The entries passed through
// stay pushed.
int VerseChooserItems::ExpandToLocation(std::uint16_t record, std::uint16_t offset) {
    if (!entryListMode_ || document_ == nullptr) {
        return -1;
    }
    entries_.clear();
    blockFilled_ = false;
    cachedCount_ = -1;
    int found = -1;
    // Down the levels: the last entry that does not lie beyond the place.
    while (true) {
        found = -1;
        const int count = GetCount();
        for (int i = 0; i < count; ++i) {
            const TocEntry* entry = EntryAt(i);
            // Relies on entries being in position order. For place (20, 40) among (10, 0), (20,
            // 0), (20, 50), the third lies beyond, so index 1 is found.
            if (entry == nullptr || entry->record > record ||
                (entry->record == record && entry->offset > offset)) {
                break;
            }
            found = i;
        }
        // Fetched again because the scan may have read one entry further and overwritten single_.
        const TocEntry* entry = found >= 0 ? EntryAt(found) : nullptr;
        // Stopping at an entry without children keeps its index as the result; going into it would
        // give an empty level and -1.
        if (entry == nullptr || entry->childCount == 0) {
            break;
        }
        PushEntry(*entry, false);
    }
    NotifyItemsChanged();
    return found;
}

// False for an entry list or no document, where the question doesn't arise. A book list with no
// books at all gives true.
bool VerseChooserItems::HasNoOldTestament() {
    if (entryListMode_ || document_ == nullptr) {
        return false;
    }
    if (outlineMode_) {
        std::array<std::uint16_t, 4> counts{};
        document_->GetTocCounts(counts);
        return counts[3] == 0;
    }
    const int books = ref_.BookCount();
    for (int i = 1; i <= books; ++i) {
        if (ref_.BookAt(static_cast<std::uint16_t>(i)) < kFirstNewTestamentBook) {
            return false;
        }
    }
    return true;
}

bool VerseChooserItems::HasNoNewTestament() {
    if (entryListMode_ || document_ == nullptr) {
        return false;
    }
    if (outlineMode_) {
        std::array<std::uint16_t, 4> counts{};
        document_->GetTocCounts(counts);
        return counts[2] == 0;
    }
    return ref_.IndexOfBook(kFirstNewTestamentBook) == 0;
}

}  // namespace kel
