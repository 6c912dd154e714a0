/*
 * Checks how a ModuleDocument finds and reads the companion file (notes, lexicon or dictionary)
 * that belongs to a module. A test builds small module and cross-reference files under a temporary
 * device root, may open one as the engine's current document, then has the pane's look-up document
 * search for a key. It compares the returned text, the error code, the look-up kind or the text
 * left in the buffer that the documents share through the services. Files must be on the device
 * before the look-up that reads them, and the current document must be open before a look-up that
 * takes the companion's name from its header.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/testing/temp_device_root.h"
#include "store/module_category.h"
#include "store/module_document.h"
#include "store/module_folder_list.h"
#include "store/module_names.h"
#include "store/module_path_list.h"
#include "store/testing/fake_services.h"
#include "store/text_helpers.h"
#include "tools/module_builder/cross_ref_builder.h"
#include "tools/module_builder/module_header_builder.h"
#include "tools/module_builder/pdb_builder.h"

namespace kel {
namespace {

using builder::CrossRefEntry;
using builder::CrossRefFileBuilder;
using builder::ModuleHeaderBuilder;
using LookupError = ModuleDocument::LookupError;
using LookupKind = ModuleDocument::LookupKind;

// The same folder that DevicePath names, written relative to the device root; both must change
// together or the files are written to a folder that was never made.
constexpr std::string_view kFolder = "My Documents/Bible/";

// Fixture that owns the device root, the services and the current document. The folder and path
// lists are singletons that outlive a test, so they are cleared both before and after: an entry
// kept from one temporary root must not steer a look-up in the next.
class CompanionTest : public ::testing::Test {
protected:
    CompanionTest() {
        ModuleFolderList::Instance().Clear();
        ModulePathList::Instance().Clear();
        root.MakeFolder(kFolder);
    }
    ~CompanionTest() override {
        // The destructor's body runs before the members are destroyed, so the module file is
        // closed while its temporary root still exists.
        current.Close();
        ModuleFolderList::Instance().Clear();
        ModulePathList::Instance().Clear();
    }

    // Builds the full device path of a module from its bare name: "Marked_Notes" becomes "\My
    // Documents\Bible\Marked_Notes.pdb".
    static std::string DevicePath(std::string_view name) {
        return "\\My Documents\\Bible\\" + std::string(name) + ".pdb";
    }
    // The path a look-up reports for a companion found without "+".
    std::string ResolvedPath(std::string_view name) const {
        std::string path;
        PdbFile::ResolveModulePath(path, name, "", services.folders.databaseDir);
        return path;
    }
    // The text of the look-up buffer the documents share.
    std::string_view LookupText() const { return TextInBuffer(services.buffers.lookup); }

    // Returns void because ASSERT_TRUE needs it. A failed write leaves only this helper, so the
    // calling test goes on with its failure already recorded.
    void WriteCrossRef(std::string_view name, const CrossRefFileBuilder& file) const {
        ASSERT_TRUE(file.Write(DevicePath(name))) << name;
    }
    // Opens a module with the header as the current document of the engine.
    void OpenCurrent(const ModuleHeaderBuilder& header, std::string_view name = "Current") {
        builder::PdbBuilder pdb(FourCharCode("TEXT"), FourCharCode("BIBK"));
        pdb.AddRecord(header.Build());
        pdb.AddRecord(std::string_view("Copyright"));
        ASSERT_TRUE(pdb.Write(DevicePath(name)));
        ASSERT_TRUE(current.Open(DevicePath(name)));
        services.panes.currentDocument = &current;
    }
    // A current document whose header names its companion.
    void OpenWithCompanion(std::string_view companion) {
        ModuleHeaderBuilder header;
        // This field names the companion and not the module, whose file is still called "Current".
        header.name = companion;
        OpenCurrent(header);
    }

    // Runs one look-up and copies the text into a string of its own, so a later look-up cannot
    // change a result already taken. A missing key and an empty key are different requests:
    // std::nullopt yields no text, while "" yields an error text.
    std::optional<std::string> Lookup(std::string_view module, std::uint16_t book,
                                      std::uint16_t chapter, std::uint16_t verse,
                                      std::optional<std::string_view> key, bool keyword = false) {
        const auto text = Performer().LookupInCompanion(module, book, chapter, verse, key, keyword);
        return text ? std::optional<std::string>(*text) : std::nullopt;
    }
    // The engine's look-up document performs the look-ups.
    ModuleDocument& Performer() { return services.panes.LookupDocument(); }

    // The order of these three members matters: the document is built from the services, so it is
    // declared after them, and destruction runs in reverse, with the root going last.
    platform::TempDeviceRoot root;
    FakeServices services;
    ModuleDocument current{services};
};

// ---- Notes and entries keyed by reference ---------------------------------------------------

TEST_F(CompanionTest, NoteNumberIsSearchedUnderItsVerseFromTheIndexedRecord) {
    CrossRefFileBuilder notes;
    // Record 5 also holds the entry, but its last key (1.1.1.2) is below 0x01010103, so the
    // look-up starts at record 6.
    notes.records = {{{"1.1.1.3", "wrong record"}, {"1.1.1.1", "a"}, {"1.1.1.2", "b"}},
                     {{"1.1.1.3", "Let there be light"}, {"1.1.2.1", "c"}},
                     {{"1.2.1.1", "d"}}};
    WriteCrossRef("Marked_Notes", notes);
    OpenWithCompanion("Marked_Notes");

    EXPECT_EQ(Lookup("Current", 1, 1, 1, "3"), "Let there be light");
    EXPECT_EQ(Performer().LookupErrorCode(), LookupError::kNone);
    EXPECT_EQ(Performer().CurrentLookupKind(), LookupKind::kNotes);
    EXPECT_EQ(Performer().LastLookupKind(), 2);
    EXPECT_EQ(Performer().LookupPrompt(), ModuleDocument::kTapNotePrompt);
    EXPECT_TRUE(Performer().LookupFileFound());
    // The look-up is quiet while it reads and leaves nothing quiet behind it.
    EXPECT_FALSE(Performer().IsQuiet());
    EXPECT_FALSE(services.panes.LookupQuiet());
}

// Records 5 to 30 each end with a marker entry "1.1.R" (R the record), so the entry 1.1.12.5
// (0x01010C05) is looked for from record 13, the first whose last key is not below it; the
// entry itself lies step records away.
CrossRefFileBuilder MarkedRecords(const std::vector<std::pair<int, std::string>>& placed) {
    CrossRefFileBuilder file;
    for (int record = 5; record <= 30; ++record) {
        std::vector<CrossRefEntry> entries;
        for (const auto& [step, text] : placed) {
            // A step counts from record 13, so step -1 puts the entry in record 12 and step 12 in
            // record 25. Steps outside -8 to 17 would fall outside the loop and place nothing.
            if (13 + step == record) {
                entries.push_back({"1.1.12.5", text});
            }
        }
        // The marker goes in last so that it stays the record's last key whatever was placed
        // before it. Were the entry last, the index would lead to a different starting record and
        // the steps would lose their meaning.
        entries.push_back({"1.1." + std::to_string(record), "marker"});
        file.records.push_back(entries);
    }
    return file;
}

TEST_F(CompanionTest, EntryByReferenceIsLookedForInTheRecordsAroundTheIndexedOne) {
    struct Case {
        int step;
        bool extended;
        bool found;
    };
    // Each row places the entry once and pins an edge of the search. A plain look-up reaches steps
    // -1 to 4, records 12 to 17, and misses -2 and 5. The extended one still finds step 11 (record
    // 24) but not step 12 (record 25), and reaches no further back.
    const Case cases[] = {
        {0, false, true}, {1, false, true}, {-1, false, true}, {2, false, true},
        {3, false, true}, {4, false, true}, {5, false, false}, {-2, false, false},
        {5, true, true},  {11, true, true}, {12, true, false}, {-2, true, false},
    };
    for (const Case& c : cases) {
        std::string module = "Current";
        if (c.extended) {
            // The Greek dictionary of an id-16 document tries ten more records.
            WriteCrossRef("Koine_GreekDict", MarkedRecords({{c.step, "entry"}}));
            ModuleHeaderBuilder header;
            header.documentId = document_ids::kGreekTextVersioned;
            OpenCurrent(header);
            // Here the module's name, together with the document id in the header, selects the
            // dictionary; in the other branch the name in the header does.
            module = "GreekText";
        } else {
            WriteCrossRef("Marked_Notes", MarkedRecords({{c.step, "entry"}}));
            OpenWithCompanion("Marked_Notes");
        }
        // The key is already a full reference, so it is searched as it stands and not placed under
        // verse 1.1.1. The verse passed in shows only in the failure text, as "Gen 1:1".
        const auto text = Lookup(module, 1, 1, 1, "1.1.12.5");
        if (c.found) {
            EXPECT_EQ(text, "entry") << c.step << (c.extended ? " extended" : "");
        } else {
            EXPECT_EQ(text, " Cannot find Gen 1:1 ref 1.1.12.5  " +
                                ResolvedPath(c.extended ? "Koine_GreekDict" : "Marked_Notes"))
                << c.step << (c.extended ? " extended" : "");
            EXPECT_EQ(Performer().LookupErrorCode(), LookupError::kNotFound);
        }
        // The next pass writes and opens a module at the same path, so this one is closed first.
        current.Close();
    }
}

TEST_F(CompanionTest, RecordsAroundTheIndexedOneAreTriedInTheirOrder) {
    // Of two copies of the entry, the one in the record tried first is found.
    struct Case {
        int first;
        int second;
        std::string winner;
    };
    // Each row sets two neighbours in the order against each other. Chained together they fix the
    // whole sequence 0, 1, -1, 2, 3, 4: the record after the indexed one comes before the one in
    // front of it.
    const Case cases[] = {
        {0, 1, "at 0"}, {1, -1, "at 1"}, {-1, 2, "at -1"}, {2, 3, "at 2"}, {3, 4, "at 3"},
    };
    OpenWithCompanion("Marked_Notes");
    for (const Case& c : cases) {
        // The companion is rewritten on each pass while the current document stays open, so this
        // also relies on a look-up reading the file afresh.
        WriteCrossRef("Marked_Notes",
                      MarkedRecords({{c.first, "at " + std::to_string(c.first)},
                                     {c.second, "at " + std::to_string(c.second)}}));
        EXPECT_EQ(Lookup("Current", 1, 1, 1, "1.1.12.5"), c.winner);
    }
}

TEST_F(CompanionTest, EntryTextIsCutAtItsEndAndKeepsLineBreaksOnlyWhenAsked) {
    CrossRefFileBuilder notes;
    // The second entry shows that the first is cut at its own end: "next" must not appear in
    // either result. By default \n and \r each become one space.
    notes.records = {{{"1.1.1.1", "first line\nsecond\rline"}, {"1.1.1.2", "next"}}};
    WriteCrossRef("Marked_Notes", notes);
    OpenWithCompanion("Marked_Notes");

    EXPECT_EQ(Lookup("Current", 1, 1, 1, "1"), "first line second line");
    // The setting stays with the engine's look-up document, so it holds for the look-ups that
    // follow in this test.
    Performer().SetKeepLineBreaks(true);
    EXPECT_EQ(Lookup("Current", 1, 1, 1, "1"), "first line\nsecond\rline");
}

TEST_F(CompanionTest, NotesOfASplitNotesFileAreIndexedWithoutTheirVerseFromNoteTen) {
    // Record 5's last key is 45.3.1.1, so note 12 of Romans 3:4 is looked for from record 5
    // when its packed key leaves the verse out, and from record 6 when it keeps it.
    CrossRefFileBuilder notes;
    // Both records hold the same key with different texts, so the text tells which record was
    // tried first. With its verse the key packs to 0x2D03040C, above record 5's last key
    // 0x2D030101, which moves the start on to record 6.
    notes.records = {{{"45.3.4.12", "from record 5"}, {"45.3.1.1", "a"}},
                     {{"45.3.4.12", "from record 6"}, {"45.3.9.9", "b"}}};
    WriteCrossRef("Bible-FieldEdition_NT_Notes", notes);
    WriteCrossRef("Romans_Notes", notes);

    // No document is open yet, so the module's name and the book choose the New Testament notes.
    EXPECT_EQ(Lookup("Bible-FieldEdition", 45, 3, 4, "12"), "from record 5");
    // Once the header names a companion, that name wins over the rule for the module's name: the
    // same request is now answered from Romans_Notes, where the verse stays in the packed key.
    OpenWithCompanion("Romans_Notes");
    EXPECT_EQ(Lookup("Bible-FieldEdition", 45, 3, 4, "12"), "from record 6");
}

TEST_F(CompanionTest, KeywordLinksLookNumbersUpInTheNamedLexiconWithTheKeyInFront) {
    CrossRefFileBuilder lexicon;
    lexicon.records = {{{"123", "logos: word"}}};
    WriteCrossRef("StrongsGreek", lexicon);
    CrossRefFileBuilder notes;
    // The same number is also placed as a note under 4.5.6, so the two look-ups below differ only
    // in the keyword flag and each has an entry to find.
    notes.records = {{{"4.5.6.123", "a note"}}};
    WriteCrossRef("Linked_Notes", notes);
    ModuleHeaderBuilder header;
    header.name = "Linked_Notes";
    header.mainFlags = main_flags::kKeywordLinks;
    OpenCurrent(header);

    // With the flag, the module argument names the lexicon file itself and the number is searched
    // without the verse. The key is put in front with three spaces, against two for entries of
    // number-keyed files.
    EXPECT_EQ(Lookup("StrongsGreek", 4, 5, 6, "123", true), "123   logos: word");
    EXPECT_EQ(Performer().CurrentLookupKind(), LookupKind::kLexicon);
    EXPECT_EQ(Performer().LookupPrompt(), ModuleDocument::kTapWordPrompt);
    EXPECT_EQ(Performer().LookupPromptWide(), u" tap a word... ");
    // Without the keyword flag the number is a note of the document's companion.
    EXPECT_EQ(Lookup("StrongsGreek", 4, 5, 6, "123", false), "a note");
}

TEST_F(CompanionTest, ACompanionNamedWithAPlusIsPreferred) {
    CrossRefFileBuilder plain;
    // Both files hold the same key, so the result shows a choice between them and not a fallback
    // to the only one present.
    plain.records = {{{"1.1.1.1", "plain"}}};
    WriteCrossRef("Marked_Notes", plain);
    CrossRefFileBuilder plus;
    plus.records = {{{"1.1.1.1", "plus"}}};
    WriteCrossRef("Marked_Notes+", plus);
    OpenWithCompanion("Marked_Notes");
    EXPECT_EQ(Lookup("Current", 1, 1, 1, "1"), "plus");
}

TEST_F(CompanionTest, CopyrightKeysAndDailyBibleEntries) {
    CrossRefFileBuilder notes;
    // A key of the notes kind is a note of the verse, here of 1:1:1.
    notes.records = {{{"1.1.1.copyright", "(c) the notes' makers"}}};
    WriteCrossRef("Marked_Notes", notes);
    OpenWithCompanion("Marked_Notes");
    EXPECT_EQ(Performer().LookupCopyrightKey(std::string_view("copyright")),
              std::optional<std::string_view>("(c) the notes' makers"));

    CrossRefFileBuilder daily;
    daily.records = {{{"3.14", "Psalm 23"}}};
    WriteCrossRef("DailyBible", daily);
    // The date key is searched as given, with no verse in front, and in DailyBible although the
    // current document names other notes. The text arrives in the shared buffer; the return value
    // only reports success.
    EXPECT_TRUE(Performer().ReadDailyBibleEntry("3.14"));
    EXPECT_EQ(LookupText(), "Psalm 23");
}

// ---- Entries keyed by number ----------------------------------------------------------------

// Records 1 to 70, record R starting with the key 10 x R; the entry H125 belongs to record 12
// (the first record whose first key exceeds 125 is 13) and is placed step records away from it.
CrossRefFileBuilder NumberedRecords(const std::vector<std::pair<int, std::string>>& placed,
                                    std::uint32_t key = 125) {
    CrossRefFileBuilder file;
    file.documentId = CrossRefFileBuilder::kNumberKeyed;
    // Record R starts at 10 x R, so integer division gives the entry's own record: 125 / 10 = 12,
    // since record 12 starts at 120 and record 13 at 130.
    const int home = static_cast<int>(key / 10);
    for (int record = 1; record <= 70; ++record) {
        std::vector<CrossRefEntry> entries{{std::to_string(record * 10), "marker"}};
        for (const auto& [step, text] : placed) {
            if (home + step == record) {
                // Appended after the marker, so the record's first key, which decides where the
                // search starts, stays a multiple of ten even when the entry is placed away from
                // home.
                entries.push_back({Concat({"H", std::to_string(key)}), text});
            }
        }
        file.records.push_back(entries);
    }
    return file;
}

TEST_F(CompanionTest, EntryByNumberIsLookedForInTheRecordsAroundItsOwn) {
    struct Case {
        std::uint32_t key;
        int step;
        bool found;
    };
    // Key 125 is found in records 10 to 14 and missed in 9 and 15. Key 655 belongs to record 65
    // and is found there and in 64 and 63, but not in 66 or 67.
    const Case cases[] = {
        {125, 0, true},
        {125, -1, true},
        {125, 1, true},
        {125, -2, true},
        {125, 2, true},
        {125, 3, false},
        {125, -3, false},
        // From record 60 on no record after the entry's own is tried.
        {655, 0, true},
        {655, -1, true},
        {655, -2, true},
        {655, 1, false},
        {655, 2, false},
    };
    for (const Case& c : cases) {
        WriteCrossRef("WordStudy_HebLex", NumberedRecords({{c.step, "entry"}}, c.key));
        const std::string key = "H" + std::to_string(c.key);
        // Book 1 makes the WordStudyKJV rule choose the Hebrew lexicon, the file just written. A
        // hit returns the key, two spaces and the text; a miss returns a space and the key, so
        // callers must tell the two apart by the error code.
        const auto text = Lookup("WordStudyKJV", 1, 1, 1, key);
        if (c.found) {
            EXPECT_EQ(text, key + "  entry") << c.key << " " << c.step;
        } else {
            // Not found: nothing of the records tried is taken for the entry.
            EXPECT_EQ(text, " " + key) << c.key << " " << c.step;
            EXPECT_EQ(Performer().LookupErrorCode(), LookupError::kNotFound);
        }
    }
    // The look-up is quiet: no message box.
    EXPECT_TRUE(services.reporter.messages.empty());
}

TEST_F(CompanionTest, RecordsAroundAnEntryByNumberAreTriedInTheirOrder) {
    struct Case {
        int first;
        int second;
        std::string winner;
    };
    // Neighbouring pairs again fix the order, here 0, -1, 1, -2, 2. Unlike the search by
    // reference, this one tries the record before its start ahead of the one after it.
    const Case cases[] = {{0, -1, "at 0"}, {-1, 1, "at -1"}, {1, -2, "at 1"}, {-2, 2, "at -2"}};
    for (const Case& c : cases) {
        WriteCrossRef("WordStudy_HebLex",
                      NumberedRecords({{c.first, "at " + std::to_string(c.first)},
                                       {c.second, "at " + std::to_string(c.second)}}));
        EXPECT_EQ(Lookup("WordStudyKJV", 1, 1, 1, "H125"), "H125  " + c.winner);
    }
}

TEST_F(CompanionTest, NumberKeyedFilesOfVersionTenStartAtRecordSeven) {
    CrossRefFileBuilder file;
    file.documentId = 17;
    file.version = 10;
    file.records = {{{"1", "one"}, {"2", "two"}}};
    // Checks the builder's layout first: if the file did not start its text at record 7, the
    // look-up below would prove nothing about this version.
    ASSERT_EQ(file.FirstTextRecord(), 7);
    WriteCrossRef("WordStudy_GrkLex", file);
    EXPECT_EQ(Lookup("WordStudyKJV", 40, 1, 1, "2"), "2  two");
}

TEST_F(CompanionTest, EntryByNumberEndsAtTheNextNumberedLine) {
    CrossRefFileBuilder file;
    file.documentId = CrossRefFileBuilder::kNumberKeyed;
    file.records = {{{"7", "seven\nmore of seven\r\n8 eight"}}};
    WriteCrossRef("WordStudy_HebLex", file);
    // The entry stops at the \n that stands before a digit, here the one in front of "8 eight".
    // The \r ahead of it still belongs to the entry and becomes the trailing space.
    EXPECT_EQ(Lookup("WordStudyKJV", 1, 1, 1, "7"), "7  seven more of seven ");
}

TEST_F(CompanionTest, EntryByNumberNotFoundIsReportedUnlessQuiet) {
    CrossRefFileBuilder file;
    file.documentId = CrossRefFileBuilder::kNumberKeyed;
    file.records = {{{"1", "one"}}};
    WriteCrossRef("Lexicon", file);
    ModuleDocument reader{services};
    // True means that the file could be read, not that the entry was found. The miss shows in the
    // message box, which carries the key as its text, and in the empty buffer.
    EXPECT_TRUE(reader.ReadRefIdEntry(DevicePath("Lexicon"), "99"));
    ASSERT_EQ(services.reporter.messages.size(), 1u);
    EXPECT_EQ(services.reporter.messages[0].code, 0);
    EXPECT_EQ(services.reporter.messages[0].text, "99");
    EXPECT_EQ(services.reporter.messages[0].caption, "     Cannot find reference -- ");
    EXPECT_EQ(LookupText(), "");

    reader.SetQuiet(true);
    EXPECT_TRUE(reader.ReadRefIdEntry(DevicePath("Lexicon"), "99"));
    // The count is still 1, so the quiet miss added no message to the earlier one.
    EXPECT_EQ(services.reporter.messages.size(), 1u);
}

TEST_F(CompanionTest, ExtractRecordTextTakesTheEntryUpToItsEnd) {
    struct Case {
        std::string_view text;
        std::string_view entry;
    };
    // The opening quote is dropped and the entry runs to the first end mark or to a line that
    // begins with a digit. "H1  one\ntwo\n3 three" therefore keeps "two", joined by a space, and
    // loses "3 three". Empty input and a lone quote both give an empty entry.
    const Case cases[] = {
        {"\"H1  one</Record>\nRefId", "H1  one"},
        {"\"H1  one\ntwo\n3 three", "H1  one two"},
        {"\"H1  one\rtwo</Record>", "H1  one two"},
        // A short entry ends at its end mark too.
        {"\"7  a</Record>b", "7  a"},
        {"\"", ""},
        {"", ""},
    };
    ModuleDocument reader{services};
    for (const Case& c : cases) {
        reader.ExtractRecordText(c.text);
        EXPECT_EQ(LookupText(), c.entry) << c.text;
    }
}

// ---- Choosing the companion -----------------------------------------------------------------

TEST_F(CompanionTest, CompanionRulesChooseByNameBookAndDocumentId) {
    struct Case {
        std::string_view module;
        std::uint16_t book;
        std::uint32_t documentId;  // of the current document (0: none)
        std::string_view companion;
        LookupKind kind;
    };
    // The rows cover the points where a rule changes its answer: books 39 and 40 lie on either
    // side of the testaments, and book 67 falls back to the Old Testament notes. One name comes
    // with a folder and extension, which are stripped, and one in lower case.
    const Case cases[] = {
        {"WordStudyKJV", 1, 0, "WordStudy_HebLex", LookupKind::kLexicon},
        {"WordStudyKJV", 40, 0, "WordStudy_GrkLex", LookupKind::kLexicon},
        {"rootwords_nt", 66, 0, "RootWords_GrkLex", LookupKind::kLexicon},
        {"Bible-PlainEnglishNT", 40, 0, "Bible-PlainEnglishNT_Notes", LookupKind::kNotes},
        {"Bible-PlainEnglish", 1, 0, "Bible-PlainEnglish_Notes", LookupKind::kNotes},
        {"\\Storage Card\\Bible-Harbor.pdb", 1, 0, "Bible-Harbor_Notes", LookupKind::kNotes},
        {"Bible-FieldEdition", 39, 0, "Bible-FieldEdition_OT_Notes", LookupKind::kNotes},
        {"Bible-FieldEdition", 40, 0, "Bible-FieldEdition_NT_Notes", LookupKind::kNotes},
        {"Bible-FieldEdition", 67, 0, "Bible-FieldEdition_OT_Notes", LookupKind::kNotes},
        {"GreekText", 45, 16, "Koine_GreekDict", LookupKind::kDictionary},
        {"HebrewText", 1, 22, "Hebrew_Dict", LookupKind::kDictionary},
        {"HB_Psa", 19, 0, "HB_Psa_Notes", LookupKind::kNotes},
        {"KoineInterlinear", 50, 0, "Interlinear_GrkLex", LookupKind::kLexicon},
        {"Bible-Kestrel", 1, 0, "Bible-Kestrel_Notes01", LookupKind::kNotes},
        {"Bible-Kestrel", 39, 0, "Bible-Kestrel_Notes08", LookupKind::kNotes},
        {"Bible-Kestrel", 66, 0, "Bible-Kestrel_Notes12", LookupKind::kNotes},
        {"Bible-Kestrel", 85, 0, "Bible-Kestrel_Notes12", LookupKind::kNotes},
    };
    for (const Case& c : cases) {
        // An earlier row may have left the pointer on the now closed document. Rows with id 0 must
        // run with no current document, or its header could affect the choice.
        services.panes.currentDocument = nullptr;
        if (c.documentId != 0) {
            ModuleHeaderBuilder header;
            header.documentId = static_cast<std::uint16_t>(c.documentId);
            OpenCurrent(header);
        }
        // None of the companions is written to the device, so every look-up fails, and the failure
        // text reveals which file the rules chose.
        EXPECT_EQ(Lookup(c.module, c.book, 1, 1, "1"),
                  " Cannot find the file: " + std::string(c.companion))
            << c.module << " " << c.book;
        EXPECT_EQ(Performer().CurrentLookupKind(), c.kind) << c.module;
        EXPECT_EQ(Performer().LookupErrorCode(), LookupError::kUnreadable) << c.module;
        current.Close();
    }
}

TEST_F(CompanionTest, GreekDictionariesNarrowTheDocumentToTheirTestament) {
    ModuleHeaderBuilder header;
    header.documentId = document_ids::kGreekTextVersioned;
    OpenCurrent(header);
    // The result is ignored because the dictionary is not on the device. What counts is the side
    // effect: the current document's range is narrowed even though the look-up fails.
    Lookup("GreekText", 45, 1, 1, "1");
    EXPECT_EQ(current.RangeKind(), BookRangeKind::kNewTestament);

    // The Septuagint dictionary needs the Greek Old Testament module.
    EXPECT_EQ(Lookup("GreekLXX", 1, 1, 1, "1"),
              std::string(module_names::kMissingGreekOldTestamentText));
    // A module without a single record is enough, since only its presence is needed for the
    // look-up to go on to the dictionary.
    ASSERT_TRUE(builder::PdbBuilder(FourCharCode("TEXT"), FourCharCode("BIBK"))
                    .Write(DevicePath(module_names::kGreekOldTestamentModule)));
    EXPECT_EQ(Lookup("GreekLXX", 1, 1, 1, "1"), " Cannot find the file: Koine_LXXDict");
    EXPECT_EQ(current.RangeKind(), BookRangeKind::kOldTestament);
}

TEST_F(CompanionTest, EveryFailureLeavesItsTextAndErrorCode) {
    CrossRefFileBuilder notes;
    notes.records = {{{"1.1.1.1", "one"}}};
    WriteCrossRef("Marked_Notes", notes);
    CrossRefFileBuilder other;
    // The entry "7" really is in this file, so the miss below comes from the document id and not
    // from a missing key.
    other.documentId = 99;
    other.records = {{{"7", "seven"}}};
    WriteCrossRef("Other_Notes", other);

    // Without a current document or a rule for the name there is no companion. A missing key then
    // gives no text at all, while a real key gives a text but leaves the error code at kNone, so
    // the code alone does not reveal this case.
    EXPECT_EQ(Lookup("PlainText", 1, 1, 1, std::nullopt), std::nullopt);
    EXPECT_EQ(Lookup("PlainText", 1, 1, 1, "1"), " Reference/Notes file not defined yet ! ");
    EXPECT_EQ(Performer().LookupErrorCode(), LookupError::kNone);
    EXPECT_EQ(Lookup("WordStudyKJV", 1, 1, 1, ""), " Invalid key length: ");
    EXPECT_EQ(Performer().LookupErrorCode(), LookupError::kInvalidKeyLength);

    OpenWithCompanion("Marked_Notes");
    // The failure text quotes the key as the caller gave it, "9", and not the completed reference
    // 1.1.1.9.
    EXPECT_EQ(Lookup("Current", 1, 1, 1, "9"),
              " Cannot find Gen 1:1 ref 9  " + ResolvedPath("Marked_Notes"));
    EXPECT_EQ(Performer().LookupErrorCode(), LookupError::kNotFound);
    current.Close();

    // A file of another kind reads nothing: the key stands for the entry.
    OpenWithCompanion("Other_Notes");
    EXPECT_EQ(Lookup("Current", 1, 1, 1, "7"), " 7");
    EXPECT_EQ(Performer().LookupErrorCode(), LookupError::kNotFound);
    current.Close();

    ModuleDocument reader{services};
    EXPECT_FALSE(reader.ReadRefIdEntry("\\nowhere.pdb", "1"));
    EXPECT_EQ(LookupText(), " Cannot find: \\nowhere.pdb");
    EXPECT_EQ(reader.LookupErrorCode(), LookupError::kUnreadable);
    EXPECT_FALSE(reader.LookupFileFound());
}

TEST_F(CompanionTest, ACompanionNamedInModuleDataIsNeverOpenedAsAPath) {
    CrossRefFileBuilder secret;
    // The file sits at the device root and holds exactly the entry asked for. If a name from a
    // header were followed as a path, its text would come back in place of the failure text.
    secret.records = {{{"1.1.1.1", "outside the module folders"}}};
    ASSERT_TRUE(secret.Write("\\Secret.pdb"));
    for (std::string_view name : {"..\\Secret", "\\Secret.pdb", "/Secret", "a..b"}) {
        OpenWithCompanion(name);
        EXPECT_EQ(Lookup("Current", 1, 1, 1, "1"), " Cannot find the file: " + std::string(name))
            << name;
        EXPECT_EQ(Performer().LookupErrorCode(), LookupError::kUnreadable) << name;
        current.Close();
    }
}

// ---- Malformed files ------------------------------------------------------------------------

TEST_F(CompanionTest, MalformedRecordsAreRefusedWithoutReadingPastThem) {
    struct Case {
        std::string_view name;
        CrossRefFileBuilder file;
        std::string_view text;
    };
    // The builders below are mostly copies of one another. Each copy resets the field that spoiled
    // its source, so that a single defect is left in it and the expected text can be traced to
    // that defect.
    CrossRefFileBuilder countPastRecord;
    countPastRecord.records = {{{"1.1.1.1", "one"}}};
    countPastRecord.indexCount = 200;
    CrossRefFileBuilder countCut = countPastRecord;
    countCut.indexCount.reset();
    countCut.record0Size = 27;
    CrossRefFileBuilder indexCut = countPastRecord;
    indexCut.indexCount.reset();
    indexCut.record0Size = 30;
    CrossRefFileBuilder noId = countPastRecord;
    noId.indexCount.reset();
    noId.record0Size = 19;
    CrossRefFileBuilder tableCut;
    tableCut.documentId = CrossRefFileBuilder::kNumberKeyed;
    tableCut.records = {{{"1", "one"}}};
    tableCut.record0Size = 355;
    CrossRefFileBuilder notZlib = countPastRecord;
    notZlib.indexCount.reset();
    notZlib.compression = 4;
    // Compression 4 promises a zlib stream, but the record holds plain letters, so inflating fails
    // and the entry counts as not found.
    notZlib.rawRecords = {{0, {'R', 'e', 'f', 'I', 'd'}}};
    CrossRefFileBuilder unended;
    unended.records = {{{"1.1.1.1", "one"}}};
    // No end mark follows the text, so the entry runs to the end of the record and gives "tail".
    unended.rawRecords = {{0, {'R', 'e', 'f', 'I', 'd', '=', '"', '1', '.', '1',
                               '.', '1', '.', '1', '"', '>', 't', 'a', 'i', 'l'}}};
    CrossRefFileBuilder tagAtEnd = tableCut;
    tagAtEnd.record0Size.reset();
    // The record stops right after the tag. The entry is found but empty, which leaves the key and
    // its two spaces.
    tagAtEnd.rawRecords = {{0, {'R', 'e', 'f', 'I', 'd', '=', '"', '1', '"', '>'}}};

    // Read directly, with no wanted reference.
    const std::string notFound = " Cannot find  ref 1.1.1.1  ";
    const Case cases[] = {
        {"CountPastRecord", countPastRecord, notFound},
        {"CountCut", countCut, notFound},
        {"IndexCut", indexCut, notFound},
        {"NoId", noId, ""},
        {"TableCut", tableCut, ""},
        {"NotZlib", notZlib, notFound},
        {"Unended", unended, "tail"},
        {"TagAtEnd", tagAtEnd, "1  "},
    };
    ModuleDocument reader{services};
    for (const Case& c : cases) {
        WriteCrossRef(c.name, c.file);
        const std::string path = DevicePath(c.name);
        reader.SetQuiet(true);
        // The key has to suit the file: a full reference for document id 41, a plain number
        // otherwise. The call returns true even for damaged files, so the buffer is what tells the
        // cases apart.
        EXPECT_TRUE(reader.ReadRefIdEntry(path, c.file.documentId == 41 ? "1.1.1.1" : "1"))
            << c.name;
        // Only the not-found text ends with the file's path, which is not known until the case is
        // run.
        const std::string expected =
            c.text == notFound ? std::string(c.text) + path : std::string(c.text);
        EXPECT_EQ(LookupText(), expected) << c.name;
    }
}

TEST_F(CompanionTest, ARecordThatCannotBeReadLeavesNoRecord) {
    CrossRefFileBuilder notes;
    notes.records = {{{"1.1.1.1", "one"}}};
    WriteCrossRef("Marked_Notes", notes);
    ModuleDocument reader{services};
    reader.SetQuiet(true);
    ModuleDocument::CrossRefFile file;
    file.path = DevicePath("Marked_Notes");
    // The only text record is record 5, so 9 lies past the end. The buffer is overwritten with "no
    // record", so no earlier text can be mistaken for this record's.
    EXPECT_FALSE(reader.ReadCrossRefRecord(file, 9));
    EXPECT_EQ(LookupText(), "no record");
    EXPECT_EQ(reader.LookupErrorCode(), LookupError::kNotFound);
    // A compression the files do not use reads nothing.
    file.compression = 6;
    EXPECT_FALSE(reader.ReadCrossRefRecord(file, 5));
    EXPECT_EQ(reader.LookupErrorCode(), LookupError::kUnreadable);
    file.compression = 0;
    EXPECT_TRUE(reader.ReadCrossRefRecord(file, 5));
    // A direct read gives the record with its tags and end mark; cutting out the entry is a
    // separate step.
    EXPECT_EQ(LookupText(), "RefId=\"1.1.1.1\">one</Record>\n");
}

TEST_F(CompanionTest, ZlibRecordsAreInflated) {
    CrossRefFileBuilder notes;
    // The builder packs the records and marks the file as packed. The look-up is the same as for a
    // plain file, so callers need not know how a companion is stored.
    notes.compression = 4;
    notes.records = {{{"1.1.1.1", "packed"}}};
    WriteCrossRef("Marked_Notes", notes);
    OpenWithCompanion("Marked_Notes");
    EXPECT_EQ(Lookup("Current", 1, 1, 1, "1"), "packed");
}

}  // namespace
}  // namespace kel
