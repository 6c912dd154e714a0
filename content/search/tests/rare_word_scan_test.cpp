// Phrases are scanned for their rarest word first, passing over the verses without it. Over the
// sample Bible, every match and every listed hit must be the one the plain scan (every code of
// the query looked at) gives: for words common and rare, in every find mode, for phrases that
// begin in one record and end in the next, and across dictionary ranges.
#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "content/search/tests/search_fixture.h"

namespace kel {
namespace {

using builder::BibleVerse;
using builder::WordIndexOptions;

using Match = std::tuple<std::size_t, std::size_t, std::size_t, std::uint16_t, std::uint16_t,
                         std::uint16_t, std::uint16_t>;

class RecordingMatches : public WordMatchSink {
public:
    explicit RecordingMatches(std::vector<Match>& out) : out_(out) {}
    bool OnMatch(const WordMatch& m) override {
        out_.emplace_back(m.position, m.firstMatch, m.marker, m.book, m.chapter, m.verse, record);
        return true;
    }
    std::uint16_t record = 0;

private:
    std::vector<Match>& out_;
};

// The words of a verse as a query spells them: its letters only, in the text's own case.
std::vector<std::string> QueryWords(std::string_view text) {
    std::vector<std::string> words(1);
    for (const char c : text) {
        if (std::isalpha(static_cast<unsigned char>(c)) != 0) {
            words.back() += c;
        } else if (c == ' ' && !words.back().empty()) {
            words.emplace_back();
        }
    }
    if (words.back().empty()) {
        words.pop_back();
    }
    return words;
}

class RareWordScanTest : public SearchRunFixture {
protected:
    void SetUp() override {
        verses_ = SampleBible();
        if (verses_.empty()) {
            GTEST_SKIP() << "no sample Bible at " << KEL_SAMPLE_BIBLE;
        }
    }

    // Every match of the query against every text record of the document, record by record as
    // a search reads them.
    std::vector<Match> MatchAll(ModuleDocument& document, std::string_view query, FindMode mode,
                                bool rareFirst) {
        std::unique_ptr<SearchEngine>& made = matchEngines_[&document];
        if (!made) {
            made = std::make_unique<SearchEngine>(document);
            made->SetSearchSession(&matchSession_);
            made->SetReportErrors(false);
            made->SetVerseNavigable(true);
        }
        SearchEngine& engine = *made;
        matchSession_.SetFindText(std::string(query));
        matchSession_.SetMode(mode);
        matchSession_.SetBookRange(1, 85);
        engine.SetRarestWordFirst(rareFirst);
        const ModuleHeader& header = document.HeaderValues();
        const bool indexed = document.IsWordIndexed();
        std::vector<Match> matches;
        RecordingMatches sink(matches);
        engine.BeginMatching();
        bool prepared = false;
        for (std::uint16_t r = 0; r < header.textRecordCount; ++r) {
            const int range = engine.CurrentRange();
            EXPECT_TRUE(engine.LoadDictionaries(
                document.FileName(), indexed ? header.firstDictionaryRecord : 3, indexed ? r : 0));
            if (r == 0 || range != engine.CurrentRange()) {
                prepared = engine.PrepareQuery();
            }
            if (!prepared) {
                continue;
            }
            sink.record = static_cast<std::uint16_t>(header.firstTextRecord + r);
            EXPECT_TRUE(engine.LoadTextRecord(sink.record));
            if (indexed) {
                engine.SearchDocumentRecord(SearchEngine::kModeList, engine.LoadedRecordBytes(),
                                            sink);
            } else {
                engine.SearchVerseRecord(SearchEngine::kModeList, engine.LoadedRecordBytes(),
                                         sink);
            }
        }
        return matches;
    }

    // The listing search's lines and hit table.
    std::vector<std::string> List(ModuleDocument& document, std::string_view query,
                                  FindMode mode, bool rareFirst) {
        sink_ = RecordingSink{};
        session_.SetFindText(std::string(query));
        session_.SetMode(mode);
        session_.SetBookRange(1, 85);
        engines_.EngineOf(document).SetRarestWordFirst(rareFirst);
        RunList(document);
        std::vector<std::string> out = sink_.lines;
        for (std::size_t i = 0; i < SearchSession::kHitTableSize; ++i) {
            const SearchHit& hit = session_.Hit(i);
            out.push_back(std::to_string(hit.record) + ":" + std::to_string(hit.offset));
        }
        return out;
    }

