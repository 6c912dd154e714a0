/*
 * Turns raw record bytes into topic-key pairs, article texts and character-table entries, and
 * writes the pairs and the table header back. Each Read takes its fields in the order the matching
 * Write puts them, so a change to one needs the same change in the other. A record that fails a
 * check gives nullopt, not a partial result.
 */
#include "store/format/article_records.h"

#include <algorithm>

#include "store/byte_io.h"

namespace kel {

// ---- Topic-key index ----------------------------------------------------------------------------

TopicKeyPair TopicKeyPair::Read(ByteReader& in) {
    TopicKeyPair pair;
    pair.key = in.U16();
    pair.record = in.U16();
    return pair;
}

void TopicKeyPair::Write(ByteWriter& out) const { out.U16(key).U16(record); }

std::vector<TopicKeyPair> TopicKeyPair::ReadAll(ByteSpan record) {
    return ReadWholeEntries<TopicKeyPair>(record, kFirstPair);
}

// Two pairs give 10 bytes: the count 2 in two bytes, then 4 bytes for each pair.
std::vector<std::uint8_t> TopicKeyPair::RecordBytes(const std::vector<TopicKeyPair>& pairs) {
    ByteWriter out;
    out.U16(static_cast<std::uint16_t>(pairs.size()));
    out.Bytes(ByteSpan(WholeEntryBytes(pairs)));
    return out.Take();
}

std::optional<ArticleTexts::Text> ArticleTexts::Find(ByteSpan record, std::uint16_t number) {
    if (record.size() < kFirstText) {
        return std::nullopt;
    }
    std::size_t at = kFirstText;
    // Each pass moves past one ending byte. With bytes 0 2 A B 1 C 1, number 1 starts at offset 5
    // and gives "C"; number 2 starts at the record's end and gives an empty text with ended false;
    // number 3 gives nullopt.
    for (std::uint16_t skipped = 0; skipped < number; ++skipped) {
        const auto end =
            std::find(record.begin() + static_cast<std::ptrdiff_t>(at), record.end(), kTextEnd);
        if (end == record.end()) {
            return std::nullopt;
        }
        at = static_cast<std::size_t>(end - record.begin()) + 1;
    }
    const ByteSpan rest = record.subspan(at);
    const auto end = std::find(rest.begin(), rest.end(), kTextEnd);
    const std::size_t length = static_cast<std::size_t>(end - rest.begin());
    // The text is a view into the record, so the record's bytes must outlive it.
    return Text{std::string_view(reinterpret_cast<const char*>(rest.data()), length),
                end != rest.end()};
}

// ---- Private character table ----------------------------------------------------------------

std::optional<char16_t> CharacterTable::Find(std::uint8_t first, std::uint8_t second) const {
    // When a code pair occurs twice, the earlier entry wins.
    const auto found = std::find_if(entries.begin(), entries.end(), [&](const Entry& entry) {
        return entry.first == first && entry.second == second;
    });
    if (found == entries.end()) {
        return std::nullopt;
    }
    return found->unicode;
}

std::optional<CharacterTable> CharacterTable::Parse(ByteSpan record) {
    // This also keeps the subtraction of kEntriesOffset below from wrapping. A record of 1000
    // bytes leaves 924 for entries, so a count of 231 passes and 232 is refused.
    if (record.size() < kMinimumSize) {
        return std::nullopt;
    }
    ByteReader in(record);
    const std::uint16_t signature = in.U16();
    const std::uint16_t version = in.U16();
    CharacterTable table;
    table.tableId = in.U16();
    const std::uint16_t count = in.U16();
    // The entries start at byte 76: all of them must lie inside the record.
    if (signature != kSignature || version != kVersion ||
        std::size_t{count} * Entry::kSize > record.size() - kEntriesOffset) {
        return std::nullopt;
    }
    table.entries = ReadWholeEntries<Entry>(record, kEntriesOffset, count);
    return table;
}

CharacterTable::Entry CharacterTable::Entry::Read(ByteReader& in) {
    Entry entry;
    entry.first = in.U8();
    entry.second = in.U8();
    entry.unicode = static_cast<char16_t>(in.U16());
    return entry;
}

void CharacterTable::Entry::Write(ByteWriter& out) const { out.U8(first).U8(second).U16(unicode); }

void CharacterTable::WriteHeader(ByteWriter& out, std::uint16_t tableId, std::uint16_t count) {
    out.U16(kSignature).U16(kVersion).U16(tableId).U16(count).PadTo(kEntriesOffset);
}

}  // namespace kel
