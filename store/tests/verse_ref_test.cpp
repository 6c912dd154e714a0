/*
 * Checks how a VerseRef counts, lists, formats, parses and steps through books, chapters and
 * verses, whichever source supplies its versification. Hand-built book tables, a scripted owner
 * and a scripted book source stand in for real module data, so the expected numbers can be worked
 * out from the test itself. A reference carries state between calls: asking about a book can make
 * it current, and later chapter and verse questions then refer to that book, so the order of calls
 * inside a test matters. Book and chapter indexes count from 1, and 0 means that there is no such
 * entry. Tables of cases hold the expected results, including what a refused parse leaves behind
 * in the reference.
 */
#include "store/verse_ref.h"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "store/text_helpers.h"

namespace kel {
namespace {

// An owner with the real book-name table, a switchable current document and scripted per-book
// companion files (book -> the chapter numbers and verse counts its file holds).
class FakeOwner : public VerseRefOwner {
public:
    BookNameTable& BookNames() override { return names; }
    bool HasCurrentDocument() override { return hasDocument; }
    bool CurrentDocumentHasDeuterocanonicalBooks() override { return deuterocanonical; }

    std::uint16_t PerBookFileCount() override {
        // Counts how often the number of files is asked for, so that a test can tell a kept answer
        // from a repeated question.
        ++countQuestions;
        return static_cast<std::uint16_t>(files.size());
    }
    std::uint16_t PerBookFileBookAt(std::uint16_t index) override {
        // Indexes start at 1, so both 0 and size + 1 are outside the list and give book 0.
        if (index == 0 || index > files.size()) {
            return 0;
        }
        // The map is sorted by book number, so index 1 is the lowest book in it, whatever order a
        // test added the files in.
        return std::next(files.begin(), index - 1)->first;
    }
    std::uint16_t PerBookFileChapterCount(std::uint16_t book) override {
        const auto file = files.find(book);
        return file == files.end() ? 0 : static_cast<std::uint16_t>(file->second.size());
    }
    std::uint16_t PerBookFileChapterNumberAt(std::uint16_t book, std::uint16_t index) override {
        const auto file = files.find(book);
        if (file == files.end() || index == 0 || index > file->second.size()) {
            return 0;
        }
        // Gives the number stored in the file, which can differ from the index: a file holding
        // only chapter 3 answers 3 for index 1.
        return file->second[index - 1].first;
    }
    std::uint16_t PerBookFileVerseCount(std::uint16_t book, std::uint16_t chapter) override {
        const auto file = files.find(book);
        if (file != files.end()) {
            for (const auto& [number, verses] : file->second) {
                if (number == chapter) {
                    return verses;
                }
            }
        }
        // An unknown book or chapter counts as one verse, the same answer that VerseRef gives in
        // these tests for a chapter it has no count for.
        return 1;
    }

    BookNameTable names;
    bool hasDocument = true;
    bool deuterocanonical = false;
    std::map<std::uint16_t, std::vector<std::pair<std::uint16_t, std::uint16_t>>> files;
    // Starts at 0 for each owner; PerBookFileCount is the one place that raises it.
    int countQuestions = 0;
};

// A part-file module's answers: books with their chapter numbers.
class FakeBookSource : public BookSource {
public:
    explicit FakeBookSource(std::vector<std::pair<std::uint16_t, std::vector<std::uint16_t>>> b)
        : books(std::move(b)) {}

    // The list keeps the order it was given in, so an index here is a position in that list and
    // not a rank by book number.
    std::uint16_t BookCount() override { return static_cast<std::uint16_t>(books.size()); }
    std::uint16_t BookAt(std::uint16_t index) override {
        return index == 0 || index > books.size() ? 0 : books[index - 1].first;
    }
    std::uint16_t ChapterCount(std::uint16_t book) override {
        const auto* chapters = Find(book);
        return chapters == nullptr ? 0 : static_cast<std::uint16_t>(chapters->size());
    }
    std::uint16_t ChapterAt(std::uint16_t book, std::uint16_t index) override {
        const auto* chapters = Find(book);
        return chapters == nullptr || index == 0 || index > chapters->size()
                   ? 0
                   : (*chapters)[index - 1];
    }

