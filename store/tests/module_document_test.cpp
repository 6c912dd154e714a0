/*
 * Writes small module databases below a temporary device root, opens them with ModuleDocument and
 * checks what the document then reports: header values, book list, feature predicates, scroll
 * extent and error messages. The usual path is a ModuleHeaderBuilder filled in by the test, the
 * fixture's Write, which wraps it as record 0 of a database, and Open on the returned path.
 * Documents in one test share the fixture's services, so messages, display switches and pane kind
 * carry over until the test resets them. Old headers (versions 8 to 10) draw many features from
 * document id and file name, version 11 headers mainly from flag words.
 */
#include "store/module_document.h"

#define ZLIB_CONST
#include <zlib.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/testing/temp_device_root.h"
#include "store/module_category.h"
#include "store/testing/fake_services.h"
#include "store/text_helpers.h"
#include "tools/module_builder/module_header_builder.h"
#include "tools/module_builder/pdb_builder.h"

namespace kel {
namespace {

using builder::ModuleHeaderBuilder;

// Expected for unknown compression, wrong codes and a cut header alike. The spaces at both ends
// are part of the text compared.
constexpr std::string_view kNotAccepted =
    " Please upgrade your reader or database, cannot read this database [e0045] ";

// GoogleTest builds a new fixture for each test, so files and recorded messages never pass from
// one test to another. Within a test, writing the same name again replaces the module.
class ModuleDocumentTest : public ::testing::Test {
protected:
    // Writes a module at "\<name>" with record 0 as given, a copyright record and enough text
    // records for a record count of recordCount.
    std::string Write(std::string_view name, const std::vector<std::uint8_t>& record0,
                      std::size_t recordCount = 8, std::string_view copyright = "Copyright") {
        builder::PdbBuilder pdb(FourCharCode("TEXT"), FourCharCode("BIBK"));
        pdb.AddRecord(record0);
        pdb.AddRecord(copyright);
        // The count includes the two records already added: the default of 8 gives six filler
        // records, and a recordCount below 2 still gives two.
        while (pdb.RecordCount() < recordCount) {
            pdb.AddRecord(std::string_view("text"));
        }
        // Tests open the document with exactly this spelling, which matters because Open compares
        // paths to decide whether the module is already open.
        const std::string path = Concat({"\\", name});
        // An ASSERT cannot stand here, because it returns void from the enclosing function and
        // this one returns a string. A failed write is therefore recorded and the test runs on.
        EXPECT_TRUE(pdb.Write(path));
        return path;
    }
    // Takes the header as it stands at the call, so changing the builder afterwards does not alter
    // the file.
    std::string Write(std::string_view name, const ModuleHeaderBuilder& header,
                      std::size_t recordCount = 8) {
        return Write(name, header.Build(), recordCount);
    }

