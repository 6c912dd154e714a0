#include "content/search/query_code_set.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <type_traits>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define KEL_WIDE_UNITS 1
#endif

#include "store/format/word_index.h"

namespace kel {
namespace {

// Comparing vectors of units gives a mask per lane.
using LaneMask = std::int16_t __attribute__((vector_size(16)));

constexpr std::uint16_t kBlankBitCodeMask = 0x7FFF;
constexpr std::uint16_t kMarkerLeadMask = 0xFF00;

// A big-endian unit as its two bytes load into a 16-bit lane on this machine.
constexpr std::uint16_t AsLoaded(std::uint16_t unit) {
    if constexpr (std::endian::native == std::endian::little) {
        return static_cast<std::uint16_t>((unit >> 8) | (unit << 8));
    } else {
        return unit;
    }
}

template <typename Units>
Units Broadcast(std::uint16_t value) {
    Units lanes{};
    for (std::size_t i = 0; i < sizeof(Units) / sizeof(std::uint16_t); ++i) {
        lanes[i] = value;
    }
    return lanes;
}

// The lanes of a comparison's mask that are set, as bits: lane n at bit n * kLaneStride.
#if defined(__SSE2__)
constexpr unsigned kLaneStride = 2;
inline std::uint32_t LaneBits(LaneMask mask) {
    // A bit per byte; the even ones are the lanes'.
    return static_cast<std::uint32_t>(_mm_movemask_epi8(std::bit_cast<__m128i>(mask))) & 0x5555u;
}
#else
constexpr unsigned kLaneStride = 1;
inline std::uint32_t LaneBits(LaneMask mask) {
    std::uint32_t bits = 0;
    for (std::size_t n = 0; n < sizeof(LaneMask) / sizeof(std::int16_t); ++n) {
        bits |= static_cast<std::uint32_t>(mask[n] & 1) << n;
    }
    return bits;
}
#endif

// The first unit from i on, eight at a time, whose code (its masked unit) equals one of the
// first Count codes or, with Leads, that opens a marker; where the last whole group of eight
// ends when there is none. Without Leads the comparison with code 0, the first, stops at a unit
// 0 as well.
template <std::size_t Count, bool Leads, typename Units>
std::size_t CompareGroups(ByteSpan text, std::size_t i, std::span<const Units> codes,
                          Units codeMask, Units leadMask) {
    constexpr std::size_t kLanes = sizeof(Units) / sizeof(std::uint16_t);
    const std::size_t units = text.size() / 2;
    const auto stops = [&](std::size_t at) {
        Units lanes;
        std::memcpy(&lanes, text.data() + at * 2, sizeof lanes);
        const Units masked = lanes & codeMask;
        LaneMask stop = masked == codes[0];
        for (std::size_t k = 1; k < Count; ++k) {
            stop |= masked == codes[k];
        }
        if constexpr (Leads) {
            stop |= (lanes & leadMask) == Units{};
        }
        return stop;
    };
    // Most groups hold no stop: four are tested at once, and the one with the stop found below.
    constexpr std::size_t kBlock = 4 * kLanes;
    for (; i + kBlock <= units; i += kBlock) {
        if (LaneBits(stops(i) | stops(i + kLanes) | stops(i + 2 * kLanes) |
                     stops(i + 3 * kLanes)) != 0) {
            break;
        }
    }
    for (; i + kLanes <= units; i += kLanes) {
        if (const std::uint32_t bits = LaneBits(stops(i)); bits != 0) {
            return i + static_cast<std::size_t>(std::countr_zero(bits)) / kLaneStride;
        }
    }
    return i;
}

#if defined(KEL_WIDE_UNITS)
// CompareGroups sixteen units at a time, for machines with AVX2; codes and the masks are units
// as they load on this machine.
template <std::size_t Count, bool Leads>
__attribute__((target("avx2"))) std::size_t CompareWideGroups(ByteSpan text, std::size_t i,
                                                              const std::uint16_t* codes,
                                                              std::uint16_t codeMask,
                                                              std::uint16_t leadMask) {
    constexpr std::size_t kLanes = sizeof(__m256i) / sizeof(std::uint16_t);
    const std::size_t units = text.size() / 2;
    // A vector in a struct, which std::array may hold.
    struct Wanted {
        __m256i lanes;
    };
    std::array<Wanted, Count> wanted;
    for (std::size_t k = 0; k < Count; ++k) {
        wanted[k].lanes = _mm256_set1_epi16(static_cast<short>(codes[k]));
    }
    const __m256i mask = _mm256_set1_epi16(static_cast<short>(codeMask));
    const __m256i lead = _mm256_set1_epi16(static_cast<short>(leadMask));
    // The units at unit index at that stop, a mask bit pair each (as _mm256_movemask_epi8 gives
    // them).
    const auto stops = [&](std::size_t at) __attribute__((target("avx2"))) {
        const __m256i lanes =
            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(text.data() + at * 2));
        const __m256i masked = _mm256_and_si256(lanes, mask);
        __m256i stop = _mm256_cmpeq_epi16(masked, wanted[0].lanes);
        for (std::size_t k = 1; k < Count; ++k) {
            stop = _mm256_or_si256(stop, _mm256_cmpeq_epi16(masked, wanted[k].lanes));
        }
        if constexpr (Leads) {
            stop = _mm256_or_si256(
                stop, _mm256_cmpeq_epi16(_mm256_and_si256(lanes, lead), _mm256_setzero_si256()));
        }
        return stop;
    };
    const auto bits = [](__m256i stop) __attribute__((target("avx2"))) {
        return static_cast<std::uint32_t>(_mm256_movemask_epi8(stop));
    };
    for (; i + 2 * kLanes <= units; i += 2 * kLanes) {
        if (bits(_mm256_or_si256(stops(i), stops(i + kLanes))) != 0) {
            break;
        }
    }
    for (; i + kLanes <= units; i += kLanes) {
        if (const std::uint32_t found = bits(stops(i)); found != 0) {
            return i + static_cast<std::size_t>(std::countr_zero(found)) / 2;
        }
    }
    return i;
}
#endif

// NextCandidate eight units at a time from unit i on: the verse markers of a group are counted
// (their second units compared with nothing) up to the first unit that may hold one of the
// first Count codes, which is where the candidate stops (true). Stops without one (false) after
// the last whole group, or at the start of a group in which a marker's second unit itself opens
// with a 0 byte, which a unit-by-unit reading sorts out; secondUnitNext says that the unit at i
// is the second unit of a marker.
template <std::size_t Count, typename Units>
bool CandidateGroups(ByteSpan text, std::size_t& i, bool& secondUnitNext,
                     std::span<const Units> codes, Units codeMask, Units leadMask,
                     QueryCodeSet::Candidate& candidate) {
    constexpr std::size_t kLanes = sizeof(Units) / sizeof(std::uint16_t);
    const std::size_t units = text.size() / 2;
    const Units zero{};
    std::uint32_t allLanes = 0;
    for (std::size_t n = 0; n < kLanes; ++n) {
        allLanes |= 1u << (n * kLaneStride);
    }
    for (; i + kLanes <= units; i += kLanes) {
        Units lanes;
        std::memcpy(&lanes, text.data() + i * 2, sizeof lanes);
        const Units masked = lanes & codeMask;
        LaneMask match = masked == codes[0];
        for (std::size_t k = 1; k < Count; ++k) {
            match |= masked == codes[k];
        }
        const std::uint32_t leads = LaneBits((lanes & leadMask) == zero);
        const std::uint32_t seconds =
            ((leads << kLaneStride) | (secondUnitNext ? 1u : 0u)) & allLanes;
        if ((leads & seconds) != 0) {
            return false;
        }
        const std::uint32_t stops = LaneBits(match) & ~leads & ~seconds;
        const std::uint32_t before =
            stops == 0 ? leads : leads & ((1u << std::countr_zero(stops)) - 1);
        if (before != 0) {
            // A group holds a marker or two: counted bit by bit, without a call to a popcount
            // the machine may lack.
            for (std::uint32_t bits = before; bits != 0; bits &= bits - 1) {
                ++candidate.markers;
            }
            candidate.lastMarker =
                i + (static_cast<std::size_t>(std::bit_width(before)) - 1) / kLaneStride;
        }
        if (stops != 0) {
            candidate.at = i + static_cast<std::size_t>(std::countr_zero(stops)) / kLaneStride;
            return true;
        }
        secondUnitNext = (leads >> ((kLanes - 1) * kLaneStride) & 1) != 0;
    }
    return false;
}

// Calls f with the count of codes a group compares (a std::integral_constant) for a set that
// compares comparedCount codes: the unused places of compared_ repeat code 0, so a group
// compares a fixed count. Not at all for a set tested code by code.
template <typename F>
void WithGroupCount(std::size_t comparedCount, F&& f) {
    if (comparedCount > 8) {
        f(std::integral_constant<std::size_t, 16>{});
    } else if (comparedCount > 4) {
        f(std::integral_constant<std::size_t, 8>{});
    } else if (comparedCount > 2) {
        f(std::integral_constant<std::size_t, 4>{});
    } else if (comparedCount > 0) {
        f(std::integral_constant<std::size_t, 2>{});
    }
}

}  // namespace

