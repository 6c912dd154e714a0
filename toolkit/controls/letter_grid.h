// LetterGrid: an on-screen keyboard of letter cells for typing into a text field with the pen:
// the letters of one alphabet and a delete cell, laid out to fill a box, drawn and hit-tested
// by the grid itself. Everything bound to a window (drawing, measuring, reading and writing the
// field's text and cursor) goes through callbacks that the owning dialog supplies, so the grid
// is a plain record and runs without a display.
//
// The owner sets mode, last-letter choice, target field and box, clears the changed flag once it
// has taken a change into account (while it is set the grid draws nothing and ignores taps),
// draws the grid on paint and passes taps. The layout is made again lazily after a change.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace kel {

class LetterGrid {
public:
    // The alphabets. The Greek and Hebrew letters are the codes of the program's Greek and
    // Hebrew display fonts, which the text field receives.
    enum Mode : int { kNoMode = 0, kLatin = 1, kGreekFont = 2, kHebrewFont = 3 };
    // The tapped value of the delete cell.
    static constexpr std::uint8_t kDeleteTapped = 255;

    // Each answers true for success. Texts are 8-bit; a mode tells which font draws them.
    struct Callbacks {
        std::function<bool(int left, int top, int right, int bottom)> drawFrame;
        std::function<bool(int mode, std::string_view text, int& width, int& height)> measureText;
        std::function<bool(int x1, int y1, int x2, int y2)> drawLine;
        std::function<bool(int mode, int x, int y, std::string_view text)> drawText;
        // The field's text, at most maxLength characters.
        std::function<bool(int mode, std::size_t maxLength, std::uint16_t field,
                           std::string& text)>
            getText;
        std::function<bool(int mode, std::string_view text, std::uint16_t field)> setText;
        std::function<bool(std::uint16_t field, int& position)> getCursor;
        std::function<bool(std::uint16_t field, int position)> setCursor;
    };

    struct Box {
        std::int16_t left = 0;
        std::int16_t top = 0;
        std::int16_t right = 0;
        std::int16_t bottom = 0;
    };

    // What a layout gives: the size of a letter cell and the delete cell's width, and the space
    // left over, which drawing shares out on both sides.
    struct Layout {
        std::int16_t cellWidth = 0;
        std::int16_t cellHeight = 0;
        std::int16_t deleteWidth = 0;
        std::int16_t slackX = 0;
        std::int16_t slackY = 0;
    };

    explicit LetterGrid(Callbacks callbacks) : callbacks_(std::move(callbacks)) {}

    void SetBounds(std::int16_t left, std::int16_t right, std::int16_t top, std::int16_t bottom);
    Box GetBounds() const { return box_; }
    // Drops letters and delete label set before.
    void SetMode(int mode);
    int GetMode() const { return mode_; }
    // Refused (false) for an empty text.
    bool SetLetters(std::string letters);
    bool SetDeleteLabel(std::string label);
    // The texts in use: those set, else the mode's defaults (empty with no mode).
    std::string_view GetLetters() const;
    std::string_view GetDeleteLabel() const;
    // Whether the alphabet's last character is a cell too (Latin "*", the blank 0xA0 of the
    // others).
    void SetIncludeLastLetter(bool include);
    bool IsChanged() const { return changed_; }
    void SetChanged(bool changed) { changed_ = changed; }
    void SetTargetField(std::uint16_t field) { targetField_ = field; }

    // The frame around the box; false while a change waits to be taken into account.
    bool DrawFrame();
    // Lays out when needed, then draws the frame and every cell; false on any failure.
    bool Draw();
    // The layout, made when needed; nullopt when the cells do not fit the box.
    std::optional<Layout> LaidOut();
    // A tap at (x, y): a letter is inserted at the field's cursor, the delete cell deletes
    // (forward in Hebrew, which is written right to left, else backward), and the field gets
    // the new text and cursor. tapped is the letter, kDeleteTapped, or 0 when nothing was hit.
    // The answer of setCursor, or false.
    bool HandleTap(int x, int y, std::uint8_t& tapped, std::size_t maxLength);

private:
    // Calls cell (isDelete, x, y, width, text, mode) for each cell as drawing places them, the
    // delete cell last, until it answers false; false then.
    template <typename Cell>
    bool ForEachCell(Cell cell) const;
    bool DrawCell(int x, int y, int width, std::string_view text, int mode) const;
    int LetterCount() const;
    bool MakeLayout();
    void Changed();

    Callbacks callbacks_;
    int mode_ = kNoMode;
    std::optional<std::string> letters_;
    std::optional<std::string> deleteLabel_;
    Box box_;
    Layout layout_;
    bool changed_ = true;
    bool laidOut_ = false;
    std::uint16_t targetField_ = 0;
    bool includeLastLetter_ = false;
};

}  // namespace kel
