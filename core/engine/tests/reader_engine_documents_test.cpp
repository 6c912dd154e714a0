// Opening documents in panes, the history and verse navigation, through the headless host with
// modules made by the module builder.
#include <gtest/gtest.h>

#include <memory>

#include "content/sources/ebook_source.h"
#include "content/sources/entry_source.h"
#include "content/sources/verse_source.h"
#include "core/engine/ebook_position_table.h"
#include "core/engine/pane_history.h"
#include "core/engine/reader_engine.h"
#include "core/engine/testing/headless_host.h"
#include "core/engine/tests/sample_verses.h"
#include "store/document_ref.h"
#include "store/module_category.h"
#include "store/module_document.h"
#include "store/module_folder_list.h"
#include "store/module_header.h"
#include "tools/module_builder/bible_builder.h"
#include "tools/module_builder/ebook_builder.h"
#include "core/maps/device_map_host.h"
#include "core/maps/map_view.h"
#include "tools/module_builder/part_file_builder.h"
#include "tools/module_builder/pdb_builder.h"
#include "tools/module_builder/word_index_builder.h"

namespace kel {
namespace {

// The trailing backslash matters: file paths are made by joining a module name and ".pdb" straight
// onto this string, so "Bible" becomes \My Documents\Bible\Bible.pdb. It has to name the same
// folder that SetUp makes in the host's root.
constexpr std::string_view kFolder = "\\My Documents\\Bible\\";

using testing_verses::SampleVerses;
using testing_verses::VerseOf;

// A place as the history stores it, made without an engine so that the PaneHistory tests can run
// alone. The file name is part of the place: the same verse in files A and B counts as two places.
DocumentLocation VersePlace(std::string_view file, std::uint16_t book, std::uint16_t chapter,
                            std::uint16_t verse) {
    DocumentLocation at;
    at.SetFileName(file);
    at.Target().SetVerse(book, chapter, verse);
    return at;
}

// The tests on this fixture write their module files first, then start the host, then open files
// through the engine. GoogleTest makes a new fixture for each test, so panes, message boxes and
// recorded calls begin empty, but the folder list is a process-wide singleton and has to be reset
// by hand.
class PaneDocumentsTest : public ::testing::Test {
protected:
    // A skip in SetUp keeps the test body from running, so without the sample verses these tests
    // are skipped and do not fail. TearDown still runs after a skip, which is harmless because it
    // only clears the folder list.
    void SetUp() override {
        if (SampleVerses().empty()) {
            GTEST_SKIP() << "no sample Bible at " << KEL_SAMPLE_BIBLE;
        }
        host.root.MakeFolder("My Documents/Bible");
        // The library lists the modules of this folder.
        ModuleFolderList::Instance().Clear();
        // The list is cleared just before this, so a folder left by another test in the same
        // process cannot add modules to the library.
        ModuleFolderList::Instance().Add(kFolder);
    }
    void TearDown() override { ModuleFolderList::Instance().Clear(); }

    // A Bible of the first verses of every chapter of the books first..last.
    void WriteBible(std::string_view name, std::uint16_t first = 1, std::uint16_t last = 66,
                    std::uint16_t versesPerChapter = 5) {
        // An ASSERT inside a helper returns from the helper alone; the test body goes on with the
        // file unwritten. That is also why these helpers return void, which the fatal assertions
        // require.
        builder::BibleBuilder bible;
        bible.header.name = std::string(name);
        for (const builder::BibleVerse& verse : SampleVerses()) {
            // With the default of five verses per chapter, John 3:16 is not among the verses
            // written, although several tests go there. Those tests are about positions, not about
            // the text found at them.
            if (verse.book >= first && verse.book <= last && verse.verse <= versesPerChapter) {
                bible.AddVerse(verse);
            }
        }
        std::string error;
        const auto pdb = bible.Build(error);
        ASSERT_TRUE(pdb) << error;
        ASSERT_TRUE(pdb->Write(std::string(kFolder) + std::string(name) + ".pdb"));
    }

    // A word-indexed Bible: its places are records and offsets of its location index.
    void WriteIndexedBible(std::string_view name) {
        std::vector<builder::BibleVerse> verses;
        for (const builder::BibleVerse& verse : SampleVerses()) {
            // Genesis 1 to 3 with verses 1 to 4 of each chapter, twelve verses at the most. The
            // stepping test depends on 2:2, 2:3 and 2:4 all being present.
            if (verse.book == 1 && verse.chapter <= 3 && verse.verse <= 4) {
                verses.push_back(verse);
            }
        }
        builder::WordIndexOptions options;
        options.compression = 8;
        std::string error;
        const auto records = builder::BuildWordIndexedBible(verses, options, error);
        ASSERT_TRUE(records) << error;
        // The header is derived from the finished records and the verses, so the index has to be
        // built first. The name is set afterwards, on the header that comes back.
        builder::ModuleHeaderBuilder header = builder::WordIndexedHeader(*records, options, &verses);
        header.name = std::string(name);
        builder::PdbBuilder pdb(FourCharCode("TEXT"), FourCharCode("KB00"));
        // The loop owns the temporary list of records for its whole run, so each one can be moved
        // into the database. They are added in the order the module lays them out.
        for (std::vector<std::uint8_t>& record : builder::WordIndexedModule(header, "PD", *records)) {
            pdb.AddRecord(std::move(record));
        }
        ASSERT_TRUE(pdb.Write(std::string(kFolder) + std::string(name) + ".pdb"));
    }

    // A file the library lists with the type bits of a results-kind database.
    void WriteTyped(std::string_view name, std::uint32_t type) {
        // The content is that of a default part file; only the database type passed by the caller
        // varies. The tests use 0x4000 for a file that is refused and 0x8000 for one that goes to
        // the media bar.
        builder::PartFileBuilder part;
        builder::PdbBuilder pdb(type, FourCharCode("BIR0"));
        for (std::vector<std::uint8_t>& record : part.Build()) {
            pdb.AddRecord(std::move(record));
        }
        ASSERT_TRUE(pdb.Write(std::string(kFolder) + std::string(name) + ".pdb"));
    }

    // Each e-book written here has the same three sections, whatever its name. Tests that open two
    // of them therefore tell them apart by file and name, not by their text.
    void WriteEBook(std::string_view name) {
        builder::ZlibEBookBuilder ebook;
        ebook.name = std::string(name);
        std::string error;
        ebook.sections = *builder::ReadOutline(
            "= A|A|Part A\nThe first part.\nMore of it.\n= B|B|Part B\nThe second part.\n"
            "= C|C|Part C\nThe third part.\n",
            error);
        ASSERT_TRUE(ebook.Build().Write(std::string(kFolder) + std::string(name) + ".pdb"));
    }

    // Three entries, given in alphabetical order. The look-up tests depend on Naomi being present,
    // on Nobody being absent and on "Bo" being the start of Boaz.
    void WriteDictionary(std::string_view name) {
        builder::KeyedDictionaryBuilder dictionary;
        dictionary.name = std::string(name);
        dictionary.entries = {{"Boaz", "A man of Bethlehem.", 0}, {"Naomi", "Wife of Elimelech.", 0},
                              {"Ruth", "A woman of Moab.", 0}};
        const auto pdb = dictionary.Build();
        ASSERT_TRUE(pdb);
        ASSERT_TRUE(pdb->Write(std::string(kFolder) + std::string(name) + ".pdb"));
    }

    // The number of visible panes is a start-up setting, so the settings file is written and
    // loaded before the host starts. Tests that need other settings write the file themselves and
    // call host.Start() directly instead of this.
    void Start(int panes = 1) {
        host.root.WriteFile("Kelvor+.ini",
                            "DeskTop  CurrentVisibleWindows " + std::to_string(panes) + "\r\n");
        host.engine->Interpreter().LoadSettingsFile();
        ASSERT_TRUE(host.Start());
    }

