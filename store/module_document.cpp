/*
 * Opens a content module's Palm database, turns record 0 into header values and feature flags, and
 * from these answers which books the module holds, which script it uses and how its verses are
 * laid out. Open runs steps that build on each other: reset, parse the header, derive the flags,
 * set the book list, check the book order, compute the scroll extent. A step that fails ends in
 * RefuseOpen, which may show a message and closes the document. The predicates read no records;
 * they combine header_, flags_, textScript_ and bookRangeKind_, so they mean something only once
 * Open has filled these.
 */
#include "store/module_document.h"

#include <algorithm>

#include "store/canon.h"
#include "store/engine_buffers.h"
#include "store/module_names.h"
#include "store/roles/display_settings.h"
#include "store/roles/pane_documents.h"
#include "store/roles/reader_folders.h"
#include "store/roles/reporter.h"
#include "store/slot_record.h"
#include "store/text_helpers.h"

namespace kel {
namespace {

// Here the constant is the caption and the file name is the message text; for codes 44 and 45 the
// constant is the text and the file name the caption.
constexpr std::string_view kCannotOpenCaption = "[e0043] cannot open:";
constexpr int kCannotOpenCode = 43;
constexpr std::string_view kCannotReadText =
    " Out of memory, or cannot read from card, or cannot read DB version: [e0044] ";
constexpr int kCannotReadCode = 44;
constexpr std::string_view kNotAcceptedText =
    " Please upgrade your reader or database, cannot read this database [e0045] ";
constexpr int kNotAcceptedCode = 45;
// The download address goes between the two halves. This message has no bracketed number and is
// shown with code 0.
constexpr std::string_view kUpgradeTextStart =
    "To read this book you must first upgrade your Kelvorander application. Please go to ";
constexpr std::string_view kUpgradeTextEnd = " to download and install our latest reader.";

// Open with a shorter name opens nothing; it then reports whether a path longer than this is set.
constexpr std::size_t kShortestName = 2;
// A set path needs at least 5 characters to count in Open's short-name case.
constexpr std::size_t kLongestUnsetPath = 4;

constexpr std::uint16_t kBookRangeModeFixed = 2;
// Book numbers above this are replaced by defaults, which also keeps the range small enough for
// the 8-bit arguments of UseBookRange.
constexpr std::uint16_t kHighestPlausibleBook = 100;
// Book-range mode 2 and the names of the whole canon give books 1 to 84.
constexpr std::uint16_t kAllPartsLastBook = 84;

constexpr std::string_view kCopyrightMark = "<(c)>";
constexpr std::string_view kPerBookFileMark = "HB_";

// Case matters here, unlike in ContainsNoCase: "HMT" matches and "hmt" does not.
bool Contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

// A 16-bit difference that stops at 0.
std::uint16_t SubtractToZero(std::uint32_t value, std::uint32_t minus) {
    // Compares before subtracting, because the unsigned difference would wrap. 5 minus 9 gives 0,
    // and 70001 minus 1 gives 65535 rather than a cut-off 70000.
    return static_cast<std::uint16_t>(value > minus ? std::min<std::uint32_t>(value - minus, 0xFFFF)
                                                    : 0);
}

}  // namespace

ModuleDocument::ModuleDocument(const DocumentServices& services)
    : PdbFile(services.folders), services_(services) {}

ModuleDocument::~ModuleDocument() = default;

ModuleSearchEngine* ModuleDocument::MakeSearchEngine() {
    // The engine is made once for each document object and survives Close, which only unloads its
    // dictionaries; a later module opened in this document uses the same engine.
    if (!searchEngine_ && services_.hooks.searchEngines != nullptr) {
        searchEngine_ = services_.hooks.searchEngines->MakeSearchEngine(*this);
    }
    return searchEngine_.get();
}

int ModuleDocument::GoToReference(std::uint16_t, std::uint16_t, std::uint16_t) { return 0; }

// ---- Opening and closing ------------------------------------------------------------------------

bool ModuleDocument::Open(std::string_view name, bool skipChecks) {
    // The short-name case changes nothing: it neither closes the current module nor reports an
    // error.
    if (name.size() < kShortestName) {
        return fileName_.size() > kLongestUnsetPath;
    }
    // The names are compared as passed, so another spelling of the same path closes the module and
    // reads it again.
    if (open_ && name == fileName_) {
        return true;
    }
    if (searchEngine_) {
        searchEngine_->UnloadDictionaries();
    }
    // Only the base file is closed here, not the whole document: ModuleDocument::Close would also
    // drop the linked document, which has to survive a change of module.
    PdbFile::Close();
    ReleaseRecord(read_slots::kLookup);
    fileName_.clear();
    ResetState();

    const std::string fileName(name);
    if (!PdbFile::Open(fileName, PdbMode::kRead)) {
        return RefuseOpen(kCannotOpenCode, fileName, kCannotOpenCaption, false);
    }
    ModuleHeader::Status status = ModuleHeader::Status::kMalformed;
    {
        // The record lives only in this block; the later steps work from header_ and not from its
        // bytes.
        const SlotRecord record0(*this, read_slots::kLookup, 0);
        if (!record0.Ok()) {
            return RefuseOpen(kCannotReadCode, kCannotReadText, fileName, true);
        }
        status = ModuleHeader::Parse(record0.Bytes(), header_);
    }
    // Must come before the flag steps, which read the name through BaseName, and before
    // ComputeScrollExtent, because IsBibleText is false while the name is empty.
    fileName_ = fileName;

    if (status == ModuleHeader::Status::kNeedsNewerReader) {
        const std::string text = std::string(kUpgradeTextStart) +
                                 services_.folders.DownloadAddress() + std::string(kUpgradeTextEnd);
        return RefuseOpen(0, text, "", false);
    }
    if (status == ModuleHeader::Status::kMalformed) {
        return RefuseOpen(kNotAcceptedCode, kNotAcceptedText, fileName, false);
    }
    // Two separate version tests: version 10 already has its verse text from record 5, as version
    // 11 does, but its features still come from the file name.
    const bool current = header_.databaseVersion == format::record0::kCurrentVersion;
    firstVerseRecord_ = header_.databaseVersion == format::record0::kFirstLastVersion || current
                            ? kFirstVerseRecord
                            : kFirstVerseRecordOld;
    if (current) {
        DeriveFlagsFromHeader();
    } else {
        DeriveFlagsFromName();
    }
    // A header that parsed well can still be refused here, with the same code and text as a
    // malformed one.
    if (!header_.IsAccepted()) {
        return RefuseOpen(kNotAcceptedCode, kNotAcceptedText, fileName, false);
    }
    // A light open stops with the header values and flags set; the record count, scroll extent,
    // read slot and book list keep their reset defaults.
    if (lightOpen_) {
        open_ = true;
        return true;
    }

    if (header_.compression == ModuleCompression::kWordIndex) {
        readSlot_ = kWordIndexReadSlot;
    }
    // The count is held in 16 bits and stops at 65535.
    recordCount_ = ClampToU16(RecordCount());
    // ResetState replaced the list with a new VerseRef, so the owner has to be set again at each
    // open.
    bookList_.SetOwner(&services_.verseOwner);
    // The per-book flag must be settled by now, because it decides how the table is read. Without
    // a table the range comes from the header and the flags.
    if (header_.HasBookTable()) {
        bookList_.SetSource(ByteSpan(header_.bookTable), flags_.perBookFile);
    } else {
        SetBookListFromHeader();
    }
    // Without this walk booksOutOfOrder can still be set, by book-range mode 2 in
    // SetBookListFromHeader.
    if (!skipChecks) {
        CheckBookOrder();
    }
    // Set before the scroll extent is computed, so that code reached from there sees an open
    // document.
    open_ = true;
    bookListCheckPending_ = true;
    ComputeScrollExtent(skipChecks);
    return true;
}

// The message comes first, while the document still has its state. Closing also drops a linked
// document, so a refused Open loses the companion that a successful one keeps.
bool ModuleDocument::RefuseOpen(int code, std::string_view text, std::string_view caption,
                                bool always) {
    if (always || reportErrors_) {
        services_.reporter.ShowMessage(code, text, caption);
    }
    Close();
    return false;
}

// The name is cleared here because ResetState leaves it alone. The linked pointer is cleared after
// an owned document is freed, or it would dangle; a borrowed document is only forgotten, not
// closed.
void ModuleDocument::Close() {
    fileName_.clear();
    if (searchEngine_) {
        searchEngine_->UnloadDictionaries();
    }
    PdbFile::Close();
    if (ownedLinked_) {
        ownedLinked_->Close();
        ownedLinked_.reset();
    }
    linked_ = nullptr;
    ResetState();
}

// Runs both before a module is read and after one is closed. It leaves fileName_, the linked
// document, the search engine and the caller's settings, so a new member that depends on the
// module must be added here or its value leaks into the next module.
void ModuleDocument::ResetState() {
    currentBook_ = currentChapter_ = currentVerse_ = 0;
    secondBook_ = secondChapter_ = secondVerse_ = 0;
    lastEBookRecord_ = lastEBookLength_ = 0;
    recordCount_ = 0;
    searchReadState_ = {};
    scrollExtent_ = 0;
    header_ = ModuleHeader{};
    bookList_ = VerseRef();
    // This mark alone makes HasWindow false. The decode buffer keeps its memory and old bytes,
    // which must not be taken for text of the next module.
    decodedRecord_ = kNotComputed;
    readSlot_ = kDefaultReadSlot;
    // The old layout's value holds until Open has seen the version.
    firstVerseRecord_ = kFirstVerseRecordOld;
    currentRecord_ = kFirstVerseRecord;
    underlineSearchedWords_ = false;
    bookListCheckPending_ = false;
    endedAtLineBreak_ = false;
    locations_ = LocationState{};
    // Marks the page as stale without freeing its text buffer.
    indexedPage_.record = kNotComputed;
    textStream_ = TextStreamState{};
    keyArticleCache_ = kNotComputed;
    ResetLookupState();
    toc_ = TocState{};
    articles_ = ArticleState{};
    open_ = false;
    bookRangeKind_ = BookRangeKind::kNone;
    textScript_ = TextScript::kDefault;
    // Clears the caller's map override too, so SetNotMapOverride has to be called after Open.
    flags_ = DerivedFlags{};
    ReleaseRecord(kDefaultReadSlot);
}

// The assignment frees a document owned before. linked_ is what callers get in both overloads,
// while ownedLinked_ only decides who frees it.
void ModuleDocument::SetLinkedDocument(std::unique_ptr<ModuleDocument> owned) {
    ownedLinked_ = std::move(owned);
    linked_ = ownedLinked_.get();
}

void ModuleDocument::SetLinkedDocument(ModuleDocument* borrowed) {
    // Passing the document already owned keeps the ownership; resetting here would free the very
    // document linked_ is about to point to. Null frees an owned one and leaves no link.
    if (borrowed != ownedLinked_.get()) {
        ownedLinked_.reset();
    }
    linked_ = borrowed;
}

// The result is a view into fileName_ and ends with the next change of that string. Folders go but
// the extension stays: "a/b.pdb" gives "b.pdb".
std::string_view ModuleDocument::BaseName() const {
    const std::string_view path(fileName_);
    const std::size_t slash = path.find_last_of("\\/");
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// ---- Features -----------------------------------------------------------------------------------

void ModuleDocument::DeriveFlagsFromHeader() {
    // Works on flags that ResetState has set to false. It does not touch bookRangeKind_, which
    // stays kNone on this path, so HasBook then depends on the deuterocanonical flag and the book
    // list.
    const std::uint16_t main = header_.mainFlags;
    const auto has = [main](std::uint16_t bit) { return (main & bit) != 0; };
    flags_.strongsKind1 = has(main_flags::kStrongsKind1);
    flags_.strongsKind2 = has(main_flags::kStrongsKind2);
    flags_.strongsKind3 = has(main_flags::kStrongsKind3);
    flags_.strongsHebrew = has(main_flags::kStrongsHebrew);
    flags_.noteLinks = has(main_flags::kNoteLinks);
    flags_.interlinear = has(main_flags::kInterlinear);
    flags_.morphologyTags = has(main_flags::kMorphologyTags);
    flags_.hebrewOldTestament = has(main_flags::kHebrewOldTestament);
    flags_.septuagint = has(main_flags::kSeptuagint);
    flags_.greekNewTestament = has(main_flags::kGreekNewTestament);
    flags_.keywordLinks = has(main_flags::kKeywordLinks);
    flags_.deuterocanonical = has(main_flags::kDeuterocanonical);
    flags_.verseNavigable = has(main_flags::kVerseNavigable);

    const std::uint16_t second = header_.secondFlags;
    flags_.dated = (second & second_flags::kDated) != 0;
    flags_.locationIndex = (second & second_flags::kLocationIndex) != 0;
    flags_.keyedWork = (second & second_flags::kKeyedWork) != 0;

    // The header's script code names the script the text is drawn in; without this a Greek or
    // Hebrew module of the current layout would never get its font.
    if (header_.scriptCode == static_cast<std::uint16_t>(TextScript::kGreek)) {
        textScript_ = TextScript::kGreek;
    } else if (header_.scriptCode == static_cast<std::uint16_t>(TextScript::kHebrew)) {
        textScript_ = TextScript::kHebrew;
    }

    // A few features still come from the name. "HB_" counts only together with a book table, since
    // the flag says how that table is read.
    const std::string_view base = BaseName();
    if (Contains(base, kPerBookFileMark) && header_.HasBookTable()) {
        flags_.perBookFile = true;
    }
    if (ContainsNoCase(base, module_names::kNoteLayoutTranslation)) {
        flags_.noteLayoutName = true;
    }
    if (ContainsNoCase(base, module_names::kAudioBibleModule)) {
        // Changes the parsed header itself, so FeatureFlags() reports the part-files bit even when
        // the file did not have it.
        header_.featureFlags |= feature_flags::kPartFiles;
    }
}

// Ids 0 and kMap return before the name is looked at, which leaves the book-range kind at kNone.
// The other ids may set the script first, and the name tests then add flags or override that
// script.
void ModuleDocument::DeriveFlagsFromName() {
    textScript_ = TextScript::kDefault;
    switch (header_.documentId) {
        case 0:
            return;
        case document_ids::kGreekText:
        case document_ids::kGreekTextVersioned:
            textScript_ = TextScript::kGreek;
            break;
        case document_ids::kHebrewText:
            textScript_ = TextScript::kHebrew;
            break;
        case document_ids::kScript6Text:
            textScript_ = TextScript::kScript6;
            break;
        case document_ids::kScript7Text:
            textScript_ = TextScript::kScript7;
            break;
        case document_ids::kMap:
            return;
        default:
            break;
    }

    const std::string_view base = BaseName();
    // The first match wins, so the order matters: a name that holds both the interlinear module's
    // name and "GNT" becomes interlinear only.
    if (ContainsNoCase(base, module_names::kInterlinearModule)) {
        flags_.interlinear = true;
    } else if (ContainsNoCase(base, module_names::kFirstLexiconModule)) {
        flags_.strongsKind1 = true;
    } else if (ContainsNoCase(base, module_names::kSecondLexiconModule)) {
        flags_.strongsKind2 = true;
    } else if (ContainsNoCase(base, module_names::kGreekDatabaseProduct)) {
        flags_.noteLinks = true;
        flags_.greekNewTestament = true;
    } else if ((ContainsNoCase(base, "GNT") && !ContainsNoCase(base, "parse")) ||
               ContainsNoCase(base, "Greek_") || ContainsNoCase(base, "GreekNT")) {
        textScript_ = TextScript::kGreek;
        flags_.greekNewTestament = true;
    } else if (Contains(base, "HMT")) {
        flags_.hebrewOldTestament = true;
    } else if (Contains(base, "LXX")) {
        flags_.septuagint = true;
    }

    // Note links by "_par" are for Hebrew and Septuagint texts only; for these the tests of the
    // other branches are not made.
    if (flags_.hebrewOldTestament || flags_.septuagint) {
        if (ContainsNoCase(base, "_par")) {
            flags_.noteLinks = true;
        }
    } else if (Contains(base, "NAB")) {
        flags_.deuterocanonical = true;
    } else if (ContainsNoCase(base, module_names::kDeuterocanonicalTranslation)) {
        flags_.allPartsName = true;
    } else if (ContainsNoCase(base, module_names::kNoteLayoutTranslation)) {
        flags_.noteLayoutName = true;
    }

    if (header_.documentId == document_ids::kDatedEBook &&
        (ContainsNoCase(base, module_names::kFirstDatedDevotional) ||
         ContainsNoCase(base, module_names::kSecondDatedDevotional))) {
        flags_.dated = true;
    }
    // Must come after the name tests, because allPartsName decides the kind before the name's own
    // marks are tried.
    SetBookRangeKind(base);
}

void ModuleDocument::SetBookRangeKind(std::string_view baseName) {
    if (flags_.allPartsName) {
        bookRangeKind_ = BookRangeKind::kAll;
        return;
    }
    const auto has = [baseName](std::string_view part) { return ContainsNoCase(baseName, part); };
    // A name without underscore or blank carries no range mark and counts as both testaments.
    // "GNT.pdb" ends here, and its greekNewTestament flag narrows the book list later.
    if (!has("_") && !has(" ")) {
        // The longest mark has to be tried first: "X_OT_NT_AP.pdb" also contains "_OT" and would
        // otherwise count as Old Testament only.
        bookRangeKind_ = BookRangeKind::kBothTestaments;
    } else if (has("_OT_NT_AP")) {
        bookRangeKind_ = BookRangeKind::kAll;
    } else if (has("_OT") || has("GEN-MAL")) {
        bookRangeKind_ = BookRangeKind::kOldTestament;
    } else if (has("_NT") || has("MAT-REV") || has("GNT")) {
        bookRangeKind_ = BookRangeKind::kNewTestament;
    } else if (has("_AP")) {
        bookRangeKind_ = BookRangeKind::kDeuterocanonical;
    } else {
        bookRangeKind_ = BookRangeKind::kBothTestaments;
    }
}

// ---- The book list ------------------------------------------------------------------------------

void ModuleDocument::SetBookListFromHeader() {
    // The built-in canon is used as it is, and the header's first and last book stay as they were
    // read.
    if (flags_.deuterocanonical) {
        bookList_.UseBuiltInCanon();
        return;
    }
    // These are references into header_, so each correction below also shows in FirstBook() and
    // LastBook().
    std::uint16_t& first = header_.firstBook;
    std::uint16_t& last = header_.lastBook;
    // This mode ignores the header's book numbers and the file name. The out-of-order flag is set
    // outright, even when the order check is skipped.
    if (header_.bookRangeMode == kBookRangeModeFixed) {
        first = canon::kFirstBook;
        last = kAllPartsLastBook;
        bookList_.UseBookRange(static_cast<std::uint8_t>(first), static_cast<std::uint8_t>(last));
        flags_.booksOutOfOrder = true;
        return;
    }
    if (flags_.hebrewOldTestament || bookRangeKind_ == BookRangeKind::kOldTestament ||
        flags_.septuagint) {
        first = canon::kFirstBook;
        last = canon::kOldTestamentLastBook;
    } else if (flags_.greekNewTestament || bookRangeKind_ == BookRangeKind::kNewTestament) {
        first = canon::kNewTestamentFirstBook;
        last = canon::kNewTestamentLastBook;
    }
    // Raises only the end of the range and keeps the first book chosen so far. With kind kAll, a
    // header range of 1 to 66 becomes 1 to 84.
    if (flags_.allPartsName || bookRangeKind_ == BookRangeKind::kAll ||
        bookRangeKind_ == BookRangeKind::kDeuterocanonical) {
        last = kAllPartsLastBook;
    }
    // Each end is repaired on its own: with no flag or kind that sets the range, a header giving 0
    // and 250 ends up as kFirstBook to kNewTestamentLastBook.
    if (first == 0 || first > kHighestPlausibleBook) {
        first = canon::kFirstBook;
    }
    if (last == 0 || last > kHighestPlausibleBook) {
        last = canon::kNewTestamentLastBook;
    }
    bookList_.UseBookRange(static_cast<std::uint8_t>(first), static_cast<std::uint8_t>(last));
}

// Walks a copy, so the document's own list is not disturbed. The order 1, 40, 39 sets the flag,
// while equal neighbours do not. The flag is never cleared here, so the value set by mode 2 stays.
void ModuleDocument::CheckBookOrder() {
    VerseRef books = bookList_;
    const std::uint16_t count = books.BookCount();
    std::uint16_t previous = 0;
    // The index is 32 bits wide because a 16-bit one would wrap after 65535 and never end the loop
    // for a full count.
    for (std::uint32_t i = 1; i <= count; ++i) {
        const std::uint16_t book = books.BookAt(static_cast<std::uint16_t>(i));
        if (book < previous) {
            flags_.booksOutOfOrder = true;
        }
        previous = book;
    }
}

std::uint16_t ModuleDocument::BookCount() { return bookList_.BookCount(); }

std::uint16_t ModuleDocument::BookAt(std::uint16_t index) { return bookList_.BookAt(index); }

std::uint16_t ModuleDocument::IndexOfBook(std::uint16_t book) {
    return bookList_.IndexOfBook(book);
}

std::uint16_t ModuleDocument::NextBook(std::uint16_t book) {
    // In a range the neighbour is plain arithmetic. For books 40 to 66, 40 gives 41, while 66 and
    // 39 both give 0.
    if (bookList_.Kind() == VersificationKind::BookRange) {
        return book >= bookList_.FirstBook() && book < bookList_.LastBook()
                   ? static_cast<std::uint16_t>(book + 1)
                   : std::uint16_t{0};
    }
    const std::uint16_t index = bookList_.IndexOfBook(book);
    if (index == 0) {
        return 0;
    }
    // After the last book this asks for an index past the end, for which BookAt gives 0.
    return bookList_.BookAt(static_cast<std::uint16_t>(index + 1));
}

std::uint16_t ModuleDocument::PreviousBook(std::uint16_t book) {
    if (bookList_.Kind() == VersificationKind::BookRange) {
        return book >= 2 && book > bookList_.FirstBook() && book <= bookList_.LastBook()
                   ? static_cast<std::uint16_t>(book - 1)
                   : std::uint16_t{0};
    }
    const std::uint16_t index = bookList_.IndexOfBook(book);
    // Covers an absent book (index 0) and the first book (index 1). Without it, index 0 minus 1
    // would become 65535.
    if (index <= 1) {
        return 0;
    }
    return bookList_.BookAt(static_cast<std::uint16_t>(index - 1));
}

// The book list is asked first and the range kind widens its answer. The deuterocanonical flag and
// kind kAll answer true without checking the number, so callers must pass a real book number.
bool ModuleDocument::HasBook(std::uint16_t book) {
    if (!open_) {
        return false;
    }
    if (flags_.deuterocanonical || bookList_.IndexOfBook(book) != 0) {
        return true;
    }
    switch (bookRangeKind_) {
        case BookRangeKind::kAll:
            return true;
        case BookRangeKind::kOldTestament:
            return book >= canon::kFirstBook && book <= canon::kOldTestamentLastBook;
        case BookRangeKind::kNewTestament:
            return book >= canon::kNewTestamentFirstBook && book <= canon::kNewTestamentLastBook;
        case BookRangeKind::kDeuterocanonical:
            return book >= canon::kFirstDeuterocanonicalBook && book <= canon::kLastBook;
        case BookRangeKind::kBothTestaments:
            return book >= canon::kFirstBook && book <= canon::kNewTestamentLastBook;
        case BookRangeKind::kNone:
            break;
    }
    return false;
}

// Unlike HasBook this does not ask whether the document is open. The range kind is tried first,
// and the list is walked only when the kind does not already say yes. kBothTestaments counts for
// parts 1 and 2 but not for 3.
bool ModuleDocument::CoversTestament(int part) {
    if (flags_.deuterocanonical || bookRangeKind_ == BookRangeKind::kAll) {
        return true;
    }
    const auto listHolds = [this](std::uint16_t from, std::uint16_t to) {
        VerseRef books = bookList_;
        const std::uint16_t count = books.BookCount();
        for (std::uint32_t i = 1; i <= count; ++i) {
            const std::uint16_t book = books.BookAt(static_cast<std::uint16_t>(i));
            if (book >= from && book <= to) {
                return true;
            }
        }
        return false;
    };
    switch (part) {
        case 1:
            return bookRangeKind_ == BookRangeKind::kOldTestament ||
                   bookRangeKind_ == BookRangeKind::kBothTestaments ||
                   listHolds(canon::kFirstBook, canon::kOldTestamentLastBook);
        case 2:
            return bookRangeKind_ == BookRangeKind::kNewTestament ||
                   bookRangeKind_ == BookRangeKind::kBothTestaments ||
                   listHolds(canon::kNewTestamentFirstBook, canon::kNewTestamentLastBook);
        case 3:
            return bookRangeKind_ == BookRangeKind::kDeuterocanonical ||
                   listHolds(canon::kFirstDeuterocanonicalBook, canon::kLastBook);
        default:
            return false;
    }
}

// ---- Scroll extent ------------------------------------------------------------------------------

void ModuleDocument::ComputeScrollExtent(bool skipChecks) {
    scrollExtentSkipped_ = false;
    if (IsKeyedWork()) {
        // Both 0 and kNotComputed mean there is no usable article; the work then gets its extent
        // from the record count, like an e-book.
        const std::uint16_t highest = KeyedWorkScrollExtent();
        if (highest == 0 || highest == kNotComputed) {
            flags_.keyedWorkWithoutArticles = true;
        } else {
            scrollExtent_ = highest;
        }
    }
    if (flags_.keyedWorkWithoutArticles || IsEBook()) {
        // Positions count text records from 0: 120 records with the first text record 5 leave
        // records 5 to 119, so the highest position is 120 - 6 = 114. The sum is made in 32 bits,
        // so adding 1 cannot wrap.
        scrollExtent_ = SubtractToZero(recordCount_, std::uint32_t{header_.firstTextRecord} + 1);
        return;
    }
    // In this pane the extent is 0 even for a keyed work whose highest article was just stored.
    if (services_.panes.CurrentPaneKind() == kReferenceEntryPaneKind) {
        scrollExtent_ = 0;
    } else if (IsBibleText() && !IsKeyedWork() && !skipChecks) {
        // A keyed work keeps its highest article: its positions are articles, not chapters.
        VerseRef books = bookList_;
        const std::uint16_t count = books.BookCount();
        std::uint32_t chapters = 0;
        for (std::uint32_t i = 1; i <= count; ++i) {
            chapters += books.ChaptersInBook(books.BookAt(static_cast<std::uint16_t>(i)));
        }
        // One position for each chapter, counted from 0, so 1189 chapters give 1188. An empty list
        // gives 0 rather than wrapping.
        scrollExtent_ = SubtractToZero(chapters, 1);
    } else if (IsBibleText() && !IsKeyedWork()) {
        // Counted when first needed: a start-up open leaves the count out for speed.
        scrollExtentSkipped_ = true;
    }
}

// ---- Copyright ----------------------------------------------------------------------------------

bool ModuleDocument::ReadCopyright() {
    {
        // Uses the look-up slot, so the record held in the text read slot is not replaced.
        const SlotRecord record(*this, read_slots::kLookup, 1);
        if (!record.Ok()) {
            return false;
        }
        const ByteSpan bytes = record.Bytes();
        const auto isPlainMark = [&](std::size_t i) {
            return i < bytes.size() && (bytes[i] == ' ' || bytes[i] == 'C');
        };
        // Only the first two bytes decide: a blank or "C" in either place, or "<(" at the start,
        // means plain text. The size tests let an empty or one-byte record pass through without
        // reading beyond it.
        const bool plain = isPlainMark(0) || isPlainMark(1) ||
                           (bytes.size() >= 2 && bytes[0] == '<' && bytes[1] == '(');
        if (plain) {
            SetLookupText(
                std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
        } else {
            auto& lookup = services_.buffers.lookup;
            // Cleared first, so that no characters of an earlier look-up are left behind a shorter
            // inflated text.
            lookup.fill('\0');
            InflateRecord(bytes, std::span<char>(lookup), EngineBuffers::kInflateCapacity,
                          services_.buffers.text);
        }
    }
    const std::string_view text = LookupText();
    if (text.starts_with(kCopyrightMark)) {
        // The copy is needed because text is a view of the same buffer that SetLookupText writes.
        SetLookupText(std::string(text.substr(kCopyrightMark.size())));
    }
    return true;
}

// ---- Predicates ---------------------------------------------------------------------------------

bool ModuleDocument::UsesGreekFont() const {
    // Depends on the script only, not on the greekNewTestament flag. Either display setting is
    // enough to turn the font off.
    const DisplaySettings& display = services_.display;
    return textScript_ == TextScript::kGreek && !display.OriginalLanguageFontToggled() &&
           !display.OriginalLanguageFontsOff();
}

bool ModuleDocument::UsesHebrewFont() const {
    const DisplaySettings& display = services_.display;
    return textScript_ == TextScript::kHebrew && !display.OriginalLanguageFontToggled() &&
           !display.OriginalLanguageFontsOff();
}

bool ModuleDocument::HasStrongsNumbers() const {
    // Key word links count as well, so such a module also gets layout 3 from VerseLayoutKind.
    return flags_.interlinear || flags_.strongsKind1 || flags_.strongsKind2 ||
           flags_.strongsKind3 || flags_.keywordLinks || flags_.strongsHebrew;
}

bool ModuleDocument::IsVerseNavigable() const {
    // The header's feature bit counts only for word-indexed modules; the flag comes from the main
    // flags of a version-11 header and holds for each compression.
    return ((header_.featureFlags & feature_flags::kVerseNavigable) != 0 && IsWordIndexed()) ||
           flags_.verseNavigable;
}

bool ModuleDocument::IsOriginalLanguageText() const {
    const std::uint32_t id = header_.documentId;
    return id == document_ids::kGreekText || id == document_ids::kGreekTextVersioned ||
           id == document_ids::kHebrewText || flags_.interlinear || flags_.noteLinks ||
           flags_.hebrewOldTestament || flags_.septuagint || flags_.greekNewTestament;
}

bool ModuleDocument::IsWordCompressed() const {
    return header_.compression == ModuleCompression::kWordDictionary ||
           header_.compression == ModuleCompression::kWordIndex;
}

bool ModuleDocument::IsWordIndexed() const {
    return header_.compression == ModuleCompression::kWordIndex;
}

bool ModuleDocument::IsZlibCompressed() const {
    return header_.compression == ModuleCompression::kZlib;
}

bool ModuleDocument::IsEBook() const {
    // Zlib and word-indexed modules may say so by either id or by the feature bit, plain-text
    // modules only by the id kEBook, and word-dictionary modules are never e-books here.
    const std::uint32_t id = header_.documentId;
    if (IsZlibCompressed() || IsWordIndexed()) {
        return id == document_ids::kEBook || id == document_ids::kDatedEBook ||
               (header_.featureFlags & feature_flags::kEBook) != 0;
    }
    return header_.compression == ModuleCompression::kPlainText && id == document_ids::kEBook;
}

bool ModuleDocument::IsIndexedVerseBook() const { return IsVerseNavigable() && HasLookupIndex(); }

// Both flags are set only by DeriveFlagsFromHeader, so this is false for older versions, even
// where IsKeyedWork finds its bit in the header.
bool ModuleDocument::HasLookupIndex() const { return flags_.locationIndex || flags_.keyedWork; }

bool ModuleDocument::IsMapModule() const {
    return header_.documentId == document_ids::kMap && !flags_.notMapOverride;
}

bool ModuleDocument::IsKeyedWork() const {
    return (header_.secondFlags & second_flags::kKeyedWork) != 0;
}

std::uint16_t ModuleDocument::TextScriptCode() const {
    // A script code in a current header wins whatever the compression. Otherwise only zlib modules
    // give a code, and kScript6 falls through to 0.
    if (header_.databaseVersion == format::record0::kCurrentVersion && header_.scriptCode != 0) {
        return header_.scriptCode;
    }
    if (IsZlibCompressed()) {
        switch (textScript_) {
            case TextScript::kGreek:
                return 3;
            case TextScript::kHebrew:
                return 4;
            case TextScript::kScript7:
                return 5;
            case TextScript::kDefault:
            case TextScript::kScript6:
                break;
        }
    }
    return 0;
}

bool ModuleDocument::IsDatedDevotional() const {
    return (IsWordCompressed() && flags_.dated) ||
           (IsZlibCompressed() && header_.documentId == document_ids::kDatedEBook && flags_.dated);
}

bool ModuleDocument::IsDatedModule() const {
    // Wider than IsDatedDevotional: a zlib module with the dated e-book id counts even when its
    // name did not set the dated flag.
    return (header_.featureFlags & feature_flags::kDated) != 0 || IsDatedDevotional() ||
           (IsZlibCompressed() && header_.documentId == document_ids::kDatedEBook);
}

bool ModuleDocument::IsVerseKeyedEBook() const {
    return header_.compression == ModuleCompression::kWordDictionary ||
           (IsWordIndexed() && (header_.featureFlags & feature_flags::kVerseKeyedPositions) != 0);
}

bool ModuleDocument::IsBibleText() const {
    // Tried before the exclusions below, because a verse-navigable word-indexed module may also
    // carry an e-book or dated mark. Other modules are Bible text when nothing else claims them
    // and a name is set.
    if (IsWordIndexed() && (header_.featureFlags & feature_flags::kVerseNavigable) != 0) {
        return true;
    }
    return !IsMapModule() && !IsEBook() && !IsDatedModule() && !fileName_.empty();
}

int ModuleDocument::VerseLayoutKind() const {
    if (!open_) {
        return 1;
    }
    // The order ranks the signs: the note-layout id comes before Strong's numbers and note links,
    // and these come before the note-layout name, which counts only when nothing else matched.
    if (header_.documentId == document_ids::kNoteLayout) {
        return 2;
    }
    if (header_.documentId == document_ids::kGreekTextVersioned || flags_.noteLinks ||
        HasStrongsNumbers()) {
        return 3;
    }
    return flags_.noteLayoutName ? 2 : 1;
}

}  // namespace kel
