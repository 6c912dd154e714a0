// Widget: the base of every drawn control: a box in window pixels (all four edges inclusive), a
// list of children, colours, drawing through the app's graphics device, pen routing with double
// tap and tap-and-hold, timer ticks, focus and the neighbours of the direction keys.
//
// Children are not owned: whoever makes a widget deletes it. A widget that goes leaves its
// parent's list and lets go of its children, so neither keeps a pointer to it.
#pragma once

#include <cstdint>
#include <optional>

#include "toolkit/widgets/node_list.h"

namespace kel {

class GraphicsDevice;
class ToolkitApp;
class Widget;

// What the shell's pen timer hands to Widget::Tick.
struct PenState {
    std::int16_t x = 0;
    std::int16_t y = 0;
    bool penDown = false;
};

// The sides DockLayout reads from a widget's dock side (PercentLayout reads it as a percentage).
inline constexpr int kDockNone = 0;
inline constexpr int kDockLeft = 1;
inline constexpr int kDockRight = 2;
inline constexpr int kDockTop = 3;
inline constexpr int kDockBottom = 4;
inline constexpr int kDockFill = 5;

// The codes of Widget::HandleFocusEvent: a direction key (1-4) or the action key (5) pressed
// while the widget has the focus, the focus gained (argument 1 the direction it came from or 0,
// argument 2 the widget that had it) or lost.
enum FocusEventCode : int {
    kFocusUp = 1,
    kFocusDown = 2,
    kFocusLeft = 3,
    kFocusRight = 4,
    kFocusAction = 5,
    kFocusGained = 6,
    kFocusLost = 7,
};

// Places a widget's children, and says how big it would like to be.
class LayoutDelegate {
public:
    virtual ~LayoutDelegate() = default;
    virtual void Layout(Widget& widget) = 0;
    virtual int PreferredHeight(Widget& widget) = 0;
    virtual int PreferredWidth(Widget& widget) = 0;
};

// Something drawn over a widget after its content, such as a border frame.
class WidgetDecoration {
public:
    virtual ~WidgetDecoration() = default;
    virtual void Draw(GraphicsDevice& device, int left, int top, int right, int bottom) = 0;
};

// Fills a box with one colour through the app's device.
class BackgroundBrush {
public:
    void Set(ToolkitApp* app, std::uint32_t colour) {
        app_ = app;
        colour_ = colour;
    }
    void SetColor(std::uint32_t colour) { colour_ = colour; }
    std::uint32_t Color() const { return colour_; }
    // The inclusive box in the brush's colour (the device's fore colour is put back after);
    // nothing when x1 = x2, y1 = y2 or y2 < 0.
    void Fill(int x1, int y1, int x2, int y2) const;

private:
    ToolkitApp* app_ = nullptr;
    std::uint32_t colour_ = 0;
};

class Widget {
public:
    // The double-tap tolerance in pixels, before the device's AdjustMetric.
    static constexpr std::int16_t kDoubleTapTolerance = 5;

    // Not yet a child of the parent: the parent's AddChild makes it one.
    Widget(Widget* parent, ToolkitApp& app);
    Widget(const Widget&) = delete;
    Widget& operator=(const Widget&) = delete;

