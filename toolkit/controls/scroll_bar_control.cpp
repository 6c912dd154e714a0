/*
 * Builds one scroll bar from six step buttons and a thumb held in a single button bar, and turns
 * what those parts report into the bar's own events. The parts send small command codes to
 * listener_, whose OnNotify rebroadcasts them under the codes owners listen for or steps the
 * scroll host. The pair flags decide which buttons LayoutButtons puts into the bar. Arrange sizes
 * the buttons before the button bar lays them out.
 */
#include "toolkit/controls/scroll_bar_control.h"

#include "toolkit/controls/dpi_scale.h"
#include "toolkit/controls/scroll_host.h"
#include "toolkit/toolkit_app.h"

namespace kel {
namespace {

// What the parts send the bar.
constexpr std::uint16_t kLineBackCommand = 100;
constexpr std::uint16_t kPageBackCommand = 101;
constexpr std::uint16_t kEntryBackCommand = 102;
constexpr std::uint16_t kLineForwardCommand = 103;
constexpr std::uint16_t kPageForwardCommand = 104;
constexpr std::uint16_t kEntryForwardCommand = 105;
constexpr std::uint16_t kDragEndCommand = 106;

// Each button's step id (its command is the id - 100) and sort keys.
struct StepPlace {
    int id;
    int group;
    int index;
};
// In both groups index 1 is the outermost place, so the line buttons sit at the two ends of the
// bar. Id 200 sends command 100, which OnNotify takes as line back.
constexpr std::array<StepPlace, 6> kPlaces{{
    {kStepLineBack, kGroupStart, 1},
    {kStepPageBack, kGroupStart, 2},
    {kStepEntryBack, kGroupStart, 3},
    {kStepLineForward, kGroupEnd, 1},
    {kStepPageForward, kGroupEnd, 2},
    {kStepEntryForward, kGroupEnd, 3},
}};

// The default size of a step button along the bar.
constexpr int kVerticalStep = 20;
constexpr int kHorizontalStep = 16;

}  // namespace

ScrollBarControl::ScrollBarControl(ToolkitApp& app, ScrollHost* host)
    : ScrollBarWidget(nullptr, app), bar_(this, app), host_(host) {
    SetVisible(false, 0);
    SetChildDrawMode(2);
    SetDoubleTapEnabled(false);

    ColorTable& colours = app.Colors();
    const std::uint32_t white = colours.White();
    const std::uint32_t black = colours.Black();
    const std::uint32_t face = colours.BitsPerPixel() < 8 ? white : kFaceColour;

    bar_.SetBorderWidth(1);
    bar_.SetBorderMode(ButtonBar::kFrameBorder);
    bar_.SetBackColor(white);
    bar_.SetVertical(true);
    bar_.SetUsePaneColors(false);

    for (const StepPlace& place : kPlaces) {
        auto button = std::make_unique<StepButton>(app, static_cast<std::uint32_t>(place.id - 100));
        button->SetStepId(place.id);
        button->SetSortKeys(place.group, place.index);
        button->SetBorderWidth(1);
        button->SetBackColor(face);
        button->SetUsePaneColors(false);
        button->SetForeColor(black);
        button->AddListener(&listener_);
        steps_[static_cast<std::size_t>(place.id - kStepLineBack)] = std::move(button);
    }
    thumb_ = std::make_unique<ScrollThumb>(app);
    thumb_->SetBorderWidth(1);
    thumb_->SetSortKeys(kGroupFill, 0);
    thumb_->SetBackColor(white);
    thumb_->SetUsePaneColors(false);
    thumb_->SetForeColor(black);
    thumb_->SetThumbColor(face);
    thumb_->AddListener(&listener_);

    LayoutButtons();
    AddChild(&bar_);
}

// The bar was given plain pointers to steps_ and thumb_, which are destroyed before bar_ because
// they are declared after it, so it is emptied first. It is also detached here, as the base
// destructor walks the remaining children after bar_ is gone.
ScrollBarControl::~ScrollBarControl() {
    bar_.RemoveAllButtons();
    RemoveChild(&bar_);
}

void ScrollBarControl::SetHorizontal(bool horizontal) {
    horizontal_ = horizontal;
    bar_.SetVertical(!horizontal);
    for (auto& step : steps_) {
        step->SetHorizontal(horizontal);
    }
    thumb_->SetHorizontal(horizontal);
    bar_.SetBorderWidth(horizontal ? 0 : 1);
}

// The thumb takes all four codes together, so the drag end and page codes are repeated here; just
// the live code varies, and kNoCode keeps the thumb silent during a drag.
void ScrollBarControl::SetLiveTracking(bool on) {
    thumb_->SetEventCodes(kDragEndCommand, kPageBackCommand, kPageForwardCommand,
                          on ? kScrollThumbMoving : ScrollThumb::kNoCode);
}

void ScrollBarControl::SetShowMarks(bool show) {
    for (auto& step : steps_) {
        step->SetShowMark(show);
    }
}

// flag is one of the three pair members, changed in place. The buttons are laid out again on a
// real change, but a show request makes the bar visible even when the pair was already on.
void ScrollBarControl::ShowPair(bool& flag, bool show) {
    if (flag != show) {
        flag = show;
        LayoutButtons();
    }
    if (show) {
        SetShown(true);
    }
}

void ScrollBarControl::ShowStepButtons(bool show) { ShowPair(showStepPair_, show); }
void ScrollBarControl::ShowPageButtons(bool show) { ShowPair(showPagePair_, show); }
void ScrollBarControl::ShowLineButtons(bool show) { ShowPair(showLinePair_, show); }

// Starts from an empty bar so that no button is added twice. Screen order comes from the sort
// keys, not from the order of adding; the thumb goes in whatever the flags say.
void ScrollBarControl::LayoutButtons() {
    bar_.RemoveAllButtons();
    const auto addPair = [this](int back, int forward) {
        bar_.AddButton(&Step(back));
        bar_.AddButton(&Step(forward));
    };
    if (showStepPair_) {
        addPair(kStepEntryBack, kStepEntryForward);
    }
    if (showLinePair_) {
        addPair(kStepLineBack, kStepLineForward);
    }
    if (showPagePair_) {
        addPair(kStepPageBack, kStepPageForward);
    }
    bar_.AddButton(thumb_.get());
    bar_.MarkDirty(true);
}

void ScrollBarControl::FitButtonSizes() {
    if (!HasValidBounds() || bar_.ButtonCount() == 0) {
        return;
    }
    const int pairs = (showStepPair_ ? 1 : 0) + (showPagePair_ ? 1 : 0) + (showLinePair_ ? 1 : 0);
    const int n = 2 * pairs;
    const int extent = horizontal_ ? Right() - Left() : Bottom() - Top();
    int size = (horizontal_ ? kHorizontalStep : kVerticalStep) * DpiScale();
    // The buttons may use three quarters of the bar; the rest is left to the track. At scale 1 a
    // vertical bar 100 high has 75 usable: six buttons of 20 would need 120, so each gets 75 / 6 =
    // 12.
    const int usable = 3 * extent / 4;
    const auto apply = [this](StepButton& button, int value) {
        if (horizontal_) {
            button.SetWidth(value);
        } else {
            button.SetHeight(value);
        }
    };
    if (n > 0 && size * n > usable) {
        size = usable / n;
        for (auto& step : steps_) {
            apply(*step, size);
        }
        return;
    }
    // All six buttons are sized together, shown or not, so one stands for the rest. This brings
    // back the default size once the bar has grown enough.
    const StepButton& entryBack = Step(kStepEntryBack);
    if ((horizontal_ ? entryBack.GetWidth() : entryBack.GetHeight()) != size) {
        for (auto& step : steps_) {
            apply(*step, size);
        }
    }
}

int ScrollBarControl::Arrange() {
    FitButtonSizes();
    bar_.SetBounds(Top(), Left(), Bottom(), Right(), true);
    bar_.LayoutButtons();
    return 0;
}

void ScrollBarControl::PenLeave(int x, int y) { bar_.PenLeave(x, y); }

// Page codes arrive from the page buttons and from taps on the thumb's track alike, and leave as
// the same event. Entry steps are not broadcast: they go straight to the host, and without one
// they are dropped.
std::int32_t ScrollBarControl::PartListener::OnNotify(std::uint16_t code, void* /*data*/) {
    switch (code) {
        case kLineBackCommand:
            bar_.Broadcast(kScrollLineBack);
            break;
        case kPageBackCommand:
            bar_.Broadcast(kScrollPageBack);
            break;
        case kLineForwardCommand:
            bar_.Broadcast(kScrollLineForward);
            break;
        case kPageForwardCommand:
            bar_.Broadcast(kScrollPageForward);
            break;
        case kDragEndCommand:
            bar_.Broadcast(kScrollThumbMoved);
            break;
        case kScrollThumbMoving:
            bar_.Broadcast(kScrollThumbMoving);
            break;
        case kEntryBackCommand:
            if (bar_.host_ != nullptr) {
                bar_.host_->StepBackward(ScrollHost::kStepEntry);
            }
            break;
        case kEntryForwardCommand:
            if (bar_.host_ != nullptr) {
                bar_.host_->StepForward(ScrollHost::kStepEntry);
            }
            break;
        default:
            break;
    }
    return 0;
}

}  // namespace kel
