// DocumentPane: one of the six panes of the reading screen. It shows the mark-up of a content
// source through its text view, holds a vertical and a horizontal scroll bar, draws a separator
// line at its top, can be maximised (no bars, no margin) and relays the text view's moves to its
// own listeners (the engine) as code 5000 with the pane. The engine decides what it shows; the
// pane never opens documents itself. A map module's source puts the pane in map mode: no bars,
// no text view; its map view draws the whole pane.
#pragma once

#include <cstdint>
#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "content/sources/fixed_text_source.h"
#include "core/engine/pane_parts.h"
#include "store/link_target.h"
#include "textview/text_view_host.h"
#include "toolkit/screen/dock_layout.h"
#include "toolkit/screen/pane_widget.h"
#include "toolkit/widgets/notifier.h"

namespace kel {

class ContentSource;
class GraphicsDevice;
class MapView;
class ReaderEngine;
class ScrollBarControl;
class StyleSheet;
class TextView;

class DocumentPane final : public PaneWidget,
                           public DocumentPaneView,
                           public TextViewPane,
                           public Listener,
                           public Notifier {
public:
    static constexpr std::uint16_t kPositionChanged = 5000;
    // The horizontal bar's range before a wide table sets one.
    static constexpr int kHorizontalRange = 10;
    // The most text of the line under a point the word menu is given.
    static constexpr std::size_t kPointTextSize = 512;

    explicit DocumentPane(ReaderEngine& engine);
    ~DocumentPane() override;
    DocumentPane(const DocumentPane&) = delete;
    DocumentPane& operator=(const DocumentPane&) = delete;

    // ---- DocumentPaneView ------------------------------------------------------------------
    Widget& AsWidget() override { return *this; }
    void ShowPane(bool visible) override { SetVisible(visible, 0); }
    void ShowSeparator(bool show) override { SetSeparatorVisible(show); }
    void SetBorderInset(int inset) override { SetMargin(inset); }
    void ShowScrollBar(bool show) override { UpdateScrollBarVisibility(show); }
    void ShowHintText(std::string_view markup) override;
    void ReloadPage() override { Reload(false); }
    void ClearSelection() override;
    PanePointText TextAtPoint(int x, int y) override;
    void ClearSkipLinkMark() override;
    void SetContentSource(ContentSource* source, bool reload) override {
        SetContentSource(source, false, reload);
    }
    // Paint draws the page at once.
    void SetContentSource(ContentSource* source, bool paint, bool reload);
    void GoToPosition(const LinkTarget& target, bool refresh, bool notify) override;
    void SetMaximized(bool on) override;
    StyleSheet* Styles() override;
    void SetColors(std::uint32_t text, std::uint32_t back) override;
    void SetLinkUnderline(std::int32_t kind, bool on) override;
    void ForgetPage() override;
    void ReopenMap() override;
    std::size_t GetSelectedText(std::span<char> buffer) override;
    bool GetSelection(PaneSelection& selection) override;
    LinkTarget TextPosition(bool cutToRecord) const override;
    bool ScrollText(int unit, bool forward) override;
    MapView* GetMapView() override { return valid_ ? map_.get() : nullptr; }
    void ShowStepButtons(bool show) override;
    void SetRightToLeft(bool on) override;

    // ---- Content -----------------------------------------------------------------------------
    // False on an invalid pane, or when a visible text pane has no source.
    bool Reload(bool paint);
    ContentSource* GetContentSource() const override { return source_; }
    TextView* GetTextView() const { return valid_ ? textView_.get() : nullptr; }
    ScrollBarControl* GetVerticalBar() const { return valid_ ? vertical_.get() : nullptr; }
    ScrollBarControl* GetHorizontalBar() const { return horizontal_.get(); }
    bool IsMapOpen() const { return mapOpen_; }
    bool IsValid() const { return valid_; }
    bool InMapMode() const { return mapMode_; }

    // ---- Layout and bars ---------------------------------------------------------------------
    // 0 no vertical bar; 1 and 3 narrow, 2 and 4 wide. 0 while the pane shows a map.
    int GetScrollBarMode() const { return barMode_; }
    int GetScrollBarSide() const { return barSide_; }
    // The vertical bar's width: 11 (narrow) or 15 (wide) at 96 dpi, doubled and made odd above
    // (23, 31); 0 without bounds, without a bar mode and while maximised.
    int ScrollBarWidth() const;
    void LayoutScrollBars(int width);
    void UpdateScrollBarVisibility(bool show);
    // The vertical bar follows the text view's position.
    void UpdateScrollBar();
    // While maximised only the margin restored afterwards changes.
    void SetMargin(int pixels);
    int GetMargin() const { return margin_; }
    int GetSavedMargin() const { return savedMargin_; }
    void SetSeparatorVisible(bool on);
    bool IsSeparatorVisible() const { return separatorShown_; }
    bool IsMaximized() const { return maximised_; }

    // ---- PaneWidget ----------------------------------------------------------------------------
    PaneText* Text() override;
    Widget* VerticalBar() override;
    void SetScrollBarMode(int mode) override;
    void SetScrollBarSide(int side) override;

    // ---- Auto scrolling --------------------------------------------------------------------------
    // The text is drawn once into the engine's off-screen device, 600 pixels taller than the
    // view, and the pane shows a window of it that moves down a pixel every few ticks. Maps and
    // maximised panes refuse it with a message.
    void StartAutoScroll() override;
    // True when it stopped a running scroll; the view is left at the row that was on top.
    bool StopAutoScroll() override;
    bool IsAutoScrolling() const override { return autoScrolling_; }
    // Timer ticks per one-pixel step.
    void SetAutoScrollSpeed(int ticks) override { ticksPerPixel_ = ticks; }
    int ScrollOffset() const { return scrollOffset_; }
    void OnTick() override;

    // ---- Widget --------------------------------------------------------------------------------
    int OnVisibilityChanged(bool visible, int argument) override;
    void Draw(ToolkitApp& app) override;
    void DrawContent() override;
    int Arrange() override;
    // The action code makes this pane the engine's current one.
    bool HandleFocusEvent(int code, int argument1, Widget* argument2, bool redraw) override;

    // ---- Listener: the text view's and the bars' notices -----------------------------------
    std::int32_t OnNotify(std::uint16_t code, void* data) override;

    // ---- TextViewPane --------------------------------------------------------------------------
    int PaneIndex() const override;
    bool IsSelfDrawn() const override { return mapMode_; }
    bool AutoScrolls() const override { return autoScrolling_; }
    int Margin() const override { return margin_; }
    int SeparatorLines() const override { return separatorLines_; }
    int TopOffset() const override { return topOffset_; }
    bool HasHorizontalBar() const override { return horizontal_ != nullptr; }
    bool IsHorizontalBarVisible() const override;
    int HorizontalBarHeight() const override;
    void SetHorizontalBarRange(int range) override;
    void SetHorizontalBarPosition(int position) override;
    void SetHorizontalBarVisible(bool show, bool redraw) override;
    void DrawPane() override;
    ScrollBarWidget* HorizontalScrollBar() override;
    ScrollBarWidget* VerticalScrollBar() override;

private:
    // A child exactly while wanted.
    void KeepChild(Widget& child, bool wanted);
    void TellPosition(const LinkTarget* position);
    // The text view reads the source's page at its place (and draws it when asked); the bar
    // and the listeners follow.
    void ShowPage(bool paint);
    static int BarWidthForMode(int mode);
    void AutoScrollStep();
    // Draws the view into the off-screen buffer, growing it (at most three drawings) until it
    // holds a full window below the second last row or the text ends.
    void RenderAutoScrollBuffer(bool adjust);
    void BlitAutoScrollBuffer(bool intoBuffer);
    // The view's drawn rows (distinct tops), as its row operations count them.
    int VisualRowCount() const;
    void RestoreTextBounds();
    // The map's screen: the pane inside its margin, below its separator lines and top offset.
    void PlaceMap();

    ReaderEngine& engine_;
    DockLayout docking_;
    std::unique_ptr<TextView> textView_;
    std::unique_ptr<ScrollBarControl> vertical_;
    std::unique_ptr<ScrollBarControl> horizontal_;
    std::unique_ptr<MapView> map_;
    // The hint text of an empty pane.
    std::string hintText_;
    FixedTextSource hintSource_;
    ContentSource* source_ = nullptr;
    LinkTarget notifiedPosition_;
    bool valid_ = false;
    bool separatorShown_ = true;
    int separatorLines_ = 1;
    int topOffset_ = 1;
    int barSide_ = kBarRight;
    bool maximised_ = false;
    int barMode_ = 1;
    int margin_ = 0;
    int savedMargin_ = -1;
    bool mapMode_ = false;
    bool mapOpen_ = false;
    // Auto scrolling.
    GraphicsDevice* savedDevice_ = nullptr;
    bool autoScrolling_ = false;
    int scrollOffset_ = 0;
    int ticksPerPixel_ = 0;
    int tickCounter_ = 0;
    int extraHeight_ = 0;
    int growth_ = 0;
    struct SavedBounds {
        int top = 0;
        int bottom = 0;
        int right = 0;
        int left = 0;
    } savedText_;
};

}  // namespace kel