bool QueryCodeSet::MachineComparesWide() {
#if defined(KEL_WIDE_UNITS)
    static const bool wide = __builtin_cpu_supports("avx2") != 0;  // asked once
    return wide;
#else
    return false;
#endif
}

void QueryCodeSet::Assign(std::span<const Entry> entries, bool blankBit) {
    bits_ = {};
    blankBit_ = blankBit;
    entryCount_ = 0;
    bits_[0] = 1;
    compared_.fill(Units{});
    comparedUnits_.fill(0);
    comparedCount_ = 1;
    bool compared = true;
    columnPlaces_ = {};
    for (const Entry& entry : entries) {
        if (entry.columns == 0 || entryCount_ == kMaxEntries) {
            continue;
        }
        ++entryCount_;
        for (std::size_t slot = ColumnSlot(entry.code);; slot = (slot + 1) % kColumnSlots) {
            ColumnPlace& place = columnPlaces_[slot];
            if (place.columns == 0 || place.code == entry.code) {
                place.code = entry.code;
                place.columns = static_cast<std::uint16_t>(place.columns | entry.columns);
                break;
            }
        }
        if (Contains(entry.code)) {
            continue;
        }
        bits_[entry.code >> 6] |= std::uint64_t{1} << (entry.code & 63);
        if (comparedCount_ < kMaxComparedCodes) {
            comparedUnits_[comparedCount_] = AsLoaded(static_cast<std::uint16_t>(entry.code));
            compared_[comparedCount_] = Broadcast<Units>(comparedUnits_[comparedCount_]);
            ++comparedCount_;
        } else {
            compared = false;
        }
    }
    if (!compared) {
        comparedCount_ = 0;
    }
    codeMask_ = Broadcast<Units>(AsLoaded(blankBit_ ? kBlankBitCodeMask : 0xFFFF));
    leadMask_ = Broadcast<Units>(AsLoaded(kMarkerLeadMask));
}

