/*
 * Checks the pages that the source builds for a tapped link: lexicon entries, notes, word studies,
 * parsing pages and numbered cross-references. A test writes the modules it needs into a temporary
 * device folder, opens a pane document, fills the source's request with a target and an origin
 * verse, and reads one page. Kind and text of the target choose the page, while the origin's book
 * helps to choose the lexicon or dictionary. The source remembers the book of the last word study,
 * so the order of taps within one source matters. Lookups that fail mostly still deliver a page,
 * with a message as its text.
 */
#include "content/sources/entry_source.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "content/sources/tests/content_source_fixture.h"
#include "content/userdb/notes_database.h"
#include "content/userdb/personal_notes_lookup.h"
#include "platform/testing/temp_device_root.h"
#include "store/module_document.h"
#include "store/module_folder_list.h"
#include "store/module_names.h"
#include "store/module_path_list.h"
#include "store/testing/fake_services.h"
#include "tools/module_builder/bible_builder.h"
#include "tools/module_builder/cross_ref_builder.h"
#include "tools/module_builder/module_header_builder.h"
#include "tools/module_builder/module_index_builder.h"
#include "tools/module_builder/pdb_builder.h"

namespace kel {
namespace {

using builder::CrossRefEntry;
using builder::CrossRefFileBuilder;
using builder::ModuleHeaderBuilder;

// Must name the same folder as DevicePath below: this form creates it under the temporary root,
// the other is the path used on the device.
constexpr std::string_view kFolder = "My Documents/Bible/";

std::string DevicePath(std::string_view name) {
    return "\\My Documents\\Bible\\" + std::string(name) + ".pdb";
}

class EntrySourceTest : public ::testing::Test {
protected:
    EntrySourceTest() {
        // The user data lends the personal notes, as the engine does.
        services.userData.notes = &lookup;
        // Both lists are shared by the whole process. They are emptied before and after each test,
        // so that no module path of another test is found in this one.
        ModuleFolderList::Instance().Clear();
        ModulePathList::Instance().Clear();
        root.MakeFolder(kFolder);
    }
    ~EntrySourceTest() override {
        pane.Close();
        ModuleFolderList::Instance().Clear();
        ModulePathList::Instance().Clear();
    }

    // The document of the current pane (and the source's), with the header given.
    void OpenPane(ModuleHeaderBuilder header, std::string_view name = "Pane") {
        builder::PdbBuilder pdb(FourCharCode("TEXT"), FourCharCode("BIBK"));
        pdb.AddRecord(header.Build());
        pdb.AddRecord(std::string_view("Copyright"));
        ASSERT_TRUE(pdb.Write(DevicePath(name)));
        // A test may open several panes in turn, so the document is closed before it is opened on
        // the next file.
        pane.Close();
        ASSERT_TRUE(pane.Open(DevicePath(name)));
        // The current document, the path noted for pane 0 and the source's own document have to
        // describe the same module, because companion modules are chosen from the pane's module.
        services.panes.currentDocument = &pane;
        services.panes.paneDocuments[0] = PaneDocumentFacts{DevicePath(name), false, 0, 0};
        source.SetDocument(&pane);
    }
    void OpenPane() { OpenPane(ModuleHeaderBuilder{}); }

    static void WriteCrossRef(std::string_view name, CrossRefFileBuilder file) {
        ASSERT_TRUE(file.Write(DevicePath(name))) << name;
    }
    // The special document id marks the file as keyed by plain numbers, such as "3056". All
    // entries go into one record.
    static CrossRefFileBuilder NumberKeyed(std::vector<CrossRefEntry> entries) {
        CrossRefFileBuilder file;
        file.documentId = CrossRefFileBuilder::kNumberKeyed;
        file.records = {std::move(entries)};
        return file;
    }
    static CrossRefFileBuilder ReferenceKeyed(std::vector<CrossRefEntry> entries) {
        CrossRefFileBuilder file;
        file.records = {std::move(entries)};
        return file;
    }

