// VerseRef: a Bible position (book 1 to 85, chapter, verse) bound to a versification, which says
// which books exist, in which order, how many chapters each book has and how many verses each
// chapter has. Module documents keep one for their book list, the engine one per pane, and
// searches, notes, history and the verse chooser make short-lived ones. A VerseRef also parses
// typed references ('Gen 1:1') and the verse codes of stored verse text, and formats references
// for titles, lists and the settings file.
//
// Book numbers are fixed program-wide (see BookNameTable). Chapters 101 to 106 are the lettered
// additions A to F of Esther (17), Additions to Esther (69) and Additions to Daniel (85); chapter
// 101 of Sirach (71) is its prologue. Chapter kNoChapter and verse kNoVerse mark a reference
// that is formatted without its chapter or verse.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "store/book_name_table.h"
#include "store/byte_io.h"
#include "store/canon.h"
#include "store/format/book_table.h"

namespace kel {

// What a reference's owner (the engine) supplies: the book-name table, the current document's
// state, and the per-book companion files that answer the book-list questions of references of
// VersificationKind::PerBookFiles.
class VerseRefOwner {
public:
    virtual ~VerseRefOwner() = default;

    virtual BookNameTable& BookNames() = 0;

    // Whether the current pane shows a document, and whether that document has the 73-book
    // canon flag (then stepping past the last chapter of a book is not wrapped).
    virtual bool HasCurrentDocument() = 0;
    virtual bool CurrentDocumentHasDeuterocanonicalBooks() = 0;

    // The per-book companion files: how many are present, the book of the i-th present one
    // (from 1; 0 for 0 or past the count), and the chapters, chapter numbers (j from 1) and
    // verse counts that a book's file holds (0 chapters, chapter number 0 and 1 verse for a book
    // without a file).
    virtual std::uint16_t PerBookFileCount() = 0;
    virtual std::uint16_t PerBookFileBookAt(std::uint16_t index) = 0;
    virtual std::uint16_t PerBookFileChapterCount(std::uint16_t book) = 0;
    virtual std::uint16_t PerBookFileChapterNumberAt(std::uint16_t book, std::uint16_t index) = 0;
    virtual std::uint16_t PerBookFileVerseCount(std::uint16_t book, std::uint16_t chapter) = 0;
};

// An object that answers a reference's book-list questions itself (a module stored as part
// files), in this order: the number of books, the book at a 1-based index, a book's chapter
// count and the chapter number at a 1-based index of a book.
class BookSource {
public:
    virtual ~BookSource() = default;

    virtual std::uint16_t BookCount() = 0;
    virtual std::uint16_t BookAt(std::uint16_t index) = 0;
    virtual std::uint16_t ChapterCount(std::uint16_t book) = 0;
    virtual std::uint16_t ChapterAt(std::uint16_t book, std::uint16_t index) = 0;
};

enum class VersificationKind : std::int32_t {
    // The module's own book table: books, chapter codes and verse counts.
    ModuleBookTable = 0,
    // The owner's per-book companion files.
    PerBookFiles = 1,
    // Books first..last (1..66 by default), built-in chapter and verse counts.
    BookRange = 2,
    // The built-in 73-book canon with its own Esther, Daniel and Malachi.
    BuiltInCanon = 3,
    // A BookSource for books and chapters, built-in verse counts.
    BookSource = 4,
};

class VerseRef {
public:
    static constexpr std::uint16_t kNoChapter = 155;
    static constexpr std::uint16_t kNoVerse = 203;
    // The book index of a book that is not in the book list.
    static constexpr std::uint16_t kNotInList = 0xFFFF;
    // Format keeps at most kMaxText characters.
    static constexpr std::size_t kTextSize = 28;
    static constexpr std::size_t kMaxText = kTextSize - 1;
    // Parse gives up on a token of this many characters.
    static constexpr std::size_t kMaxToken = 19;
    // ParseMarkupCode reads at most this many characters after "<v", and looks at this many of
    // a text of the third form.
    static constexpr std::size_t kMarkupCodeWindow = 20;
    static constexpr std::size_t kVerseNumberWindow = 6;

