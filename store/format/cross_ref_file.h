// A cross-reference text file, the file companion look-ups read their entries from (notes
// files, lexicons, dictionaries, the daily readings): record 0 with the file's index, then text
// records (plain or each one zlib stream) of entries, each 'RefId="KEY">', its text and
// "</Record>". ModuleDocument's companion look-ups read it; the module builder's
// CrossRefFileBuilder and the daily-reading builder write it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "store/byte_io.h"

namespace kel::format::cross_ref {

// ---- Record 0 --------------------------------------------------------------------------------

// Each field's offset; the comment gives its width in bytes.
inline constexpr std::size_t kVersion = 4;      // 2
inline constexpr std::size_t kCompression = 6;  // 2: kPlainText or kZlib
inline constexpr std::size_t kDocumentId = 18;  // 2: kReferenceKeyed or one of kNumberKeyed
inline constexpr std::size_t kHeaderEnd = 20;

inline constexpr std::uint16_t kPlainText = 0;
inline constexpr std::uint16_t kZlib = 4;

// Files keyed by reference: the index count at 26, then from 28 one u32 packed key a text
// record from record 5 on, the last key the record may hold.
inline constexpr std::uint16_t kReferenceKeyed = 41;
inline constexpr std::size_t kIndexCount = 26;
inline constexpr std::size_t kIndex = 28;
inline constexpr std::size_t kIndexEntrySize = 4;
inline constexpr std::uint16_t kFirstReferenceRecord = 5;

// Files keyed by number: from byte 30 a table of 163 u16 entries, entry i (from 1) the first key
// number of record i. Version-10 files keep their text from record 7 on, others from record 1.
inline constexpr std::array<std::uint16_t, 6> kNumberKeyed{13, 14, 15, 17, 18, 19};
inline constexpr std::size_t kKeyTable = 30;
inline constexpr std::size_t kKeyTableEntries = 163;
inline constexpr std::size_t kKeyTableEnd = kKeyTable + 2 * kKeyTableEntries;
inline constexpr std::uint16_t kVersion10 = 10;
inline constexpr std::uint16_t kVersion10FirstRecord = 7;
// The table value of the records past the last text record: above every key number.
inline constexpr std::uint16_t kPastLastKey = 0xFFFF;

// The fields both keyings share.
struct Header {
    std::uint16_t version = 0;
    std::uint16_t compression = 0;
    std::uint16_t documentId = 0;

    // Fields the record does not hold read as 0.
    static Header Decode(ByteSpan record0);
    // Bytes 0 to kHeaderEnd, as the start of the writer's output.
    void Encode(ByteWriter& out) const;
};

// From kHeaderEnd: the index of a file keyed by reference (count as given).
void EncodeReferenceIndex(ByteWriter& out, std::uint16_t count,
                          std::span<const std::uint32_t> lastKeys);
// From kHeaderEnd: the key table of a file keyed by number.
void EncodeKeyTable(ByteWriter& out, std::span<const std::uint16_t, kKeyTableEntries> firstKeys);

// ---- Entries -----------------------------------------------------------------------------------

inline constexpr std::string_view kEntryOpen = "RefId=\"";
inline constexpr std::string_view kEntryOpenEnd = "\">";
inline constexpr std::string_view kEntryEnd = "</Record>";

// 'RefId="KEY">'.
std::string EntryTag(std::string_view key);
// The entry on a line of its own: the tag, the text, the end and a line feed.
std::string EntryLine(std::string_view key, std::string_view text);

}  // namespace kel::format::cross_ref
