#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "platform/testing/temp_device_root.h"
#include "store/link_target.h"
#include "store/module_category.h"
#include "store/module_document.h"
#include "store/note_lookup.h"
#include "store/testing/fake_services.h"
#include "tools/module_builder/bible_builder.h"
#include "tools/module_builder/module_header_builder.h"
#include "tools/module_builder/module_index_builder.h"
#include "tools/module_builder/pdb_builder.h"

namespace kel {
namespace {

using builder::BibleBuilder;
using builder::BibleVerse;
using builder::ModuleHeaderBuilder;
using Doc = ModuleDocument;

std::string_view TextOf(std::span<const char> buffer) {
    return std::string_view(buffer.data(), strnlen(buffer.data(), buffer.size()));
}

// Two books: Genesis 1:1-3, 2:1-2 and Exodus 1:1-2; each verse's text names it ("g1.2").
BibleBuilder SmallBible() {
    BibleBuilder bible;
    bible.header.name = "Small";
    const auto add = [&](std::uint8_t book, std::uint8_t chapter, std::uint8_t verse) {
        bible.AddVerse(BibleVerse{book, chapter, verse,
                                  std::string(book == 1 ? "g" : "e") + std::to_string(chapter) +
                                      "." + std::to_string(verse)});
    };
    add(1, 1, 1);
    add(1, 1, 2);
    add(1, 1, 3);
    add(1, 2, 1);
    add(1, 2, 2);
    add(2, 1, 1);
    add(2, 1, 2);
    return bible;
}

// The line ReadText gives for a verse of the small Bible.
std::string SmallLine(int book, int chapter, int verse) {
    return "<v" + std::to_string(book) + "." + std::to_string(chapter) + "." +
           std::to_string(verse) + ">" + (book == 1 ? "g" : "e") + std::to_string(chapter) + "." +
           std::to_string(verse) + "  ";
}

// Services whose personal notes are the verses of a set.
class NotesServices : public FakeServices {
public:
    class VerseNotes final : public NoteLookup {
    public:
        bool OpenNotes(int) override { return true; }
        std::uint16_t NoteRecord(std::uint16_t book, std::uint16_t chapter,
                                 std::uint16_t verse) override {
            return verses.contains({book, chapter, verse}) ? 7 : 0;
        }
        void CloseNotes() override {}
        std::set<std::array<std::uint16_t, 3>> verses;
    };
    NotesServices() { userData.notes = &notes; }
    VerseNotes notes;
};

class ModuleTextTest : public ::testing::Test {
protected:
    std::string Write(const BibleBuilder& bible, std::string_view name = "Bible.pdb") {
        std::string error;
        const auto pdb = bible.Build(error);
        EXPECT_TRUE(pdb) << error;
        const std::string path = "\\" + std::string(name);
        EXPECT_TRUE(pdb && pdb->Write(path));
        return path;
    }

    // A module whose text records (from record 5) hold the texts as they are, each deflated
    // unless raw is set; Genesis's chapters are located at record 5.
    std::string WriteRecords(const std::vector<std::string>& texts, bool raw = false,
                             ModuleHeaderBuilder header = {}) {
        header.firstTextRecord = 5;
        if (!header.chapterTable) {
            header.chapterTable = builder::OneEntryPerBook({1}, 5);
        }
        builder::PdbBuilder pdb(FourCharCode("TEXT"), FourCharCode("KB00"));
        pdb.AddRecord(header.Build());
        pdb.AddRecord(std::string_view("Copyright"));
        while (pdb.RecordCount() < 5) {
            pdb.AddRecord(std::string_view());
        }
        for (const std::string& text : texts) {
            if (raw) {
                pdb.AddRecord(std::string_view(text));
            } else {
                pdb.AddRecord(builder::DeflateRecord(text));
            }
        }
        EXPECT_TRUE(pdb.Write("\\Records.pdb"));
        return "\\Records.pdb";
    }

    // ReadText into a buffer of the given size: the text, or "-" when the read failed.
    std::string Read(Doc& doc, int mode, std::size_t capacity = 400) {
        std::vector<char> buffer(capacity, 'x');
        std::size_t length = 0;
        const bool read = doc.ReadText(mode, buffer, length);
        EXPECT_EQ(length, TextOf(buffer).size());
        return read ? std::string(TextOf(buffer)) : "-";
    }

    static std::string Second(const Doc& doc) {
        return std::to_string(doc.SecondBook()) + "." + std::to_string(doc.SecondChapter()) + "." +
               std::to_string(doc.SecondVerse());
    }

    platform::TempDeviceRoot root_;
    NotesServices services_;
};

// ---- ReadText by mode ---------------------------------------------------------------------------

TEST_F(ModuleTextTest, EachModeReadsItsVerseFromAFreshDocument) {
    struct Case {
        int mode;
        int book, chapter, verse;
        std::string expected;  // "-" when the read fails
    };
    const Case cases[] = {
        {Doc::kReadCurrentVerse, 1, 1, 2, SmallLine(1, 1, 2)},
        {Doc::kReadCurrentVerse, 2, 1, 1, SmallLine(2, 1, 1)},
        {Doc::kReadCurrentVerse, 1, 2, 0, SmallLine(1, 2, 1)},  // verse 0 reads verse 1
        {Doc::kReadCurrentVerse, 1, 1, 9, SmallLine(1, 2, 1)},  // past the chapter: the next
        {99, 1, 1, 3, SmallLine(1, 1, 3)},                      // unknown modes read as 0
        {Doc::kReadFollowingVerse, 1, 1, 2, SmallLine(1, 1, 3)},
        {Doc::kReadFollowingVerse, 1, 1, 3, SmallLine(1, 2, 1)},
        {Doc::kReadFollowingVerse, 1, 2, 2, SmallLine(2, 1, 1)},
        {Doc::kReadPreviousVerse, 1, 1, 3, SmallLine(1, 1, 2)},
        {Doc::kReadPreviousVerse, 1, 2, 1, SmallLine(1, 1, 3)},  // back into the chapter before
        {Doc::kReadPreviousVerse, 2, 1, 1, SmallLine(1, 2, 2)},  // back into the book before
        {Doc::kReadPreviousVerse, 1, 1, 1, "-"},                 // nothing before the first
        {Doc::kReadNextVerse, 1, 1, 1, "-"},                     // no stream loaded yet
        {Doc::kSearchFirstHit, 1, 1, 1, "-"},                    // searches need word indexes
        {Doc::kReadFollowingVerse, 2, 1, 2, "-"},                // nothing after the last
    };
    const std::string path = Write(SmallBible());
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.mode) + " at " + std::to_string(c.book) + "." +
                     std::to_string(c.chapter) + "." + std::to_string(c.verse));
        Doc doc{services_};
        ASSERT_TRUE(doc.Open(path));
        doc.SetReference(static_cast<std::uint16_t>(c.book), static_cast<std::uint16_t>(c.chapter),
                         static_cast<std::uint16_t>(c.verse));
        EXPECT_EQ(Read(doc, c.mode), c.expected);
    }
    EXPECT_TRUE(services_.reporter.messages.empty());
}

