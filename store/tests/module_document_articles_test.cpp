/*
 * Checks what an opened module document answers about its articles, scroll positions, related
 * works, search indexes, character table and map descriptor. Each test builds records in memory,
 * writes them to a file under a temporary device root, opens it with the fixture's document and
 * compares the answers with numbers worked out from the records. Calls that the document makes to
 * the program around it are recorded in FakeServices, and those records grow until a test clears
 * them. Selections, references and reads also carry over from one check to the next, so the order
 * of steps inside a test matters.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/testing/temp_device_root.h"
#include "store/file_enumerator.h"
#include "store/module_category.h"
#include "store/module_document.h"
#include "store/module_file_enumerator.h"
#include "store/module_folder_list.h"
#include "store/module_names.h"
#include "store/testing/fake_services.h"
#include "store/text_helpers.h"
#include "tools/module_builder/ebook_builder.h"
#include "tools/module_builder/module_toc_builder.h"
#include "tools/module_builder/pdb_builder.h"

namespace kel {
namespace {

using builder::IndexedModuleBuilder;
using builder::IndexRecord;
using builder::ModuleHeaderBuilder;

// The answer for a key or article that does not exist, and for a document that is no keyed work.
constexpr std::uint16_t kNone = ModuleDocument::kNotComputed;

// A keyed work (not an e-book) whose topic-key index names articles 3, 7 and 12, with the
// article titles in its word list.
IndexedModuleBuilder KeyedWork() {
    IndexedModuleBuilder module;
    module.header.secondFlags = second_flags::kKeyedWork;
    builder::WordListBuilder titles;
    titles.articleTitles = true;
    // Word i is the title of article i, counted from 1. That is why twelve titles are needed
    // although only articles 3, 7 and 12 have keys.
    for (int i = 1; i <= 12; ++i) {
        titles.words.push_back({"Title " + std::to_string(i)});
    }
    module.wordList = *titles.Build();
    // Each pair is a key and then its article. Key 500 leads to two articles and article 7 has two
    // keys, so lookups in both directions meet more than one answer.
    module.topicKeyIndex = builder::BuildTopicKeyIndex({{500, 7}, {100, 3}, {500, 12}, {200, 7}});
    module.textRecords = {{'t'}};
    return module;
}

// The folder list is a single shared object, so it is emptied before and after each test; what one
// test leaves there would otherwise reach the next.
class ModuleArticlesTest : public ::testing::Test {
protected:
    ModuleArticlesTest() {
        ModuleFolderList::Instance().Clear();
        root_.MakeFolder("My Documents/Bible/");
    }
    ~ModuleArticlesTest() override { ModuleFolderList::Instance().Clear(); }

    // The same two codes serve Bibles, e-books and maps alike; in these tests the header record
    // makes the difference. A failed ASSERT leaves this helper, not the test that called it.
    void WriteRecords(std::vector<IndexRecord> records, const std::string& path) {
        builder::PdbBuilder pdb(FourCharCode("BOOK"), FourCharCode("EBOK"));
        for (auto& record : records) {
            pdb.AddRecord(std::move(record));
        }
        ASSERT_TRUE(pdb.Write(path));
    }
    void Open(const IndexedModuleBuilder& module, std::string_view name = "Keyed.pdb") {
        OpenRecords(module.Build(), name);
    }
    void OpenRecords(std::vector<IndexRecord> records, std::string_view name) {
        const std::string path = Concat({"\\", name});
        WriteRecords(std::move(records), path);
        ASSERT_TRUE(doc_.Open(path)) << services_.reporter.messages.size();
    }
    // Record 0 of the header, the copyright, then the records given.
    void OpenWith(const ModuleHeaderBuilder& header, std::vector<IndexRecord> rest,
                  std::string_view name) {
        std::vector<IndexRecord> records{header.Build(), {'C'}};
        for (auto& record : rest) {
            records.push_back(std::move(record));
        }
        OpenRecords(std::move(records), name);
    }

    // Members are built in this order and destroyed in reverse: the device root exists before any
    // file is written, and the document goes before the services it was built with.
    platform::TempDeviceRoot root_;
    FakeServices services_;
    ModuleDocument doc_{services_};
};

// ---- The topic-key index ------------------------------------------------------------------------

TEST_F(ModuleArticlesTest, KeysAndArticlesOfTheIndex) {
    Open(KeyedWork());
    EXPECT_TRUE(doc_.IsKeyedWork());
    EXPECT_FALSE(doc_.IsKeyedWorkWithoutArticles());
    EXPECT_EQ(doc_.HighestArticleRecord(), 12);
    EXPECT_EQ(doc_.ScrollExtent(), 12);
    // Opening selects the article of the lowest record.
    EXPECT_EQ(doc_.CurrentArticleRecord(), 3);
    EXPECT_EQ(doc_.CurrentArticleKey(), 100);
    // The answer is a count and not a yes or no: key 500 stands in two pairs.
    EXPECT_EQ(doc_.HasArticleForKey(500), 2);
    EXPECT_EQ(doc_.HasArticleForKey(300), 0);
    EXPECT_EQ(doc_.ArticleRecordForKey(500), 7);
    EXPECT_EQ(doc_.ArticleRecordForKey(300), kNone);
    // Article 7 has the keys 500 and 200. The pair given to the builder first wins, not the
    // smaller key.
    doc_.SelectArticleRecord(7);
    EXPECT_EQ(doc_.CurrentArticleKey(), 500) << "the first pair of the article";

    struct Case {
        std::uint16_t key;
        std::uint16_t n;
        std::size_t size;
        bool whole;
        std::string text;
        std::uint16_t number;
    };
    // n counts the articles of a key from 0. Title 12 has 8 characters and needs 9 with its ending
    // zero, so a size of 8 gives Title 1 and false, while length still reports 8. Past the last
    // article the text is empty and both number and length are 0.
    const std::vector<Case> cases = {
        {500, 0, 64, true, "Title 7", 7},  {500, 1, 64, true, "Title 12", 12},
        {100, 0, 64, true, "Title 3", 3},  {500, 1, 8, false, "Title 1", 12},
        {500, 1, 9, true, "Title 12", 12}, {500, 2, 64, false, "", 0},
    };
    for (const Case& c : cases) {
        // The 'x' filling shows that an ending zero is really written, and the 99 in length that
        // it is set even when no article is found.
        std::vector<char> out(c.size, 'x');
        std::size_t length = 99;
        std::uint16_t number = 0;
        EXPECT_EQ(doc_.GetArticleForKey(c.key, c.n, out, length, number), c.whole) << c.key;
        EXPECT_EQ(std::string(out.data()), c.text) << c.key << " " << c.n;
        EXPECT_EQ(number, c.number);
        EXPECT_EQ(length, c.number == 0
                              ? 0
                              : std::string("Title ").size() + std::to_string(c.number).size());
    }
}

TEST_F(ModuleArticlesTest, SelectingAnArticleFindsOneWithAKey) {
    Open(KeyedWork());
    struct Case {
        std::uint16_t select;
        std::uint16_t current;
    };
    // The search tries offsets +1, -2, +3, -4 and so on from the asked article and drops a
    // direction once it leaves the range. From 8 that means 9, 6, 11, 4 and 2, none of which has a
    // key, so the nearest article with one, 7, is taken although the steps passed it by.
    const std::vector<Case> cases = {
        {20, 12},  // held to the highest article
        {5, 3},    // 5, then 6, then 3
        {7, 7},
        {0, 3},  // the first article
        // 10, 11, 8, (13 ends upward), 6, 4, 2, (0 ends downward): no key on the way, so the
        // nearest article with one is taken.
        {10, 12},
        {8, 7},
        // 1, 2, (-1 ends downward), 4, 6, 8, 10, 12: upward only, every other article.
        {1, 12},
    };
    for (const Case& c : cases) {
        doc_.SelectArticleRecord(c.select);
        EXPECT_EQ(doc_.CurrentArticleRecord(), c.current) << c.select;
        EXPECT_NE(doc_.CurrentArticleKey(), kNone) << c.select;
    }
    // The scroll bar follows the current article; moving it selects one.
    std::uint32_t index = 0;
    std::uint32_t count = 0;
    // The last row of the table left article 12 selected, and that is the index read here.
    doc_.GetScrollPosition(0, 0, index, count);
    EXPECT_EQ(index, 12);
    EXPECT_EQ(count, 12);
    // 6 has no key, and the first step, upward, finds 7.
    doc_.ScrollToPosition(6);
    EXPECT_EQ(doc_.CurrentArticleRecord(), 7);
}

TEST_F(ModuleArticlesTest, DocumentsThatAreNoKeyedWorkAnswerNone) {
    IndexedModuleBuilder module = KeyedWork();
    // The index and its pairs stay in the file; with the flag gone they must not be used.
    module.header.secondFlags = 0;
    Open(module, "Plain.pdb");
    EXPECT_EQ(doc_.HighestArticleRecord(), kNone);
    EXPECT_EQ(doc_.CurrentArticleKey(), kNone);
    EXPECT_EQ(doc_.ArticleRecordForKey(500), kNone);
    EXPECT_EQ(doc_.HasArticleForKey(500), 0);
    doc_.SelectArticleRecord(7);
    EXPECT_EQ(doc_.CurrentArticleRecord(), kNone);
    std::vector<char> out(16);
    std::size_t length = 0;
    std::uint16_t number = 0;
    EXPECT_FALSE(doc_.GetArticleForKey(500, 0, out, length, number));
}

TEST_F(ModuleArticlesTest, AKeyedWorkWithoutPairsHasNoArticles) {
    IndexedModuleBuilder module = KeyedWork();
    // The keyed-work flag stays set but the index holds no pair, so there is no highest article to
    // take the extent from.
    module.topicKeyIndex = builder::BuildTopicKeyIndex({});
    Open(module, "Empty.pdb");
    EXPECT_TRUE(doc_.IsKeyedWorkWithoutArticles());
    // Its scroll extent is the e-book one: the records after the first text record.
    EXPECT_EQ(doc_.ScrollExtent(),
              doc_.OpenRecordCount() - doc_.HeaderValues().firstTextRecord - 1);
}

// ---- The keyed dictionary the builder writes
// ------------------------------------------------------

TEST_F(ModuleArticlesTest, KeyedDictionaryFindsArticlesByKeyAndWord) {
    // A topic of 0 leaves the entry with its place in the sorted list as its key, so Moses is
    // found under 2. Noah has key 40 but is still article 3. The sorting ignores case, or abraham
    // would come after Noah.
    builder::KeyedDictionaryBuilder dictionary;
    dictionary.entries = {{"Noah", "Built the ark.", 40},
                          {"abraham", "Father of many.", 0},
                          {"Moses", "Led the people out of Egypt.", 0}};
    dictionary.recordTextSize = 40;
    const auto module = dictionary.Layout();
    ASSERT_TRUE(module);
    Open(*module, "Names_Dictionary.pdb");
    EXPECT_TRUE(doc_.IsEBook());
    EXPECT_TRUE(doc_.IsKeyedWork());
    // Sorted: abraham 1, Moses 2, Noah 3; Noah's topic is 40.
    std::vector<char> title(32);
    std::size_t length = 0;
    std::uint16_t number = 0;
    ASSERT_TRUE(doc_.GetArticleForKey(40, 0, title, length, number));
    EXPECT_EQ(std::string(title.data()), "Noah");
    EXPECT_EQ(number, 3);
    ASSERT_TRUE(doc_.GetArticleForKey(2, 0, title, length, number));
    EXPECT_EQ(std::string(title.data()), "Moses");
    // The word list lists the same words under the labels of their entries.
    std::uint16_t index = 0;
    ASSERT_EQ(doc_.ReadWordList(index, "m", false, 40, ModuleDocument::kCompareNoCase), 2);
    EXPECT_EQ(services_.buffers.wordSlots[0].text, "Moses");
    EXPECT_EQ(services_.buffers.wordSlots[0].label, "LR_2");
    // Entry and word find the same position.
    LocationIndexEntry byLabel;
    LocationIndexEntry byWord;
    ASSERT_TRUE(doc_.LocateReference("LR_3", 0, 0, 0, byLabel));
    ASSERT_TRUE(doc_.LocateReference("Noah", 0, 0, 0, byWord));
    EXPECT_EQ(byLabel.Position(), byWord.Position());
    EXPECT_GE(byLabel.record, doc_.FirstTextRecord());
}

// ---- Scroll positions
// -----------------------------------------------------------------------------

TEST_F(ModuleArticlesTest, ScrollPositionsOfABibleMoveByChapter) {
    ModuleHeaderBuilder header;  // a plain Bible of books 1 to 66
    OpenWith(header, {{'t'}}, "Bible.pdb");
    ASSERT_TRUE(doc_.IsBibleText());
    // The 66 books have 1189 chapters, and positions count them from 0, so the last one is 1188.
    EXPECT_EQ(doc_.ScrollExtent(), 1188);
    struct Case {
        std::uint32_t index;
        PanePlace shown;
    };
    // Genesis has 50 chapters: index 49 is its last and 50 the first chapter of book 2. The last
    // index shows verse 20 of the closing chapter instead of verse 1, and a larger index is held
    // to it. The fourth number of a place is not compared.
    const std::vector<Case> cases = {
        {0, {1, 1, 1, 0}},      {50, {2, 1, 1, 0}},      {49, {1, 50, 1, 0}},     {2, {1, 3, 1, 0}},
        {1187, {66, 21, 1, 0}}, {1188, {66, 22, 20, 0}}, {5000, {66, 22, 20, 0}},
    };
    for (const Case& c : cases) {
        services_.navigator.verseShows.clear();
        doc_.ScrollToPosition(c.index);
        ASSERT_EQ(services_.navigator.verseShows.size(), 1u) << c.index;
        const PanePlace& shown = services_.navigator.verseShows[0];
        EXPECT_EQ(shown.book, c.shown.book) << c.index;
        EXPECT_EQ(shown.chapter, c.shown.chapter) << c.index;
        EXPECT_EQ(shown.verse, c.shown.verse) << c.index;
    }
    // The scroll bar stands at the current chapter.
    struct Place {
        std::uint16_t book;
        std::uint16_t chapter;
        std::uint32_t index;
    };
    // The same count the other way round: book 2 chapter 1 follows the 50 chapters of book 1 and
    // so stands at 50.
    for (const Place& p : std::vector<Place>{{1, 3, 2}, {2, 1, 50}, {1, 1, 0}, {66, 22, 1188}}) {
        doc_.SetReference(p.book, p.chapter, 1);
        std::uint32_t index = 0;
        std::uint32_t count = 0;
        doc_.GetScrollPosition(0, 0, index, count);
        EXPECT_EQ(index, p.index) << p.book << " " << p.chapter;
        EXPECT_EQ(count, doc_.ScrollExtent());
    }
    // A reference entry pane scrolls its own text view.
    services_.panes.currentPaneKind = ModuleDocument::kReferenceEntryPaneKind;
    // The pane kind now outweighs the document: the index goes to the entry pane, and the position
    // reads back as 500 of 1000 although the last chapter is still current.
    doc_.ScrollToPosition(7);
    EXPECT_EQ(services_.navigator.referenceEntryScrolls, std::vector<std::uint32_t>{7});
    std::uint32_t index = 0;
    std::uint32_t count = 0;
    doc_.GetScrollPosition(0, 0, index, count);
    EXPECT_EQ(index, 500);
    EXPECT_EQ(count, 1000);
}

TEST_F(ModuleArticlesTest, ScrollPositionsOfAnEBookMoveByRecord) {
    ModuleHeaderBuilder header;
    header.documentId = static_cast<std::uint16_t>(document_ids::kEBook);
    header.firstTextRecord = 2;
    OpenWith(header, {{'a'}, {'b'}, {'c'}, {'d'}, {'e'}}, "Book.pdb");
    ASSERT_TRUE(doc_.IsEBook());
    // Seven records with the text from record 2 give 7 - 2 - 1 = 4, the highest index and not the
    // number of text records. Index i shows record i + 2, and 9 is held to the last record, 6.
    ASSERT_EQ(doc_.ScrollExtent(), 4);
    struct Case {
        std::uint32_t index;
        std::uint16_t record;
    };
    for (const Case& c : std::vector<Case>{{0, 2}, {3, 5}, {4, 6}, {9, 6}}) {
        services_.navigator.recordShows.clear();
        doc_.ScrollToPosition(c.index);
        ASSERT_EQ(services_.navigator.recordShows.size(), 1u);
        EXPECT_EQ(services_.navigator.recordShows[0].record, c.record) << c.index;
        EXPECT_EQ(services_.navigator.recordShows[0].offset, 0);
        EXPECT_EQ(services_.navigator.recordShows[0].pane, -1);
    }
    EXPECT_EQ(services_.navigator.screenRedraws, 4);
    // Nothing has been read yet: the last e-book record is 0, before the text.
    std::uint32_t index = 99;
    std::uint32_t count = 0;
    // The 3 passed in has no part in this answer; the record last read decides. After record 5 is
    // read below, the index is 5 - 2 = 3 with 0 passed in.
    doc_.GetScrollPosition(3, 0, index, count);
    EXPECT_EQ(index, 0);
    EXPECT_EQ(count, 4);
    // After a read the scroll bar stands at the record read.
    std::vector<char> page(64);
    std::size_t length = 0;
    bool overflow = false;
    ASSERT_TRUE(doc_.ReadEBookRecord(5, page, length, false, overflow));
    doc_.GetScrollPosition(0, 0, index, count);
    EXPECT_EQ(index, 3);

    // Stored text with few scroll positions: the index is spent over the record sizes.
    header.compression = static_cast<std::uint16_t>(ModuleCompression::kPlainText);
    OpenWith(header, {{'a', 'b', 'c'}, {'d', 'e'}, {'f', 'g', 'h', 'i'}}, "Plain.pdb");
    ASSERT_EQ(doc_.ScrollExtent(), 2);
    // Here the arguments do count, as record and offset. Record 3 at offset 1 comes after the 3
    // bytes of record 2, which makes 4, out of 3 + 2 + 4 = 9 bytes. Scrolling to 4 leads back to
    // the same place.
    doc_.GetScrollPosition(3, 1, index, count);
    EXPECT_EQ(index, 3 + 1);
    EXPECT_EQ(count, 9);
    services_.navigator.recordShows.clear();
    doc_.ScrollToPosition(4);
    ASSERT_EQ(services_.navigator.recordShows.size(), 1u);
    EXPECT_EQ(services_.navigator.recordShows[0].record, 3);
    EXPECT_EQ(services_.navigator.recordShows[0].offset, 1);

    // Section rows leave the position to the page source.
    header.compression = static_cast<std::uint16_t>(ModuleCompression::kZlib);
    header.sectionRows = {{2, 100}};
    OpenWith(header, {{'a'}, {'b'}}, "Sections.pdb");
    services_.navigator.recordShows.clear();
    doc_.ScrollToPosition(1);
    EXPECT_TRUE(services_.navigator.recordShows.empty());
}

TEST_F(ModuleArticlesTest, PositionPercentOfEBookPlaces) {
    ModuleHeaderBuilder header;
    header.documentId = static_cast<std::uint16_t>(document_ids::kEBook);
    header.firstTextRecord = 2;
    std::vector<IndexRecord> text(8, IndexRecord{'t'});  // records 2 to 9: extent 7
    OpenWith(header, text, "Percent.pdb");
    const std::uint16_t extent = doc_.ScrollExtent();
    struct Case {
        std::uint16_t recordHigh;
        std::uint16_t recordLow;
        std::string text;
    };
    // Record 3 is one step of seven: 100 / 7 = 14.2857, cut to 14.285 and not rounded. Record 1,
    // before the text, gives 0 and places past the end give 100, but record 0 counts as no place
    // at all. A high part of 1 with a low part of 0 is past the end, not record 0.
    const std::vector<Case> cases = {
        {0, 2, " 0.000 %"}, {0, 3, " 14.285 %"}, {0, 9, " 100.000 %"}, {0, 200, " 100.000 %"},
        {0, 1, " 0.000 %"}, {0, 0, " -- "},      {1, 0, " 100.000 %"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(doc_.FormatPositionPercent(c.recordHigh, c.recordLow, 0, 5), c.text)
            << c.recordLow;
    }
    EXPECT_EQ(doc_.ScrollExtent(), extent) << "the scroll extent stays";

    std::uint16_t record = 0;
    std::uint16_t offset = 0;
    // The numbers are joined in pairs, the high byte first: 1 * 256 + 2 = 258 and 3 * 256 + 4 =
    // 772.
    EXPECT_TRUE(doc_.PackPosition(1, 2, 3, 4, record, offset));
    EXPECT_EQ(record, 258);
    EXPECT_EQ(offset, 772);
    OpenWith(ModuleHeaderBuilder{}, {{'t'}}, "NotABook.pdb");
    // Both outputs are written even when the answer is false.
    EXPECT_FALSE(doc_.PackPosition(1, 2, 3, 4, record, offset));
    EXPECT_EQ(record, 38);
    EXPECT_EQ(offset, 0);
}

// ---- Related works and search indexes
// -------------------------------------------------------------

TEST_F(ModuleArticlesTest, RelatedWorksByIndexAndTitle) {
    EXPECT_EQ(GetRelatedWorkTitle(0), "Bible Dictionary");
    EXPECT_EQ(GetRelatedWorkFile(9), "Ref_Glossary");
    EXPECT_FALSE(GetRelatedWorkTitle(10));
    EXPECT_FALSE(GetRelatedWorkFile(10));
    // The valid indexes are 0 to 9. The name is compared in exact case, and 10 is the answer when
    // nothing matches, an index that the other calls refuse.
    EXPECT_EQ(FindRelatedWork("Handbook"), 4u);
    EXPECT_EQ(FindRelatedWork("handbook"), 10u);

    Open(KeyedWork());
    EXPECT_FALSE(doc_.OpenRelatedWork(10));
    EXPECT_FALSE(doc_.OpenRelatedWork(1)) << "not installed";
    // A related work that cannot be opened does not close the current document.
    EXPECT_TRUE(doc_.IsDocumentOpen());
    WriteRecords(KeyedWork().Build(), "\\My Documents\\Bible\\Ref_NamesPlaces.pdb");
    ASSERT_TRUE(doc_.OpenRelatedWork(1));
    EXPECT_TRUE(doc_.IsKeyedWork());
    EXPECT_FALSE(doc_.IsLightOpen());
    EXPECT_EQ(doc_.OpenRecordCount(), 0) << "opened light: header values only";
}

// A library that holds the Greek morphology module.
class MorphologyLibrary : public FileEnumerator {
protected:
    // Gives one entry and then reports the end. RestartScan makes the entry available again, so a
    // later scan finds the module too.
    bool NextFile(FileEntry& out) override {
        if (given_) {
            return false;
        }
        given_ = true;
        out = {ModuleCategory::kBible, 1, std::string(module_names::kGreekMorphologyModule),
               std::string(module_names::kGreekMorphologyModule)};
        return true;
    }
    void RestartScan() override { given_ = false; }

private:
    bool given_ = false;
};

TEST_F(ModuleArticlesTest, SearchIndexModules) {
    ModuleHeaderBuilder header;
    struct Case {
        std::uint16_t mainFlags;
        std::string index;  // empty: none
    };
    const std::vector<Case> cases = {
        {main_flags::kSeptuagint, "LXX_index"},
        {main_flags::kHebrewOldTestament, "HMT_index"},
        {main_flags::kGreekNewTestament, "GreekNT_index_nt"},
        {main_flags::kKeywordLinks, "Pub_KeywordIndex"},
        {0, ""},
    };
    // Each round asks twice: first before the index file exists, which must report it by name, and
    // then after the file has been written. Flags of 0 call for no index, so that row expects no
    // message and skips the second half.
    for (const Case& c : cases) {
        header.mainFlags = c.mainFlags;
        OpenWith(header, {{'t'}}, "Text" + std::to_string(c.mainFlags) + ".pdb");
        services_.reporter.messages.clear();
        EXPECT_FALSE(doc_.FindSearchIndexFile()) << c.index;
        if (c.index.empty()) {
            EXPECT_TRUE(services_.reporter.messages.empty());
            continue;
        }
        ASSERT_EQ(services_.reporter.messages.size(), 1u) << c.index;
        EXPECT_EQ(services_.reporter.messages[0].caption, "Missing search file:");
        EXPECT_EQ(services_.reporter.messages[0].code, 0);
        EXPECT_NE(services_.reporter.messages[0].text.find(c.index), std::string::npos);
        WriteRecords({{'x'}}, "\\My Documents\\Bible\\" + c.index + ".pdb");
        const auto path = doc_.FindSearchIndexFile();
        ASSERT_TRUE(path) << c.index;
        EXPECT_NE(path->find(c.index), std::string::npos);
    }

    // With the morphology module in the library, the Greek search mode chooses.
    MorphologyLibrary library;
    // The enumerator installed here is a local object, so the previous one must go back before the
    // test ends. An ASSERT inside a helper does not leave this body, but one written directly
    // before the restore could, and the shared pointer would then outlive the library.
    FileEnumerator* previous = ModuleFileEnumerator::InstallShared(&library);
    header.mainFlags = main_flags::kGreekNewTestament;
    OpenWith(header, {{'t'}}, "Greek.pdb");
    WriteRecords({{'x'}}, "\\My Documents\\Bible\\KoineMorphology_nt.pdb");
    WriteRecords({{'x'}}, "\\My Documents\\Bible\\KoineLemmas_nt.pdb");
    // value_or turns an absent path into empty text, so the check fails without touching an empty
    // optional. GreekNT_index_nt is still on the device from the loop above; the module in the
    // library is what moves the choice to the Koine files.
    EXPECT_NE(doc_.FindSearchIndexFile().value_or("").find("KoineMorphology_nt"),
              std::string::npos);
    services_.search.greekSearchMode = 1;
    EXPECT_NE(doc_.FindSearchIndexFile().value_or("").find("KoineLemmas_nt"), std::string::npos);
    ModuleFileEnumerator::InstallShared(previous);
}

// ---- Private character table
// ----------------------------------------------------------------------

TEST_F(ModuleArticlesTest, CharactersMapThroughThePrivateTable) {
    // An entry is a lead byte, a code and a character, and lead 0 marks a code that stands alone.
    // As codes without an entry are dropped, the blank needs one too.
    const std::vector<CharacterTable::Entry> entries = {
        {0, 'a', u'\u03B1'}, {0, ' ', u' '}, {0xC1, 0x41, u'\u05D0'}, {0xC1, 0x42, u'\u05D1'}};
    OpenWith(ModuleHeaderBuilder{}, {builder::BuildCharacterTable(7, entries)}, "Chars.pdb");
    struct Case {
        std::string text;
        std::u16string mapped;
    };
    const std::vector<Case> cases = {
        {"a", u"\u03B1"},
        {"a  a", u"\u03B1 \u03B1"},       // a blank after a blank is passed over
        {"\xC1\x41 a", u"\u05D0\u03B1"},  // one blank after a pair is passed over
        {"\xC1\x42\xC1\x41", u"\u05D1\u05D0"},
        {"abz", u"\u03B1"},    // codes not in the table are dropped
        {"a\xC1", u"\u03B1"},  // a lead byte without its second byte ends the text
    };
    for (const Case& c : cases) {
        // The 'x' filling makes the two closing zero characters visible. The byte count leaves
        // them out.
        std::vector<char16_t> out(16, u'x');
        std::size_t bytes = 0;
        ASSERT_TRUE(doc_.MapCharToUnicode(7, c.text, out, bytes)) << c.text;
        EXPECT_EQ(std::u16string(out.data()), c.mapped) << c.text;
        EXPECT_EQ(out[c.mapped.size() + 1], u'\0');
        EXPECT_EQ(bytes, 2 * c.mapped.size());
    }
    // The output keeps to its size, two zero characters included.
    std::vector<char16_t> small(3, u'x');
    std::size_t bytes = 0;
    // Three places less two zeros leave room for one of the three letters, and the answer is still
    // true.
    ASSERT_TRUE(doc_.MapCharToUnicode(7, "aaa", small, bytes));
    EXPECT_EQ(small[0], u'\u03B1');
    EXPECT_EQ(small[1], u'\0');
    EXPECT_EQ(small[2], u'\0');
}

TEST_F(ModuleArticlesTest, MalformedCharacterTablesAreRefused) {
    const std::vector<CharacterTable::Entry> entries = {{0, 'a', u'\u03B1'}};
    struct Case {
        std::string name;
        IndexRecord table;
        std::uint16_t id;
    };
    IndexRecord badSignature = builder::BuildCharacterTable(7, entries);
    badSignature[0] = 0;
    // 232 entries need 76 + 928 bytes: more than the 1000 the record holds, though fewer than a
    // quarter of its size.
    const std::vector<Case> cases = {
        {"short", builder::BuildCharacterTable(7, entries, std::nullopt, 999), 7},
        {"signature", badSignature, 7},
        {"id", builder::BuildCharacterTable(7, entries), 8},
        {"count", builder::BuildCharacterTable(7, entries, 232), 7},
    };
    for (const Case& c : cases) {
        OpenWith(ModuleHeaderBuilder{}, {c.table}, c.name + ".pdb");
        std::vector<char16_t> out(8, u'x');
        std::size_t bytes = 0;
        EXPECT_FALSE(doc_.MapCharToUnicode(c.id, "a", out, bytes)) << c.name;
        EXPECT_EQ(out[0], u'\0') << c.name;
        EXPECT_EQ(bytes, 0u);
    }
    // The largest count that fits: 76 + 4 * 231 = 1000, the whole record.
    OpenWith(ModuleHeaderBuilder{}, {builder::BuildCharacterTable(7, entries, 231)}, "full.pdb");
    std::vector<char16_t> out(8);
    std::size_t bytes = 0;
    EXPECT_TRUE(doc_.MapCharToUnicode(7, "a", out, bytes));
}

// ---- Map descriptor
// -------------------------------------------------------------------------------

TEST_F(ModuleArticlesTest, MapDescriptorEntries) {
    ModuleHeaderBuilder header;
    header.documentId = static_cast<std::uint16_t>(document_ids::kMap);
    OpenWith(header, {builder::BuildMapDescriptor(0, 3, {11, 22, 33}), {'m'}}, "Map.pdb");
    ASSERT_TRUE(doc_.IsMapModule());
    struct Case {
        std::uint16_t n;
        std::size_t offset;  // of the answer in record 2
        std::uint16_t value;
    };
    // Entry 2 begins at byte 480, right behind the shortest descriptor that is accepted, while 0
    // and 1 both give the entry at byte 16.
    const std::vector<Case> cases = {{0, 16, 11}, {1, 16, 11}, {2, 480, 22}, {3, 16, 22}};
    const auto record2 = doc_.ReadMapRecord(2);
    ASSERT_TRUE(record2);
    // Copied, so the comparison does not depend on what later reads do to the storage behind
    // record2.
    const std::vector<std::uint8_t> bytes(record2->begin(), record2->end());
    for (const Case& c : cases) {
        const auto entry = doc_.ReadMapDescriptor(c.n);
        ASSERT_TRUE(entry) << c.n;
        ASSERT_LE(c.offset, bytes.size());
        EXPECT_TRUE(std::equal(entry->begin(), entry->begin() + 4,
                               bytes.begin() + static_cast<std::ptrdiff_t>(c.offset)))
            << c.n;
        EXPECT_EQ(doc_.MapEntryValue(), c.value) << c.n;
    }
    EXPECT_EQ(doc_.MapDataRecord(), 3);
    EXPECT_FALSE(doc_.ReadMapRecord(9));

    // A count the record does not hold the entries of gives the descriptor from byte 16.
    OpenWith(header, {builder::BuildMapDescriptor(0, 5, {11})}, "Short.pdb");
    const auto entry = doc_.ReadMapDescriptor(4);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->size(), 480u - 16u);
    EXPECT_EQ(doc_.MapEntryValue(), 0);
}

TEST_F(ModuleArticlesTest, MapDescriptorsThatCannotBeReadAreRefused) {
    ModuleHeaderBuilder header;
    header.documentId = static_cast<std::uint16_t>(document_ids::kMap);
    // The first value is 1 here and 0 in the descriptors that are read. A 1 is refused with a
    // message, which is shown once although the call is made twice.
    OpenWith(header, {builder::BuildMapDescriptor(1, 3, {11})}, "Newer.pdb");
    EXPECT_FALSE(doc_.ReadMapDescriptor(0));
    ASSERT_EQ(services_.reporter.messages.size(), 1u);
    EXPECT_EQ(services_.reporter.messages[0].text,
              "This map database requires a newer Kelvorander");
    EXPECT_EQ(services_.reporter.messages[0].caption, "Sorry");
    EXPECT_FALSE(doc_.ReadMapDescriptor(0)) << "still refused, not shown again";
    EXPECT_EQ(services_.reporter.messages.size(), 1u);

    // 479 is one byte under the limit, so the smallest possible cut is tested.
    OpenWith(header, {builder::BuildMapDescriptor(0, 3, {}, 479)}, "Cut.pdb");
    EXPECT_FALSE(doc_.ReadMapDescriptor(0));
    EXPECT_FALSE(doc_.IsDocumentOpen()) << "a descriptor shorter than 480 bytes closes it";
}

}  // namespace
}  // namespace kel
