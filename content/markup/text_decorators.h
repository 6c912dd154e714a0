// The decorators of stored text: each rewrites one verse text or e-book record from the compact
// codes a module stores behind its words (Strong's numbers, Hebrew and Greek Strong's codes,
// morphology codes, note codes, key-word and publisher's note codes) into the tag mark-up the
// text view shows: link tags (xs, xhs, xm, xa, xc, xn), font and colour tags.
//
// Every decorator takes the text, the switches it reads and a capacity, and gives the decorated
// text, never longer than the capacity: a text that would not fit is cut there, between two
// written pieces where the decorator writes tags, so no tag it writes is cut in half. A text
// without the decorator's codes, or already decorated, comes back unchanged. MarkupDecorator
// (markup_decorator.h) chooses which of them run.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kel {

class ModuleDocument;
class DisplaySettings;

// What the decorators read: the engine's display switches and the document's fonts and kind.
struct DecorationSettings {
    // ShowStrongs: Strong's numbers and key-word codes are shown in the text; off, they are
    // hidden behind the word they belong to.
    bool showStrongs = true;
    // SyntaxColoring: note links are coloured by the kind of their code.
    bool syntaxColoring = false;
    // ShowPublishersNotes: publisher's notes are kept as note links; off, they are dropped.
    bool showPublishersNotes = true;
    // The Greek and Hebrew font switch (either of the engine's two): note codes are shown in
    // brackets.
    bool noteCodesInBrackets = false;
    // The document's text is drawn with the Greek or the Hebrew font
    // (ModuleDocument::UsesGreekFont, UsesHebrewFont).
    bool greekFont = false;
    bool hebrewFont = false;
    // A Hebrew Old Testament module (its note links get the Hebrew blank rules).
    bool hebrewOldTestament = false;
};

// The settings for decorating a document's text with the engine's switches.
DecorationSettings DecorationSettingsFor(const ModuleDocument& document,
                                         const DisplaySettings& display);

// The limits of the decorators' scratch buffers: a number list, a morphology code or a
// publisher's note tag longer than its limit is abandoned where the limit is reached (what was
// gathered of it is dropped and the scan goes on at that character). Runs of text between two
// codes longer than their buffer are written out as plain text as the buffer fills, so the
// link keeps only the text gathered since.
inline constexpr std::size_t kStrongsNumberLimit = 84;
inline constexpr std::size_t kStrongsPendingLimit = 240;
inline constexpr std::size_t kMorphologyCodeLimit = 90;
inline constexpr std::size_t kMorphologyWordLimit = 240;
inline constexpr std::size_t kNoteTagLimit = 80;
inline constexpr std::size_t kNotePendingLimit = 200;
inline constexpr std::size_t kPublisherNoteTagLimit = 39;

// Strong's numbers behind their words: word<1234>, or word<10,20> for several.
// ShowStrongs on: "word, <xs=1234><NW>1234</NW></xs>" (the punctuation behind the code stays
// with the word); off: "<xs=1234>word,</xs>". Unchanged when the text holds "<xs=" (its own
// links) or no '<'.
std::string DecorateStrongs(std::string_view text, const DecorationSettings& settings,
                            std::size_t capacity);

// Morphology codes behind their words: "beginning<xmN-ASF>" becomes
// "<xm=N-ASF> beginning</xm>" (the word with its leading blank). Unchanged when the text holds
// "<xm=" (its own links) or no '<'.
std::string DecorateMorphology(std::string_view text, const DecorationSettings& settings,
                               std::size_t capacity);

// Hebrew and Greek Strong's codes: "text<H7225,H430>". ShowStrongs off: the text becomes the
// link of the first code; on: the text, then the first code as a link and the further codes in
// brackets. Unchanged when the text holds "<xhs=" or no '<'.
std::string DecorateHebrewStrongs(std::string_view text, const DecorationSettings& settings,
                                  std::size_t capacity);

// Key-word links "<xa=code>words</xa>": with ShowStrongs on they become the plain words
// followed by a small link showing the code. Unchanged when ShowStrongs is off, or the text
// holds no "<xa" or holds such a link already.
std::string DecorateKeywordLinks(std::string_view text, const DecorationSettings& settings,
                                 std::size_t capacity);

// Note codes behind the words they belong to ("word<N-NSM>"): each becomes an xc link whose
// text is the word. Texts that look like study notes (LooksLikeStudyNote) take the study-note
// form; the plain form leaves a text holding "<xc=" (its own links) or no '<' unchanged.
std::string DecorateNoteLinks(std::string_view text, const DecorationSettings& settings,
                              std::size_t capacity);
// The study-note form: a bold heading up to the first '|', then the module's font.
std::string DecorateStudyNotes(std::string_view text, const DecorationSettings& settings,
                               std::size_t capacity);
// Within the first ten steps of the text (a '<' and the character behind it are one step):
// a '<' followed by 'v' or 'p', or a '|'.
bool LooksLikeStudyNote(std::string_view text);

// Publisher's note tags "<n...>" (documents of id 12): kept as note links with a note icon,
// or dropped when ShowPublishersNotes is off.
std::string DecoratePublisherNotes(std::string_view text, const DecorationSettings& settings,
                                   std::size_t capacity);

// Greek text: the first "<fr>" becomes "<fg>"; a text without one gets "<fg>" in front.
std::string ApplyGreekFont(std::string_view text, const DecorationSettings& settings,
                           std::size_t capacity);

}  // namespace kel
