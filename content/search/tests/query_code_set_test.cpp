// The query code set: membership, the query words of a code, and the scans of compression-8
// units and compression-5 bytes, compared with an item-by-item reading of the same text.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "content/search/query_code_set.h"
#include "store/format/word_index.h"

namespace kel {
namespace {

using Entry = QueryCodeSet::Entry;

std::vector<std::uint8_t> Units(const std::vector<std::uint16_t>& units) {
    std::vector<std::uint8_t> bytes;
    for (const std::uint16_t unit : units) {
        bytes.push_back(static_cast<std::uint8_t>(unit >> 8));
        bytes.push_back(static_cast<std::uint8_t>(unit & 0xFF));
    }
    return bytes;
}

// What NextStop gives, unit by unit.
std::size_t ExpectedStop(const std::vector<std::uint8_t>& text, std::size_t from,
                         const std::vector<std::uint32_t>& codes, bool blankBit) {
    for (std::size_t i = from; i < text.size() / 2; ++i) {
        const auto unit = static_cast<std::uint16_t>(text[i * 2] << 8 | text[i * 2 + 1]);
        const std::uint32_t code = blankBit ? unit & 0x7FFF : unit;
        if ((unit >> 8) == 0 || code == 0 ||
            std::find(codes.begin(), codes.end(), code) != codes.end()) {
            return i;
        }
    }
    return text.size() / 2;
}

TEST(QueryCodeSetTest, HoldsItsCodesAndTheirColumns) {
    QueryCodeSet set;
    const std::vector<Entry> entries = {{700, 1}, {701, 2}, {700, 4}, {0, 8}, {900, 0}};
    set.Assign(entries, false);
    EXPECT_TRUE(set.Contains(700));
    EXPECT_TRUE(set.Contains(701));
    EXPECT_TRUE(set.Contains(0));     // the empty places
    EXPECT_FALSE(set.Contains(900));  // in no column
    EXPECT_FALSE(set.Contains(702));
    EXPECT_EQ(set.Columns(700), 5);
    EXPECT_EQ(set.Columns(701), 2);
    EXPECT_EQ(set.Columns(0), 8);
    EXPECT_EQ(set.Columns(702), 0);
    set.Assign({}, false);
    EXPECT_FALSE(set.Contains(700));
    EXPECT_TRUE(set.Contains(0));
}

// Sets of every size up to past the entries a set keeps, of codes that share hash places (a
// narrow range and multiples of 256) and codes past 16 bits, asked for every code against the
// columns of the entries kept (the first 101 in some column).
TEST(QueryCodeSetTest, ColumnsAreThoseOfTheKeptEntries) {
    std::mt19937 random(11);
    for (const std::size_t count : {1u, 2u, 16u, 60u, 101u, 102u, 140u}) {
        SCOPED_TRACE(count);
        std::vector<Entry> entries;
        for (std::size_t i = 0; i < count; ++i) {
            const auto pick = static_cast<std::uint32_t>(random());
            std::uint32_t code = 0;
            switch (pick % 3) {
                case 0:
                    code = 500 + pick / 3 % 40;
                    break;
                case 1:
                    code = pick / 3 % 64 * 256;
                    break;
                default:
                    code = 0x10000 + pick / 3 % 8;
                    break;
            }
            const auto columns =
                static_cast<std::uint16_t>(pick % 4 == 0 ? 0 : 1u << (pick >> 8) % 16);
            entries.push_back(Entry{code, columns});
        }
        QueryCodeSet set;
        set.Assign(entries, false);
        std::vector<std::uint32_t> asked = {0, 1, 255, 499, 540, 0xFFFF, 0x10008};
        for (const Entry& entry : entries) {
            asked.push_back(entry.code);
        }
        for (const std::uint32_t code : asked) {
            std::uint16_t expected = 0;
            std::size_t kept = 0;
            for (const Entry& entry : entries) {
                if (entry.columns == 0 || kept == 101) {
                    continue;
                }
                ++kept;
                if (entry.code == code) {
                    expected = static_cast<std::uint16_t>(expected | entry.columns);
                }
            }
            EXPECT_EQ(set.Columns(code), expected) << code;
        }
    }
}

// Random texts of codes and markers, for sets compared eight or sixteen units at a time and for
// larger ones tested code by code, with and without the blank bit, from every start.
TEST(QueryCodeSetTest, ScansStopWhereAUnitByUnitReadingStops) {
    std::mt19937 random(7);
    for (const std::size_t codeCount : {1u, 2u, 4u, 7u, 8u, 15u, 16u, 30u}) {
        for (const auto& [blankBit, wide] :
             {std::pair{false, false}, {true, false}, {false, true}, {true, true}}) {
            SCOPED_TRACE(std::to_string(codeCount) + (blankBit ? " with blank bit" : "") +
                         (wide ? " wide" : ""));
            std::vector<std::uint32_t> codes;
            std::vector<Entry> entries;
            for (std::size_t i = 0; i < codeCount; ++i) {
                codes.push_back(300 + static_cast<std::uint32_t>(i) * 37);
                entries.push_back(Entry{codes.back(), 1});
            }
            QueryCodeSet set;
            set.SetWideComparisons(wide);
            set.Assign(entries, blankBit);
            for (int round = 0; round < 60; ++round) {
                std::vector<std::uint16_t> units;
                const std::size_t length = random() % 90;
                while (units.size() < length) {
                    switch (random() % 12) {
                        case 0:  // a verse marker, its chapter now and then 0
                            units.push_back(static_cast<std::uint16_t>(1 + random() % 66));
                            units.push_back(static_cast<std::uint16_t>(
                                random() % 8 == 0 ? random() % 0x100 : 0x0101 + random() % 0x3000));
                            break;
                        case 1:  // a query code, perhaps with the blank bit
                            units.push_back(static_cast<std::uint16_t>(
                                codes[random() % codes.size()] | (random() % 2) * 0x8000));
                            break;
                        case 2:  // code 0 with the blank bit
                            units.push_back(0x8000);
                            break;
                        default:
                            units.push_back(static_cast<std::uint16_t>(0x0200 + random() % 0x7000));
                    }
                }
                std::vector<std::uint8_t> text = Units(units);
                if (random() % 3 == 0) {
                    text.push_back(0x41);  // an odd byte, which no unit holds
                }
                std::vector<bool> itemStarts(units.size() + 1, false);
                for (std::size_t i = 0; i < units.size(); i += (units[i] >> 8) == 0 ? 2 : 1) {
                    itemStarts[i] = true;
                }
                itemStarts[units.size()] = true;
                for (std::size_t from = 0; from <= units.size(); ++from) {
                    ASSERT_EQ(set.NextStop(text, from), ExpectedStop(text, from, codes, blankBit))
                        << "from " << from;
                    // NextCandidate: the markers passed over and the code it stops at.
                    QueryCodeSet::Candidate expected;
                    std::size_t i = from;
                    while ((i = ExpectedStop(text, i, codes, blankBit)) < text.size() / 2 &&
                           text[i * 2] == 0) {
                        ++expected.markers;
                        expected.lastMarker = i;
                        i = std::min(i + 2, text.size() / 2);
                    }
                    const QueryCodeSet::Candidate candidate = set.NextCandidate(text, from);
                    ASSERT_EQ(candidate.at, i) << "from " << from;
                    EXPECT_EQ(candidate.markers, expected.markers);
                    EXPECT_EQ(candidate.lastMarker, expected.lastMarker);
                    // NextPlace, from an item's start: the same code, and the last marker.
                    if (set.ComparesCodes() && itemStarts[from]) {
                        const QueryCodeSet::Candidate place = set.NextPlace(text, from);
                        ASSERT_EQ(place.at, i) << "from " << from;
                        EXPECT_EQ(place.markers, std::min<std::size_t>(expected.markers, 1));
                        if (expected.markers > 0) {
                            EXPECT_EQ(place.lastMarker, expected.lastMarker);
                        }
                    }
                }
            }
        }
    }
}

TEST(QueryCodeSetTest, AMarkerCutShortByTheEndOfTheTextEndsTheScan) {
    QueryCodeSet set;
    const std::vector<Entry> entries = {{500, 1}};
    set.Assign(entries, false);
    const std::vector<std::uint8_t> text = Units({0x0003, 0x0101, 0x0004, 0x0900, 0x0005});
    const QueryCodeSet::Candidate candidate = set.NextCandidate(text, 0);
    EXPECT_EQ(candidate.at, 5u);
    EXPECT_EQ(candidate.markers, 3u);
    EXPECT_EQ(candidate.lastMarker, 4u);
}

// Random compression-5 texts, in both code widths, from every item start: the scan stops where
// reading item by item first meets a query code or an item the text ends inside.
TEST(QueryCodeSetTest, ScannedTextScansStopWhereAnItemByItemReadingStops) {
    namespace word_index = format::word_index;
    std::mt19937 random(11);
    for (const bool mode256 : {false, true}) {
        SCOPED_TRACE(mode256 ? "256 mode" : "128 mode");
        // One-byte codes below 128 and two-byte ones from 32769 on, or two-byte codes from 257 on;
        // no code has a low byte of 0.
        const auto randomCode = [&] {
            auto code = static_cast<std::uint32_t>(
                mode256 || random() % 2 == 0 ? 0x0101 + random() % 0xFEFF : 1 + random() % 127);
            if (!mode256 && code >= word_index::kCode128) {
                code |= word_index::kBlankBit;
            }
            return static_cast<std::uint16_t>((code & 0xFF) == 0 ? code | 1 : code);
        };
        std::vector<std::uint32_t> codes;
        std::vector<Entry> entries;
        for (int n = 0; n < 4; ++n) {
            codes.push_back(randomCode());
            entries.push_back(Entry{codes.back(), 1});
        }
        QueryCodeSet set;
        set.Assign(entries, false);
        for (int round = 0; round < 200; ++round) {
            std::vector<std::uint8_t> text;
            ByteWriter out(text);
            std::vector<std::size_t> starts;
            const std::size_t items = random() % 40;
            for (std::size_t n = 0; n < items; ++n) {
                starts.push_back(text.size());
                switch (random() % 8) {
                    case 0:
                        word_index::VerseMarker{static_cast<std::uint8_t>(1 + random() % 66),
                                                static_cast<std::uint8_t>(1 + random() % 150),
                                                static_cast<std::uint8_t>(1 + random() % 176)}
                            .Write(out);
                        break;
                    case 1:
                        word_index::WriteScannedCode(
                            out, static_cast<std::uint16_t>(codes[random() % codes.size()]),
                            mode256);
                        break;
                    default:
                        word_index::WriteScannedCode(out, randomCode(), mode256);
                }
            }
            if (random() % 3 == 0 && !text.empty()) {
                text.pop_back();  // the last item cut short
            }
            starts.push_back(text.size());
            for (const std::size_t from : starts) {
                QueryCodeSet::ScannedCandidate expected;
                ByteReader in(text, from);
                std::size_t at = from;
                while (const auto item = word_index::ReadScannedItem(in, mode256)) {
                    if (item->marker) {
                        ++expected.markers;
                        expected.lastMarker = at;
                        expected.codes = 0;
                    } else if (set.Contains(item->code)) {
                        break;
                    } else {
                        ++expected.codes;
                    }
                    at = in.Position();
                }
                expected.at = at;
                const QueryCodeSet::ScannedCandidate candidate =
                    set.NextScannedCandidate(text, from, mode256);
                ASSERT_EQ(candidate.at, expected.at) << "from " << from;
                EXPECT_EQ(candidate.markers, expected.markers);
                EXPECT_EQ(candidate.lastMarker, expected.lastMarker);
                EXPECT_EQ(candidate.codes, expected.codes);
            }
        }
    }
}

// Random compression-5 bytes, the codes' bytes among them now and then (and one of them alone,
// or the two of a code apart): from every start, the first place of a code is where a byte by
// byte reading finds it, however many places a group tests.
TEST(QueryCodeSetTest, TwoByteCodesAreFoundWhereAByteByByteReadingFindsThem) {
    std::mt19937 random(11);
    for (const std::size_t codeCount : {1u, 3u, 16u}) {
        std::vector<std::uint16_t> codes;
        for (std::size_t i = 0; i < codeCount; ++i) {
            codes.push_back(static_cast<std::uint16_t>(0x8101 + i * 0x0203));
        }
        for (int round = 0; round < 40; ++round) {
            std::vector<std::uint8_t> text;
            const std::size_t length = random() % 200;
            while (text.size() < length) {
                const std::uint16_t code = codes[random() % codes.size()];
                switch (random() % 10) {
                    case 0:  // a code
                        text.push_back(static_cast<std::uint8_t>(code >> 8));
                        text.push_back(static_cast<std::uint8_t>(code & 0xFF));
                        break;
                    case 1:  // its lead byte alone
                        text.push_back(static_cast<std::uint8_t>(code >> 8));
                        break;
                    case 2:  // its second byte alone
                        text.push_back(static_cast<std::uint8_t>(code & 0xFF));
                        break;
                    default:
                        text.push_back(static_cast<std::uint8_t>(random() % 256));
                }
            }
            for (std::size_t from = 0; from <= text.size(); ++from) {
                std::size_t expected = from;
                while (expected + 1 < text.size() &&
                       std::find(codes.begin(), codes.end(),
                                 static_cast<std::uint16_t>(text[expected] << 8 |
                                                            text[expected + 1])) == codes.end()) {
                    ++expected;
                }
                if (expected + 1 >= text.size()) {
                    expected = text.size();
                }
                for (const bool wide : {false, true}) {
                    ASSERT_EQ(QueryCodeSet::FindTwoByteCode(text, from, codes, wide), expected)
                        << "from " << from << (wide ? " wide" : "");
                }
            }
        }
    }
}

}  // namespace
}  // namespace kel