std::size_t QueryCodeSet::NextStop(ByteSpan text, std::size_t from) const {
    return FirstStop(text, from, true);
}

std::size_t QueryCodeSet::FirstStop(ByteSpan text, std::size_t from, bool leads) const {
    const std::span<const Units> codes(compared_);
    // Without leads a group stops only at a unit 0 as well, which is code 0 (always held).
    std::size_t i = from;
    WithGroupCount(comparedCount_, [&](auto count) {
        constexpr std::size_t kCount = decltype(count)::value;
#if defined(KEL_WIDE_UNITS)
        if (wide_) {
            const std::uint16_t codeMask = AsLoaded(blankBit_ ? kBlankBitCodeMask : 0xFFFF);
            const std::uint16_t leadMask = AsLoaded(kMarkerLeadMask);
            i = leads ? CompareWideGroups<kCount, true>(text, i, comparedUnits_.data(), codeMask,
                                                        leadMask)
                      : CompareWideGroups<kCount, false>(text, i, comparedUnits_.data(), codeMask,
                                                         leadMask);
            return;
        }
#endif
        i = leads ? CompareGroups<kCount, true>(text, i, codes, codeMask_, leadMask_)
                  : CompareGroups<kCount, false>(text, i, codes, codeMask_, leadMask_);
    });
    const std::size_t units = text.size() / 2;
    for (; i < units; ++i) {
        const auto unit = static_cast<std::uint16_t>((text[i * 2] << 8) | text[i * 2 + 1]);
        if ((leads && (unit >> 8) == 0) || Contains(blankBit_ ? unit & kBlankBitCodeMask : unit)) {
            return i;
        }
    }
    return units;
}

QueryCodeSet::Candidate QueryCodeSet::NextPlace(ByteSpan text, std::size_t from) const {
    const std::size_t units = text.size() / 2;
    const auto zeroLead = [&](std::size_t i) { return text[i * 2] == 0; };
    // Where the run of units with a 0 lead byte that ends just before unit i begins: an item
    // starts there (after a code or a marker's second unit, neither of which opens a marker), so
    // its units pair up into markers from there on.
    const auto runStart = [&](std::size_t i) {
        while (i > from && zeroLead(i - 1)) {
            --i;
        }
        return i;
    };
    std::size_t i = from;
    while ((i = FirstStop(text, i, false)) < units) {
        if (!zeroLead(i) && (i - runStart(i)) % 2 == 0) {
            break;  // a code; otherwise a unit of a marker
        }
        ++i;
    }
    Candidate candidate;
    candidate.at = std::min(i, units);
    std::size_t after = candidate.at;
    while (after > from && !zeroLead(after - 1)) {
        --after;
    }
    if (after > from) {
        // after - 1 is the last unit of a marker, its first or its second.
        const std::size_t start = runStart(after - 1);
        candidate.markers = 1;
        candidate.lastMarker = start + ((after - 1 - start) & ~std::size_t{1});
    }
    return candidate;
}

