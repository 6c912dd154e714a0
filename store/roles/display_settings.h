// DisplaySettings: the display switches that decide how module text becomes a page: Strong's
// numbers, note colours and publisher's notes, the original-language fonts, note markers and
// highlights, and which lexicons the entry pages look words up in. The defaults are the
// switches' values at start-up.
#pragma once

#include <cstdint>

namespace kel {

class DisplaySettings {
public:
    static constexpr std::uint16_t kDefaultDisplayHighlighting = 1;
    static constexpr std::uint16_t kDefaultHighlightColorIndex = 1;
    static constexpr bool kDefaultTwoLexicons = false;
    static constexpr bool kDefaultParsingLexicon = true;

    virtual ~DisplaySettings() = default;

    // ShowStrongs: Strong's numbers and key-word codes shown in the text rather than hidden
    // behind the word. SyntaxColoring: note links coloured by kind. ShowPublishersNotes.
    virtual bool ShowStrongs() const { return true; }
    virtual bool SyntaxColoring() const { return false; }
    virtual bool ShowPublishersNotes() const { return true; }
    // The view's Greek and Hebrew font toggle, and the switch that turns those fonts off for all
    // panes: while either is set, original-language modules are not drawn with their fonts.
    virtual bool OriginalLanguageFontToggled() const { return false; }
    virtual bool OriginalLanguageFontsOff() const { return false; }
    // Verse lines of verses with a personal note get the note marker.
    virtual bool ShowsPersonalNotes() const { return false; }
    // SupportNotesIndicator: e-book text shows note markers.
    virtual bool SupportNotesIndicator() const { return false; }
    // DisplayHighlighting: 0 shows no highlights.
    virtual std::uint16_t DisplayHighlighting() const { return kDefaultDisplayHighlighting; }
    // HighlightColorIndex: the code marking applies (1 to 8, 238, 239, or 0 to erase).
    virtual std::uint16_t HighlightColorIndex() const { return kDefaultHighlightColorIndex; }
    virtual void SetHighlightColorIndex(std::uint16_t) {}
    // Strong's links of the second kind open the second lexicon.
    virtual bool TwoLexicons() const { return kDefaultTwoLexicons; }
    // Parsing pages look the word's lemma up in the lexicon.
    virtual bool ParsingLexicon() const { return kDefaultParsingLexicon; }
};

}  // namespace kel
