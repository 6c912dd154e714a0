// Query preparation and matching over word-compressed modules the builder makes.
#include <gtest/gtest.h>

#include "content/search/tests/word_index_fixture.h"

namespace kel {
namespace {

using builder::BibleVerse;
using builder::WordIndexOptions;

// Runs queries against small modules and compares the references of the matches with the expected
// ones. A query travels from the session's find text and mode into the engine, which prepares it
// against the loaded dictionaries and then searches one text record at a time; this sink turns
// each match into a "book chapter:verse" string and returns true, and further matches keep coming.
// Session, engine and reporter are shared by all queries of a test, so settings and messages stay
// until they are replaced or cleared.
class CollectingSink : public WordMatchSink {
public:
    bool OnMatch(const WordMatch& match) override {
        matches.push_back(std::to_string(match.book) + " " + std::to_string(match.chapter) + ":" +
                          std::to_string(match.verse));
        return true;
    }
    std::vector<std::string> matches;
};

class SearchQueryTest : public WordIndexFixture, public ::testing::WithParamInterface<int> {
protected:
    void Open(std::uint16_t compression = 5) {
        WordIndexOptions options;
        options.compression = compression;
        // The verses have to spread over several text records, so that Matches takes its loop more
        // than once and has to join the results.
        options.recordSize = 100;  // a few records
        OpenBible(kSearchVerses, options);
    }