// Lines run on from one record into the next; tiny records put every boundary inside a line.
class ModuleTextRecordSizeTest : public ModuleTextTest,
                                 public ::testing::WithParamInterface<std::size_t> {};

TEST_P(ModuleTextRecordSizeTest, ReadsTheWholeTextForwardsAndBackwards) {
    BibleBuilder bible = SmallBible();
    bible.recordTextSize = GetParam();
    Doc doc{services_};
    ASSERT_TRUE(doc.Open(Write(bible)));
    const std::vector<BibleVerse> verses = bible.SortedVerses();

    doc.SetReference(1, 1, 1);
    EXPECT_EQ(Read(doc, Doc::kReadCurrentVerse), SmallLine(1, 1, 1));
    for (std::size_t i = 1; i < verses.size(); ++i) {
        EXPECT_EQ(Read(doc, Doc::kReadNextVerse),
                  SmallLine(verses[i].book, verses[i].chapter, verses[i].verse));
        EXPECT_TRUE(doc.EndedAtLineBreak());
    }
    EXPECT_EQ(Read(doc, Doc::kReadNextVerse), "-");

    // As the verse source scrolls back: each read starts from the verse the last one found.
    doc.SetReference(2, 1, 2);
    EXPECT_EQ(Read(doc, Doc::kReadCurrentVerse), SmallLine(2, 1, 2));
    for (std::size_t i = verses.size() - 1; i-- > 0;) {
        doc.SetReference(doc.SecondBook(), doc.SecondChapter(), doc.SecondVerse());
        EXPECT_EQ(Read(doc, Doc::kReadPreviousVerse),
                  SmallLine(verses[i].book, verses[i].chapter, verses[i].verse));
    }
    doc.SetReference(1, 1, 1);
    EXPECT_EQ(Read(doc, Doc::kReadPreviousVerse), "-");

    for (const BibleVerse& v : verses) {
        doc.SetReference(v.book, v.chapter, v.verse);
        EXPECT_EQ(Read(doc, Doc::kReadCurrentVerse), SmallLine(v.book, v.chapter, v.verse));
    }
    EXPECT_TRUE(services_.reporter.messages.empty());
}

INSTANTIATE_TEST_SUITE_P(RecordSizes, ModuleTextRecordSizeTest,
                         ::testing::Values(builder::kMaxRecordText, 7, 1));

TEST_F(ModuleTextTest, ReadingBackFromAChapterStartMovesTheSecondReferenceBack) {
    Doc doc{services_};
    ASSERT_TRUE(doc.Open(Write(SmallBible())));
    doc.SetReference(1, 2, 1);
    EXPECT_EQ(Read(doc, Doc::kReadPreviousVerse), SmallLine(1, 1, 3));
    EXPECT_EQ(Second(doc), "1.1.3");
    doc.SetReference(2, 1, 1);
    EXPECT_EQ(Read(doc, Doc::kReadPreviousVerse), SmallLine(1, 2, 2));
    EXPECT_EQ(Second(doc), "1.2.2");

    // Mode 5 reads the verse before the second reference.
    doc.SetReference(2, 1, 2);
    doc.SetSecondReference(1, 1, 3);
    EXPECT_EQ(Read(doc, Doc::kReadBeforeSecond), SmallLine(1, 1, 2));
}

TEST_F(ModuleTextTest, TheCurrentReferenceIsMadeValidAndKeptInTheBookList) {
    BibleBuilder bible;
    bible.AddVerse(BibleVerse{40, 1, 1, "m1.1"});
    bible.AddVerse(BibleVerse{41, 1, 1, "k1.1"});
    const std::string path = Write(bible);
    struct Case {
        int book, chapter, verse;
        std::string expected;
    };
    const Case cases[] = {
        {1, 1, 1, "<v40.1.1>m1.1  "},  // not in the book list: its lowest book
        {41, 1, 1, "<v41.1.1>k1.1  "},
        {0, 5, 5, "<v40.1.1>m1.1  "},     // book 0 is 1:1:1, then the list's lowest book
        {41, 200, 3, "<v41.1.1>k1.1  "},  // chapter 200 is chapter 1, verse 1
        {41, 1, 250, "<v41.1.1>k1.1  "},  // verse 250 is verse 1
    };
    for (const Case& c : cases) {
        Doc doc{services_};
        ASSERT_TRUE(doc.Open(path));
        doc.SetReference(static_cast<std::uint16_t>(c.book), static_cast<std::uint16_t>(c.chapter),
                         static_cast<std::uint16_t>(c.verse));
        EXPECT_EQ(Read(doc, Doc::kReadCurrentVerse), c.expected) << c.book;
    }
    // The book-list check runs once: afterwards a book outside the list is read as asked.
    Doc doc{services_};
    ASSERT_TRUE(doc.Open(path));
    doc.SetReference(41, 1, 1);
    Read(doc, Doc::kReadCurrentVerse);
    doc.SetReference(1, 1, 1);
    EXPECT_EQ(Read(doc, Doc::kReadCurrentVerse), "-");  // book 1 is below the first book, 40
}

TEST_F(ModuleTextTest, AChapterNoRecordHoldsCannotBeLocated) {
    Doc doc{services_};
    ASSERT_TRUE(doc.Open(Write(SmallBible())));
    doc.SetReference(1, 7, 1);
    std::vector<char> buffer(100);
    std::size_t length = 0;
    EXPECT_FALSE(doc.ReadText(Doc::kReadCurrentVerse, buffer, length));
    EXPECT_EQ(TextOf(buffer), "cannot locate reference [e0041] Gen 7:1  ");
    EXPECT_EQ(length, TextOf(buffer).size());
    EXPECT_TRUE(services_.reporter.messages.empty());
}