    ReaderEngine& Engine() { return *host.engine; }
    // Counts along the container's list of panes, which need not match the slot numbers: after
    // slot 4 is opened in one test the list holds only four panes, so at() would throw for index
    // 4. Use PaneOfSlot when slots may have been skipped.
    RecordingPane& Pane(int i) { return *host.panes.container->panes.at(static_cast<std::size_t>(i)); }
    // Goes through the engine, so the index is a slot number. The pane has to exist already, since
    // the pointer is dereferenced unchecked, and the cast depends on the engine's panes being
    // RecordingPane objects.
    RecordingPane& PaneOfSlot(int i) { return static_cast<RecordingPane&>(*Engine().Pane(i)); }
    // Book, chapter and verse, taken from the position the pane was last given. It tells where the
    // pane was sent, not whether the module has text for that verse.
    std::array<std::uint16_t, 3> ShownVerse(int i = 0) { return VerseOf(PaneOfSlot(i).position); }

    HeadlessHost host;
};

// ---- Opening ---------------------------------------------------------------------------------

TEST_F(PaneDocumentsTest, EachKindOfModuleOpensWithItsSourceKindAndMode) {
    WriteBible("Bible");
    WriteEBook("Book");
    WriteDictionary("Names");
    Start();
    struct Case {
        const char* file;
        int kind;
        int mode;
    };
    // The three files are opened one after another in the same pane, so the step from the Bible to
    // the e-book also checks that the pane changes its kind of source. A dictionary opens as an
    // e-book, in mode 2.
    for (const Case& c : {Case{"Bible", kPaneVerseText, 1}, Case{"Book", kPaneEBook, 2},
                          Case{"Names", kPaneEBook, 2}}) {
        SCOPED_TRACE(c.file);
        ASSERT_EQ(Engine().OpenFileInPane(0, c.file, false, false), 1);
        EXPECT_EQ(Engine().Slot(0).kind, c.kind);
        EXPECT_EQ(Engine().GetDocumentMode(), c.mode);
        EXPECT_EQ(Engine().Slot(0).fileName, c.file);
        // Read again on each round, because the Bible and the e-books use different source classes
        // and an earlier pointer would not be the current source.
        ContentSource* source = Pane(0).source;
        ASSERT_NE(source, nullptr);
        // The source and the slot have to refer to the same document object; a source left on the
        // document before would show the wrong text.
        EXPECT_EQ(source->Document(), Engine().Slot(0).document.get());
        if (c.kind == kPaneVerseText) {
            EXPECT_NE(dynamic_cast<VerseSource*>(source), nullptr);
            EXPECT_TRUE(Engine().CanSearch());
            EXPECT_EQ(ShownVerse(), (std::array<std::uint16_t, 3>{1, 1, 1}));
        } else {
            EXPECT_NE(dynamic_cast<EBookSource*>(source), nullptr);
            EXPECT_FALSE(Engine().CanSearch());
            std::uint16_t record = 0;
            std::uint16_t offset = 0;
            // GetRecordPosition answers 0 for success and fills both arguments. An e-book's place
            // is a record and an offset, so a new one is expected at its first text record and not
            // at a verse.
            ASSERT_EQ(Pane(0).position.GetRecordPosition(record, offset), 0);
            EXPECT_EQ(record, Engine().Slot(0).document->FirstTextRecord());
        }
        EXPECT_TRUE(Pane(0).shown);
    }
    // The reference pane: the entry source, and the text read before stays open for look-ups.
    ASSERT_TRUE(Engine().AttachEntrySource(0));
    // Attaching the entry source changes the pane's kind without a file being opened. The last
    // text opened, the Names dictionary, is then reached through LookupDocument and no longer
    // through the pane's source.
    EXPECT_EQ(Engine().Slot(0).kind, kPaneReferenceEntry);
    EXPECT_NE(dynamic_cast<EntrySource*>(Pane(0).source), nullptr);
    EXPECT_EQ(Engine().GetDocumentMode(), 4);
    EXPECT_TRUE(Engine().LookupDocument().IsDocumentOpen());
    EXPECT_EQ(Engine().GetDocumentTitle(), "Ref");
    // A second look-up page keeps that text open.
    ASSERT_TRUE(Engine().AttachEntrySource(0));
    EXPECT_TRUE(Engine().LookupDocument().IsDocumentOpen());
}

TEST_F(PaneDocumentsTest, AFileThatFailsLeavesThePaneOnItsPreviousFile) {
    WriteBible("Bible");
    Start();
    ASSERT_EQ(Engine().OpenFileInPane(0, "Bible", false, false), 1);
    // Kept to compare object identity after the failed open. The same name in the slot would not
    // be enough: the document has to be the same object and still open.
    ModuleDocument* document = Engine().Slot(0).document.get();
    // The caller hears of the failure; the pane shows its file again.
    EXPECT_EQ(Engine().OpenFileInPane(0, "Missing", false, false), 0);
    EXPECT_EQ(Engine().Slot(0).fileName, "Bible");
    EXPECT_EQ(Engine().Slot(0).document.get(), document);
    EXPECT_TRUE(document->IsDocumentOpen());
    EXPECT_EQ(Engine().Slot(0).kind, kPaneVerseText);
    EXPECT_TRUE(Pane(0).shown);
    // Only the first failure is reported.
    EXPECT_LE(host.boxes.Boxes().size(), 1u);

    // Without a previous file the pane is left empty.
    EXPECT_EQ(Engine().OpenFileInPane(1, "Missing", false, false), 0);
    // Nothing was opened in slot 1 before, so there is no file to go back to, and the slot must
    // not keep the name that failed.
    EXPECT_TRUE(Engine().Slot(1).fileName.empty());
    EXPECT_EQ(Engine().Slot(1).kind, kPaneNone);
}

// The ending is matched without regard to case, and the name reaches the shell just as it was
// given. The result is 0 although the command ran, because 0 means that no document was opened in
// the pane.
TEST_F(PaneDocumentsTest, VideoNamesRunTheVideoCommandAndOpenNothing) {
    WriteBible("Bible");
    Start();
    ASSERT_EQ(Engine().OpenFileInPane(0, "Bible", false, false), 1);
    for (const char* name : {"CLIP.WMV", "a.wmv"}) {
        EXPECT_EQ(Engine().OpenFileInPane(0, name, false, false), 0);
    }
    EXPECT_EQ(host.shell.videos, (std::vector<std::string>{"CLIP.WMV", "a.wmv"}));
    EXPECT_EQ(Engine().Slot(0).fileName, "Bible");
    // ".wmv" alone is a module name.
    EXPECT_EQ(Engine().OpenFileInPane(0, ".wmv", false, false), 0);
    EXPECT_EQ(host.shell.videos.size(), 2u);
}

// Three kinds of file that do not open as a document, each tried over a Bible at John 3:16. The
// pane has to be on that verse first, because a spoken clip takes its starting verse from the
// pane.
TEST_F(PaneDocumentsTest, PalmOnlyFilesAreRefusedAndClipsGoToTheMediaBar) {
    WriteBible("Bible");
    WriteTyped("PalmOnly", 0x4000);
    WriteTyped("Clip", 0x8000);
    builder::PartFileBuilder part;
    part.baseName = "Spoken";
    part.kind = builder::PartKind::kBook;
    part.book = 43;
    ASSERT_TRUE(part.Write(kFolder));
    Start();
    ASSERT_EQ(Engine().OpenFileInPane(0, "Bible", false, false), 1);
    Engine().GoToVerse(43, 3, 16);

    EXPECT_EQ(Engine().OpenFileInPane(0, "PalmOnly", false, false), 0);
    // Checked before the clips are opened, so the single box can only come from the refused file.
    ASSERT_EQ(host.boxes.Texts().size(), 1u);
    EXPECT_EQ(host.boxes.Texts()[0], "Incompatible Operating System.  This file only works on Palm OS.");

    EXPECT_EQ(Engine().OpenFileInPane(0, "Clip", false, false), 0);
    // A part file opened once the screen is up goes to the media bar as a clip, so the answer is 0
    // here too. Its book, 43, is the book the pane shows.
    EXPECT_EQ(Engine().OpenFileInPane(0, part.FileName(), false, false), 0);
    ASSERT_EQ(host.clips.clips.size(), 2u);
    const MediaClip& plain = host.clips.clips[0];
    EXPECT_FALSE(plain.versePositions);
    EXPECT_NE(plain.path.find("Clip.pdb"), std::string::npos);
    EXPECT_EQ(plain.title, "Clip");
    // The offset of the sound in the file, from the clip's header.
    EXPECT_GT(plain.dataOffset, 0u);
    const MediaClip& spoken = host.clips.clips[1];
    EXPECT_TRUE(spoken.versePositions);
    // The verse is optional and is dereferenced on the next line, so the test has to stop here
    // when it is absent.
    ASSERT_TRUE(spoken.verse);
    EXPECT_EQ(*spoken.verse, (std::array<std::uint16_t, 3>{43, 3, 16}));
    // The pane kept its Bible.
    EXPECT_EQ(Engine().Slot(0).fileName, "Bible");
    EXPECT_TRUE(Pane(0).shown);
}

TEST_F(PaneDocumentsTest, AVerseOfAnotherBookOfAPartFileModuleOpensThatPart) {
    // Two parts that share one base name, for Genesis and Exodus. The shared name is what makes
    // them one module with several files.
    for (const int book : {1, 2}) {
        builder::PartFileBuilder part;
        part.baseName = "Spoken";
        part.kind = builder::PartKind::kBook;
        part.book = static_cast<std::uint8_t>(book);
        ASSERT_TRUE(part.Write(kFolder));
    }
    // This builder writes no file. It only supplies the file name for the settings line, so its
    // base name and kind have to match those of the parts written above.
    builder::PartFileBuilder genesis;
    genesis.baseName = "Spoken";
    genesis.kind = builder::PartKind::kBook;
    // Parts open in a pane while the start-up settings are applied.
    host.root.WriteFile("Kelvor+.ini", "set  CurrentFileName1 " + genesis.FileName() + "\r\n");
    host.engine->Interpreter().LoadSettingsFile();
    ASSERT_TRUE(host.Start());
    ASSERT_NE(Engine().CurrentDocument(), nullptr);
    ASSERT_TRUE(Engine().CurrentDocument()->IsMultiFile());
    // The title is the module's name, not the part's.
    EXPECT_EQ(Engine().GetDocumentTitle(), "Spoken");
    // Exodus is not in the part that is open, so the engine has to look for the part of book 2.
    // The path checked below carries that number in two digits, as in "Spoken-b02".
    Engine().ShowVerse(2, 1, 1);
    // Once the screen is up a part is a clip for the media bar.
    ASSERT_EQ(host.clips.clips.size(), 1u);
    EXPECT_NE(host.clips.clips[0].path.find("Spoken-b02"), std::string::npos);
}

// Two texts are made from the sample verses, with books below 40 in the Hebrew one and books from
// 40 on in the Greek one. Each has to be opened once, because the slot remembers the two names in
// separate fields and picks the file to change to from them.
TEST_F(PaneDocumentsTest, AGreekOrHebrewTextGivesWayToTheTextOfTheOtherTestament) {
    builder::BibleBuilder hebrew;
    hebrew.header.mainFlags = main_flags::kHebrewOldTestament;
    builder::BibleBuilder greek;
    greek.header.mainFlags = main_flags::kGreekNewTestament;
    for (const builder::BibleVerse& verse : SampleVerses()) {
        // Only the first verses of chapters 1 and 2 are kept, which is enough for Genesis 2:1,
        // Matthew 1:1 and John 1:1 below.
        if (verse.verse == 1 && verse.chapter <= 2) {
            (verse.book < 40 ? hebrew : greek).AddVerse(verse);
        }
    }
    std::string error;
    ASSERT_TRUE(hebrew.Build(error)->Write(std::string(kFolder) + "HebOT.pdb"));
    ASSERT_TRUE(greek.Build(error)->Write(std::string(kFolder) + "GrkNT.pdb"));
    Start();
    ASSERT_EQ(Engine().OpenFileInPane(0, "HebOT", false, false), 1);
    EXPECT_EQ(Engine().Slot(0).lastOriginalText, "HebOT");
    // The pane is moved to Matthew first, so that the Greek text is opened at a verse of its own
    // testament. The change of text is then caused by ShowVerse alone.
    Engine().SetPaneVerse(0, 40, 1, 1);
    ASSERT_EQ(Engine().OpenFileInPane(0, "GrkNT", false, false), 1);
    EXPECT_EQ(Engine().Slot(0).lastSourceText, "GrkNT");
    // An Old Testament verse shown from the New Testament text opens the Hebrew text there.
    Engine().ShowVerse(1, 2, 1);
    EXPECT_EQ(Engine().Slot(0).fileName, "HebOT");
    EXPECT_EQ(ShownVerse(), (std::array<std::uint16_t, 3>{1, 2, 1}));
    Engine().ShowVerse(43, 1, 1);
    EXPECT_EQ(Engine().Slot(0).fileName, "GrkNT");
    EXPECT_EQ(ShownVerse(), (std::array<std::uint16_t, 3>{43, 1, 1}));
}

// Opening a file also updates the tab of its category. The category tab test near the end of these
// pane tests depends on this to get back to the Bible after another file was opened.
TEST_F(PaneDocumentsTest, TheOpenedFileBecomesItsTabsFile) {
    WriteBible("Bible");
    Start();
    ASSERT_EQ(Engine().OpenFileInPane(0, "Bible", false, false), 1);
    DocumentRef* tab = Engine().FindTabForCategory(ModuleCategory::kBible);
    ASSERT_NE(tab, nullptr);
    EXPECT_EQ(tab->OverrideName(), "Bible");
}

TEST_F(PaneDocumentsTest, AWordIndexedBibleStepsThroughTheVersesOfItsLocationIndex) {
    WriteIndexedBible("Indexed");
    Start();
    ASSERT_EQ(Engine().OpenFileInPane(0, "Indexed", false, false), 1);
    // A word-indexed Bible does not count as verse text: it gets the kind kPaneChooserEBook and
    // mode 7, and its pane shows step buttons.
    EXPECT_EQ(Engine().Slot(0).kind, kPaneChooserEBook);
    EXPECT_EQ(Engine().GetDocumentMode(), 7);
    EXPECT_TRUE(Pane(0).stepButtons);
    Engine().GoToVerse(1, 2, 3);
    std::uint16_t record = 0;
    std::uint16_t offset = 0;
    // The answer 0 shows that the pane holds a record place even though it was sent to a verse.
    // GoToVerse has turned 2:3 into a record and offset.
    ASSERT_EQ(Pane(0).position.GetRecordPosition(record, offset), 0);
    // With true as the second argument the record place comes back as a verse, found again from
    // the pane's position. The round trip from verse to record and back has to give 2:3.
    std::optional<PanePlace> verse = Engine().GetPaneVerse(0, true);
    ASSERT_TRUE(verse);
    EXPECT_EQ((std::array<std::uint16_t, 3>{verse->book, verse->chapter, verse->verse}),
              (std::array<std::uint16_t, 3>{1, 2, 3}));
    // The argument of StepEntry is a flag, unlike the signed count of StepChapter: 1 goes forward
    // and 0 goes back. From 2:3 the forward step gives 2:4, and the two steps back give 2:2.
    Engine().StepEntry(1);
    verse = Engine().GetPaneVerse(0, true);
    ASSERT_TRUE(verse);
    EXPECT_EQ(verse->verse, 4);
    Engine().StepEntry(0);
    Engine().StepEntry(0);
    verse = Engine().GetPaneVerse(0, true);
    ASSERT_TRUE(verse);
    EXPECT_EQ(verse->verse, 2);
    // The history names its record places by their verses.
    const std::vector<std::string> items = Engine().GetHistoryItems(0);
    ASSERT_FALSE(items.empty());
    // The newest entry is still 2:3, although the pane has since been stepped to 2:4 and back to
    // 2:2. Single steps leave no newer entry in the list.
    EXPECT_NE(items.back().find("2:3"), std::string::npos);
    EXPECT_EQ(Engine().GetLocationText().text.substr(0, 5), "Gen 2");
}

TEST_F(PaneDocumentsTest, AMapOpensInItsPaneAtItsSavedViewAndZoomsWhereTextSteps) {
    ASSERT_TRUE(WriteSampleAtlas(host, std::string(kFolder) + "Atlas.pdb", KEL_SAMPLE_ATLAS))
        << KEL_SAMPLE_ATLAS;
    WriteBible("Bible");
    Start();
    DeviceMapHost maps(*host.engine, 240, 320, 96);
    ASSERT_TRUE(maps.Start());
    // The pane exists only after Start, and it needs its map host before the atlas is opened, so
    // this has to stand between the two.
    Pane(0).mapHost = &maps;

    ASSERT_EQ(Engine().OpenFileInPane(0, "Atlas", false, false), 1);
    EXPECT_EQ(Engine().Slot(0).kind, kPaneMap);
    EXPECT_EQ(Engine().GetDocumentMode(), 6);
    EXPECT_EQ(Engine().Slot(0).fileName, "Atlas");
    // The reference is used again after the pane has shown a Bible and then the atlas once more,
    // so the pane has to keep the same MapView object throughout.
    MapView& map = *Pane(0).GetMapView();
    ASSERT_TRUE(map.IsOpen());
    const MapView::ViewPlace whole = map.GetViewRect();
    // Back zooms in, forward out again.
    Engine().StepBackward(ReaderEngine::kStepEntries);
    const MapView::ViewPlace zoomed = map.GetViewRect();
    // The view rectangle is the part of the map in sight, so a smaller width means a closer view.
    // The step forward is checked only for being wider than this, not for restoring the first
    // rectangle exactly.
    EXPECT_LT(zoomed.width, whole.width);
    Engine().StepForward(ReaderEngine::kStepEntries);
    EXPECT_GT(map.GetViewRect().width, zoomed.width);

    // The saved view comes back when the map is opened again.
    Engine().Slot(0).mapView = {static_cast<std::uint16_t>(zoomed.x), static_cast<std::uint16_t>(zoomed.y),
                                static_cast<std::uint16_t>(zoomed.height),
                                static_cast<std::uint16_t>(zoomed.width)};
    // The saved view has its height before its width. After the forward step the map is no longer
    // at the zoomed rectangle, so finding it there after the Bible has been opened in between
    // means that it came from the slot.
    ASSERT_EQ(Engine().OpenFileInPane(0, "Bible", false, false), 1);
    ASSERT_EQ(Engine().OpenFileInPane(0, "Atlas", false, false), 1);
    EXPECT_EQ(map.GetViewRect(), zoomed);

    Engine().GoToEntry("Jerusalem", 0);
    EXPECT_EQ(map.Found().name, "Jerusalem");
}

// Pane numbers run from 0 to 5, and both neighbours, 6 and -1, are refused. OpenDocument differs:
// it refuses 7 but accepts -1.
TEST_F(PaneDocumentsTest, NamesAndPanesOutsideTheirRangesOpenNothing) {
    WriteBible("Bible");
    Start();
    EXPECT_EQ(Engine().OpenFileInPane(0, "B", false, false), 0);
    EXPECT_EQ(Engine().OpenFileInPane(6, "Bible", false, false), 0);
    EXPECT_EQ(Engine().OpenFileInPane(-1, "Bible", false, false), 0);
    EXPECT_EQ(Engine().OpenDocument(7, "Bible", 0, false), 0);
    EXPECT_EQ(Engine().OpenDocument(-1, "Bible", 0, false), 1);
}

// With three visible panes, slot 2 is shown once it is opened, while slot 4 gets a pane that stays
// hidden. A pane is made for the slot asked for, not for the ones skipped on the way.
TEST_F(PaneDocumentsTest, PanesTwoToSixAreMadeOnTheirFirstOpen) {
    WriteBible("Bible");
    Start(3);
    ASSERT_EQ(Engine().OpenFileInPane(2, "Bible", false, false), 1);
    EXPECT_TRUE(PaneOfSlot(2).shown);
    // A pane beyond the visible ones is made but stays hidden.
    ASSERT_EQ(Engine().OpenFileInPane(4, "Bible", false, false), 1);
    ASSERT_NE(Engine().Pane(4), nullptr);
    EXPECT_FALSE(PaneOfSlot(4).shown);
    // Slot 3 was not opened, so there are four panes although the highest slot in use is 4, the
    // fifth.
    EXPECT_EQ(host.panes.container->panes.size(), 4u);
}

TEST_F(PaneDocumentsTest, ABibleOpenedOverAnotherKeepsTheVerse) {
    WriteBible("BibleA");
    WriteBible("BibleB");
    Start();
    ASSERT_EQ(Engine().OpenFileInPane(0, "BibleA", false, false), 1);
    Engine().GoToVerse(43, 3, 16);
    EXPECT_EQ(ShownVerse(), (std::array<std::uint16_t, 3>{43, 3, 16}));
    // The pane number -1 opens the file in pane 0, the current pane. The verse is taken over from
    // BibleA, where opening a Bible in a new pane would begin at Genesis 1:1.
    ASSERT_EQ(Engine().OpenFileKeepingVerse("BibleB", true, -1, false, false), 1);
    EXPECT_EQ(Engine().Slot(0).fileName, "BibleB");
    EXPECT_EQ(ShownVerse(), (std::array<std::uint16_t, 3>{43, 3, 16}));
    // The refresh arrives as a command in the host's queue, so the queue has to be pumped before
    // it can be seen. It has to be the last one delivered.
    EXPECT_EQ(host.Pump().back(), ReaderEngine::kRefreshViewCommand);
}

TEST_F(PaneDocumentsTest, ReopeningTheSameFileKeepsThePageCacheAndAnotherFileDoesNot) {
    WriteEBook("BookA");
    WriteEBook("BookB");
    Start();
    ASSERT_EQ(Engine().OpenFileInPane(0, "BookA", false, false), 1);
    // One pointer serves for all three opens, since an e-book following an e-book keeps the same
    // source object. Its generation number tells whether the cached pages are still valid:
    // unchanged means kept, higher means dropped.
    ContentSource* source = Pane(0).source;
    const std::uint32_t generation = source->CacheGeneration();
    ASSERT_EQ(Engine().OpenFileInPane(0, "BookA", false, false), 1);
    EXPECT_EQ(source->CacheGeneration(), generation);
    ASSERT_EQ(Engine().OpenFileInPane(0, "BookB", false, false), 1);
    EXPECT_GT(source->CacheGeneration(), generation);
}

TEST_F(PaneDocumentsTest, AnEBookReopensWhereItWasLeftAndStartAtBeginningOverridesIt) {
    WriteEBook("Book");
    WriteBible("Bible");
    Start();
    ASSERT_EQ(Engine().OpenFileInPane(0, "Book", false, false), 1);
    const std::uint16_t first = Engine().Slot(0).document->FirstTextRecord();
    // Offset 7 is a place that opening the book would not give by itself. The Bible opened next
    // replaces the document, so the place has to be remembered outside it.
    Engine().ShowRecord(0, first, 7);
    ASSERT_EQ(Engine().OpenFileInPane(0, "Bible", false, false), 1);
    ASSERT_EQ(Engine().OpenFileInPane(0, "Book", false, false), 1);
    std::uint16_t record = 0;
    std::uint16_t offset = 0;
    ASSERT_EQ(Pane(0).position.GetRecordPosition(record, offset), 0);
    EXPECT_EQ(record, first);
    EXPECT_EQ(offset, 7);
    // The last argument is the request to start at the beginning, and it wins over the remembered
    // offset 7.
    ASSERT_EQ(Engine().OpenFileInPane(0, "Book", false, true), 1);
    ASSERT_EQ(Pane(0).position.GetRecordPosition(record, offset), 0);
    EXPECT_EQ(offset, 0);
    // A record before the text records shows the first one.
    Engine().ShowRecord(0, 0, 9);
    ASSERT_EQ(Pane(0).position.GetRecordPosition(record, offset), 0);
    EXPECT_EQ(record, first);
    // The offset asked for, 9, is dropped along with the record, since it belonged to a record
    // that holds no text.
    EXPECT_EQ(offset, 0);
}

TEST_F(PaneDocumentsTest, APerBookNameOpensTheFileOfThePanesBook) {
    for (const int book : {1, 2}) {
        builder::PerBookFileBuilder file;
        file.book = static_cast<std::uint8_t>(book);
        // Two chapters of three verses in each file, so that Genesis 2:1, asked for below, exists.
        file.verseCounts = {3, 3};
        ASSERT_TRUE(file.Write(kFolder));
    }
    // The pane's verse comes from the settings, so it is in Exodus before a file is opened. The
    // name asked for is the Genesis file, and the pane's book has to win.
    host.root.WriteFile("Kelvor+.ini", "DeskTop  Win1Reference Exod 1:1\r\n");
    host.engine->Interpreter().LoadSettingsFile();
    ASSERT_TRUE(host.Start());
    ASSERT_EQ(Engine().OpenFileInPane(0, "HB_Gen", false, false), 1);
    ASSERT_NE(Engine().Slot(0).document, nullptr);
    EXPECT_NE(Engine().Slot(0).document->FileName().find("HB_Exo"), std::string::npos);
    // The slot keeps the name that was asked for, while the document knows the file really loaded.
    // The two may differ, so code that needs the actual file has to ask the document.
    EXPECT_EQ(Engine().Slot(0).fileName, "HB_Gen");
    // Another book loads that book's file.
    Engine().SetPaneVerse(0, 1, 1, 1);
    Engine().ShowVerse(1, 2, 1);
    EXPECT_NE(Engine().Slot(0).document->FileName().find("HB_Gen"), std::string::npos);
    EXPECT_EQ(ShownVerse(), (std::array<std::uint16_t, 3>{1, 2, 1}));
}

TEST_F(PaneDocumentsTest, ClosingByNameClosesEveryPaneThatShowsTheFile) {
    WriteBible("Bible");
    WriteEBook("Book");
    Start(3);
    ASSERT_EQ(Engine().OpenFileInPane(0, "Bible", false, false), 1);
    ASSERT_EQ(Engine().OpenFileInPane(1, "Bible", false, false), 1);
    ASSERT_EQ(Engine().OpenFileInPane(2, "Book", false, false), 1);
    // The name is matched without regard to case. The result 1 is not a count, since two panes
    // show the file and both are closed; -1 means that no pane shows it.
    EXPECT_EQ(Engine().ClosePaneDocuments("BIBLE"), 1);
    // Closing leaves the document object in its slot, so the pointer can still be used, but the
    // document reports that it is no longer open.
    EXPECT_FALSE(Engine().Slot(0).document->IsDocumentOpen());
    EXPECT_FALSE(Engine().Slot(1).document->IsDocumentOpen());
    EXPECT_TRUE(Engine().Slot(2).document->IsDocumentOpen());
    EXPECT_EQ(Engine().ClosePaneDocuments("Nothing"), -1);
}

TEST_F(PaneDocumentsTest, DictionaryInputRunsOnlyOverALookUpDocument) {
    WriteBible("Bible");
    WriteDictionary("Names");
    Start();
    ASSERT_EQ(Engine().OpenFileInPane(0, "Bible", false, false), 1);
    // Moves the pane away from the start, so that the jump back to Genesis 1:1 made by the refused
    // input can be seen.
    Engine().GoToVerse(2, 3, 4);
    EXPECT_FALSE(Engine().RunDictionaryInput("x", true));
    EXPECT_TRUE(host.shell.dictionaryInputs.empty());
    // The fall-back goes to the document's start.
    EXPECT_EQ(ShownVerse(), (std::array<std::uint16_t, 3>{1, 1, 1}));
    ASSERT_EQ(Engine().OpenFileInPane(0, "Names", false, false), 1);
    if (Engine().Slot(0).document->HasLookupIndex()) {
        EXPECT_TRUE(Engine().RunDictionaryInput("Bo", false));
        EXPECT_EQ(host.shell.dictionaryInputs, std::vector<std::string>{"0 Bo"});
    }
}

TEST_F(PaneDocumentsTest, GoToEntryMovesToTheNamedEntryWithHistory) {
    WriteDictionary("Names");
    Start();
    ASSERT_EQ(Engine().OpenFileInPane(0, "Names", false, false), 1);
    // Opening the dictionary may already have recorded a place, so the test compares with the
    // count before the move and not with a fixed number.
    const std::size_t before = Engine().History(0).BackCount();
    Engine().GoToEntry("Naomi", 0);
    std::uint16_t record = 0;
    std::uint16_t offset = 0;
    ASSERT_EQ(Pane(0).position.GetRecordPosition(record, offset), 0);
    EXPECT_GE(record, Engine().Slot(0).document->FirstTextRecord());
    EXPECT_GT(Engine().History(0).BackCount(), before);
    // An unknown name must leave the pane alone. The count of recorded moves shows this even if a
    // move would have gone to the same place.
    const std::size_t moves = Pane(0).moves.size();
    Engine().GoToEntry("Nobody", 0);
    EXPECT_EQ(Pane(0).moves.size(), moves);
    EXPECT_FALSE(Engine().OpenRelatedArticle("No such work - x  (3)"));
}

TEST_F(PaneDocumentsTest, TheCaptionTextsNameThePlaceAndTheDocument) {
    WriteBible("Bible");
    Start();
    ASSERT_EQ(Engine().OpenFileInPane(0, "Bible", false, false), 1);
    Engine().GoToVerse(43, 3, 16);
    const LocationText location = Engine().GetLocationText();
    EXPECT_EQ(location.text, "Jn 3:16");
    EXPECT_TRUE(location.splittable);
    EXPECT_FALSE(Engine().GetDocumentTitle().empty());
    ModuleDocument& document = *Engine().Slot(0).document;
    // Book 89 lies beyond the 66 books, so the caption is "--" and no book name is looked up for
    // it.
    EXPECT_EQ(Engine().FormatVerseLocation(document, 89, 155, 203, 0, 0), "--");
    // With verse 0 only the start of the text is fixed here: the short book name, the chapter and
    // the colon.
    EXPECT_EQ(Engine().FormatVerseLocation(document, 43, 3, 0, 0, 0).substr(0, 5), "Jn 3:");
}

// ---- History ---------------------------------------------------------------------------------

TEST(PaneHistoryTest, TheSamePlaceTwiceIsRecordedOnce) {
    // Every new place goes into two lists, the back list that is stepped through and the recent
    // list shown in the menu. A repeat of the latest place is left out of both.
    PaneHistory history;
    history.Record(VersePlace("A", 1, 1, 1));
    history.Record(VersePlace("A", 1, 1, 1));
    EXPECT_EQ(history.BackCount(), 1u);
    EXPECT_EQ(history.RecentCount(), 1u);
    // Another file is another place.
    history.Record(VersePlace("B", 1, 1, 1));
    EXPECT_EQ(history.BackCount(), 2u);
}

TEST(PaneHistoryTest, TwelvePlacesKeepTheLastTen) {
    PaneHistory history;
    for (std::uint16_t i = 1; i <= 12; ++i) {
        history.Record(VersePlace("A", 1, i, 1));
    }
    ASSERT_EQ(history.BackCount(), 10u);
    ASSERT_EQ(history.RecentCount(), 10u);
    // Both lists hold ten places with the oldest at index 0. Chapters 1 and 2 have been dropped,
    // so index 0 is chapter 3, index 9 is chapter 12, and the current position is the last index.
    EXPECT_EQ(history.BackPosition(), 9u);
    EXPECT_EQ(VerseOf(history.BackAt(0).Target())[1], 3);
    EXPECT_EQ(VerseOf(history.RecentAt(0).Target())[1], 3);
    EXPECT_EQ(VerseOf(history.RecentAt(9).Target())[1], 12);
}

TEST(PaneHistoryTest, BackTwiceThenANewPlaceDropsTheForwardPlaces) {
    PaneHistory history;
    for (std::uint16_t i = 1; i <= 4; ++i) {
        history.Record(VersePlace("A", 1, i, 1));
    }
    // Four places leave the position at index 3, and two steps back bring it to 1. The new place
    // goes in at index 2 and replaces chapters 3 and 4, which leaves three places and nothing
    // ahead to step to.
    ASSERT_TRUE(history.StepBack());
    ASSERT_TRUE(history.StepBack());
    history.Record(VersePlace("A", 2, 1, 1));
    EXPECT_EQ(history.BackCount(), 3u);
    EXPECT_EQ(history.BackPosition(), 2u);
    EXPECT_FALSE(history.StepForward());
    // The recent list keeps every place.
    EXPECT_EQ(history.RecentCount(), 5u);
}

TEST(PaneHistoryTest, BackAtTheStartAndForwardAtTheEndDoNothing) {
    PaneHistory history;
    // An empty history refuses both directions, so callers need not check the count first.
    EXPECT_FALSE(history.StepBack());
    EXPECT_FALSE(history.StepForward());
    history.Record(VersePlace("A", 1, 1, 1));
    history.Record(VersePlace("A", 1, 2, 1));
    EXPECT_FALSE(history.StepForward());
    ASSERT_TRUE(history.StepBack());
    EXPECT_FALSE(history.StepBack());
    EXPECT_EQ(history.BackPosition(), 0u);
    // Two places were recorded, so 1 is the last valid index and 2 is refused. Choosing from the
    // recent list moves that list's own position.
    EXPECT_FALSE(history.ChooseRecent(2));
    ASSERT_TRUE(history.ChooseRecent(1));
    EXPECT_EQ(history.RecentPosition(), 1u);
    history.Clear();
    EXPECT_EQ(history.BackCount(), 0u);
    EXPECT_EQ(history.RecentCount(), 0u);
}

TEST_F(PaneDocumentsTest, BackAndForwardMoveTheCurrentPane) {
    WriteBible("Bible");
    Start();
    ASSERT_EQ(Engine().OpenFileInPane(0, "Bible", false, false), 1);
    Engine().GoToVerse(2, 1, 1);
    Engine().GoToVerse(3, 1, 1);
    // Unit 4 of Scroll is the history, and a direction of 0 goes back. Opening the Bible recorded
    // Genesis 1:1, so two steps lead from Leviticus over Exodus to Genesis.
    Engine().Scroll(4, 0);
    EXPECT_EQ(ShownVerse(), (std::array<std::uint16_t, 3>{2, 1, 1}));
    Engine().Scroll(4, 0);
    EXPECT_EQ(ShownVerse(), (std::array<std::uint16_t, 3>{1, 1, 1}));
    // The first argument chooses the direction, true for forward, and -1 asks for a single step.
    // At the oldest place the step back is refused.
    EXPECT_FALSE(Engine().GoToHistoryEntry(false, -1));
    EXPECT_TRUE(Engine().GoToHistoryEntry(true, -1));
    EXPECT_EQ(ShownVerse(), (std::array<std::uint16_t, 3>{2, 1, 1}));
}

TEST_F(PaneDocumentsTest, BackInAReferencePaneStepsOnlyFromAKeyWordPage) {
    WriteDictionary("Names");
    Start();
    ASSERT_EQ(Engine().OpenFileInPane(0, "Names", false, false), 1);
    ASSERT_TRUE(Engine().AttachEntrySource(0));
    const auto page = [](std::int32_t kind, std::string_view word) {
        DocumentLocation at;
        at.Target().SetKind(kind);
        at.Target().SetText(word);
        return at;
    };
    // Opening the dictionary may have left places of its own. They are removed so that G1 is at
    // index 0 and G2 at index 1.
    Engine().ClearHistory(0);
    Engine().RecordHistory(0, page(kLinkStrongsWord, "G1"));
    Engine().RecordHistory(0, page(kLinkStrongsWord, "G2"));
    // Not a key-word page: the page shown now is shown again.
    ASSERT_TRUE(Engine().GoToHistoryEntry(false, -1));
    // The position stays at G2 and does not go to G1, yet the call succeeds: showing the current
    // page again counts as done.
    EXPECT_EQ(Engine().History(0).BackPosition(), 1u);
    EXPECT_EQ(Pane(0).position.Text(), "G2");
    ASSERT_NE(Pane(0).source, nullptr);
    EXPECT_EQ(Pane(0).source->Request().target.Text(), "G2");
    EXPECT_EQ(Pane(0).source->Request().pane, 0);
    // From a key-word page it steps back.
    Engine().RecordHistory(0, page(21, "Boaz"));
    ASSERT_TRUE(Engine().GoToHistoryEntry(false, -1));
    // Boaz was recorded at index 2, so one real step back leads to index 1, which is G2 again.
    EXPECT_EQ(Engine().History(0).BackPosition(), 1u);
    EXPECT_EQ(Pane(0).position.Text(), "G2");
}

TEST_F(PaneDocumentsTest, TheHistoryMenuListsTheRecentPlacesAndClearsThem) {
    WriteBible("Bible");
    Start(2);
    ASSERT_EQ(Engine().OpenFileInPane(0, "Bible", false, false), 1);
    ASSERT_EQ(Engine().OpenFileInPane(1, "Bible", false, false), 1);
    // The menu works on the current pane, so it is set here and does not depend on which of the
    // two panes was opened last.
    Engine().SetCurrentPane(0);
    Engine().GoToVerse(43, 3, 16);
    // Here -1 stands for the current pane. It has two places, the one recorded by the opening and
    // John 3:16.
    const std::vector<std::string> items = Engine().GetHistoryItems(-1);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_NE(items[1].find("Jn 3:16"), std::string::npos);
    EXPECT_LE(items[1].size(), 31u);

    // The first place is chosen.
    host.menus.choices = {ReaderEngine::kFirstHistoryItem};
    EXPECT_TRUE(Engine().ShowHistoryMenu());
    ASSERT_EQ(host.menus.shown.size(), 1u);
    const ScriptedMenuHost::Shown& menu = host.menus.shown[0];
    // Two places, a separator and the clear command. Each row is recorded as its text, an equals
    // sign and its command number; places count up from 1000, apart from the 100 of the clear
    // command.
    ASSERT_EQ(menu.rows.size(), 4u);
    EXPECT_EQ(menu.rows[0], items[0] + "=1000");
    EXPECT_EQ(menu.rows[2], "-");
    EXPECT_EQ(menu.rows[3], "Clear History=100");
    EXPECT_EQ(menu.x, 40);
    // For the four rows the menu's height is 4 * 19 - 9 + 2 = 69, so it opens 69 above the bottom
    // of the screen. The value changes with the number of rows.
    EXPECT_EQ(menu.y, HeadlessHost::kScreen.height() - (4 * 19 - 9 + 2));
    EXPECT_EQ(ShownVerse(), (std::array<std::uint16_t, 3>{1, 1, 1}));

    // "Clear History" empties the current pane's lists only.
    host.menus.choices = {ReaderEngine::kClearHistoryItem};
    Engine().ShowHistoryMenu();
    EXPECT_EQ(Engine().History(0).RecentCount(), 0u);
    EXPECT_EQ(Engine().History(0).BackCount(), 0u);
    // Pane 1 still has the place recorded when its Bible was opened, so clearing reaches the
    // current pane alone.
    EXPECT_EQ(Engine().History(1).RecentCount(), 1u);
}

// ---- Positions and verse navigation ----------------------------------------------------------

TEST_F(PaneDocumentsTest, ThePendingVerseIsBroughtIntoTheBible) {
    WriteBible("Bible");
    Start();
    ASSERT_EQ(Engine().OpenFileInPane(0, "Bible", false, false), 1);
    struct Case {
        std::array<std::uint16_t, 3> asked;
        std::array<std::uint16_t, 3> shown;
    };
    // Genesis has 50 chapters, so 51 runs on to Exodus 1:1. Chapter 0 of Revelation goes back to
    // Jude, whose last chapter is 1, while Genesis 0 has no book before it and gives 1:1. Book 90
    // falls back to Genesis 1:1. John 3:16 is kept although the module was written with five
    // verses per chapter.
    for (const Case& c : {Case{{1, 51, 1}, {2, 1, 1}}, Case{{66, 0, 5}, {65, 1, 1}},
                          Case{{90, 3, 3}, {1, 1, 1}}, Case{{1, 0, 4}, {1, 1, 1}},
                          Case{{43, 3, 16}, {43, 3, 16}}}) {
        SCOPED_TRACE(c.asked[0] * 1000 + c.asked[1]);
        Engine().GoToVerse(c.asked[0], c.asked[1], c.asked[2]);
        // The pending verse, the pane's position and the saved verse all have to hold the
        // corrected place; one of them left with the raw input would bring the bad reference back
        // later.
        EXPECT_EQ(Engine().PendingVerseRef(), c.shown);
        EXPECT_EQ(ShownVerse(), c.shown);
        EXPECT_EQ(Engine().GetSavedVerse(0), c.shown);
    }
}

TEST_F(PaneDocumentsTest, ChapterStepsCrossBooksAndStopAtTheEnds) {
    WriteBible("Bible");
    Start();
    ASSERT_EQ(Engine().OpenFileInPane(0, "Bible", false, false), 1);
    Engine().GoToVerse(2, 1, 1);
    // Going back from the first chapter of a book leads to the last chapter of the book before, at
    // its first verse and not its last.
    Engine().StepChapter(-1);
    EXPECT_EQ(ShownVerse(), (std::array<std::uint16_t, 3>{1, 50, 1}));
    Engine().StepChapter(1);
    EXPECT_EQ(ShownVerse(), (std::array<std::uint16_t, 3>{2, 1, 1}));
    Engine().GoToVerse(2, 3, 5);
    // From the middle of a chapter, the first step back only returns to that chapter's first
    // verse. It takes a second step to reach chapter 2.
    Engine().StepChapter(-1);
    EXPECT_EQ(ShownVerse(), (std::array<std::uint16_t, 3>{2, 3, 1}));
    Engine().StepChapter(-1);
    EXPECT_EQ(ShownVerse(), (std::array<std::uint16_t, 3>{2, 2, 1}));
    // A count of -2 from Exodus 2:1 passes Exodus 1 and ends at Genesis 50, so one call can cross
    // a book boundary.
    Engine().StepChapter(-2);
    EXPECT_EQ(ShownVerse(), (std::array<std::uint16_t, 3>{1, 50, 1}));
    // At the ends there is nowhere to go.
    Engine().GoToVerse(66, 22, 1);
    Engine().StepChapter(1);
    EXPECT_EQ(ShownVerse(), (std::array<std::uint16_t, 3>{66, 22, 1}));
    Engine().GoToVerse(1, 1, 1);
    Engine().StepChapter(-1);
    EXPECT_EQ(ShownVerse(), (std::array<std::uint16_t, 3>{1, 1, 1}));
}

TEST_F(PaneDocumentsTest, APartOfABibleWithoutThePanesBookOpensAtItsFirstVerse) {
    WriteBible("Bible");
    // Books 40 to 43 only. The pane stands in Exodus when this module is opened, and since the
    // module has no such book, the pane falls back to its first verse, Matthew 1:1.
    WriteBible("Gospels", 40, 43);
    Start();
    ASSERT_EQ(Engine().OpenFileInPane(0, "Bible", false, false), 1);
    Engine().GoToVerse(2, 3, 4);
    ASSERT_EQ(Engine().OpenFileInPane(0, "Gospels", false, false), 1);
    EXPECT_EQ(ShownVerse(), (std::array<std::uint16_t, 3>{40, 1, 1}));
    // A book it holds is kept.
    Engine().GoToVerse(43, 3, 5);
    ASSERT_EQ(Engine().OpenFileInPane(0, "Bible", false, false), 1);
    ASSERT_EQ(Engine().OpenFileInPane(0, "Gospels", false, false), 1);
    EXPECT_EQ(ShownVerse(), (std::array<std::uint16_t, 3>{43, 3, 5}));
}

TEST_F(PaneDocumentsTest, TheScrollBarsThumbLetGoMovesTheBibleToThatChapter) {
    WriteBible("Bible");
    Start();
    ASSERT_EQ(Engine().OpenFileInPane(0, "Bible", false, false), 1);
    // Opened at start-up, without the checks that count the chapters: they are counted now.
    ASSERT_NE(Engine().CurrentDocument(), nullptr);
    // Zero here means not counted yet, not that the Bible has no chapters. The first use of the
    // scroll bar fills it in.
    EXPECT_EQ(Engine().CurrentDocument()->ScrollExtent(), 0);
    // Chapters are counted across the books from 0: Genesis has 50.
    Engine().ScrollToPosition(0);
    EXPECT_EQ(ShownVerse(), (std::array<std::uint16_t, 3>{1, 1, 1}));
    // The 66 books have 1189 chapters, numbered from 0, so the highest position is 1188.
    EXPECT_EQ(Engine().CurrentDocument()->ScrollExtent(), 1188);
    // Genesis takes positions 0 to 49, so 50 is Exodus 1 and 51 is Exodus 2.
    Engine().ScrollToPosition(51);
    EXPECT_EQ(ShownVerse(), (std::array<std::uint16_t, 3>{2, 2, 1}));
    // A thumb below its range is nowhere.
    Engine().ScrollToPosition(-1);
    EXPECT_EQ(ShownVerse(), (std::array<std::uint16_t, 3>{2, 2, 1}));
}

TEST_F(PaneDocumentsTest, BookStepsFollowTheDocumentsBookList) {
    WriteBible("Gospels", 40, 43);
    Start();
    ASSERT_EQ(Engine().OpenFileInPane(0, "Gospels", false, false), 1);
    Engine().GoToVerse(41, 2, 3);
    // A step by book begins at chapter 1, verse 1 of the next book; the chapter and verse shown
    // before are not carried over.
    Engine().StepBook(1);
    EXPECT_EQ(ShownVerse(), (std::array<std::uint16_t, 3>{42, 1, 1}));
    Engine().Scroll(6, -1);
    EXPECT_EQ(ShownVerse(), (std::array<std::uint16_t, 3>{41, 1, 1}));
    Engine().GoToVerse(43, 1, 1);
    // John is the last book of this module, so the step goes nowhere, although Acts would follow
    // in a whole Bible.
    Engine().StepBook(1);
    EXPECT_EQ(ShownVerse(), (std::array<std::uint16_t, 3>{43, 1, 1}));
    // Unit 5 of Scroll steps by chapter, as unit 6 above steps by book, and the second argument
    // carries the direction.
    Engine().Scroll(5, 1);
    EXPECT_EQ(ShownVerse(), (std::array<std::uint16_t, 3>{43, 2, 1}));
}

TEST_F(PaneDocumentsTest, ScrollUnitsReachTheTextView) {
    WriteBible("Bible");
    WriteEBook("Book");
    Start();
    ASSERT_EQ(Engine().OpenFileInPane(0, "Bible", false, false), 1);
    Engine().Scroll(0, 1);
    Engine().Scroll(1, 1);
    Engine().Scroll(3, -1);
    Engine().Scroll(2, 1);
    Engine().Scroll(9, 0);
    // The sign is the direction. Five calls give only four entries, so not every unit ends as a
    // scroll of the text view.
    EXPECT_EQ(Pane(0).scrolls, (std::vector<std::string>{"2+", "4-", "5+", "5-"}));
    EXPECT_TRUE(Engine().PositionsChanged());
    // An e-book steps pages where entries were asked, and rows where chapters were.
    ASSERT_EQ(Engine().OpenFileInPane(0, "Book", false, false), 1);
    // Drops the entries made while the Bible was shown, since the list goes on growing when
    // another file is opened.
    Pane(0).scrolls.clear();
    Engine().StepEntry(1);
    Engine().StepChapter(-1);
    Engine().StepBook(1);
    EXPECT_EQ(Pane(0).scrolls, (std::vector<std::string>{"4+", "2-", "4+"}));
}

TEST_F(PaneDocumentsTest, ParseVerseReferenceRefusesWhatIsNoReference) {
    WriteBible("Bible");
    Start();
    ASSERT_EQ(Engine().OpenFileInPane(0, "Bible", false, false), 1);
    // Refused are numbers without a book, a bracket before or inside the name, a book without a
    // chapter and the empty text.
    for (const char* text : {"12 3", "<Gen 1", "(Gen", "G(en 1:1", "Genesis", ""}) {
        EXPECT_FALSE(Engine().ParseVerseReference(text)) << text;
    }
    // The result only tells whether the text was understood; the verse itself is left in
    // PendingVerseRef. Both a short and a full book name are accepted.
    ASSERT_TRUE(Engine().ParseVerseReference("Gen 1:1"));
    EXPECT_EQ(Engine().PendingVerseRef(), (std::array<std::uint16_t, 3>{1, 1, 1}));
    ASSERT_TRUE(Engine().ParseVerseReference("John 3:16"));
    EXPECT_EQ(Engine().PendingVerseRef(), (std::array<std::uint16_t, 3>{43, 3, 16}));
}

TEST_F(PaneDocumentsTest, ThePaneVerseOfAnEBookPacksItsRecordPosition) {
    WriteEBook("Book");
    Start();
    ASSERT_EQ(Engine().OpenFileInPane(0, "Book", false, false), 1);
    // The four bytes are chosen to differ, so that a swap would show. Record 0x0203 splits into 2
    // and 3, offset 0x0405 into 4 and 5, and they fill book, chapter, verse and fourth in that
    // order.
    Engine().ShowRecord(0, 0x0203, 0x0405);
    const std::optional<PanePlace> place = Engine().GetPaneVerse(0, false);
    ASSERT_TRUE(place);
    EXPECT_EQ(place->book, 2);
    EXPECT_EQ(place->chapter, 3);
    EXPECT_EQ(place->verse, 4);
    EXPECT_EQ(place->fourth, 5);
    EXPECT_EQ(Engine().GetPaneRecordPosition(0).record, 0x0203);
    // Without a notes file no markers come before the place.
    const std::optional<PanePlace> note = Engine().NoteLocation(0);
    ASSERT_TRUE(note);
    EXPECT_EQ((std::array<std::uint16_t, 4>{note->book, note->chapter, note->verse, note->fourth}),
              (std::array<std::uint16_t, 4>{2, 3, 4, 5}));
}

TEST_F(PaneDocumentsTest, GoToRecordOffsetRecordsThePlaceLeftAndThePlaceReached) {
    WriteEBook("Book");
    Start();
    ASSERT_EQ(Engine().OpenFileInPane(0, "Book", false, false), 1);
    const std::uint16_t first = Engine().Slot(0).document->FirstTextRecord();
    const std::size_t before = Engine().History(0).BackCount();
    Engine().GoToRecordOffset(first, 30, -1);
    std::uint16_t record = 0;
    std::uint16_t offset = 0;
    ASSERT_EQ(Pane(0).position.GetRecordPosition(record, offset), 0);
    EXPECT_EQ(offset, 30);
    EXPECT_TRUE(Pane(0).shown);
    // The count grows by one and not by two: the place left was already the latest entry from the
    // opening, and the same place is not recorded twice running.
    EXPECT_EQ(Engine().History(0).BackCount(), before + 1);
    Engine().GoToHistoryEntry(false, -1);
    ASSERT_EQ(Pane(0).position.GetRecordPosition(record, offset), 0);
    EXPECT_EQ(offset, 0);
}

TEST_F(PaneDocumentsTest, ACategoryTabOpensItsFileInTheCurrentPane) {
    WriteBible("Bible");
    WriteEBook("Book");
    Start();
    ASSERT_EQ(Engine().OpenFileInPane(0, "Bible", false, false), 1);
    ASSERT_EQ(Engine().OpenFileInPane(0, "Book", false, false), 1);
    // The e-book has replaced the Bible in the pane, but the Bible category's tab still has the
    // name stored when the Bible was opened, and that file is opened again.
    Engine().OpenCategoryTab(ModuleCategory::kBible);
    EXPECT_EQ(Engine().Slot(0).fileName, "Bible");
    EXPECT_EQ(Engine().Slot(0).kind, kPaneVerseText);
}

TEST(EBookPositionTableTest, TheThirteenthBookTakesTheEntryUsedLongestAgo) {
    EBookPositions positions;
    EBookPositionTable table(positions);
    // Twelve books fill the table. They are remembered by full path and looked up by bare file
    // name, so the folder must not count in the comparison.
    for (std::uint16_t i = 0; i < 12; ++i) {
        table.Remember("\\Books\\Book" + std::to_string(i) + ".pdb", i, static_cast<std::uint16_t>(i + 100));
    }
    // Book0 is used again: Book1 becomes the entry used longest ago.
    EXPECT_EQ(table.Recall("Book0.pdb").offset, 100);
    table.Remember("Book12.pdb", 12, 112);
    EXPECT_TRUE(table.Holds("Book0.pdb"));
    EXPECT_FALSE(table.Holds("Book1.pdb"));
    EXPECT_EQ(table.Recall("Book12.pdb").record, 12);
    // The table works on storage that belongs to the caller. The new book takes over the very
    // entry Book1 had, index 1, and the other entries do not move.
    EXPECT_EQ(positions.names[1], "Book12.pdb");
    // Names count on their first twelve characters.
    table.Remember("LongBookName-One.pdb", 1, 1);
    // "LongBookName" is exactly twelve characters, so the two names are the same to the table and
    // share one entry. Names that differ only later overwrite each other's place.
    EXPECT_EQ(table.Recall("LongBookName-Two.pdb").record, 1);
    // An unknown book gives record 0, the same answer as a book left at record 0; Holds is the way
    // to tell them apart.
    EXPECT_EQ(table.Recall("Unknown.pdb").record, 0);
}

TEST(EBookPositionTableTest, ManyUsesKeepTheLeastRecentOrder) {
    EBookPositions positions;
    EBookPositionTable table(positions);
    for (std::uint16_t i = 0; i < 12; ++i) {
        table.Remember("Book" + std::to_string(i), i, 0);
    }
    // Far more uses than a 16-bit age could count.
    for (int n = 0; n < 70000; ++n) {
        // The names go round from Book1 to Book11 and leave out Book0, which stays the oldest. The
        // last round, n = 69999, uses Book7 because 69999 % 11 is 6, so Book8 is the one whose
        // last use lies furthest back.
        table.Recall("Book" + std::to_string(n % 11 + 1));
    }
    table.Remember("New", 1, 1);
    EXPECT_FALSE(table.Holds("Book0"));
    // Book8 was used last the longest ago.
    table.Remember("Newer", 1, 1);
    EXPECT_FALSE(table.Holds("Book8"));
    // New was stored just before Newer, so a recent entry must not be the one given up.
    EXPECT_TRUE(table.Holds("New"));
}

}  // namespace
}  // namespace kel
