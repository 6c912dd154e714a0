// Auto scrolling of a document pane: the text drawn once into the engine's off-screen device,
// taller than the pane, and a window of it copied to the screen that moves down a pixel every
// few ticks; the buffer is drawn again only when the next row would leave no full window below
// it.
#include <algorithm>

#include "core/engine/document_pane.h"
#include "core/engine/reader_engine.h"
#include "textview/layout_records.h"
#include "textview/text_view.h"
#include "toolkit/drawing/graphics_device.h"
#include "toolkit/controls/scroll_bar_control.h"
#include "toolkit/drawing/text_renderer.h"
#include "toolkit/host/host_services.h"

namespace kel {
namespace {

// Pixels drawn beyond one window's height, the step by which that grows, and the drawings allowed
// per refill: after a fresh start the passes use 600, 800 and at most 1000.
constexpr int kBufferExtraHeight = 600;
constexpr int kBufferGrowth = 200;
constexpr int kMostDrawings = 3;

// Has to follow SetCurrentDevice, as it does throughout this file, so that the text renderer takes
// up a DC again after the device has changed. Without services or a renderer it does nothing.
void AttachRenderer(ToolkitApp& app) {
    if (HostServices* services = app.Services()) {
        if (TextRenderer* renderer = services->GetTextRenderer()) {
            renderer->AttachDc();
        }
    }
}

}  // namespace

// Counts rows, not line records: a record adds one only if its top lies below those counted
// before, so drawn records with tops 10, 10 and 30 give 2. The first one counts whatever its top;
// row-start records are passed over.
int DocumentPane::VisualRowCount() const {
    int rows = 0;
    int greatest = 0;
    for (const LineRecord& line : textView_->Lines()) {
        if (line.drawn && (rows == 0 || line.top > greatest) && line.BaseKind() != kLineRowStart) {
            greatest = line.top;
            ++rows;
        }
    }
    return rows;
}

void DocumentPane::RestoreTextBounds() {
    textView_->SetBounds(savedText_.top, savedText_.left, savedText_.bottom, savedText_.right, true);
}

void DocumentPane::StartAutoScroll() {
    if (!valid_ || autoScrolling_) {
        return;
    }
    if (mapMode_) {
        engine_.ShowMessage(0, "Auto scrolling not supported with maps. ", "Info. ");
        return;
    }
    if (maximised_) {
        engine_.ShowMessage(0, "Auto scrolling does not work with this document.", "");
        return;
    }
    // Set before the first drawing, because RenderAutoScrollBuffer returns at once while the flag
    // is off.
    autoScrolling_ = true;
    // RenderAutoScrollBuffer may have raised extraHeight_ in an earlier run, so each start goes
    // back to the base height.
    extraHeight_ = kBufferExtraHeight;
    growth_ = kBufferGrowth;
    GraphicsDevice* offscreen = engine_.AutoScrollDevice();
    if (offscreen != nullptr) {
        scrollOffset_ = 0;
        tickCounter_ = 0;
        savedText_ = SavedBounds{textView_->Top(), textView_->Bottom(), textView_->Right(),
                                 textView_->Left()};
        textView_->SetVisible(false, 0);
        offscreen->Resize(textView_->Height() + extraHeight_ + margin_,
                          textView_->Width() + 2 * margin_);
    }
    if (offscreen != nullptr && offscreen->HasBackBuffer()) {
        offscreen->BeginDraw(App());
        RenderAutoScrollBuffer(false);
        scrollOffset_ = 0;
        return;
    }
    engine_.ShowMessage(0, "Unable to start auto scrolling because there is not enough heap memory.",
                        " Error ");
    engine_.DropAutoScrollDevice();
    // The saved bounds lie inside the margin already: put back while the flag says so.
    if (offscreen != nullptr) {
        // savedText_ is taken only when there is a device; without one, this run has no bounds to
        // restore. After the drop the pointer is only compared with null.
        RestoreTextBounds();
    }
    autoScrolling_ = false;
    textView_->SetVisible(true, 0);
}

// Makes the off-screen device current just for the drawing and leaves the text view hidden, back
// at its screen bounds. With adjust, the offset also takes in the gap above row 1: if that row
// starts 6 pixels below the margin, 6 is added.
void DocumentPane::RenderAutoScrollBuffer(bool adjust) {
    GraphicsDevice* offscreen = engine_.AutoScrollDevice();
    if (!autoScrolling_ || offscreen == nullptr) {
        return;
    }
    savedDevice_ = App().CurrentDevice();
    App().SetCurrentDevice(offscreen);
    AttachRenderer(App());
    const int height = savedText_.bottom - savedText_.top;
    const int width = savedText_.right - savedText_.left;
    for (int drawing = 1;; ++drawing) {
        textView_->SetBounds(margin_, margin_, margin_ + height + extraHeight_, margin_ + width, true);
        textView_->SetVisible(true, 0);
        textView_->MarkDirty(true);
        textView_->Draw(App());
        textView_->SetVisible(false, 0);
        const int top = textView_->RowTop(VisualRowCount() - 2);
        // Enough is drawn once the text has ended or a row near the end starts at or below the
        // pane's bottom. Otherwise text bounds and device grow together and everything is drawn
        // again; the cap ends the loop if neither comes true.
        if (textView_->EndReached() || top >= Bottom() || drawing >= kMostDrawings) {
            break;
        }
        extraHeight_ += growth_;
        offscreen->Resize(extraHeight_ + height + margin_, 2 * margin_ + width);
    }
    if (adjust) {
        scrollOffset_ += textView_->RowTop(1) - margin_;
    }
    App().SetCurrentDevice(savedDevice_);
    AttachRenderer(App());
    RestoreTextBounds();
}

// Copies nothing before the first RenderAutoScrollBuffer, which sets savedDevice_. The source is
// shifted by margin_ both ways because the text is drawn that far inside the buffer.
void DocumentPane::BlitAutoScrollBuffer(bool intoBuffer) {
    GraphicsDevice* offscreen = engine_.AutoScrollDevice();
    if (savedDevice_ == nullptr || offscreen == nullptr) {
        return;
    }
    savedDevice_->BlitFrom(*offscreen, savedText_.left, savedText_.top, margin_,
                           scrollOffset_ + margin_, savedText_.right - savedText_.left,
                           savedText_.bottom - savedText_.top, intoBuffer);
}

void DocumentPane::OnTick() {
    if (autoScrolling_) {
        AutoScrollStep();
    }
}

// The buffer is checked only on the first tick after a move, then ticks are counted: with
// ticksPerPixel_ at 3 the counter goes 1, 2, 3 and the window moves on the third.
void DocumentPane::AutoScrollStep() {
    const int y = scrollOffset_ + margin_ + 1;
    if (tickCounter_ == 0 && textView_->RowHasText(y)) {
        const int rows = VisualRowCount();
        const int row = textView_->RowAtY(y);
        const int nextTop = row >= 0 ? textView_->RowTop(row + 1) : -1;
        // Looks one window height below the next row's top: for a 400 pixel window and nextTop
        // 300, at 700. No counted row there means the buffer is too short to go on.
        const int below =
            nextTop >= 0 ? textView_->RowAtY(nextTop - savedText_.top + savedText_.bottom) : -1;
        const bool full = row >= 0 && row < rows && nextTop >= 0 && below >= 0 && below < rows;
        if (!full) {
            const int r = row < 0 ? 2 : row;
            const int p = r - 1;
            // Measures the offset from row p, before ScrollForward moves the text. With margin 8,
            // offset 610 and RowTop(p) 600 it becomes 8 - 600 + 610 + 1 = 19, one pixel further
            // than the window stood.
            scrollOffset_ = margin_ - textView_->RowTop(p) + scrollOffset_ + 1;
            const bool hasText = textView_->RowNumberHasText(p);
            textView_->ScrollForward(r - 2, TextView::kUnitRowsToo, true);
            const int last = textView_->RowTop(VisualRowCount());
            if (textView_->EndReached() && last < Height()) {
                StopAutoScroll();
                return;
            }
            RenderAutoScrollBuffer(hasText);
            // One pixel back and a full tick counter make the code below move and copy in this
            // same tick: 19 drops to 18 and returns to 19.
            scrollOffset_ -= 1;
            tickCounter_ = ticksPerPixel_;
            UpdateScrollBar();
        }
    }
    ++tickCounter_;
    if (autoScrolling_ && tickCounter_ >= ticksPerPixel_) {
        tickCounter_ = 0;
        scrollOffset_ += 1;
        BlitAutoScrollBuffer(false);
    }
}

bool DocumentPane::StopAutoScroll() {
    if (!autoScrolling_) {
        return false;
    }
    if (GraphicsDevice* offscreen = engine_.AutoScrollDevice()) {
        offscreen->EndDraw();
    }
    if (savedDevice_ != nullptr) {
        App().SetCurrentDevice(savedDevice_);
        AttachRenderer(App());
    }
    RestoreTextBounds();
    autoScrolling_ = false;
    textView_->SetVisible(true, 0);
    // The row at the window's top edge is looked up before the text scrolls, so that normal
    // drawing resumes at the place reached.
    const int row = textView_->RowAtY(scrollOffset_ + margin_ + 1);
    textView_->ScrollForward(row, TextView::kUnitRowsToo, true);
    textView_->MarkDirty(true);
    textView_->Draw(App());
    return true;
}

void DocumentPane::Draw(ToolkitApp& app) {
    if (!autoScrolling_) {
        Widget::Draw(app);
        return;
    }
    // The pane's own parts as usual; the text comes from the off-screen buffer.
    if (GraphicsDevice* device = app.CurrentDevice()) {
        device->SetForeColor(GetBackColor());
        device->FillRect(Left(), Top(), Right(), Bottom());
    }
    DrawContent();
    for (Widget* bar : {static_cast<Widget*>(vertical_.get()),
                        static_cast<Widget*>(horizontal_.get())}) {
        if (HasChild(bar)) {
            bar->MarkDirty(true);
            bar->Draw(app);
        }
    }
    const GraphicsDevice* screen = savedDevice_;
    // Copied last, since the background fill above would otherwise cover the text.
    BlitAutoScrollBuffer(screen != nullptr && screen->HasBackBuffer());
}

}  // namespace kel
