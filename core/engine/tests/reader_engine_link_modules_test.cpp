// Links followed, panes following each other and pen taps, through the headless host with
// modules made by the module builder.
#include <gtest/gtest.h>

#include <algorithm>

#include "content/sources/content_source.h"
#include "content/sources/entry_source.h"
#include "core/engine/reader_engine.h"
#include "core/engine/document_pane.h"
#include "core/engine/testing/headless_host.h"
#include "core/engine/tests/sample_verses.h"
#include "core/maps/device_map_host.h"
#include "core/maps/map_view.h"
#include "store/module_document.h"
#include "textview/text_view.h"
#include "store/format/index_records.h"
#include "store/module_folder_list.h"
#include "store/text_helpers.h"
#include "tools/module_builder/bible_builder.h"
#include "tools/module_builder/cross_ref_builder.h"
#include "tools/module_builder/ebook_builder.h"
#include "tools/module_builder/module_index_builder.h"
#include "tools/module_builder/module_toc_builder.h"

namespace kel {
namespace {

// The trailing backslash lets a file name be appended directly, as in "\My Documents\Bible\" plus
// "WEB.pdb". Reset() cuts it off again, because the folder list is given the folder without a
// final separator.
constexpr std::string_view kFolder = "\\My Documents\\Bible\\";

using testing_verses::SampleVerses;
using testing_verses::VerseOf;


// The label is the module the link names. Left empty, as most tests have it, the link names none
// and the engine picks the target pane from its settings alone.
LinkRequest VerseLink(int pane, std::uint16_t book, std::uint16_t chapter, std::uint16_t verse,
                      std::string_view label = {}) {
    LinkRequest request;
    request.pane = pane;
    request.target.SetShortText(label);
    request.target.SetVerse(book, chapter, verse);
    return request;
}

// Each test writes its modules into the module folder first, then calls Start(), which writes the
// settings that open them, and then drives the engine. The host sits behind a pointer so that a
// test looping over several settings can throw it away and begin again with Reset().
class LinkModulesTest : public ::testing::Test {
protected:
    // GTEST_SKIP returns from here before Reset(), so a skipped test has no host at all. TearDown
    // still runs in that case and therefore must not touch host().
    void SetUp() override {
        if (SampleVerses().empty()) {
            GTEST_SKIP() << "no sample Bible at " << KEL_SAMPLE_BIBLE;
        }
        Reset();
    }
    // The folder list is shared by the whole process and outlives the fixture, so a folder left in
    // it would be seen by the next test.
    void TearDown() override { ModuleFolderList::Instance().Clear(); }
    // A fresh host and device root, whose module folder the library lists as the shell has it.
    void Reset() {
        // The old host is destroyed before the new one is built. A plain assignment from
        // make_unique would construct the second while the first was still alive.
        hostHolder.reset();
        hostHolder = std::make_unique<HeadlessHost>();
        host().root.MakeFolder("My Documents/Bible");
        ModuleFolderList::Instance().Clear();
        ModuleFolderList::Instance().Add(kFolder.substr(0, kFolder.size() - 1));
    }
    HeadlessHost& host() { return *hostHolder; }

    // Genesis 1 to 3 of the sample Bible; the header names the module unless told otherwise.
    void WriteBible(std::string_view name, std::optional<std::string_view> headerName = {}) {
        // Only an absent headerName falls back to the file name. An empty string counts as given
        // and leaves the header without a name, which the lexicon test depends on.
        builder::BibleBuilder bible;
        bible.header.name = std::string(headerName.value_or(name));
        for (const builder::BibleVerse& verse : SampleVerses()) {
            // Keeping to these chapters makes modules quick to build, but a test can only land on
            // verses in Genesis 1 to 3, such as 3:16.
            if (verse.book == 1 && verse.chapter <= 3) {
                bible.AddVerse(verse);
            }
        }
        std::string error;
        const auto pdb = bible.Build(error);
        // An ASSERT leaves only this helper, not the test that called it. The test is marked as
        // failed and goes on, so later failures may merely follow from this one.
        ASSERT_TRUE(pdb) << error;
        ASSERT_TRUE(pdb->Write(std::string(kFolder) + std::string(name) + ".pdb"));
    }

    // The third member of an entry is the article key, by which the keyed-work follower test looks
    // articles up; tests that need no key pass 0.
    void WriteDictionary(std::string_view name, std::vector<builder::DictionaryEntry> entries) {
        builder::KeyedDictionaryBuilder dictionary;
        dictionary.name = std::string(name);
        dictionary.entries = std::move(entries);
        const auto pdb = dictionary.Build();
        ASSERT_TRUE(pdb);
        ASSERT_TRUE(pdb->Write(std::string(kFolder) + std::string(name) + ".pdb"));
    }

    // Each line in more must end in "\r\n", as it is appended straight to the settings file. The
    // file is loaded before the host starts, because that is when the panes open their modules;
    // anything named in it has to be written already. Setting names count panes from 1 while slots
    // count from 0: CurrentFileName2 fills Slot(1). A pane with no file name stays kPaneNone.
    void Start(int panes, std::string_view more = {}) {
        host().root.WriteFile("Kelvor+.ini", "DeskTop  CurrentVisibleWindows " +
                                               std::to_string(panes) + "\r\n" + std::string(more));
        host().engine->Interpreter().LoadSettingsFile();
        ASSERT_TRUE(host().Start());
    }
    ReaderEngine& Engine() { return *host().engine; }
    // The unchecked cast holds because these tests leave the host's realPanes unset, so its panes
    // are recording ones. The slot must have a pane, since the pointer is dereferenced at once.
    RecordingPane& PaneOfSlot(int i) { return static_cast<RecordingPane&>(*Engine().Pane(i)); }
    // Queues the link, lets the host work through its waiting messages and only then follows it.
    // In these tests 1 means the link led nowhere and 0 that it was dealt with. Zero does not
    // prove that a target was found: a multimedia link whose file is missing also gives 0, after a
    // message to the user.
    int Follow(const LinkRequest& request) {
        Engine().QueueLink(request, 0);
        host().Pump();
        return Engine().FollowLink();
    }

