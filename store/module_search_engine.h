// What a module document asks of the search engine it owns. Word-compressed modules
// (compressions 5 and 8) are decoded and searched by the content services' search engine, which
// lives in a higher layer; the document holds it through this interface and frees it. The
// engine's services make one for a document (ReaderServices::MakeSearchEngine). The reads and
// searches here refuse (false) until the search engine overrides them, so without one
// word-compressed modules give no text.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace kel {

// The reading position a document hands to its engine before each read or search, and takes
// back afterwards.
struct SearchEngineState {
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

    // The reading position, set by the document before each call below and read back after.
    void SetState(const SearchEngineState& state) { state_ = state; }
    const SearchEngineState& State() const { return state_; }

    // Compression 5: reads (modes 0, 1, 3, 5, 10) or searches (modes 6, 7, 8) the verses of
    // the module named; a read writes the verse text (NUL-terminated, within out) and its length.
    // modules lists further modules to search; empty for one module.
    virtual bool ReadOrSearchVerses([[maybe_unused]] std::string_view moduleName,
                                    [[maybe_unused]] int mode, [[maybe_unused]] std::span<char> out,
                                    [[maybe_unused]] std::size_t& length,
                                    [[maybe_unused]] std::span<const std::string> modules) {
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
    // Compression 8 e-books: decodes text record textRecord (the textIndex-th text record) of the
    // module named into out (NUL-terminated) with its length. purpose 1 reads the record whole.
    virtual bool DecodeRecordText([[maybe_unused]] std::string_view moduleName,
                                  [[maybe_unused]] int purpose,
                                  [[maybe_unused]] std::span<char> out,
                                  [[maybe_unused]] std::size_t& length,
                                  [[maybe_unused]] std::uint16_t dictionaryRecord,
                                  [[maybe_unused]] std::uint16_t textRecord,
                                  [[maybe_unused]] std::uint16_t textIndex) {
        return false;
    }

    // After a read: whether it stopped at the end of a verse (the document's EndedAtLineBreak),
    // whether it stepped back into the previous chapter (the document then reads the verse before
    // again), and whether the pane's scroll overlap should be applied.
    virtual bool VerseEnded() const { return true; }
    virtual bool SteppedBackIntoPreviousChapter() const { return false; }
    virtual bool WantsScrollOverlap() const { return false; }

protected:
    SearchEngineState state_;
};

}  // namespace kel
