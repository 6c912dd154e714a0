// ModuleDocument: one open content module (a Bible or commentary addressed by book, chapter and
// verse, a dictionary or other keyed work, an e-book, a dated devotional or a map). It is the
// module's Palm database; opening it parses record 0 (ModuleHeader) and derives the module's
// features from the header and, for old headers, from the file name. Everything that reads,
// locates, searches or decorates a module asks these values through the document's predicates.
//
// The engine keeps one document per pane, one scratch document for look-ups, and further ones
// for searches and companion files. The operations of the document live in several files, one
// per concern; this header groups their members by the same concerns.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "store/document_services.h"
#include "store/format/article_records.h"
#include "store/format/index_records.h"
#include "store/format/map_records.h"
#include "store/format/title_records.h"
#include "store/module_header.h"
#include "store/module_search_engine.h"
#include "store/pdb_file.h"
#include "store/verse_ref.h"

namespace kel {

class HighlightMarks;

class ModuleDocument : public PdbFile {
public:
    // The pane index of a document shown in no pane.
    static constexpr int kNoPane = -1;
    // The read slot used for text records after a reset, and by word-indexed modules.
    static constexpr int kDefaultReadSlot = read_slots::kIndex;
    static constexpr int kWordIndexReadSlot = read_slots::kText;
    // The first text record of verse modules: 1 for old headers, 5 from version 10 on.
    static constexpr std::uint16_t kFirstVerseRecordOld = 1;
    static constexpr std::uint16_t kFirstVerseRecord = 5;
    // The text-record decode buffer of the verse reader.
    static constexpr std::size_t kDecodeBufferSize = 16380;
    // Marker of a value not yet computed.
    static constexpr std::uint16_t kNotComputed = 0xFFFF;
    // The pane kind of the reference entry pane, where documents have no scroll extent.
    static constexpr int kReferenceEntryPaneKind = 4;

    // A closed document: empty book list (books 1 to 66), no search engine, errors reported.
    // The services outlive the document.
    explicit ModuleDocument(const DocumentServices& services);
    ~ModuleDocument() override;

    // ---- The document's own operations, replaced by split modules ----------------------------

    virtual bool IsSplitModule() const { return false; }
    virtual bool HasChapters() const { return true; }
    virtual bool HasVerses() const { return true; }
    // Moving to a reference is not handled by a plain document: 0.
    virtual int GoToReference(std::uint16_t book, std::uint16_t chapter, std::uint16_t verse);
    // The book list: the number of books, the book at a 1-based index (0 past the end), a book's
    // 1-based index (0 when absent), the following and the preceding book (0 past either end).
    virtual std::uint16_t BookCount();
    virtual std::uint16_t BookAt(std::uint16_t index);
    virtual std::uint16_t IndexOfBook(std::uint16_t book);
    virtual std::uint16_t NextBook(std::uint16_t book);
    virtual std::uint16_t PreviousBook(std::uint16_t book);

    // ---- Opening and closing -----------------------------------------------------------------

    // Opens a module by path or bare name and parses record 0. True when open. A name shorter
    // than 2 characters opens nothing (true when the document already has a path longer than 4
    // characters); the path already open is not read again. skipChecks leaves out the book-order
    // walk and the Bible scroll extent. Failures are reported through the services' reporter
    // ("[e0043]" only while ReportsErrors; "[e0044]" always; "[e0045]" and the upgrade text
    // while ReportsErrors) and leave the document closed.
    bool Open(std::string_view name, bool skipChecks = false);
    // Closes the file and a linked document this one owns, and resets every value.
    void Close();
    // Every value back to its reset default; the caller's settings (report-errors and light-open
    // flags, pane index) and the linked document stay.
    void ResetState();
    bool IsDocumentOpen() const { return open_; }
    // The name Open was given, exactly as passed; empty when closed.
    const std::string& FileName() const { return fileName_; }

    // While set, Open shows its messages (set after construction); clear it for a silent open.
    void SetReportErrors(bool report) { reportErrors_ = report; }
    bool ReportsErrors() const { return reportErrors_; }
    // While set, Open stops after parsing the header (look-ups that need only header values).
    void SetLightOpen(bool light) { lightOpen_ = light; }
    bool IsLightOpen() const { return lightOpen_; }

    int PaneIndex() const { return paneIndex_; }
    void SetPaneIndex(int pane) { paneIndex_ = pane; }

    // Reads record 1 (the copyright text) into the owner's lookup buffer: copied when it is
    // plain text, else inflated; a leading "<(c)>" is removed. False only when record 1 cannot
    // be read.
    bool ReadCopyright();

    // Attaches a companion document. An owned one is closed and freed with this one's Close;
    // a borrowed one must outlive its use here and is forgotten by Close.
    void SetLinkedDocument(std::unique_ptr<ModuleDocument> owned);
    void SetLinkedDocument(ModuleDocument* borrowed);
    ModuleDocument* LinkedDocument() const { return linked_; }
    bool OwnsLinkedDocument() const { return ownedLinked_ != nullptr; }

    // The search engine of word-compressed modules (compressions 5 and 8), owned by the
    // document; null until one is made for it.
    ModuleSearchEngine* SearchEngine() const { return searchEngine_.get(); }
    // The search engine, made on first need by the services' factory; null without one
    // (word-compressed modules then give no text).
    ModuleSearchEngine* MakeSearchEngine();
    void SetSearchEngine(std::unique_ptr<ModuleSearchEngine> engine) {
        searchEngine_ = std::move(engine);
    }

    // ---- Header values -------------------------------------------------------------------------

    const ModuleHeader& HeaderValues() const { return header_; }
    std::uint16_t DatabaseVersion() const { return header_.databaseVersion; }
    std::uint16_t SubVersion() const { return header_.subVersion; }
    std::uint32_t DocumentId() const { return header_.documentId; }
    std::uint32_t DocumentVersion() const { return header_.documentVersion; }
    ModuleCompression Compression() const { return header_.compression; }
    std::uint16_t FirstBook() const { return header_.firstBook; }
    std::uint16_t LastBook() const { return header_.lastBook; }
    std::uint32_t FeatureFlags() const { return header_.featureFlags; }
    const std::string& ModuleName() const { return header_.name; }
    std::uint16_t TextEncoding() const { return header_.textEncoding; }
    TextScript Script() const { return textScript_; }
    BookRangeKind RangeKind() const { return bookRangeKind_; }
    // The record count taken at open.
    std::uint16_t OpenRecordCount() const { return recordCount_; }
    // The first text record of verse modules (1, or 5 for versions 10 and 11).
    std::uint16_t FirstVerseRecord() const { return firstVerseRecord_; }
    // The highest scroll position of the document, computed at open.
    std::uint16_t ScrollExtent() const { return scrollExtent_; }
    // The read slot text records are read through.
    int ReadSlot() const { return readSlot_; }
    // The module's book list (a VerseRef over its book table, the 73-book canon or a range).
    VerseRef& BookList() { return bookList_; }
    const VerseRef& BookList() const { return bookList_; }