    // The queries, each with the modes it is matched in: a table of words common and rare in
    // every mode, and phrases of two and three words taken from verses all through the Bible
    // (so that some lie at record ends).
    struct Query {
        std::string text;
        std::vector<FindMode> modes;
    };
    std::vector<Query> Queries() const {
        const std::vector<FindMode> every = {FindMode::kExact, FindMode::kIgnoreCase,
                                             FindMode::kAllWordsAnyOrder};
        std::vector<Query> queries;
        for (const std::string_view text : {
            "light",          "Methuselah",         "the",
            "the living God", "living God",         "the LORD",
            "and the",        "of the",             "the the",
            "in the beginning", "LORD God",         "Jesus Christ",
            "son of man",     "Son of Man",         "faith hope love",
            "Lord's",         "liv* God",           "the king of",
            "unicorn horn",   "and and and",        "God God",
            "the of",         "Israel the",         "said to him"}) {
            queries.push_back(Query{std::string(text), every});
        }
        for (std::size_t v = 7; v < verses_.size(); v += 3001) {
            const std::vector<std::string> words = QueryWords(verses_[v].text);
            for (const std::size_t length : {2u, 3u}) {
                if (words.size() < length) {
                    continue;
                }
                // The verse's first words, its last, and some in its middle.
                for (const std::size_t at :
                     {std::size_t{0}, words.size() - length, (words.size() - length) / 2}) {
                    std::string query;
                    for (std::size_t i = 0; i < length; ++i) {
                        query += (i > 0 ? " " : "") + words[at + i];
                    }
                    queries.push_back(Query{query, {FindMode::kIgnoreCase}});
                }
            }
        }
        return queries;
    }

    std::vector<BibleVerse> verses_;
    SearchSession matchSession_;
    std::map<const ModuleDocument*, std::unique_ptr<SearchEngine>> matchEngines_;
};

TEST_F(RareWordScanTest, EveryMatchIsThePlainScansOne) {
    WordIndexOptions five;
    five.compression = 5;
    WordIndexOptions eight;
    eight.compression = 8;
    // Small records, so that many verses run on into the next record, and several dictionary
    // ranges.
    WordIndexOptions small;
    small.compression = 8;
    small.recordSize = 700;
    small.recordsPerRange = 400;
    const auto stored5 = WriteBible(verses_, five, "Sample5.pdb");
    const auto stored8 = WriteBible(verses_, eight, "Sample8.pdb");
    const auto small8 = WriteBible(verses_, small, "Small8.pdb");
    ASSERT_GT(small8->HeaderValues().textRecordCount, 3000u);

    const std::vector<Query> queries = Queries();
    ASSERT_GT(queries.size(), 100u);
    std::size_t phrasesFound = 0;
    std::size_t acrossRecords = 0;
    for (ModuleDocument* document : {stored5.get(), stored8.get(), small8.get()}) {
        for (const Query& query : queries) {
            for (const FindMode mode : query.modes) {
                const std::vector<Match> plain = MatchAll(*document, query.text, mode, false);
                EXPECT_EQ(MatchAll(*document, query.text, mode, true), plain)
                    << query.text << " in " << document->FileName() << ", mode "
                    << static_cast<int>(mode);
                if (query.text.find(' ') != std::string::npos && !plain.empty()) {
                    ++phrasesFound;
                }
                for (const Match& match : plain) {
                    if (std::get<1>(match) == WordMatch::kEarlier) {
                        ++acrossRecords;
                    }
                }
            }
        }
    }
    // The table found phrases, and some of them begin in a record before the one they end in.
    EXPECT_GT(phrasesFound, 250u);
    EXPECT_GT(acrossRecords, 20u);
}

TEST_F(RareWordScanTest, EveryListedHitIsThePlainScansOne) {
    WordIndexOptions five;
    five.compression = 5;
    WordIndexOptions small;
    small.compression = 8;
    small.recordSize = 700;
    const auto stored5 = WriteBible(verses_, five, "Sample5.pdb");
    const auto small8 = WriteBible(verses_, small, "Small8.pdb");
    for (ModuleDocument* document : {stored5.get(), small8.get()}) {
        for (const std::string_view query :
             {"the living God", "and the", "son of man", "Yahweh your God", "in the"}) {
            const std::vector<std::string> plain =
                List(*document, query, FindMode::kIgnoreCase, false);
            EXPECT_GT(plain.size(), SearchSession::kHitTableSize + 10) << query;
            EXPECT_EQ(List(*document, query, FindMode::kIgnoreCase, true), plain)
                << query << " in " << document->FileName();
        }
    }
}

}  // namespace
}  // namespace kel