    platform::TempDeviceRoot root_;
    // Documents are locals of the test bodies, so they are destroyed before these services. The
    // reporter's message list grows with each report, which is why tests that count messages start
    // from an empty list.
    FakeServices services_;
};

TEST_F(ModuleDocumentTest, OpensAVersion11ModuleAndClosesIt) {
    ModuleHeaderBuilder header;
    header.name = "Plain Bible";
    header.firstTextRecord = 5;
    // The start record 5 grows by one per entry: book 1 gets record 5 and book 2 gets record 6,
    // which is the {6, 2, 1} expected at index 1 below.
    header.chapterTable = builder::OneEntryPerBook({1, 2}, 5);
    const std::string path = Write("Plain.pdb", header, 12);

    ModuleDocument doc{services_};
    ASSERT_TRUE(doc.Open(path));
    EXPECT_TRUE(doc.IsDocumentOpen());
    EXPECT_EQ(doc.FileName(), path);
    EXPECT_EQ(doc.DatabaseVersion(), 11);
    EXPECT_EQ(doc.DocumentVersion(), 10u);
    EXPECT_EQ(doc.Compression(), ModuleCompression::kZlib);
    EXPECT_EQ(doc.ModuleName(), "Plain Bible");
    EXPECT_EQ(doc.OpenRecordCount(), 12);
    EXPECT_EQ(doc.FirstVerseRecord(), 5);
    EXPECT_EQ(doc.HeaderValues().chapterTable[1], (ChapterTableEntry{6, 2, 1}));
    EXPECT_EQ(doc.BookCount(), 66);
    EXPECT_TRUE(doc.IsBibleText());
    EXPECT_EQ(doc.ScrollExtent(), 1188);  // 1189 chapters of books 1 to 66, less one
    EXPECT_TRUE(services_.reporter.messages.empty());

    doc.Close();
    EXPECT_FALSE(doc.IsDocumentOpen());
    EXPECT_TRUE(doc.FileName().empty());
    EXPECT_EQ(doc.DatabaseVersion(), 0);
    // Closing puts the header back to its defaults, which are not all zero: 38 and 20 replace the
    // module's values here, and the read slot is 2.
    EXPECT_EQ(doc.HeaderValues().firstTextRecord, 38);
    EXPECT_EQ(doc.HeaderValues().indexRecordCount, 20);
    EXPECT_EQ(doc.ReadSlot(), 2);
    EXPECT_FALSE(doc.IsBibleText());
}

// Fields other than version and document id keep the builder's defaults, including books 1 to 66,
// so differences between cases come from version, id, file name and whatever the test sets itself.
ModuleHeaderBuilder OldHeader(std::uint16_t version, std::uint16_t documentId = 1) {
    ModuleHeaderBuilder h;
    h.version = version;
    h.documentId = documentId;
    return h;
}

// Covers the ways Open can fail: no file, no record 0, a record 0 that is not accepted, and a
// module that needs a newer reader. A refused open must leave the document as if nothing had been
// opened.
TEST_F(ModuleDocumentTest, ReportsWhyAModuleIsRefused) {
    ModuleHeaderBuilder unknownCompression;
    unknownCompression.compression = 7;
    ModuleHeaderBuilder wrongCodes;
    wrongCodes.code2 = "Tbma";
    ModuleHeaderBuilder newer;
    // A newer sub-version has its own message, with code 0 and no caption, instead of the general
    // refusal.
    newer.subVersion = 11;
    std::vector<std::uint8_t> cut = ModuleHeaderBuilder{}.Build();
    // A short record 0 counts as a format failure: it gets code 45, like wrong codes, and not the
    // read failure of code 44.
    cut.resize(400);

    struct Case {
        std::string path;
        int code;
        std::string text;
        std::string caption;
    };
    const std::string missing = "\\Missing.pdb";
    const std::string empty = "\\Empty.pdb";
    // The file itself is valid but holds no records, so the open gets past the file and fails on
    // reading record 0.
    ASSERT_TRUE(builder::PdbBuilder(FourCharCode("TEXT"), FourCharCode("BIBK")).Write(empty));
    const std::string upgrade =
        "To read this book you must first upgrade your Kelvorander application. Please go to "
        "https://downloads.test/modules to download and install our latest reader.";
    // Text and caption swap roles between codes: 43 puts the path in the text and the sentence in
    // the caption, while 44 and 45 put the path in the caption.
    const std::vector<Case> cases = {
        {missing, 43, missing, "[e0043] cannot open:"},
        {empty, 44, " Out of memory, or cannot read from card, or cannot read DB version: [e0044] ",
         empty},
        {Write("Seven.pdb", unknownCompression), 45, std::string(kNotAccepted), "\\Seven.pdb"},
        {Write("Codes.pdb", wrongCodes), 45, std::string(kNotAccepted), "\\Codes.pdb"},
        {Write("Cut.pdb", cut), 45, std::string(kNotAccepted), "\\Cut.pdb"},
        {Write("Newer.pdb", newer), 0, upgrade, ""},
    };
    for (const Case& c : cases) {
        // The reporter outlives the documents of this loop, so it is emptied here to make the
        // count of one below belong to this open alone.
        services_.reporter.messages.clear();
        ModuleDocument doc{services_};
        EXPECT_FALSE(doc.Open(c.path)) << c.path;
        EXPECT_FALSE(doc.IsDocumentOpen());
        EXPECT_FALSE(doc.IsOpen());
        // The file name has to be empty after a refusal. If it kept the path, the second Open
        // below could take the module as already open and return true.
        EXPECT_TRUE(doc.FileName().empty());
        ASSERT_EQ(services_.reporter.messages.size(), 1u) << c.path;
        EXPECT_EQ(services_.reporter.messages[0].code, c.code) << c.path;
        EXPECT_EQ(services_.reporter.messages[0].text, c.text) << c.path;
        EXPECT_EQ(services_.reporter.messages[0].caption, c.caption) << c.path;

        // A silent open shows only the message about record 0.
        services_.reporter.messages.clear();
        doc.SetReportErrors(false);
        EXPECT_FALSE(doc.Open(c.path));
        EXPECT_EQ(services_.reporter.messages.size(), c.code == 44 ? 1u : 0u) << c.path;
        // The caller's choice of silence survives a failed open; it is not cleared with the rest
        // of the document's state.
        EXPECT_FALSE(doc.ReportsErrors());
    }
}

// Compression 7, absent from this list, is the value the refusal test uses as unknown.
TEST_F(ModuleDocumentTest, OpensEveryAcceptedCompression) {
    for (const int compression : {4, 5, 6, 8}) {
        ModuleHeaderBuilder header;
        header.compression = static_cast<std::uint16_t>(compression);
        ModuleDocument doc{services_};
        ASSERT_TRUE(doc.Open(Write("Comp.pdb", header))) << compression;
        // Compression 8 alone moves the read slot to 1. A light open of such a module leaves it at
        // 2, so the slot is chosen after the header has been read.
        EXPECT_EQ(doc.ReadSlot(), compression == 8 ? 1 : 2);
    }
    ModuleHeaderBuilder twelve;
    twelve.version = 12;
    ModuleDocument doc{services_};
    ASSERT_TRUE(doc.Open(Write("Twelve.pdb", twelve)));
    // DatabaseVersion gives the version the module is handled as, not the stored number: 12 is
    // treated as 11.
    EXPECT_EQ(doc.DatabaseVersion(), 11);
}

TEST_F(ModuleDocumentTest, TheSamePathIsNotReadAgain) {
    const std::string path = Write("Same.pdb", ModuleHeaderBuilder{});
    ModuleDocument doc{services_};
    ASSERT_TRUE(doc.Open(path));
    ModuleHeaderBuilder changed;
    // Open refuses compression 7, so if the second Open read the changed file it would fail.
    // Success with the old compression value proves that nothing was read again.
    changed.compression = 7;
    Write("Same.pdb", changed);

    EXPECT_TRUE(doc.Open(path));
    EXPECT_EQ(doc.Compression(), ModuleCompression::kZlib);
    EXPECT_TRUE(services_.reporter.messages.empty());
    // Another spelling of the path is opened afresh.
    EXPECT_FALSE(doc.Open("\\same.pdb"));
    // Paths are compared with their letter case, so "\same.pdb" does not match the open
    // "\Same.pdb" and the attempt fails with one message.
    EXPECT_EQ(services_.reporter.messages.size(), 1u);
}

TEST_F(ModuleDocumentTest, NamesShorterThanTwoCharactersOpenNothing) {
    ModuleDocument doc{services_};
    // Names of no or one character are turned down before any file is tried, so no message is
    // reported either.
    EXPECT_FALSE(doc.Open(""));
    EXPECT_FALSE(doc.Open("x"));
    const std::string path = Write("Short.pdb", ModuleHeaderBuilder{});
    ASSERT_TRUE(doc.Open(path));
    // For such a short name the result tells whether a document is open, not whether the name
    // could be opened. The document opened before stays as it was.
    EXPECT_TRUE(doc.Open("x"));
    EXPECT_TRUE(doc.IsDocumentOpen());
    EXPECT_EQ(doc.FileName(), path);
    EXPECT_TRUE(services_.reporter.messages.empty());
}

// Versions 8 to 10 have their book range narrowed or widened by markers in the file name, in
// several spellings and in either letter case for some of them.
TEST_F(ModuleDocumentTest, OldModulesTakeTheirBooksFromTheFileName) {
    struct Case {
        std::string name;
        std::uint16_t version;
        std::uint16_t first;  // in a version-10 header
        std::uint16_t last;
        BookRangeKind kind;
        std::uint16_t wantFirst;
        std::uint16_t wantLast;
    };
    // A recognised marker overrides the range in the header. "PlainBible" has none, so its stored
    // 40 to 85 is kept, while "Bible_1" drops the stored 5 to 70 for 1 to 66 although both end up
    // with the same kind.
    const std::vector<Case> cases = {
        {"Bible_NT.pdb", 10, 1, 66, BookRangeKind::kNewTestament, 40, 66},
        {"Bible_OT_NT_AP.pdb", 10, 1, 66, BookRangeKind::kAll, 1, 84},
        {"PlainBible.pdb", 10, 1, 66, BookRangeKind::kBothTestaments, 1, 66},
        {"PlainBible.pdb", 10, 40, 85, BookRangeKind::kBothTestaments, 40, 85},
        {"Bible_OT.pdb", 8, 1, 66, BookRangeKind::kOldTestament, 1, 39},
        {"Bible GEN-MAL.pdb", 9, 1, 66, BookRangeKind::kOldTestament, 1, 39},
        {"Bible MAT-REV.pdb", 10, 1, 66, BookRangeKind::kNewTestament, 40, 66},
        {"Bible_ap.pdb", 10, 1, 66, BookRangeKind::kDeuterocanonical, 1, 84},
        {"Bible_Gen-Rev.pdb", 10, 1, 66, BookRangeKind::kBothTestaments, 1, 66},
        {"Bible-Meadow.pdb", 10, 1, 66, BookRangeKind::kAll, 1, 84},
        {"Plain_GNT.pdb", 10, 1, 66, BookRangeKind::kNewTestament, 40, 66},
        {"Bible_1.pdb", 10, 5, 70, BookRangeKind::kBothTestaments, 1, 66},
    };
    for (const Case& c : cases) {
        ModuleHeaderBuilder header = OldHeader(c.version);
        header.firstBook = c.first;
        header.lastBook = c.last;
        ModuleDocument doc{services_};
        ASSERT_TRUE(doc.Open(Write(c.name, header))) << c.name;
        EXPECT_EQ(doc.RangeKind(), c.kind) << c.name;
        EXPECT_EQ(doc.FirstBook(), c.wantFirst) << c.name;
        EXPECT_EQ(doc.LastBook(), c.wantLast) << c.name;
        EXPECT_EQ(doc.BookList().Kind(), VersificationKind::BookRange) << c.name;
        // The list is a plain run of numbers, so a New Testament module has 66 - 40 + 1 = 27
        // books, and BookAt, which counts from 1, gives 40 for position 1.
        EXPECT_EQ(doc.BookCount(), c.wantLast - c.wantFirst + 1) << c.name;
        EXPECT_EQ(doc.BookAt(1), c.wantFirst) << c.name;
        // The builder's defaults are the same in all cases, so the version alone decides: 5 for
        // version 10, and 1 for versions 8 and 9.
        EXPECT_EQ(doc.FirstVerseRecord(), c.version == 10 ? 5 : 1) << c.name;
    }
}

// In version 10 modules the document id and the file name each add features. Ids such as 10 and 22
// set the script even when the name says nothing, and names such as "LXX" mark an
// original-language text under the plain id 1.
TEST_F(ModuleDocumentTest, OldModulesTakeTheirFeaturesFromIdAndName) {
    struct Case {
        std::uint16_t documentId;
        std::string name;
        TextScript script;
        std::uint16_t scriptCode;
        bool strongs;
        bool original;
        int layout;
        std::uint16_t lastBook;
    };
    using enum TextScript;
    // Letter case matters for some markers only: "HMT_Par" is recognised and "hmt_par" is not,
    // while "My_gnt" and "wordstudylexicon" match in lower case. Markers also interact:
    // "My_GNT_Parsed" loses the Greek script and original-language result that "My_gnt" gets.
    // "HMT_Par" and "LXX" end the range at book 39 as well.
    const std::vector<Case> cases = {
        {1, "Plain.pdb", kDefault, 0, false, false, 1, 66},
        {10, "Koine.pdb", kGreek, 3, false, true, 1, 66},
        {16, "KoineOld.pdb", kGreek, 3, false, true, 3, 66},
        {22, "Hebrew.pdb", kHebrew, 4, false, true, 1, 66},
        {26, "Other.pdb", kScript6, 0, false, false, 1, 66},
        {21, "Other.pdb", kScript7, 5, false, false, 1, 66},
        {1, "KoineInterlinear.pdb", kDefault, 0, true, true, 3, 66},
        {1, "wordstudylexicon.pdb", kDefault, 0, true, false, 3, 66},
        {1, "RootWordsLexicon_NT.pdb", kDefault, 0, true, false, 3, 66},
        {1, "KoineDatabase.pdb", kDefault, 0, false, true, 3, 66},
        {1, "My_gnt.pdb", kGreek, 3, false, true, 1, 66},
        {1, "My_GNT_Parsed.pdb", kDefault, 0, false, false, 1, 66},
        {1, "greek_text.pdb", kGreek, 3, false, true, 1, 66},
        {1, "HMT_Par.pdb", kDefault, 0, false, true, 3, 39},
        {1, "hmt_par.pdb", kDefault, 0, false, false, 1, 66},
        {1, "LXX.pdb", kDefault, 0, false, true, 1, 39},
        {1, "Bible-Lantern.pdb", kDefault, 0, false, false, 2, 66},
        {12, "Notes.pdb", kDefault, 0, false, false, 2, 66},
        // Document id 0 takes no features at all; id 58 (a map) only its script.
        {0, "KoineInterlinear_NT.pdb", kDefault, 0, false, false, 1, 66},
        {58, "KoineInterlinear_NT.pdb", kDefault, 0, false, false, 1, 66},
    };
    for (const Case& c : cases) {
        ModuleDocument doc{services_};
        ASSERT_TRUE(doc.Open(Write(c.name, OldHeader(10, c.documentId)))) << c.name;
        EXPECT_EQ(doc.Script(), c.script) << c.name;
        EXPECT_EQ(doc.TextScriptCode(), c.scriptCode) << c.name;
        EXPECT_EQ(doc.HasStrongsNumbers(), c.strongs) << c.name;
        EXPECT_EQ(doc.IsOriginalLanguageText(), c.original) << c.name;
        EXPECT_EQ(doc.VerseLayoutKind(), c.layout) << c.name;
        EXPECT_EQ(doc.LastBook(), c.lastBook) << c.name;
    }
    ModuleDocument doc{services_};
    ASSERT_TRUE(doc.Open(Write("Map_NT.pdb", OldHeader(10, 58))));
    // The "_NT" in the name would give kNewTestament under document id 1. A map takes no range
    // from its name, so the kind stays kNone.
    EXPECT_EQ(doc.RangeKind(), BookRangeKind::kNone);
    EXPECT_TRUE(doc.IsMapModule());
    EXPECT_FALSE(doc.IsBibleText());
}

// In an old module, "NAB" in the name sets the deuterocanonical flag, and the flag replaces the
// plain run of book numbers with a built-in canon of its own order.
TEST_F(ModuleDocumentTest, TheDeuterocanonicalFlagGivesTheCanon) {
    ModuleDocument doc{services_};
    ASSERT_TRUE(doc.Open(Write("NAB.pdb", OldHeader(10))));
    EXPECT_TRUE(doc.HasDeuterocanonicalBooks());
    EXPECT_EQ(doc.BookList().Kind(), VersificationKind::BuiltInCanon);
    EXPECT_EQ(doc.BookCount(), 73);
    EXPECT_EQ(doc.NextBook(16), 67);  // Tobit after Nehemiah
    EXPECT_EQ(doc.PreviousBook(67), 16);
    // Stepping follows the canon's order and not the numbers: 66 is the last book, although 67
    // exists and comes earlier, after 16. Zero means there is no neighbour.
    EXPECT_EQ(doc.NextBook(66), 0);
    EXPECT_EQ(doc.PreviousBook(1), 0);
    EXPECT_EQ(doc.NextBook(69), 0);  // not in the canon
    EXPECT_TRUE(doc.HasBook(85));
    EXPECT_TRUE(doc.CoversTestament(3));

    ModuleDocument lower{services_};
    ASSERT_TRUE(lower.Open(Write("nab.pdb", OldHeader(10))));
    EXPECT_FALSE(lower.HasDeuterocanonicalBooks());  // "NAB" is matched in its own case
}

// Checks three related answers that can differ: a dated devotional, the wider group of dated
// modules, and e-books.
TEST_F(ModuleDocumentTest, DatedDevotionalsAreKnownByName) {
    struct Case {
        std::string name;
        std::uint16_t documentId;
        std::uint16_t compression;
        bool devotional;
        bool dated;
        bool eBook;
    };
    // The name is not enough for a devotional. "Daily2_Morning" qualifies with id 52 under
    // compression 4 or 5, but not with id 51 or under compression 6, and the letter case of the
    // name does not matter here.
    const std::vector<Case> cases = {
        {"Daily2_Morning.pdb", 52, 4, true, true, true},
        {"daily2_evening.pdb", 52, 4, true, true, true},
        {"Daily2_Morning.pdb", 51, 4, false, false, true},
        {"Devotions.pdb", 52, 4, false, true, true},  // a zlib module of id 52 is dated
        {"Daily2_Morning.pdb", 52, 5, true, true, false},
        {"Daily2_Morning.pdb", 52, 6, false, false, false},
    };
    for (const Case& c : cases) {
        ModuleHeaderBuilder header = OldHeader(10, c.documentId);
        header.compression = c.compression;
        ModuleDocument doc{services_};
        ASSERT_TRUE(doc.Open(Write(c.name, header))) << c.name;
        EXPECT_EQ(doc.IsDatedDevotional(), c.devotional) << c.name << " " << c.compression;
        EXPECT_EQ(doc.IsDatedModule(), c.dated) << c.name << " " << c.compression;
        EXPECT_EQ(doc.IsEBook(), c.eBook) << c.name << " " << c.compression;
        // For these modules Bible text is what remains when neither other group applies. The last
        // case is one, in spite of its devotional name and id.
        EXPECT_EQ(doc.IsBibleText(), !c.dated && !c.eBook) << c.name << " " << c.compression;
    }
}

TEST_F(ModuleDocumentTest, Version11FeaturesComeFromTheFlagWords) {
    struct Case {
        std::uint16_t mainFlags;
        std::uint16_t secondFlags;
        bool strongs;
        bool noteLinks;
        bool original;
        bool morphology;
        bool deutero;
        bool navigable;
        bool lookup;
        bool keyed;
        int layout;
    };
    // Apart from one row that pairs main bit 13 with second bit 4, each row sets at most one bit,
    // so a failure points to a single flag. Layout 3 appears exactly where Strong's numbers or
    // note links do; bits 8 to 10 mark an original-language text but leave the layout at 1.
    const Case cases[] = {
        {0, 0, false, false, false, false, false, false, false, false, 1},
        {1u << 0, 0, true, false, false, false, false, false, false, false, 3},
        {1u << 1, 0, true, false, false, false, false, false, false, false, 3},
        {1u << 2, 0, true, false, false, false, false, false, false, false, 3},
        {1u << 3, 0, true, false, false, false, false, false, false, false, 3},
        {1u << 4, 0, false, true, true, false, false, false, false, false, 3},
        {1u << 5, 0, true, false, true, false, false, false, false, false, 3},
        {1u << 6, 0, false, false, false, true, false, false, false, false, 1},
        {1u << 8, 0, false, false, true, false, false, false, false, false, 1},
        {1u << 9, 0, false, false, true, false, false, false, false, false, 1},
        {1u << 10, 0, false, false, true, false, false, false, false, false, 1},
        {1u << 11, 0, true, false, false, false, false, false, false, false, 3},
        {1u << 12, 0, false, false, false, false, true, false, false, false, 1},
        {1u << 13, 1u << 4, false, false, false, false, false, true, true, false, 1},
        {0, 1u << 7, false, false, false, false, false, false, true, false, 1},
        {0, 1u << 5, false, false, false, false, false, false, true, true, 1},
    };
    for (const Case& c : cases) {
        ModuleHeaderBuilder header;
        header.mainFlags = c.mainFlags;
        header.secondFlags = c.secondFlags;
        ModuleDocument doc{services_};
        ASSERT_TRUE(doc.Open(Write("Flags.pdb", header))) << c.mainFlags;
        // Both words are shown because the main word is 0 in three of the rows and would not tell
        // them apart.
        const std::string at = std::to_string(c.mainFlags) + "/" + std::to_string(c.secondFlags);
        EXPECT_EQ(doc.HasStrongsNumbers(), c.strongs) << at;
        EXPECT_EQ(doc.HasNoteLinks(), c.noteLinks) << at;
        EXPECT_EQ(doc.IsOriginalLanguageText(), c.original) << at;
        EXPECT_EQ(doc.HasMorphologyTags(), c.morphology) << at;
        EXPECT_EQ(doc.HasDeuterocanonicalBooks(), c.deutero) << at;
        EXPECT_EQ(doc.IsVerseNavigable(), c.navigable) << at;
        EXPECT_EQ(doc.HasLookupIndex(), c.lookup) << at;
        // This predicate is the conjunction of the two above it, so it holds only for the row with
        // main bit 13 and second bit 4. A lookup index without verse navigation is not enough.
        EXPECT_EQ(doc.IsIndexedVerseBook(), c.navigable && c.lookup) << at;
        EXPECT_EQ(doc.IsKeyedWork(), c.keyed) << at;
        EXPECT_EQ(doc.VerseLayoutKind(), c.layout) << at;
    }
    ModuleHeaderBuilder header;
    // The three bits are independent and not alternatives, so a module carrying all of them
    // answers yes to each question.
    header.mainFlags = (1u << 8) | (1u << 9) | (1u << 10);
    ModuleDocument doc{services_};
    ASSERT_TRUE(doc.Open(Write("Flags.pdb", header)));
    EXPECT_TRUE(doc.IsHebrewOldTestament());
    EXPECT_TRUE(doc.IsSeptuagint());
    EXPECT_TRUE(doc.IsGreekNewTestament());
    EXPECT_EQ(doc.Script(), TextScript::kDefault);  // version 11 keeps the default script
}

// A few features still come from the file name under a version 11 header. The same document is
// reopened on different paths without Close, so each Open must also drop what the previous name
// had set.
TEST_F(ModuleDocumentTest, Version11FeaturesFromTheFileName) {
    ModuleHeaderBuilder withTable;
    withTable.bookTable = builder::BookTableOf({40, 41});
    ModuleDocument doc{services_};
    ASSERT_TRUE(doc.Open(Write("HB_Gospels.pdb", withTable)));
    EXPECT_TRUE(doc.IsPerBookFile());
    EXPECT_EQ(doc.BookList().Kind(), VersificationKind::PerBookFiles);
    // A per-book file needs both the upper-case "HB_" and a book table. With "hb_" the same table
    // is used as an ordinary module book table, and "HB_Plain" below fails for lack of a table.
    ASSERT_TRUE(doc.Open(Write("hb_Gospels.pdb", withTable)));
    EXPECT_FALSE(doc.IsPerBookFile());
    EXPECT_EQ(doc.BookList().Kind(), VersificationKind::ModuleBookTable);
    ASSERT_TRUE(doc.Open(Write("HB_Plain.pdb", ModuleHeaderBuilder{})));
    EXPECT_FALSE(doc.IsPerBookFile());  // no book table

    ASSERT_TRUE(doc.Open(Write("Bible-Lantern2.pdb", ModuleHeaderBuilder{})));
    EXPECT_EQ(doc.VerseLayoutKind(), 2);
    ASSERT_TRUE(doc.Open(Write("Glim_AudioBible_1.pdb", ModuleHeaderBuilder{})));
    // Compares the whole flag value, so the name must add this flag and no other.
    EXPECT_EQ(doc.FeatureFlags(), feature_flags::kPartFiles);
}

// Runs combinations of compression, document id and feature bits through the type predicates,
// since many answers depend on more than one of them.
TEST_F(ModuleDocumentTest, PredicatesOverHeaders) {
    struct Case {
        std::uint16_t compression;
        std::uint16_t documentId;
        std::uint32_t features;
        std::uint16_t scriptCode;
        bool eBook;
        bool dated;
        bool verseKeyed;
        bool navigable;
        bool bible;
        bool map;
        std::uint16_t textScriptCode;
    };
    // The same value can mean different things under another compression. Id 51 makes an e-book
    // with 4 and 6 but a verse-keyed book with 5. Bit 0x2000 gives navigation with 8 but not with
    // 5. In 0x2008 the e-book bit stops the module from counting as verse-keyed, yet navigation
    // still makes it Bible text.
    const Case cases[] = {
        {4, 1, 0, 0, false, false, false, false, true, false, 0},
        {4, 51, 0, 0, true, false, false, false, false, false, 0},
        {4, 52, 0, 0, true, true, false, false, false, false, 0},
        {4, 1, 0x8, 0, true, false, false, false, false, false, 0},
        {8, 1, 0x8, 0, true, false, false, false, false, false, 0},
        {8, 1, 0x2008, 0, true, false, false, true, true, false, 0},  // navigable e-book
        {8, 1, 0x2001, 0, false, false, true, true, true, false, 0},
        {5, 1, 0x2000, 0, false, false, true, false, true, false, 0},
        {6, 51, 0, 0, true, false, false, false, false, false, 0},
        {6, 52, 0, 0, false, false, false, false, true, false, 0},
        {5, 51, 0, 0, false, false, true, false, true, false, 0},
        {4, 1, 0x20, 0, false, true, false, false, false, false, 0},
        {4, 58, 0, 0, false, false, false, false, false, true, 0},
        {4, 1, 0, 7, false, false, false, false, true, false, 7},
    };
    for (const Case& c : cases) {
        ModuleHeaderBuilder header;
        header.compression = c.compression;
        header.documentId = c.documentId;
        header.featureFlags = c.features;
        header.scriptCode = c.scriptCode;
        ModuleDocument doc{services_};
        ASSERT_TRUE(doc.Open(Write("Pred.pdb", header)));
        const std::string at = std::to_string(c.compression) + " " + std::to_string(c.documentId) +
                               " " + std::to_string(c.features);
        EXPECT_EQ(doc.IsEBook(), c.eBook) << at;
        EXPECT_EQ(doc.IsDatedModule(), c.dated) << at;
        EXPECT_EQ(doc.IsVerseKeyedEBook(), c.verseKeyed) << at;
        EXPECT_EQ(doc.IsVerseNavigable(), c.navigable) << at;
        EXPECT_EQ(doc.IsBibleText(), c.bible) << at;
        EXPECT_EQ(doc.IsMapModule(), c.map) << at;
        EXPECT_EQ(doc.IsNotMapModule(), !c.map) << at;
        EXPECT_EQ(doc.TextScriptCode(), c.textScriptCode) << at;
        // Compression 8 counts as both word compressed and word indexed, whereas 5 is only word
        // compressed.
        EXPECT_EQ(doc.IsWordCompressed(), c.compression == 5 || c.compression == 8) << at;
        EXPECT_EQ(doc.IsWordIndexed(), c.compression == 8) << at;
        EXPECT_EQ(doc.IsZlibCompressed(), c.compression == 4) << at;
    }
    ModuleHeaderBuilder map;
    map.documentId = 58;
    ModuleDocument doc{services_};
    ASSERT_TRUE(doc.Open(Write("Map.pdb", map)));
    // The override is set after the open and takes effect at once, so the predicate consults it on
    // every call instead of fixing the answer while opening.
    doc.SetNotMapOverride(true);
    EXPECT_FALSE(doc.IsMapModule());
}

// The font predicates depend on the script of the module and on two display switches shared by all
// documents using these services.
TEST_F(ModuleDocumentTest, FontsFollowTheEngineSwitches) {
    ModuleDocument greek{services_};
    ASSERT_TRUE(greek.Open(Write("Greek.pdb", OldHeader(10, 10))));
    ModuleDocument hebrew{services_};
    ASSERT_TRUE(hebrew.Open(Write("Hebrew.pdb", OldHeader(10, 22))));
    EXPECT_TRUE(greek.UsesGreekFont());
    EXPECT_FALSE(greek.UsesHebrewFont());
    EXPECT_TRUE(hebrew.UsesHebrewFont());
    // Neither document is reopened, so the switches are read at the time of the question and not
    // remembered from the open.
    services_.display.fontToggled = true;
    EXPECT_FALSE(greek.UsesGreekFont());
    EXPECT_FALSE(hebrew.UsesHebrewFont());
    // Switched back first, so that the next two answers come from fontsOff alone.
    services_.display.fontToggled = false;
    services_.display.fontsOff = true;
    EXPECT_FALSE(greek.UsesGreekFont());
    EXPECT_FALSE(hebrew.UsesHebrewFont());
}

// A version 11 module keeps the default script value, so its fonts are chosen by the stored script
// code instead: 3 for Greek and 4 for Hebrew, the same codes that old modules get from their ids.
TEST_F(ModuleDocumentTest, TheScriptCodeOfACurrentHeaderChoosesTheFont) {
    ModuleHeaderBuilder greekHeader;
    greekHeader.scriptCode = 3;
    ModuleHeaderBuilder hebrewHeader;
    hebrewHeader.scriptCode = 4;
    ModuleDocument greek{services_};
    ASSERT_TRUE(greek.Open(Write("GreekNew.pdb", greekHeader)));
    ModuleDocument hebrew{services_};
    ASSERT_TRUE(hebrew.Open(Write("HebrewNew.pdb", hebrewHeader)));
    EXPECT_TRUE(greek.UsesGreekFont());
    EXPECT_TRUE(hebrew.UsesHebrewFont());
    EXPECT_EQ(greek.TextScriptCode(), 3);
}

TEST_F(ModuleDocumentTest, ABookTableIsTheBookList) {
    ModuleHeaderBuilder header;
    // Without a book table an implausible range is replaced by 1 to 66. With a table it is left
    // alone, because the list comes from the table and not from these two fields.
    header.firstBook = 0;
    header.lastBook = 200;  // kept as stored with a book table
    header.bookTable = builder::BookTableOf({1, 40, 2}, 3);
    const std::string path = Write("Table.pdb", header);
    ModuleDocument doc{services_};
    ASSERT_TRUE(doc.Open(path));
    EXPECT_EQ(doc.FirstBook(), 0);
    EXPECT_EQ(doc.LastBook(), 200);
    EXPECT_EQ(doc.BookList().Kind(), VersificationKind::ModuleBookTable);
    EXPECT_EQ(doc.BookCount(), 3);
    EXPECT_EQ(doc.BookAt(2), 40);
    EXPECT_EQ(doc.BookAt(4), 0);
    // Positions count from 1, so book 2, last in the table 1, 40, 2, is at position 3. That leaves
    // 0 free to mean "not in the list".
    EXPECT_EQ(doc.IndexOfBook(2), 3);
    EXPECT_EQ(doc.IndexOfBook(3), 0);
    // Neighbours follow the table's order, not the numbers: 2 comes after 40, and 40 has 1 before
    // it. A book that is last and a book that is absent both give 0.
    EXPECT_EQ(doc.NextBook(40), 2);
    EXPECT_EQ(doc.NextBook(2), 0);
    EXPECT_EQ(doc.NextBook(5), 0);
    EXPECT_EQ(doc.PreviousBook(40), 1);
    EXPECT_EQ(doc.PreviousBook(1), 0);
    // Book 2 stands after book 40, so the numbers in the table do not rise throughout.
    EXPECT_TRUE(doc.BooksOutOfOrder());
    EXPECT_EQ(doc.ScrollExtent(), 8);  // 3 books of 3 chapters, less one
    EXPECT_TRUE(doc.HasBook(40));
    EXPECT_FALSE(doc.HasBook(3));  // a version-11 module has no book-range kind
    // Answered from the books in the table: 1 and 2 lie in the first testament and 40 in the
    // second, with none for the third. The number 4 simply gives false.
    EXPECT_TRUE(doc.CoversTestament(1));
    EXPECT_TRUE(doc.CoversTestament(2));
    EXPECT_FALSE(doc.CoversTestament(3));
    EXPECT_FALSE(doc.CoversTestament(4));

    ModuleDocument unchecked{services_};
    // The second argument skips the order check and the scroll extent, so both keep their initial
    // values. A new document is needed, as the first one already has this path open and would
    // return without doing any work.
    ASSERT_TRUE(unchecked.Open(path, true));
    EXPECT_FALSE(unchecked.BooksOutOfOrder());
    EXPECT_EQ(unchecked.ScrollExtent(), 0);
}

TEST_F(ModuleDocumentTest, RangesStepInsideTheirBooks) {
    ModuleHeaderBuilder header = OldHeader(10);
    header.firstBook = 40;
    ModuleDocument doc{services_};
    ASSERT_TRUE(doc.Open(Write("Range.pdb", header)));
    EXPECT_EQ(doc.NextBook(40), 41);
    EXPECT_EQ(doc.NextBook(66), 0);
    // A book outside the range has no neighbours, even where simple arithmetic would land inside:
    // 39 + 1 is 40, and 67 - 1 is 66, yet both questions give 0.
    EXPECT_EQ(doc.NextBook(39), 0);
    EXPECT_EQ(doc.PreviousBook(41), 40);
    EXPECT_EQ(doc.PreviousBook(40), 0);
    EXPECT_EQ(doc.PreviousBook(67), 0);
    // Book 41 in a range from 40 is at position 41 - 40 + 1 = 2.
    EXPECT_EQ(doc.IndexOfBook(41), 2);

    ModuleDocument whole{services_};
    ASSERT_TRUE(whole.Open(Write("Whole.pdb", OldHeader(10))));
    EXPECT_EQ(whole.PreviousBook(1), 0);
    EXPECT_EQ(whole.PreviousBook(2), 1);
}

TEST_F(ModuleDocumentTest, HasBookByTheBookRangeKind) {
    struct Case {
        std::string name;
        std::uint16_t book;
        bool has;
    };
    // Books outside the book list are asked of the kind.
    const std::vector<Case> cases = {
        {"Plain.pdb", 1, true},           {"Plain.pdb", 67, false},    {"Bible_OT.pdb", 39, true},
        {"Bible_OT.pdb", 40, false},      {"Bible_AP.pdb", 85, true},  {"Bible_AP.pdb", 0, false},
        {"Bible_OT_NT_AP.pdb", 85, true}, {"Bible_NT.pdb", 39, false},
    };
    for (const Case& c : cases) {
        ModuleDocument doc{services_};
        // Before anything is opened, no book is present, whichever number is asked for.
        EXPECT_FALSE(doc.HasBook(c.book));
        ASSERT_TRUE(doc.Open(Write(c.name, OldHeader(10))));
        EXPECT_EQ(doc.HasBook(c.book), c.has) << c.name << " " << c.book;
    }
    ModuleHeaderBuilder newTestament = OldHeader(10);
    newTestament.firstBook = 40;
    ModuleDocument plain{services_};
    ASSERT_TRUE(plain.Open(Write("Plain.pdb", newTestament)));
    EXPECT_EQ(plain.BookAt(1), 40);
    // The list starts at 40, but the name has no marker, so the kind still covers both testaments
    // and answers yes for book 1.
    EXPECT_TRUE(plain.HasBook(1));  // kind 24: books 1 to 66
    EXPECT_TRUE(plain.CoversTestament(1));

    ModuleDocument doc{services_};
    ASSERT_TRUE(doc.Open(Write("Bible_NT.pdb", OldHeader(10))));
    // This list also runs from 40 to 66, but the name sets the New Testament kind, so book 1 is
    // refused where the unmarked module above accepts it.
    EXPECT_FALSE(doc.HasBook(1));
    EXPECT_TRUE(doc.HasBook(66));
    EXPECT_FALSE(doc.CoversTestament(1));
    EXPECT_TRUE(doc.CoversTestament(2));
    ASSERT_TRUE(doc.Open(Write("Bible_OT_NT_AP.pdb", OldHeader(10))));
    EXPECT_TRUE(doc.CoversTestament(1));
    EXPECT_TRUE(doc.CoversTestament(3));
}

TEST_F(ModuleDocumentTest, BookRangeMode2ListsBooks1To84) {
    ModuleHeaderBuilder header;
    // Mode 2 overrides the stored 40 to 66 set below. It also reports the books as out of order,
    // although there is no book table to compare.
    header.bookRangeMode = 2;
    header.firstBook = 40;
    header.lastBook = 66;
    ModuleDocument doc{services_};
    ASSERT_TRUE(doc.Open(Write("Mode2.pdb", header)));
    EXPECT_EQ(doc.FirstBook(), 1);
    EXPECT_EQ(doc.LastBook(), 84);
    EXPECT_EQ(doc.BookCount(), 84);
    EXPECT_TRUE(doc.BooksOutOfOrder());
}

// Neither 0 nor 101 is accepted as a book number when there is no book table, so the range becomes
// 1 to 66.
TEST_F(ModuleDocumentTest, ImplausibleBookNumbersFallBack) {
    ModuleHeaderBuilder header;
    header.firstBook = 0;
    header.lastBook = 101;
    ModuleDocument doc{services_};
    ASSERT_TRUE(doc.Open(Write("Implausible.pdb", header)));
    EXPECT_EQ(doc.FirstBook(), 1);
    EXPECT_EQ(doc.LastBook(), 66);
}

TEST_F(ModuleDocumentTest, TheScrollExtent) {
    struct Case {
        const char* what;
        std::uint16_t compression;
        std::uint16_t documentId;
        std::uint16_t secondFlags;
        std::uint16_t firstTextRecord;
        std::size_t records;
        int paneKind;
        std::uint16_t extent;
    };
    // Extents counted in records are the record count less the first text record, less one: 12 - 5
    // - 1 = 6 for the e-book and 12 - 3 - 1 = 8 for the keyed work. A first text record of 38
    // would make this negative, and 11 makes it 0; both must give 0 and not wrap round in the
    // unsigned result. Bible text counts chapters instead.
    const Case cases[] = {
        {"e-book", 4, 51, 0, 5, 12, 0, 6},
        {"e-book in the entry pane", 4, 51, 0, 5, 12, 4, 6},
        {"e-book with fewer records than its first text record", 4, 51, 0, 38, 12, 0, 0},
        {"e-book with no record past its first text record", 4, 51, 0, 11, 12, 0, 0},
        {"keyed work without articles", 6, 1, 1u << 5, 3, 12, 0, 8},
        {"Bible", 4, 1, 0, 5, 12, 0, 1188},
        {"Bible in the entry pane", 4, 1, 0, 5, 12, 4, 0},
        {"stored text", 6, 1, 0, 5, 12, 0, 1188},
        {"map", 4, 58, 0, 5, 12, 0, 0},
    };
    for (const Case& c : cases) {
        // Set before the open and for every case, because the value stays in the shared services.
        // Pane kind 4 brings a Bible's extent to 0 but leaves an e-book's at 6.
        services_.panes.currentPaneKind = c.paneKind;
        ModuleHeaderBuilder header;
        header.compression = c.compression;
        header.documentId = c.documentId;
        header.secondFlags = c.secondFlags;
        header.firstTextRecord = c.firstTextRecord;
        ModuleDocument doc{services_};
        ASSERT_TRUE(doc.Open(Write("Extent.pdb", header, c.records))) << c.what;
        EXPECT_EQ(doc.ScrollExtent(), c.extent) << c.what;
        EXPECT_EQ(doc.IsKeyedWorkWithoutArticles(), c.secondFlags != 0) << c.what;
    }
}

// A light open reads the header and skips what follows. The compression and the table 2, 1 are
// picked so that a full open would change the read slot, the list kind and the order flag.
TEST_F(ModuleDocumentTest, ALightOpenStopsAfterTheHeader) {
    ModuleHeaderBuilder header;
    header.compression = 8;
    header.bookTable = builder::BookTableOf({2, 1});
    ModuleDocument doc{services_};
    doc.SetLightOpen(true);
    ASSERT_TRUE(doc.Open(Write("Light.pdb", header, 12)));
    EXPECT_TRUE(doc.IsDocumentOpen());
    EXPECT_TRUE(doc.IsLightOpen());
    EXPECT_EQ(doc.Compression(), ModuleCompression::kWordIndex);
    EXPECT_EQ(doc.OpenRecordCount(), 0);
    EXPECT_EQ(doc.ReadSlot(), 2);
    EXPECT_EQ(doc.BookList().Kind(), VersificationKind::BookRange);
    EXPECT_FALSE(doc.BooksOutOfOrder());
    EXPECT_EQ(doc.ScrollExtent(), 0);
    // The table was read with the header, although the book list was not built from it and is
    // still a plain range.
    EXPECT_TRUE(doc.HeaderValues().HasBookTable());
}

TEST_F(ModuleDocumentTest, ReadsTheCopyright) {
    const auto deflated = [](std::string_view text) {
        // Large enough for a single deflate call with Z_FINISH to write the whole stream; the
        // buffer is cut to the bytes actually produced afterwards.
        std::vector<std::uint8_t> out(compressBound(static_cast<uLong>(text.size())) + 16);
        z_stream stream{};
        deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 14, 8, Z_DEFAULT_STRATEGY);
        // ZLIB_CONST, defined before zlib.h is included, makes next_in a pointer to const, so the
        // text can be passed without casting its constness away.
        stream.next_in = reinterpret_cast<const Bytef*>(text.data());
        stream.avail_in = static_cast<uInt>(text.size());
        stream.next_out = out.data();
        stream.avail_out = static_cast<uInt>(out.size());
        deflate(&stream, Z_FINISH);
        out.resize(stream.total_out);
        deflateEnd(&stream);
        return std::string(out.begin(), out.end());
    };
    struct Case {
        std::string record;
        std::string text;
    };
    // The mark "<(c)>" is removed from the start in lower case only, and the space after it stays.
    // Removal also applies to inflated text, so it comes after decompression. A long record is cut
    // to 16380 characters.
    const std::vector<Case> cases = {
        {"Copyright 2024 Kestrel Press", "Copyright 2024 Kestrel Press"},
        {"<(c)> 2024 Kestrel Press", " 2024 Kestrel Press"},
        {"<(C)> stays", "<(C)> stays"},
        {" plain", " plain"},
        {"xC plain", "xC plain"},
        {"(c)", ""},  // the first two bytes are no plain-text marks: inflated, which fails
        {deflated("<(c)>Inflated text"), "Inflated text"},
        {std::string(20000, 'C'), std::string(16380, 'C')},
        {"", ""},
    };
    auto& lookup = services_.buffers.lookup;
    for (const Case& c : cases) {
        builder::PdbBuilder pdb(FourCharCode("TEXT"), FourCharCode("BIBK"));
        pdb.AddRecord(ModuleHeaderBuilder{}.Build());
        pdb.AddRecord(c.record);
        ASSERT_TRUE(pdb.Write("\\Copy.pdb"));
        // Filled with a visible character so that a missing terminator shows: the string read
        // below would otherwise run on into question marks. For the empty record the very first
        // byte must have become zero.
        lookup.fill('?');
        // A new document for each case, since one that still had this path open would not read the
        // rewritten file.
        ModuleDocument doc{services_};
        ASSERT_TRUE(doc.Open("\\Copy.pdb"));
        ASSERT_TRUE(doc.ReadCopyright());
        EXPECT_EQ(std::string(lookup.data()), c.text);
        EXPECT_FALSE(doc.IsSlotLoaded(0));
    }
    builder::PdbBuilder one(FourCharCode("TEXT"), FourCharCode("BIBK"));
    one.AddRecord(ModuleHeaderBuilder{}.Build());
    ASSERT_TRUE(one.Write("\\One.pdb"));
    ModuleDocument doc{services_};
    ASSERT_TRUE(doc.Open("\\One.pdb"));
    EXPECT_FALSE(doc.ReadCopyright());
}

// A document that tells when it is destroyed.
class WatchedDocument : public ModuleDocument {
public:
    WatchedDocument(const DocumentServices& services, bool& destroyed)
        : ModuleDocument(services), destroyed_(destroyed) {}
    ~WatchedDocument() override { destroyed_ = true; }

private:
    // A reference to the caller's variable, because the object is gone by the time the test looks.
    // The variable must outlive the document.
    bool& destroyed_;
};

TEST_F(ModuleDocumentTest, AnOwnedLinkedDocumentIsClosedWithThisOne) {
    const std::string path = Write("Linked.pdb", ModuleHeaderBuilder{});
    bool destroyed = false;
    auto owned = std::make_unique<WatchedDocument>(services_, destroyed);
    ASSERT_TRUE(owned->Open(path));
    // Kept because the unique_ptr is moved away below. It is used only for comparing and only
    // while the document still exists.
    ModuleDocument* companion = owned.get();

    ModuleDocument doc{services_};
    ASSERT_TRUE(doc.Open(path));
    doc.SetLinkedDocument(std::move(owned));
    EXPECT_EQ(doc.LinkedDocument(), companion);
    EXPECT_TRUE(doc.OwnsLinkedDocument());
    ASSERT_TRUE(doc.Open(Write("Other.pdb", ModuleHeaderBuilder{})));
    EXPECT_EQ(doc.LinkedDocument(), companion);  // opening another module keeps the link
    doc.Close();
    // Close has destroyed the companion, not merely closed it, and the link is cleared so that no
    // dangling pointer is left.
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(doc.LinkedDocument(), nullptr);

    ModuleDocument borrowed{services_};
    ASSERT_TRUE(borrowed.Open(path));
    // A raw pointer is borrowed and not owned, so Close drops the link but leaves the other
    // document open. The link can be set although this document is closed at this point.
    doc.SetLinkedDocument(&borrowed);
    EXPECT_FALSE(doc.OwnsLinkedDocument());
    doc.Close();
    EXPECT_TRUE(borrowed.IsDocumentOpen());
    EXPECT_EQ(doc.LinkedDocument(), nullptr);
}

// Counts unload calls in a variable of the test, since the document takes ownership of the engine.
// Measuring gives no result.
class CountingSearchEngine : public ModuleSearchEngine {
public:
    explicit CountingSearchEngine(int& unloads) : unloads_(unloads) {}
    void UnloadDictionaries() override { ++unloads_; }
    std::optional<std::size_t> MeasureRecordText(std::uint16_t, std::uint16_t,
                                                 std::size_t) override {
        return std::nullopt;
    }

private:
    int& unloads_;
};

TEST_F(ModuleDocumentTest, TheSearchEngineUnloadsOnEveryOpenAndClose) {
    // Declared before the document, so it still exists if the engine is called while the document
    // is being destroyed.
    int unloads = 0;
    ModuleDocument doc{services_};
    doc.SetSearchEngine(std::make_unique<CountingSearchEngine>(unloads));
    ASSERT_TRUE(doc.Open(Write("A.pdb", ModuleHeaderBuilder{})));
    // The first open already unloads once, although no module was open before it.
    EXPECT_EQ(unloads, 1);
    ASSERT_TRUE(doc.Open("\\A.pdb"));  // the path already open
    EXPECT_EQ(unloads, 1);
    doc.Close();
    EXPECT_EQ(unloads, 2);
    // Close unloads the engine's dictionaries but keeps the engine for the next module.
    EXPECT_NE(doc.SearchEngine(), nullptr);
}

// ResetState clears what came from the module but not what the caller chose: pane index, error
// reporting and light opening.
TEST_F(ModuleDocumentTest, ResetStateKeepsTheCallersSettings) {
    ModuleDocument doc{services_};
    doc.SetPaneIndex(3);
    doc.SetReportErrors(false);
    doc.SetLightOpen(true);
    ModuleHeaderBuilder header;
    // Differs from the default of 38, so the check after the reset can tell that the header was
    // really put back.
    header.firstTextRecord = 7;
    ASSERT_TRUE(doc.Open(Write("Reset.pdb", header)));
    doc.ResetState();
    EXPECT_FALSE(doc.IsDocumentOpen());
    EXPECT_EQ(doc.HeaderValues().firstTextRecord, 38);
    EXPECT_EQ(doc.Script(), TextScript::kDefault);
    EXPECT_EQ(doc.PaneIndex(), 3);
    EXPECT_FALSE(doc.ReportsErrors());
    EXPECT_TRUE(doc.IsLightOpen());
    EXPECT_EQ(doc.BookCount(), 66);
    // A new document has no pane, so the 3 seen above was kept through the reset and is not a
    // default.
    EXPECT_EQ(ModuleDocument(services_).PaneIndex(), ModuleDocument::kNoPane);
}

}  // namespace
}  // namespace kel
