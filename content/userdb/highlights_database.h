// The highlights of one module's text for one pane: a notes database of kind 2 ("-High" file of
// the pane's module; the module's "-Notes" file for an e-book whose positions are records) whose
// chapter records hold the coloured runs of each verse. An entry (verse, start, code) colours the
// verse from its start up to the next entry's start; a run ends with code 0. Only the first 256
// characters of a verse can be marked.
//
// Highlight entries have no text record; in a module's notes file they live beside the notes and
// neither kind ever touches the other's entries.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "content/userdb/notes_database.h"
#include "store/highlight_marks.h"

namespace kel {

// One end of a marked range: a verse and a character offset in it.
struct VersePoint {
    std::uint16_t book = 0;
    std::uint16_t chapter = 0;
    std::uint16_t verse = 0;
    std::uint16_t offset = 0;
};

class HighlightsDatabase : public NotesDatabase {
public:
    static constexpr std::size_t kColorCount = 8;
    static constexpr std::uint8_t kBoldCode = 238;
    static constexpr std::uint8_t kUnderlineCode = 239;
    // A range is marked only when both of its offsets are below this.
    static constexpr std::uint16_t kMaxRangeOffset = 251;
    // The offset that marks to the end of a verse.
    static constexpr std::uint16_t kVerseEnd = 255;
    // A chapter record that must grow for a change grows by this many free entries.
    static constexpr std::size_t kGrowth = 12;
    // The verses after the first that a range ending in the next chapter marks in its first one.
    static constexpr std::uint16_t kNextChapterSpan = 10;

    struct HighlightColor {
        std::string_view name;
        std::uint8_t red;
        std::uint8_t green;
        std::uint8_t blue;
    };

    explicit HighlightsDatabase(const UserDatabaseServices& services);
    ~HighlightsDatabase() override;

    // The marks of a verse (pane -1 keeps the pane last used); null when highlights are not shown
    // or the highlights file could neither be opened nor made before. The file stays open for the
    // next verse.
    const HighlightMarks* LoadVerseMarks(int pane, std::uint16_t book, std::uint16_t chapter,
                                         std::uint16_t verse);
    // Marks the range with the engine's HighlightColorIndex (0 erases), creating the file when
    // needed: within one chapter from a to b; a range into another chapter of the book marks the
    // first chapter from a to its verse + 10 and the second from its verse 1 to b; a range into
    // another book marks a's verse from a and b's chapter from its verse 1 to b. The whole range
    // is written at once. False when nothing was stored.
    bool MarkRange(int pane, const VersePoint& a, const VersePoint& b);
    // A colour code of 9 or more other than 238 and 239 becomes 1 in the engine's settings.
    void CheckCurrentColor();
    // Closes the file and lets the next LoadVerseMarks try again.
    void Close();
    bool Unavailable() const { return unavailable_; }
    const HighlightMarks& Marks() const { return marks_; }

    // The colours of the codes 1 to 8 by index (code - 1); any other index counts as 0.
    static const HighlightColor& ColorAt(int index);
    // red | green << 8 | blue << 16, for the menu's colour swatches.
    static std::uint32_t ColorRgb(int index);
    // The colour for drawing (ColorTable::ToDeviceColor of its stored form).
    static std::uint32_t DisplayColor(int index);
    // A code as stored: above 8, other than 238 and 239, it counts as 1.
    static std::uint8_t StoredCode(std::uint16_t code);

    // The marks of a verse in a chapter record's entries, in record order.
    static void CollectVerseMarks(const std::vector<NoteIndexEntry>& entries, std::uint16_t verse,
                                  HighlightMarks& marks);
    // Colours offsets from up to (not including) to of a verse with the code in a chapter
    // record's entries, merging the verse's runs. False, with the entries unchanged, when the
    // change needs more than NoteIndexEntry::kMaxEntries entries.
    static bool MarkVerseSpan(std::vector<NoteIndexEntry>& entries, std::uint16_t verse,
                              std::uint16_t from, std::uint16_t to, std::uint8_t code);
    // Verses from..to of one chapter record: the first from its offset to the end, those between
    // whole, the last from 0 to its offset; from > to marks nothing.
    static bool MarkVersesInChapter(std::vector<NoteIndexEntry>& entries, std::uint16_t verseFrom,
                                    std::uint16_t offsetFrom, std::uint16_t verseTo,
                                    std::uint16_t offsetTo, std::uint8_t code);

private:
    HighlightMarks marks_;
    bool unavailable_ = false;
};

}  // namespace kel