    // The matches of a query in every text record ("book chapter:verse" each).
    std::vector<std::string> Matches(std::string_view query, FindMode mode,
                                     std::uint16_t verseRange = 1) {
        // Query, mode and verse range are set anew on every call, so no case inherits them. The
        // book range is not touched here and stays as a test has set it.
        session_.SetFindText(query);
        session_.SetMode(mode);
        session_.SetVerseRange(verseRange);
        const auto& header = document_->HeaderValues();
        const bool indexed = document_->IsWordIndexed();
        CollectingSink sink;
        engine_->BeginMatching();
        for (std::uint32_t i = 0; i < header.textRecordCount; ++i) {
            // A word-indexed module takes its first dictionary record from the header and is
            // loaded with the number of the text record; the other kind passes record 3 and 0 each
            // time round. The query is prepared after this load, so its words are looked up in the
            // dictionaries that were just loaded.
            EXPECT_TRUE(engine_->LoadDictionaries(document_->FileName(),
                                                  indexed ? header.firstDictionaryRecord : 3,
                                                  indexed ? i : 0));
            // A failed preparation gives up the whole query, and matches from earlier records are
            // dropped. The marker text keeps this apart from a query that was prepared but matched
            // nothing, which gives an empty list.
            if (!engine_->PrepareQuery()) {
                return {"not prepared"};
            }
            EXPECT_TRUE(
                engine_->LoadTextRecord(static_cast<std::uint16_t>(header.firstTextRecord + i)));
            // The two kinds of module have different record searches. Both read the bytes of the
            // record loaded just before, so that load has to come first.
            if (indexed) {
                engine_->SearchDocumentRecord(SearchEngine::kModeList, engine_->LoadedRecordBytes(),
                                              sink);
            } else {
                engine_->SearchVerseRecord(SearchEngine::kModeList, engine_->LoadedRecordBytes(),
                                           sink);
            }
        }
        return sink.matches;
    }
};

using List = std::vector<std::string>;

TEST_P(SearchQueryTest, MatchesQueriesByMode) {
    Open(static_cast<std::uint16_t>(GetParam()));
    struct Case {
        std::string query;
        FindMode mode;
        List matches;
    };
    // "god" without case also finds 1 2:2, which exact "God" leaves out, and "the earth" gains 1
    // 1:2 once case is ignored. "heavens earth" fails as a phrase but matches when the words may
    // stand in any order within a verse. Extra blanks around and between the words change nothing.
    const Case cases[] = {
        {"earth", FindMode::kExact, {"1 1:1", "1 1:2", "1 2:1"}},
        {"god", FindMode::kIgnoreCase, {"1 1:1", "1 1:3", "1 1:4", "1 2:2"}},
        {"God", FindMode::kExact, {"1 1:1", "1 1:3", "1 1:4"}},
        {"  the   earth  ", FindMode::kExact, {"1 1:1", "1 2:1"}},
        {"the earth", FindMode::kIgnoreCase, {"1 1:1", "1 1:2", "1 2:1"}},
        {"earth the", FindMode::kIgnoreCase, {}},      // the words in reverse order
        {"heavens earth", FindMode::kIgnoreCase, {}},  // more than two codes apart
        {"heavens earth", FindMode::kAllWordsAnyOrder, {"1 1:1", "1 2:1"}},
        {"darkness good", FindMode::kAnyWords, {"1 1:2", "1 1:4"}},
        {"begin*", FindMode::kExact, {"1 1:1"}},
        {"fin*", FindMode::kIgnoreCase, {"1 2:1", "1 2:2"}},
        {"Let", FindMode::kExact, {"1 1:3"}},  // after an opening quotation mark
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Matches(c.query, c.mode), c.matches) << c.query;
    }
    EXPECT_TRUE(services_.reporter.messages.empty());
}

// Both compressions run against the same table, so the two record searches must agree on every
// query.
INSTANTIATE_TEST_SUITE_P(Compressions, SearchQueryTest, ::testing::Values(5, 8));

// Takes over Open and Matches but runs its tests with TEST_F. These have no parameter value, so
// GetParam must not be called in them; each test chooses its own compression.
class SearchQueryErrorTest : public SearchQueryTest {};

TEST_F(SearchQueryErrorTest, ReportsWordsThatAreNotInTheModule) {
    Open();
    struct Case {
        std::string query;
        FindMode mode;
        std::string text;
        int closes;
    };
    // A single missing word also closes the progress dialog once, while the other three refusals
    // leave it alone. In the first text the query follows the full stop without a blank.
    const Case cases[] = {
        {"unicorn", FindMode::kIgnoreCase,
         "Word(s) with this search criteria not in this Bible version.unicorn", 1},
        {"earth unicorn", FindMode::kAllWordsAnyOrder,
         "One or more of the word(s) with this search criteria not in this Bible version:  "
         "earth unicorn",
         0},
        {"ea*rth", FindMode::kIgnoreCase,
         "Wild card '*' must be only at the end of any of the words.  ea*rth", 0},
        // Not only the last word: a '*' inside any word is refused.
        {"ea*rth light", FindMode::kAllWordsAnyOrder,
         "Wild card '*' must be only at the end of any of the words.  ea*rth light", 0},
    };
    for (const Case& c : cases) {
        // The reporter and the close counter add up over the whole test, so both are reset before
        // each query to make the counts below belong to that query.
        services_.reporter.messages.clear();
        services_.search.progressDialogCloses = 0;
        EXPECT_EQ(Matches(c.query, c.mode), List{"not prepared"}) << c.query;
        ASSERT_EQ(services_.reporter.messages.size(), 1u) << c.query;
        EXPECT_EQ(services_.reporter.messages[0].text, c.text);
        EXPECT_EQ(services_.reporter.messages[0].caption, "Search...");
        EXPECT_EQ(services_.search.progressDialogCloses, c.closes);
    }
}

TEST_F(SearchQueryErrorTest, WordIndexedModulesFailSilently) {
    Open(8);
    // In compression 5 this same query is reported to the user; here the failed preparation is the
    // whole result.
    EXPECT_EQ(Matches("unicorn", FindMode::kIgnoreCase), List{"not prepared"});
    EXPECT_TRUE(services_.reporter.messages.empty());
}

TEST_F(SearchQueryErrorTest, AllWordsAnyOrderLooksAcrossTheVerseWindow) {
    WordIndexOptions options;
    OpenBible({{1, 1, 1, "alpha one"},
               {1, 1, 2, "beta two"},
               {1, 1, 3, "gamma"},
               {1, 1, 4, "delta"},
               {1, 1, 5, "epsilon beta"}},
              options);
    // The range counts the verses at both ends. "alpha" in 1:1 and "beta" in 1:2 fit a window of
    // 2, and the match is given at the verse that completes it, 1:2. The "beta" in 1:5 is too far
    // from "alpha". "gamma" in 1:3 and "epsilon" in 1:5 span three verses and so need a range of
    // 3.
    EXPECT_EQ(Matches("alpha beta", FindMode::kAllWordsAnyOrder, 2), List{"1 1:2"});
    EXPECT_EQ(Matches("alpha beta", FindMode::kAllWordsAnyOrder, 1), List{});
    EXPECT_EQ(Matches("gamma epsilon", FindMode::kAllWordsAnyOrder, 2), List{});  // three apart
    EXPECT_EQ(Matches("gamma epsilon", FindMode::kAllWordsAnyOrder, 3), List{"1 1:5"});
}

TEST_F(SearchQueryErrorTest, ABookRangePrunesAVerseNavigableDocument) {
    Open(8);
    engine_->SetVerseNavigable(true);
    session_.SetBookRange(40, 66);
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(Matches("the", FindMode::kExact), (List{"40 1:1", "40 1:2"}));
    session_.SetBookRange(1, 1);
    EXPECT_EQ(Matches("The", FindMode::kExact), (List{"1 1:2", "1 2:1"}));
}

TEST(SearchSessionTest, SplitsQueryWordsAndMarksWildcards) {
    SearchSession session;
    // The double blanks make no empty words, which leaves five: "in", "the", "beg", "x" and the
    // long one. A '*' is taken off its word and kept as a mark, per word when it ends the word and
    // for the whole query when it starts one. The last word has 36 characters and comes out at the
    // maximum length.
    session.SplitCopy() = "in  the beg*  *x abcdefghijklmnopqrstuvwxyz0123456789";
    session.SplitQueryWords(0);
    ASSERT_EQ(session.WordCount(), 5u);
    EXPECT_EQ(session.Word(2), "beg");
    EXPECT_TRUE(session.IsWildcard(2));
    EXPECT_EQ(session.Word(3), "x");
    EXPECT_TRUE(session.HasLeadingWildcard());
    EXPECT_EQ(session.Word(4).size(), SearchSession::kMaxWordLength);

    session.SplitCopy() = "a+b [c]";
    // With 1 as the argument, "a+b" loses its sign and becomes the one word "AB" in capitals. The
    // mark for a leading '*' left by the first split must be gone again.
    session.SplitQueryWords(1);
    ASSERT_EQ(session.WordCount(), 2u);
    EXPECT_EQ(session.Word(0), "AB");
    EXPECT_FALSE(session.HasLeadingWildcard());
}

}  // namespace
}  // namespace kel