    std::unique_ptr<HeadlessHost> hostHolder;
};

// ---- Verse links and their target panes ----------------------------------------------------

TEST_F(LinkModulesTest, AVerseLinkInTheOnlyPaneOpensASecondPaneOnlyWithAutoOpenWindows) {
    // The setting is read when the host starts, so each value needs a fresh host, module folder
    // and settings file.
    for (const bool autoOpen : {true, false}) {
        SCOPED_TRACE(autoOpen);
        Reset();
        WriteBible("WEB");
        Start(1, std::string("set  CurrentFileName1 WEB.pdb\r\nDeskTop  AutoOpenWindows ") +
                     (autoOpen ? "1" : "0") + "\r\n");
        ASSERT_EQ(Engine().CurrentPaneKind(), kPaneVerseText);
        const int result = Follow(VerseLink(0, 1, 2, 3));
        if (autoOpen) {
            // With one pane on screen the link has no other pane to go to. The setting decides
            // whether a second one is opened for it at Genesis 2:3 or the link is turned down with
            // the layout unchanged.
            EXPECT_EQ(result, 0);
            EXPECT_EQ(Engine().VisiblePaneCount(), 2);
            EXPECT_EQ(Engine().Slot(1).kind, kPaneVerseText);
            EXPECT_EQ(VerseOf(PaneOfSlot(1).position), (std::array<std::uint16_t, 3>{1, 2, 3}));
        } else {
            EXPECT_EQ(result, 1);
            EXPECT_EQ(Engine().VisiblePaneCount(), 1);
        }
    }
}

// The target pane is hidden while pane 0 fills the screen, so following the link has to undo the
// maximising or the reader would not see where it led.
TEST_F(LinkModulesTest, ALinkIntoAnotherPaneRestoresAMaximisedScreen) {
    WriteBible("WEB");
    WriteBible("KJV");
    Start(2, "set  CurrentFileName1 WEB.pdb\r\nset  CurrentFileName2 KJV.pdb\r\n");
    Engine().SetCurrentPane(0);
    Engine().ToggleMaximizedPane();
    ASSERT_TRUE(Engine().IsPaneMaximized());
    EXPECT_EQ(Follow(VerseLink(0, 1, 2, 3)), 0);
    EXPECT_FALSE(Engine().IsPaneMaximized());
    EXPECT_EQ(VerseOf(PaneOfSlot(1).position), (std::array<std::uint16_t, 3>{1, 2, 3}));
}

// Win1RefTargetWin 1 leaves the first pane without a target for its links. Verse, Strong's and
// atlas links are tried in turn and each must give 1 without moving pane 0 or filling pane 1. The
// dictionary word then shows that a link inside the same document does not go through that
// setting.
TEST_F(LinkModulesTest, APaneWhoseLinksGoNowhereStillFollowsItsOwnCrossReferences) {
    WriteDictionary("Names", {{"Boaz", "A man of Bethlehem. See Naomi.", 0},
                              {"Naomi", "Wife of Elimelech.", 0},
                              {"Ruth", "A woman of Moab.", 0}});
    Start(2, "set  CurrentFileName1 Names.pdb\r\nDeskTop  Win1RefTargetWin 1\r\n");
    ASSERT_NE(Engine().PaneModuleDocument(0), nullptr);
    // Opening the module may have recorded moves already, so the checks compare against this count
    // instead of zero.
    const std::size_t movesBefore = PaneOfSlot(0).moves.size();

    EXPECT_EQ(Follow(VerseLink(0, 1, 1, 1)), 1);
    LinkRequest strongs;
    strongs.pane = 0;
    strongs.source = PaneOfSlot(0).GetContentSource();
    strongs.target = LinkTarget(3);
    strongs.target.SetText("G3056");
    EXPECT_EQ(Follow(strongs), 1);
    // Copying the earlier request keeps its pane and source; only the target is replaced.
    LinkRequest atlas = strongs;
    atlas.target = LinkTarget(11);
    atlas.target.SetText("Jerusalem");
    EXPECT_EQ(Follow(atlas), 1);
    EXPECT_EQ(PaneOfSlot(0).moves.size(), movesBefore);
    EXPECT_EQ(Engine().Slot(1).kind, kPaneNone);

    // A dictionary word without a module name is a cross-reference of the pane's own document.
    LinkRequest word = strongs;
    word.target.SetDictionaryWord("Naomi");
    EXPECT_EQ(Follow(word), 0);
    // Exactly one new move, and in pane 0 itself: the cross-reference goes to the record position
    // of Naomi's article instead of opening another pane.
    ASSERT_EQ(PaneOfSlot(0).moves.size(), movesBefore + 1);
    EXPECT_EQ(PaneOfSlot(0).moves.back().Kind(), kLinkRecordPosition);
}

TEST_F(LinkModulesTest, ALabelNamingAMissingBibleReportsTheTranslationAndChangesNothing) {
    WriteBible("WEB");
    Start(2, "set  CurrentFileName1 WEB.pdb\r\n");
    // The message names the translation from the label with "bible-" and ".pdb" taken off, so
    // "bible-NIV.pdb" is reported as NIV.
    EXPECT_EQ(Follow(VerseLink(0, 1, 2, 3, "bible-NIV.pdb")), 1);
    ASSERT_EQ(host().boxes.Boxes().size(), 1u);
    EXPECT_EQ(host().boxes.Boxes()[0].caption, u"Cannot Find File ");
    EXPECT_NE(host().boxes.Texts()[0].find("link specifically to the NIV translation"), std::string::npos);

    EXPECT_EQ(Follow(VerseLink(0, 1, 2, 3, "Concordance")), 1);
    ASSERT_EQ(host().boxes.Boxes().size(), 2u);
    // A label without the "bible-" prefix is not called a translation. Matching on through ". You"
    // proves that the word does not follow the name.
    EXPECT_NE(host().boxes.Texts()[1].find("link specifically to the Concordance. You"), std::string::npos);
    EXPECT_EQ(Engine().Slot(1).kind, kPaneNone);
}

TEST_F(LinkModulesTest, ModuleNamesWithSeparatorsOrParentsAreRefused) {
    WriteBible("WEB");
    Start(2, "set  CurrentFileName1 WEB.pdb\r\n");
    // The four names cover a parent step with a backslash, a forward slash, the bare parent and a
    // path from the root. Each is tried along the three routes by which a link can name a file: a
    // verse label, a dictionary word and a multimedia name.
    for (const char* name : {"..\\x", "a/b", "..", "\\Windows\\x"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(Follow(VerseLink(0, 1, 2, 3, name)), 1);
        LinkRequest wordLink;
        wordLink.pane = 0;
        // In a dictionary target the text before the semicolon is the word and the text after it
        // the module, so "Boaz;a/b" asks for Boaz in a module called "a/b".
        std::string word = "Boaz;";
        word += name;
        wordLink.target.SetDictionaryWord(word);
        EXPECT_EQ(Follow(wordLink), 1);
        LinkRequest media;
        media.pane = 0;
        // With nothing before the semicolon the link holds only a file name. SetKind then turns
        // the target into a multimedia link and keeps this text.
        std::string mediaName = ";";
        mediaName += name;
        media.target.SetDictionaryWord(mediaName);
        media.target.SetKind(kLinkMultimedia, false);
        // The refusal shows here in the message box and in the empty video list checked after the
        // loop, not in the result.
        EXPECT_EQ(Follow(media), 0);
    }
    EXPECT_EQ(Engine().Slot(1).kind, kPaneNone);
    EXPECT_TRUE(host().shell.videos.empty());
    // Only the multimedia links told the user that nothing was found.
    for (const std::string& text : host().boxes.Texts()) {
        EXPECT_TRUE(text.starts_with("Multimedia file not found.") || text.starts_with("Visit ")) << text;
    }
}

// ---- Reference entries -------------------------------------------------------------------------

TEST_F(LinkModulesTest, AStrongsLinkCarriesTheTestamentOfItsFileAndTitlesThePane) {
    // All three modules hold the same Genesis verses, so the hint can only come from the name: the
    // ending "_nt" gives 40, "_ot" gives 1 and a name with neither gives 0.
    struct Case {
        const char* file;
        std::uint32_t hint;
    };
    for (const Case& c : {Case{"KJV_nt", 40}, Case{"KJV_ot", 1}, Case{"KJV", 0}}) {
        SCOPED_TRACE(c.file);
        Reset();
        WriteBible(c.file);
        Start(2, "set  CurrentFileName1 " + std::string(c.file) + ".pdb\r\n");
        LinkRequest strongs;
        strongs.pane = 0;
        // The request carries the source of the pane the link was tapped in, so that the engine
        // can tell which text the number belongs to.
        strongs.source = PaneOfSlot(0).GetContentSource();
        ASSERT_NE(strongs.source, nullptr);
        strongs.target = LinkTarget(3);
        strongs.target.SetText("G3056");
        EXPECT_EQ(Follow(strongs), 0);
        EXPECT_EQ(Engine().Slot(1).kind, kPaneReferenceEntry);
        // This pointer is used again after the two further links below. That works only as long as
        // the reference pane keeps the same source object and just takes a new request.
        auto* entries = dynamic_cast<EntrySource*>(PaneOfSlot(1).GetContentSource());
        ASSERT_NE(entries, nullptr);
        EXPECT_EQ(entries->Request().flag, c.hint);
        EXPECT_EQ(entries->Request().target.Text(), "G3056");
        EXPECT_EQ(entries->LexiconPane(), 0);
        EXPECT_EQ(Engine().Slot(1).referenceTitle, "Strong's: G3056");
        ASSERT_FALSE(PaneOfSlot(1).moves.empty());
        EXPECT_EQ(PaneOfSlot(1).moves.back().Kind(), 3);

        // A key word keeps its kind in a text that is no original-language one, and carries
        // the hint too; a note link clears the pane's title.
        LinkRequest keyWord = strongs;
        // Only the target changes, so the key word comes from the same pane and text, and the hint
        // expected is the one the Strong's link had.
        keyWord.target = LinkTarget(21);
        keyWord.target.SetText("logos");
        EXPECT_EQ(Follow(keyWord), 0);
        EXPECT_EQ(entries->Request().target.Kind(), 21);
        EXPECT_EQ(entries->Request().flag, c.hint);
        LinkRequest note = strongs;
        // The note goes to the same reference pane, where the title "Strong's: G3056" would be
        // wrong if it stayed.
        note.target.SetNoteLink(1, 1, 1, 0, 2);
        EXPECT_EQ(Follow(note), 0);
        EXPECT_EQ(entries->Request().target.Kind(), kLinkNote);
        EXPECT_TRUE(Engine().Slot(1).referenceTitle.empty());
    }
}

// The pieces are joined end to end here: the file name picks the lexicon, the link opens a pane,
// and the text read from its source is the entry. "WordStudyKJV" leads to "WordStudy_GrkLex", so
// the text's own ending is dropped before the lexicon's is added.
TEST_F(LinkModulesTest, FollowingAStrongsLinkShowsTheLexiconEntryInTheNextPane) {
    // Without a name of its own in the header, the module's file name gives its lexicons.
    WriteBible("WordStudyKJV", "");
    builder::CrossRefFileBuilder lexicon;
    lexicon.documentId = builder::CrossRefFileBuilder::kNumberKeyed;
    // The lexicon's keys are bare numbers, while the link says "G3056"; the letter picks no part
    // of the key. The second entry is there to show that only the one asked for is delivered.
    lexicon.records = {{{"3056", "logos, word"}, {"5485", "charis, grace"}}};
    ASSERT_TRUE(lexicon.Write(std::string(kFolder) + "WordStudy_GrkLex.pdb"));
    Start(1, "set  CurrentFileName1 WordStudyKJV.pdb\r\n");

    LinkRequest strongs;
    strongs.pane = 0;
    strongs.source = PaneOfSlot(0).GetContentSource();
    strongs.target = LinkTarget(3);
    strongs.target.SetText("G3056");
    EXPECT_EQ(Follow(strongs), 0);
    // The settings say nothing about AutoOpenWindows, so this also shows that a second pane opens
    // by default.
    ASSERT_EQ(Engine().VisiblePaneCount(), 2);
    ContentSource* page = PaneOfSlot(1).GetContentSource();
    ASSERT_NE(page, nullptr);
    std::vector<char> buffer(2000);
    std::uint16_t size = 0;
    std::uint8_t flags = 0;
    const HighlightMarks* marks = nullptr;
    std::uint16_t start = 0;
    LinkTarget position;
    // ReadNext fills the buffer and reports the length in size. The text is built from that
    // length, since nothing here promises a terminating zero.
    ASSERT_EQ(page->ReadNext(buffer, size, flags, &position, marks, start),
              ContentSource::kReadDelivered);
    // The page is the key, two spaces, the entry's text and two line breaks.
    EXPECT_EQ(std::string(buffer.data(), size), "3056  logos, word<br><br>");
}

// ---- Atlas, other books and multimedia -----------------------------------------------------------

TEST_F(LinkModulesTest, AnAtlasLinkOpensTheAtlasInTheTargetPane) {
    // Unlike the sample Bible, an atlas that cannot be written fails the test instead of skipping
    // it.
    ASSERT_TRUE(WriteSampleAtlas(host(), std::string(kFolder) + "BibleAtlas.pdb", KEL_SAMPLE_ATLAS))
        << KEL_SAMPLE_ATLAS;
    WriteBible("WEB");
    Start(1, "set  CurrentFileName1 WEB.pdb\r\n");
    DeviceMapHost maps(Engine(), 240, 320, 96);
    ASSERT_TRUE(maps.Start());
    // The container needs its map host before the link is followed, because that is when the pane
    // turns into a map.
    host().panes.container->mapHost = &maps;

    LinkRequest place;
    place.pane = 0;
    place.target = LinkTarget(11);
    place.target.SetText("Jerusalem");
    EXPECT_EQ(Follow(place), 0);
    EXPECT_EQ(Engine().VisiblePaneCount(), 2);
    EXPECT_EQ(Engine().Slot(1).kind, kPaneMap);
    ASSERT_NE(Engine().Slot(1).document, nullptr);
    EXPECT_TRUE(Engine().Slot(1).document->IsMapModule());
    EXPECT_EQ(Engine().Slot(0).kind, kPaneVerseText);
    // The second link is checked through this same pointer, so the map has to be reused and not
    // opened anew.
    MapView* map = PaneOfSlot(1).GetMapView();
    ASSERT_NE(map, nullptr);
    ASSERT_TRUE(map->IsOpen());
    EXPECT_EQ(map->Found().name, "Jerusalem");

    // A second place in the map already open: found there too.
    place.target.SetText("Bethlehem");
    // The pane already shows the atlas, so the place is looked up in the open map.
    EXPECT_EQ(Follow(place), 0);
    EXPECT_EQ(map->Found().name, "Bethlehem");
    EXPECT_EQ(Engine().Slot(1).kind, kPaneMap);

    // A pen down on the current map pane centres the map there.
    Engine().SetCurrentPane(1);
    // The map gets a known screen area whose middle is near (159, 119). The tap at (10, 10) is far
    // from it, so centring there must change the view; a tap in the middle could leave it as it
    // was.
    map->SetScreenRect(0, 0, 319, 239);
    const MapView::ViewPlace before = map->GetViewRect();
    Engine().HandlePen(ReaderEngine::kPenDown, 10, 10);
    Engine().HandlePen(ReaderEngine::kPenUp, 10, 10);
    EXPECT_NE(map->GetViewRect(), before);
}

// The label "Book.pdb" matches what pane 1 already shows, so that pane is moved to record 2,
// offset 5, and the pane with the link stays at its opening verse.
TEST_F(LinkModulesTest, ALinkIntoAnotherBookMovesThePaneShowingIt) {
    WriteBible("WEB");
    builder::ZlibEBookBuilder ebook;
    ebook.name = "Book";
    std::string error;
    ebook.sections = *builder::ReadOutline("= A|A|Part A\nThe first part.\n= B|B|Part B\nThe second.\n",
                                           error);
    ASSERT_TRUE(ebook.Build().Write(std::string(kFolder) + "Book.pdb"));
    Start(2, "set  CurrentFileName1 WEB.pdb\r\nset  CurrentFileName2 Book.pdb\r\n");
    ASSERT_NE(Engine().PaneModuleDocument(1), nullptr);

    LinkRequest link;
    link.pane = 0;
    link.target.SetShortText("Book.pdb");
    link.target.SetRecordOffsetLink(2, 5);
    EXPECT_EQ(Follow(link), 0);
    std::uint16_t record = 0;
    std::uint16_t offset = 0;
    ASSERT_FALSE(PaneOfSlot(1).moves.empty());
    // GetRecordPosition returns 0 when the target holds a record position; record and offset mean
    // nothing otherwise.
    ASSERT_EQ(PaneOfSlot(1).moves.back().GetRecordPosition(record, offset), 0);
    EXPECT_EQ(record, 2);
    EXPECT_EQ(offset, 5);
    EXPECT_EQ(VerseOf(PaneOfSlot(0).position), (std::array<std::uint16_t, 3>{1, 1, 1}));
}

// The link says ";Tour" without an extension, and the shell is handed "Tour.wmv", so the engine
// finds the installed file by its bare name. The content does not matter, as the headless shell
// only notes what it was asked to play.
TEST_F(LinkModulesTest, AMultimediaLinkPlaysAnInstalledVideo) {
    WriteBible("WEB");
    host().root.WriteFile("My Documents/Bible/Tour.wmv", "not really a video");
    Start(1, "set  CurrentFileName1 WEB.pdb\r\n");
    LinkRequest media;
    media.pane = 0;
    media.target.SetDictionaryWord(";Tour");
    media.target.SetKind(kLinkMultimedia, false);
    EXPECT_EQ(Follow(media), 0);
    // Follow() empties the queue before it follows the link, so whatever following it posts is
    // still waiting and needs this second round.
    host().Pump();
    EXPECT_EQ(host().shell.videos, std::vector<std::string>{"Tour.wmv"});
    EXPECT_TRUE(host().boxes.Boxes().empty());
}

// ---- Dated entries ------------------------------------------------------------------------------

TEST_F(LinkModulesTest, ADateOutOfRangeLooksUpTheLastMonthAndTheFirstDay) {
    // Entries are named by month and day, so date_1201 is the first of December. The three dates
    // stand around the expected one: falling back to the wrong month or day would reach a
    // different entry or none.
    WriteDictionary("Readings", {{"date_1130", "The last of November.", 0},
                                 {"date_1201", "The first of December.", 0},
                                 {"date_1231", "The last of the year.", 0}});
    Start(1, "set  CurrentFileName1 Readings.pdb\r\n");
    ASSERT_NE(Engine().PaneModuleDocument(0), nullptr);
    const std::size_t movesBefore = PaneOfSlot(0).moves.size();
    // Month 13 is taken as 12 and day 40 as 1, not 31: a month too high goes to the last one, a
    // day too high to the first. The lookup is therefore for date_1201.
    Engine().GoToDate(-1, 13, 40, false, false);
    EXPECT_EQ(Engine().Slot(0).hyperMonth, 12);
    EXPECT_EQ(Engine().Slot(0).hyperDay, 1);
    ASSERT_EQ(PaneOfSlot(0).moves.size(), movesBefore + 1);
    std::uint16_t record = 0;
    std::uint16_t offset = 0;
    ASSERT_EQ(PaneOfSlot(0).moves.back().GetRecordPosition(record, offset), 0);
    // Day 0 keeps the pane's day: the 31st of the same month is another entry.
    Engine().GoToDate(-1, 0, 31, false, false);
    // The 0 given for the month left 12 in place, so with day 31 the entry looked up is date_1231.
    EXPECT_EQ(Engine().Slot(0).hyperMonth, 12);
    std::uint16_t later = 0;
    std::uint16_t laterOffset = 0;
    ASSERT_EQ(PaneOfSlot(0).moves.back().GetRecordPosition(later, laterOffset), 0);
    // Record and offset are joined into one number with the record in the upper half, so that
    // positions compare in reading order. Record 2, offset 5 becomes 131077, which is above any
    // offset in record 1.
    EXPECT_GT((later << 16) | laterOffset, (record << 16) | offset);
}

// ---- Follower panes ------------------------------------------------------------------------------

TEST_F(LinkModulesTest, APaneThatFollowsShowsTheVerseOfTheLeadingPane) {
    // Three panes are needed: the leader, one that follows by default and one that does not.
    WriteBible("WEB");
    WriteBible("KJV");
    Start(3, "set  CurrentFileName1 WEB.pdb\r\nset  CurrentFileName2 KJV.pdb\r\n"
             "set  CurrentFileName3 WEB.pdb\r\n");
    Engine().SetCurrentPane(0);
    // The leader's verse is written straight into its slot, which is where SyncFollowerPanes()
    // looks for it; no pane has to be scrolled.
    Engine().Slot(0).savedVerse = {1, 3, 16};
    const std::size_t third = PaneOfSlot(2).moves.size();
    Engine().SyncFollowerPanes();
    EXPECT_EQ(VerseOf(PaneOfSlot(1).position), (std::array<std::uint16_t, 3>{1, 3, 16}));
    // Pane 3 does not follow by default.
    EXPECT_EQ(PaneOfSlot(2).moves.size(), third);

    // A pane that does not lead moves nobody.
    Engine().SetVerseLock(0, true, 0);
    Engine().Slot(0).savedVerse = {1, 2, 4};
    Engine().SyncFollowerPanes();
    // The leader has moved on to 2:4, yet the follower still stands at the verse of the earlier
    // sync.
    EXPECT_EQ(VerseOf(PaneOfSlot(1).position), (std::array<std::uint16_t, 3>{1, 3, 16}));
}

// ShowVerse only marks the positions as changed. The follower is brought along when the caption
// text is next asked for, which also clears the mark, so several quick steps cost one move of the
// follower. The checks before and after GetLocationText() hold that order in place.
TEST_F(LinkModulesTest, AVerseStepInTheLeadingPaneMovesTheFollowerAtTheNextCaption) {
    WriteBible("WEB");
    WriteBible("KJV");
    Start(2, "set  CurrentFileName1 WEB.pdb\r\nset  CurrentFileName2 KJV.pdb\r\n");
    Engine().SetCurrentPane(0);
    Engine().ShowVerse(1, 3, 16);
    EXPECT_TRUE(Engine().PositionsChanged());
    EXPECT_NE(VerseOf(PaneOfSlot(1).position), (std::array<std::uint16_t, 3>{1, 3, 16}));
    Engine().GetLocationText();
    EXPECT_FALSE(Engine().PositionsChanged());
    EXPECT_EQ(VerseOf(PaneOfSlot(1).position), (std::array<std::uint16_t, 3>{1, 3, 16}));
}

TEST_F(LinkModulesTest, KeyedWorksThatFollowShowTheLeadersArticleWhenTheyHaveIt) {
    // The works are matched by article key, not by heading. "Follow" lacks key 6 on purpose, so it
    // cannot show Naomi.
    WriteDictionary("Lead", {{"Boaz", "A man of Bethlehem.", 5},
                             {"Naomi", "Wife of Elimelech.", 6},
                             {"Ruth", "A woman of Moab.", 7}});
    WriteDictionary("Follow", {{"Boaz", "Of Bethlehem.", 5}, {"Ruth", "Of Moab.", 7}});
    Start(3, "set  CurrentFileName1 Lead.pdb\r\nset  CurrentFileName2 Follow.pdb\r\n"
             "set  CurrentFileName3 Lead.pdb\r\nDeskTop  Win3VerseLockFoll 1\r\n");
    ASSERT_EQ(Engine().Slot(1).kind, kPaneEBook);
    ASSERT_TRUE(Engine().Slot(1).document->IsKeyedWork());
    Engine().SetCurrentPane(0);
    // The reference stays good only while slot 0 keeps this document, so nothing below may open
    // another module there.
    ModuleDocument& leader = *Engine().Slot(0).document;

    // Selects the article in the leader and then syncs. The moves are cleared after the selection,
    // so the counts checked afterwards come from the sync alone. An ASSERT that fails here leaves
    // the lambda, not the test.
    const auto showArticle = [&](std::uint16_t key) {
        leader.SelectArticleRecord(leader.ArticleRecordForKey(key));
        ASSERT_EQ(leader.CurrentArticleKey(), key);
        PaneOfSlot(1).moves.clear();
        PaneOfSlot(2).moves.clear();
        Engine().SyncFollowerPanes();
    };
    showArticle(7);
    EXPECT_EQ(PaneOfSlot(1).moves.size(), 1u);
    EXPECT_EQ(PaneOfSlot(2).moves.size(), 1u);
    // The second pane has no article of key 6: it stays, and the third still follows.
    showArticle(6);
    EXPECT_TRUE(PaneOfSlot(1).moves.empty());
    EXPECT_EQ(PaneOfSlot(2).moves.size(), 1u);
}

// A pane reports its new position by notice, and the slot remembers it as the verse to return to.
// A record position must leave Genesis 2:7 alone, or the pane would lose its place in the Bible.
TEST_F(LinkModulesTest, AMovedVersePaneKeepsItsVerse) {
    WriteBible("WEB");
    Start(1, "set  CurrentFileName1 WEB.pdb\r\n");
    LinkTarget verse;
    verse.SetVerse(1, 2, 7);
    // The notice holds a pointer to the position and not a copy, so the target has to outlive the
    // call.
    PanePositionNotice notice{Engine().Pane(0), &verse};
    EXPECT_EQ(Engine().OnNotify(ReaderEngine::kPanePositionChanged, &notice), 0);
    EXPECT_EQ(Engine().Slot(0).savedVerse, (std::array<std::uint16_t, 3>{1, 2, 7}));
    // A record position is no verse of a Bible pane.
    LinkTarget record;
    record.SetRecordPosition(3, 10);
    notice.position = &record;
    Engine().OnNotify(ReaderEngine::kPanePositionChanged, &notice);
    EXPECT_EQ(Engine().Slot(0).savedVerse, (std::array<std::uint16_t, 3>{1, 2, 7}));
}

TEST_F(LinkModulesTest, ADictionaryPaneFollowsTheHeadingOfAWordIndexedText) {
    // The first pane's text has headings tied to ranges of positions, and a heading can name a
    // word and the dictionary that has it. When the pane reports a position, the engine finds the
    // range it lies in and moves a pane showing that dictionary.
    builder::IndexedModuleBuilder titles;
    titles.header.name = "Titles";
    titles.header.subVersion = 9;
    titles.header.compression = 8;
    titles.groupC = builder::BuildTitleGroup({}, 2);
    titles.textRecords = {{'a'}, {'b'}};
    titles.headingRecords = builder::BuildHeadingRecords({}, 2);
    // Each range runs from a record and offset to a record and offset. Record 40, offset 10 lies
    // in the first, giving "Boaz" in "Names"; record 41, offset 10 lies in the second, giving
    // "Ruth" in "Other". The closing full stop is not part of the module name.
    titles.positionTitleRecords =
        builder::BuildPositionTitleRecords({{40, 0, 40, 99, "Boaz;Names."},
                                            {40, 100, 41, 0xFFFF, "Ruth;Other."}},
                                           2);
    builder::PdbBuilder pdb(FourCharCode("BOOK"), FourCharCode("EBOK"));
    // The loop keeps the list returned by Build() alive until it ends, so the records can be moved
    // out of it. They go into the file in the order they were built.
    for (auto& record : titles.Build()) {
        pdb.AddRecord(std::move(record));
    }
    ASSERT_TRUE(pdb.Write(std::string(kFolder) + "Titles.pdb"));
    WriteDictionary("Names", {{"Boaz", "A man of Bethlehem.", 0}, {"Ruth", "A woman of Moab.", 0}});
    Start(2, "set  CurrentFileName1 Titles.pdb\r\nset  CurrentFileName2 Names.pdb\r\n");
    ASSERT_NE(Engine().PaneModuleDocument(0), nullptr);
    ASSERT_NE(Engine().PaneModuleDocument(1), nullptr);

    PaneOfSlot(1).moves.clear();
    LinkTarget at;
    at.SetRecordPosition(40, 10);
    PanePositionNotice notice{Engine().Pane(0), &at};
    Engine().OnNotify(ReaderEngine::kPanePositionChanged, &notice);
    LocationIndexEntry boaz;
    // The expected place is asked of the dictionary itself, so the test does not depend on how the
    // builder lays out its records.
    ASSERT_TRUE(Engine().PaneModuleDocument(1)->LocateReference("Boaz", 0, 0, 0, boaz));
    ASSERT_FALSE(PaneOfSlot(1).moves.empty());
    std::uint16_t record = 0;
    std::uint16_t offset = 0;
    ASSERT_EQ(PaneOfSlot(1).moves.back().GetRecordPosition(record, offset), 0);
    EXPECT_EQ(record, boaz.record);
    EXPECT_EQ(offset, boaz.offset);
    // A heading naming a dictionary no visible pane shows moves nothing.
    const std::size_t moves = PaneOfSlot(1).moves.size();
    // The notice still points at this target, so changing it changes what is reported next.
    at.SetRecordPosition(41, 10);
    Engine().OnNotify(ReaderEngine::kPanePositionChanged, &notice);
    EXPECT_EQ(PaneOfSlot(1).moves.size(), moves);
}

// ---- Pen taps ---------------------------------------------------------------------------------

TEST_F(LinkModulesTest, ATapNoWidgetTakesScrollsTheCurrentPaneByItsHalf) {
    // The pane is 240 high, so y 150 falls in its lower half and y 20 in the upper. The lower half
    // scrolls forward ("+"), the upper back ("-"), and the ScrollTap value picks the kind of
    // scroll: 3 records "4+" or "4-", 1 records "2+", and 0 none.
    struct Case {
        const char* scrollTap;
        int y;
        std::vector<std::string> scrolls;
    };
    const Case cases[] = {
        {"0", 150, {}},
        {"3", 150, {"4+"}},
        {"3", 20, {"4-"}},
        {"1", 150, {"2+"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.scrollTap) + " at " + std::to_string(c.y));
        Reset();
        WriteBible("WEB");
        Start(1, "set  CurrentFileName1 WEB.pdb\r\nDeskTop  ScrollTap " + std::string(c.scrollTap) +
                     "\r\n");
        PaneOfSlot(0).SetBounds(0, 0, 200, 240, true);
        // Starting up and setting the bounds may scroll the pane, so the record is emptied just
        // before the tap.
        PaneOfSlot(0).scrolls.clear();
        EXPECT_EQ(Engine().HandlePen(ReaderEngine::kPenDown, 100, c.y), 0);
        EXPECT_EQ(Engine().HandlePen(ReaderEngine::kPenUp, 100, c.y), 0);
        EXPECT_EQ(PaneOfSlot(0).scrolls, c.scrolls);
        // The option reads 2 in each case, even with ScrollTap 0, so it is separate from that
        // setting.
        EXPECT_EQ(Engine().Options().tapScrollFeature, 2);
    }
}

// With the same settings and point a full tap does scroll, so only the absent pen down can explain
// why nothing happens. A stray pen up may come from a tap that began elsewhere.
TEST_F(LinkModulesTest, APenUpWithoutItsPenDownDoesNotScroll) {
    WriteBible("WEB");
    Start(1, "set  CurrentFileName1 WEB.pdb\r\nDeskTop  ScrollTap 3\r\n");
    PaneOfSlot(0).SetBounds(0, 0, 200, 240, true);
    PaneOfSlot(0).scrolls.clear();
    Engine().HandlePen(ReaderEngine::kPenUp, 100, 150);
    EXPECT_TRUE(PaneOfSlot(0).scrolls.empty());
}

// ---- The word menu ------------------------------------------------------------------------------

class WordMenuTest : public LinkModulesTest {
protected:
    void SetUp() override {
        // A skip in the base class returns only from its own SetUp, so this one has to ask
        // IsSkipped() and stop; no host or module folder exists then.
        LinkModulesTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        WriteBible("WEB");
        // The multimedia line's commentary makes its content installed.
        WriteBible("Glim_FullComm");
        // "light" stands in twice, differing only in its capital, so that the look-up test has to
        // choose between two matches.
        WriteDictionary("Names_Dictionary", {{"Boaz", "A man of Bethlehem.", 0},
                                  {"light", "What shines.", 0},
                                  {"Light", "The same word again.", 0},
                                  {"Ruth", "A woman of Moab.", 0}});
    }
    // The recording pane hands out this line and verse as what lies under the pen, so the
    // coordinates given to ShowWordMenu() do not affect the word. They are set after Start(),
    // which creates the pane.
    void StartWithWord(std::string_view line, std::string_view more = {}) {
        Start(1, "set  CurrentFileName1 WEB.pdb\r\n" + std::string(more));
        PaneOfSlot(0).pointText.text = std::string(line);
        PaneOfSlot(0).pointText.position.SetVerse(1, 1, 3);
    }
    // Gives the rows of the last menu shown, or none if no menu came up. An item reads
    // "label=command" and a separator is "-".
    std::vector<std::string> ShownRows() {
        return host().menus.shown.empty() ? std::vector<std::string>{} : host().menus.shown.back().rows;
    }
};

// The brackets and comma around "light" must be gone from the menu texts. The twelve rows are nine
// items and three separators.
TEST_F(WordMenuTest, ABibleVerseGetsTheWholeMenu) {
    StartWithWord("(light),");
    // Zero stands for closing the menu without a choice, so nothing is carried out.
    host().menus.choices = {0};
    Engine().ShowWordMenu(-1, 30, 40);
    ASSERT_EQ(host().menus.shown.size(), 1u);
    const std::vector<std::string> rows = ShownRows();
    ASSERT_EQ(rows.size(), 12u);
    EXPECT_EQ(rows[0], "Add Gen 1:3 to bookmarks=1000");
    EXPECT_EQ(rows[1], "Look up \"light\" in Dictionary=1001");
    EXPECT_EQ(rows[2], "Search for \"light\"=1002");
    EXPECT_EQ(rows[3], "-");
    // For these three rows only the command number is pinned; their wording may change without
    // breaking the test.
    EXPECT_TRUE(rows[4].ends_with("=1008"));
    EXPECT_TRUE(rows[5].ends_with("=1010"));
    EXPECT_TRUE(rows[6].ends_with("=1011"));
    EXPECT_EQ(rows[7], "-");
    EXPECT_EQ(rows[8], "Gen Overview=1022");
    EXPECT_EQ(rows[9], "Gen Introduction=1023");
    EXPECT_EQ(rows[10], "-");
    EXPECT_EQ(rows[11], "Toggle Full Screen=1024");
    EXPECT_EQ(host().menus.shown[0].x, 30);
    EXPECT_EQ(host().menus.shown[0].y, 40);
}

// A line of dashes contains no word. The item keeps its place and command 1001, but its text
// offers the dictionary itself instead of a look-up.
TEST_F(WordMenuTest, WithoutAWordTheBibleMenuOffersTheDictionary) {
    StartWithWord("--");
    host().menus.choices = {0};
    Engine().ShowWordMenu(-1, 30, 40);
    const std::vector<std::string> rows = ShownRows();
    ASSERT_GE(rows.size(), 2u);
    EXPECT_EQ(rows[1], "Glimora Dictionary=1001");
}

TEST_F(WordMenuTest, NoMenuWithoutTheContentLineOrTheSetting) {
    // The word and the module are the same as in the tests that do get a menu, so the setting
    // alone keeps it away.
    StartWithWord("light", "DeskTop  UseGlimoraTapAndHold 0\r\n");
    Engine().ShowWordMenu(-1, 30, 40);
    EXPECT_TRUE(host().menus.shown.empty());
}

TEST_F(WordMenuTest, TheChosenItemsAct) {
    StartWithWord("light");
    host().menus.choices = {ReaderEngine::kWordMenuSearch};
    Engine().ShowWordMenu(-1, 30, 40);
    EXPECT_EQ(Engine().Search().FindText(), "light");
    host().menus.choices = {ReaderEngine::kWordMenuFullScreen};
    Engine().ShowWordMenu(-1, 30, 40);
    // Nothing was pumped between the two menus, so this list holds what both choices posted.
    const std::vector<std::uint16_t> posted = host().Pump();
    EXPECT_NE(std::find(posted.begin(), posted.end(), 2133), posted.end());
    EXPECT_NE(std::find(posted.begin(), posted.end(), ReaderEngine::kToggleFullScreenCommand),
              posted.end());
    // The menu has no item 999; a command it does not know ends in a message and not in silence.
    host().menus.choices = {999};
    Engine().ShowWordMenu(-1, 30, 40);
    ASSERT_FALSE(host().boxes.Boxes().empty());
    EXPECT_EQ(host().boxes.Texts().back(), "Not yet implemented");
}

TEST_F(WordMenuTest, ADictionaryLookUpPostsOneRequestForTheFirstListedWord) {
    StartWithWord("light");
    // Messages left over from starting up are drained first, so the count below covers the look-up
    // alone.
    host().Pump();
    host().menus.choices = {ReaderEngine::kWordMenuDictionary};
    Engine().ShowWordMenu(-1, 30, 40);
    const std::vector<std::uint16_t> posted = host().Pump();
    EXPECT_EQ(std::count(posted.begin(), posted.end(), ReaderEngine::kDictionaryRequestCommand), 1);
    const ReaderEngine::DictionaryRequest& request = Engine().PendingDictionaryRequest();
    EXPECT_GE(request.index, 0);
    // The dictionary lists the word in both spellings, so the comparison ignores case. An index of
    // 0 or more shows that a listed entry was found.
    EXPECT_TRUE(EqualsNoCase(request.word, "light"));
    EXPECT_FALSE(request.referencePane);
}

// When the dictionary has no such entry, the request carries the word as it was tapped with index
// -2, and asks for the reference pane instead.
TEST_F(WordMenuTest, AWordTheDictionaryDoesNotListIsLookedUpByItself) {
    StartWithWord("Zebulun");
    host().Pump();
    host().menus.choices = {ReaderEngine::kWordMenuDictionary};
    Engine().ShowWordMenu(-1, 30, 40);
    const std::vector<std::uint16_t> posted = host().Pump();
    EXPECT_EQ(std::count(posted.begin(), posted.end(), ReaderEngine::kDictionaryRequestCommand), 1);
    EXPECT_EQ(Engine().PendingDictionaryRequest().index, -2);
    EXPECT_EQ(Engine().PendingDictionaryRequest().word, "Zebulun");
    EXPECT_TRUE(Engine().PendingDictionaryRequest().referencePane);
}

// ---- The real document pane ----------------------------------------------------------------------

TEST(LinkRealPanes, TheWordMenuReadsTheLineUnderAPointOfTheDocumentPane) {
    HeadlessHost host;
    // This has to be set before Start(), which creates the panes. The cast to DocumentPane below
    // confirms that it took effect.
    host.realPanes = true;
    if (!WriteSampleGenesis(host, "\\My Documents\\Bible\\WEB-zlib.pdb", KEL_SAMPLE_BIBLE)) {
        GTEST_SKIP() << "no sample Bible at " << KEL_SAMPLE_BIBLE;
    }
    host.root.WriteFile("Kelvor+.ini", "set  CurrentFileName1 WEB-zlib.pdb\r\n");
    ASSERT_TRUE(host.engine->Interpreter().LoadSettingsFile());
    ASSERT_TRUE(host.Start());
    // The text must be laid out before its lines can be searched for a point to tap.
    host.engine->RedrawPanes();
    auto* pane = dynamic_cast<DocumentPane*>(host.engine->Pane(0));
    ASSERT_NE(pane, nullptr);
    TextView& text = *pane->GetTextView();
    // Takes a line with more than three characters and a real width, so that its middle falls on
    // text and not on an empty or blank line.
    const auto line = std::find_if(text.Lines().begin(), text.Lines().end(),
                                   [](const LineRecord& l) { return l.count > 3 && l.right > l.left; });
    ASSERT_NE(line, text.Lines().end());
    const PanePointText under = pane->TextAtPoint((line->left + line->right) / 2, (line->top + line->bottom) / 2);
    EXPECT_FALSE(under.text.empty());
    std::uint16_t book = 0;
    std::uint16_t chapter = 0;
    std::uint16_t verse = 0;
    EXPECT_EQ(under.position.GetVerse(book, chapter, verse), 0);
    EXPECT_EQ(book, 1);
    // Far below the text there is no line.
    EXPECT_TRUE(pane->TextAtPoint(5, 30000).text.empty());

    // The mark is set in the text view and cleared through the pane, which shows that the pane
    // passes the call on to its own view.
    text.SetSkipLinkMark(1);
    pane->ClearSkipLinkMark();
    EXPECT_EQ(text.GetSkipLinkMark(), 0u);
}

}  // namespace
}  // namespace kel