    // Features of an old header: the text script and the flags from the document id and the
    // file name, then the book-range kind (called by Open for versions other than 11).
    void DeriveFlagsFromName();
    // The book-range kind of a file base name (called by DeriveFlagsFromName).
    void SetBookRangeKind(std::string_view baseName);

    // Whether the module holds a book: by its book list, then by its book-range kind.
    bool HasBook(std::uint16_t book);
    // Whether any book of a part is held: 1 Old Testament, 2 New Testament, 3 deuterocanonical.
    bool CoversTestament(int part);

    // ---- Predicates ----------------------------------------------------------------------------

    bool UsesGreekFont() const;
    bool UsesHebrewFont() const;
    bool HasStrongsNumbers() const;
    // Hebrew and Greek Strong's codes ("<H1234,G5678>") behind the words.
    bool HasHebrewStrongsCodes() const { return flags_.strongsHebrew; }
    bool HasNoteLinks() const { return flags_.noteLinks; }
    bool IsHebrewOldTestament() const { return flags_.hebrewOldTestament; }
    bool IsSeptuagint() const { return flags_.septuagint; }
    bool IsGreekNewTestament() const { return flags_.greekNewTestament; }
    bool HasKeywordLinks() const { return flags_.keywordLinks; }
    bool HasMorphologyTags() const { return flags_.morphologyTags; }
    bool HasDeuterocanonicalBooks() const { return flags_.deuterocanonical; }
    bool IsVerseNavigable() const;
    bool IsPerBookFile() const { return flags_.perBookFile; }
    bool IsOriginalLanguageText() const;
    bool IsWordCompressed() const;
    bool IsWordIndexed() const;
    bool IsZlibCompressed() const;
    bool IsEBook() const;
    bool IsIndexedVerseBook() const;
    bool HasLookupIndex() const;
    bool IsMapModule() const;
    bool IsNotMapModule() const { return !IsMapModule(); }
    bool IsKeyedWork() const;
    // The script code of fonts and word comparison: the header's for version 11 when set, else
    // 3, 4 or 5 for zlib modules of scripts 3, 4 and 7, else 0.
    std::uint16_t TextScriptCode() const;
    bool IsDatedDevotional() const;
    bool IsDatedModule() const;
    bool IsVerseKeyedEBook() const;
    bool IsBibleText() const;
    // 1 plain, 2 note-style, 3 with Strong's numbers or note links.
    int VerseLayoutKind() const;
    bool BooksOutOfOrder() const { return flags_.booksOutOfOrder; }
    bool IsKeyedWorkWithoutArticles() const { return flags_.keyedWorkWithoutArticles; }
    // A document with the map id that is shown as text.
    void SetNotMapOverride(bool on) { flags_.notMapOverride = on; }

    // --- Companion look-ups (module_document_companions.cpp) ---
    //
    // A tapped Strong's number, note asterisk or key word shows an entry of another module that
    // belongs to the module on screen, its companion: a lexicon, a notes file or an original-
    // language dictionary. Companion entries are stored in cross-reference files, Palm databases
    // whose text records hold entries tagged RefId="KEY"> and ended by "</Record>", found
    // through an index in record 0 (tools/FORMATS.md). The entry, or a message saying why there
    // is none, is read into the owner's lookup buffer. The engine's look-up document performs
    // the look-ups.

    // What the keys of a look-up are: Strong's numbers (a Hebrew lexicon below book 40, a Greek
    // one from book 40), note numbers of a verse, or words of an original-language dictionary.
    enum class LookupKind : std::uint32_t { kNone = 0, kLexicon = 1, kNotes = 2, kDictionary = 3 };
    enum class LookupError : std::uint32_t {
        kNone = 0,
        kInvalidKeyLength = 1,
        kUnreadable = 2,  // file or record unreadable, or the entry text missing
        kNotFound = 3,
    };
    static constexpr std::string_view kTapWordPrompt = " tap a word... ";
    static constexpr std::string_view kTapNotePrompt = " tap an asterisk (note) ... ";

    // A cross-reference file being read: its path, record 0 and the values taken from it.
    struct CrossRefFile {
        std::string path;
        std::vector<std::uint8_t> record0;
        std::uint16_t version = 0;
        std::uint16_t compression = 0;
    };

    // Looks a key up in the companion of a module (the current document's, else the one the
    // companion rules give for the module name) at a reference; keyword marks a tapped key word.
    // The lookup buffer's text: the entry or a message. None when no key is given.
    std::optional<std::string_view> LookupInCompanion(std::string_view moduleName,
                                                      std::uint16_t book, std::uint16_t chapter,
                                                      std::uint16_t verse,
                                                      std::optional<std::string_view> key,
                                                      bool keyword);
    // Reads the key's entry of a companion module (a bare name, resolved with "+" appended
    // first) quietly; the lookup buffer's text.
    std::string_view LookupCompanionEntry(std::string_view name, std::string_view key);
    // LookupInCompanion for the current document's companion at 1:1:1.
    std::optional<std::string_view> LookupCopyrightKey(std::optional<std::string_view> key);
    // Reads the key's entry of the "DailyBible" module; true when the file could be read.
    bool ReadDailyBibleEntry(std::string_view key);
    // Reads the key's entry of a cross-reference file into the lookup buffer; true when the file
    // could be read (the entry or a message is then in the buffer).
    bool ReadRefIdEntry(std::string_view path, std::string_view key);
    // Reads a record of the file into the lookup buffer (inflated, or copied as plain text);
    // "no record" there when it cannot be read.
    bool ReadCrossRefRecord(const CrossRefFile& file, std::uint32_t record);
    // A text record of the file ReadRefIdEntry reads: from record 5 up to its last record.
    bool IsCrossRefRecord(std::uint32_t record) const;
    // The entry of a file keyed by reference (id 41), and of a number-keyed one.
    bool FindRefIdByReference(const CrossRefFile& file, std::string_view key);
    bool FindRefIdByKey(const CrossRefFile& file, std::string_view key);
    // Copies the entry at the text (from its second character) into the lookup buffer, ended at
    // "</Record>" or at a line break followed by a digit (the next entry).
    void ExtractRecordText(std::string_view text);
    // Shows a message unless quiet.
    void ReportLookupError(int code, std::string_view caption, std::string_view text);
    static bool PathExists(std::string_view path);
    // The text of the owner's lookup buffer.
    std::string_view LookupText() const;

    // Every value of the look-up state back to its default.
    void ResetLookupState();
    // While set, look-up errors are not shown and the direct file readers stay silent.
    bool IsQuiet() const { return lookup_.quiet; }
    void SetQuiet(bool quiet) { lookup_.quiet = quiet; }
    LookupKind CurrentLookupKind() const { return lookup_.kind; }
    // The kind of the last look-up; -1 after a reset.
    int LastLookupKind() const { return lookup_.lastKind; }
    LookupError LookupErrorCode() const { return lookup_.error; }
    // Record 0 of the companion file was read.
    bool LookupFileFound() const { return lookup_.fileFound; }
    // While set, line feeds in an entry's text are kept.
    bool KeepsLineBreaks() const { return lookup_.keepLineBreaks; }
    void SetKeepLineBreaks(bool keep) { lookup_.keepLineBreaks = keep; }
    // The hint shown before a look-up of the last kind.
    const std::string& LookupPrompt() const { return lookup_.prompt; }
    const std::u16string& LookupPromptWide() const { return lookup_.promptWide; }
    // The Septuagint dictionary narrows the current document to the Old Testament, the Greek
    // dictionary to the New.
    void SetBookRangeKindValue(BookRangeKind kind) { bookRangeKind_ = kind; }

