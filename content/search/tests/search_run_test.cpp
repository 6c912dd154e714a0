// Search runs over modules the builder makes: find modes, ranges, the hit limit, cancelling,
// Strong's queries and searches over a list of modules.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "content/search/search_results_page.h"
#include "content/search/tests/search_fixture.h"
#include "platform/testing/fake_clock.h"
#include "store/text_helpers.h"

namespace kel {
namespace {

using builder::BibleVerse;
using builder::WordIndexOptions;
using List = std::vector<std::string>;

// n verses of 20 a chapter that all hold the word "alpha".
std::vector<BibleVerse> AlphaVerses(std::uint16_t count, std::uint8_t book = 1) {
    std::vector<BibleVerse> verses;
    for (std::uint16_t i = 0; i < count; ++i) {
        verses.push_back(BibleVerse{book, static_cast<std::uint8_t>(1 + i / 20),
                                    static_cast<std::uint8_t>(1 + i % 20),
                                    "alpha beta number " + std::to_string(i)});
    }
    return verses;
}

class SearchRunTest : public SearchRunFixture, public ::testing::WithParamInterface<int> {
protected:
    std::uint16_t Compression() const { return static_cast<std::uint16_t>(GetParam()); }

    ModuleDocument& Open(const std::vector<BibleVerse>& verses = kSearchVerses) {
        WordIndexOptions options;
        options.compression = Compression();
        options.recordSize = 100;  // several records
        options.noVerseNumbers = true;
        return OpenBible(verses, options);
    }

    List Listed(std::string_view query, FindMode mode, std::uint16_t verseRange = 1) {
        sink_ = RecordingSink{};
        session_.SetFindText(query);
        session_.SetMode(mode);
        session_.SetVerseRange(verseRange);
        const SearchOutcome outcome = RunList(*document_);
        if (!outcome.result) {
            return {"failed"};
        }
        EXPECT_EQ(outcome.hits, sink_.lines.size()) << query;
        // Compression 8 lists every match, compression 5 each verse once.
        List references = LineReferences(sink_.lines);
        references.erase(std::unique(references.begin(), references.end()), references.end());
        return references;
    }

    // Opens the verses and lists "sea" in them.
    const ModuleHeader& OpenAndListSea(const std::vector<BibleVerse>& verses,
                                       const WordIndexOptions& options) {
        OpenBible(verses, options);
        session_.SetFindText("sea");
        RunList(*document_);
        return document_->HeaderValues();
    }