    // The virtual operations, in their order.
    virtual ~Widget();
    // Stores the box and runs Layout and then Arrange, whose result it returns, when apply is set
    // or a layout is pending with a delegate; the same box with no layout pending does nothing
    // (0).
    virtual int SetBounds(int top, int left, int bottom, int right, bool apply);
    // Asking to be visible while visible does nothing; otherwise OnVisibilityChanged runs and
    // the flag is stored.
    virtual int SetVisible(bool visible, int argument);
    virtual bool IsVisible() const { return visible_; }
    virtual int OnVisibilityChanged(bool /*visible*/, int /*argument*/) { return 0; }
    virtual void SetForeColor(std::uint32_t colour);
    // The parent's when inheriting it and there is a parent, else the own.
    virtual std::uint32_t GetForeColor() const;
    virtual void SetBackColor(std::uint32_t colour);
    // When inheriting: the parent's, or the colour table's white without a parent; else the own.
    virtual std::uint32_t GetBackColor() const;
    virtual void SetPreferredHeight(int height) { preferredHeight_ = ToCoord(height); }
    virtual void SetPreferredWidth(int width) { preferredWidth_ = ToCoord(width); }
    virtual void SetDockSide(int side) { dockSide_ = ToCoord(side); }
    // The own value when it is 0 or more, else the layout delegate's, else -1.
    virtual int GetPreferredHeight();
    virtual int GetPreferredWidth();
    // The full drawing pass: children first (the one added last first), then the content, the
    // decoration and the focus frame; the outermost draw begins the device's drawing and flushes
    // the box to the window.
    virtual void Draw(ToolkitApp& app);
    virtual bool PenDown(int x, int y);
    virtual bool PenUp(int x, int y);
    virtual bool PenMove(int x, int y);
    // (x1, y1) where the pen went down, (x2, y2) where it is now.
    virtual bool TapAndHold(int x1, int y1, int x2, int y2);
    virtual bool TrackPen(int x, int y);
    // Runs the layout delegate, marks the widget dirty up to the root, clears layout needed.
    virtual void Layout();
    virtual void DrawContent() {}
    // Paints the widget whole at once: into the back buffer and flushed, or (unbuffered)
    // straight onto the window.
    virtual void RedrawNow(bool buffered);
    virtual bool OnDoubleTap(int /*x*/, int /*y*/) { return false; }
    virtual bool OnPenDown(int /*x*/, int /*y*/) { return false; }
    virtual bool OnPenUp(int /*x*/, int /*y*/) { return false; }
    virtual bool OnPenMove(int /*x*/, int /*y*/) { return false; }
    virtual bool OnTapAndHold(int /*x1*/, int /*y1*/, int /*x2*/, int /*y2*/) { return false; }
    // A child that holds the pen hears that it left, and lets go of it.
    virtual void PenLeave(int x, int y);
    virtual std::int32_t Hook(std::uint32_t /*argument*/) { return 0; }
    virtual void OnTick() {}
    // Containers place their children here.
    virtual int Arrange() { return 0; }
    virtual void CancelPress();
    virtual Widget* GetNavUp() const { return navUp_; }
    virtual Widget* GetNavDown() const { return navDown_; }
    virtual Widget* GetNavLeft() const { return navLeft_; }
    virtual Widget* GetNavRight() const { return navRight_; }
    // Focus gained and lost turn the focus frame on and off; always false.
    virtual bool HandleFocusEvent(int code, int argument1, Widget* argument2, bool redraw);
    // A 3-pixel frame inside the box in the colour table's accent colour.
    virtual void DrawFocusFrame();

    // Bounds and state.
    bool HasValidBounds() const;
    void GetBounds(int& top, int& left, int& bottom, int& right) const;
    int Top() const { return top_; }
    int Left() const { return left_; }
    int Bottom() const { return bottom_; }
    int Right() const { return right_; }
    // bottom - top and right - left: a box of one pixel row has height 0.
    int Height() const { return ToCoord(bottom_ - top_); }
    int Width() const { return ToCoord(right_ - left_); }
    int DockSide() const { return dockSide_; }
    bool IsDirty() const { return dirty_; }
    // Stores the flag here and in every ancestor.
    void MarkDirty(bool dirty);
    bool IsLayoutNeeded() const { return layoutNeeded_; }
    void SetLayoutDelegate(LayoutDelegate* delegate);
    LayoutDelegate* GetLayoutDelegate() const { return layout_; }

