// QueryCodeSet: the codes a prepared query looks for, held so that a scan of text records can
// pass over every code that cannot match without asking the code table: a bit per code, the
// query words (columns of the code table) each code stands for, and for a few codes a
// comparison of eight compression-8 units at a time.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "store/byte_io.h"

namespace kel {

class QueryCodeSet {
public:
    // The codes compared eight units at a time; a larger set is tested code by code.
    static constexpr std::size_t kMaxComparedCodes = 16;

    // A code and the columns of the code table that hold it (bit n: column n).
    struct Entry {
        std::uint32_t code = 0;
        std::uint16_t columns = 0;
    };
    // Holds the codes (0 is always held: it stands for the code table's empty places, which the
    // entry of code 0 gives the columns of); blankBit says that bit 15 of a compression-8 unit is
    // not part of its code.
    void Assign(std::span<const Entry> entries, bool blankBit);

    bool Contains(std::uint32_t code) const {
        return code > 0xFFFF || (bits_[code >> 6] >> (code & 63) & 1) != 0;
    }
    // The columns that hold the code (0: none). Asked at every possible match of a search, so
    // found in a small hash table rather than by a walk over the entries.
    std::uint16_t Columns(std::uint32_t code) const {
        for (std::size_t slot = ColumnSlot(code);; slot = (slot + 1) % kColumnSlots) {
            const ColumnPlace& place = columnPlaces_[slot];
            if (place.columns == 0 || place.code == code) {
                return place.columns;
            }
        }
    }
    // The first unit from unit index `from` on of compression-8 text (big-endian units) that
    // opens a verse marker or may hold one of the codes; the unit count when there is none.
    // Every unit before it is a code the set does not hold.
    std::size_t NextStop(ByteSpan text, std::size_t from) const;

    // Where NextCandidate stopped: at a unit that may hold one of the codes (the unit count when
    // none does), after this many verse markers, the last of them at lastMarker.
    struct Candidate {
        std::size_t at = 0;
        std::size_t markers = 0;
        std::size_t lastMarker = 0;
    };
    // The first code from unit index `from` on that may be one of the codes, passing over the
    // verse markers (two units each, the last one cut short by the end of the text).
    Candidate NextCandidate(ByteSpan text, std::size_t from) const;
    // Whether the set compares its codes eight units at a time (NextPlace needs it).
    bool ComparesCodes() const { return comparedCount_ > 0; }
    // Where the machine can (AVX2), the codes are compared sixteen units at a time; cleared,
    // eight at a time. The stops are the same (the tests compare the two).
    void SetWideComparisons(bool on) { wide_ = on && MachineComparesWide(); }
    // NextCandidate without counting the verses passed over: the units that hold one of the
    // codes are found by comparing units alone, and each is taken for a code when the run of
    // units with a 0 lead byte just before it (back to `from`, where an item starts) pairs up
    // into whole markers; the last marker before the candidate is then found backwards from it.
    // markers is 1 when there is one, however many there are. For a set that compares its codes.
    Candidate NextPlace(ByteSpan text, std::size_t from) const;

    // Where NextScannedCandidate stopped: at the byte of a code the set holds, or of an item the
    // text ends inside, or at the end of the text; after this many verse markers, the last of
    // them at lastMarker, and this many codes since that marker (since `from` without one).
    struct ScannedCandidate {
        std::size_t at = 0;
        std::size_t markers = 0;
        std::size_t lastMarker = 0;
        std::size_t codes = 0;
    };
    // The same for compression-5 text from byte `from` on (a code one byte below 128 outside
    // 256 mode, else two; a marker four bytes, its first 0).
    ScannedCandidate NextScannedCandidate(ByteSpan text, std::size_t from, bool mode256) const;

    // The most codes FindTwoByteCode looks for.
    static constexpr std::size_t kMaxPairCodes = 16;
    // The first place from byte `from` on of compression-5 text outside 256 mode where two bytes
    // in a row are one of the codes (two-byte codes, 128 and more, at most kMaxPairCodes), found
    // thirty-two places at a time where the machine can (AVX2) and wide is set, else sixteen
    // (the tests compare the two); the text's size when there is none. No code of the text lies
    // before it, but it need not start a code itself.
    static std::size_t FindTwoByteCode(ByteSpan text, std::size_t from,
                                       std::span<const std::uint16_t> codes, bool wide = true);

private:
    static bool MachineComparesWide();

    // The first unit from unit index `from` on that may hold one of the codes or, with leads,
    // opens a verse marker; the unit count when there is none.
    std::size_t FirstStop(ByteSpan text, std::size_t from, bool leads) const;

    // Eight units in a vector (GCC and clang lower it to what the machine has).
    using Units = std::uint16_t __attribute__((vector_size(16)));
    static constexpr std::size_t kLanes = sizeof(Units) / sizeof(std::uint16_t);

    static constexpr std::size_t kMaxEntries = 101;
    // More places than entries, so that a probe always meets an empty place (columns 0).
    static constexpr std::size_t kColumnSlots = 256;
    static_assert(kColumnSlots > kMaxEntries);
    struct ColumnPlace {
        std::uint32_t code = 0;
        std::uint16_t columns = 0;
    };
    static std::size_t ColumnSlot(std::uint32_t code) {
        return static_cast<std::size_t>((code * 0x9E3779B1u) >> 24) % kColumnSlots;
    }

    std::array<std::uint64_t, 1024> bits_{};
    std::array<ColumnPlace, kColumnSlots> columnPlaces_{};
    std::size_t entryCount_ = 0;
    bool blankBit_ = false;
    // The codes as units load on this machine, one in every lane (and alone), for the
    // comparisons; none when there are more than kMaxComparedCodes.
    std::array<Units, kMaxComparedCodes> compared_{};
    std::array<std::uint16_t, kMaxComparedCodes> comparedUnits_{};
    std::size_t comparedCount_ = 0;
    bool wide_ = MachineComparesWide();
    Units codeMask_{};
    Units leadMask_{};
};

}  // namespace kel
