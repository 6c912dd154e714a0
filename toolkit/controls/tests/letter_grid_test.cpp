#include "toolkit/controls/letter_grid.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kel {
namespace {

// A field and a device for the grid: letters measure 10 x 12 in every mode, a delete label 24
// x 12; what is drawn and what the field is given are recorded.
class LetterGridTest : public ::testing::Test {
protected:
    struct DrawnText {
        int mode;
        int x;
        int y;
        std::string text;
    };

    LetterGrid::Callbacks MakeCallbacks() {
        LetterGrid::Callbacks c;
        c.drawFrame = [this](int, int, int, int) {
            ++frames;
            return true;
        };
        c.measureText = [this](int, std::string_view text, int& width, int& height) {
            ++measures;
            width = text.size() > 1 ? 24 : 10;
            height = 12;
            return true;
        };
        c.drawLine = [this](int, int, int, int) {
            ++lines;
            return true;
        };
        c.drawText = [this](int mode, int x, int y, std::string_view text) {
            drawn.push_back({mode, x, y, std::string(text)});
            return drawTextWorks;
        };
        c.getText = [this](int, std::size_t, std::uint16_t field, std::string& text) {
            fieldsAsked.push_back(field);
            text = fieldText;
            return true;
        };
        c.setText = [this](int, std::string_view text, std::uint16_t) {
            ++textsSet;
            fieldText = text;
            return setTextWorks;
        };
        c.getCursor = [this](std::uint16_t, int& position) {
            position = fieldCursor;
            return getCursorWorks;
        };
        c.setCursor = [this](std::uint16_t, int position) {
            fieldCursor = position;
            return true;
        };
        return c;
    }

    // A grid of the mode in the box 240 x 100, its change taken into account.
    void Prepare(int mode, bool includeLast = false) {
        grid.SetMode(mode);
        grid.SetIncludeLastLetter(includeLast);
        grid.SetBounds(0, 240, 0, 100);
        grid.SetTargetField(1017);
        grid.SetChanged(false);
    }

    // Draws the grid and taps the cell showing the text.
    bool Tap(const std::string& text, std::uint8_t& tapped, std::size_t maxLength = 20) {
        drawn.clear();
        EXPECT_TRUE(grid.Draw());
        for (const DrawnText& d : drawn) {
            if (d.text == text) {
                return grid.HandleTap(d.x + 1, d.y + 1, tapped, maxLength);
            }
        }
        ADD_FAILURE() << "no cell " << text;
        return false;
    }

    std::vector<std::string> DrawnTexts() const {
        std::vector<std::string> texts;
        for (const DrawnText& d : drawn) {
            texts.push_back(d.text);
        }
        return texts;
    }

