// EngineBuffers: the work buffers the readers of one owner share, one caller at a time. The
// owner (the engine, a tool, a search worker) makes one set and hands it to the documents and
// content sources it makes; readers on different threads never share a set.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace kel {

struct EngineBuffers {
    static constexpr std::size_t kTextBufferSize = 16392;
    static constexpr std::size_t kRecordBufferSize = 16382;
    // Records are inflated into the first kInflateCapacity bytes of the text and lookup buffers
    // (a NUL follows) and read directly into the record buffer up to that size.
    static constexpr std::size_t kInflateCapacity = 16380;

    std::array<char, kTextBufferSize> text{};
    // Copyright text, look-up and cross-reference entries.
    std::array<char, kTextBufferSize> lookup{};
    std::array<std::uint8_t, kRecordBufferSize> record{};

    // The one read area of the content sources: empty until the first fetch gives it
    // kDecodeBufferSize bytes; emptied whenever a content source is destroyed.
    static constexpr std::size_t kDecodeBufferSize = 10240;
    std::vector<char> decode;
    // The second look-up buffer; the entry pages clear it after every page.
    static constexpr std::size_t kSecondLookupSize = 16380;
    std::array<char, kSecondLookupSize> secondLookup{};

    // The word slots the dictionary word list fills (ModuleDocument::ReadWordList): the word (at
    // most kWordTextSize - 1 characters), its label "LR_%d" with its word number, and the number.
    struct WordSlot {
        std::string text;
        std::string label;
        std::uint16_t number = 0;
    };
    static constexpr std::size_t kWordSlotCount = 40;
    static constexpr std::size_t kWordTextSize = 42;
    std::array<WordSlot, kWordSlotCount> wordSlots{};
};

}  // namespace kel