TEST_F(ModuleTextTest, TheScrollOverlapIsAppliedOnceForThePane) {
    Doc doc{services_};
    doc.SetPaneIndex(2);
    ASSERT_TRUE(doc.Open(Write(SmallBible())));
    doc.SetReference(1, 1, 1);
    Read(doc, Doc::kReadCurrentVerse);
    Read(doc, Doc::kReadNextVerse);
    EXPECT_EQ(services_.navigator.overlapPanes, std::vector<int>{2});

    BibleBuilder off = SmallBible();
    off.header.overlapSwitch = 1;
    Doc other{services_};
    ASSERT_TRUE(other.Open(Write(off, "Off.pdb")));
    Read(other, Doc::kReadCurrentVerse);
    EXPECT_EQ(services_.navigator.overlapPanes.size(), 1u);
}

TEST_F(ModuleTextTest, AModuleOfPlainTextRecordsGivesNoVerseText) {
    ModuleHeaderBuilder header;
    header.compression = 6;
    Doc doc{services_};
    ASSERT_TRUE(doc.Open(WriteRecords({"<v1.1.1>plain\n"}, true, header)));
    doc.SetReference(1, 1, 1);
    EXPECT_EQ(Read(doc, Doc::kReadCurrentVerse), "-");
    EXPECT_TRUE(doc.EndedAtLineBreak());
}

// ---- Long lines ---------------------------------------------------------------------------------

TEST_F(ModuleTextTest, ALongLineReadBackwardsComesInPiecesFromItsEnd) {
    BibleBuilder bible;
    bible.AddVerse(BibleVerse{1, 1, 1, "first"});
    bible.AddVerse(BibleVerse{1, 1, 2, "one two three four five six seven eight nine ten"});
    bible.AddVerse(BibleVerse{1, 1, 3, "last"});
    Doc doc{services_};
    ASSERT_TRUE(doc.Open(Write(bible)));
    doc.SetReference(1, 1, 3);
    // Room for 20 characters and the two blanks.
    EXPECT_EQ(Read(doc, Doc::kReadPreviousVerse, 23), "seven eight nine ten  ");
    EXPECT_FALSE(doc.EndedAtLineBreak());
    EXPECT_EQ(Read(doc, Doc::kReadKeptRest, 23), "three four five six  ");
    EXPECT_FALSE(doc.EndedAtLineBreak());
    EXPECT_EQ(Read(doc, Doc::kReadKeptRest, 23), "<v1.1.2>one two  ");
    EXPECT_TRUE(doc.EndedAtLineBreak());
    // Without a rest, mode 4 after a read that ended at a line feed reads the verse before the
    // second reference.
    EXPECT_EQ(Read(doc, Doc::kReadKeptRest, 23), "<v1.1.1>first  ");
}

TEST_F(ModuleTextTest, ALongLineReadForwardsComesInPiecesFromItsStart) {
    BibleBuilder bible;
    bible.AddVerse(BibleVerse{1, 1, 1, "one two three four five six"});
    bible.AddVerse(BibleVerse{1, 1, 2, "next"});
    Doc doc{services_};
    ASSERT_TRUE(doc.Open(Write(bible)));
    doc.SetReference(1, 1, 1);
    // 30 bytes: a blank ends a piece once fewer than 20 of the 28 left for text remain.
    EXPECT_EQ(Read(doc, Doc::kReadCurrentVerse, 30), "<v1.1.1>one  ");
    EXPECT_FALSE(doc.EndedAtLineBreak());
    EXPECT_EQ(Read(doc, Doc::kReadKeptRest, 30), " two three  ");  // mode 4 goes on like mode 1
    EXPECT_EQ(Read(doc, Doc::kReadNextVerse, 30), " four five  ");
    EXPECT_EQ(Read(doc, Doc::kReadNextVerse, 30), " six  ");
    EXPECT_TRUE(doc.EndedAtLineBreak());
}

// ---- ReadOneVerse -------------------------------------------------------------------------------

TEST_F(ModuleTextTest, ReadOneVerseKeepsTagsWholeAndEndsPiecesEarly) {
    struct Case {
        std::string text;
        std::size_t capacity;
        std::vector<std::string> pieces;  // "|" after a piece that ended at a line feed
    };
    const Case cases[] = {
        {"plain line\nnext\n", 100, {"plain line|", "next|"}},
        // A blank ends a piece when fewer than 20 bytes are left.
        {"aaaa bbbb cccc\n", 22, {"aaaa", " bbbb", " cccc|"}},
        // A formatting tag and its content go together, and wait for the next piece.
        {"xy<fg>ab cd</fg>\n", 16, {"xy", "<fg>ab cd</fg>|"}},
        {"<fg>a</fg> b\n", 100, {"<fg>a</fg> b|"}},
        // Another closing name keeps it open; a line feed inside completes it.
        {"<b>bold</i>x\nnext\n", 100, {"<b>bold</i>x|", "next|"}},
        // "<3" is no tag: text, whose '<' ends a piece when fewer than 40 bytes are left.
        {"<3 is text\n", 100, {"<3 is text|"}},
        {"a<3 bc\n", 30, {"a", "<3 bc|"}},
        // A name of 15 letters is a tag, one of 16 is not.
        {"y<abcdefghijklmno>\n", 30, {"y<abcdefghijklmno>|"}},
        {"y<abcdefghijklmnop>\n", 30, {"y", "<abcdefghijklmnop>|"}},
        // Blanks before and inside a name are passed over.
        {"< f g >x</fg>\n", 100, {"< f g >x</fg>|"}},
        // A tag larger than the whole buffer is given cut, and reading goes on behind it.
        {"<a=0123456789012345678901234567890123456789>tail\n",
         20,
         {"<a=0123456789012345", "tail|"}},
        {"<xs=0123456789012345678901234567890123456789>tail\nnext\n",
         20,
         {"<xs=012345678901234|", "next|"}},
        // Control characters are dropped, a carriage return kept.
        {std::string("a\x01"
                     "b\rc\n"),
         100,
         {"ab\rc|"}},
        // The last line of the text gets a line feed.
        {"no line feed", 100, {"no line feed|"}},
    };
    // The text in one record, and cut into records of a few characters: plain text and tags
    // that a record boundary cuts read as they do in one record.
    for (const Case& c : cases) {
        for (const std::size_t cut : {std::size_t{0}, std::size_t{1}, std::size_t{2},
                                      std::size_t{3}, std::size_t{7}}) {
            SCOPED_TRACE(c.text + " cut " + std::to_string(cut));
            std::vector<std::string> records;
            for (std::size_t at = 0; at < c.text.size(); at += cut == 0 ? c.text.size() : cut) {
                records.push_back(c.text.substr(at, cut == 0 ? std::string::npos : cut));
            }
            Doc doc{services_};
            ASSERT_TRUE(doc.Open(WriteRecords(records)));
            ASSERT_TRUE(doc.LoadVerseRecord(5));
            std::vector<std::string> pieces;
            std::vector<char> buffer(c.capacity);
            for (int i = 0; i < 10; ++i) {
                const std::ptrdiff_t n = doc.ReadOneVerse(buffer);
                if (n <= 0) {
                    break;
                }
                const std::string piece(TextOf(buffer));
                EXPECT_EQ(static_cast<std::size_t>(n),
                          piece.size() + (doc.EndedAtLineBreak() ? 1 : 0));
                pieces.push_back(piece + (doc.EndedAtLineBreak() ? "|" : ""));
            }
            EXPECT_EQ(pieces, c.pieces);
            EXPECT_EQ(doc.ReadOneVerse(buffer), -1);  // the stream ended and is no longer loaded
        }
    }
}