    // Shows a link of the kind and text tapped at a verse (book 0: a position that is no verse).
    void Tap(std::int32_t kind, std::string_view text, std::uint16_t book = 0,
             std::uint16_t chapter = 1, std::uint16_t verse = 1) {
        LinkRequest& request = source.Request();
        request.target = LinkTarget(kind);
        request.target.SetText(text);
        // Clears the verse of an earlier tap, so that book 0 really means no verse. The request's
        // pane is not touched and carries over from one tap to the next.
        request.origin = LinkTarget();
        if (book != 0) {
            request.origin.SetVerse(book, chapter, verse);
        }
    }

    // One read of the page, as the page cache asks for it.
    struct Page {
        int result = -1;
        std::string text;
        std::uint8_t flags = 0;
        std::uint16_t start = 0;  // where the page really starts
    };
    // The start offset goes in as the place wanted and comes back in the page as the place where
    // the text really begins. Reading is reset first, so each call builds the page anew.
    Page Read(std::size_t capacity = 10240, std::uint16_t start = 0) {
        Page page;
        // Filled with 'x' instead of zeros: if the source forgot its terminator, the length found
        // by strlen below would not match the size reported.
        std::vector<char> buffer(capacity, 'x');
        std::uint16_t size = 0;
        const HighlightMarks* marks = nullptr;
        LinkTarget position;
        source.ResetRead();
        page.result = source.ReadNext(buffer, size, page.flags, &position, marks, start);
        page.start = start;
        if (page.result == ContentSource::kReadDelivered) {
            page.text.assign(buffer.data(), size);
            EXPECT_EQ(page.text.size(), std::strlen(buffer.data()));
            EXPECT_EQ(marks, nullptr);
        }
        return page;
    }

    // A source with the fixture's services.
    EntrySource NewSource() {
        return EntrySource(services.buffers, services.panes, services.display, services.userData,
                           services.verseOwner);
    }