    // --- Part files (module_document_parts.cpp) ---
    //
    // Some modules, audio Bibles above all, are stored as many part files, one per book, chapter,
    // verse or range of books. A part file's name carries its place: the module's base name, a
    // dash, a kind letter and the numbers ("Audio-c19023-Psa.pdb": Psalm 23). A document that is
    // itself one part file (IsMultiFile) finds its sibling parts in the library: the
    // audio entries whose names begin with its base name and a dash. SplitModuleDocument stands
    // for a whole split module.

    // The kinds of part names: the letters "b", "c", "v" and "r".
    static constexpr int kPartBook = 0;
    static constexpr int kPartChapter = 1;
    static constexpr int kPartVerse = 2;
    static constexpr int kPartRange = 3;
    static constexpr int kNoPartKind = -1;
    static constexpr std::size_t kMaxPartBaseName = 31;

    // The place a part file's name gives; every number 0 when the name does not give it.
    struct PartPlace {
        int kind = kNoPartKind;
        std::string base;  // the text before the first '-', at most 31 characters
        std::uint16_t firstBook = 0;
        std::uint16_t lastBook = 0;  // ranges only
        std::uint16_t chapter = 0;
        std::uint16_t verse = 0;

        // The number of books of the part: a range's, else 1.
        std::uint16_t BookSpan() const;
    };
    // The place of a part name (folders are dropped): the base name, the kind letter after the
    // dash, then two digits of the (first) book, for ranges two of the last book, for chapters
    // and verses three of the chapter, for verses three of the verse.
    static PartPlace ParsePartPlace(std::string_view name);
    // The place of the name (the document's own file name when empty), which also becomes the
    // document's current book, chapter and verse.
    PartPlace ParsePartName(std::string_view name = {});

    // The number of books of the document's parts: a range part adds its books, any other part
    // one, each book once (the library lists parts in name order).
    std::uint16_t CountPartBooks();
    // The number of parts whose first book is the book.
    std::uint16_t CountPartFilesOfBook(std::uint16_t book);
    // The part that holds the i-th book (from 0) of CountPartBooks, with that book; false (empty
    // name, book 0) when no part does.
    bool FindPartFileByBookIndex(std::uint16_t index, std::string& outName, std::uint16_t& outBook);
    // The n-th part (from 0) whose first book is the book, with its chapter; false (empty name,
    // chapter 0) when there is none.
    bool FindNthPartFileOfBook(std::uint16_t n, std::uint16_t book, std::string& outName,
                               std::uint16_t& outChapter);
    // The first part of the book alone or of a range that holds it; none when there is none.
    std::optional<std::string> FindPartFileForBook(std::uint16_t book);

protected:
    // Closed again after reading a part's header: the document keeps the part's name and its
    // feature flags.
    void KeepClosedAs(std::string_view fileName, std::uint32_t featureFlags);

public:
    // --- Locations (module_document_locations.cpp) ---
    //
    // Translations between text positions (record, offset), verse references, key texts, dates
    // and table-of-contents entries, through the index records between record 1 and the text
    // records. Every look-up reads its records through the current read slot (slot 1 for
    // word-indexed modules) and releases the slot after each record; a record that cannot be
    // read, a missing index or a malformed one gives "not found" (false or 0).

    static constexpr std::uint32_t kFirstIndexRecord = kel::kFirstIndexRecord;

    // A range of records [first, end).
    struct RecordRange {
        std::uint32_t first = 0;
        std::uint32_t end = 0;

        bool operator==(const RecordRange&) const = default;
    };

    // A verse reference and the position of the index entry it was found at.
    struct PositionReference {
        std::uint16_t book = 0;
        std::uint16_t chapter = 0;
        std::uint16_t verse = 0;
        std::uint16_t record = 0;
        std::uint16_t offset = 0;

        bool operator==(const PositionReference&) const = default;
    };

    // How ReferenceAtPositionIndexed chooses among the entries around a position: the entry at
    // it (else the one before), the one before it, or the one after it.
    enum class PositionMode { kPlain, kBefore, kAfter };
    // How the key look-ups step from a position: not at all, to the previous or to the next
    // entry.
    enum class KeyStep { kNone, kPrevious, kNext };

    // The position and key of ReferenceKeyAtPosition: record and offset in (moved when
    // stepping), the key text, the verse's offset and its reference out. Indexed-TOC documents
    // take book, chapter and verse in and write the key of that reference.
    struct PositionKey {
        std::uint16_t record = 0;
        std::uint16_t offset = 0;
        std::string key;
        std::uint16_t verseOffset = 0;
        std::uint16_t book = 0;
        std::uint16_t chapter = 0;
        std::uint16_t verse = 0;
    };

    // The index area: records 2 to 1 + the index record count; end0 is the record after it.
    std::uint32_t IndexAreaEnd() const;
    // The end of the records the location index is scanned in (from record 2).
    std::uint32_t LocationIndexEnd() const;
    // The records of the TOC group (keyGroup clear) or the key group (keyGroup set) at the tail
    // of the index area; without title records both are the key group. Differences that would
    // fall below 0 stop at 0.
    RecordRange GetTrailingRecordRange(bool keyGroup) const;

    // Locates a key (a "%d.%d.%d" reference, a Strong's key such as "H1234", a dictionary word
    // or a date key; empty: the reference given) through the verse or key index, the Strong's
    // key index or the location index. The entry gets the key, record and offset.
    bool LocateReference(std::string_view key, std::uint16_t book, std::uint16_t chapter,
                         std::uint16_t verse, LocationIndexEntry& entry);
    // The position of a verse in the key-index stream (version 11, book and chapter not 0): the
    // verse's own entry, or the entry before the first later verse of the book.
    bool LocateInLocationIndex(std::uint16_t book, std::uint16_t chapter, std::uint16_t verse,
                               LocationIndexEntry& entry);
    // The position of a verse in the verse index of an indexed-TOC document (version 11): the
    // verse's entry, else the nearest earlier entry of the book; false when the book is not
    // indexed. The last answer is cached.
    bool LocateInVerseIndex(std::uint16_t book, std::uint16_t chapter, std::uint16_t verse,
                            LocationIndexEntry& entry);