    std::vector<std::pair<std::uint16_t, std::vector<std::uint16_t>>> books;

private:
    // Gives null for a book that is not listed, which the callers turn into 0. The pointer refers
    // into the books member and holds only as long as that list is not changed.
    const std::vector<std::uint16_t>* Find(std::uint16_t book) const {
        for (const auto& [number, chapters] : books) {
            if (number == book) {
                return &chapters;
            }
        }
        return nullptr;
    }
};

// A module book table: per book its number and (chapter code, verse count) pairs, the chapter
// lists following the entries.
std::vector<std::uint8_t> BookTable(
    const std::vector<std::pair<std::uint8_t, std::vector<std::pair<std::uint8_t, std::uint8_t>>>>&
        books) {
    // The bytes are a 16-bit book count, then four bytes per book (number, chapter count, 16-bit
    // list offset), then two bytes per chapter (code, verse count).
    ByteWriter writer;
    writer.U16(static_cast<std::uint16_t>(books.size()));
    // Offsets count from the start of the table, so the first list begins after the count and all
    // the entries. For the three books of SmallBookTable that is 2 + 4 * 3 = 14; Genesis takes 6
    // bytes, so Sirach's list is at 20, Esther's at 24, and the table ends at 28.
    std::size_t list = 2 + 4 * books.size();
    for (const auto& [book, chapters] : books) {
        writer.U8(book).U8(static_cast<std::uint8_t>(chapters.size()));
        writer.U16(static_cast<std::uint16_t>(list));
        list += 2 * chapters.size();
    }
    // The lists must be written in the same book order as the entries, because the offsets above
    // were summed in that order.
    for (const auto& [book, chapters] : books) {
        for (const auto& [code, verses] : chapters) {
            writer.U8(code).U8(verses);
        }
    }
    return writer.Take();
}

// Genesis (3 chapters), Sirach (its prologue and chapter 1), Esther (addition A and chapter 1).
std::vector<std::uint8_t> SmallBookTable() {
    // The books are deliberately not in number order: Esther (17) is third, after Sirach (71), so
    // a position in the table cannot be mistaken for a rank by number. Codes 230 and 231 both
    // become chapter 101, each for its own book.
    return BookTable({
        {1, {{1, 31}, {2, 25}, {3, 24}}},
        {71, {{230, 10}, {1, 29}}},
        {17, {{231, 17}, {1, 22}}},
    });
}

// One expected row: a book number, how many chapters it has and the sum of their verses. The sums
// are checked per book, so that errors in two books cannot cancel out in the grand total.
struct BookCounts {
    std::uint16_t book;
    std::uint16_t chapters;
    int verses;
};

// Books 1-66: the King James chapters and verses, with Esther 4 of 16 verses (so Esther 166).
constexpr BookCounts kProtestantCounts[] = {
    {1, 50, 1533},   {2, 40, 1213},  {3, 27, 859},  {4, 36, 1288},  {5, 34, 959},   {6, 24, 658},
    {7, 21, 618},    {8, 4, 85},     {9, 31, 810},  {10, 24, 695},  {11, 22, 816},  {12, 25, 719},
    {13, 29, 942},   {14, 36, 822},  {15, 10, 280}, {16, 13, 406},  {17, 10, 166},  {18, 42, 1070},
    {19, 150, 2461}, {20, 31, 915},  {21, 12, 222}, {22, 8, 117},   {23, 66, 1292}, {24, 52, 1364},
    {25, 5, 154},    {26, 48, 1273}, {27, 12, 357}, {28, 14, 197},  {29, 3, 73},    {30, 9, 146},
    {31, 1, 21},     {32, 4, 48},    {33, 7, 105},  {34, 3, 47},    {35, 3, 56},    {36, 3, 53},
    {37, 2, 38},     {38, 14, 211},  {39, 4, 55},   {40, 28, 1071}, {41, 16, 678},  {42, 24, 1151},
    {43, 21, 879},   {44, 28, 1007}, {45, 16, 433}, {46, 16, 437},  {47, 13, 257},  {48, 6, 149},
    {49, 6, 155},    {50, 4, 104},   {51, 4, 95},   {52, 5, 89},    {53, 3, 47},    {54, 6, 113},
    {55, 4, 83},     {56, 3, 46},    {57, 1, 25},   {58, 13, 303},  {59, 5, 108},   {60, 5, 105},
    {61, 3, 61},     {62, 5, 105},   {63, 1, 13},   {64, 1, 14},    {65, 1, 25},    {66, 22, 404},
};

// The canon's own books, and its Esther, Daniel and Malachi.
constexpr BookCounts kCanonCounts[] = {
    {67, 14, 244}, {68, 16, 339}, {70, 19, 436}, {71, 51, 1372}, {72, 5, 141},
    {77, 16, 922}, {78, 15, 554}, {17, 16, 272}, {27, 14, 463},  {39, 3, 55},
};

// Chapters of the current book and the sum of their verses, walking the chapter numbers.
std::pair<int, int> CountBook(VerseRef& ref, std::uint16_t book) {
    // Asking by book number also makes that book current, and the two calls in the loop depend on
    // it. Without this call first they would answer for whatever book was current before.
    const std::uint16_t chapters = ref.ChaptersInBook(book);
    int verses = 0;
    for (std::uint16_t j = 1; j <= chapters; ++j) {
        // The index is turned into a chapter number first, because the two can differ: the first
        // chapter of the canon's Esther is number 101. Passing j itself would miss the additions'
        // own numbers.
        verses += ref.VersesInChapter(ref.ChapterNumberAt(j));
    }
    return {chapters, verses};
}

// ---- Built-in counts ------------------------------------------------------------------------

TEST(VerseRefBuiltIn, BookRangeHasTheKingJamesCountsWithEsther4Of16Verses) {
    // A reference built without arguments uses the book range 1 to 66.
    VerseRef ref;
    ASSERT_EQ(ref.Kind(), VersificationKind::BookRange);
    int chapters = 0;
    int verses = 0;
    for (const BookCounts& expected : kProtestantCounts) {
        const auto [c, v] = CountBook(ref, expected.book);
        EXPECT_EQ(c, expected.chapters) << expected.book;
        EXPECT_EQ(v, expected.verses) << expected.book;
        chapters += c;
        verses += v;
    }
    EXPECT_EQ(chapters, 1189);
    EXPECT_EQ(verses, 31101);  // 31102 in the King James Version, less Esther 4:17

    // Single chapters are checked as well, since a book's sum would stay right if verses moved
    // from one chapter to another.
    ref.SetBook(19);
    EXPECT_EQ(ref.VersesInChapter(119), 176);
    ref.SetBook(17);
    EXPECT_EQ(ref.VersesInChapter(4), 16);
    ref.SetBook(39);
    EXPECT_EQ(ref.ChaptersInBook(), 4);
    EXPECT_EQ(ref.VersesInChapter(4), 6);
}

TEST(VerseRefBuiltIn, TheCanonHasItsOwnBooksAndItsOwnEstherDanielAndMalachi) {
    VerseRef ref;
    ref.UseBuiltInCanon();
    ASSERT_EQ(ref.Kind(), VersificationKind::BuiltInCanon);
    int chapters = 0;
    int verses = 0;
    // Walks the canon by position and lets BookAt name the book, because the canon's own books
    // stand between the Protestant ones.
    for (std::uint16_t i = 1; i <= ref.BookCount(); ++i) {
        const auto [c, v] = CountBook(ref, ref.BookAt(i));
        chapters += c;
        verses += v;
    }
    EXPECT_EQ(ref.BookCount(), 73);
    // Starting from the 1189 Protestant chapters, Esther gains 6 (10 to 16), Daniel gains 2 (12 to
    // 14) and Malachi loses 1 (4 to 3). The seven added books bring 14 + 16 + 19 + 51 + 5 + 16 +
    // 15 = 136, so the total is 1332.
    EXPECT_EQ(chapters, 1189 + 6 + 2 - 1 + 136);
    // Esther's additions, Daniel 13 and 14, the canon's own books; Malachi keeps its sum.
    EXPECT_EQ(verses, 31101 + 106 + 64 + 42 + 4008);
    for (const BookCounts& expected : kCanonCounts) {
        const auto [c, v] = CountBook(ref, expected.book);
        EXPECT_EQ(c, expected.chapters) << expected.book;
        EXPECT_EQ(v, expected.verses) << expected.book;
    }
}

TEST(VerseRefBuiltIn, CanonExceptions) {
    VerseRef ref;
    ref.UseBuiltInCanon();
    ref.SetBook(17);
    EXPECT_EQ(ref.ChaptersInBook(), 16);
    // Esther's additions A to F are numbered 101 to 106 and stand among the ordinary chapters
    // where they are read. Index 5 is therefore chapter 102 and index 6 is chapter 4.
    const std::uint16_t order[] = {101, 1, 2, 3, 102, 4, 103, 104, 5, 6, 7, 8, 105, 9, 10, 106};
    for (std::uint16_t j = 1; j <= 16; ++j) {
        EXPECT_EQ(ref.ChapterNumberAt(j), order[j - 1]) << j;
    }
    // One index past the last chapter gives 0, which is no chapter number.
    EXPECT_EQ(ref.ChapterNumberAt(17), 0);
    const std::uint16_t additions[] = {17, 9, 30, 16, 24, 10};
    for (std::uint16_t k = 0; k < 6; ++k) {
        EXPECT_EQ(ref.VersesInChapter(static_cast<std::uint16_t>(101 + k)), additions[k]);
        // In the canon's Esther the additions answer to two numbers: 11 to 16 give the same verse
        // counts as 101 to 106, so chapter 13 and chapter 103 both have 30 verses.
        EXPECT_EQ(ref.VersesInChapter(static_cast<std::uint16_t>(11 + k)), additions[k]);
    }
    EXPECT_EQ(ref.VersesInChapter(4), 16);
    EXPECT_EQ(ref.VersesInChapter(17), 1);  // past the last chapter

    ref.SetBook(27);
    EXPECT_EQ(ref.ChaptersInBook(), 14);
    EXPECT_EQ(ref.VersesInChapter(12), 13);
    EXPECT_EQ(ref.VersesInChapter(13), 64);
    EXPECT_EQ(ref.VersesInChapter(14), 42);
    ref.SetBook(39);
    // Malachi has 55 verses in both versifications. The 6 verses that the book range puts in a
    // fourth chapter belong to the first three here, which is why chapter 4 falls back to 1.
    EXPECT_EQ(ref.ChaptersInBook(), 3);
    EXPECT_EQ(ref.VersesInChapter(3), 24);
    EXPECT_EQ(ref.VersesInChapter(4), 1);

    // Sirach's prologue has 10 verses; Baruch's row holds a sixth chapter that the book lacks.
    ref.SetBook(71);
    EXPECT_EQ(ref.VersesInChapter(101), 10);
    ref.SetBook(72);
    EXPECT_EQ(ref.VersesInChapter(5), 9);
    EXPECT_EQ(ref.VersesInChapter(6), 1);
    // Books outside the canon: the built-in chapters, no verse row.
    ref.SetBook(69);
    // Not being in the list does not stop the chapter count, which still comes from the built-in
    // numbers. The verse count has no row to read and falls back to 1.
    EXPECT_EQ(ref.BookIndex(), VerseRef::kNotInList);
    EXPECT_EQ(ref.ChaptersInBook(), 15);
    EXPECT_EQ(ref.VersesInChapter(2), 1);
    // The book range keeps the Protestant Esther and Malachi.
    VerseRef range;
    range.SetBook(17);
    EXPECT_EQ(range.ChaptersInBook(), 10);
    // Addition A has 17 verses in the canon but is unknown to the book range, so the same question
    // gives the fallback of 1 here.
    EXPECT_EQ(range.VersesInChapter(101), 1);
    EXPECT_EQ(range.ChapterNumberAt(10), 10);
    range.SetBook(71);
    // Sirach lies outside the range 1 to 66, yet its prologue keeps its 10 verses: the range
    // limits which books are listed, not which verse counts can be asked for.
    EXPECT_EQ(range.VersesInChapter(101), 10);
}

// ---- Book lists -----------------------------------------------------------------------------

TEST(VerseRefBookList, BookRangeAndCanon) {
    VerseRef range;
    EXPECT_EQ(range.BookCount(), 66);
    EXPECT_EQ(range.BookAt(1), 1);
    EXPECT_EQ(range.BookAt(66), 66);
    EXPECT_EQ(range.BookAt(67), 0);
    EXPECT_EQ(range.BookAt(0), 0);
    // A book outside the range can still be made current; only its index says that it is not
    // listed.
    range.SetBook(67);
    EXPECT_EQ(range.BookIndex(), VerseRef::kNotInList);
    range.UseBookRange(40, 66);
    EXPECT_EQ(range.BookIndex(), VerseRef::kNotInList);  // book 67 still current
    // The range includes both ends: 66 - 40 + 1 = 27 books.
    EXPECT_EQ(range.BookCount(), 27);
    EXPECT_EQ(range.BookAt(1), 40);
    // IndexOfBook gives the position within the range, 43 - 40 + 1 = 4, while BookIndex below
    // gives 43, the book number itself. The two must not be used for each other under a book range
    // or the canon.
    EXPECT_EQ(range.IndexOfBook(43), 4);
    EXPECT_EQ(range.IndexOfBook(1), 0);
    range.SetBook(43);
    EXPECT_EQ(range.BookIndex(), 43);

    VerseRef canon;
    canon.UseBuiltInCanon();
    // Each inserted book moves the later ones on. Two books after 16 put Esther (17) at 19, two
    // more put 18 at 22, and 70, 71 and 72 bring the shift to 7, so book 66 is at 73 and 74 is
    // past the end.
    const std::pair<std::uint16_t, std::uint16_t> placed[] = {
        {16, 16}, {17, 67}, {18, 68}, {19, 17}, {20, 77}, {21, 78}, {22, 18},
        {27, 70}, {28, 71}, {32, 72}, {33, 26}, {73, 66}, {74, 0},
    };
    for (const auto& [index, book] : placed) {
        EXPECT_EQ(canon.BookAt(index), book) << index;
    }
    EXPECT_EQ(canon.IndexOfBook(71), 28);
    canon.SetBook(71);
    EXPECT_EQ(canon.BookIndex(), 71);
}

TEST(VerseRefBookList, ModuleBookTable) {
    const std::vector<std::uint8_t> table = SmallBookTable();
    // Book 3 is not in the table. It stays the current book but has no entry, so it has no
    // chapters, and its verse count is the fallback of 1.
    VerseRef ref(3, 2, 5, table);
    ASSERT_EQ(ref.Kind(), VersificationKind::ModuleBookTable);
    EXPECT_EQ(ref.Book(), 3);
    EXPECT_EQ(ref.BookIndex(), VerseRef::kNotInList);
    EXPECT_EQ(ref.BookCount(), 3);
    EXPECT_EQ(ref.ChaptersInBook(), 0);
    EXPECT_EQ(ref.ChapterNumberAt(1), 0);
    EXPECT_EQ(ref.VersesInChapter(1), 1);

    ref.SetBook(1);
    EXPECT_EQ(ref.BookIndex(), 1);
    EXPECT_EQ(ref.ChaptersInBook(), 3);
    EXPECT_EQ(ref.ChapterNumberAt(3), 3);
    EXPECT_EQ(ref.ChapterNumberAt(4), 0);
    EXPECT_EQ(ref.VersesInChapter(2), 25);
    EXPECT_EQ(ref.VersesInChapter(4), 1);

    // Chapter codes: Sirach's prologue and Esther's first addition.
    EXPECT_EQ(ref.ChaptersInBook(71), 2);
    // The table stores code 230 for Sirach's first chapter, and callers see it as chapter 101. The
    // verse count below is then found by that mapped number, not by the stored code.
    EXPECT_EQ(ref.ChapterNumberAt(1), 101);
    EXPECT_EQ(ref.VersesInChapter(101), 10);
    EXPECT_EQ(ref.VersesInChapter(1), 29);
    // The static forms answer from the table alone, so they need neither a reference nor an owner;
    // a null owner is enough here.
    EXPECT_EQ(VerseRef::ChapterCountOf(nullptr, 17, table), 2);
    EXPECT_EQ(VerseRef::ChapterNumberOf(nullptr, 17, 1, table), 101);
    EXPECT_EQ(VerseRef::ChapterNumberOf(nullptr, 17, 2, table), 1);

    // BookAt makes the entry current without changing the book; IndexOfBook keeps it.
    ref.SetBook(1);
    // Looking up a position moves the current entry to Esther while Book() still says Genesis.
    // ChaptersInBook() without an argument follows the entry, so it gives Esther's 2 and not
    // Genesis's 3.
    EXPECT_EQ(ref.BookAt(3), 17);
    EXPECT_EQ(ref.Book(), 1);
    EXPECT_EQ(ref.BookIndex(), 3);
    EXPECT_EQ(ref.ChaptersInBook(), 2);
    // Searching by book number leaves the current entry alone, whether it finds the book or gives
    // 0.
    EXPECT_EQ(ref.IndexOfBook(71), 2);
    EXPECT_EQ(ref.IndexOfBook(40), 0);
    EXPECT_EQ(ref.BookIndex(), 3);
    EXPECT_EQ(ref.BookAt(4), 0);

    // Switching to the book range finds the book's index again.
    ref.SetSource({});
    EXPECT_EQ(ref.Kind(), VersificationKind::BookRange);
    // The index is found from the book, still 1, and not from entry 3, which BookAt had made
    // current. The chapter count changes from the table's 3 to the built-in 50.
    EXPECT_EQ(ref.BookIndex(), 1);
    EXPECT_EQ(ref.ChaptersInBook(), 50);

    // A table without books is just its 16-bit count of 0, so no book can be found in it, not even
    // book 1.
    const std::vector<std::uint8_t> empty = BookTable({});
    VerseRef none(1, 1, 1, empty);
    EXPECT_EQ(none.BookCount(), 0);
    EXPECT_EQ(none.BookIndex(), VerseRef::kNotInList);
}

TEST(VerseRefBookList, ModuleBookTableNeverReadsPastItsBytes) {
    const std::vector<std::uint8_t> whole = SmallBookTable();
    for (std::size_t cut = 1; cut <= whole.size(); ++cut) {  // no bytes at all is no table
        // A copy of exactly the kept bytes, so that a read past them is a read past the heap
        // block.
        const std::vector<std::uint8_t> bytes(whole.begin(),
                                              whole.begin() + static_cast<std::ptrdiff_t>(cut));
        VerseRef ref(bytes);
        const std::uint16_t count = ref.BookCount();
        EXPECT_LE(count, 3) << cut;
        // Runs one position below and one above the three entries, so that the bounds are tried at
        // both ends for each length.
        for (std::uint16_t i = 0; i <= 4; ++i) {
            const std::uint16_t book = ref.BookAt(i);
            // Asks for the book just found, which is 0 when there was none, and also for two books
            // whose entries or lists may be missing at this length.
            for (const std::uint16_t asked : {book, std::uint16_t{1}, std::uint16_t{17}}) {
                const std::uint16_t chapters = ref.ChaptersInBook(asked);
                // Index 0 and the index after the last chapter are included on purpose. Most
                // results in these loops are not compared: what counts is that no read leaves the
                // block, which a memory checker would report.
                for (std::uint16_t j = 0; j <= chapters + 1; ++j) {
                    ref.VersesInChapter(ref.ChapterNumberAt(j));
                }
                ref.VersesInChapter(101);
            }
        }
        // The book count itself takes two bytes, so one byte cannot yield any book.
        if (cut < 2) {
            EXPECT_EQ(count, 0) << cut;
        }
    }

    // Entries are whole; Esther's chapter list is cut: the book is listed without chapters.
    const std::vector<std::uint8_t> cut(whole.begin(), whole.end() - 1);
    // The bytes end at 27, but Esther's two chapters occupy 24 to 27 and need a length of 28. The
    // whole list is dropped, not just the missing half of its last pair.
    VerseRef ref(cut);
    EXPECT_EQ(ref.BookCount(), 3);
    EXPECT_EQ(ref.ChaptersInBook(17), 0);
    EXPECT_EQ(ref.ChapterNumberAt(1), 0);
    EXPECT_EQ(ref.VersesInChapter(101), 1);
    // Sirach's list ends where Esther's begins, at 24, so it is complete and keeps its chapters
    // even though a later list is short.
    EXPECT_EQ(ref.ChaptersInBook(71), 2);
    EXPECT_EQ(ref.VersesInChapter(1), 29);

    // A count beyond the entries the bytes hold.
    std::vector<std::uint8_t> overstated = whole;
    // Whichever byte order the count has, it now says far more books than the 28 bytes can hold.
    // The answer is limited to the four-byte units that fit after the count, (28 - 2) / 4 = 6.
    overstated[1] = 200;
    EXPECT_EQ(VerseRef(overstated).BookCount(), (overstated.size() - 2) / 4);

    // A chapter list offset past the end of the table.
    std::vector<std::uint8_t> wild = BookTable({{1, {{1, 31}}}});
    // Byte 4 is part of the first entry's list offset, and in either byte order the result lies
    // past this table's 8 bytes. The book keeps its place in the list but has no chapters.
    wild[4] = 0xFF;
    VerseRef wildRef(1, 1, 1, wild);
    EXPECT_EQ(wildRef.BookIndex(), 1);
    EXPECT_EQ(wildRef.ChaptersInBook(), 0);
    EXPECT_EQ(wildRef.VersesInChapter(1), 1);
}

TEST(VerseRefBookList, PerBookCompanionFilesComeFromTheOwner) {
    FakeOwner owner;
    // The files disagree with the table below on purpose: books 40 and 43 are not in it, so a
    // correct answer about them can only have come from the owner.
    owner.files[40] = {{1, 25}, {2, 23}};
    owner.files[43] = {{3, 36}};
    const std::vector<std::uint8_t> block = SmallBookTable();
    // The flag selects companion files. The table's own three books are then not listed, which is
    // why the count without an owner is 0.
    VerseRef ref(block, true);
    ASSERT_EQ(ref.Kind(), VersificationKind::PerBookFiles);
    // Without an owner nothing is known.
    EXPECT_EQ(ref.BookCount(), 0);
    EXPECT_EQ(ref.ChaptersInBook(43), 0);
    EXPECT_EQ(ref.ChapterNumberAt(1), 0);
    EXPECT_EQ(ref.VersesInChapter(3), 1);

    ref.SetOwner(&owner);
    // The 0 given before there was an owner must not be kept as the count. Once the owner is set
    // it is asked, and the second call answers without asking again.
    EXPECT_EQ(ref.BookCount(), 2);
    EXPECT_EQ(ref.BookCount(), 2);
    EXPECT_EQ(owner.countQuestions, 1);  // the count is kept
    EXPECT_EQ(ref.BookAt(2), 43);
    EXPECT_EQ(ref.BookAt(3), 0);
    ref.SetBook(43);
    // For companion files BookIndex is the position among the files, here 2, and not the book
    // number as it is for a book range.
    EXPECT_EQ(ref.BookIndex(), 2);
    EXPECT_EQ(ref.ChaptersInBook(), 1);
    // The only file of book 43 begins at chapter 3, so index 1 gives chapter 3. Verses are then
    // asked for by that number.
    EXPECT_EQ(ref.ChapterNumberAt(1), 3);
    EXPECT_EQ(ref.VersesInChapter(3), 36);
    // The static forms need the owner and the flag too, since the files' chapters are known to the
    // owner and not to the table passed in.
    EXPECT_EQ(VerseRef::ChapterCountOf(&owner, 40, block, true), 2);
    EXPECT_EQ(VerseRef::ChapterNumberOf(&owner, 40, 2, block, true), 2);
    ref.SetBook(1);
    // Genesis is in the table but has no companion file, so it is not listed.
    EXPECT_EQ(ref.BookIndex(), VerseRef::kNotInList);
    EXPECT_EQ(ref.ChaptersInBook(), 0);
}

TEST(VerseRefBookList, BookSourceAnswersBooksAndChaptersAndTheTableTheVerses) {
    // The Psalms have three chapters with gaps between their numbers, so an index and a chapter
    // number cannot be confused: index 2 is chapter 23.
    FakeBookSource source({{1, {1, 2}}, {2, {1}}, {19, {1, 23, 119}}});
    VerseRef ref;
    ref.UseBookSource(&source);
    ASSERT_EQ(ref.Kind(), VersificationKind::BookSource);
    EXPECT_EQ(ref.BookCount(), 3);
    EXPECT_EQ(ref.BookAt(3), 19);
    EXPECT_EQ(ref.IndexOfBook(19), 3);
    EXPECT_EQ(ref.ChaptersInBook(19), 3);
    // With a book source the index kept for the current book is its number, 19, although it is
    // third in the source's list.
    EXPECT_EQ(ref.BookIndex(), 19);
    EXPECT_EQ(ref.ChapterNumberAt(2), 23);
    // Chapter numbers beyond the source's count of parts still have their verses.
    EXPECT_EQ(ref.VersesInChapter(23), 6);
    EXPECT_EQ(ref.VersesInChapter(119), 176);
    EXPECT_EQ(ref.VersesInChapter(151), 1);
    ref.SetBook(71);
    // Sirach is not among the source's books, and its prologue still gets its verse count from the
    // built-in table.
    EXPECT_EQ(ref.VersesInChapter(101), 10);
    ref.SetBook(69);
    EXPECT_EQ(ref.BookIndex(), VerseRef::kNotInList);

    // Without a source: no books, the built-in chapters.
    ref.UseBookSource(nullptr);
    // Losing the source empties the book list only. Chapter questions fall back to the built-in
    // numbers, so the Psalms go from 3 chapters to 150.
    EXPECT_EQ(ref.BookCount(), 0);
    EXPECT_EQ(ref.BookAt(1), 0);
    EXPECT_EQ(ref.ChaptersInBook(19), 150);
    EXPECT_EQ(ref.ChapterNumberAt(23), 23);
    EXPECT_EQ(ref.VersesInChapter(119), 176);
}

TEST(VerseRef, MapChapterCode) {
    struct Case {
        std::uint16_t book;
        std::uint8_t code;
        std::uint16_t chapter;
    };
    // Code 230 becomes 101 for book 71 only. Codes 231 to 236 become 101 to 106 for books 17, 69
    // and 85, which is the code less 130: 236 gives 106. A code that does not belong to its book
    // comes back unchanged, as 230 does for book 85.
    const Case cases[] = {
        {71, 230, 101}, {71, 231, 231}, {17, 231, 101}, {69, 236, 106},
        {85, 233, 103}, {85, 230, 230}, {1, 230, 230},  {1, 12, 12},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(VerseRef::MapChapterCode(c.book, c.code), c.chapter) << c.book << " " << +c.code;
    }
}

// ---- Formatting -----------------------------------------------------------------------------

TEST(VerseRefFormat, Styles) {
    struct Case {
        std::uint16_t book;
        std::uint16_t chapter;
        std::uint16_t verse;
        int style;
        std::string_view text;
    };
    // The automatic style shortens by position: the first verse of chapter 1 gets the book name,
    // the first verse of a later chapter only chapter and verse, and other verses just their
    // number and a blank. Without a chapter the verse is dropped too. In the last case the full
    // text would have 29 characters, so 65535 loses its last two digits.
    const Case cases[] = {
        {1, 1, 1, VerseRef::kStyleAuto, "Gen 1:1"},
        {1, 3, 1, VerseRef::kStyleAuto, "3:1"},
        {1, 3, 16, VerseRef::kStyleAuto, "16 "},
        {1, 3, 16, 1, "16 "},
        {1, 1, 1, VerseRef::kStyleCompact, "1:1"},
        {17, 101, 1, VerseRef::kStyleCompact, "A:1"},
        {1, 3, 16, VerseRef::kStyleShort, "Gen 3:16"},
        {17, 101, 3, VerseRef::kStyleShort, "Est A:3"},
        {85, 106, 2, VerseRef::kStyleShort, "ADa F:2"},
        {71, 101, 4, VerseRef::kStyleShort, "Sir P:4"},
        {71, 102, 4, VerseRef::kStyleShort, "Sir P:4"},
        {1, 1, VerseRef::kNoVerse, VerseRef::kStyleShort, "Gen 1"},
        {1, VerseRef::kNoChapter, 1, VerseRef::kStyleShort, "Gen"},
        {1, VerseRef::kNoChapter, VerseRef::kNoVerse, VerseRef::kStyleShort, "Gen"},
        {43, 3, 16, VerseRef::kStyleFull, "John 3:16"},
        {69, 103, 1, VerseRef::kStyleFull, "Additions to Ester C:1"},
        {0, 1, 1, VerseRef::kStyleShort, ""},
        // Kept to 27 characters.
        {76, 100, 65535, VerseRef::kStyleFull, "Bell and the Dragon 100:655"},
    };
    FakeOwner owner;
    for (const Case& c : cases) {
        VerseRef ref(c.book, c.chapter, c.verse);
        ref.SetOwner(&owner);
        EXPECT_EQ(ref.Format(c.style), c.text) << c.book << " " << c.chapter << ":" << c.verse;
        // The text of the last Format call stays with the reference and can be read again without
        // formatting it anew.
        EXPECT_EQ(ref.Text(), c.text);
    }
}

TEST(VerseRefFormat, AZeroChapterOrVerseBecomesOneInTheReferenceToo) {
    FakeOwner owner;
    VerseRef ref(1, 0, 0);
    ref.SetOwner(&owner);
    // Formatting is not read-only: it writes the corrected 1 back into the reference, so 1:0:0
    // names Genesis 1:1 afterwards.
    EXPECT_EQ(ref.Format(VerseRef::kStyleAuto), "Gen 1:1");
    EXPECT_EQ(ref.Chapter(), 1);
    EXPECT_EQ(ref.Verse(), 1);

    // Without an owner there are no names.
    VerseRef alone(1, 2, 3);
    // The name is empty but the blank that follows it is still written, so the text starts with a
    // space.
    EXPECT_EQ(alone.Format(VerseRef::kStyleShort), " 2:3");
    EXPECT_EQ(alone.BookShortName(), "");
}

TEST(VerseRefFormat, ChapterLabel) {
    struct Case {
        std::uint16_t book;
        std::uint16_t chapter;
        std::string_view label;
    };
    // Books 17, 69 and 85 write 101 to 106 as A to F, and book 71 writes 101 as P. Other numbers
    // stay digits. Chapter 102 of Sirach is "102" here, whereas Format writes P for it.
    const Case cases[] = {
        {1, 7, "7"},     {17, 10, "10"},   {17, 101, "A"},   {69, 106, "F"},
        {85, 103, "C"},  {71, 101, "P"},   {71, 102, "102"}, {71, 5, "5"},
        {1, 101, "101"}, {17, 200, "200"},  // beyond the letters
    };
    for (const Case& c : cases) {
        EXPECT_EQ(VerseRef(c.book, c.chapter, 1).FormatChapterLabel(), c.label)
            << c.book << " " << c.chapter;
    }
}

// ---- Parsing --------------------------------------------------------------------------------

TEST(VerseRefParse, TypedReferences) {
    struct Case {
        std::string_view text;
        bool ok;
        std::uint16_t book;
        std::uint16_t chapter;
        std::uint16_t verse;
    };
    // A refused reference keeps what was read up to then: the book once its name is found, and 0
    // for the part that was refused. Reading goes on after a bad chapter, so "Gen 300:2" leaves
    // chapter 0 and verse 2. For book 85 a plain chapter number means an addition, so "ADa 2:5" is
    // chapter 102. In "p1511:2" the name itself ends in digits, and only the last 1 is the
    // chapter.
    const Case cases[] = {
        {"Gen 1:1", true, 1, 1, 1},
        {"Gen 1", true, 1, 1, 1},  // the verse becomes 1 when the chapter starts
        {"  gen. 3:16", true, 1, 3, 16},
        {"Gen1:5", true, 1, 1, 5},  // digits ending the name's token are the chapter
        {"1 John 3:16", true, 62, 3, 16},
        {"1John3:16", true, 62, 3, 16},
        {"Song of Solomon 2:1", true, 22, 2, 1},
        {"Ps 119:176", true, 19, 119, 176},
        {"Rev 22:21", true, 66, 22, 21},
        {"Judith 2:3", true, 68, 2, 3},
        {"Jude 1:3", true, 65, 1, 3},
        {"Esth A:3", true, 17, 101, 3},
        {"Esth 4:2", true, 17, 4, 2},
        {"ADa 2:5", true, 85, 102, 5},
        {"Sir P:1", true, 71, 101, 1},
        {"Phil 2:5", true, 50, 2, 5},
        {"Philemon 1:5", true, 57, 1, 5},
        // The name before a glued chapter finds the book it finds before a blank.
        {"Judith2:3", true, 68, 2, 3},
        {"iSam 1:1", true, 9, 1, 1},
        {"iSam2:3", true, 9, 2, 3},
        {"Philem2:5", true, 57, 2, 5},
        {"p1511:2", true, 81, 1, 2},
        // Chapters and verses go up to 255; a larger number refuses the reference, whatever
        // its size, rather than wrap or stick at a smaller one.
        {"Gen 255:255", true, 1, 255, 255},
        {"Gen 256:1", false, 1, 0, 1},
        {"Gen 300:2", false, 1, 0, 2},
        {"Gen 65537:1", false, 1, 0, 1},
        {"Gen 4294967297:1", false, 1, 0, 1},
        {"Gen65537:1", false, 1, 0, 1},
        {"Gen 1:256", false, 1, 1, 0},
        {"Gen 1:257", false, 1, 1, 0},
        {"Gen 1:4294967297", false, 1, 1, 0},
        {"Gen 1:65537x", false, 1, 1, 0},
        {"Gen", false, 0, 0, 0},  // no delimiter follows the name
        {"Gen 0:1", false, 1, 0, 1},
        {"Gen 1:x", false, 1, 1, 0},
        {"Xyz 1:1", false, 0, 0, 0},
        {"", false, 0, 0, 0},
        {"Abcdefghijklmnopqrstuvwxyz 1:1", false, 0, 0, 0},  // the token limit
    };
    FakeOwner owner;
    for (const Case& c : cases) {
        // Each case gets a new reference, so zeros in the expected values are the starting state
        // and not the remains of the case before.
        VerseRef ref;
        ref.SetOwner(&owner);
        EXPECT_EQ(ref.Parse(c.text), c.ok) << c.text;
        EXPECT_EQ(ref.Book(), c.book) << c.text;
        EXPECT_EQ(ref.Chapter(), c.chapter) << c.text;
        EXPECT_EQ(ref.Verse(), c.verse) << c.text;
    }
}

TEST(VerseRefParse, FindsTheBookIndexAndReadsWhatFormatWrites) {
    FakeOwner owner;
    VerseRef ref;
    ref.SetOwner(&owner);
    ref.UseBuiltInCanon();
    ASSERT_TRUE(ref.Parse("Tob 3:4"));
    // Under the built-in canon the index is the book number, 67, and not the position 17 that the
    // book has in the canon's list.
    EXPECT_EQ(ref.BookIndex(), 67);

    const std::pair<std::uint16_t, std::uint16_t> books[] = {{17, 104}, {71, 101}, {85, 106},
                                                             {19, 23},  {68, 9},   {66, 22}};
    // The written reference uses the default book range while the reading one uses the canon.
    // Letters are read back as numbers: chapter 104 of Esther is written as D and must return as
    // 104. Book 85 is not in the canon's list and is still recognised.
    for (const auto& [book, chapter] : books) {
        VerseRef written(book, chapter, 7);
        written.SetOwner(&owner);
        const std::string text(written.Format(VerseRef::kStyleShort));
        EXPECT_TRUE(ref.Parse(text)) << text;
        EXPECT_EQ(ref.Book(), book) << text;
        EXPECT_EQ(ref.Chapter(), chapter) << text;
        EXPECT_EQ(ref.Verse(), 7) << text;
    }
}

// Every name of every book, typed with its chapter glued to it, finds what it finds with a blank
// between them. A name that ends in digits ("Psalm 151") would run into the chapter.
TEST(VerseRefParse, AGluedChapterKeepsTheBookOfTheSpacedForm) {
    FakeOwner owner;
    BookNameTable names;
    for (std::uint16_t book = 1; book <= BookNameTable::kBookCount; ++book) {
        for (const std::int32_t column :
             {BookNameTable::kShortColumn, BookNameTable::kFullColumn,
              BookNameTable::kFirstAltColumn, BookNameTable::kSecondAltColumn}) {
            const std::string name = names.LoadName(book, column);
            // The empty test has to come first, because taking the last character of an empty name
            // would start the substring out of range.
            if (name.empty() || StartsWithDigit(std::string_view(name).substr(name.size() - 1))) {
                continue;
            }
            VerseRef spaced;
            spaced.SetOwner(&owner);
            VerseRef glued;
            glued.SetOwner(&owner);
            const std::string spacedText = name + " 2:3";
            const std::string gluedText = name + "2:3";
            // The two forms are compared with each other and not with the book the name came from.
            // A name that fails or finds another book when typed with a blank must do the same
            // when glued.
            EXPECT_EQ(glued.Parse(gluedText), spaced.Parse(spacedText)) << gluedText;
            EXPECT_EQ(glued.Book(), spaced.Book()) << gluedText;
            EXPECT_EQ(glued.Chapter(), spaced.Chapter()) << gluedText;
            EXPECT_EQ(glued.Verse(), spaced.Verse()) << gluedText;
        }
    }
}

TEST(VerseRefParse, WithoutAnOwnerNoBookIsFound) {
    VerseRef ref(2, 3, 4);
    // Book names come from the owner, so no name can match here. The parse fails before it touches
    // the book, which stays 2.
    EXPECT_FALSE(ref.Parse("Gen 1:1"));
    EXPECT_EQ(ref.Book(), 2);
}

TEST(VerseRefParse, ChapterTokens) {
    struct Case {
        std::uint16_t book;
        std::string_view token;
        std::uint16_t chapter;
    };
    // A result of 0 means that the token is no chapter. Letters count only for books that have
    // lettered chapters, and G is past the last one. For book 85 digits are read as an addition,
    // so "3" gives 103, and "9", which is beyond the additions, gives 101. Numbers above 255 give
    // 0 at any length.
    const Case cases[] = {
        {17, "A", 101}, {17, "F", 106},  {69, "C", 103},       {85, "D", 104},  {17, "G", 0},
        {17, "12", 12}, {85, "3", 103},  {85, "2x", 102},      {85, "9", 101},  {71, "P", 101},
        {71, "12", 12}, {1, "A", 0},     {1, "", 0},           {1, "255", 255}, {1, "256", 0},
        {1, "300", 0},  {1, "65537", 0}, {1, "4294967297", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(VerseRef::ParseChapterToken(c.book, c.token), c.chapter)
            << c.book << " " << c.token;
    }
}

TEST(VerseRefParse, MarkupCodes) {
    struct Case {
        std::string_view text;
        int result;
        std::uint16_t book;
        std::uint16_t chapter;
        std::uint16_t verse;
    };
    // Every case starts from 5:6:7.
    const Case cases[] = {
        // "<v" and a digit: book.chapter.verse, the verse ended by "." or ">".
        {"<v1.2.3>", 1, 1, 2, 3},
        {"<v19.119.176>text", 1, 19, 119, 176},
        {"<v1.2.3.4>", 1, 1, 2, 3},
        {"<v300.2.3>", 1, 44, 2, 3},
        {"<v1.2>", 0, 1, 0, 0},
        {"<v1.2.3", 0, 1, 2, 0},
        {"<v1.2.345678901234567890123>", 0, 1, 2, 0},  // the verse's end lies past 20
        // "b": book and chapter after the first blank.
        {"b 19119", 0, 19, 119, 0},
        {"b 190231", 0, 19, 231, 0},
        {"b 01", 0, 1, 0, 0},
        {"b", 0, 0, 0, 0},
        // Any other text: the verse from its first characters.
        {"12 In the beginning", 0, 5, 6, 12},
        {" 7 x", 0, 5, 6, 7},
        {"3:1 x", 0, 5, 6, 1},
        {"<b>12", 0, 5, 6, 7},
        {"<vx", 0, 5, 6, 7},
        {"text", 0, 5, 6, 7},
        {"", 0, 5, 6, 7},
        {"1234567", 0, 5, 6, 64},  // six characters, low 8 bits of 123456
    };
    for (const Case& c : cases) {
        // Starting from 5:6:7 tells the outcomes apart: a 0 means that the part was cleared, while
        // 5, 6 or 7 means that it was left alone. The result is 1 only for a complete "<v" code;
        // the others give 0 even when they set the verse. Numbers keep their low 8 bits, so book
        // 300 becomes 300 - 256 = 44. After "b" the first two digits are the book and the rest is
        // the chapter.
        VerseRef ref(5, 6, 7);
        EXPECT_EQ(ref.ParseMarkupCode(c.text), c.result) << c.text;
        EXPECT_EQ(ref.Book(), c.book) << c.text;
        EXPECT_EQ(ref.Chapter(), c.chapter) << c.text;
        EXPECT_EQ(ref.Verse(), c.verse) << c.text;
    }
}

// ---- Stepping -------------------------------------------------------------------------------

struct Position {
    std::uint16_t book;
    std::uint16_t chapter;
    std::uint16_t verse;
};

Position Wrapped(VerseRef& ref, Position from) {
    // Set replaces all three parts, so one reference can serve a whole run of cases without
    // carrying a position over.
    ref.Set(from.book, from.chapter, from.verse);
    ref.WrapToValid();
    return {ref.Book(), ref.Chapter(), ref.Verse()};
}

// The caller's line is passed in because the checks below would otherwise report only a line
// inside this helper, the same one for each failing case.
void ExpectAt(const Position& got, const Position& want, int line) {
    EXPECT_EQ(got.book, want.book) << "line " << line;
    EXPECT_EQ(got.chapter, want.chapter) << "line " << line;
    EXPECT_EQ(got.verse, want.verse) << "line " << line;
}

TEST(VerseRefWrapToValid, StepsBackAndForwardAcrossBooks) {
    FakeOwner owner;
    VerseRef ref;
    ref.SetOwner(&owner);
    // A book past 85 becomes Genesis and keeps its chapter and verse.
    ExpectAt(Wrapped(ref, {86, 3, 4}), {1, 3, 4}, __LINE__);
    ExpectAt(Wrapped(ref, {2, 0, 9}), {1, 50, 1}, __LINE__);  // the last chapter of Genesis
    // There is no book before Genesis, so chapter 0 becomes its first chapter instead of a step
    // back.
    ExpectAt(Wrapped(ref, {1, 0, 9}), {1, 1, 1}, __LINE__);
    ExpectAt(Wrapped(ref, {1, 51, 9}), {2, 1, 1}, __LINE__);
    // The step goes to the next book number even though 67 is outside the book range of this
    // reference. After 85 it starts over at Genesis, as the next case shows.
    ExpectAt(Wrapped(ref, {66, 23, 1}), {67, 1, 1}, __LINE__);
    ExpectAt(Wrapped(ref, {85, 4, 1}), {1, 1, 1}, __LINE__);
    ExpectAt(Wrapped(ref, {5, 34, 12}), {5, 34, 12}, __LINE__);  // in range: unchanged

    // With the 73-book canon flag there is no upper bound.
    owner.deuterocanonical = true;
    ExpectAt(Wrapped(ref, {1, 51, 9}), {1, 51, 9}, __LINE__);
    // Only the upper bound is lifted; chapter 0 still goes back to the last chapter of the book
    // before.
    ExpectAt(Wrapped(ref, {2, 0, 9}), {1, 50, 1}, __LINE__);

    // Without a current document only the book is brought back.
    owner.hasDocument = false;
    ExpectAt(Wrapped(ref, {86, 0, 4}), {1, 0, 4}, __LINE__);
    ExpectAt(Wrapped(ref, {1, 51, 9}), {1, 51, 9}, __LINE__);
    VerseRef alone;
    // A reference without an owner behaves like one without a document: the book is corrected, and
    // the zero chapter and verse stay.
    ExpectAt(Wrapped(alone, {90, 0, 0}), {1, 0, 0}, __LINE__);
}

TEST(VerseRefWrapToValid, StepsByBookNumberThroughTheVersification) {
    FakeOwner owner;
    // Genesis and Leviticus only: Exodus has no chapters here.
    const std::vector<std::uint8_t> table = BookTable({{1, {{1, 31}, {2, 25}}}, {3, {{1, 17}}}});
    VerseRef ref(table);
    ref.SetOwner(&owner);
    // Stepping back from Leviticus reaches Exodus, which has no last chapter to land on. The book
    // returns to 3, and chapter 0 and verse 5 stay as they were.
    ExpectAt(Wrapped(ref, {3, 0, 5}), {3, 0, 5}, __LINE__);  // the book is moved back
    // The entry has to follow the book back as well: Leviticus is the second entry of the table.
    EXPECT_EQ(ref.BookIndex(), 2);
    // Genesis has 2 chapters in this table, so the step back lands on chapter 2 and not on the
    // built-in 50.
    ExpectAt(Wrapped(ref, {2, 0, 5}), {1, 2, 1}, __LINE__);
    ExpectAt(Wrapped(ref, {1, 3, 5}), {2, 1, 1}, __LINE__);  // Exodus, though not in the table
    ExpectAt(Wrapped(ref, {3, 1, 5}), {3, 1, 5}, __LINE__);
}

// ---- Number lists ---------------------------------------------------------------------------

TEST(ParseNumberList, FillsSlotsBetweenSeparators) {
    struct Case {
        std::string_view text;
        std::size_t result;
        std::array<std::uint16_t, 3> slots;
    };
    // Marks the slots that a call did not write, which a 0 could not do because an empty field
    // stores 0.
    constexpr std::uint16_t kUntouched = 999;
    // The result is the number of separators passed, not of numbers read, so "7" and the empty
    // text both give 0 and both write the first slot. Full stops and commas both separate. The
    // text with a zero byte has an explicit length so that the part after the byte is passed in,
    // and reading still ends at that byte. 70000 keeps its low 16 bits: 70000 - 65536 = 4464.
    const Case cases[] = {
        {"12.3.45", 2, {12, 3, 45}},
        {"1..2", 2, {1, 0, 2}},
        {"7", 0, {7, kUntouched, kUntouched}},
        {"", 0, {0, kUntouched, kUntouched}},
        {"4,5", 1, {4, 5, kUntouched}},
        {"1.2.3.4", 3, {1, 2, 3}},  // stops at the separator past the last slot
        {std::string_view("1.2\0.3", 6), 1, {1, 2, kUntouched}},
        {"70000", 0, {4464, kUntouched, kUntouched}},  // 16-bit slots
    };
    for (const Case& c : cases) {
        std::array<std::uint16_t, 4> slots;
        slots.fill(kUntouched);
        // Only the first three of the four slots are handed over, so the fourth shows whether
        // anything was written past the end.
        EXPECT_EQ(ParseNumberList(c.text, std::span(slots).first(3)), c.result) << c.text;
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(slots[i], c.slots[i]) << c.text << " slot " << i;
        }
        EXPECT_EQ(slots[3], kUntouched) << c.text;  // nothing past the slots
    }
    // With no slots at all there is nowhere to store even the first number, and the result is 0.
    EXPECT_EQ(ParseNumberList("1.2", {}), 0);
}

}  // namespace
}  // namespace kel