    int frames = 0;
    int measures = 0;
    int lines = 0;
    std::vector<DrawnText> drawn;
    std::vector<std::uint16_t> fieldsAsked;
    int textsSet = 0;
    std::string fieldText;
    int fieldCursor = 0;
    bool drawTextWorks = true;
    bool setTextWorks = true;
    bool getCursorWorks = true;
    LetterGrid grid{MakeCallbacks()};
};

TEST_F(LetterGridTest, AlphabetsGiveTheirLetterCellsAndDeleteCell) {
    struct Case {
        int mode;
        bool includeLast;
        std::size_t letters;
        std::string last;
        std::string deleteLabel;
    };
    for (const Case& c : {Case{LetterGrid::kLatin, false, 26, "z", "<--"},
                          Case{LetterGrid::kLatin, true, 27, "*", "<--"},
                          Case{LetterGrid::kGreekFont, false, 25, "w", "<--"},
                          Case{LetterGrid::kGreekFont, true, 26, "\xA0", "<--"},
                          Case{LetterGrid::kHebrewFont, false, 23, "t", "-->"},
                          Case{LetterGrid::kHebrewFont, true, 24, "\xA0", "-->"}}) {
        Prepare(c.mode, c.includeLast);
        drawn.clear();
        ASSERT_TRUE(grid.Draw()) << c.mode;
        ASSERT_EQ(drawn.size(), c.letters + 1) << c.mode;
        EXPECT_EQ(drawn[0].text, "a");
        EXPECT_EQ(drawn[c.letters - 1].text, c.last);
        EXPECT_EQ(drawn.back().text, c.deleteLabel);
        EXPECT_EQ(drawn[0].mode, c.mode);
        // The delete label is drawn in the Latin font whatever the alphabet.
        EXPECT_EQ(drawn.back().mode, LetterGrid::kLatin);
    }
    Prepare(LetterGrid::kGreekFont);
    EXPECT_EQ(grid.GetLetters().substr(16, 3), "r\"s");
}

TEST_F(LetterGridTest, LayoutTakesTheLargestCellsThatFitAndDrawsThemCentred) {
    Prepare(LetterGrid::kLatin);
    const std::optional<LetterGrid::Layout> layout = grid.LaidOut();
    ASSERT_TRUE(layout);
    // 10 x 12 grown by 10 % steps: 26 x 30 fits 9 cells a row in three rows with the delete
    // cell beside the last; 28 x 33 would need a fourth row.
    EXPECT_EQ(layout->cellWidth, 26);
    EXPECT_EQ(layout->cellHeight, 30);
    EXPECT_EQ(layout->deleteWidth, 24);
    EXPECT_EQ(layout->slackX, 6);
    EXPECT_EQ(layout->slackY, 10);

    ASSERT_TRUE(grid.Draw());
    EXPECT_EQ(frames, 1);
    EXPECT_EQ(lines, 4 * 27);
    // The first cell at the box's corner moved by half the slack, its letter centred.
    EXPECT_EQ(drawn[0].x, 3 + 13 - 5);
    EXPECT_EQ(drawn[0].y, 5 + 15 - 6);
    // "j" opens the second row, "<--" follows "z" on the third.
    EXPECT_EQ(drawn[9].x, drawn[0].x);
    EXPECT_EQ(drawn[9].y, drawn[0].y + 30);
    EXPECT_EQ(drawn[26].x, 3 + 8 * 26 + 12 - 12);
    EXPECT_EQ(drawn[26].y, 5 + 60 + 15 - 6);
}

TEST_F(LetterGridTest, LaysOutOnlyAfterAChange) {
    Prepare(LetterGrid::kLatin);
    ASSERT_TRUE(grid.Draw());
    const int first = measures;
    ASSERT_TRUE(grid.Draw());
    // Drawing measures each of the 27 cells to centre it; the layout measured them once more.
    EXPECT_EQ(measures - first, 27);
    EXPECT_EQ(first, 2 * 27);
    grid.SetBounds(0, 240, 0, 100);
    EXPECT_FALSE(grid.IsChanged());
    grid.SetBounds(10, 230, 20, 300);
    EXPECT_TRUE(grid.IsChanged());
    grid.SetChanged(false);
    const int before = measures;
    ASSERT_TRUE(grid.Draw());
    EXPECT_EQ(measures - before, 2 * 27);
    EXPECT_EQ(grid.LaidOut()->cellWidth, 39);
}

TEST_F(LetterGridTest, WhileChangedNothingIsDrawnOrTapped) {
    grid.SetMode(LetterGrid::kLatin);
    grid.SetBounds(0, 240, 0, 100);
    EXPECT_TRUE(grid.IsChanged());
    EXPECT_FALSE(grid.DrawFrame());
    EXPECT_FALSE(grid.Draw());
    EXPECT_TRUE(drawn.empty());
    std::uint8_t tapped = 1;
    EXPECT_FALSE(grid.HandleTap(15, 20, tapped, 20));
    EXPECT_EQ(tapped, 0);
    EXPECT_TRUE(fieldsAsked.empty());
}

// A box whose area would hold the cells but whose shape does not, at the measured size, has no
// layout: neither the sizes of the box before nor a squeezed cell height.
TEST_F(LetterGridTest, LayoutThatDoesNotFitFailsInsteadOfKeepingEarlierSizes) {
    Prepare(LetterGrid::kLatin);
    ASSERT_TRUE(grid.LaidOut());
    grid.SetBounds(0, 25, 0, 150);
    grid.SetChanged(false);
    EXPECT_FALSE(grid.LaidOut());
    drawn.clear();
    EXPECT_FALSE(grid.Draw());
    EXPECT_TRUE(drawn.empty());
    std::uint8_t tapped = 1;
    EXPECT_FALSE(grid.HandleTap(3, 3, tapped, 20));
    EXPECT_TRUE(fieldsAsked.empty());

    // A box too small for the measured letters, and no box or mode at all.
    grid.SetBounds(0, 240, 0, 13);
    grid.SetChanged(false);
    EXPECT_FALSE(grid.LaidOut());
    grid.SetBounds(0, 0, 0, 100);
    EXPECT_FALSE(grid.LaidOut());
    grid.SetBounds(0, 240, 0, 100);
    grid.SetMode(LetterGrid::kNoMode);
    EXPECT_FALSE(grid.LaidOut());
}

TEST_F(LetterGridTest, TapsInsertAndDeleteAtTheCursor) {
    struct Case {
        int mode;
        std::string text;
        int cursor;
        std::string tap;
        std::size_t maxLength;
        std::string expectedText;
        int expectedCursor;
    };
    const std::vector<Case> cases{
        {LetterGrid::kLatin, "ab", 1, "g", 20, "agb", 2},
        // Hebrew is written right to left: the cursor stays before the new letter.
        {LetterGrid::kHebrewFont, "ab", 1, "g", 20, "agb", 1},
        {LetterGrid::kGreekFont, "ab", 2, "q", 20, "abq", 3},
        {LetterGrid::kLatin, "abc", 2, "<--", 20, "ac", 1},
        {LetterGrid::kLatin, "abc", 0, "<--", 20, "abc", 0},
        {LetterGrid::kHebrewFont, "abc", 1, "-->", 20, "ac", 1},
        {LetterGrid::kHebrewFont, "abc", 3, "-->", 20, "abc", 3},
        // A full field takes no letter, and is still given its text.
        {LetterGrid::kLatin, "abc", 1, "x", 3, "abc", 1},
        // The cursor a field answers is clamped to its text.
        {LetterGrid::kLatin, "ab", 99, "g", 20, "abg", 3},
        {LetterGrid::kLatin, "ab", -5, "g", 20, "gab", 1},
        {LetterGrid::kLatin, "ab", 99, "<--", 20, "a", 1},
        {LetterGrid::kHebrewFont, "ab", 99, "-->", 20, "ab", 2},
        // A field answering more than the maximum is taken up to it.
        {LetterGrid::kLatin, "abcdef", 5, "x", 4, "abcd", 4},
    };
    for (const Case& c : cases) {
        Prepare(c.mode);
        fieldText = c.text;
        fieldCursor = c.cursor;
        textsSet = 0;
        std::uint8_t tapped = 0;
        EXPECT_TRUE(Tap(c.tap, tapped, c.maxLength)) << c.text << " " << c.tap;
        EXPECT_EQ(tapped, c.tap.size() == 1 ? static_cast<std::uint8_t>(c.tap[0])
                                            : LetterGrid::kDeleteTapped);
        EXPECT_EQ(textsSet, 1);
        EXPECT_EQ(fieldText, c.expectedText) << c.text << " " << c.tap;
        EXPECT_EQ(fieldCursor, c.expectedCursor) << c.text << " " << c.tap;
    }
    EXPECT_EQ(fieldsAsked.back(), 1017);
}

TEST_F(LetterGridTest, TapOutsideEveryCellHitsNothing) {
    Prepare(LetterGrid::kLatin);
    ASSERT_TRUE(grid.Draw());
    std::uint8_t tapped = 1;
    // Below the last row (the cells end at 5 + 90) and above the box's bottom edge.
    EXPECT_FALSE(grid.HandleTap(20, 98, tapped, 20));
    EXPECT_EQ(tapped, 0);
    // Right of the delete cell.
    EXPECT_FALSE(grid.HandleTap(238, 80, tapped, 20));
    EXPECT_TRUE(fieldsAsked.empty());
    EXPECT_EQ(textsSet, 0);
}

TEST_F(LetterGridTest, FailingCallbacksEndTheWork) {
    Prepare(LetterGrid::kLatin);
    fieldText = "ab";
    std::uint8_t tapped = 0;
    getCursorWorks = false;
    EXPECT_FALSE(Tap("g", tapped));
    EXPECT_EQ(textsSet, 0);
    getCursorWorks = true;
    setTextWorks = false;
    fieldCursor = 1;
    EXPECT_FALSE(Tap("g", tapped));
    EXPECT_EQ(fieldCursor, 1);
    drawTextWorks = false;
    drawn.clear();
    EXPECT_FALSE(grid.Draw());
    EXPECT_EQ(drawn.size(), 1U);
}

TEST_F(LetterGridTest, OwnLettersAndLabelUntilTheModeChanges) {
    Prepare(LetterGrid::kLatin);
    EXPECT_FALSE(grid.SetLetters(""));
    EXPECT_FALSE(grid.SetDeleteLabel(""));
    ASSERT_TRUE(grid.SetLetters("xyz"));
    ASSERT_TRUE(grid.SetDeleteLabel("del"));
    EXPECT_TRUE(grid.IsChanged());
    grid.SetChanged(false);
    drawn.clear();
    ASSERT_TRUE(grid.Draw());
    EXPECT_EQ(DrawnTexts(), (std::vector<std::string>{"x", "y", "del"}));
    grid.SetMode(LetterGrid::kHebrewFont);
    EXPECT_EQ(grid.GetLetters(), std::string_view("abgdhwzjfyklmnsopxqrcvt\xA0"));
    EXPECT_EQ(grid.GetDeleteLabel(), "-->");
}

}  // namespace
}  // namespace kel
