// EntrySource: the single page that a tapped look-up link opens: a personal note or a note of the
// module's notes file, a lexicon entry of a Strong's number, the entries of a word study, the
// parsing of a Greek or Hebrew word, a cross-reference entry. The link is the target of the
// source's LinkRequest, which the engine fills before the pane reloads; its origin gives the
// reference the link was tapped at, and its flag word stands in for the book when the origin is
// no verse. Every read builds the whole page again; a page that finds
// nothing shows a fallback message, never a blank.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "content/script/morphology_describer.h"
#include "content/sources/content_source.h"
#include "store/canon.h"

namespace kel {

class DisplaySettings;
class PaneDocuments;
class UserData;
class VerseRefOwner;

class EntrySource : public ContentSource {
public:
    // Room the page leaves in the read buffer below its capacity.
    static constexpr std::uint16_t kPageReserve = 12;
    // The parsing page: the look-up text is appended up to this many characters less the
    // page's length, and the page is cut at kParsingPageLimit.
    static constexpr std::size_t kParsingLookupLimit = 7988;
    static constexpr std::size_t kParsingPageLimit = 7998;
    // The note page writes its five numbers only while more room than this is left.
    static constexpr std::size_t kNoteNumbersRoom = 20;
    // The note number of a link to the reader's own note.
    static constexpr std::uint16_t kOwnNote = 99;
    // The link's book when a Strong's key names its testament.
    static constexpr std::uint16_t kGreekBook = canon::kNewTestamentFirstBook;
    static constexpr std::uint16_t kHebrewBook = canon::kFirstBook;
    // The lexicon pane when the current pane's module names the lexicon.
    static constexpr int kCurrentPaneLexicon = -1;

    static constexpr std::string_view kCannotFindReference = " Cannot find reference ";
    static constexpr std::string_view kNoNoteFallback = " No Note for this verse, (or too short) ";
    static constexpr std::string_view kNoCompanionNoteFallback =
        " Cannot find note for this verse ";
    static constexpr std::string_view kNoNoteText = "There is no note for this location.";
    static constexpr std::string_view kMissingStrongs =
        "Missing dictionary, Cannot find Strong's: ";
    static constexpr std::string_view kCannotOpen = "Can not open: ";
    static constexpr std::string_view kPageEnd = "<br><br>";

    // The engine's panes give the lexicon's module, the notes' pane and the look-up document;
    // the display switches choose the lexicons; the user data has the notes; the owner of
    // references names the verse of a note.
    EntrySource(EngineBuffers& buffers, PaneDocuments& panes, const DisplaySettings& display,
                UserData& userData, VerseRefOwner& verseOwner);

    bool IsScrollable() const override { return false; }
    int Kind() const override { return kSingleText; }
    // Builds the page of the request's target.
    int ReadNext(std::span<char> buffer, std::uint16_t& size, std::uint8_t& flags,
                 LinkTarget* position, const HighlightMarks*& marks, std::uint16_t& start) override;
    // There is no page before the one shown.
    int ReadPrevious(std::span<char> buffer, std::uint16_t& size, std::uint8_t& flags,
                     LinkTarget* position, const HighlightMarks*& marks) override;
    // Only a word study delivers its page from a start offset (its entries can be longer than
    // one read).
    bool HonoursStartOffset() const override;

    // The parsing page of a word: key is the morphology code and the word, separated by a
    // comma; kind 8 (Greek New Testament), 9 (Septuagint) or 10 (Hebrew Old Testament).
    std::string BuildParsingPage(std::string_view key, std::string_view moduleName, int kind);

    // -1, or the pane whose module names the lexicon (a second lexicon page beside the first).
    int LexiconPane() const { return lexiconPane_; }
    void SetLexiconPane(int pane) { lexiconPane_ = pane; }
    // The range of the page's scroll bar.
    std::uint16_t ScrollExtent() const { return scrollExtent_; }
    // The book of the last word-study or lexicon page, reused when a link carries none.
    std::uint16_t WordStudyBook() const { return wordStudyBook_; }
    // The reference the link was tapped at.
    std::uint16_t Book() const { return book_; }
    std::uint16_t Chapter() const { return chapter_; }
    std::uint16_t Verse() const { return verse_; }

    // The scroll extent of a page of n characters: n - 40 above 40, 1 from 2 to 40, else 0.
    static std::uint16_t ScrollExtentOf(std::size_t n);

private:
    // The page of each kind; the fallback message becomes the kind's.
    std::string StrongsPage(std::string key, std::string moduleName, int kind, std::size_t maxLen);
    std::string NotePage(std::string_view moduleName, std::size_t maxLen,
                         std::string_view& fallback);
    std::string CrossReferencePage(std::size_t maxLen);
    // The entries of a word study from the start offset on; early tells that the page is
    // delivered as it is (a module that cannot be opened, or entries that go on past the page),
    // entries that the page holds the entries from the start offset.
    std::string WordStudyPage(std::size_t maxLen, std::uint16_t start, std::uint8_t& flags,
                              bool& early, bool& entries);
    // The text the companion of the module gives for the key (empty when there is none).
    std::string Lookup(std::string_view moduleName, std::string_view key);
    // The module whose companion look-ups serve this page.
    std::string ModuleName() const;

    PaneDocuments& panes_;
    const DisplaySettings& display_;
    UserData& userData_;
    VerseRefOwner& verseOwner_;
    std::uint16_t book_ = 0;
    std::uint16_t chapter_ = 0;
    std::uint16_t verse_ = 0;
    std::uint16_t scrollExtent_ = 0;
    std::uint16_t wordStudyBook_ = 0;
    std::string key_;
    int lexiconPane_ = kCurrentPaneLexicon;
    MorphologyDescriber describer_;
};

}  // namespace kel
