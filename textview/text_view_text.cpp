// The text view's runs of text: positions and the line breaks the verse structure asks for,
// centring, chunks (a word with its trailing blanks), word placement with wrapping, the page
// bottom, word numbers, and the highlight codes of the marks.
#include <algorithm>
#include <optional>

#include "content/sources/content_source.h"
#include "content/userdb/highlights_database.h"
#include "store/module_document.h"
#include "textview/text_view.h"
#include "textview/text_view_host.h"
#include "toolkit/drawing/style_sheet.h"
#include "toolkit/drawing/text_renderer.h"

namespace kel {
namespace {

// Code 0 means no highlight, 1 to kHighlightColours are background colours, and these two are
// styles pushed onto the style stack.
constexpr std::uint8_t kBoldHighlight = 238;
constexpr std::uint8_t kUnderlineHighlight = 239;
constexpr std::uint8_t kHighlightColours = 8;

// Each of the three ends a chunk in Text, but with a different effect: '\n' breaks the line, '\r'
// breaks nothing, and '\0' ends the run.
bool IsLineEnd(char c) { return c == '\n' || c == '\r' || c == '\0'; }

// Shortens a run from its end by one character.
void DropLastCharacter(RunText& run) {
    if (run.IsWide()) {
        run.wide.pop_back();
    } else {
        run.bytes.pop_back();
    }
}

}  // namespace

// False stops the pass: there is no renderer, or a chunk or a line end could not be taken. Hidden
// and command text answers true, so reading goes on. wordNumber belongs to the caller and goes
// back changed.
bool TextView::Text(std::string_view run, const LinkTarget& position, std::uint16_t offset,
                    const HighlightMarks& marks, std::uint16_t& wordNumber) {
    if (Skipping() || hiddenDepth_ > 0) {
        return true;
    }
    if (commandText_) {
        std::string command(run.substr(0, EmbeddedButton::kMaxCommand));
        if (inButton_ && nextButton_ < buttons_.size()) {
            buttons_[nextButton_].command = std::move(command);
        } else {
            pageCommands_.push_back(std::move(command));
        }
        return true;
    }
    if (renderer_ == nullptr) {
        return false;
    }
    if (positions_.Empty()) {
        AddPosition(position);
    } else if (!position.Equals(LastPosition(), true)) {
        // Word numbers count from the start of a position, because HighlightChunk compares them
        // with that position's marks.
        wordNumber = 0;
        std::uint16_t book = 0;
        std::uint16_t chapter = 0;
        std::uint16_t verse = 0;
        std::uint16_t lastBook = 0;
        std::uint16_t lastChapter = 0;
        std::uint16_t lastVerse = 0;
        if (position.GetVerse(book, chapter, verse) == 0 &&
            LastPosition().GetVerse(lastBook, lastChapter, lastVerse) == 0) {
            bool lineBreak = book != lastBook || chapter != lastChapter;
            if (!lineBreak && verse != lastVerse) {
                // With verseFormat_ 1 a new verse starts a line. Otherwise verses 10, 20 and so on
                // do, unless blockTags_ is kBlockTagsOwnBreaks; the first such break settles an
                // unknown blockTags_.
                if (verseFormat_ == 1) {
                    lineBreak = true;
                } else if (verse % 10 == 0 && blockTags_ != kBlockTagsOwnBreaks) {
                    if (blockTags_ == kBlockTagsUnknown) {
                        blockTags_ = kBlockTagsVerseBreaks;
                    }
                    lineBreak = true;
                }
            }
            // EndLine comes before AddPosition, so LastPosition() is still the earlier verse while
            // the line is closed.
            if (lineBreak && !EndLine(position, offset, wordNumber, 0)) {
                return false;
            }
        }
        AddPosition(position);
    }
    if (centred_) {
        // On a line from 0 to 300, a run 100 wide starts at 100. One 400 wide would start at -50
        // and is put at the left edge instead.
        const int width = renderer_->Measure(renderer_->ConvertRunText(run, ModuleEncoding()));
        const int left = LineLeft();
        const int centre = left + (LineRight() - left - width) / 2;
        PenX() = Clamp16(std::max(centre, left));
    }
    std::size_t i = 0;
    // Leading blanks are dropped after a blank or when nothing precedes them. i steps over them,
    // so the offsets still count them.
    if (lastChar_ == ' ' || lastChar_ == '\0') {
        while (i < run.size() && run[i] == ' ') {
            ++i;
        }
    }
    while (i < run.size()) {
        // A chunk grows up to a blank (taking it and the blanks after it), a line end (counted
        // but not part of its text) or 93 characters; what is left at the run's end is the last.
        std::size_t j = i;
        std::size_t textEnd = run.size();
        std::optional<char> terminator;
        bool last = true;
        while (j < run.size()) {
            const char c = run[j];
            // With j != 0 a single blank at the very start of the run stays with its word: " God
            // is" gives the chunks " God " and "is". PlaceWord can drop that blank when the chunk
            // wraps.
            if (c == ' ' && j != 0) {
                while (j < run.size() && run[j] == ' ') {
                    ++j;
                }
                textEnd = j;
                last = false;
                break;
            }
            if (IsLineEnd(c)) {
                // For "ab\ncd" the text is "ab" but the count is 3, and the next chunk starts at
                // offset 3.
                textEnd = j;
                terminator = c;
                ++j;
                last = false;
                break;
            }
            if (j - i == kMaxChunk) {
                textEnd = j;
                last = false;
                break;
            }
            ++j;
        }
        const std::string_view text = run.substr(i, textEnd - i);
        const auto count = static_cast<std::uint16_t>(j - i);
        const auto at = static_cast<std::uint16_t>(offset + i);
        if (!PlaceChunk(text, count, at, marks, wordNumber, position, last)) {
            return false;
        }
        // After the chunk is placed: a chunk that wrapped stands on the new line, and a blank
        // after it is kept.
        lastChar_ = text.empty() ? terminator.value_or('\0') : text.back();
        if (terminator == '\n' && !EndLine(position, at, wordNumber, 0)) {
            return false;
        }
        if (terminator == '\0') {
            return true;  // a NUL ends the run
        }
        i = j;
    }
    return true;
}

// Outside a table cell PlaceWord's answer stands. In a cell a chunk that fails is counted as
// clipped and the run goes on, so a full cell does not end the pass at once; false comes back when
// the run's last chunk fails.
bool TextView::PlaceChunk(std::string_view chunk, std::uint16_t count, std::uint16_t offset,
                          const HighlightMarks& marks, std::uint16_t& wordNumber,
                          const LinkTarget& position, bool last) {
    std::uint16_t dropped = 0;
    const bool placed = PlaceWord(chunk, count, offset, marks, wordNumber, position, dropped);
    if (!InCell()) {
        return placed;
    }
    TableRowState& row = *rowState_;
    TableColumn* column = row.currentColumn >= 0 && row.currentColumn < TableRowState::kMaxColumns
                              ? &row.columns[static_cast<std::size_t>(row.currentColumn)]
                              : nullptr;
    if (placed) {
        if (column != nullptr) {
            ++column->placed;
        }
        return true;
    }
    // PlaceWord answers false for lack of room and for the stop position alike; asking again tells
    // them apart. The dropped blanks are added because PlaceWord tested the offset after them.
    if (ReachedStopPosition(LastPosition(), static_cast<std::uint16_t>(offset + dropped))) {
        return false;
    }
    if (column != nullptr) {
        ++column->clipped;
    }
    return !last;
}

// Converts and measures the chunk, wraps it if needed, then records, counts and draws it and moves
// the pen. Measuring and drawing passes share this path, so a change to the wrapping affects both.
// dropped returns the leading blanks left out at a wrap.
bool TextView::PlaceWord(std::string_view chunk, std::uint16_t count, std::uint16_t offset,
                         const HighlightMarks& marks, std::uint16_t& wordNumber,
                         const LinkTarget& position, std::uint16_t& dropped) {
    std::string text(chunk);
    if (passRightToLeft_) {
        // Right to left, a word's trailing blanks go in front of it.
        const std::size_t letters = text.find_last_not_of(' ') + 1;
        // "word  " becomes "  word". In a chunk of blanks alone npos + 1 is 0, and nothing moves.
        std::rotate(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(letters), text.end());
    }
    const RunText run = renderer_->ConvertRunText(text, ModuleEncoding());
    if (draw_) {
        // This comes before measuring because a highlight style can replace renderer_ and change
        // the width; hence the second test for null.
        HighlightChunk(marks, position, offset, wordNumber);
        if (renderer_ == nullptr) {
            return false;
        }
    }
    const int h = renderer_->LineHeight();
    const int w = renderer_->Measure(run);
    if (w < 2) {
        return true;  // takes no room: neither recorded nor counted
    }
    int p = PenX();
    if (passRightToLeft_) {
        // Right to left, p becomes the word's left edge. Pen 50 and width 60 give -10, so the word
        // wraps and is set back from LineStart().
        p -= w;
        PenX() = Clamp16(p);
        if (p <= 0) {
            if (!EndLine(LastPosition(), offset, wordNumber, 0)) {
                return false;
            }
            p = LineStart() - w;
            PenX() = Clamp16(p);
        }
    } else if (p + w >= LineRight()) {
        if (text == " ") {
            return true;  // a single blank at a line's end is dropped
        }
        // A word ending exactly on LineRight() wraps too, such as one 50 wide at pen 250 with the
        // edge at 300.
        if (!EndLine(LastPosition(), offset, wordNumber, 0)) {
            return false;
        }
        p = PenX();
        if (!noWrap_) {
            const std::size_t blanks = std::min(text.find_first_not_of(' '), text.size());
            if (blanks == text.size()) {
                return true;
            }
            if (blanks > 0) {
                // " God " at offset 40 with count 5 is placed again as "God " at 41 with count 4.
                // That text has no leading blank, so the call does not recurse further.
                dropped = static_cast<std::uint16_t>(blanks);
                std::uint16_t more = 0;
                const bool placed = PlaceWord(
                    std::string_view(text).substr(blanks),
                    static_cast<std::uint16_t>(count > blanks ? count - blanks : 0),
                    static_cast<std::uint16_t>(offset + blanks), marks, wordNumber, position, more);
                dropped = static_cast<std::uint16_t>(dropped + more);
                return placed;
            }
        }
    }
    lineHeight_ = Clamp16(std::max<int>(lineHeight_, h));
    // Touching Bottom() already counts as not fitting. Outside a cell this ends the page; in a
    // cell the chunk is still recorded and drawn after OverflowCell().
    if (draw_ && (PenY() >= Bottom() || PenY() + h >= Bottom())) {
        if (!InCell()) {
            return false;
        }
        OverflowCell();
    }
    if (InCell() && !startReached_ && HasStartMark() &&
        rowState_->cellLineCount >= rowState_->skipCount && !BeforeStartMark(position, offset)) {
        RestoreCellPassBytes();
        startReached_ = true;
    }
    const bool firstOnLine = lineCounter_ != lineCounterAtSave_;
    const bool reached = ReachedStopPosition(LastPosition(), offset);
    // Drawing records each chunk that gets here; measuring records those with firstOnLine set and
    // the one at the stop position. That last one is then neither counted nor drawn.
    if ((draw_ || firstOnLine || reached) &&
        !AddLine(wordNumber, offset, count, p, PenY(), p + w, PenY() + h, kLineText, firstOnLine)) {
        return false;
    }
    if (reached) {
        return false;
    }
    // Centred text does not count blank chunks, and noWordCount_ stops its count altogether. Other
    // text counts blanks too, and marks depend on these numbers.
    if (!centred_ || (text.find_first_not_of(' ') != std::string::npos && !noWordCount_)) {
        ++wordNumber;
    }
    int drawn = w;
    if (draw_) {
        drawn = DrawChunk(run, p, w, h);
    }
    if (!passRightToLeft_) {
        PenX() = Clamp16(p + drawn);
    }
    return true;
}

// Returns the width the pen is to advance, which after a no-wrap cut is that of the shortened
// piece.
int TextView::DrawChunk(const RunText& chunk, int x, int width, int height) {
    RunText piece = chunk;
    int pieceWidth = width;
    if (noWrap_) {
        if (noWrapCut_) {
            return width;  // the rest of a cut line is not drawn
        }
        if (x + pieceWidth >= LineRight()) {
            // With x at 280 and the edge at 300, characters go until the piece is narrower than
            // 20. noWrapCut_ then holds back the chunks that follow.
            while (piece.Length() > 0 && x + pieceWidth >= LineRight()) {
                DropLastCharacter(piece);
                pieceWidth = renderer_->Measure(piece);
            }
            noWrapCut_ = true;
        }
    }
    if (piece.Length() == 0) {
        return pieceWidth;
    }
    const int y = PenY();
    const bool inverted = IsSpanSelected(y, y + height, x + width / 2);
    if (!InCell()) {
        renderer_->DrawText(x, y, piece, inverted, pieceWidth, lineHeight_, 0);
        return pieceWidth;
    }
    const int end = x + pieceWidth;
    const bool startInside = Left() < x && x < Right();
    const bool endInside = Left() < end && end < Right();
    if (!startInside && !endInside) {
        TableRowState& row = *rowState_;
        if (row.currentColumn >= 0 && row.currentColumn < TableRowState::kMaxColumns) {
            ++row.columns[static_cast<std::size_t>(row.currentColumn)].clipped;
        }
        return pieceWidth;
    }
    // At least one end is inside here, so one side at most sticks out: Right() at 200 and an end
    // at 215 give a clip of 15.
    const int clip = x < Left() ? Left() - x : (end > Right() ? end - Right() : 0);
    renderer_->DrawText(x, y, piece, inverted, pieceWidth, lineHeight_, clip);
    return pieceWidth;
}

// The marks must be in rising order, as the loop stops at the first one still ahead. With marks at
// words 2 and 7, word numbers 3 to 7 take the first code and those from 8 the second.
void TextView::HighlightChunk(const HighlightMarks& marks, const LinkTarget& position,
                              std::uint16_t offset, std::uint16_t wordNumber) {
    if (marks.IsEmpty()) {
        if (highlightCode_ != 0) {
            highlightCode_ = 0;
            ApplyHighlight(0);
        }
        return;
    }
    // Marks of a record position start at character offsets, others at word numbers.
    const bool byOffset = position.Kind() == kLinkRecordPosition;
    std::uint8_t code = 0;
    for (std::size_t i = 0; i < marks.Count(); ++i) {
        const std::uint32_t start = marks.StartAt(i);
        const bool passed = byOffset ? start <= offset : start + 1 <= wordNumber;
        if (!passed) {
            break;
        }
        code = marks.ColorAt(i);
    }
    highlightCode_ = code;
    ApplyHighlight(code);
}

void TextView::ApplyHighlight(std::uint8_t code) {
    if (passSource_ == nullptr || passSource_->Document() == nullptr || renderer_ == nullptr) {
        return;
    }
    // The codes come from the user's highlight files: any other counts as none.
    if (code > kHighlightColours && code != kBoldHighlight && code != kUnderlineHighlight) {
        code = 0;
    }
    std::uint8_t flag = 1;
    // highlightStyle_ names the style pushed here and is empty when there is none, so a push is
    // matched by one pop.
    const auto closeHighlight = [&] {
        if (!highlightStyle_.empty()) {
            renderer_ = styles_->PopStyle(highlightStyle_, flag);
            highlightStyle_ = {};
        }
    };
    const auto setBackground = [&](std::uint32_t colour) {
        if (renderer_ == nullptr) {
            return;
        }
        TextStyle& style = renderer_->CurrentStyle();
        if (style.IsBackgroundDefault() || style.GetBackground() != colour) {
            style.SetBackground(colour);
        }
        styles_->SetBackgroundAll(colour);
    };
    if (code == 0) {
        setBackground(host_.PaneBackDisplayColor(pane_ != nullptr ? pane_->PaneIndex() : 0));
        closeHighlight();
    } else if (code == kBoldHighlight || code == kUnderlineHighlight) {
        const std::uint32_t bit = code == kBoldHighlight ? TextStyle::kBold : TextStyle::kUnderline;
        const std::string_view name = code == kBoldHighlight ? "b" : "HighlightingUnderline";
        // Going from bold to underline, the top style lacks the wanted bit and is popped before
        // the new one is pushed. If the bit is there, the pushed style stays.
        const TextStyle* top = styles_->TopLevelStyle();
        if (!highlightStyle_.empty() && top != nullptr && (top->GetFlags() & bit) == 0) {
            closeHighlight();
        }
        if (highlightStyle_.empty() && renderer_ != nullptr) {
            renderer_ = styles_->PushStyle(name, flag);
            highlightStyle_ = name;
        }
    } else {
        // The style is popped first, so the colour goes to the style below it. Codes 1 to 8 become
        // indexes 0 to 7.
        closeHighlight();
        setBackground(HighlightsDatabase::DisplayColor(code - 1));
    }
    Reselect();
}

}  // namespace kel