    // The reference of the index entry before (after: after) a position, with the entry's
    // position.
    bool ReferenceAtPosition(std::uint16_t record, std::uint16_t offset, PositionReference& out,
                             bool after);
    // The reference of the indexed verse a position lies in.
    bool ReferenceForPosition(std::uint16_t record, std::uint16_t offset, std::uint16_t& book,
                              std::uint16_t& chapter, std::uint16_t& verse);
    // The reference of the verse-index entry at, before or after a position (indexed-TOC
    // documents, version 11); plain answers are cached by position.
    bool ReferenceAtPositionIndexed(std::uint16_t record, std::uint16_t offset,
                                    PositionReference& out, PositionMode mode);
    // The location entry around the position in entry (record and offset in): the first one at
    // or after it with after set, else the one before it.
    bool FindLocationEntry(LocationIndexEntry& entry, bool after);
    // The key of the indexed verse a position lies in.
    bool FindKeyForPosition(std::uint16_t record, std::uint16_t offset, std::string& key);
    // The key-index entry at, before or after a position (see PositionKey); slot0 reads through
    // slot 0 for the look-up's duration.
    bool ReferenceKeyAtPosition(PositionKey& position, KeyStep step, bool slot0 = false);
    // Moves the position to the previous or next position entry of the title group and writes
    // the "%d.%d.%d" key of the reference given. True when the position moved.
    bool FormatLocationKey(std::uint16_t& record, std::uint16_t& offset, std::string& text,
                           KeyStep step, std::uint16_t book, std::uint16_t chapter,
                           std::uint16_t verse);
    // Moves the position to the previous or next position entry of the title group; true when
    // an entry was found.
    bool ScanLocationRecords(std::uint16_t& record, std::uint16_t& offset, KeyStep step);
    // "%d,%d.%d" of a reference; chapter 155 and verse 203 are written as 0.
    static std::string FormatRecordKey(std::uint16_t book, std::uint16_t chapter,
                                       std::uint16_t verse);
    // The month and day of the last date entry at or before a position.
    bool FindDateEntry(std::uint16_t record, std::uint16_t offset, int& month, int& day);
    // The four counts of the document chooser, read from the TOC info record once (with R and
    // the jump table); all 0 without a TOC. False, with all 0, when the info record cannot be
    // read or is malformed.
    bool GetTocCounts(std::array<std::uint16_t, 4>& counts);
    // The character offset of a word in a word-indexed record (through the search engine; 0
    // without one or on failure); other documents give the offset unchanged.
    std::uint32_t TextOffsetInRecord(std::uint16_t record, std::uint16_t wordOffset);
    // The positions in a decoded text record where the markers of the pane's personal notes go
    // (version 11), in order, the rest 0xFFFF. True when a marker did not fit.
    bool CollectAnnotatedVerses(std::uint16_t record, std::span<std::uint16_t> positions,
                                bool slot0, int pane);

    // --- Text reading (module_document_text.cpp) ---
    // The verse text of zlib Bible and commentary modules, read line by line forwards and
    // backwards through a character stream over the text records; ReadText, the entry point of
    // the verse text source and the search state, which hands word-compressed modules to the
    // search engine; and the reading of e-book records. Buffers are spans whose size is the
    // capacity, terminating NUL included: every text written is NUL-terminated within them.

    // Reading modes of ReadText (any mode not listed reads as kReadCurrentVerse).
    static constexpr int kReadCurrentVerse = 0;   // the current reference's verse line
    static constexpr int kReadNextVerse = 1;      // the next verse line of the stream
    static constexpr int kReadPreviousVerse = 3;  // the verse line before the current reference
    static constexpr int kReadKeptRest = 4;       // the earlier part kept by a backward read
    static constexpr int kReadBeforeSecond = 5;   // the verse line before the second reference
    static constexpr int kSearchListHits = 6;     // word-compressed searches
    static constexpr int kSearchFirstHit = 7;
    static constexpr int kSearchNextHit = 8;
    static constexpr int kReadFollowingVerse = 10;  // the verse line after the current verse
    // Where the character stream stands (PeekStreamChar and the steps).
    static constexpr int kInsideText = 0;
    static constexpr int kAtTextStart = 1;
    static constexpr int kPastTextEnd = 2;
    // FindChapterIndex: no record holds the chapter.
    static constexpr std::uint16_t kNoRecord = 0xFFFF;
    // The TextEncoding of modules whose text is UTF-8; others are Windows-1252.
    static constexpr std::uint16_t kUtf8Encoding = 3;

    // A place in the character stream: a text record and a character offset in its decoded text
    // (-1 = before its first character).
    struct StreamPlace {
        std::uint16_t record = kNotComputed;
        std::int32_t position = 0;
        bool operator==(const StreamPlace&) const = default;
    };

    // The current reference (the verse ReadText reads or starts from) and the second reference
    // (the verse the last read found).
    void SetReference(std::uint16_t book, std::uint16_t chapter, std::uint16_t verse);
    std::uint16_t CurrentBook() const { return currentBook_; }
    std::uint16_t CurrentChapter() const { return currentChapter_; }
    std::uint16_t CurrentVerse() const { return currentVerse_; }
    void SetSecondReference(std::uint16_t book, std::uint16_t chapter, std::uint16_t verse);
    std::uint16_t SecondBook() const { return secondBook_; }
    std::uint16_t SecondChapter() const { return secondChapter_; }
    std::uint16_t SecondVerse() const { return secondVerse_; }

    // Reads text by mode into buffer (its size is the capacity, at least 3) and gives its length;
    // true when text was produced. The text returned ends in two blanks. searchModules lists the
    // modules of a mode-6 search over several modules. A backward read (modes 3 and 5) of a line
    // longer than the buffer returns its last part and keeps the rest for mode 4.
    bool ReadText(int mode, std::span<char> buffer, std::size_t& length,
                  std::span<const std::string> searchModules = {});
    // Whether the last read ended at a line feed (word-compressed modules: at a verse end).
    bool EndedAtLineBreak() const;
    // The verse line of a mode for zlib modules; true when a verse line was read. A chapter that
    // no record holds gives the text "cannot locate reference [e0041] " and the reference.
    bool ReadVerseText(int mode, std::span<char> buffer, std::size_t& length);
    // From the loaded record on: the line of the current reference's verse (the first verse of
    // its chapter at or after it, or the first line beyond the chapter).
    bool ReadCurrentVerse(std::span<char> buffer, std::size_t& length);
    // The next verse line of the stream (empty, short and book lines passed over).
    bool ReadVerses(std::span<char> buffer, std::size_t& length);
    // One line of the stream, tags kept whole: the characters written (a line feed that ended
    // the line counts one more), 0 at the end of the stream, -1 when no record is loaded.
    std::ptrdiff_t ReadOneVerse(std::span<char> buffer);
    // Places the stream so that the next ReadVerses returns the verse before the one given.
    bool SeekVerse(std::uint16_t book, std::uint16_t chapter, std::uint16_t verse);
    // Loads a text record into the stream (record 0 reports "[e0048]"; a record below the
    // first verse record is raised to it and sets beforeFirst). False when it cannot be read or
    // inflated ("[e0016]") or has no data.
    bool LoadTextRecord(std::uint16_t record, bool* beforeFirst = nullptr);
    // LoadTextRecord that also marks the stream loaded for ReadOneVerse.
    bool LoadVerseRecord(std::uint16_t record);
    // Loads the record unless it is the stream's and moves to the position (kept inside the
    // record's text). False when the record cannot be loaded.
    bool SeekTextRecord(std::uint16_t record, std::int32_t position);
    // The current character (0 before the text and past its end) and where the stream stands;
    // false past the end. The steps move one character and give the new current one; each
    // fails at the boundary it moves towards.
    bool PeekStreamChar(char& c, int& boundary);
    bool StepStreamForward(char& c, int& boundary);
    bool StepStreamBack(char& c, int& boundary);
    StreamPlace CurrentPlace() const { return {decodedRecord_, textStream_.position}; }
    // The text record where a book's chapter starts, from the chapter list of record 0 or else
    // its chapter table; kNoRecord when there is none.
    std::uint16_t FindChapterIndex(std::uint16_t book, std::uint16_t chapter) const;
    // A verse line or a book line: "<v" or "bb" first.
    static bool IsVerseStartText(std::string_view text);
    // The formatting tags, which ReadOneVerse keeps together with their content.
    static bool IsFormattingTag(std::string_view name);
    // Turns the verse marker of a line into the note marker when the personal notes are shown
    // and the second reference's verse has a note.
    void MarkPersonalNote(std::span<char> line);

