/*
 * Puts a vertical QScrollBar, with a step button at each end if wanted, over the widget's box and
 * turns the user's actions into steps and scrolls of a ScrollHost. The Qt widgets are made when
 * the bar is shown and deleted when it is hidden, so range and position are also kept in members
 * from which a new bar is filled. Arrange and the first showing both lay the widgets out through
 * Place. Every user action makes the bar's own pane current before it moves the engine.
 */
#include "toolkit/native/native_scroll_bar.h"

#include <QPushButton>
#include <QScrollBar>
#include <QWidget>

#include "toolkit/controls/scroll_host.h"

namespace kel {
namespace {

// The next bar's id; three a bar.
int nextId = NativeScrollBar::kFirstId;

}  // namespace

NativeScrollBar::NativeScrollBar(ToolkitApp& app, ScrollHost& engine, QWidget* window, int pane)
    : ScrollBarWidget(nullptr, app),
      engine_(engine),
      window_(window),
      pane_(pane),
      controlId_(nextId) {
    // The scroll bar takes the id itself, the up button the id plus 1 and the down button the id
    // plus 2.
    nextId += 3;
    SetChildDrawMode(2);
    SetInheritForeColor(true);
    SetDoubleTapEnabled(true);
    // No windows until it is shown.
    Widget::SetVisible(false, 0);
}

// The Qt widgets must go with this object, since their connections call back into it.
NativeScrollBar::~NativeScrollBar() { DestroyWindows(); }

void NativeScrollBar::SetRange(int maximum) {
    // A negative maximum counts as 0, which leaves 0 as the one valid position.
    range_ = maximum > 0 ? maximum : 0;
    if (bar_ != nullptr) {
        bar_->setRange(0, range_);
        bar_->update();
    }
}

int NativeScrollBar::GetPosition() {
    // While there is a bar its own value counts, as the user may have moved it; the member answers
    // when there is none.
    if (bar_ != nullptr) {
        position_ = bar_->value();
    }
    return position_;
}

void NativeScrollBar::SetPosition(int value) {
    // A value out of range is ignored, not clamped: with a range of 100, 100 is taken and 101
    // changes nothing.
    if (value < 0 || value > range_) {
        return;
    }
    position_ = value;
    if (bar_ != nullptr) {
        bar_->setValue(value);
        bar_->update();
    }
}

void NativeScrollBar::SetShown(bool shown) { Widget::SetVisible(shown, 0); }

void NativeScrollBar::ShowStepButtons(bool show) {
    if (show == showStepButtons_) {
        return;
    }
    showStepButtons_ = show;
    // A shown bar has to be laid out again, as the buttons take their room from it; a hidden one
    // has nothing to place.
    if (IsVisible()) {
        Arrange();
    } else {
        DestroyButtons();
    }
}

// Runs before the flag is stored: hidden (also again) destroys the windows, shown makes them.
int NativeScrollBar::OnVisibilityChanged(bool visible, int /*argument*/) {
    if (!visible) {
        DestroyWindows();
        return 0;
    }
    // A repeated show keeps the existing bar, so its signals are not connected twice.
    if (window_ == nullptr || bar_ != nullptr) {
        return 0;
    }
    // Before the bar exists this may be only the default thickness; Place works the geometry out
    // again once the bar can tell its resolution.
    const int t = showStepButtons_ ? Thickness() : 0;
    bar_ = new QScrollBar(Qt::Vertical, window_);
    bar_->setObjectName(QStringLiteral("scrollbar%1").arg(controlId_));
    bar_->setRange(0, range_);
    bar_->setValue(position_);
    bar_->setGeometry(Left(), Top() + t, Width(), Height() - 2 * t);
    // Qt emits this signal before the bar's value follows the action, so a SetPosition made during
    // the step decides where the bar ends up.
    QObject::connect(bar_, &QScrollBar::actionTriggered, bar_, [this](int action) {
        switch (action) {
            case QAbstractSlider::SliderSingleStepSub:
                OnScroll(kLineUp, 0);
                break;
            case QAbstractSlider::SliderSingleStepAdd:
                OnScroll(kLineDown, 0);
                break;
            case QAbstractSlider::SliderPageStepSub:
                OnScroll(kPageUp, 0);
                break;
            case QAbstractSlider::SliderPageStepAdd:
                OnScroll(kPageDown, 0);
                break;
            default:
                // A drag reports nothing until the thumb is let go.
                break;
        }
    });
    QObject::connect(bar_, &QScrollBar::sliderReleased, bar_,
                     [this] { OnScroll(kThumbReleased, bar_->sliderPosition()); });
    // Called directly because Arrange tests the visible flag, which is not stored yet.
    Place();
    return 0;
}

int NativeScrollBar::Thickness() {
    if (thickness_ >= 0) {
        return thickness_;
    }
    if (bar_ == nullptr) {
        return kThickness;
    }
    // Measured once and then kept, even after the bar is deleted: 96 dpi gives the normal
    // thickness, 97 and above the high one.
    thickness_ = bar_->logicalDpiY() < 97 ? kThickness : kThicknessHigh;
    return thickness_;
}

void NativeScrollBar::CreateButtons() {
    const int t = Thickness();
    up_ = new QPushButton(QStringLiteral("^"), window_);
    up_->setObjectName(QStringLiteral("scrollbutton%1").arg(controlId_ + 1));
    up_->setGeometry(Left(), Top(), Width(), t);
    QObject::connect(up_, &QPushButton::clicked, up_, [this] { OnStepClicked(kStepUp); });
    down_ = new QPushButton(QStringLiteral("v"), window_);
    down_->setObjectName(QStringLiteral("scrollbutton%1").arg(controlId_ + 2));
    down_->setGeometry(Left(), Bottom() - t, Width(), t);
    QObject::connect(down_, &QPushButton::clicked, down_, [this] { OnStepClicked(kStepDown); });
}

void NativeScrollBar::DestroyButtons() {
    delete up_;
    up_ = nullptr;
    delete down_;
    down_ = nullptr;
}

// The widgets are children of the window, which would delete them itself, so the window has to
// outlive a shown bar.
void NativeScrollBar::DestroyWindows() {
    DestroyButtons();
    delete bar_;
    bar_ = nullptr;
}

int NativeScrollBar::Arrange() {
    if (IsVisible() && bar_ != nullptr) {
        Place();
    }
    return 0;
}

// Needs a bar; both callers make sure of it. The buttons are made or deleted here to match the
// option.
void NativeScrollBar::Place() {
    int t = 0;
    if (showStepButtons_) {
        if (up_ == nullptr) {
            CreateButtons();
        }
        t = Thickness();
        up_->setGeometry(Left(), Top(), Width(), t);
        down_->setGeometry(Left(), Bottom() - t, Width(), t);
    } else {
        DestroyButtons();
    }
    // With a height of 200 and buttons 13 thick, the bar starts 13 below the top and is 174 high;
    // without buttons it fills the box.
    bar_->setGeometry(Left(), Top() + t, Width(), Height() - 2 * t);
    ShowWindows();
}

void NativeScrollBar::DrawContent() {
    // Without a parent window a show makes no bar, so the widget hides itself again here.
    if (bar_ == nullptr) {
        Widget::SetVisible(false, 0);
        return;
    }
    ShowWindows();
}

void NativeScrollBar::ShowWindows() {
    // Qt keeps a child added to a visible window hidden until it is shown explicitly.
    bar_->show();
    bar_->update();
    if (showStepButtons_ && up_ != nullptr) {
        up_->show();
        up_->update();
        down_->show();
        down_->update();
    }
}

void NativeScrollBar::MakeCurrentPane() {
    // The bar belongs to the pane its owner made it for, however many bars were made before.
    if (engine_.CurrentPaneIndex() != pane_) {
        engine_.SetCurrentPane(pane_);
    }
}

void NativeScrollBar::OnScroll(int code, int position) {
    MakeCurrentPane();
    switch (code) {
        case kLineUp:
            engine_.StepBackward(ScrollHost::kStepLine);
            break;
        case kLineDown:
            engine_.StepForward(ScrollHost::kStepLine);
            break;
        case kPageUp:
            engine_.StepBackward(ScrollHost::kStepPage);
            break;
        case kPageDown:
            engine_.StepForward(ScrollHost::kStepPage);
            break;
        case kThumbReleased:
            if (bar_ != nullptr) {
                // Keeps the bar from signalling the new value. The blocker ends with this block,
                // so signals work again when the engine scrolls.
                const QSignalBlocker quiet(bar_);
                bar_->setValue(position);
            }
            // Stored before the engine scrolls, so both the member and the bar already hold the
            // new position if it asks.
            position_ = position;
            engine_.ScrollToPosition(position);
            break;
        default:
            break;
    }
}

void NativeScrollBar::OnStepClicked(int stepCode) {
    MakeCurrentPane();
    if (stepCode == kStepUp) {
        engine_.StepBackward(ScrollHost::kStepEntry);
    } else {
        engine_.StepForward(ScrollHost::kStepEntry);
    }
    // The click may have given the button the keyboard focus, so the engine is asked to focus its
    // view.
    engine_.FocusView();
}

}  // namespace kel
