// ButtonBar: the strip of buttons used all over the reader (the tool bar, the tab bar, the media
// bar, the parts of the drawn scroll bars, the verse chooser's buttons). It orders its buttons by
// their two sort keys, lays them out in a row or a column inside an optional border, gives the
// space that is left to one filling button, and when the buttons do not all fit hides those that
// do not and shows a "More" button whose popup menu lists them. It also moves a key focus from
// button to button. Its children are buttons and nothing else; they belong to their makers, but
// "More" belongs to the bar.
#pragma once

#include <cstdint>
#include <memory>

#include "toolkit/controls/button_control.h"
#include "toolkit/controls/image_button.h"
#include "toolkit/widgets/notifier.h"
#include "toolkit/widgets/widget.h"

namespace kel {

class GraphicsDevice;

class ButtonBar : public Widget {
public:
    // The "More" button: its command, its bitmaps (up to 96 dpi and above), image size at 96 dpi
    // (doubled above), and its place at the end of the end group.
    static constexpr std::uint32_t kMoreCommand = 3245;
    static constexpr int kMoreBitmap = 8188;
    static constexpr int kMoreBitmapHigh = 8187;
    static constexpr int kMoreImageWidth = 12;
    static constexpr int kMoreImageHeight = 14;
    static constexpr int kMoreSortIndex = 100;
    // Border modes: none, lines along the bottom, a frame on all four sides.
    static constexpr int kNoBorder = 0;
    static constexpr int kBottomBorder = 1;
    static constexpr int kFrameBorder = 2;

    ButtonBar(Widget* parent, ToolkitApp& app);
    // Deletes "More" and lets go of the other buttons.
    ~ButtonBar() override;

    // The operations the bar adds, in their order.
    // The button becomes the bar's first child (its parent the bar); laid out before the next draw.
    virtual void AddButton(ButtonControl* button);
    // Every button leaves the bar (none is deleted).
    virtual void RemoveAllButtons();
    virtual void DrawBorder(GraphicsDevice& device);
    virtual void CancelAllPresses();
    virtual bool IsAnyHintShown() const;
    // Orders and places the buttons (see button_bar.cpp); hides what does not fit behind "More".
    virtual void LayoutButtons();

    int ButtonCount() const { return ChildCount(); }
    // Null at or past the count.
    ButtonControl* ButtonAt(int index) const;
    void SetSpacing(int spacing) { spacing_ = spacing; }
    int GetSpacing() const { return spacing_; }
    void SetVertical(bool vertical);
    bool IsVertical() const { return vertical_; }
    void SetBorderMode(int mode) { borderMode_ = mode; }
    void SetBorderWidth(int width) { borderWidth_ = width; }
    int GetBorderWidth() const { return borderWidth_; }
    void SetBorderColor(std::uint32_t colour) { borderColour_ = colour; }
    std::uint32_t GetBorderColor() const { return borderColour_; }
    void SetUsePaneColors(bool use) { usePaneColors_ = use; }
    // On (the default): buttons that do not fit are hidden behind "More". Off (the tab bar):
    // every button is laid out and none is hidden.
    void SetOverflowHandling(bool on) { overflowHandling_ = on; }
    // The largest natural height of the buttons.
    int TallestButton() const;
    // The buttons are laid out again before the next draw.
    void RequestLayout() { layoutPending_ = true; }
    bool IsLayoutPending() const { return layoutPending_; }
    // "More", once the bar first overflowed; null before.
    ImageButton* MoreButton() const { return more_.get(); }
    // The list place of the button with the key focus; -1 for none.
    int FocusIndex() const { return focusIndex_; }

    // With pane colours, those of the split container's active pane (or of its first).
    std::uint32_t GetForeColor() const override;
    std::uint32_t GetBackColor() const override;
    // Both lay the buttons out first when that is pending.
    void Draw(ToolkitApp& app) override;
    void RedrawNow(bool buffered) override;
    void Layout() override;
    void DrawContent() override;
    // Every button hears it.
    void PenLeave(int x, int y) override;
    // A new box: the buttons are laid out again before the next draw.
    int Arrange() override;
    // None while a button of the visible bar has the focus (the bar moves it among them).
    Widget* GetNavUp() const override;
    Widget* GetNavDown() const override;
    Widget* GetNavLeft() const override;
    Widget* GetNavRight() const override;
    bool HandleFocusEvent(int code, int argument1, Widget* argument2, bool redraw) override;

private:
    // Hears "More": the hidden buttons in a popup menu over it; the chosen one's command is sent
    // by that button, as a tap on it would.
    class MoreListener final : public Listener {
    public:
        explicit MoreListener(ButtonBar& bar) : bar_(bar) {}
        std::int32_t OnNotify(std::uint16_t code, void* data) override;

    private:
        ButtonBar& bar_;
    };

    void MakeMoreButton();
    void ShowMoreMenu();
    bool HasFocusInside() const;
    // The next place from the one given in the direction (-1, 1) whose button takes the focus;
    // -1 past either end.
    int NextFocus(int from, int step) const;

    MoreListener moreListener_{*this};
    bool layoutPending_ = false;
    int borderMode_ = kBottomBorder;
    int borderWidth_ = 2;
    int spacing_ = 0;
    std::uint32_t borderColour_;
    bool usePaneColors_ = false;
    bool vertical_ = false;
    int focusIndex_ = -1;
    std::unique_ptr<ImageButton> more_;
    bool overflowHandling_ = true;
};

}  // namespace kel