TEST_F(ModuleTextTest, ReadOneVerseGoesOnWithABufferOfOneCharacter) {
    Doc doc{services_};
    ASSERT_TRUE(doc.Open(WriteRecords({"<b>x</b>a\n"})));
    ASSERT_TRUE(doc.LoadVerseRecord(5));
    std::vector<char> buffer(2);
    std::vector<std::string> pieces;
    std::vector<std::ptrdiff_t> results;
    for (int i = 0; i < 10 && (results.empty() || results.back() >= 0); ++i) {
        results.push_back(doc.ReadOneVerse(buffer));
        pieces.emplace_back(TextOf(buffer));
    }
    // The tag is given cut to what fits, and reading goes on behind it.
    EXPECT_EQ(results, (std::vector<std::ptrdiff_t>{1, 2, 0, -1}));
    EXPECT_EQ(pieces, (std::vector<std::string>{"<", "a", "", ""}));
}

// ---- The character stream -----------------------------------------------------------------------

TEST_F(ModuleTextTest, TheStreamRunsAcrossRecordsBothWays) {
    Doc doc{services_};
    ASSERT_TRUE(doc.Open(WriteRecords({"ab", "", "c\nd"})));
    ASSERT_TRUE(doc.LoadTextRecord(5));
    char c = 0;
    int boundary = 0;
    std::string forward;
    ASSERT_TRUE(doc.PeekStreamChar(c, boundary));
    forward += c;
    while (doc.StepStreamForward(c, boundary) && boundary == Doc::kInsideText) {
        forward += c;
    }
    // The empty record is passed over, a line feed is supplied at the end.
    EXPECT_EQ(forward, "abc\nd\n");
    EXPECT_EQ(boundary, Doc::kPastTextEnd);
    EXPECT_FALSE(doc.PeekStreamChar(c, boundary));
    EXPECT_FALSE(doc.StepStreamForward(c, boundary));

    std::string backward;
    while (doc.StepStreamBack(c, boundary) && boundary == Doc::kInsideText) {
        backward += c;
    }
    EXPECT_EQ(backward, "\nd\ncba");
    EXPECT_EQ(boundary, Doc::kAtTextStart);
    EXPECT_EQ(c, '\0');
    EXPECT_FALSE(doc.StepStreamBack(c, boundary));
    ASSERT_TRUE(doc.StepStreamForward(c, boundary));
    EXPECT_EQ(c, 'a');

    // SeekTextRecord keeps the position inside the record's text.
    ASSERT_TRUE(doc.SeekTextRecord(7, 1000));
    EXPECT_EQ(doc.CurrentPlace(), (Doc::StreamPlace{7, 4}));
    ASSERT_TRUE(doc.SeekTextRecord(7, 2));
    ASSERT_TRUE(doc.PeekStreamChar(c, boundary));
    EXPECT_EQ(c, 'd');
}

TEST_F(ModuleTextTest, RecordZeroIsRefusedAndTheFirstTextRecordRead) {
    Doc doc{services_};
    ASSERT_TRUE(doc.Open(WriteRecords({"first", "second"})));
    bool beforeFirst = true;
    ASSERT_TRUE(doc.LoadTextRecord(0, &beforeFirst));
    ASSERT_EQ(services_.reporter.messages.size(), 1u);
    EXPECT_EQ(services_.reporter.messages[0].code, 48);
    EXPECT_EQ(services_.reporter.messages[0].text, "Invalid record number [e0048].");
    EXPECT_EQ(services_.reporter.messages[0].caption, " ");
    EXPECT_FALSE(beforeFirst);
    EXPECT_EQ(doc.CurrentPlace(), (Doc::StreamPlace{5, 0}));

    ASSERT_TRUE(doc.LoadTextRecord(3, &beforeFirst));
    EXPECT_TRUE(beforeFirst);
    EXPECT_EQ(doc.CurrentPlace(), (Doc::StreamPlace{5, 0}));
    EXPECT_FALSE(doc.LoadTextRecord(9));  // past the last record
}

TEST_F(ModuleTextTest, ARecordThatCannotBeInflatedIsReported) {
    Doc doc{services_};
    const std::string path = WriteRecords({"not a zlib stream"}, true);
    ASSERT_TRUE(doc.Open(path));
    doc.SetReference(1, 1, 1);
    EXPECT_EQ(Read(doc, Doc::kReadCurrentVerse), "-");
    ASSERT_EQ(services_.reporter.messages.size(), 1u);
    EXPECT_EQ(services_.reporter.messages[0].code, 16);
    EXPECT_EQ(services_.reporter.messages[0].text,
              "Cannot read this database version [e0016] - (possible bad download or install).");
    EXPECT_EQ(services_.reporter.messages[0].caption, path);
}