    // Reads an e-book record into buffer: its bytes as they are, or with decode its text
    // (inflated, plain, or decoded and decorated by the search engine); overflow tells that the
    // text was cut to the buffer. A record that cannot be inflated gives the page text
    // "eBook buffer too small [e0046]: " or "Cannot read eBook file [e0047]: or old database "
    // with the file name (a blank for bad data) and false; another compression gives
    // "eBook wrong comp type [e0048]: " and the file name.
    bool ReadEBookRecord(std::uint16_t record, std::span<char> buffer, std::size_t& length,
                         bool decode, bool& overflow, const HighlightMarks** marks = nullptr);
    // Appends the entry of a key of a zlib e-book (a dictionary) to the text in buffer (length
    // in: its text so far; out: with the entry), from the entry's position in the location
    // index up to the next "<a" anchor. counter counts every character of the entry read;
    // those read before it reaches startCount are passed over. An entry that lies past the
    // module's records (or runs past its last) is handed on: the key goes to the pane's history
    // as a dictionary word. False when the key is not located, the module is word-indexed, or a
    // record cannot be inflated (its page text in the buffer).
    bool ReadEBookEntry(std::string_view key, std::span<char> buffer, std::size_t& length,
                        std::uint32_t& counter, std::uint32_t startCount);
    // The page text of an e-book record that could not be inflated (zlibResult as
    // InflateRecord gives it).
    static std::string EBookInflateFailureText(int zlibResult, std::string_view fileName);
    std::uint16_t LastEBookRecord() const { return lastEBookRecord_; }
    std::uint16_t LastEBookLength() const { return lastEBookLength_; }

    // --- Table of contents, titles and word list (module_document_toc.cpp) ---
    //
    // The TOC that the document chooser shows level by level, the titles and headings shown for
    // a position or a search hit, and the word list of dictionaries. A record that cannot be
    // read, or one whose counts or offsets do not fit it, ends an operation with "nothing"
    // (false or 0) and no message.

    // How ReadWordList compares the words with the prefix.
    static constexpr int kCompareNoCase = 0;
    static constexpr int kCompareGreek = 1;
    static constexpr int kCompareHebrew = 2;

    // Top-level TOC entry index (from the TOC info record of the TOC group, or of the key group
    // with keyGroup set): position, level, reference, child count and its labels; false when
    // there is no TOC, the entry lies outside the info record or past its last entry, or its text
    // offset lies outside the record.
    bool GetTocTopEntry(TocEntry& entry, std::uint16_t index, bool keyGroup);
    // Top-level entries 0 to entries.size() - 1; the number filled (they are filled in order,
    // up to the first that cannot be).
    std::size_t GetTocTopEntries(std::span<TocEntry> entries, bool keyGroup);
    // The children of an entry, from the R records of its top-level block: the entries of the
    // next level after the parent, up to its child count. With only >= 0 child only fills
    // children[0]. keyGroup reads the key group (the verse index), where a level-2 parent also
    // skips children of an earlier book or chapter. Elements of children missing up to the child
    // count are labelled "?++" (not with only). The number of children found.
    std::size_t GetTocChildren(const TocEntry& parent, std::span<TocEntry> children, bool keyGroup,
                               int only = -1);
    // The title entry of the title group at or before the entry's position (record and offset
    // in), of the first kind (kind set) or the second: its text parsed into the entry. True
    // unless a record cannot be read; the entry keeps its texts when no title entry lies before.
    bool FindTocEntryForPosition(TocEntry& entry, bool kind);
    // The second label of the title entry at or before a position.
    bool GetTocTitleForPosition(std::string& title, std::uint16_t record, std::uint16_t offset);
    // The TOC gives the titles of positions: a TOC group and no key group.
    bool UsesTocForTitles() const;
    // The title of the position-title entry covering a position (word-indexed modules only;
    // others and positions no entry covers give an empty title). found is set whenever a title
    // is given. The last entry found is cached.
    std::string GetPositionTitle(std::uint16_t record, std::uint16_t offset, bool& found);
    // The heading (first kind with kind set, else the second) of the heading records that covers
    // a position, as a search hit's title; title stays as it is when none lies before. False
    // when a record cannot be read.
    bool FindSectionTitle(std::uint16_t record, std::uint16_t offset, bool kind,
                          std::string& title);
    // Places up to count (at most 40) words of the word list that match the prefix in the
    // engine's word slots (the rest get empty texts) and gives the number placed. Word numbers
    // count every word of the list from 1, continuations included. With skip the first index
    // matches are passed over; index out is the number of words read before the first placed.
    std::uint16_t ReadWordList(std::uint16_t& index, std::string_view prefix, bool skip,
                               std::uint16_t count, int compareMode);
    // The next byte of the word list, reading its records (at most four) as needed; false at its
    // end. ReadWordList starts the list again; the first call after a reset or a close does too.
    bool NextWordListByte(std::uint8_t& byte);

    // --- Keyed articles, related works and positions (module_document_articles.cpp) ---
    //
    // Keyed works reach their articles by 16-bit topic keys through the topic-key index (every
    // operation answers kNotComputed or false for a document that is not a keyed work); the
    // positions of the pane's scroll bar; the percentage shown for e-book positions; the search
    // index module that belongs to a module; the private character table; the map descriptor.

    // The number of pairs of the topic-key index with this key (0: none).
    std::uint16_t HasArticleForKey(std::uint16_t key);
    // The article of the first pair with this key.
    std::uint16_t ArticleRecordForKey(std::uint16_t key);
    // The highest article of all pairs, computed once and cached.
    std::uint16_t HighestArticleRecord();
    // The key of the first pair of the current article (cached).
    std::uint16_t CurrentArticleKey();
    std::uint16_t CurrentArticleRecord() const { return articles_.currentRecord; }
    // Makes the pair with the lowest article current.
    void SelectFirstArticle();
    // Makes an article current: 0 selects the first; another is held to the highest article and
    // the articles around it are tried (r + 1, r - 2, r + 3, ...) until one has a key; when that
    // probing ends on an article without a key, the nearest article with one is taken.
    void SelectArticleRecord(std::uint16_t record);
    // The title text of the n-th pair (from 0) with this key: number gets the pair's article,
    // which counts the texts to pass over in the article-title record; the text is copied into
    // out (NUL-terminated, at most out.size() - 1 bytes) and length counts all of its bytes. True
    // when the whole text and its terminator fit.
    bool GetArticleForKey(std::uint16_t key, std::uint16_t n, std::span<char> out,
                          std::size_t& length, std::uint16_t& number);
    // Opens related work i in this document (closed first) with the light-open flag set during
    // the open; false for i of 10 or more or when its file is not found or cannot be opened.
    bool OpenRelatedWork(std::size_t i);