    // Format styles: kStyleCompact always gives the compact form ("3:1" at a chapter's first
    // verse, else the verse and a blank); kStyleShort and kStyleFull always name the book with
    // its short or full name; every other style names the book at chapter 1, verse 1 and is
    // compact elsewhere.
    static constexpr int kStyleAuto = 0;
    static constexpr int kStyleShort = 2;
    static constexpr int kStyleCompact = 3;
    static constexpr int kStyleFull = 4;

    // Book, chapter and verse 0, no owner. An empty table gives the book range 1..66; a table
    // gives its own versification, or the owner's per-book companion files when perBookFiles is
    // set. The table's bytes are not copied: they must outlive the reference's use of them.
    explicit VerseRef(ByteSpan table = {}, bool perBookFiles = false);
    // The same, placed at a book (with its index found), chapter and verse.
    VerseRef(std::uint16_t book, std::uint16_t chapter, std::uint16_t verse, ByteSpan table = {},
             bool perBookFiles = false);

    // Makes an existing reference over as the second constructor does, keeping its text.
    void InitAt(std::uint16_t book, std::uint16_t chapter, std::uint16_t verse, ByteSpan table = {},
                bool perBookFiles = false);

    VerseRefOwner* Owner() const { return owner_; }
    void SetOwner(VerseRefOwner* owner) { owner_ = owner; }

    // ---- Versification ------------------------------------------------------------------------

    VersificationKind Kind() const { return kind_; }
    // As the constructor chooses; the cached book count is dropped and the book index found
    // again.
    void SetSource(ByteSpan table, bool perBookFiles = false);
    // Books first..last with the built-in counts (the range a module's header gives).
    void UseBookRange(std::uint8_t first, std::uint8_t last);
    void UseBuiltInCanon();
    // The source must outlive the reference's use of it; null leaves only the built-in counts.
    void UseBookSource(BookSource* source);
    std::uint8_t FirstBook() const { return firstBook_; }
    std::uint8_t LastBook() const { return lastBook_; }

    // ---- Position -----------------------------------------------------------------------------

    std::uint16_t Book() const { return book_; }
    std::uint16_t Chapter() const { return chapter_; }
    std::uint16_t Verse() const { return verse_; }
    // Position of the current book in the book list: 1-based in the table kinds, the book number
    // itself in the others; kNotInList when the book is not in the list.
    std::uint16_t BookIndex() const { return bookIndex_; }
    // Stores the book and finds its index; chapter and verse are not touched.
    void SetBook(std::uint16_t book);
    void SetChapter(std::uint16_t chapter) { chapter_ = chapter; }
    void SetVerse(std::uint16_t verse) { verse_ = verse; }
    void Set(std::uint16_t book, std::uint16_t chapter, std::uint16_t verse);

    // ---- The book list ------------------------------------------------------------------------

    std::uint16_t BookCount();
    // The book number of the i-th book (from 1); 0 for 0 or past the count. In a module book
    // table this also makes entry i the current entry (the book number stays), so that the
    // entry's chapters can be asked with ChaptersInBook(0).
    std::uint16_t BookAt(std::uint16_t index);
    // The 1-based position of a book in the list, 0 when absent; the current entry is kept.
    std::uint16_t IndexOfBook(std::uint16_t book);
    // Chapter count of a book; 0 asks for the current one, any other book is made current first.
    std::uint16_t ChaptersInBook(std::uint16_t book = 0);
    // The number of the current book's j-th chapter (from 1); 0 for 0 or past the count.
    std::uint16_t ChapterNumberAt(std::uint16_t index);
    // Verse count of a chapter of the current book; 0 asks for the current chapter, any other
    // chapter is made current first. 1 for a chapter that is not known.
    std::uint16_t VersesInChapter(std::uint16_t chapter = 0);

    // The same questions through a temporary reference of the given versification.
    static std::uint16_t ChapterCountOf(VerseRefOwner* owner, std::uint16_t book,
                                        ByteSpan table = {}, bool perBookFiles = false);
    static std::uint16_t ChapterNumberOf(VerseRefOwner* owner, std::uint16_t book,
                                         std::uint16_t index, ByteSpan table = {},
                                         bool perBookFiles = false);