TEST_F(ModuleTextTest, OldHeadersSubstituteFontCharacters) {
    ModuleHeaderBuilder header;
    header.version = 10;
    header.substitutionCount = 3;
    // (replacement, original): 0x10 becomes 'Q', 0x11 becomes 'R'; 'A' is outside 14 to 30.
    header.substitutions = {{'Q', 0x10}, {'R', 0x11}, {'Z', 'A'}};
    Doc doc{services_};
    ASSERT_TRUE(doc.Open(WriteRecords({"<v1.1.1>a\x10"
                                       "b\x11"
                                       "cA\n"},
                                      false, header)));
    doc.SetReference(1, 1, 1);
    EXPECT_EQ(Read(doc, Doc::kReadCurrentVerse), "<v1.1.1>aQbRcA  ");

    // Version 11 headers have no substitution.
    header.version = 11;
    doc.Close();
    ASSERT_TRUE(doc.Open(WriteRecords({"<v1.1.1>a\x10"
                                       "b\n"},
                                      false, header)));
    doc.SetReference(1, 1, 1);
    EXPECT_EQ(Read(doc, Doc::kReadCurrentVerse), "<v1.1.1>ab  ");  // 0x10 is dropped as a control
}

TEST_F(ModuleTextTest, VersionsEightAndNineStartTheirTextAtRecordOne) {
    BibleBuilder bible = SmallBible();
    bible.header.version = 8;
    Doc doc{services_};
    ASSERT_TRUE(doc.Open(Write(bible)));
    EXPECT_EQ(doc.FirstVerseRecord(), 1);
    doc.SetReference(1, 2, 2);
    EXPECT_EQ(Read(doc, Doc::kReadCurrentVerse), SmallLine(1, 2, 2));
    doc.SetReference(2, 1, 1);
    EXPECT_EQ(Read(doc, Doc::kReadPreviousVerse), SmallLine(1, 2, 2));
}

// ---- Headings and missing verses when reading back ----------------------------------------------

TEST_F(ModuleTextTest, ReadingBackPassesHeadingsAndMissingVerses) {
    // Chapter 2 has no verse 2, chapter 3 no verse 1; with or without heading lines (verse 0).
    const std::string headings =
        "bb 01001\n<v1.1.1>a\n<v1.1.2>b\n"
        "<v1.2.0>heading 2\n<v1.2.1>c\n<v1.2.3>d\n"
        "<v1.3.0>heading 3\n<v1.3.2>e\n";
    const std::string plain = "bb 01001\n<v1.1.1>a\n<v1.1.2>b\n<v1.2.1>c\n<v1.2.3>d\n<v1.3.2>e\n";
    struct Case {
        const std::string* text;
        int chapter, verse;
        std::string expected;
    };
    const Case cases[] = {
        {&headings, 2, 3, "<v1.2.1>c  "},  // the line before holds a verse
        {&headings, 2, 1, "<v1.1.2>b  "},  // past the heading, which the chapter's first read gave
        {&headings, 2, 2, "<v1.2.1>c  "},  // a missing verse: the lower one seen
        {&headings, 3, 1, "<v1.2.3>d  "},  // a missing first verse: the verse before the chapter
        {&plain, 2, 3, "<v1.2.1>c  "},    {&plain, 2, 2, "<v1.2.1>c  "},
        {&plain, 3, 1, "<v1.2.3>d  "},    {&plain, 2, 1, "<v1.1.2>b  "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.chapter) + ":" + std::to_string(c.verse) +
                     (c.text == &plain ? " without headings" : ""));
        Doc doc{services_};
        ASSERT_TRUE(doc.Open(WriteRecords({*c.text})));
        doc.SetReference(1, static_cast<std::uint16_t>(c.chapter),
                         static_cast<std::uint16_t>(c.verse));
        EXPECT_EQ(Read(doc, Doc::kReadPreviousVerse), c.expected);
    }
}

// ---- Chapter locations --------------------------------------------------------------------------

// The first record FindChapterIndex gives for a chapter.
struct ChapterRecordCase {
    std::uint16_t book, chapter, record;
};

void ExpectChapterRecords(Doc& doc, std::span<const ChapterRecordCase> cases) {
    for (const ChapterRecordCase& c : cases) {
        EXPECT_EQ(doc.FindChapterIndex(c.book, c.chapter), c.record) << c.book << "." << c.chapter;
    }
}

TEST_F(ModuleTextTest, FindChapterIndexWalksTheChapterList) {
    ModuleHeaderBuilder header;
    // Genesis 1 at record 5, 2 at 5, 3 at 7; Exodus 1 at 7; then Exodus 2 some 300 records on.
    header.chapterList = {255, 1, 1, 6, 2, 1, 3, 3, 255, 2, 1, 1, 2, 201, 3, 101, 0, 4, 1};
    Doc doc{services_};
    ASSERT_TRUE(doc.Open(WriteRecords({"x"}, false, header)));
    const ChapterRecordCase cases[] = {
        {1, 1, 5},
        {1, 2, 5},
        {1, 3, 7},
        {2, 1, 7},
        {2, 2, 207},  // past 255: the running record is not cut to a byte
        {2, 3, 307},
        {1, 4, Doc::kNoRecord},
        {3, 1, Doc::kNoRecord},
        {2, 4, Doc::kNoRecord},  // the 0 byte ends the list
    };
    ExpectChapterRecords(doc, cases);
    // A list cut short ends the walk.
    header.chapterList = {255, 1, 1, 6, 2};
    doc.Close();
    ASSERT_TRUE(doc.Open(WriteRecords({"x"}, false, header)));
    EXPECT_EQ(doc.FindChapterIndex(1, 1), 5);
    EXPECT_EQ(doc.FindChapterIndex(1, 2), Doc::kNoRecord);
}

TEST_F(ModuleTextTest, FindChapterIndexReadsTheChapterTable) {
    ModuleHeaderBuilder header;
    ChapterTable table{};
    // Psalms: chapters 1 on at record 5, 10 on at 8, 30 on at 9 (the high bits are not the
    // record's); Proverbs starts at chapter 12.
    table[0] = {5, 19, 1};
    table[1] = {0x3008, 19, 10};
    table[2] = {9, 19, 30};
    table[3] = {11, 20, 12};
    header.chapterTable = table;
    Doc doc{services_};
    ASSERT_TRUE(doc.Open(WriteRecords({"x"}, false, header)));
    const ChapterRecordCase cases[] = {
        {19, 1, 5},
        {19, 9, 5},
        {19, 10, 8},
        {19, 29, 8},
        {19, 30, 9},
        {19, 150, 9},
        {20, 5, 11},               // a chapter below 10: the book's first entry
        {20, 11, Doc::kNoRecord},  // the book's first entry starts after it
        {20, 12, 11},
        {21, 1, Doc::kNoRecord},
    };
    ExpectChapterRecords(doc, cases);
}