    // The first text record of e-book positions: the header's for version 11, else 5.
    std::uint16_t FirstTextRecord() const;
    // The position of the pane's scroll bar for a document position: index and count out (left
    // as they are where the document gives none).
    void GetScrollPosition(std::uint16_t record, std::uint16_t offset, std::uint32_t& index,
                           std::uint32_t& count);
    // Moves the current pane to a scroll-bar position (through the engine).
    void ScrollToPosition(std::uint32_t index);
    // The position order of record and offset (store/format/index_records.h).
    static constexpr std::uint32_t PackPosition(std::uint16_t record, std::uint16_t offset) {
        return kel::PackPosition(record, offset);
    }
    // The record and offset of a stored e-book place (a bookmark's four numbers): record =
    // recordHigh * 256 + recordLow, offset likewise; true. Other modules give the first text
    // record and offset 0, and false.
    bool PackPosition(std::uint16_t recordHigh, std::uint16_t recordLow, std::uint16_t offsetHigh,
                      std::uint16_t offsetLow, std::uint16_t& record, std::uint16_t& offset) const;
    // The position text of a stored e-book place: the TOC title of the position when the TOC
    // gives titles, else " %d.%03ld %%" of the record's share of the text records, " -- " for
    // record 0.
    std::string FormatPositionPercent(std::uint16_t recordHigh, std::uint16_t recordLow,
                                      std::uint16_t offsetHigh, std::uint16_t offsetLow);
    // The path of the search index module that belongs to the document; none for modules of no
    // such kind, and none (reported with the caption "Missing search file:") when it is missing.
    std::optional<std::string> FindSearchIndexFile();
    // Maps 8-bit text to UTF-16 through the module's private character table (record 2, read on
    // the first call and held): out receives the characters and two zero characters, within its
    // size; outBytes grows by 2 for each character. False, with out empty, when the module has no
    // valid table of this id.
    bool MapCharToUnicode(std::uint16_t tableId, std::string_view text, std::span<char16_t> out,
                          std::size_t& outBytes);
    // Map entry n of a map module's descriptor (record 2, read on the first call; a descriptor
    // shorter than 480 bytes closes the document), or the descriptor from byte 16 when n is not
    // below the map data record count or the entry does not fit; none when the descriptor needs
    // a newer reader ("This map database requires a newer Kelvorander", caption "Sorry").
    std::optional<ByteSpan> ReadMapDescriptor(std::uint16_t n);
    // Record n through read slot 1 while the document is open.
    std::optional<ByteSpan> ReadMapRecord(std::uint16_t n);
    // The map data record count of a map module, 0 otherwise.
    std::uint16_t MapDataRecord() const;
    // Bytes 2-3 of the last map entry ReadMapDescriptor gave.
    std::uint16_t MapEntryValue() const { return articles_.mapEntryValue; }
    // Stored as several part files (feature flag 0x20000).
    bool IsMultiFile() const;

    // --- Decoration (module_document_decoration.cpp) ---

    // Rewrites a verse text or an e-book record's text (NUL-terminated within text) in place
    // into mark-up through the services' decoration and gives its new length; the decorated
    // text never leaves the span. record is the e-book record decorated (0 for verses);
    // marksOut receives the search-hit marks, or null, when search hits are marked. Without a
    // decoration the text stays as it is.
    std::uint32_t DecorateText(std::span<char> text, const HighlightMarks** marksOut,
                               std::uint16_t record);
    // The underline-searched-words flag: decorated text marks the words last searched for. The
    // search results page and stepping to the next hit set it.
    bool UnderlinesSearchedWords() const { return underlineSearchedWords_; }
    void SetUnderlineSearchedWords(bool on) { underlineSearchedWords_ = on; }

    // --- Indexed verses (module_document_indexed_verses.cpp) ---
    //
    // The verses of documents that the module's index locates: verse-navigable word-indexed
    // Bibles (compression 8), whose text records hold no verse text for the verse modes of
    // ReadText, are read so. A verse begins at the position of its index entry (a character offset
    // in its record's decoded text) and runs up to the next indexed verse's position.

    // The longest verse text read: a position's offset is 16 bits, so no record holds more
    // text that a position can name.
    static constexpr std::size_t kMaxIndexedVerseText = 0xFFFF;

    // A verse read through the index: the verse and where it begins, the next indexed verse (none
    // after the last), and its text as the records decode it, the blank that ends it included.
    struct IndexedVerse {
        PositionReference at;
        std::optional<PositionReference> next;
        std::string text;
    };
    // Locates a verse (LocateReference) and reads it (ReadIndexedVerseAt). A key-index stream or
    // a verse index may place a verse that is not indexed at the nearest one before it; at then
    // names the verse read. False when the verse is not located or cannot be read.
    bool ReadIndexedVerse(std::uint16_t book, std::uint16_t chapter, std::uint16_t verse,
                          IndexedVerse& out);
    // Reads the verse that begins at an index position (as the next of an earlier read gives it):
    // the decoded text of its record (ReadEBookRecord) from the position up to the next indexed
    // verse's, on through the following records when the verse runs on into them; the last verse
    // runs to the end of the text records. At most kMaxIndexedVerseText characters are kept. False
    // when the position lies outside the records or past its record's text, or a record the verse
    // needs cannot be decoded.
    bool ReadIndexedVerseAt(PositionReference at, IndexedVerse& out);
    // The indexed verse after a position (ReferenceAtPosition); none after the last.
    std::optional<PositionReference> NextIndexedVerse(std::uint16_t record, std::uint16_t offset);

    // What the document asks of its owner.
    const DocumentServices& Services() const { return services_; }

private:
    // The flags derived from the header and the file name (one byte each in stored state).
    struct DerivedFlags {
        bool interlinear = false;
        bool strongsKind1 = false;
        bool strongsKind2 = false;
        bool strongsKind3 = false;
        bool strongsHebrew = false;
        bool noteLinks = false;
        bool hebrewOldTestament = false;
        bool septuagint = false;
        bool greekNewTestament = false;
        bool keywordLinks = false;
        bool verseNavigable = false;
        bool perBookFile = false;
        bool morphologyTags = false;
        bool deuterocanonical = false;  // the 73-book canon
        bool booksOutOfOrder = false;
        bool allPartsName = false;
        bool noteLayoutName = false;
        bool locationIndex = false;
        bool keyedWork = false;
        bool scrollOverlapApplied = false;
        bool notMapOverride = false;
        bool dated = false;
        bool keyedWorkWithoutArticles = false;
    };

