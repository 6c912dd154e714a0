// Phrases are scanned for their rarest word first, passing over the verses without it, and
// compression-5 records without a code a hit needs are passed over whole; a search scans its
// records where a read of many at once put them. Over the sample Bible, every match, the verse
// each record's scan ends in and every listed hit must be the plain scan's (every code of every
// record looked at, each record read alone): for words common and rare, in every find mode, for
// phrases that begin in one record and end in the next, and across dictionary ranges.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <memory>
#include <random>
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

constexpr std::size_t kEndOfRecord = static_cast<std::size_t>(-1);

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

// Matches one record with the quick engine and with the plain-scan one (indexed: as
// compression-8 units); expects the same matches and the same verse at the end. The plain
// scan's match count.
std::size_t MatchBoth(SearchEngine& quick, SearchEngine& plain, ByteSpan record, bool indexed,
                      const std::string& what) {
    std::vector<Match> quickMatches;
    std::vector<Match> plainMatches;
    RecordingMatches quickSink(quickMatches);
    RecordingMatches plainSink(plainMatches);
    for (auto [engine, sink] : {std::pair{&quick, &quickSink}, std::pair{&plain, &plainSink}}) {
        if (indexed) {
            engine->SearchDocumentRecord(SearchEngine::kModeList, record, *sink);
        } else {
            engine->SearchVerseRecord(SearchEngine::kModeList, record, *sink);
        }
    }
    EXPECT_EQ(quickMatches, plainMatches) << what;
    EXPECT_EQ(std::make_tuple(quick.Book(), quick.Chapter(), quick.Verse()),
              std::make_tuple(plain.Book(), plain.Chapter(), plain.Verse()))
        << what;
    return plainMatches.size();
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
        engine.SetPlainScan(!rareFirst);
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
            // The verse each record's scan ends in, which the next record's first codes are
            // matched in when it does not begin with a marker.
            matches.emplace_back(kEndOfRecord, 0, 0, engine.Book(), engine.Chapter(),
                                 engine.Verse(), sink.record);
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
        engines_.EngineOf(document).SetPlainScan(!rareFirst);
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
        const std::vector<FindMode> every = {FindMode::kIgnoreCase, FindMode::kAllWordsAnyOrder};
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
        bool exact = false;
        for (std::size_t v = 7; v < verses_.size(); v += 5003) {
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
                    exact = !exact;
                    queries.push_back(
                        Query{query, {exact ? FindMode::kExact : FindMode::kIgnoreCase}});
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
    // Compression 8 in small records, so that many verses run on into the next record, and in
    // several dictionary ranges.
    WordIndexOptions small;
    small.compression = 8;
    small.recordSize = 700;
    small.recordsPerRange = 400;
    const auto stored5 = WriteBible(verses_, five, "Sample5.pdb");
    const auto small8 = WriteBible(verses_, small, "Small8.pdb");
    ASSERT_GT(small8->HeaderValues().textRecordCount, 3000u);

    const std::vector<Query> queries = Queries();
    ASSERT_GT(queries.size(), 50u);
    std::size_t phrasesFound = 0;
    std::size_t acrossRecords = 0;
    for (ModuleDocument* document : {stored5.get(), small8.get()}) {
        for (const Query& query : queries) {
            for (const FindMode mode : query.modes) {
                const std::vector<Match> plain = MatchAll(*document, query.text, mode, false);
                EXPECT_EQ(MatchAll(*document, query.text, mode, true), plain)
                    << query.text << " in " << document->FileName() << ", mode "
                    << static_cast<int>(mode);
                if (query.text.find(' ') != std::string::npos &&
                    std::any_of(plain.begin(), plain.end(), [](const Match& match) {
                        return std::get<0>(match) != kEndOfRecord;
                    })) {
                    ++phrasesFound;
                }
                for (const Match& match : plain) {
                    if (std::get<0>(match) != kEndOfRecord &&
                        std::get<1>(match) == WordMatch::kEarlier) {
                        ++acrossRecords;
                    }
                }
            }
        }
    }
    // The table found phrases, and some of them begin in a record before the one they end in.
    EXPECT_GT(phrasesFound, 80u);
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

// A compression-5 record without the codes a hit needs is passed over, and the verse its scan
// ends in is found from its end; in a record with them, the verses before that of each place
// holding one are. Records of random items (markers of every byte value, one- and two-byte
// codes, the needed ones among them now and then, the last item cut short or not) must give the
// matches and end in the verse a scan of every code gives and ends in.
TEST_F(RareWordScanTest, RecordsOfRandomItemsAreMatchedAsThePlainScanMatchesThem) {
    WordIndexOptions five;
    five.compression = 5;
    const auto stored5 = WriteBible(verses_, five, "Sample5.pdb");
    SearchSession session;
    session.SetBookRange(1, 85);
    SearchEngine quick(*stored5);
    SearchEngine plain(*stored5);
    plain.SetPlainScan(true);
    std::mt19937 random(15);
    const auto below = [&](std::uint32_t n) {
        return static_cast<std::uint8_t>(
            std::uniform_int_distribution<std::uint32_t>(0, n - 1)(random));
    };
    for (const std::string_view query : {"Methuselah", "Methuselah lived"}) {
        session.SetFindText(std::string(query));
        for (SearchEngine* engine : {&quick, &plain}) {
            engine->SetSearchSession(&session);
            ASSERT_TRUE(engine->LoadDictionaries(stored5->FileName(), 3, 0));
            ASSERT_TRUE(engine->PrepareQuery());
        }
        std::vector<std::uint16_t> codes;
        for (std::size_t column = 0; column < 2; ++column) {
            for (const std::uint32_t code : plain.CodeColumn(column)) {
                if (code != 0) {
                    ASSERT_GE(code, 128u) << "a word of a two-byte code";
                    codes.push_back(static_cast<std::uint16_t>(code));
                }
            }
        }
        std::size_t passedOver = 0;
        std::size_t hits = 0;
        for (int round = 0; round < 3000; ++round) {
            std::vector<std::uint8_t> record;
            const int items = below(60);
            for (int i = 0; i < items; ++i) {
                switch (below(9)) {
                    case 0:
                    case 1:  // a marker, its bytes often those of one-byte codes
                        record.push_back(0);
                        for (int k = 0; k < 3; ++k) {
                            record.push_back(below(2) == 0 ? below(128) : below(255) + 1);
                        }
                        break;
                    case 2:
                    case 3:
                        record.push_back(below(127) + 1);
                        break;
                    case 4: {
                        const std::uint16_t code =
                            codes[below(static_cast<std::uint32_t>(codes.size()))];
                        const auto lead = static_cast<std::uint8_t>(code >> 8);
                        const auto second = static_cast<std::uint8_t>(code);
                        const int kind = round % 3 == 0 ? 0 : below(3);
                        if (kind == 0) {
                            record.insert(record.end(), {lead, second});
                        } else if (kind == 1) {
                            // Its bytes, but across two items: no code of the query.
                            record.insert(record.end(), {static_cast<std::uint8_t>(128 + below(128)),
                                                         lead, second});
                            if (second >= 128) {
                                record.push_back(below(255) + 1);
                            }
                        } else {
                            record.insert(record.end(), {0, below(128), lead, second});  // a marker's
                        }
                        break;
                    }
                    default:
                        record.push_back(static_cast<std::uint8_t>(128 + below(128)));
                        record.push_back(below(255) + 1);
                        break;
                }
            }
            record.resize(record.size() - std::min<std::size_t>(record.size(), below(3)));
            bool holdsCode = false;
            for (std::size_t i = 0; i + 1 < record.size(); ++i) {
                const auto pair = static_cast<std::uint16_t>(record[i] << 8 | record[i + 1]);
                holdsCode = holdsCode || std::find(codes.begin(), codes.end(), pair) != codes.end();
            }
            passedOver += holdsCode ? 0 : 1;
            quick.SetReference(7, 8, 9);
            plain.SetReference(7, 8, 9);
            hits += MatchBoth(quick, plain, ByteSpan(record), false,
                              std::string(query) + ", round " + std::to_string(round));
        }
        EXPECT_GT(passedOver, 200u) << query;
        EXPECT_GT(hits, 100u) << query;
    }
}

// Outside "All Words Any Order" a compression-8 scan finds its candidates by comparing units
// alone: a unit holding a code is a code when the run of units with a 0 lead byte before it pairs
// up into whole markers, and the verse it lies in opens at the last marker found backwards from
// it. Runs of random records (markers whose second unit holds a code of the query or opens with
// a 0 byte, the query's codes with and without the blank bit, other codes, units 0, a record cut
// short inside a marker, which the next record then goes on from) must give the matches and end
// in the verses that a scan of every unit gives.
TEST_F(RareWordScanTest, IndexedRecordsOfRandomUnitsAreMatchedAsThePlainScanMatchesThem) {
    WordIndexOptions eight;
    eight.compression = 8;
    const auto stored8 = WriteBible(verses_, eight, "Sample8.pdb");
    const std::uint16_t dictionary = stored8->HeaderValues().firstDictionaryRecord;
    SearchSession session;
    session.SetBookRange(1, 85);
    SearchEngine quick(*stored8);
    SearchEngine plain(*stored8);
    plain.SetPlainScan(true);
    std::mt19937 random(8);
    const auto below = [&](std::uint32_t n) {
        return static_cast<std::uint16_t>(
            std::uniform_int_distribution<std::uint32_t>(0, n - 1)(random));
    };
    const std::vector<std::pair<std::string_view, FindMode>> queries = {
        {"light", FindMode::kIgnoreCase},
        {"Methuselah", FindMode::kExact},
        {"the living God", FindMode::kIgnoreCase},
        {"living God", FindMode::kExact}};
    for (const auto& [query, mode] : queries) {
        session.SetFindText(std::string(query));
        session.SetMode(mode);
        for (SearchEngine* engine : {&quick, &plain}) {
            engine->SetSearchSession(&session);
            engine->SetVerseNavigable(true);
            ASSERT_TRUE(engine->LoadDictionaries(stored8->FileName(), dictionary, 0));
            ASSERT_TRUE(engine->PrepareQuery());
        }
        std::vector<std::uint16_t> codes;
        for (std::size_t column = 0; column < 3; ++column) {
            for (const std::uint32_t code : plain.CodeColumn(column)) {
                if (code != 0) {
                    ASSERT_GE(code, 256u) << "a code that opens no marker";
                    codes.push_back(static_cast<std::uint16_t>(code));
                }
            }
        }
        const bool blankBit = format::word_index::HasBlankBit(plain.DictionaryKind());
        const auto code = [&] {
            const std::uint16_t unit = codes[below(static_cast<std::uint32_t>(codes.size()))];
            return blankBit && below(2) == 0 ? static_cast<std::uint16_t>(unit | 0x8000) : unit;
        };
        std::size_t hits = 0;
        std::size_t cutInMarker = 0;
        for (int round = 0; round < 600; ++round) {
            quick.SetReference(7, 8, 9);
            plain.SetReference(7, 8, 9);
            quick.BeginMatching();
            plain.BeginMatching();
            // A few records in a row, matched as one search matches them.
            for (int part = 0; part < 4; ++part) {
                std::vector<std::uint16_t> units;
                const int items = below(90);
                for (int i = 0; i < items; ++i) {
                    switch (below(10)) {
                        case 0:
                        case 1: {  // a marker, its book often outside the range
                            units.push_back(below(2) == 0 ? below(90) : below(256));
                            const int second = below(4);
                            units.push_back(second == 0   ? code()
                                            : second == 1 ? below(256)
                                                          : below(65536));
                            break;
                        }
                        case 2:
                        case 3:
                        case 4:
                            units.push_back(code());
                            break;
                        case 5:
                            units.push_back(below(3) == 0 ? 0x8000 : 0);
                            break;
                        default:
                            units.push_back(static_cast<std::uint16_t>(256 + below(65280)));
                            break;
                    }
                }
                units.resize(units.size() - std::min<std::size_t>(units.size(), below(2)));
                std::vector<std::uint8_t> record;
                for (const std::uint16_t unit : units) {
                    record.push_back(static_cast<std::uint8_t>(unit >> 8));
                    record.push_back(static_cast<std::uint8_t>(unit));
                }
                if (below(8) == 0) {
                    record.push_back(static_cast<std::uint8_t>(below(256)));  // half a unit
                }
                cutInMarker += !record.empty() && record.size() >= 2 &&
                                       record[(record.size() / 2 - 1) * 2] == 0
                                   ? 1
                                   : 0;
                hits += MatchBoth(quick, plain, ByteSpan(record), true,
                                  std::string(query) + ", round " + std::to_string(round));
            }
        }
        EXPECT_GT(hits, 100u) << query;
        EXPECT_GT(cutInMarker, 100u) << query;
    }
}

}  // namespace
}  // namespace kel