TEST_F(ModuleTextTest, BothChapterLocationsOfTheBuilderFindEveryChapter) {
    // Psalms-like: 40 chapters of 30 long verses each, in small records.
    for (const auto layout : {builder::ChapterLayout::kTable, builder::ChapterLayout::kList}) {
        BibleBuilder bible;
        bible.layout = layout;
        bible.recordTextSize = 500;
        for (std::uint8_t chapter = 1; chapter <= 40; ++chapter) {
            for (std::uint8_t verse = 1; verse <= 30; ++verse) {
                bible.AddVerse(BibleVerse{19, chapter, verse, std::string(20, 'x')});
            }
        }
        Doc doc{services_};
        ASSERT_TRUE(doc.Open(Write(bible)));
        for (std::uint8_t chapter = 1; chapter <= 40; ++chapter) {
            doc.SetReference(19, chapter, 30);
            EXPECT_EQ(Read(doc, Doc::kReadCurrentVerse),
                      "<v19." + std::to_string(chapter) + ".30>" + std::string(20, 'x') + "  ");
        }
    }
}

// ---- Personal notes -----------------------------------------------------------------------------

TEST_F(ModuleTextTest, AVerseWithAPersonalNoteGetsTheNoteMarker) {
    struct Case {
        bool shown;
        bool noted;
        std::string expected;
    };
    const Case cases[] = {
        {true, true, "<pnote> g1.2  "},
        {true, false, SmallLine(1, 1, 2)},
        {false, true, SmallLine(1, 1, 2)},
    };
    const std::string path = Write(SmallBible());
    for (const Case& c : cases) {
        services_.display.showPersonalNotes = c.shown;
        services_.notes.verses.clear();
        if (c.noted) {
            services_.notes.verses.insert({1, 1, 2});
        }
        Doc doc{services_};
        ASSERT_TRUE(doc.Open(path));
        doc.SetReference(1, 1, 2);
        EXPECT_EQ(Read(doc, Doc::kReadCurrentVerse), c.expected);
        doc.SetReference(1, 1, 1);
        EXPECT_EQ(Read(doc, Doc::kReadFollowingVerse), c.expected);  // through ReadVerses
    }
}

TEST_F(ModuleTextTest, MarkPersonalNoteRewritesOnlyVerseMarkers) {
    services_.display.showPersonalNotes = true;
    services_.notes.verses.insert({43, 3, 16});
    Doc doc{services_};
    doc.SetSecondReference(43, 3, 16);
    const auto mark = [&](std::string text) {
        std::vector<char> line(text.begin(), text.end());
        line.push_back('\0');
        doc.MarkPersonalNote(line);
        return std::string(TextOf(line));
    };
    EXPECT_EQ(mark("<v43.3.16>For God"), "<pnote>   For God");
    EXPECT_EQ(mark("<v1.1.1>x"), "<pnote> x");
    EXPECT_EQ(mark("<v43.3.1"), "<pnote> ");  // no '>': blanks to the end
    EXPECT_EQ(mark("<v4>x"), "<v4>x");        // too short to hold the note marker
    EXPECT_EQ(mark("<va.b.c>x"), "<va.b.c>x");
    EXPECT_EQ(mark("bb 43003"), "bb 43003");
}

TEST(ModuleTextNames, FormattingTagsAndVerseStarts) {
    for (const char* name : {"b", "bc", "c",  "ch", "fc", "fg", "fh", "fr", "ft", "h",
                             "i", "j",  "xa", "xb", "xf", "xg", "xh", "xm", "xn", "xs"}) {
        EXPECT_TRUE(ModuleDocument::IsFormattingTag(name)) << name;
    }
    for (const char* name : {"", "a", "v", "br", "B", "xs1", "fx", "p"}) {
        EXPECT_FALSE(ModuleDocument::IsFormattingTag(name)) << name;
    }
    EXPECT_TRUE(ModuleDocument::IsVerseStartText("<v1.1.1>"));
    EXPECT_TRUE(ModuleDocument::IsVerseStartText("bb 01001"));
    EXPECT_FALSE(ModuleDocument::IsVerseStartText("b 01001"));
    EXPECT_FALSE(ModuleDocument::IsVerseStartText("<p>"));
}

// ---- Word-compressed modules --------------------------------------------------------------------

// A search engine that answers with a fixed text and records what it was asked.
class FakeSearchEngine : public ModuleSearchEngine {
public:
    struct Log {
        std::vector<SearchEngineReadState> states;
        std::vector<int> modes;
        std::vector<std::string> calls;
        bool stepBackOnce = false;
    };
    // The log of the engines the factory makes.
    static Log* log;

    // Makes the fakes for the documents of a test.
    class Factory final : public SearchEngineFactory {
    public:
        std::unique_ptr<ModuleSearchEngine> MakeSearchEngine(ModuleDocument&) override {
            return std::make_unique<FakeSearchEngine>();
        }
    };

