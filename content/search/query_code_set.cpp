#include "content/search/query_code_set.h"

#include <algorithm>
#include <bit>
#include <cstring>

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

// The first lane of a mask that is set, from its two halves; the lane count when none is.
template <std::size_t Lanes>
std::size_t FirstLane(const std::array<std::uint64_t, 2>& halves) {
    constexpr std::size_t kLanesPerHalf = Lanes / 2;
    for (std::size_t h = 0; h < halves.size(); ++h) {
        if (halves[h] == 0) {
            continue;
        }
        // Lane order is memory order; within a half it runs from the low bits on a
        // little-endian machine, from the high bits on a big-endian one.
        const int bit = std::endian::native == std::endian::little ? std::countr_zero(halves[h])
                                                                   : std::countl_zero(halves[h]);
        return h * kLanesPerHalf + static_cast<std::size_t>(bit) / 16;
    }
    return Lanes;
}

// The first unit from i on, eight at a time, that opens a marker or whose code (its masked
// unit) equals one of the first Count codes; where the last whole group of eight ends when
// there is none.
template <std::size_t Count, typename Units>
std::size_t CompareGroups(ByteSpan text, std::size_t i, std::span<const Units> codes,
                          Units codeMask, Units leadMask) {
    constexpr std::size_t kLanes = sizeof(Units) / sizeof(std::uint16_t);
    const std::size_t units = text.size() / 2;
    const Units zero{};
    for (; i + kLanes <= units; i += kLanes) {
        Units lanes;
        std::memcpy(&lanes, text.data() + i * 2, sizeof lanes);
        const Units masked = lanes & codeMask;
        LaneMask stop = (lanes & leadMask) == zero;
        for (std::size_t k = 0; k < Count; ++k) {
            stop |= masked == codes[k];
        }
        std::array<std::uint64_t, 2> halves{};
        std::memcpy(halves.data(), &stop, sizeof stop);
        if ((halves[0] | halves[1]) != 0) {
            return i + FirstLane<kLanes>(halves);
        }
    }
    return i;
}

}  // namespace

void QueryCodeSet::Assign(std::span<const Entry> entries, bool blankBit) {
    bits_ = {};
    blankBit_ = blankBit;
    entryCount_ = 0;
    bits_[0] = 1;
    compared_.fill(Units{});
    comparedCount_ = 1;
    bool compared = true;
    for (const Entry& entry : entries) {
        if (entry.columns == 0 || entryCount_ == entries_.size()) {
            continue;
        }
        entries_[entryCount_++] = entry;
        if (Contains(entry.code)) {
            continue;
        }
        bits_[entry.code >> 6] |= std::uint64_t{1} << (entry.code & 63);
        if (comparedCount_ < kMaxComparedCodes) {
            compared_[comparedCount_++] =
                Broadcast<Units>(AsLoaded(static_cast<std::uint16_t>(entry.code)));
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

std::uint16_t QueryCodeSet::Columns(std::uint32_t code) const {
    std::uint16_t columns = 0;
    for (std::size_t i = 0; i < entryCount_; ++i) {
        if (entries_[i].code == code) {
            columns = static_cast<std::uint16_t>(columns | entries_[i].columns);
        }
    }
    return columns;
}

std::size_t QueryCodeSet::NextStop(ByteSpan text, std::size_t from) const {
    const std::span<const Units> codes(compared_);
    std::size_t i = from;
    // The unused places of compared_ repeat code 0, so a group compares a fixed count.
    if (comparedCount_ > 8) {
        i = CompareGroups<16>(text, i, codes, codeMask_, leadMask_);
    } else if (comparedCount_ > 4) {
        i = CompareGroups<8>(text, i, codes, codeMask_, leadMask_);
    } else if (comparedCount_ > 2) {
        i = CompareGroups<4>(text, i, codes, codeMask_, leadMask_);
    } else if (comparedCount_ > 0) {
        i = CompareGroups<2>(text, i, codes, codeMask_, leadMask_);
    }
    const std::size_t units = text.size() / 2;
    for (; i < units; ++i) {
        const auto unit = static_cast<std::uint16_t>((text[i * 2] << 8) | text[i * 2 + 1]);
        if ((unit >> 8) == 0 || Contains(blankBit_ ? unit & kBlankBitCodeMask : unit)) {
            return i;
        }
    }
    return units;
}

QueryCodeSet::Candidate QueryCodeSet::NextCandidate(ByteSpan text, std::size_t from) const {
    const std::size_t units = text.size() / 2;
    Candidate candidate;
    std::size_t i = from;
    while ((i = NextStop(text, i)) < units && text[i * 2] == 0) {
        ++candidate.markers;
        candidate.lastMarker = i;
        i = std::min(i + 2, units);
    }
    candidate.at = i;
    return candidate;
}

QueryCodeSet::ScannedCandidate QueryCodeSet::NextScannedCandidate(ByteSpan text, std::size_t from,
                                                                  bool mode256) const {
    using format::word_index::VerseMarker;
    ScannedCandidate candidate;
    std::size_t i = from;
    while (i < text.size()) {
        const std::uint8_t lead = text[i];
        const bool marker = lead == VerseMarker::kLead;
        const std::size_t length =
            marker ? VerseMarker::kSize : format::word_index::ScannedCodeLength(lead, mode256);
        if (text.size() - i < length) {
            break;
        }
        if (marker) {
            ++candidate.markers;
            candidate.lastMarker = i;
            candidate.codes = 0;
        } else {
            const std::uint32_t code = length == 2 ? std::uint32_t{lead} << 8 | text[i + 1] : lead;
            if (Contains(code)) {
                break;
            }
            ++candidate.codes;
        }
        i += length;
    }
    candidate.at = i;
    return candidate;
}

}  // namespace kel
