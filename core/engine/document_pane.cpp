/*
 * Keeps one reading pane showing either text or a map, chosen by the content source handed to
 * SetContentSource. Text goes through the text view: its position is set, ShowPage or GoToPosition
 * reloads the page, and then the scroll bar and the listeners are brought up to that place. A map
 * source switches mapMode_ on, which turns off the bar and text paths and lets DrawContent paint
 * the map instead. Layout runs through Arrange, so code that changes the margin, separator, bars
 * or maximised state updates its fields first and arranges afterwards. Hidden panes put off
 * reading pages until OnVisibilityChanged.
 */
#include "core/engine/document_pane.h"

#include <array>

#include <algorithm>

#include "core/engine/reader_engine.h"
#include "core/maps/map_view.h"
#include "store/module_document.h"
#include "textview/text_view.h"
#include "toolkit/controls/dpi_scale.h"
#include "toolkit/controls/scroll_bar_control.h"
#include "toolkit/drawing/graphics_device.h"
#include "toolkit/drawing/style_sheet.h"
#include "toolkit/host/host_services.h"

namespace kel {

// valid_ turns true only as the last step. Adding children and listeners can call back into the
// pane, and the methods that test valid_ then return before touching a part that does not exist
// yet.
DocumentPane::DocumentPane(ReaderEngine& engine)
    : PaneWidget(nullptr, engine.App()),
      Notifier(engine.App()),
      engine_(engine),
      hintSource_(engine.Services().buffers) {
    ToolkitApp& app = engine.App();
    SetLayoutDelegate(&docking_);
    SetChildDrawMode(3);

    textView_ = std::make_unique<TextView>(app, engine, this);
    textView_->SetParent(this);
    textView_->AddListener(this);
    textView_->SetDockSide(kDockFill);
    AddChild(textView_.get());
    // The pane's fonts come with its display options; until then the text draws in the base
    // style through the program's renderer.
    if (const HostServices* services = app.Services()) {
        textView_->Styles().SetDefaultRenderer(services->GetTextRenderer());
    }

    map_ = std::make_unique<MapView>(engine.MapViewHost());
    vertical_ = std::make_unique<ScrollBarControl>(app);
    horizontal_ = std::make_unique<ScrollBarControl>(app);

    horizontal_->SetParent(this);
    horizontal_->SetDockSide(kDockBottom);
    horizontal_->AddListener(this);
    // Both the pane and the text view listen to each bar. The pane's OnNotify answers 1 to
    // everything but kPositionChanged, so acting on bar movements is left to the text view.
    horizontal_->AddListener(textView_.get());
    horizontal_->SetRange(kHorizontalRange);
    horizontal_->ShowStepButtons(false);
    horizontal_->ShowPageButtons(false);
    horizontal_->ShowLineButtons(true);
    horizontal_->SetHorizontal(true);
    horizontal_->SetVisible(false, 0);
    AddChild(horizontal_.get());

    vertical_->SetParent(this);
    vertical_->SetDockSide(kDockRight);
    AddChild(vertical_.get());
    vertical_->AddListener(this);
    vertical_->AddListener(textView_.get());
    // Without bounds there is no place for the bar yet; LayoutScrollBars decides its visibility
    // again once the pane has been given some.
    vertical_->SetVisible(HasValidBounds(), 0);

    valid_ = true;
}

DocumentPane::~DocumentPane() {
    // The parts go before the widget they sit in; the source belongs to the engine.
    valid_ = false;
    if (textView_) {
        RemoveChild(textView_.get());
    }
    // The widget holds plain pointers to its children, so each bar leaves the child list before
    // its owner frees it.
    RemoveChild(vertical_.get());
    RemoveChild(horizontal_.get());
    horizontal_.reset();
    vertical_.reset();
    textView_.reset();
    map_.reset();
}

// ---- Content ---------------------------------------------------------------------------------

void DocumentPane::ShowHintText(std::string_view markup) {
    if (!valid_) {
        return;
    }
    // The mark-up is copied into a member, so the hint does not depend on the caller's buffer
    // after this call.
    hintText_.assign(markup);
    hintSource_.SetText(hintText_);
    LinkTarget start;
    start.SetRecordPosition(0, 0);
    // The position must be back at the start before the source is set: the reload reads the page
    // at the text view's current place, which may lie far into the previous document.
    textView_->SetPosition(start);
    SetContentSource(&hintSource_, false, true);
}

void DocumentPane::ClearSelection() {
    if (valid_) {
        textView_->ClearSelection();
    }
}

PanePointText DocumentPane::TextAtPoint(int x, int y) {
    PanePointText under;
    if (!valid_ || mapMode_) {
        return under;
    }
    std::array<char, kPointTextSize> buffer{};
    // The count returned by the text view sets the string's length, so the text need not end at a
    // zero byte; the fixed buffer limits it to 512 characters.
    under.text.assign(buffer.data(), textView_->GetTextAtPoint(buffer, x, y));
    if (const LinkTarget* position = textView_->PositionAt(x, y)) {
        under.position = *position;
    }
    return under;
}

void DocumentPane::ClearSkipLinkMark() {
    if (valid_) {
        textView_->SetSkipLinkMark(0);
    }
}

// Three cases: a map source enters map mode and returns early, any other source restores the text
// layout, and null leaves the text view without content. The source is only borrowed, so it must
// outlive its use here or be replaced first.
void DocumentPane::SetContentSource(ContentSource* source, bool paint, bool reload) {
    if (!valid_) {
        return;
    }
    source_ = source;
    const ModuleDocument* document = source != nullptr ? source->Document() : nullptr;
    if (document != nullptr && document->IsMapModule()) {
        // The map draws the whole pane: no bars, no text view drawn.
        mapMode_ = true;
        barMode_ = 0;
        // Only a visible pane opens the map at this point; OnVisibilityChanged opens one that is
        // still closed when the pane comes into view.
        if (IsVisible()) {
            mapOpen_ = map_->Open(source->Document(), true) == 0;
            SetChildDrawMode(1);
            vertical_->OnVisibilityChanged(false, 0);
            KeepChild(*vertical_, false);
        }
        horizontal_->SetVisible(false, 0);
        // The text view lets go of its source, so it cannot go on reading the document that the
        // map replaces.
        textView_->SetContentSource(nullptr);
        PlaceMap();
        if (paint && mapOpen_) {
            map_->Paint();
        }
        TellPosition(&source->GetPosition());
        return;
    }
    if (mapMode_) {
        mapMode_ = false;
        mapOpen_ = false;
        // Entering map mode set the bar mode to 0, so the engine's current setting is fetched
        // again; otherwise the text would come back without its vertical bar.
        barMode_ = engine_.GetScrollBarMode();
    }
    if (GraphicsDevice* device = App().CurrentDevice()) {
        device->SetKeepRect(PaneIndex(), 0, 0, 0, 0, false);
    }
    SetChildDrawMode(3);
    textView_->SetContentSource(source);
    textView_->ClearStartMark();
    if (source != nullptr) {
        // Cached pages are dropped before ShowPage runs, so the page is read afresh for this pane.
        source->ClearPageCache();
        textView_->SetScrollMode(source->Kind());
    }
    SetLayoutNeeded(true);
    // Arranging comes before the page is read, because the bars and the margin decide how much
    // room the text has.
    Arrange();
    if (IsVisible() && reload && source != nullptr) {
        ShowPage(paint);
    }
}

// A map returns true with nothing reread. A hidden text pane also returns true, but only drops its
// start mark; its page is read when it is shown.
bool DocumentPane::Reload(bool paint) {
    if (!valid_ || (IsVisible() && !mapMode_ && source_ == nullptr)) {
        return false;
    }
    if (mapMode_) {
        return true;
    }
    textView_->ClearStartMark();
    if (IsVisible() && source_ != nullptr) {
        ShowPage(paint);
    }
    return true;
}

// Needs a non-null source_, which both callers check. The page is reloaded first because
// UpdateScrollBar asks the text view where it now stands.
void DocumentPane::ShowPage(bool paint) {
    textView_->ReloadPage();
    textView_->MarkDirty(true);
    if (paint) {
        textView_->Draw(App());
    }
    UpdateScrollBar();
    TellPosition(&source_->GetPosition());
}

void DocumentPane::GoToPosition(const LinkTarget& target, bool refresh, bool notify) {
    // The target is compared by address, not by value: passing the source's own position object
    // does nothing, while an equal copy still moves and reloads the view.
    if (!valid_ || source_ == nullptr || &target == &source_->GetPosition()) {
        return;
    }
    MarkDirty(true);
    textView_->SetPosition(target);
    textView_->ClearStartMark();
    textView_->ClearSelection();
    // A hidden pane just remembers the new position; the page is read there when the pane becomes
    // visible.
    if (IsVisible()) {
        textView_->ReloadPage();
        if (refresh) {
            engine_.PostRefreshIfReady();
        }
        UpdateScrollBar();
    }
    if (notify) {
        LinkTarget position;
        // Listeners get the position read back from the text view after the move, not the
        // requested target, and they get it for a hidden pane too.
        textView_->GetPosition(position, false);
        TellPosition(&position);
    }
}

void DocumentPane::TellPosition(const LinkTarget* position) {
    if (position != nullptr) {
        // The notice points at this member copy, so the caller's position may be a local variable.
        // The next call overwrites it, so a listener that needs the position later must copy it. A
        // null position is passed on as null.
        notifiedPosition_.Assign(*position);
    }
    PanePositionNotice notice{this, position != nullptr ? &notifiedPosition_ : nullptr};
    Broadcast(kPositionChanged, &notice);
}

// ---- Maximised -------------------------------------------------------------------------------

void DocumentPane::SetMaximized(bool on) {
    // Repeating the current state must do nothing. With a margin of 4, a second call with true
    // would save the already zeroed margin, and restoring would give 0 instead of 4.
    if (!valid_ || on == maximised_) {
        return;
    }
    const bool tabsBefore = engine_.TabsShown();
    if (on) {
        savedMargin_ = margin_;
        margin_ = 0;
        vertical_->SetVisible(false, 0);
        horizontal_->SetVisible(false, 0);
        KeepChild(*vertical_, false);
        KeepChild(*horizontal_, false);
        engine_.SetTabsShown(false);
    } else {
        // -1 means that no margin is saved, while 0 is a real margin to restore.
        if (savedMargin_ >= 0) {
            margin_ = savedMargin_;
            savedMargin_ = -1;
        }
        KeepChild(*vertical_, true);
        KeepChild(*horizontal_, true);
        vertical_->SetVisible(true, 0);
        SetScrollBarMode(engine_.GetScrollBarMode());
        engine_.SetTabsShown(engine_.UsesTabs());
    }
    // The tab bar is updated only if its visibility really changed; an engine that shows no tabs
    // skips this in both directions.
    if (engine_.TabsShown() != tabsBefore) {
        engine_.UpdateTabBar(false);
    }
    // The flag must change before the calls below, since ScrollBarWidth returns 0 and
    // UpdateScrollBarVisibility hides the bar while it is set.
    maximised_ = on;
    if (!on) {
        UpdateScrollBarVisibility(barMode_ != 0);
    }
    SetLayoutNeeded(true);
    Arrange();
}

// ---- Layout and bars ---------------------------------------------------------------------------

int DocumentPane::BarWidthForMode(int mode) {
    const int scale = DpiScale();
    // Other modes keep 0, and the rounding below leaves 0 alone, so "no bar" never becomes a bar
    // one pixel wide.
    int width = 0;
    if (mode == 1 || mode == 3) {
        width = 11 * scale;
    } else if (mode == 2 || mode == 4) {
        width = 15 * scale;
    }
    // An odd width leaves the thumb a middle pixel.
    return width % 2 == 0 && width != 0 ? width + 1 : width;
}

int DocumentPane::ScrollBarWidth() const {
    if (!valid_ || !HasValidBounds() || !vertical_ || barMode_ == 0 || maximised_) {
        return 0;
    }
    return BarWidthForMode(barMode_);
}

// Calling this again with the same wish changes nothing, so layout code can call it freely. A
// removed bar is still owned by the pane and keeps its range and position for when it returns.
void DocumentPane::KeepChild(Widget& child, bool wanted) {
    if (wanted && !HasChild(&child)) {
        child.SetParent(this);
        AddChild(&child);
    } else if (!wanted && HasChild(&child)) {
        RemoveChild(&child);
    }
}

void DocumentPane::LayoutScrollBars(int width) {
    if (!valid_ || !HasValidBounds()) {
        return;
    }
    // Children, dock sides and preferred sizes must all be settled before Layout, which divides
    // the pane among the children present at that moment.
    KeepChild(*vertical_, width != 0);
    KeepChild(*horizontal_, !maximised_);
    vertical_->SetDockSide(barSide_ == kBarRight ? kDockRight : kDockLeft);
    if (width > 0) {
        vertical_->SetPreferredWidth(width);
    }
    // The horizontal bar is one pixel thinner than the vertical one, and takes the narrow size
    // when there is no vertical bar: at scale 1 a width of 15 gives 14, and 0 gives 11 - 1 = 10.
    horizontal_->SetPreferredHeight((width < 1 ? BarWidthForMode(3) : width) - 1);
    Layout();
    MarkDirty(true);
    // This is tested after Layout because the bar's bounds come from it.
    vertical_->SetVisible(vertical_->HasValidBounds() && width != 0, 0);
    SetLayoutNeeded(true);
}

void DocumentPane::UpdateScrollBarVisibility(bool show) {
    // With bar mode 0 a request to show is dropped, but a request to hide still goes through.
    if (!valid_ || (barMode_ == 0 && show)) {
        return;
    }
    if (!maximised_) {
        vertical_->SetVisible(show && barMode_ != 0, 0);
    } else if (vertical_->IsVisible()) {
        vertical_->SetVisible(false, 0);
    }
    KeepChild(*vertical_, vertical_->IsVisible());
    SetLayoutNeeded(true);
    Arrange();
}

void DocumentPane::UpdateScrollBar() {
    if (!valid_ || mapMode_ || maximised_ || barMode_ == 0 || source_ == nullptr) {
        return;
    }
    LinkTarget position;
    textView_->GetPosition(position, false);
    ModuleDocument* document = source_->Document();
    std::uint16_t record = 0;
    std::uint16_t offset = 0;
    // GetRecordPosition returns 0 on success. A position that holds only a verse reference fails
    // here and is looked up in the document below, which supplies the record and offset.
    bool located = position.GetRecordPosition(record, offset) == 0;
    std::uint16_t book = 0;
    std::uint16_t chapter = 0;
    std::uint16_t verse = 0;
    if (!located && document != nullptr && position.GetVerse(book, chapter, verse) == 0) {
        LocationIndexEntry entry;
        located = document->LocateReference({}, book, chapter, verse, entry);
        record = entry.record;
        offset = entry.offset;
    }
    if (located && document != nullptr) {
        UpdateScrollBarVisibility(true);
        std::uint32_t index = 0;
        std::uint32_t count = 0;
        document->GetScrollPosition(record, offset, index, count);
        // The counts are unsigned 32-bit but the bar takes int, so a count of 3,000,000,000 is cut
        // to 2,147,483,647 rather than turning negative. The range goes first, so the position is
        // set against the new range.
        vertical_->SetRange(static_cast<int>(std::min<std::uint32_t>(count, 0x7FFFFFFF)));
        vertical_->SetPosition(static_cast<int>(std::min<std::uint32_t>(index, 0x7FFFFFFF)));
    } else if (IsLookupLinkKind(position.Kind())) {
        // A look-up page: its offset into the entry's text.
        UpdateScrollBarVisibility(true);
        const int at = textView_->PageStartOffset();
        // The entry's full length is not asked for, so the range grows as the reader moves on:
        // with range 400, offset 650 raises it to 650, and going back to 200 leaves it at 650.
        vertical_->SetRange(std::max(vertical_->GetRange(), at));
        vertical_->SetPosition(at);
    }
}

void DocumentPane::SetMargin(int pixels) {
    if (maximised_) {
        savedMargin_ = pixels;
        return;
    }
    if (pixels != margin_) {
        margin_ = pixels;
        SetLayoutNeeded(true);
        Arrange();
    }
}

void DocumentPane::SetSeparatorVisible(bool on) {
    if (on == separatorShown_) {
        return;
    }
    separatorShown_ = on;
    separatorLines_ = on ? 1 : 0;
    topOffset_ = on ? 1 : 0;
    SetLayoutNeeded(true);
    Arrange();
}

Widget* DocumentPane::VerticalBar() { return vertical_.get(); }

// Null in map mode as well as on an invalid pane, so callers must test the result before using it.
PaneText* DocumentPane::Text() { return valid_ && !mapMode_ ? textView_.get() : nullptr; }

// Stores the mode without arranging; the caller has to do that for the change to show. A mode set
// during map mode is not kept here, and leaving map mode asks the engine for it again.
void DocumentPane::SetScrollBarMode(int mode) { barMode_ = mapMode_ ? 0 : mode; }

void DocumentPane::SetScrollBarSide(int side) {
    barSide_ = side;
    SetLayoutNeeded(true);
    Arrange();
}

// ---- Widget ------------------------------------------------------------------------------------

int DocumentPane::OnVisibilityChanged(bool visible, int) {
    if (!valid_) {
        return 0;
    }
    if (visible && mapMode_) {
        vertical_->OnVisibilityChanged(false, 0);
        KeepChild(*vertical_, false);
        SetChildDrawMode(1);
        if (!mapOpen_ && source_ != nullptr) {
            // Tried again each time the pane comes into view; a map the engine opened keeps
            // the view it was given.
            mapOpen_ = map_->Open(source_->Document(), false) == 0;
            // The map is placed after opening, in the pane's present bounds, which may have
            // changed while it was hidden.
            PlaceMap();
        }
        return 0;
    }
    if (visible && source_ != nullptr) {
        // GoToPosition on a hidden pane moved the position without reading the page, so it is read
        // now, before the bar follows it.
        textView_->ReloadPage();
        UpdateScrollBar();
    }
    UpdateScrollBarVisibility(visible);
    return 0;
}

void DocumentPane::DrawContent() {
    GraphicsDevice* device = App().CurrentDevice();
    if (device == nullptr) {
        return;
    }
    if (mapMode_) {
        // The pane draws all of itself: nothing of the bars it had stays.
        device->SetForeColor(GetBackColor());
        device->FillRect(Left(), Top(), Right(), Bottom());
    }
    device->SetForeColor(GetForeColor());
    for (int i = 0; separatorShown_ && i < separatorLines_; ++i) {
        device->DrawLine(Left(), Top() + i, Right(), Top() + i);
    }
    if (mapMode_ && mapOpen_ && source_ != nullptr) {
        // The fill above has wiped the map's area, so the map is marked dirty to make it paint
        // again.
        map_->SetDirty(true);
        map_->Paint();
    }
}

void DocumentPane::PlaceMap() {
    if (!HasValidBounds()) {
        return;
    }
    // The top edge also clears the separator line and the top offset. With the separator shown, a
    // margin of 4 and the pane's top at 100, the map starts at 100 + 1 + 1 + 4 = 106; the other
    // sides move in by the margin alone.
    map_->SetScreenRect(Top() + separatorLines_ + topOffset_ + margin_, Left() + margin_,
                        Bottom() - margin_, Right() - margin_);
    map_->SetDirty(true);
}

int DocumentPane::Arrange() {
    if (!valid_ || !HasValidBounds()) {
        return 0;
    }
    if (mapMode_) {
        KeepChild(*vertical_, false);
        PlaceMap();
        return 0;
    }
    LayoutScrollBars(ScrollBarWidth());
    // The text's room may have changed with the bars, so what was drawn before can no longer be
    // relied on.
    textView_->MarkDirty(true);
    return 0;
}

bool DocumentPane::HandleFocusEvent(int code, int argument1, Widget* argument2, bool redraw) {
    const bool handled = Widget::HandleFocusEvent(code, argument1, argument2, redraw);
    // The base widget handles the event first, but the action code counts as handled whatever the
    // base returned.
    if (code == kFocusAction) {
        engine_.SetCurrentPane(engine_.FindPaneIndex(this));
        return true;
    }
    return handled;
}

std::int32_t DocumentPane::OnNotify(std::uint16_t code, void* data) {
    if (!valid_) {
        return 1;
    }
    // The same code travels in two forms: from the text view the data is a LinkTarget, while the
    // pane's own broadcast carries a PanePositionNotice. 0 means handled, 1 not handled.
    if (code == kPositionChanged) {
        UpdateScrollBar();
        TellPosition(static_cast<const LinkTarget*>(data));
        return 0;
    }
    return 1;
}

// ---- TextViewPane ------------------------------------------------------------------------------

int DocumentPane::PaneIndex() const { return std::max(engine_.FindPaneIndex(this), 0); }

bool DocumentPane::IsHorizontalBarVisible() const {
    return horizontal_ != nullptr && horizontal_->IsVisible();
}

int DocumentPane::HorizontalBarHeight() const {
    return horizontal_ != nullptr ? horizontal_->GetPreferredHeight() : 0;
}

void DocumentPane::SetHorizontalBarRange(int range) { horizontal_->SetRange(range); }

void DocumentPane::SetHorizontalBarPosition(int position) { horizontal_->SetPosition(position); }

void DocumentPane::SetHorizontalBarVisible(bool show, bool redraw) {
    if (!horizontal_ || horizontal_->IsVisible() == show) {
        return;
    }
    horizontal_->SetVisible(show, 0);
    // Showing or hiding this bar changes the height left for the text, so the pane is laid out
    // again; the test above avoids that work when nothing changes.
    SetLayoutNeeded(true);
    LayoutScrollBars(ScrollBarWidth());
    Arrange();
    if (redraw) {
        DrawPane();
    }
}

void DocumentPane::DrawPane() {
    MarkDirty(true);
    RedrawNow(true);
}

// ---- What the engine's display, selection and navigation ask of the pane ----------------------

StyleSheet* DocumentPane::Styles() { return valid_ ? &textView_->Styles() : nullptr; }

void DocumentPane::SetColors(std::uint32_t text, std::uint32_t back) {
    SetForeColor(text);
    SetBackColor(back);
    if (!valid_) {
        return;
    }
    // The casts give the braced list a single element type, which the loop needs.
    for (Widget* part : {static_cast<Widget*>(textView_.get()), static_cast<Widget*>(vertical_.get())}) {
        part->SetForeColor(text);
        part->SetBackColor(back);
    }
}

void DocumentPane::SetLinkUnderline(std::int32_t kind, bool on) {
    if (valid_) {
        textView_->SetLinkUnderline(kind, on);
    }
}

void DocumentPane::ForgetPage() {
    if (source_ != nullptr) {
        source_->ClearPageCache();
    }
}

void DocumentPane::ReopenMap() {
    if (!valid_ || !mapMode_ || source_ == nullptr) {
        return;
    }
    mapOpen_ = map_->Open(source_->Document(), false) == 0;
    // The map is only marked here; the painting happens the next time the pane draws its content.
    map_->SetDirty(true);
    map_->SetHold(false);
    MarkDirty(true);
}

std::size_t DocumentPane::GetSelectedText(std::span<char> buffer) {
    if (!valid_ || mapMode_) {
        // The caller's buffer is made an empty string, so it can be read even when nothing was
        // selected; a buffer of size zero is left alone.
        if (!buffer.empty()) {
            buffer[0] = '\0';
        }
        return 0;
    }
    return textView_->GetSelectedText(buffer);
}

bool DocumentPane::GetSelection(PaneSelection& selection) {
    if (!valid_ || mapMode_ || !textView_->GetSelectionPositions(&selection.first, &selection.last)) {
        return false;
    }
    // The offsets are filled in only after the positions succeed, so on false the caller must not
    // use the selection.
    textView_->GetSelectionOffsets(selection.firstOffset, selection.lastOffset);
    return true;
}

LinkTarget DocumentPane::TextPosition(bool cutToRecord) const {
    LinkTarget position;
    if (!valid_ || source_ == nullptr) {
        // Kind -1 marks the result as no position, which callers can tell from a real place at
        // record 0.
        position.SetKind(-1);
        return position;
    }
    textView_->GetPosition(position, cutToRecord);
    return position;
}

bool DocumentPane::ScrollText(int unit, bool forward) {
    if (!valid_ || mapMode_ || source_ == nullptr) {
        return false;
    }
    const LinkTarget before = TextPosition(false);
    const std::uint16_t pictureBefore = textView_->PictureOffset();
    // A row forward makes the second row the top.
    if (forward) {
        textView_->ScrollForward(2, unit, false);
    } else {
        textView_->ScrollBackward(1, unit, false);
    }
    UpdateScrollBar();
    // The result tells whether anything moved. Scrolling within a tall picture can leave the
    // position equal while the picture offset changes, so both are compared; false means the view
    // could go no further that way.
    return !TextPosition(false).IsEqual(before) || textView_->PictureOffset() != pictureBefore;
}

ScrollBarWidget* DocumentPane::HorizontalScrollBar() { return horizontal_.get(); }

ScrollBarWidget* DocumentPane::VerticalScrollBar() { return valid_ ? vertical_.get() : nullptr; }

void DocumentPane::ShowStepButtons(bool show) {
    if (valid_) {
        vertical_->ShowStepButtons(show);
    }
}

void DocumentPane::SetRightToLeft(bool on) {
    if (valid_) {
        textView_->SetRightToLeft(on);
    }
}

}  // namespace kel