    // Lists "sea" again after the file lost its text records from cut on (a failed read waits
    // on a fake clock): the search stops at the first record it cannot read, with none loaded.
    void ListWithTextCutAt(std::uint32_t cut) {
        platform::FakeClock clock;
        std::filesystem::resize_file(root_.HostPath("Words.pdb"),
                                     document_->RecordEntry(cut)->offset);
        sink_ = RecordingSink{};
        session_.SetFindText("sea");
        RunList(*document_);
        const SearchEngine& engine = engines_.EngineOf(*document_);
        EXPECT_EQ(engine.GetState(), SearchEngine::State::kRecordUnreadable);
        EXPECT_EQ(engine.LoadedRecord(), std::nullopt);
        EXPECT_EQ(sink_.progress.back(), cut);
    }
};

TEST_P(SearchRunTest, ListsTheHitsOfEachFindMode) {
    Open();
    struct Case {
        std::string query;
        FindMode mode;
        std::uint16_t verseRange;
        List references;
    };
    const Case cases[] = {
        {"earth", FindMode::kExact, 1, {"Gen 1:1", "Gen 1:2", "Gen 2:1"}},
        {"god", FindMode::kIgnoreCase, 1, {"Gen 1:1", "Gen 1:3", "Gen 1:4", "Gen 2:2"}},
        {"God", FindMode::kExact, 1, {"Gen 1:1", "Gen 1:3", "Gen 1:4"}},
        // A phrase: the words in their order, next to one another.
        {"the earth", FindMode::kIgnoreCase, 1, {"Gen 1:1", "Gen 1:2", "Gen 2:1"}},
        {"earth the", FindMode::kIgnoreCase, 1, {}},
        // All words in any order, within the verse window.
        {"heavens earth", FindMode::kAllWordsAnyOrder, 1, {"Gen 1:1", "Gen 2:1"}},
        // Wildcards.
        {"fin*", FindMode::kIgnoreCase, 1, {"Gen 2:1", "Gen 2:2"}},
        {"begin*", FindMode::kExact, 1, {"Gen 1:1"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Listed(c.query, c.mode, c.verseRange), c.references) << c.query;
    }
    EXPECT_TRUE(sink_.messages.empty());
    // The verse window of all words in any order: the hit is the verse that completes the
    // words within that many verses, once.
    struct Window {
        std::string_view query;
        std::uint16_t verseRange;
        List references;
    };
    const Window windows[] = {
        {"darkness good", 1, {}},
        {"darkness good", 3, {"Gen 1:4"}},
        {"light heavens", 1, {}},
        {"light heavens", 2, {"Gen 2:1"}},
        {"light heavens", 3, {"Gen 1:3", "Gen 2:1"}},
        {"light heavens", 4, {"Gen 1:3", "Gen 1:4", "Gen 2:1"}},
    };
    for (const Window& w : windows) {
        EXPECT_EQ(Listed(w.query, FindMode::kAllWordsAnyOrder, w.verseRange), w.references)
            << w.query << " within " << w.verseRange;
    }
}

TEST_P(SearchRunTest, ReportsProgressForEveryRecordAndKeepsTheHitTable) {
    Open();
    session_.SetFindText("saw");  // once in each of two verses
    const SearchOutcome outcome = RunList(*document_);
    ASSERT_TRUE(outcome.result);
    ASSERT_EQ(sink_.ranges.size(), 1u);
    const auto& header = document_->HeaderValues();
    EXPECT_EQ(sink_.ranges[0].first, header.firstTextRecord);
    ASSERT_FALSE(sink_.progress.empty());
    EXPECT_EQ(sink_.progress.front(), header.firstTextRecord);
    EXPECT_EQ(outcome.hits, Compression() == 8 ? 2u : 1u);
    if (Compression() == 8) {
        // The hit's record and the unit its context starts at.
        EXPECT_GE(session_.Hit(0).record, header.firstTextRecord);
        EXPECT_GT(session_.Hit(1).offset, 0u);
    } else {
        EXPECT_EQ(session_.Hit(0).record, 0u);
        // The heading line on top of the list counts as one more line.
        EXPECT_EQ(sink_.topLines, List{"- Showing   1 search results -"});
        EXPECT_EQ(outcome.hitCount, 2u);
    }
}

TEST_P(SearchRunTest, ABookRangeLimitsTheSearch) {
    Open();
    session_.SetBookRange(40, 66);
    EXPECT_EQ(Listed("the", FindMode::kIgnoreCase), (List{"Mat 1:1", "Mat 1:2"}));
    session_.SetBookRange(1, 1);
    EXPECT_EQ(Listed("the", FindMode::kExact).size(), 5u);
}

// A Bible with the deuterocanonical books between the testaments: each range finds its own books,
// also where a record runs from one book into a book of another range.
TEST_P(SearchRunTest, ABookRangeFindsItsBooksWhereverTheyStand) {
    Open({{39, 1, 1, "light at the end"},
          {67, 1, 1, "light of Tobit"},
          {67, 1, 2, "more light"},
          {40, 1, 1, "light of the book"},
          {40, 1, 2, "light again"},
          {66, 1, 1, "light last"}});
    const struct {
        std::uint16_t first, last;
        List hits;
    } cases[] = {
        {40, 66, {"Mat 1:1", "Mat 1:2", "Rev 1:1"}},
        {1, 39, {"Mal 1:1"}},
        {67, 85, {"Tob 1:1", "Tob 1:2"}},
        {1, 85, {"Mal 1:1", "Tob 1:1", "Tob 1:2", "Mat 1:1", "Mat 1:2", "Rev 1:1"}},
    };
    for (const auto& c : cases) {
        session_.SetBookRange(c.first, c.last);
        EXPECT_EQ(Listed("light", FindMode::kIgnoreCase), c.hits) << c.first << "-" << c.last;
    }
}

TEST_P(SearchRunTest, StopsAtTheHitLimitWithoutTheResultsDocument) {
    Open(AlphaVerses(620));
    session_.SetFindText("alpha");
    const SearchOutcome outcome = RunList(*document_);
    ASSERT_TRUE(outcome.result);
    EXPECT_TRUE(outcome.stoppedAtLimit);
    ASSERT_EQ(sink_.lines.size(), 600u);
    EXPECT_EQ(LineReference(sink_.lines[598]), "Gen 30:19");
    EXPECT_EQ(sink_.lines[599], "- only showing the first 599 results -");
    if (Compression() == 5) {
        EXPECT_EQ(sink_.topLines, List{"- only showing the first 599 results -"});
    }
    EXPECT_EQ(session_.Hit(599).record != 0, Compression() == 8);
}

TEST_P(SearchRunTest, ACancelledSearchKeepsTheHitsFound) {
    Open(AlphaVerses(300));
    session_.SetFindText("alpha");
    sink_.cancelAfter = 3;
    const SearchOutcome outcome = RunList(*document_);
    EXPECT_FALSE(outcome.result);
    EXPECT_EQ(sink_.progress.size(), 3u);
    EXPECT_GT(outcome.hits, 0u);
    EXPECT_LT(outcome.hits, 300u);
    EXPECT_EQ(sink_.lines.size(), outcome.hits);
    EXPECT_TRUE(sink_.topLines.empty());
    const std::uint32_t last = outcome.hits - 1;
    EXPECT_EQ(LineReference(sink_.lines.back()),
              "Gen " + std::to_string(1 + last / 20) + ":" + std::to_string(1 + last % 20));
}

TEST_P(SearchRunTest, FindsTheFirstHitAndGoesThere) {
    Open();
    session_.SetFindText("light");
    const SearchContext context{session_, engines_, &sink_};
    const SearchOutcome outcome = SearchDocument(*document_, SearchEngine::kModeFirstHit, context);
    ASSERT_TRUE(outcome.result);
    EXPECT_EQ(outcome.hitCount, 1u);
    EXPECT_EQ(std::vector<std::uint16_t>({outcome.book, outcome.chapter, outcome.verse}),
              std::vector<std::uint16_t>({1, 1, 3}));
    EXPECT_TRUE(sink_.lines.empty());
}

INSTANTIATE_TEST_SUITE_P(Compressions, SearchRunTest, ::testing::Values(5, 8));

class SearchRunCompression5Test : public SearchRunTest {};

TEST_F(SearchRunCompression5Test, NextHitLiesAfterTheStartVerse) {
    WordIndexOptions options;
    options.noVerseNumbers = true;
    OpenBible(kSearchVerses, options);
    session_.SetFindText("light");
    const SearchContext context{session_, engines_};
    // Started on a hit's verse, the next hit is a later verse.
    const SearchOutcome next =
        SearchDocument(*document_, SearchEngine::kModeNextHit, context, SearchStart{1, 1, 3});
    ASSERT_TRUE(next.result);
    EXPECT_EQ(std::vector<std::uint16_t>({next.book, next.chapter, next.verse}),
              std::vector<std::uint16_t>({1, 1, 4}));
    const SearchOutcome none =
        SearchDocument(*document_, SearchEngine::kModeNextHit, context, SearchStart{1, 1, 4});
    EXPECT_EQ(none.hitCount, 0u);
}

TEST_F(SearchRunCompression5Test, HitLinesCarryTheContext) {
    WordIndexOptions options;
    options.noVerseNumbers = true;
    OpenBible(kSearchVerses, options);
    session_.SetFindText("created");
    RunList(*document_);
    ASSERT_EQ(sink_.lines.size(), 1u);
    // A whole verse without its punctuation (the results list shows plain words).
    EXPECT_EQ(sink_.lines[0], "Gen 1:1..In the beginning God created the heavens and the earth ");

    session_.SetFullVerseForContext(false);
    sink_ = RecordingSink{};
    session_.SetFindText("empty");
    RunList(*document_);
    ASSERT_EQ(sink_.lines.size(), 1u);
    // From two codes before the word (the blank between words is a code of its own).
    EXPECT_EQ(sink_.lines[0].substr(0, 20), "Gen 1:2..formless an");
}

TEST_F(SearchRunCompression5Test, BooksOutOfOrderAreSearchedOverTheWholeRange) {
    // The deuterocanonical books between the testaments, and a range up to book 85, which the
    // module does not hold.
    WordIndexOptions options;
    options.recordSize = 10;
    OpenBible({{1, 1, 1, "light"}, {67, 1, 1, "light"}, {40, 1, 1, "light"}, {41, 1, 1, "dark"}},
              options);
    ASSERT_TRUE(document_->BooksOutOfOrder());
    session_.SetBookRange(1, 85);
    EXPECT_EQ(Listed("light", FindMode::kIgnoreCase), (List{"Gen 1:1", "Tob 1:1", "Mat 1:1"}));
    session_.SetBookRange(40, 66);
    EXPECT_EQ(Listed("light", FindMode::kIgnoreCase), (List{"Mat 1:1"}));
}

// The records are read many at a time and scanned where the read put them; where the file ends
// before them, they are read one by one, and the search lists the hits of the records before
// the first it cannot read. A first hit's record is the engine's loaded one, as a read leaves it.
TEST_F(SearchRunCompression5Test, ASearchStopsAtTheFirstRecordThatCannotBeRead) {
    // A chapter a record.
    std::vector<BibleVerse> verses;
    for (std::uint8_t chapter = 1; chapter <= 60; ++chapter) {
        verses.push_back({1, chapter, 1, "the sea and the land"});
    }
    verses.push_back({1, 61, 1, "the last light"});
    WordIndexOptions options;
    options.recordSize = 10;
    const ModuleHeader& header = OpenAndListSea(verses, options);
    ASSERT_GT(header.textRecordCount, 60u);
    EXPECT_EQ(sink_.lines.size(), 60u);

    session_.SetFindText("light");
    const SearchOutcome first =
        SearchDocument(*document_, SearchEngine::kModeFirstHit, {session_, engines_, &sink_});
    ASSERT_TRUE(first.result);
    EXPECT_EQ(first.chapter, 61u);
    SearchEngine& engine = engines_.EngineOf(*document_);
    const auto last =
        static_cast<std::uint16_t>(header.firstTextRecord + header.textRecordCount - 1);
    ASSERT_EQ(engine.LoadedRecord(), last);
    const auto stored = document_->ReadRecord(SearchEngine::kTextSlot, last);
    ASSERT_TRUE(stored);
    EXPECT_TRUE(std::ranges::equal(engine.LoadedRecordBytes(), *stored));
    document_->ReleaseRecord(SearchEngine::kTextSlot);

    // The file loses the second half of its text records.
    const std::uint32_t cut = header.firstTextRecord + header.textRecordCount / 2;
    ListWithTextCutAt(cut);
    EXPECT_EQ(sink_.lines.size(), cut - header.firstTextRecord);
}

TEST_F(SearchRunCompression5Test, NoHitsStillPutTheHeadingOnTop) {
    WordIndexOptions options;  // one record holds Genesis and Matthew: the verses are pruned
    OpenBible(kSearchVerses, options);
    session_.SetFindText("Isaac");
    session_.SetBookRange(1, 1);
    const SearchOutcome outcome = RunList(*document_);
    ASSERT_TRUE(outcome.result);
    EXPECT_EQ(outcome.hits, 0u);
    EXPECT_EQ(sink_.topLines, List{"- Showing   0 search results -"});
}

TEST_F(SearchRunCompression5Test, MissingWordsAreReportedThroughTheSink) {
    WordIndexOptions options;
    OpenBible(kSearchVerses, options);
    session_.SetFindText("unicorn");
    const SearchOutcome outcome = RunList(*document_);
    EXPECT_FALSE(outcome.result);
    EXPECT_EQ(sink_.closes, 1);
    ASSERT_EQ(sink_.messages.size(), 1u);
    EXPECT_EQ(sink_.messages[0],
              "Word(s) with this search criteria not in this Bible version.|unicorn|Search...");
    EXPECT_TRUE(services_.reporter.messages.empty());
}

TEST_F(SearchRunCompression5Test, StrongsNumbersAreSearchedAsTheirTags) {
    // A module with Strong's numbers: the tags are words of its dictionary.
    ScannedDictionary dictionary;
    dictionary.chapters = {{1, 1, 5}};
    dictionary.words = {"In", "beginning", "<H7225>", "God", "<H430>", "created"};
    builder::ModuleHeaderBuilder header;
    header.compression = 5;
    header.firstDictionaryRecord = 3;
    header.firstTextRecord = 5;
    header.textRecordCount = 1;
    header.mainFlags = main_flags::kStrongsKind1;
    const std::vector<std::uint8_t> text = {0, 1, 1, 1, 1, 2, 3, 4, 5, 6, 0, 1, 1, 2, 4, 5};
    OpenRecords({header.Build(), {'C'}, {}, dictionary.Build(), {}, text});
    struct Case {
        std::string query;
        List references;
    };
    const Case cases[] = {
        {"H7225", {"Gen 1:1"}},
        {"<H7225>", {"Gen 1:1"}},
        {" <H430> ", {"Gen 1:1", "Gen 1:2"}},
    };
    for (const Case& c : cases) {
        sink_ = RecordingSink{};
        session_.SetFindText(c.query);
        ASSERT_TRUE(RunList(*document_).result) << c.query;
        EXPECT_EQ(LineReferences(sink_.lines), c.references) << c.query;
        EXPECT_EQ(session_.FindText(), c.query == "H7225" ? "<H7225>" : session_.FindText());
    }
}

class SearchRunCompression8Test : public SearchRunTest {};

TEST_F(SearchRunCompression8Test, AnEBookSearchKeepsToThePercentageRange) {
    std::string text;
    for (int i = 0; i < 200; ++i) {
        text += "Paragraph " + std::to_string(i) + " tells of the sea.<br>";
    }
    WordIndexOptions options;
    options.compression = 8;
    options.recordSize = 400;
    std::string error;
    const auto records = builder::BuildWordIndexedEBook(text, options, error);
    ASSERT_TRUE(records.has_value()) << error;
    const auto header = builder::WordIndexedHeader(*records, options, nullptr);
    OpenRecords(builder::WordIndexedModule(header, "Copyright", *records));
    session_.SetFindText("sea");
    RunList(*document_);
    const std::size_t all = sink_.lines.size();
    EXPECT_EQ(all, 200u);
    // The lines start with the hit's percentage of the document.
    EXPECT_EQ(sink_.lines[0].substr(0, 3), "0% ");
    EXPECT_EQ(sink_.lines.back().substr(0, 3), "99%");

    sink_ = RecordingSink{};
    session_.SetPercentRange(50, 100);
    RunList(*document_);
    EXPECT_LT(sink_.lines.size(), all * 7 / 10);
    EXPECT_GT(sink_.lines.size(), all * 4 / 10);
    // Whole records are searched: the first one searched ends past the half.
    EXPECT_GE(std::stoi(sink_.lines[0]), 30);
    EXPECT_LT(std::stoi(sink_.lines[0]), 50);
}

TEST_F(SearchRunCompression8Test, AVerseThatRunsAcrossRecordsIsMatchedWhole) {
    std::string text = "w0";
    for (int i = 1; i < 40; ++i) {
        text += " w";
        text += std::to_string(i);
    }
    WordIndexOptions options;
    options.compression = 8;
    options.recordSize = 24;
    OpenBible({{1, 1, 1, "before"}, {1, 1, 2, text}, {1, 1, 3, "after w0"}}, options);
    ASSERT_GT(document_->HeaderValues().textRecordCount, 4u);
    // Every pair of neighbours is a phrase of the verse, wherever a record ends between them.
    for (int i = 0; i + 1 < 40; ++i) {
        const std::string phrase = Concat({"w", std::to_string(i), " w", std::to_string(i + 1)});
        sink_ = RecordingSink{};
        session_.SetFindText(phrase);
        session_.SetMode(FindMode::kExact);
        RunList(*document_);
        EXPECT_EQ(LineReferences(sink_.lines), List{"Gen 1:2"}) << phrase;
    }
    // Its first and last words make its one hit within one verse, records apart; the next
    // verse's w0 is no hit of its own.
    sink_ = RecordingSink{};
    session_.SetFindText("w39 w0");
    session_.SetMode(FindMode::kAllWordsAnyOrder);
    session_.SetVerseRange(1);
    RunList(*document_);
    EXPECT_EQ(LineReferences(sink_.lines), List{"Gen 1:2"});
}

// The records are read many at a time; where the file ends before them, they are read one by
// one, and the search lists the hits of the records before the first it cannot read.
TEST_F(SearchRunCompression8Test, ASearchStopsAtTheFirstRecordThatCannotBeRead) {
    std::vector<BibleVerse> verses;
    for (std::uint8_t verse = 1; verse <= 60; ++verse) {
        verses.push_back({1, 1, verse, "the sea and the land"});
    }
    WordIndexOptions options;
    options.compression = 8;
    options.recordSize = 40;
    const ModuleHeader& header = OpenAndListSea(verses, options);
    ASSERT_GT(header.textRecordCount, 10u);
    EXPECT_EQ(sink_.lines.size(), 60u);
    SearchEngine& engine = engines_.EngineOf(*document_);
    EXPECT_EQ(engine.LoadedRecord(), header.firstTextRecord + header.textRecordCount - 1);

    // The file loses the second half of its text records.
    ListWithTextCutAt(header.firstTextRecord + header.textRecordCount / 2);
    EXPECT_FALSE(sink_.lines.empty());
    EXPECT_LT(sink_.lines.size(), 60u);
}

TEST_F(SearchRunCompression8Test, ResultsDocumentLinesKeepFontTagsAndDropOthers) {
    WordIndexOptions options;
    options.compression = 8;
    OpenBible({{40, 1, 1, "word <i>italic</i> <fg>logos</fg> end<br>after"}}, options);
    session_.SetFindText("logos");
    session_.SetResultsInMainScreen(true);
    SearchResultsPage page(session_, services_.verseOwner);
    ASSERT_TRUE(page.Begin(*document_, services_.folders, services_.navigator));
    RunList(*document_, &page);
    ASSERT_EQ(sink_.lines.size(), 1u);
    // One unit before the word: its font tag; italics go, a line break becomes a blank.
    EXPECT_EQ(sink_.lines[0], "Mat 1:1 <fg>logos</fg> end after ");
    page.Finish(1);

    // A closing font tag without its opening one gets it after the prefix.
    sink_ = RecordingSink{};
    session_.SetFindText("logos");
    OpenBible({{40, 1, 1, "<fg>long words before the logos</fg> and <p>more"}}, options);
    ASSERT_TRUE(page.Begin(*document_, services_.folders, services_.navigator));
    RunList(*document_, &page);
    ASSERT_EQ(sink_.lines.size(), 1u);
    EXPECT_EQ(sink_.lines[0], "Mat 1:1 <fg>the logos</fg> and more ");
    page.Finish(1);
}

// ---- Compression 5 and 8 alike ------------------------------------------------------------------

// The same verses stored both ways give the same hits: compression 5 in one record, so that no
// record's end cuts its verse window, and compression 8 in records of the usual size and in
// small ones, where verses run on from one record into the next.
class SearchRunAgreementTest : public SearchRunFixture {
protected:
    // Romans in the sample Bible: a few hundred verses of real text.
    static std::vector<BibleVerse> Romans() {
        std::vector<BibleVerse> verses = SampleBible();
        std::erase_if(verses, [](const BibleVerse& verse) { return verse.book != 45; });
        return verses;
    }

    // The verses listed, each once (compression 8 lists each match of a phrase).
    List Verses(ModuleDocument& document, std::string_view query, FindMode mode,
                std::uint16_t verseRange) {
        sink_ = RecordingSink{};
        session_.SetFindText(query);
        session_.SetMode(mode);
        session_.SetVerseRange(verseRange);
        EXPECT_TRUE(RunList(document).result) << query;
        List references = LineReferences(sink_.lines);
        references.erase(std::unique(references.begin(), references.end()), references.end());
        return references;
    }
};

TEST_F(SearchRunAgreementTest, BothCompressionsFindTheSameVerses) {
    const std::vector<BibleVerse> verses = Romans();
    if (verses.empty()) {
        GTEST_SKIP() << "no sample Bible";
    }
    WordIndexOptions five;
    five.compression = 5;
    five.recordSize = 60000;
    WordIndexOptions eight;
    eight.compression = 8;
    const auto stored5 = WriteBible(verses, five, "Romans5.pdb");
    const auto stored8 = WriteBible(verses, eight, "Romans8.pdb");
    eight.recordSize = 1000;
    const auto small8 = WriteBible(verses, eight, "Romans8small.pdb");
    ASSERT_EQ(stored5->HeaderValues().textRecordCount, 1u);
    ASSERT_GT(small8->HeaderValues().textRecordCount, 20u);
    struct Case {
        std::string_view query;
        FindMode mode;
        std::vector<std::uint16_t> verseRanges;
    };
    const Case cases[] = {
        {"faith hope", FindMode::kAllWordsAnyOrder, {1, 2, 3, 5}},
        {"sin death", FindMode::kAllWordsAnyOrder, {1, 2, 4}},
        {"Spirit flesh", FindMode::kAllWordsAnyOrder, {1, 3}},
        {"law grace faith", FindMode::kAllWordsAnyOrder, {1, 2, 6}},
        {"righteousness", FindMode::kAllWordsAnyOrder, {1}},
        {"the law", FindMode::kIgnoreCase, {1}},
        {"Jesus Christ", FindMode::kExact, {1}},
        {"hope glory", FindMode::kAnyWords, {1}},
    };
    for (const Case& c : cases) {
        for (const std::uint16_t range : c.verseRanges) {
            const List found = Verses(*stored5, c.query, c.mode, range);
            EXPECT_FALSE(found.empty()) << c.query << " within " << range;
            EXPECT_EQ(Verses(*stored8, c.query, c.mode, range), found)
                << c.query << " within " << range;
            EXPECT_EQ(Verses(*small8, c.query, c.mode, range), found)
                << c.query << " within " << range << " (small records)";
        }
    }
}

// ---- A list of modules --------------------------------------------------------------------------

class SearchModuleListTest : public SearchRunFixture {};

TEST_F(SearchModuleListTest, StopsAt598HitsAndKeepsTheModuleNames) {
    WordIndexOptions options;
    options.noVerseNumbers = true;
    const auto first = WriteBible(AlphaVerses(598), options, "First.pdb");
    const auto second = WriteBible(AlphaVerses(5), options, "Second.pdb");
    OpenBible(kSearchVerses, options);
    session_.SetFindText("alpha");
    SearchOutcome outcome;
    {
        // The list goes away before the hit table is read.
        const std::vector<std::string> modules = {"\\Missing.pdb", "\\First.pdb", "\\Second.pdb"};
        outcome = RunList(*document_, nullptr, modules);
    }
    ASSERT_TRUE(outcome.result);
    EXPECT_EQ(outcome.hits, 598u);
    EXPECT_EQ(session_.Hit(0).module, "\\First.pdb");
    EXPECT_EQ(session_.Hit(597).module, "\\First.pdb");
    EXPECT_EQ(session_.Hit(598).module, "");
    EXPECT_TRUE(sink_.topLines.empty());

    // Fewer hits: every module is searched.
    sink_ = RecordingSink{};
    session_.SetFindText("number");
    const std::vector<std::string> both = {"\\Second.pdb", "\\Words.pdb"};
    outcome = RunList(*document_, nullptr, both);
    EXPECT_EQ(outcome.hits, 5u);
    EXPECT_EQ(session_.Hit(4).module, "\\Second.pdb");

    sink_ = RecordingSink{};
    session_.SetFindText("unicorn");
    outcome = RunList(*document_, nullptr, both);
    EXPECT_EQ(sink_.lines, List{" No results found. "});
    EXPECT_TRUE(sink_.messages.empty());
}

TEST_F(SearchModuleListTest, TheDocumentsTextReadHandsSearchesToTheEngine) {
    WordIndexOptions options;
    const auto other = WriteBible(AlphaVerses(3), options, "Other.pdb");
    OpenBible(kSearchVerses, options);
    session_.SetFindText("light");
    ASSERT_NE(PrepareSearchEngine(*document_, SearchContext{session_, engines_, &sink_}), nullptr);
    std::array<char, 16> buffer{};
    std::size_t length = 0;
    EXPECT_TRUE(document_->ReadText(ModuleDocument::kSearchListHits, buffer, length));
    EXPECT_EQ(LineReferences(sink_.lines), (List{"Gen 1:3", "Gen 1:4"}));

    sink_ = RecordingSink{};
    session_.SetFindText("alpha");
    const std::vector<std::string> modules = {"\\Other.pdb"};
    EXPECT_TRUE(document_->ReadText(ModuleDocument::kSearchListHits, buffer, length, modules));
    EXPECT_EQ(sink_.lines.size(), 3u);
    EXPECT_EQ(session_.Hit(2).module, "\\Other.pdb");

    // A first hit moves the document's reference there.
    session_.SetFindText("light");
    document_->SetReference(1, 1, 1);
    EXPECT_TRUE(document_->ReadText(ModuleDocument::kSearchFirstHit, buffer, length));
    EXPECT_EQ(document_->CurrentVerse(), 3u);
}

}  // namespace
}  // namespace kel