    // A module book table's chapter code as a chapter number: for Sirach 230 is its prologue
    // (101); for Esther, Additions to Esther and Additions to Daniel 231 to 236 are 101 to 106.
    static std::uint16_t MapChapterCode(std::uint16_t book, std::uint8_t code);

    // Brings a stepped reference back into range: a book past 85 becomes Genesis; with a
    // current document, chapter 0 goes to the last chapter of the book numbered one lower and,
    // unless the document has the 73-book canon, a chapter past the book's last goes to the
    // first chapter of the book numbered one higher.
    void WrapToValid();

    // ---- Names and text -----------------------------------------------------------------------

    // The current book's names from the owner's table; empty without an owner.
    std::string BookShortName();
    std::string BookFullName();

    // The reference's text in the given style, kept (cut to kMaxText characters) in the
    // reference until the next Format. A chapter or verse of 0 becomes 1 first, in the
    // reference too.
    std::string_view Format(int style);
    // The text of the last Format.
    std::string_view Text() const { return std::string_view(text_.data()); }
    // The chapter label alone: letters for the additions, "P" for Sirach's prologue (chapter 101
    // only), else the number.
    std::string FormatChapterLabel() const;

    // A typed reference: the book name (found through the owner's table), the chapter and the
    // verse. True when book, chapter and verse were all found; on failure the reference keeps
    // what the parse had set (chapter and verse start at 0). Digits that end the book name's
    // token are its chapter, and the name before them finds the book that it finds followed
    // by a blank: 'Gen1:5' is Genesis 1:5, 'Judith2:3' Judith 2:3. A chapter or verse above 255
    // fits no book table: it is read as 0, and the reference is refused.
    bool Parse(std::string_view text);
    // A chapter token: the additions' letters A to F (101 to 106), Sirach's "P" (101), the
    // number of Additions to Daniel's part (102 for "2...", 103 for "3...", else 101), else the
    // decimal value, 0 when it is above 255.
    static std::uint16_t ParseChapterToken(std::uint16_t book, std::string_view token);
    // A verse code of stored verse text: "<vB.C.V>" sets book, chapter and verse and gives 1
    // when all three were there; "b BBCCC[C]" sets book and chapter (verse 0); any other text
    // may set the verse from its first characters. Gives 0 but for a complete first form.
    int ParseMarkupCode(std::string_view text);

private:
    void InitSource(ByteSpan table, bool perBookFiles);
    // Entry of the module book table: its book, chapter count and chapter list offset; none
    // when the entry's bytes or its chapter list do not lie inside the table.
    using TableEntry = format::book_table::Entry;
    std::uint16_t TableBookCount() const;
    bool ReadTableEntry(std::uint16_t index, TableEntry& entry) const;
    std::uint16_t FindInList(std::uint16_t book);
    std::uint16_t BuiltInVerses();

    VerseRefOwner* owner_ = nullptr;
    VersificationKind kind_ = VersificationKind::BookRange;
    ByteSpan table_;
    std::uint8_t firstBook_ = canon::kFirstBook;
    std::uint8_t lastBook_ = canon::kNewTestamentLastBook;
    // Book count of the table kinds; 0 = not yet known.
    std::uint16_t cachedBookCount_ = 0;
    std::uint16_t bookIndex_ = kNotInList;
    std::uint16_t book_ = 0;
    std::uint16_t chapter_ = 0;
    std::uint16_t verse_ = 0;
    BookSource* bookSource_ = nullptr;
    std::array<char, kTextSize> text_{};
};

// Reads up to slots.size() 16-bit numbers: digits build the current slot (the first starts at
// 0), any other character moves to the next slot and clears it. Stops at the end of the text
// (or a NUL) or at the separator that would move past the last slot, which is counted but
// writes nothing. Returns the number of separators passed; two in a row leave a zero slot.
// '12.3.45' into 3 slots fills 12, 3, 45 and returns 2.
std::size_t ParseNumberList(std::string_view text, std::span<std::uint16_t> slots);

}  // namespace kel
