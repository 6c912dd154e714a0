// What a module document asks of the search engine it owns. Word-compressed modules
// (compressions 5 and 8) are decoded and searched by the content services' search engine, which
// lives in a higher layer; the document holds it through this interface and frees it. The
// content services lend the factory that makes one (ContentHooks::searchEngines).
// The reads and searches that the document's text readers hand over refuse (false) unless the
// engine gives them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace kel {

// The reading position a document hands to its engine before each read or search, and takes
// back afterwards.
struct SearchEngineReadState {
    // The current reference (the verse to read or to start from) and the second reference (the
    // last verse read).
    std::uint16_t book = 0;
    std::uint16_t chapter = 0;
    std::uint16_t verse = 0;
    std::uint16_t secondBook = 0;
    std::uint16_t secondChapter = 0;
    std::uint16_t secondVerse = 0;
    // The document's three read-state bytes.
    std::array<std::uint8_t, 3> readState{};
    bool booksOutOfOrder = false;
    bool verseNavigable = false;
};

class ModuleSearchEngine {
public:
    virtual ~ModuleSearchEngine() = default;
    // Frees the word dictionaries loaded for the module; called whenever the document is
    // opened again or closed.
    virtual void UnloadDictionaries() = 0;
    // Measures a word-indexed text record (compression 8): decodes its first byteLimit bytes of
    // word codes, read through the document's read slot 1, and gives the number of characters
    // they decode to. textIndex is the record's index counted from the first text record.
    // Nullopt when the record cannot be decoded.
    virtual std::optional<std::size_t> MeasureRecordText(std::uint16_t record,
                                                         std::uint16_t textIndex,
                                                         std::size_t byteLimit) = 0;

    // ---- What the document's text readers hand over ----

    // The reading position, set by the document before each call below and read back after.
    virtual void SetReadState(const SearchEngineReadState& state) { readState_ = state; }
    virtual SearchEngineReadState ReadState() const { return readState_; }

    // Compression 5: reads a verse of the module named in a reading mode (0, 1, 3, 5, 10) into
    // out (NUL-terminated) with its length, or runs a search (modes 6, 7, 8).
    virtual bool ReadOrSearchVerses([[maybe_unused]] std::string_view moduleName,
                                    [[maybe_unused]] int mode, [[maybe_unused]] std::span<char> out,
                                    [[maybe_unused]] std::size_t& length) {
        return false;
    }
    // Compression 8: searches (modes 6, 7, 8) the text records from firstTextRecord up to, not
    // including, endTextRecord; totalUnits is the module's word-index parameter.
    virtual bool SearchRecords([[maybe_unused]] int mode,
                               [[maybe_unused]] std::span<const std::string> modules,
                               [[maybe_unused]] std::uint16_t firstTextRecord,
                               [[maybe_unused]] std::uint32_t endTextRecord,
                               [[maybe_unused]] std::uint32_t totalUnits) {
        return false;
    }
    // Mode 6 over a list of modules (the search list document's modules).
    virtual bool SearchModuleList([[maybe_unused]] std::span<const std::string> modules) {
        return false;
    }
    // Compression 8 e-books: decodes text record textRecord (the index-th text record) of the
    // module named into out (NUL-terminated) with its length; purpose 1 reads the record whole,
    // byteLimit (when not 0) caps the bytes decoded.
    virtual bool DecodeRecordText([[maybe_unused]] std::string_view moduleName,
                                  [[maybe_unused]] int purpose,
                                  [[maybe_unused]] std::span<char> out,
                                  [[maybe_unused]] std::size_t& outLength,
                                  [[maybe_unused]] std::uint16_t firstDictionaryRecord,
                                  [[maybe_unused]] std::uint16_t textRecord,
                                  [[maybe_unused]] std::uint32_t index,
                                  [[maybe_unused]] std::size_t byteLimit) {
        return false;
    }

    // After a read: whether it stopped at the end of a verse (the document's EndedAtLineBreak),
    // whether it stepped back into the previous chapter (the document then reads the verse before
    // again), and whether the pane's scroll overlap should be applied.
    virtual bool VerseEnded() const { return true; }
    virtual bool SteppedBackIntoPreviousChapter() const { return false; }
    virtual bool WantsScrollOverlap() const { return false; }

protected:
    SearchEngineReadState readState_;
};

}  // namespace kel