    Widget* GetParent() const { return parent_; }
    void SetParent(Widget* parent) { parent_ = parent; }
    ToolkitApp& App() const { return *app_; }
    void SetChildDrawMode(int mode) { childDrawMode_ = mode; }
    int GetChildDrawMode() const { return childDrawMode_; }
    void SetDoubleTapEnabled(bool enabled) { doubleTapEnabled_ = enabled; }
    void SetInheritForeColor(bool inherit) { inheritFore_ = inherit; }
    bool GetInheritForeColor() const { return inheritFore_; }
    void SetInheritBackColor(bool inherit) { inheritBack_ = inherit; }
    bool GetInheritBackColor() const { return inheritBack_; }
    void SetFill(bool fill) { fill_ = fill; }
    void SetErase(bool erase) { erase_ = erase; }
    bool HasFocusFrame() const { return focusFrame_; }
    void SetDecoration(WidgetDecoration* decoration) { decoration_ = decoration; }
    WidgetDecoration* GetDecoration() const { return decoration_; }
    void SetNavUp(Widget* w) { navUp_ = w; }
    void SetNavDown(Widget* w) { navDown_ = w; }
    void SetNavLeft(Widget* w) { navLeft_ = w; }
    void SetNavRight(Widget* w) { navRight_ = w; }

    // Children: the one added last is the first.
    bool AddChild(Widget* child);
    void RemoveChild(Widget* child);
    bool HasChild(const Widget* child) const { return children_.Contains(child); }
    int ChildCount() const { return children_.Count(); }
    Widget* ChildAt(int index) const;
    // The first visible child, in list order, whose box holds the point (edges included).
    Widget* ChildAtPoint(int x, int y) const;
    // The widget holding the pen: a child, this widget itself, or null.
    Widget* Capture() const { return capture_; }

    // Whether the point lies within the double-tap tolerance of the last tap, in both directions.
    bool IsNearLastTap(int x, int y) const;
    // This widget or a descendant draws its children itself (child draw mode 1); recomputed over
    // the whole subtree.
    bool UpdateSelfDrawnFlag();
    bool IsSelfDrawnBelow() const { return selfDrawnBelow_; }
    // Paints the content, then the children, with no regard to dirty flags: no begin and no
    // flush.
    void PaintAll();
    // The timer step: a lifted pen ends the capture; then every child ticks, then OnTick.
    void Tick(const PenState* pen);

protected:
    // Pixel values are 16-bit; larger ones are cut to that range.
    static std::int16_t ToCoord(int value);
    GraphicsDevice* Device() const;

    std::uint32_t foreColour_ = 0;
    std::uint32_t backColour_ = 0;

private:
    void DrawDecorationAndFocus(GraphicsDevice* device);
    void ReleaseCapture(int x, int y);

    ToolkitApp* app_;
    bool layoutNeeded_ = false;
    bool selfDrawnBelow_ = false;
    std::int16_t top_ = -1;
    std::int16_t left_ = -1;
    std::int16_t bottom_ = -1;
    std::int16_t right_ = -1;
    std::int16_t preferredHeight_ = -1;
    std::int16_t preferredWidth_ = -1;
    std::int16_t dockSide_ = kDockNone;
    // The tick of the last single tap; none after a double tap.
    std::optional<std::uint32_t> lastTapTick_;
    bool dirty_ = true;
    bool erase_ = false;
    bool visible_ = true;
    Widget* parent_;
    BackgroundBrush brush_;
    Widget* capture_ = nullptr;
    LayoutDelegate* layout_ = nullptr;
    NodeList children_;
    bool fill_ = true;
    int childDrawMode_ = 0;
    Widget* navUp_ = nullptr;
    Widget* navDown_ = nullptr;
    Widget* navLeft_ = nullptr;
    Widget* navRight_ = nullptr;
    bool focusFrame_ = false;
    WidgetDecoration* decoration_ = nullptr;
    std::int16_t lastTapX_ = 0;
    std::int16_t lastTapY_ = 0;
    bool doubleTapEnabled_ = true;
    bool inheritFore_ = false;
    bool inheritBack_ = true;
};

}  // namespace kel