    // Reports an error of Open (while ReportsErrors unless always), closes the document and
    // gives false.
    bool RefuseOpen(int code, std::string_view text, std::string_view caption, bool always);
    // The flags of a version-11 header and its file name (Open's version-11 step).
    void DeriveFlagsFromHeader();
    // Sets the book list from the header when record 0 has no book table.
    void SetBookListFromHeader();
    void CheckBookOrder();
    void ComputeScrollExtent(bool skipChecks);
    // The base name of the document's path (after its last '\' or '/').
    std::string_view BaseName() const;

    // ---- Owner and pane ----
    DocumentServices services_;
    int paneIndex_ = kNoPane;

    // ---- Text position (the text readers) ----
    std::uint16_t currentBook_ = 0;
    std::uint16_t currentChapter_ = 0;
    std::uint16_t currentVerse_ = 0;
    // The second reference of range reads and searches.
    std::uint16_t secondBook_ = 0;
    std::uint16_t secondChapter_ = 0;
    std::uint16_t secondVerse_ = 0;
    std::uint16_t lastEBookRecord_ = 0;
    std::uint16_t lastEBookLength_ = 0;
    std::uint16_t recordCount_ = 0;
    // Read state handed to and taken back from the search engine.
    std::array<std::uint8_t, 3> searchReadState_{};

    // ---- Scroll extent ----
    std::uint16_t scrollExtent_ = 0;

    // ---- Record 0: the header values, the old-header copy, chapter table and blocks ----
    ModuleHeader header_;

    // ---- Open settings ----
    bool underlineSearchedWords_ = false;
    bool lightOpen_ = false;
    bool reportErrors_ = true;

    // ---- Book list ----
    VerseRef bookList_;

    // ---- Search engine ----
    std::unique_ptr<ModuleSearchEngine> searchEngine_;

    // ---- Reader state of the verse reader ----
    // The text-record decode buffer, made on first use and kept until destruction.
    std::vector<std::uint8_t> decodeBuffer_;
    std::uint16_t decodedRecord_ = kNotComputed;
    int readSlot_ = kDefaultReadSlot;
    std::uint16_t firstVerseRecord_ = kFirstVerseRecordOld;
    std::uint16_t currentRecord_ = kFirstVerseRecord;
    bool bookListCheckPending_ = false;
    // A Bible opened without its checks has not counted its chapters yet.
    bool scrollExtentSkipped_ = false;
    bool endedAtLineBreak_ = false;

    // ---- Linked document ----
    ModuleDocument* linked_ = nullptr;
    std::unique_ptr<ModuleDocument> ownedLinked_;

    // --- Companion look-ups (module_document_companions.cpp) ---
    struct LookupState {
        bool quiet = false;
        bool septuagintFound = false;
        std::uint16_t wantedBook = 0;
        std::uint16_t wantedChapter = 0;
        std::uint16_t wantedVerse = 0;
        bool fileFound = false;
        // Try more records around the indexed one (the Septuagint dictionary).
        bool extendedSearch = false;
        LookupKind kind = LookupKind::kNone;
        int lastKind = -1;
        // Put the key and three blanks before the entry text.
        bool keyPrefix = false;
        LookupError error = LookupError::kNone;
        bool keepLineBreaks = false;
        std::string prompt;
        std::u16string promptWide;
        std::uint16_t lastTextRecord = 0;
        // The notes file keys notes with a verse only below note number 10.
        bool splitNotes = false;
    };
    LookupState lookup_;
    // Chooses the companion by the companion rules; false when the look-up ends with a message.
    bool ApplyCompanionRules(std::string_view baseName, ModuleDocument* document,
                             std::string& companion);
    void SetLookupText(std::string_view text);

    // --- Locations (module_document_locations.cpp) ---
    // The verse entries of the location index: each entry's position and reference.
    struct VersePositions {
        struct Entry {
            std::uint32_t position = 0;
            std::array<std::uint16_t, 3> reference{};
        };
        std::vector<Entry> entries;
        // Every index record was read.
        bool complete = true;
        // The positions never go down, so the look-ups may bisect.
        bool ascending = true;
    };
    // The location look-ups' caches; ResetState resets them to their default member values.
    struct LocationState {
        // The verse-index cache: the last reference asked and its position.
        bool verseCached = false;
        std::uint16_t verseBook = 0;
        std::uint16_t verseChapter = 0;
        std::uint16_t verseNumber = 0;
        std::uint16_t verseRecord = 0;
        std::uint16_t verseOffset = 0;
        // The indexed-reference cache: the last entry found, by its position.
        bool referenceCached = false;
        PositionReference reference;
        // The TOC info record: the chooser counts (kNotComputed: not read), records per block
        // and the jump table with its count (kNotComputed: not read) and the start position of
        // each entry's book (from the top-level entries; kNoStart when the book has none).
        std::array<std::uint16_t, 4> tocCounts{kNotComputed, kNotComputed, kNotComputed,
                                               kNotComputed};
        std::uint16_t recordsPerBlock = 1;
        std::uint16_t jumpCount = kNotComputed;
        std::vector<JumpTableEntry> jumpTable;
        std::vector<std::uint32_t> jumpStarts;
        // The info record is marked but malformed, or its group does not fit the index area.
        bool tocInfoBad = false;
        // The verse entries of the location index in stored order, read once for the position
        // look-ups: up to the first record that could not be read, when one could not.
        std::optional<VersePositions> versePositions;
    };
    static constexpr std::uint32_t kNoStart = 0xFFFFFFFF;
    LocationState locations_;
    // Sets read slot 0 for a look-up's duration.
    class ReadSlotScope;
    // The read slot of the index records: slot 1 for word-indexed modules, else the current.
    int IndexSlot();
    // GetTrailingRecordRange, nullopt when the group would overlap the header records.
    std::optional<RecordRange> TrailingGroup(bool keyGroup) const;
    // The records of the verse index after the info block, from the jump-table entry of a book
    // when one is given.
    std::optional<RecordRange> VerseIndexScan(std::uint32_t from) const;
    // Reads the TOC info record once; false when it cannot be read or is malformed.
    bool LoadTocInfo();
    // The verse entries of the location index, read on the first call.
    const VersePositions& LocationVersePositions();
    bool LocateStrongsKey(std::string_view key, LocationIndexEntry& entry);
    bool LocateKeyText(std::string_view key, LocationIndexEntry& entry);
    // ScanLocationRecords through a given slot.
    bool ScanPositionEntries(int slot, std::uint16_t& record, std::uint16_t& offset, KeyStep step);
    // The carried-entry scan of FindKeyForPosition over the entries that pass the test.
    bool FindIndexedEntryBefore(std::uint32_t position, bool (*passes)(std::string_view),
                                LocationIndexEntry& entry);