    void UnloadDictionaries() override {}
    std::optional<std::size_t> MeasureRecordText(std::uint16_t, std::uint16_t,
                                                 std::size_t) override {
        return std::nullopt;
    }
    bool ReadOrSearchVerses(std::string_view moduleName, int mode, std::span<char> out,
                            std::size_t& length) override {
        log->calls.push_back("verses " + std::string(moduleName));
        log->states.push_back(readState_);
        log->modes.push_back(mode);
        stepped_ = log->stepBackOnce;
        log->stepBackOnce = false;
        std::snprintf(out.data(), out.size(), "verse %u.%u.%u", unsigned{readState_.book},
                      unsigned{readState_.chapter}, unsigned{readState_.verse});
        length = std::strlen(out.data());
        readState_.secondBook = readState_.book;
        readState_.secondChapter = readState_.chapter;
        readState_.secondVerse = readState_.verse;
        readState_.readState = {7, 8, 9};
        return true;
    }
    bool SearchRecords(int mode, std::span<const std::string>, std::uint16_t first,
                       std::uint32_t end, std::uint32_t units) override {
        log->calls.push_back("records " + std::to_string(mode) + " " + std::to_string(first) + " " +
                             std::to_string(end) + " " + std::to_string(units));
        return true;
    }
    bool SearchModuleList(std::span<const std::string> modules) override {
        log->calls.push_back("list " + std::to_string(modules.size()));
        return true;
    }
    bool DecodeRecordText(std::string_view, int purpose, std::span<char> out, std::size_t& length,
                          std::uint16_t dictionary, std::uint16_t record, std::uint32_t index,
                          std::size_t byteLimit) override {
        log->calls.push_back("decode " + std::to_string(purpose) + " " +
                             std::to_string(dictionary) + " " + std::to_string(record) + " " +
                             std::to_string(index) + " " + std::to_string(byteLimit));
        std::snprintf(out.data(), out.size(), "page %u", unsigned{record});
        length = std::strlen(out.data());
        return true;
    }
    bool VerseEnded() const override { return false; }
    bool SteppedBackIntoPreviousChapter() const override { return stepped_; }
    bool WantsScrollOverlap() const override { return true; }

private:
    bool stepped_ = false;
};

FakeSearchEngine::Log* FakeSearchEngine::log = nullptr;

class WordCompressedTextTest : public ModuleTextTest {
protected:
    WordCompressedTextTest() {
        FakeSearchEngine::log = &log_;
        services_.hooks.searchEngines = &factory_;
        services_.hooks.decoration = &decoration_;
    }
    ~WordCompressedTextTest() override { FakeSearchEngine::log = nullptr; }
    std::string WriteWordModule(std::uint16_t compression) {
        ModuleHeaderBuilder header;
        header.compression = compression;
        header.overlapSwitch = 1;
        header.textRecordCount = 3;
        header.wordIndexParameter = 5000;
        header.firstDictionaryRecord = 4;
        return WriteRecords({"a", "b", "c"}, true, header);
    }

    FakeSearchEngine::Log log_;
    FakeSearchEngine::Factory factory_;
    RecordingDecoration decoration_;
};

TEST_F(WordCompressedTextTest, VersesOfCompressionFiveAreReadByTheSearchEngine) {
    Doc doc{services_};
    doc.SetPaneIndex(1);
    ASSERT_TRUE(doc.Open(WriteWordModule(5)));
    doc.SetReference(1, 2, 3);
    doc.SetSecondReference(1, 2, 2);
    EXPECT_EQ(Read(doc, Doc::kReadCurrentVerse), "verse 1.2.3  ");
    ASSERT_EQ(log_.states.size(), 1u);
    EXPECT_EQ(log_.calls[0], "verses \\Records.pdb");
    EXPECT_EQ(log_.states[0].secondVerse, 2);
    EXPECT_EQ(Second(doc), "1.2.3");  // taken back from the engine
    EXPECT_EQ(services_.search.pendingVerseValidations, 1);
    EXPECT_FALSE(doc.EndedAtLineBreak());  // the engine's verse end
    // The module has no Strong's numbers and the engine asks for the overlap.
    EXPECT_EQ(services_.navigator.overlapPanes, std::vector<int>{1});

    std::vector<char> buffer(10);
    std::size_t length = 0;
    const std::vector<std::string> modules = {"A", "B"};
    EXPECT_TRUE(doc.ReadText(Doc::kSearchListHits, buffer, length, modules));
    EXPECT_EQ(log_.calls.back(), "list 2");
}

TEST_F(WordCompressedTextTest, AStepBackIntoThePreviousChapterReadsTheVerseBefore) {
    log_.stepBackOnce = true;
    Doc doc{services_};
    ASSERT_TRUE(doc.Open(WriteWordModule(5)));
    doc.SetReference(1, 2, 1);
    EXPECT_EQ(Read(doc, Doc::kReadPreviousVerse), "verse 1.1.31  ");  // Genesis 1 has 31 verses
    ASSERT_EQ(log_.modes.size(), 2u);
    EXPECT_EQ(log_.modes[1], Doc::kReadCurrentVerse);
}

TEST_F(WordCompressedTextTest, CompressionEightSearchesItsTextRecords) {
    Doc doc{services_};
    ASSERT_TRUE(doc.Open(WriteWordModule(8)));
    doc.SetReference(1, 1, 1);
    EXPECT_EQ(Read(doc, Doc::kSearchFirstHit), "  ");
    EXPECT_EQ(log_.calls.back(), "records 7 5 8 5000");
    EXPECT_EQ(Read(doc, Doc::kReadCurrentVerse), "-");  // only searches here

    std::vector<char> page(50);
    std::size_t length = 0;
    bool overflow = true;
    ASSERT_TRUE(doc.ReadEBookRecord(7, page, length, true, overflow));
    EXPECT_EQ(TextOf(page), "page 7");
    EXPECT_EQ(log_.calls.back(), "decode 1 4 7 2 0");
    ASSERT_EQ(decoration_.decorated.size(), 1u);
    EXPECT_EQ(decoration_.decorated[0], (std::pair<std::uint16_t, std::string>{7, "page 7"}));
    EXPECT_FALSE(overflow);
}

TEST_F(ModuleTextTest, WordCompressedModulesGiveNoTextWithoutASearchEngine) {
    ModuleHeaderBuilder header;
    header.compression = 5;
    Doc doc{services_};
    ASSERT_TRUE(doc.Open(WriteRecords({"a"}, true, header)));
    doc.SetReference(1, 1, 1);
    EXPECT_EQ(Read(doc, Doc::kReadCurrentVerse), "-");
    EXPECT_EQ(doc.SearchEngine(), nullptr);
    EXPECT_TRUE(doc.EndedAtLineBreak());
}

// ---- E-book records -----------------------------------------------------------------------------