    // Built from top to bottom: the notes use the services, the lookup uses the notes, and the
    // source takes its parts from the services. Moving one above what it uses would hand out
    // members not yet constructed.
    platform::TempDeviceRoot root;
    FakeServices services;
    NotesDatabase notes{UserDatabaseServices::Of(services)};
    PersonalNotesLookup lookup{notes};
    ModuleDocument pane{services};
    EntrySource source = NewSource();
};

// ---- Strong's numbers -------------------------------------------------------------------------

TEST_F(EntrySourceTest, StrongsNumbersOpenTheLexiconOfTheirTestament) {
    // The pane's module, by its name, has the first lexicon pair for its companion.
    OpenPane(ModuleHeaderBuilder{}, "WordStudyKJV");
    // The angle brackets around the number become blanks on the page, so "see <5485> grace" is
    // shown with two blanks on each side of 5485. The key and two blanks come before the text.
    WriteCrossRef("WordStudy_GrkLex", NumberKeyed({{"3056", "logos, word; see <5485> grace"},
                                                   {"5485", "charis, grace"}}));
    WriteCrossRef("WordStudy_HebLex", NumberKeyed({{"430", "elohim, God"}}));
    WriteCrossRef("RootWords_HebLex", NumberKeyed({{"430", "root of elohim"}}));
    WriteCrossRef("RootWords_GrkLex", NumberKeyed({{"5485", "root of charis"}}));

    // One tap and what it must lead to. The last member is the word-study book the source holds
    // after the read.
    struct Case {
        std::int32_t kind;
        std::string key;
        std::uint16_t book;  // of the tapped verse; 0: none
        bool twoLexicons;
        std::string page;
        std::uint16_t wordStudyBook;
    };
    // A letter outweighs the tapped verse: H430 tapped in book 45 still opens the Hebrew lexicon
    // and leaves book 1. Without a letter the book of the verse is kept, 45 in the last three
    // cases, or 0 when there is no verse.
    const Case cases[] = {
        // The letter names the testament: the first lexicon, book 40 or 1.
        {3, "G3056", 0, false, "3056  logos, word; see  5485  grace<br><br>", 40},
        {4, "H430", 45, false, "430  elohim, God<br><br>", 1},
        // Without a letter and a book: the second lexicon, the key without its leading zeros.
        {3, "00430", 0, false, "430  root of elohim<br><br>", 0},
        // With the two-lexicon setting the second kind opens the second lexicon.
        {4, "5485", 45, true, "5485  root of charis<br><br>", 45},
        {3, "5485", 45, true, "5485  charis, grace<br><br>", 45},
        // Without it, any kind opens the pane's module's companion.
        {4, "5485", 45, false, "5485  charis, grace<br><br>", 45},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        services.display.twoLexicons = c.twoLexicons;
        // Each case gets its own source, because a book remembered from the case before could
        // decide which lexicon is opened.
        EntrySource fresh = NewSource();
        fresh.SetDocument(&pane);
        fresh.Request().target = LinkTarget(c.kind);
        fresh.Request().target.SetText(c.key);
        if (c.book != 0) {
            fresh.Request().origin.SetVerse(c.book, 1, 1);
        }
        std::vector<char> buffer(1000);
        std::uint16_t size = 0;
        std::uint8_t flags = 0;
        const HighlightMarks* marks = nullptr;
        std::uint16_t start = 0;
        LinkTarget position;
        ASSERT_EQ(fresh.ReadNext(buffer, size, flags, &position, marks, start),
                  ContentSource::kReadDelivered);
        EXPECT_EQ(std::string(buffer.data(), size), c.page);
        EXPECT_EQ(flags, ContentSource::kChunkWhole);
        EXPECT_EQ(fresh.WordStudyBook(), c.wordStudyBook);
    }
}

TEST_F(EntrySourceTest, AMissingLexiconIsNamedOnThePage) {
    OpenPane();
    Tap(3, "G3056");
    EXPECT_EQ(Read().text, " Cannot find the file: WordStudy_GrkLex<br><br>");
    // The page is cut to the buffer less its reserve, the end mark after it.
    WriteCrossRef("WordStudy_GrkLex", NumberKeyed({{"3056", "logos, word"}}));
    // The text may fill the buffer less 12 characters. At 30 that is 18, enough for the 17 of this
    // entry; at 20 it is 8, so "3056  lo" remains and the 8 characters of the end mark follow. A
    // buffer of 5 is smaller than the reserve and takes 4 characters and the terminator.
    EXPECT_EQ(Read(30).text, "3056  logos, word<br><br>");
    EXPECT_EQ(Read(20).text, "3056  lo<br><br>");
    EXPECT_EQ(Read(5).text, " Mis");  // never more than the buffer holds
}

// ---- Notes -------------------------------------------------------------------------------------

class EntryNotesTest : public EntrySourceTest {
protected:
    // The origin is always the first verse of Genesis, so a page about another verse shows that
    // the place of the note comes from the link's own numbers.
    void TapNote(std::uint16_t first, std::uint16_t second, std::uint16_t third,
                 std::uint16_t fourth, std::uint16_t note) {
        source.Request().target.SetNoteLink(first, second, third, fourth, note);
        source.Request().origin.SetVerse(1, 1, 1);
    }
};

TEST_F(EntryNotesTest, TheReadersOwnNoteWithItsEditAndDeleteLinks) {
    OpenPane();
    ASSERT_TRUE(notes.WriteNote("Light was first.", {1, 1, 3, 0}, -1));
    // The pane number is the first argument of both links, followed by the four numbers of the
    // note's place. With no pane set in the request, the current pane is used.
    services.panes.currentPane = 2;
    TapNote(1, 1, 3, 0, EntrySource::kOwnNote);
    EXPECT_EQ(Read().text,
              "<b>Gen 1:3</b> Note - <xcmd=do editNote 2 1 1 3 0>Edit</xcmd> "
              "<xcmd=do deleteNote 2 1 1 3 0>Delete</xcmd><hr=1>Light was first.");
    // The request's pane, when it is one of the engine's.
    source.Request().pane = 4;
    EXPECT_NE(Read().text.find("editNote 4 1 1 3 0"), std::string::npos);

    // A small page keeps what fits, and leaves the numbers out where 20 characters of room are
    // not left.
    EXPECT_EQ(Read(80).text,
              "<b>Gen 1:3</b> Note - <xcmd=do editNote 4 1 1 3 0>Edit</xcmd> <xcmd=");
    // At 60 the page may have 48 characters, and 40 are used when the numbers are due: 8 left are
    // too few, so they are dropped and the text goes on. At 80 the limit is 68, which leaves 28,
    // and they are written.
    EXPECT_EQ(Read(60).text, "<b>Gen 1:3</b> Note - <xcmd=do editNote >Edit</x");
    EXPECT_EQ(Read(45).text, "<b>Gen 1:3</b> Note - <xcmd=do ed");

    // A place without a note gives only the message, with no links for editing or deleting.
    TapNote(1, 1, 4, 0, EntrySource::kOwnNote);
    EXPECT_EQ(Read().text, "There is no note for this location.");
}

TEST_F(EntryNotesTest, ANoteInAVerseKeyedEBookIsLookedUpByTheVerseAtItsPosition) {
    builder::IndexedModuleBuilder module;
    module.header.documentId = 51;
    module.header.compression = 8;
    module.header.featureFlags = feature_flags::kVerseKeyedPositions;
    module.header.secondFlags = 1u << 4;
    // The rows hold book, chapter, verse, record and offset. John 3:16 begins at record 300,
    // offset 10, so the position 300:12 tapped below falls into it.
    module.groupA =
        builder::BuildKeyIndexStream({{1, 1, 1, 40, 0}, {1, 1, 2, 40, 50}, {43, 3, 16, 300, 10}});
    module.textRecords = {{'t'}};
    ASSERT_TRUE(module.Write(DevicePath("Keyed")));
    ModuleDocument keyed{services};
    ASSERT_TRUE(keyed.Open(DevicePath("Keyed")));
    ASSERT_TRUE(keyed.IsVerseKeyedEBook() && keyed.IsEBook());
    // The e-book goes into pane 0, the number that the links below carry. OpenPane changes the
    // current document and the path noted for pane 0 but leaves this pointer alone.
    services.panes.paneModules[0] = &keyed;
    OpenPane();
    // Stored under the verse, not under the record: it can only be found once the position has
    // been translated into 43, 3, 16.
    ASSERT_TRUE(notes.WriteNote("God so loved", {43, 3, 16, 0}, -1));
    // Record 300 = 1 x 256 + 44, offset 12 = 0 x 256 + 12.
    TapNote(1, 44, 0, 12, EntrySource::kOwnNote);
    EXPECT_EQ(Read().text,
              "<b>Jn 3:16</b> Note - <xcmd=do editNote 0 43 3 16 0>Edit</xcmd> "
              "<xcmd=do deleteNote 0 43 3 16 0>Delete</xcmd><hr=1>God so loved");
}

TEST_F(EntryNotesTest, OtherNotesComeFromTheModulesNotesFile) {
    ModuleHeaderBuilder header;
    header.name = "Pane_Notes";
    OpenPane(header);
    WriteCrossRef("Pane_Notes", ReferenceKeyed({{"1.1.1.3", "the third note"}, {"1.1.1.4", "x"}}));
    TapNote(1, 1, 1, 0, 3);
    EXPECT_EQ(Read().text, "the third note");
    // A note too short to show gives the fallback.
    TapNote(1, 1, 1, 0, 4);
    EXPECT_EQ(Read().text, EntrySource::kNoCompanionNoteFallback);
}

// ---- Word studies -----------------------------------------------------------------------------

class WordStudyTest : public EntrySourceTest {
protected:
    // A word-study dictionary: entries "<a>N</a> ..." located by their numbers.
    static void WriteStudy(std::string_view name, const std::vector<std::string>& entries) {
        builder::IndexedModuleBuilder module;
        module.header.documentId = 51;
        module.header.secondFlags = 1u << 4;
        std::string text;
        std::vector<LocationIndexEntry> index;
        for (std::size_t i = 0; i < entries.size(); ++i) {
            // Each number is located at the start of its own "<a>" tag. With " love. " as first
            // entry, the second begins at 8 + 7 = 15. The offset has 16 bits, so all entries
            // together must stay below 65536 characters. The record is filled in further down.
            index.push_back({std::to_string(i + 1), 0, static_cast<std::uint16_t>(text.size())});
            text += "<a>" + std::to_string(i + 1) + "</a>" + entries[i];
        }
        module.textRecords = {builder::DeflateRecord(text)};
        // The text record follows the index, whose size does not depend on the record numbers.
        module.locationIndex = builder::BuildLocationIndex(index);
        // Can be asked only after an index has been set, since the index takes up records in front
        // of the text.
        const std::uint16_t first = module.LaidOutHeader().firstTextRecord;
        for (LocationIndexEntry& e : index) {
            e.record = first;
        }
        // The second build replaces the index that merely held the place; without it the words
        // would still point to record 0.
        module.locationIndex = builder::BuildLocationIndex(index);
        ASSERT_TRUE(module.Write(DevicePath(name)));
    }
};

TEST_F(WordStudyTest, TheEntriesOfTheNumbersFollowOneAnother) {
    OpenPane();
    WriteStudy(module_names::kNewTestamentWordStudyModule, {" love. ", " joy. ", " peace. "});
    WriteStudy(module_names::kOldTestamentWordStudyModule, {" light. "});
    // Comma, semicolon and blank all separate numbers. Book 43 selects the New Testament
    // dictionary, whose entries are joined without anything between them.
    Tap(21, "1,2; 3", 43);
    EXPECT_EQ(Read().text, "<a>1</a> love. <a>2</a> joy. <a>3</a> peace. ");
    EXPECT_EQ(source.WordStudyBook(), 43);
    // A link that names no book takes the book of the last word study.
    Tap(21, "2");
    EXPECT_EQ(Read().text, "<a>2</a> joy. ");
    // A book of the Old Testament switches the dictionary: the same number 1 now gives " light. ".
    Tap(21, "1", 5);
    EXPECT_EQ(Read().text, "<a>1</a> light. ");
    // An entry that cannot be read ends the page; with nothing read the page is the fallback.
    Tap(21, "3,9,1", 43);
    EXPECT_EQ(Read().text, "<a>3</a> peace. ");
    Tap(21, "9", 43);
    // The fallback is not a continuation of anything, so the offset of 300 asked for is set back
    // to 0 and the page counts as whole.
    const Page missing = Read(10240, 300);
    EXPECT_EQ(missing.result, ContentSource::kReadDelivered);
    EXPECT_EQ(missing.text, EntrySource::kCannotFindReference);
    EXPECT_EQ(missing.flags, ContentSource::kChunkWhole);
    EXPECT_EQ(missing.start, 0);
}

TEST_F(WordStudyTest, ADictionaryThatCannotBeOpenedIsNamed) {
    OpenPane();
    Tap(21, "1", 43);
    // The page names the resolved path, not the bare module name, so the expected text is built
    // with the same resolver.
    std::string path;
    PdbFile::ResolveModulePath(path, module_names::kNewTestamentWordStudyModule, "",
                               services.folders.databaseDir);
    const Page page = Read();
    EXPECT_EQ(page.text, std::string(EntrySource::kCannotOpen) + path);
    EXPECT_EQ(page.flags, ContentSource::kChunkWhole);
    // The failure is told on the page alone; the error reporter receives no message.
    EXPECT_TRUE(services.reporter.messages.empty());
    // The path no longer fits, so only the message remains and the page is marked as cut.
    const Page small = Read(30);
    EXPECT_EQ(small.text, EntrySource::kCannotOpen);
    EXPECT_EQ(small.flags, ContentSource::kChunkCut);
}

TEST_F(WordStudyTest, ALongEntryIsReadOnFromTheOffsetTheCacheAsksFor) {
    std::string longEntry;
    // Makes 2000 pieces of 5 characters with a changing digit. The pattern repeats every 50
    // characters, so a page read from a slightly wrong offset does not compare equal. With the 8
    // characters of the tag the entry is 10008 long.
    for (int i = 0; i < 2000; ++i) {
        (longEntry += 'w') += std::to_string(i % 10) + "rd ";
    }
    OpenPane();
    WriteStudy(module_names::kNewTestamentWordStudyModule, {longEntry});
    Tap(21, "1", 40);
    EXPECT_TRUE(source.HonoursStartOffset());
    const std::string whole = "<a>1</a>" + longEntry;
    const Page first = Read(4000);
    EXPECT_EQ(first.text, whole.substr(0, 4000 - EntrySource::kPageReserve));
    EXPECT_EQ(first.flags, ContentSource::kChunkCut);
    // The extent follows the length of the whole entry, 10008 - 40 = 9968, and not the part that
    // fitted into this buffer.
    EXPECT_EQ(source.ScrollExtent(), whole.size() - 40);
    const Page later = Read(4000, 7000);
    EXPECT_EQ(later.text, whole.substr(7000, 4000 - EntrySource::kPageReserve));
    EXPECT_EQ(later.flags, ContentSource::kChunkCut);
    EXPECT_EQ(later.start, 7000);
    // From 9000 only 1008 characters are left, which fit easily. The page is still marked as cut,
    // so that flag alone does not say that more text follows.
    const Page last = Read(4000, 9000);
    EXPECT_EQ(last.text, whole.substr(9000));
    EXPECT_EQ(last.flags, ContentSource::kChunkCut);

    // Through the page cache: the character at offset 9500 comes from a chunk read 5120
    // characters before it.
    LinkTarget at;
    // The cache begins its chunk at 9500 - 5120 = 4380, which leaves text in front of the cursor
    // for moving backwards.
    ASSERT_TRUE(source.SeekTo(at, 9500));
    EXPECT_EQ(source.Cache()->Segment(0).documentOffset, 9500 - ContentSource::kLookBack);
    char c = 0;
    std::uint16_t offset = 0;
    const HighlightMarks* marks = nullptr;
    bool same = false;
    ASSERT_TRUE(source.CharAtCursor(c, at, offset, marks, same, true));
    EXPECT_EQ(c, whole[9500]);
    EXPECT_EQ(offset, 9500);
    // The character read and the text after the cursor join up to the last 508 characters of the
    // entry, so nothing is lost or doubled where chunks meet.
    EXPECT_EQ(c + TextAfterCursor(source), whole.substr(9500));
}

// ---- Parsing pages ----------------------------------------------------------------------------

TEST_F(EntrySourceTest, AHebrewParsingPageWithoutTheLexicon) {
    OpenPane();
    services.display.parsingLexicon = false;
    // The part before the comma is the parsing code and the part behind it the word. The number of
    // the word changes sides for display: "abc_2" is shown as "2_abc". "(none)" stands where the
    // label of a successful lookup would be.
    EXPECT_EQ(source.BuildParsingPage("vqp3ms,abc_2", "Pane", 10),
              " (none) <br> Hebrew root: <fh>2_abc    </fh><fr>  Parsing:vqp3ms -- Verb, qal "
              "perfect 3rd Person masculine, singular, </fr>");
    // Read through the source, the same kind of page gets the end mark "<br><br>", which
    // BuildParsingPage by itself does not add.
    Tap(10, "Pp,ab");
    EXPECT_EQ(Read().text,
              " (none) <br> Hebrew root: <fh>ab    </fh><fr>  Parsing:Pp -- Particle, "
              "preposition</fr><br><br>");
    // Without a comma there is neither code nor word.
    EXPECT_EQ(source.BuildParsingPage("abc", "Pane", 10),
              " (none) <br> Hebrew root: <fh>    </fh><fr>  Parsing: -- </fr>");
    // Kind 11 has no parsing page, even for a code and word that work under kind 10; the result is
    // an empty string.
    EXPECT_EQ(source.BuildParsingPage("vqp3ms,abc", "Pane", 11), "");
}

TEST_F(EntrySourceTest, AHebrewLemmaIsTriedUnderItsKeysInTurn) {
    ModuleHeaderBuilder header;
    header.documentId = 22;  // a Hebrew text: its companion is the Hebrew dictionary
    OpenPane(header);
    WriteCrossRef("Hebrew_Dict", ReferenceKeyed({{"abc_2", "by the direct key"},
                                                 {"def", "without the number"},
                                                 {"ghi_3", "the third homograph"}}));
    struct Case {
        std::string word;
        std::string label;
        std::string text;
    };
    // The number is moved to the end first, so "ab_2c" finds "abc_2". For "de_1f" there is no
    // "def_1", and the key without a number finds "def". "ghi" has no entry of its own and gets a
    // number added; "ghi_3" is found although there is no "ghi_1" or "ghi_2".
    const Case cases[] = {
        {"ab_2c", " (direct) ", "by the direct key"},
        {"de_1f", " (RemoveUnderbar) ", "without the number"},
        {"ghi", " (Underbar_) ", "the third homograph"},
    };
    for (const Case& c : cases) {
        const std::string page = source.BuildParsingPage("nc," + c.word, "Pane", 10);
        // The label at the start of the page tells which of the keys succeeded, so it is checked
        // along with the entry's text.
        EXPECT_EQ(page.substr(0, c.label.size()), c.label) << c.word;
        EXPECT_NE(page.find("<br>" + c.text + "</fr>"), std::string::npos) << page;
    }
}

TEST_F(EntrySourceTest, AGreekParsingPageLooksTheLemmaUp) {
    ModuleHeaderBuilder header;
    header.documentId = 16;  // a Greek text: its companion is the Greek dictionary
    OpenPane(header);
    // Only the key is respelled for the lookup: "xaris" finds "caris", while the page shows the
    // word as it was given. The three letters behind the noun code are read in order, so MSN gives
    // masculine, singular, nominative.
    WriteCrossRef("Koine_GreekDict", ReferenceKeyed({{"caris", "grace"}, {"logos", "word"}}));
    // The breathing marks are no part of the lemma.
    EXPECT_EQ(source.BuildParsingPage("N MSN,\xAFlogos", "Pane", 8),
              " <fg>\xAFlogos </fg><fr><br>word<br>noun:  masculine, singular, nominative "
              "(N MSN)</fr>");
    // The lexicon spells c and x the other way round.
    EXPECT_EQ(source.BuildParsingPage("N FSN,xaris", "Pane", 8),
              " <fg>xaris </fg><fr><br>grace<br>noun:  feminine, singular, nominative "
              "(N FSN)</fr>");
    // Switches off only the dictionary entry; word and parsing remain, and the page closes up
    // without an empty line.
    services.display.parsingLexicon = false;
    EXPECT_EQ(source.BuildParsingPage("N FSN,xaris", "Pane", 8),
              " <fg>xaris </fg><fr><br>noun:  feminine, singular, nominative (N FSN)</fr>");
}

TEST_F(EntrySourceTest, SeptuagintLemmasOfProperNamesTakeTheLexiconsForm) {
    ModuleHeaderBuilder header;
    header.documentId = 16;
    OpenPane(header, "LXX_Sample");
    // The Septuagint dictionary needs the Greek Old Testament beside it.
    OpenPane(header, "LXX_GreekOT");
    // Opening the Greek Old Testament made it the current document, so the sample is opened once
    // more. The other file stays in the folder, which is all the dictionary needs.
    OpenPane(header, "LXX_Sample");
    WriteCrossRef("Koine_LXXDict", ReferenceKeyed({{"\xEE\x49\x61\x6B\x77\x93\x62", "Jacob"},
                                                   {"Aarwn", "Aaron"},
                                                   {"logos", "word"}}));
    // The lemma ends at the '+', so "+x" is not looked up. Its first two bytes differ from those
    // of the stored key, and the rest is the same, including the byte 93.
    const std::string jacob = "\xAE\x69\x61\x6B\x77\x93\x62+x";
    EXPECT_NE(source.BuildParsingPage("N-PRI," + jacob, "LXX_Sample", 9).find("<br>Jacob<br>"),
              std::string::npos);
    // This name is found under a plainer form: the bytes AE, 93 and A2 are dropped and the first
    // letter becomes a capital. Since the name above keeps its 93, more than one form has to be
    // tried.
    EXPECT_NE(source.BuildParsingPage("N-PRI,\xAE\x61\x61\x72\x77\x93\x6E\xA2", "LXX_Sample", 9)
                  .find("<br>Aaron<br>"),
              std::string::npos);
    // A Greek New Testament word is not cut at '+'.
    EXPECT_EQ(source.BuildParsingPage("N-PRI,logos+", "LXX_Sample", 8).find("<br>word<br>"),
              std::string::npos);
    // Same word and same module as before; only the kind differs, 9 instead of 8, and with it the
    // cut at '+'.
    EXPECT_NE(source.BuildParsingPage("N-PRI,logos+", "LXX_Sample", 9).find("<br>word<br>"),
              std::string::npos);
}

// ---- Cross-references, fallbacks and the protocol ------------------------------------------

TEST_F(EntrySourceTest, ACrossReferenceNumberShowsItsEntry) {
    // A cross-reference module: a number-keyed file whose record 0 also reads as a module
    // header of the old layout.
    CrossRefFileBuilder file = NumberKeyed({{"7", "seven: Gen 1:7"}, {"8", "eight"}});
    file.version = 10;
    file.compression = 4;
    file.record0Size = 768;
    WriteCrossRef("XRefs", file);
    ModuleDocument xrefs{services};
    ASSERT_TRUE(xrefs.Open(DevicePath("XRefs")));
    // The cross-reference module is itself the source's document here, and no pane is opened for
    // it.
    source.SetDocument(&xrefs);
    // The number is needed twice: the request tells the source which entry to build, and the
    // position below is what the cache seeks to.
    source.Request().target.SetKeyNumber(7);
    LinkTarget at;
    at.SetKeyNumber(7);
    ASSERT_TRUE(source.SeekTo(at, 0));
    // Laid out as key, two blanks and text like a lexicon entry, but without the end mark behind
    // it.
    EXPECT_EQ(source.Cache()->Text(0), "7  seven: Gen 1:7");
    // Unlike a word study, this page is built from its beginning whatever start offset is asked
    // for.
    EXPECT_FALSE(source.HonoursStartOffset());
}

TEST_F(EntrySourceTest, PagesThatFindNothingShowTheFallback) {
    OpenPane();
    Tap(19, "anything");
    const Page page = Read();
    EXPECT_EQ(page.result, ContentSource::kReadDelivered);
    EXPECT_EQ(page.text, EntrySource::kCannotFindReference);
    // The fallback does not count as text to scroll through: the extent is 0 although the page is
    // not empty.
    EXPECT_EQ(source.ScrollExtent(), 0);

    // A request without a target is refused; a source without a document has nothing.
    source.Request().target = LinkTarget();
    EXPECT_EQ(Read().result, ContentSource::kReadRefused);
    EntrySource none = NewSource();
    std::vector<char> buffer(10);
    // Starts at 3 to show that a read with nothing to deliver sets the size to 0 instead of
    // leaving the old value.
    std::uint16_t size = 3;
    std::uint8_t flags = 0;
    const HighlightMarks* marks = nullptr;
    std::uint16_t start = 0;
    LinkTarget position;
    EXPECT_EQ(none.ReadNext(buffer, size, flags, &position, marks, start), ContentSource::kReadEnd);
    EXPECT_EQ(size, 0);
    // There is one page and nothing before it, so reading backwards ends at once even with a
    // document attached. The missing position pointer below is refused before that.
    EXPECT_EQ(source.ReadPrevious(buffer, size, flags, &position, marks), ContentSource::kReadEnd);
    EXPECT_EQ(source.ReadPrevious(buffer, size, flags, nullptr, marks),
              ContentSource::kReadRefused);
    EXPECT_EQ(source.Kind(), ContentSource::kSingleText);
    EXPECT_FALSE(source.IsScrollable());
}

// Above 40 characters the extent is the length less 40, so 100 gives 60. From 2 to 40 it is held
// at 1, which meets 41 - 40 = 1 without a jump, and for 0 and 1 it is 0, so the subtraction never
// goes below zero.
TEST(EntrySourceExtentTest, ScrollExtentOfAPage) {
    EXPECT_EQ(EntrySource::ScrollExtentOf(0), 0);
    EXPECT_EQ(EntrySource::ScrollExtentOf(1), 0);
    EXPECT_EQ(EntrySource::ScrollExtentOf(2), 1);
    EXPECT_EQ(EntrySource::ScrollExtentOf(40), 1);
    EXPECT_EQ(EntrySource::ScrollExtentOf(41), 1);
    EXPECT_EQ(EntrySource::ScrollExtentOf(100), 60);
}

}  // namespace
}  // namespace kel
