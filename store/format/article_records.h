// The side tables of a module that keyed works and the text renderer read: the topic-key index of
// keyed works and their article titles, and the private character table (the map records are in
// map_records.h). All numbers are big-endian; tools/FORMATS.md ("Keyed works,
// character tables and map descriptors") gives every byte.
//
// Each structure is read with the Read or Parse here and written (by the module builder) with the
// Write beside it. Every count and offset is checked against the record it is read from.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "store/byte_io.h"

namespace kel {

// ---- Topic-key index ----------------------------------------------------------------------------

// A pair of the topic-key index (the record the header's key-index record names): a topic key
// and the number of the article it leads to.
struct TopicKeyPair {
    static constexpr std::size_t kSize = 4;
    // The pairs start at the record's third byte (the first two hold the pair count, which the
    // reader does not need).
    static constexpr std::size_t kFirstPair = 2;

    std::uint16_t key = 0;
    std::uint16_t record = 0;

    bool operator==(const TopicKeyPair&) const = default;

    static TopicKeyPair Read(ByteReader& in);
    void Write(ByteWriter& out) const;
    // The whole pairs after the first two bytes, in order.
    static std::vector<TopicKeyPair> ReadAll(ByteSpan record);
    // The record: the pair count, then the pairs.
    static std::vector<std::uint8_t> RecordBytes(const std::vector<TopicKeyPair>& pairs);
};

// The article texts of a keyed work: from the third byte of the record the header's word-list
// record names, texts each ended by a byte 1. Text number 0 starts at the third byte.
struct ArticleTexts {
    static constexpr std::size_t kFirstText = 2;
    static constexpr std::uint8_t kTextEnd = 1;

    // Text number n: its bytes up to its ending byte 1 (or the end of the record) and whether
    // that byte was there; nullopt when the record holds fewer texts.
    struct Text {
        std::string_view text;
        bool ended = false;
    };
    static std::optional<Text> Find(ByteSpan record, std::uint16_t number);
};

// ---- Private character table ----------------------------------------------------------------

// Record 2 of a module that draws its text through a character table of its own: u16 signature
// 0x1007, u16 version 1, u16 table id, u16 entry count; from byte 76 entries of 4 bytes (two code
// bytes and a Unicode value).
struct CharacterTable {
    static constexpr std::uint16_t kSignature = 0x1007;
    static constexpr std::uint16_t kVersion = 1;
    static constexpr std::size_t kEntriesOffset = 76;
    static constexpr std::size_t kMinimumSize = 1000;

    struct Entry {
        static constexpr std::size_t kSize = 4;

        std::uint8_t first = 0;
        std::uint8_t second = 0;
        char16_t unicode = 0;

        bool operator==(const Entry&) const = default;

        static Entry Read(ByteReader& in);
        void Write(ByteWriter& out) const;
    };

    std::uint16_t tableId = 0;
    std::vector<Entry> entries;

    // The Unicode value of a code pair; nullopt when the table has none.
    std::optional<char16_t> Find(std::uint8_t first, std::uint8_t second) const;

    // Nullopt when the record is shorter than kMinimumSize, its signature or version differ, or
    // its entries (from byte 76) do not all fit in it.
    static std::optional<CharacterTable> Parse(ByteSpan record);
    // The signature, the version, the id and the entry count, then zeros up to the entries, as
    // the start of the writer's output.
    static void WriteHeader(ByteWriter& out, std::uint16_t tableId, std::uint16_t count);
};

}  // namespace kel