TEST_F(ModuleTextTest, EBookRecordsAreCopiedOrDecoded) {
    ModuleHeaderBuilder header;
    header.documentId = 51;
    Doc doc{services_};
    ASSERT_TRUE(
        doc.Open(WriteRecords({"Chapter one text", std::string(16381, 'y')}, false, header)));
    std::vector<char> page(8);
    std::size_t length = 0;
    bool overflow = false;
    ASSERT_TRUE(doc.ReadEBookRecord(5, page, length, true, overflow));
    EXPECT_EQ(TextOf(page), "Chapter");
    EXPECT_EQ(length, 7u);
    EXPECT_TRUE(overflow);
    EXPECT_EQ(doc.LastEBookRecord(), 5);
    EXPECT_EQ(doc.LastEBookLength(), 7);

    std::vector<char> large(100);
    ASSERT_TRUE(doc.ReadEBookRecord(5, large, length, true, overflow));
    EXPECT_EQ(TextOf(large), "Chapter one text");
    EXPECT_FALSE(overflow);

    // Without decoding: the stored bytes, as many as fit.
    ASSERT_TRUE(doc.ReadEBookRecord(1, large, length, false, overflow));
    EXPECT_EQ(std::string(large.data(), length), "Copyright");
    ASSERT_TRUE(doc.ReadEBookRecord(5, page, length, false, overflow));
    EXPECT_EQ(length, 7u);
    EXPECT_TRUE(overflow);

    // A record that decodes to more than 16380 bytes, and bytes that are no zlib stream.
    EXPECT_FALSE(doc.ReadEBookRecord(6, large, length, true, overflow));
    EXPECT_EQ(TextOf(large), "eBook buffer too small [e0046]: \\Records.pdb");
    EXPECT_FALSE(doc.ReadEBookRecord(1, large, length, true, overflow));
    EXPECT_EQ(TextOf(large), " ");
    EXPECT_FALSE(doc.ReadEBookRecord(40, large, length, true, overflow));  // no such record
}

TEST_F(ModuleTextTest, EBookPageTextsOfFailures) {
    EXPECT_EQ(ModuleDocument::EBookInflateFailureText(-5, "\\b.pdb"),
              "eBook buffer too small [e0046]: \\b.pdb");
    EXPECT_EQ(ModuleDocument::EBookInflateFailureText(-3, "\\b.pdb"), " ");
    EXPECT_EQ(ModuleDocument::EBookInflateFailureText(-2, "\\b.pdb"),
              "Cannot read eBook file [e0047]: or old database \\b.pdb");

    // Plain records are copied; compression 5 has no e-book records.
    ModuleHeaderBuilder header;
    header.compression = 6;
    Doc doc{services_};
    ASSERT_TRUE(doc.Open(WriteRecords({"plain page"}, true, header)));
    std::vector<char> page(100);
    std::size_t length = 0;
    bool overflow = false;
    ASSERT_TRUE(doc.ReadEBookRecord(5, page, length, true, overflow));
    EXPECT_EQ(TextOf(page), "plain page");
    header.compression = 5;
    doc.Close();
    ASSERT_TRUE(doc.Open(WriteRecords({"words"}, true, header)));
    ASSERT_TRUE(doc.ReadEBookRecord(5, page, length, true, overflow));
    EXPECT_EQ(TextOf(page), "eBook wrong comp type [e0048]: \\Records.pdb");
}

// A dictionary e-book: its entries located through the location index, the second running on
// into the next record, the last running to the end of the text.
TEST_F(ModuleTextTest, EBookEntriesAreReadUpToTheNextAnchor) {
    const std::string first = "<a>Aaron</a> first high priest. <a>Abel</a> second son";
    const std::string second = " of Adam. <a>Cain</a> the elder.";
    builder::IndexedModuleBuilder module;
    module.header.documentId = 51;
    module.header.secondFlags = 1u << 4;  // a location index
    module.textRecords = {builder::DeflateRecord(first), builder::DeflateRecord(second)};
    const auto abel = static_cast<std::uint16_t>(first.find("<a>Abel"));
    const auto cain = static_cast<std::uint16_t>(second.find("<a>Cain"));
    const auto write = [&](std::uint16_t text) {
        module.locationIndex = builder::BuildLocationIndex({{"Aaron", text, 0},
                                                            {"Abel", text, abel},
                                                            {"Cain", std::uint16_t(text + 1), cain},
                                                            {"Far", 900, 0},
                                                            {"Bad", 1, 0}});
        EXPECT_TRUE(module.Write("\\Dictionary.pdb"));
    };
    write(0);
    const std::uint16_t text = module.LaidOutHeader().firstTextRecord;
    write(text);

    struct Case {
        std::string key;
        std::string before;
        std::size_t capacity;
        std::uint32_t startCount;
        bool read;
        std::string expected;
        std::uint32_t counted;
        bool handedOn;
    };
    const Case cases[] = {
        {"Aaron", "", 100, 0, true, "<a>Aaron</a> first high priest. ", 33, false},
        {"Abel", "", 100, 0, true, "<a>Abel</a> second son of Adam. ", 33, false},
        {"Abel", "", 100, 5, true, "el</a> second son of Adam. ", 33, false},
        {"Aaron", "X ", 100, 0, true, "X <a>Aaron</a> first high priest. ", 33, false},
        {"Aaron", "", 10, 0, true, "<a>Aaron<", 33, false},  // cut to the buffer, all counted
        {"Cain", "", 100, 0, true, "<a>Cain</a> the elder.", 22, true},
        {"Far", "", 100, 0, true, "", 0, true},
        {"Bad", "", 100, 0, false, " ", 0, false},  // record 1 is no zlib stream
        {"Missing", "", 100, 0, false, "", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key + " from " + std::to_string(c.startCount));
        services_.navigator.history.clear();
        Doc doc{services_};
        doc.SetPaneIndex(3);
        ASSERT_TRUE(doc.Open("\\Dictionary.pdb"));
        std::vector<char> buffer(c.capacity, 'x');
        std::memcpy(buffer.data(), c.before.c_str(), c.before.size() + 1);
        std::size_t length = c.before.size();
        std::uint32_t counter = 0;
        EXPECT_EQ(doc.ReadEBookEntry(c.key, buffer, length, counter, c.startCount), c.read);
        EXPECT_EQ(TextOf(buffer), c.expected);
        EXPECT_EQ(length, c.expected.size());
        EXPECT_EQ(counter, c.counted);
        ASSERT_EQ(services_.navigator.history.size(), c.handedOn ? 1u : 0u);
        if (c.handedOn) {
            EXPECT_EQ(services_.navigator.history[0].pane, 3);
            EXPECT_EQ(services_.navigator.history[0].fileName, "\\Dictionary.pdb");
            EXPECT_EQ(services_.navigator.history[0].kind, kLinkDictionaryWord);
            EXPECT_EQ(services_.navigator.history[0].text, c.key);
        }
    }
}

}  // namespace
}  // namespace kel