QueryCodeSet::Candidate QueryCodeSet::NextCandidate(ByteSpan text, std::size_t from) const {
    const std::size_t units = text.size() / 2;
    Candidate candidate;
    std::size_t i = from;
    // Verses are a few dozen units long: the groups pass over their markers rather than stop at
    // each.
    const std::span<const Units> codes(compared_);
    bool secondUnitNext = false;
    bool found = false;
    WithGroupCount(comparedCount_, [&](auto count) {
        found = CandidateGroups<decltype(count)::value>(text, i, secondUnitNext, codes, codeMask_,
                                                        leadMask_, candidate);
    });
    if (found) {
        return candidate;
    }
    if (secondUnitNext) {
        i = std::min(i + 1, units);
    }
    while ((i = NextStop(text, i)) < units && text[i * 2] == 0) {
        ++candidate.markers;
        candidate.lastMarker = i;
        i = std::min(i + 2, units);
    }
    candidate.at = i;
    return candidate;
}

// Where FindTwoByteCode's groups of places stop, sixteen places at a time: at a group that holds
// a place with one of the codes, or where the last whole group ends.
std::size_t FindPairs(ByteSpan text, std::size_t i, std::span<const std::uint16_t> codes) {
    using Bytes = std::uint8_t __attribute__((vector_size(16)));
    constexpr std::size_t kBytes = sizeof(Bytes);
    if (i + kBytes + 1 > text.size()) {
        return i;
    }
    std::array<Bytes, QueryCodeSet::kMaxPairCodes> leads;
    std::array<Bytes, QueryCodeSet::kMaxPairCodes> seconds;
    const std::size_t count = std::min(codes.size(), leads.size());
    for (std::size_t k = 0; k < count; ++k) {
        leads[k] = Bytes{} + static_cast<std::uint8_t>(codes[k] >> 8);
        seconds[k] = Bytes{} + static_cast<std::uint8_t>(codes[k] & 0xFF);
    }
    // The places from at on that hold one of the codes: the bytes there and the bytes after them.
    const auto found = [&](std::size_t at) {
        Bytes here;
        Bytes next;
        std::memcpy(&here, text.data() + at, kBytes);
        std::memcpy(&next, text.data() + at + 1, kBytes);
        Bytes places{};
        for (std::size_t k = 0; k < count; ++k) {
            places |= reinterpret_cast<Bytes>((here == leads[k]) & (next == seconds[k]));
        }
        return places;
    };
    const auto any = [](Bytes places) {
#if defined(__SSE2__)
        return _mm_movemask_epi8(std::bit_cast<__m128i>(places)) != 0;
#else
        std::array<std::uint64_t, 2> halves{};
        std::memcpy(halves.data(), &places, sizeof places);
        return (halves[0] | halves[1]) != 0;
#endif
    };
    // Two groups are tested at once.
    for (; i + 2 * kBytes + 1 <= text.size(); i += 2 * kBytes) {
        if (any(found(i) | found(i + kBytes))) {
            break;
        }
    }
    for (; i + kBytes + 1 <= text.size(); i += kBytes) {
        if (any(found(i))) {
            break;
        }
    }
    return i;
}

#if defined(KEL_WIDE_UNITS)
// FindPairs thirty-two places at a time, for machines with AVX2.
__attribute__((target("avx2"))) std::size_t FindWidePairs(ByteSpan text, std::size_t i,
                                                          std::span<const std::uint16_t> codes) {
    constexpr std::size_t kBytes = sizeof(__m256i);
    struct Pair {
        __m256i lead;
        __m256i second;
    };
    std::array<Pair, QueryCodeSet::kMaxPairCodes> pairs;
    const std::size_t count = std::min(codes.size(), pairs.size());
    for (std::size_t k = 0; k < count; ++k) {
        pairs[k].lead = _mm256_set1_epi8(static_cast<char>(codes[k] >> 8));
        pairs[k].second = _mm256_set1_epi8(static_cast<char>(codes[k] & 0xFF));
    }
    const auto found = [&](std::size_t at) __attribute__((target("avx2"))) {
        const __m256i here = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(text.data() + at));
        const __m256i next =
            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(text.data() + at + 1));
        __m256i places = _mm256_setzero_si256();
        for (std::size_t k = 0; k < count; ++k) {
            places =
                _mm256_or_si256(places, _mm256_and_si256(_mm256_cmpeq_epi8(here, pairs[k].lead),
                                                         _mm256_cmpeq_epi8(next, pairs[k].second)));
        }
        return places;
    };
    const auto any = [](__m256i places) __attribute__((target("avx2"))) {
        return _mm256_movemask_epi8(places) != 0;
    };
    for (; i + 2 * kBytes + 1 <= text.size(); i += 2 * kBytes) {
        if (any(_mm256_or_si256(found(i), found(i + kBytes)))) {
            break;
        }
    }
    for (; i + kBytes + 1 <= text.size(); i += kBytes) {
        if (any(found(i))) {
            break;
        }
    }
    return i;
}
#endif