    // --- Text reading (module_document_text.cpp) ---
    // The text readers' stream state; ResetState resets it to its default member values.
    struct TextStreamState {
        // The character range of the font substitution of old headers.
        std::uint8_t substituteFirst = 14;
        std::uint8_t substituteLast = 30;
        // The window (decodeBuffer_) holds the whole decoded text of record decodedRecord_:
        // windowLength characters, and a supplied line feed when the record is lineFeedRecord.
        std::size_t windowLength = 0;
        std::int32_t position = 0;
        std::uint16_t lineFeedRecord = kNotComputed;
        // ReadOneVerse reads only while a record is loaded.
        bool loaded = false;
        // The peeked character, kept until the stream moves.
        bool peekValid = false;
        bool peekResult = false;
        char peeked = 0;
        int peekedBoundary = 0;
        // The earlier part of a line read backwards, returned by mode 4.
        std::string keptRest;
        // The search engine asked for the pane's scroll overlap.
        bool overlapWanted = false;
    };
    TextStreamState textStream_;
    // The tag being collected by ReadOneVerse: 100 bytes when first needed, doubled when full;
    // kept between reads and documents' opens.
    std::vector<char> tagBuffer_;
    // The line of a backward read, which is returned from its end.
    std::vector<char> backwardLine_;

    enum class TagScan { kNoTag, kTag, kTagEndingLine };
    bool HasWindow() const { return decodedRecord_ != kNotComputed && !decodeBuffer_.empty(); }
    // Loads a text record into the window; false (window unchanged) when it cannot.
    bool LoadRecordIntoWindow(std::uint16_t record);
    void SubstituteFontCharacters(std::span<char> text) const;
    void MoveStreamTo(std::int32_t position);
    // Collects the tag starting at the stream's '<' (storing at most keep bytes of it) and
    // gives its whole length in length.
    TagScan ScanTag(std::size_t keep, std::size_t& length);
    // The scan of a tag over a source of its characters: the window's text, or the stream.
    class WindowTagSource;
    class StreamTagSource;
    template <typename Source>
    static TagScan ScanTagFrom(Source& source, std::size_t& length);
    void StoreTagChar(std::size_t index, std::size_t keep, char c);
    // Copies the plain text at the stream (up to a tag's '<', a line feed, a control character
    // or the end of the window) into out, at most out.size() characters, and moves the stream
    // past it; the characters copied.
    std::size_t CopyPlainRun(std::span<char> out);
    // Reads the first characters of the line at the stream (at most 15, not past its end).
    std::string ReadLineHead();
    // Parses a verse marker into the second reference; with completeOnly a marker that is not
    // complete leaves it as it was.
    void ParseSecondReference(std::string_view line, bool completeOnly);
    bool SecondBeyondCurrentChapter() const;
    // Moves the stream forwards line by line to the line of a verse and stops before it.
    bool SeekForwardToVerse(std::uint16_t book, std::uint16_t chapter, std::uint16_t verse);
    void StepSecondBackAChapter();
    bool ReadZlibText(int mode, std::span<char> buffer, std::size_t& length);
    bool ReadWordCompressedText(int mode, std::span<char> buffer, std::size_t& length,
                                std::span<const std::string> searchModules);
    // Returns the last part of text that fits the buffer (after a blank) and keeps the rest.
    void ReturnLastPart(std::string_view text, std::span<char> buffer, std::size_t& length,
                        bool fromRest);

    // --- Indexed verses (module_document_indexed_verses.cpp) ---
    // The decoded text of the record the last indexed read ended in, so that reading verse after
    // verse decodes each record once; kept only while no decoration rewrites the records' text.
    struct IndexedPage {
        std::uint16_t record = kNotComputed;
        std::vector<char> text;
        std::size_t length = 0;
    };
    IndexedPage indexedPage_;
    // The decoded text of a text record, from the page when it holds the record; none when the
    // record cannot be decoded.
    std::optional<std::string_view> IndexedPageText(std::uint16_t record);

    // --- Keyed articles ---
    // The highest article record of a keyed work (0xFFFF = not yet computed).
    std::uint16_t keyArticleCache_ = kNotComputed;
    // The scroll extent of a keyed work: selects its first article and gives the highest article
    // record; 0 or 0xFFFF when it has none.
    std::uint16_t KeyedWorkScrollExtent();

    // --- Table of contents, titles and word list (module_document_toc.cpp) ---
    // ResetState resets it to its default member values.
    struct TocState {
        // The position-title cache: the range of the last entry found and its title; a start
        // record of kNotComputed marks a document without position titles.
        bool titleCached = false;
        std::uint16_t titleStartRecord = 0;
        std::uint16_t titleStartOffset = 0;
        std::uint16_t titleEndRecord = 0;
        std::uint16_t titleEndOffset = 0;
        std::string title;
        // The word-list reader: the records read (0: not started), the total byte count and the
        // bytes delivered, and the current record's chunk with the bytes read of it.
        std::size_t wordRecordsRead = 0;
        std::uint32_t wordTotal = 0;
        std::uint32_t wordTotalRead = 0;
        std::vector<std::uint8_t> wordChunk;
        std::size_t wordChunkRead = 0;
        bool wordListEnded = false;
    };
    TocState toc_;
    // The TOC info record at the first record of the group, when it is marked.
    std::optional<std::vector<std::uint8_t>> ReadTocInfoRecord(bool keyGroup);
    // The records of the heading records and the position-title records: C / 2 each after the
    // text records.
    RecordRange HeadingRecords() const;
    RecordRange PositionTitleRecords() const;
    // Reads the word-list record that follows the ones read; false at the end of the list.
    bool NextWordListRecord();
    // The next word of the word list (at most 41 characters kept); false at its end.
    bool NextWord(std::string& word, bool& skipped);

    // --- Keyed articles, related works and positions (module_document_articles.cpp) ---
    // ResetState resets it to its default member values.
    struct ArticleState {
        std::uint16_t currentRecord = kNotComputed;
        std::uint16_t currentKey = kNotComputed;
        // The pairs of the topic-key index, read once.
        bool pairsRead = false;
        std::vector<TopicKeyPair> pairs;
        // The private character table, once read and valid.
        std::optional<CharacterTable> characterTable;
        // The map descriptor (record 2), read on the first call; refused when it needs a newer
        // reader.
        bool mapRead = false;
        bool mapRefused = false;
        std::vector<std::uint8_t> mapDescriptor;
        std::uint16_t mapDataRecords = 0;
        std::uint16_t mapEntryValue = 0;
    };
    ArticleState articles_;
    // The pairs of the topic-key index (read once); empty for a document that is not a keyed
    // work or whose index cannot be read.
    const std::vector<TopicKeyPair>& TopicKeyPairs();
    // Makes an article current and forgets its key.
    void MakeArticleCurrent(std::uint16_t record);
    // Whether any pair names the article.
    bool ArticleHasKey(std::uint16_t record);

    // ---- Open flag, path and derived values ----
    bool open_ = false;
    std::string fileName_;
    BookRangeKind bookRangeKind_ = BookRangeKind::kNone;
    TextScript textScript_ = TextScript::kDefault;
    DerivedFlags flags_;

    // A count or position kept in a 16-bit field stops at 0xFFFF.
    static std::uint16_t ClampToU16(std::uint64_t value) {
        return value < 0xFFFF ? static_cast<std::uint16_t>(value) : std::uint16_t{0xFFFF};
    }
};

// The font a document is drawn in, for the engine's current document: 3 the Greek font, 4 the
// Hebrew font, else 1 (also without a document).
int CurrentDocumentFontKind(const ModuleDocument* document);

}  // namespace kel
