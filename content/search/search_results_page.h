// SearchResultsPage: the search results document, "SearchResults.pdb" in the user's data
// folder: an e-book whose page is a heading, one line per hit with a link back to the hit, and
// the number of hits. The search dialog drives it: Begin, WriteHeading, the search (which adds
// the hit lines), WriteNoResults when nothing was found, Finish with the number of hits; the
// reader then opens the module in a pane like any other e-book.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "content/search/record_stream_writer.h"

namespace kel {

class ModuleDocument;
class SearchSession;
class PaneNavigator;
class ReaderFolders;
class VerseRefOwner;

class SearchResultsPage {
public:
    static constexpr std::string_view kModuleName = "SearchResults";
    static constexpr std::string_view kExtension = ".pdb";
    // Stands for the number of hits in the heading until Finish writes it.
    static constexpr std::string_view kCountMarker = "#@!++";
    static constexpr std::string_view kCountText = " search results";
    static constexpr std::size_t kMaxFileName = 260;

    // The page of the search state's options; references are named through the owner's
    // book-name table.
    SearchResultsPage(const SearchSession& session, VerseRefOwner& owner);
    ~SearchResultsPage();

    // FindInWindow: the search writes this document.
    bool IsEnabled() const;
    // Starts a results module for a search of the document: the font tags of its script, the
    // module in the data folder (a pane showing the old one closes it), the searched document's
    // base name. False when the module cannot be created; the search then writes no results.
    bool Begin(const ModuleDocument& document, const ReaderFolders& folders,
               PaneNavigator& navigator);
    // Whether a results module is being written (between Begin and Finish).
    bool IsWriting() const { return writer_ != nullptr; }
    // The results module's path (set by Begin).
    const std::string& Path() const { return path_; }
    bool IsGreekOrHebrew() const { return greekOrHebrew_; }
    bool IsRightToLeft() const { return rightToLeft_; }

    void WriteHeading();
    void WriteNoResults();
    // A hit line linking to a verse, or to a record and offset with a label.
    void AddVerseHit(std::uint16_t book, std::uint16_t chapter, std::uint16_t verse,
                     std::string_view text);
    void AddRecordHit(std::uint16_t record, std::uint16_t offset, std::string_view label,
                      std::string_view text);
    // The words of a text from the last to the first, separated by blanks.
    void WriteWordsReversed(std::string_view text);
    // Writes the number of hits into the heading (0 for a count below 1) and closes the
    // module. False when the module could not be written.
    bool Finish(std::int64_t count);

private:
    struct HitPlace {
        bool verse = true;
        std::uint16_t book = 0;
        std::uint16_t chapter = 0;
        std::uint16_t verseNumber = 0;
        std::uint16_t record = 0;
        std::uint16_t offset = 0;
        std::string_view label;
    };
    void WriteHitLine(const HitPlace& place, std::string_view text);
    void Write(std::string_view text);
    std::string FormatReference(std::uint16_t book, std::uint16_t chapter, std::uint16_t verse,
                                int style) const;
    // The searched document's base name without its extension.
    std::string_view DocumentTitle() const;

    const SearchSession& session_;
    VerseRefOwner& owner_;
    std::unique_ptr<RecordStreamWriter> writer_;
    std::string path_;
    std::string documentFile_;  // base name with extension
    std::string_view openFontTag_;
    std::string_view closeFontTag_;
    bool greekOrHebrew_ = false;
    bool rightToLeft_ = false;
};

// The words of text from the last to the first, separated by single blanks.
std::string ReversedWords(std::string_view text);

}  // namespace kel