std::size_t QueryCodeSet::FindTwoByteCode(ByteSpan text, std::size_t from,
                                          std::span<const std::uint16_t> codes, bool wide) {
    const std::span<const std::uint16_t> wanted =
        codes.first(std::min(codes.size(), kMaxPairCodes));
    // Most places hold none: whole groups of places are tested first, and the place is found byte
    // by byte from where they stop.
    std::size_t i = from;
#if defined(KEL_WIDE_UNITS)
    if (wide && MachineComparesWide()) {
        i = FindWidePairs(text, i, wanted);
    } else {
        i = FindPairs(text, i, wanted);
    }
#else
    static_cast<void>(wide);
    i = FindPairs(text, i, wanted);
#endif
    for (; i + 1 < text.size(); ++i) {
        const auto pair = static_cast<std::uint16_t>((text[i] << 8) | text[i + 1]);
        if (std::find(wanted.begin(), wanted.end(), pair) != wanted.end()) {
            return i;
        }
    }
    return text.size();
}

QueryCodeSet::ScannedCandidate QueryCodeSet::NextScannedCandidate(ByteSpan text, std::size_t from,
                                                                  bool mode256) const {
    using format::word_index::VerseMarker;
    ScannedCandidate candidate;
    const std::size_t size = text.size();
    // 1 when every code takes two bytes; else a lead of 128 or more says so.
    const auto wide =
        static_cast<std::uint32_t>(format::word_index::ScannedCodeLength(0x01, mode256) - 1);
    // The code whose lead byte is `lead` and whose next byte is `next`, and the bytes it takes
    // after its lead; without a branch on its width, which varies from code to code and would be
    // mispredicted at every other one.
    static_assert(format::word_index::kCode128 == 1u << 7);
    const auto codeOf = [wide](std::uint32_t lead, std::uint32_t next, std::uint32_t& extra) {
        extra = wide | lead >> 7;
        return lead << (extra * 8) | (next & (0u - extra));
    };
    std::size_t i = from;
    std::size_t codes = 0;
    while (i < size) {
        // Eight bytes loaded at once hold the next three codes (six bytes at most), which are then
        // read from a register rather than each after a load of its own.
        constexpr std::size_t kWord = 8;
        constexpr int kCodesInWord = 3;
        bool stopped = false;
        while (size - i >= kWord && !stopped) {
            std::uint64_t word = 0;
            std::memcpy(&word, text.data() + i, kWord);
            if constexpr (std::endian::native == std::endian::big) {
                word = __builtin_bswap64(word);
            }
            std::size_t at = 0;
            for (int k = 0; k < kCodesInWord; ++k) {
                const auto lead = static_cast<std::uint32_t>(word >> (at * 8) & 0xFF);
                std::uint32_t extra = 0;
                const std::uint32_t code =
                    codeOf(lead, static_cast<std::uint32_t>(word >> (at * 8 + 8) & 0xFF), extra);
                if (lead == VerseMarker::kLead || Contains(code)) {
                    stopped = true;  // a marker or a possible match: read as one item below
                    break;
                }
                ++codes;
                at += 1 + extra;
            }
            i += at;
        }
        if (i >= size) {
            break;
        }
        const std::uint8_t lead = text[i];
        if (lead == VerseMarker::kLead) {
            if (size - i < VerseMarker::kSize) {
                break;
            }
            ++candidate.markers;
            candidate.lastMarker = i;
            codes = 0;
            i += VerseMarker::kSize;
            continue;
        }
        std::uint32_t extra = 0;
        const std::uint32_t code = codeOf(lead, size - i > 1 ? text[i + 1] : 0u, extra);
        if (size - i <= extra) {
            break;
        }
        if (Contains(code)) {
            break;
        }
        ++codes;
        i += 1 + extra;
    }
    candidate.at = i;
    candidate.codes = codes;
    return candidate;
}

}  // namespace kel
