#include "toolkit/controls/button_bar.h"

#include <algorithm>
#include <vector>

#include "platform/system_info.h"
#include "store/color_table.h"
#include "toolkit/controls/popup_menu.h"
#include "toolkit/drawing/graphics_device.h"
#include "toolkit/host/host_services.h"
#include "toolkit/screen/split_container.h"
#include "toolkit/toolkit_app.h"

namespace kel {
namespace {

constexpr int kBaseDpi = 96;

// Whether a goes before b: by group; the end group by descending index, the others ascending.
bool GoesBefore(const ButtonControl& a, const ButtonControl& b) {
    if (a.GetSortGroup() != b.GetSortGroup()) {
        return a.GetSortGroup() < b.GetSortGroup();
    }
    return a.GetSortGroup() == kGroupEnd ? a.GetSortIndex() > b.GetSortIndex()
                                         : a.GetSortIndex() < b.GetSortIndex();
}

void Place(ButtonControl& button, int top, int left, int bottom, int right) {
    button.SetBounds(top, left, bottom, right, true);
    button.SetVisible(true, 0);
    button.Layout();
}

}  // namespace

ButtonBar::ButtonBar(Widget* parent, ToolkitApp& app)
    : Widget(parent, app), borderColour_(app.Colors().Black()) {}

ButtonBar::~ButtonBar() {
    RemoveAllButtons();
    more_.reset();
}

ButtonControl* ButtonBar::ButtonAt(int index) const {
    if (index < 0 || index >= ButtonCount()) {
        return nullptr;
    }
    // Only buttons are added to a bar.
    return static_cast<ButtonControl*>(ChildAt(index));
}

void ButtonBar::AddButton(ButtonControl* button) {
    // A button the bar holds already is not listed twice: its destruction takes out one entry.
    if (button == nullptr || HasChild(button)) {
        return;
    }
    button->SetParent(this);
    AddChild(button);
    layoutPending_ = true;
}

void ButtonBar::RemoveAllButtons() {
    while (ButtonControl* button = ButtonAt(0)) {
        RemoveChild(button);
        // A button that outlives the bar must not reach back to it.
        if (button->GetParent() == this) {
            button->SetParent(nullptr);
        }
    }
}

void ButtonBar::SetVertical(bool vertical) {
    if (vertical != vertical_) {
        vertical_ = vertical;
        layoutPending_ = true;
    }
}

int ButtonBar::TallestButton() const {
    int tallest = 0;
    for (int i = 0; i < ButtonCount(); ++i) {
        tallest = std::max(tallest, ButtonAt(i)->GetNaturalHeight());
    }
    return tallest;
}

void ButtonBar::CancelAllPresses() {
    for (int i = 0; i < ButtonCount(); ++i) {
        ButtonAt(i)->CancelPress();
    }
}

bool ButtonBar::IsAnyHintShown() const {
    for (int i = 0; i < ButtonCount(); ++i) {
        if (ButtonAt(i)->IsHintShown()) {
            return true;
        }
    }
    return false;
}

void ButtonBar::MakeMoreButton() {
    const int scale = platform::GetScreenDpi() > kBaseDpi ? 2 : 1;
    const int width = kMoreImageWidth * scale;
    const int height = kMoreImageHeight * scale;
    more_ = std::make_unique<ImageButton>(App(), scale > 1 ? kMoreBitmapHigh : kMoreBitmap, "More",
                                          kMoreCommand, width + 4, width, height);
    more_->SetParent(this);
    more_->SetPreferredWidth(width + 4);
    more_->SetHeight(height);
    more_->SetPreferredHeight(height);
    more_->SetSortKeys(kGroupEnd, kMoreSortIndex);
    more_->SetHAlign(kAlignCentre);
    more_->SetVAlign(kAlignCentre);
    more_->SetDrawAsIcon(false);
    more_->SetUsePaneColors(false);
    more_->SetBorderWidth(0);
    more_->AddListener(&moreListener_);
    if (const ButtonControl* first = ButtonAt(0)) {
        more_->SetForeColor(first->GetForeColor());
        more_->SetBackColor(first->GetBackColor());
    }
}

// The layout, in a row (a column reads heights and y for widths and x):
// 1. The buttons are put in order by their keys.
// 2. With overflow handling, every button is hidden, and the bar overflows when the preferred
//    widths of its buttons (those that have one; "More" is not counted) add up to more than its
//    width.
// 3. "More" is made on the first overflow; while the bar overflows, its width (and the spacing)
//    is kept in reserve.
// 4. The start group is placed from the left, each button the spacing and its frame after the one
//    before; a button that would end within the reserve of the bar's right is cut: it and all
//    after it stay hidden, "More" takes its place, and the layout ends there.
// 5. Otherwise "More" (while the bar overflows) goes to the very right, the end group comes in
//    from the right (the buttons that do not fit in front of the start group, the reserve and the
//    filling button's preferred width stay hidden), and the first filling button takes the space
//    between the start group and the end group, if there is enough for it.
void ButtonBar::LayoutButtons() {
    const int count = ButtonCount();
    if (count > 0) {
        for (int i = 0; i + 1 < count; ++i) {
            int first = i;
            for (int j = i + 1; j < count; ++j) {
                if (GoesBefore(*ButtonAt(j), *ButtonAt(first))) {
                    first = j;
                }
            }
            if (first != i) {
                SwapChildren(i, first);
            }
        }

        const auto preferred = [this](ButtonControl& b) {
            return vertical_ ? b.GetPreferredHeight() : b.GetPreferredWidth();
        };
        // The size a button takes along the bar, and its frame (a column adds none).
        const auto size = [this](ButtonControl& b) {
            return vertical_ ? b.LayoutHeight() : b.GetWidth();
        };
        const auto frame = [this](ButtonControl& b) { return vertical_ ? 0 : b.GetBorderWidth(); };

        bool overflows = false;
        if (overflowHandling_) {
            int total = 0;
            for (int i = 0; i < count; ++i) {
                ButtonControl& button = *ButtonAt(i);
                button.SetVisible(false, 0);
                if (&button != more_.get() && button.GetPreferredWidth() > 0) {
                    total += preferred(button);
                }
            }
            overflows = total > (vertical_ ? Height() : Width());
        }
        if (overflows && more_ == nullptr) {
            MakeMoreButton();
        }
        int reserve = 0;
        if (overflows) {
            reserve =
                vertical_ ? more_->GetPreferredHeight() : spacing_ + more_->GetPreferredWidth();
        }

        std::vector<ButtonControl*> start;
        std::vector<ButtonControl*> filling;
        std::vector<ButtonControl*> end;
        for (int i = 0; i < count; ++i) {
            ButtonControl* button = ButtonAt(i);
            if (button == more_.get()) {
                continue;
            }
            const int group = button->GetSortGroup();
            (group == kGroupStart ? start : group == kGroupFill ? filling : end).push_back(button);
        }

        const int innerHeight = Bottom() - Top() - borderWidth_;
        const int innerWidth = Right() - Left() - borderWidth_ + 1;
        const int limit = vertical_ ? Bottom() : Right();
        // The box of a button at pos along the bar, size long.
        const auto placeAt = [&](ButtonControl& b, int pos, int length) {
            if (vertical_) {
                Place(b, pos, Left(), pos + length, Left() + innerWidth);
            } else {
                Place(b, Top(), pos, Top() + innerHeight, pos + length);
            }
        };
        const auto step = [&](ButtonControl& b) {
            return vertical_ ? size(b) : spacing_ + frame(b) + size(b);
        };

        int pos = vertical_ ? Top() : Left();
        bool cut = false;
        for (ButtonControl* button : start) {
            if (overflows && reserve + pos + step(*button) > limit) {
                cut = true;
                break;
            }
            placeAt(*button, pos, size(*button));
            pos += step(*button);
        }
        if (cut) {
            placeAt(*more_, pos, size(*more_));
            if (!HasChild(more_.get())) {
                AddChild(more_.get());
            }
        } else {
            if (more_ != nullptr) {
                more_->SetVisible(false, 0);
                RemoveChild(more_.get());
            }
            if (overflows && !filling.empty()) {
                reserve += preferred(*filling.front());
            }
            const int startEnd = pos;
            pos = limit;
            std::size_t fitting = end.size();
            if (overflows) {
                pos -= frame(*more_) + size(*more_);
                placeAt(*more_, pos, size(*more_));
                AddChild(more_.get());
                int sum = startEnd;
                for (std::size_t i = 0; i < end.size(); ++i) {
                    sum += size(*end[i]) + end[i]->GetBorderWidth();
                    if (reserve + sum > limit) {
                        fitting = i;
                        break;
                    }
                }
            }
            for (std::size_t i = fitting; i > 0; --i) {
                ButtonControl& button = *end[i - 1];
                pos -= frame(button) + size(button);
                placeAt(button, pos, size(button));
            }
            if (!filling.empty() && pos > startEnd &&
                (!overflowHandling_ || pos - startEnd >= preferred(*filling.front()))) {
                placeAt(*filling.front(), startEnd, pos - startEnd);
            }
        }
    }
    layoutPending_ = false;
    SetLayoutNeeded(false);
}

std::uint32_t ButtonBar::GetForeColor() const {
    const Widget* pane = usePaneColors_ ? PaneColorSource(App()) : nullptr;
    return pane != nullptr ? pane->GetForeColor() : Widget::GetForeColor();
}

std::uint32_t ButtonBar::GetBackColor() const {
    const Widget* pane = usePaneColors_ ? PaneColorSource(App()) : nullptr;
    return pane != nullptr ? pane->GetBackColor() : Widget::GetBackColor();
}

void ButtonBar::Draw(ToolkitApp& app) {
    if (layoutPending_ || IsLayoutNeeded()) {
        LayoutButtons();
    }
    Widget::Draw(app);
}

void ButtonBar::RedrawNow(bool buffered) {
    if (layoutPending_ || IsLayoutNeeded()) {
        LayoutButtons();
    }
    Widget::RedrawNow(buffered);
}

void ButtonBar::Layout() {
    LayoutButtons();
    Widget::Layout();
}

void ButtonBar::DrawContent() {
    if (GraphicsDevice* device = Device()) {
        DrawBorder(*device);
    }
}

void ButtonBar::DrawBorder(GraphicsDevice& device) {
    if (borderMode_ == kNoBorder) {
        return;
    }
    device.SetForeColor(borderColour_);
    for (int i = 0; i < borderWidth_; ++i) {
        device.DrawLine(Left(), Bottom() - i, Right(), Bottom() - i);
        if (borderMode_ == kFrameBorder) {
            device.DrawLine(Left() + i, Top(), Left() + i, Bottom());
            device.DrawLine(Right() - i, Top(), Right() - i, Bottom());
            device.DrawLine(Left(), Top() + i, Right(), Top() + i);
        }
    }
}

void ButtonBar::PenLeave(int x, int y) {
    // Each button hears it once, the one that holds the pen too.
    DropCapture();
    for (int i = 0; i < ButtonCount(); ++i) {
        ButtonAt(i)->PenLeave(x, y);
    }
}

int ButtonBar::Arrange() {
    layoutPending_ = true;
    return 0;
}

bool ButtonBar::HasFocusInside() const { return IsVisible() && ButtonAt(focusIndex_) != nullptr; }

Widget* ButtonBar::GetNavUp() const { return HasFocusInside() ? nullptr : Widget::GetNavUp(); }

Widget* ButtonBar::GetNavDown() const { return HasFocusInside() ? nullptr : Widget::GetNavDown(); }

Widget* ButtonBar::GetNavLeft() const { return HasFocusInside() ? nullptr : Widget::GetNavLeft(); }

Widget* ButtonBar::GetNavRight() const {
    return HasFocusInside() ? nullptr : Widget::GetNavRight();
}

int ButtonBar::NextFocus(int from, int step) const {
    int index = from + step;
    while (ButtonControl* button = ButtonAt(index)) {
        if (!button->IsFocusSkipped()) {
            return index;
        }
        index += step;
    }
    return -1;
}

bool ButtonBar::HandleFocusEvent(int code, int argument1, Widget* argument2, bool redraw) {
    const auto tell = [&](int focusCode) {
        if (ButtonControl* button = ButtonAt(focusIndex_)) {
            button->HandleFocusEvent(focusCode, argument1, argument2, redraw);
            if (redraw) {
                button->MarkDirty(true);
                button->RedrawNow(true);
            }
        }
    };
    if (code == kFocusAction) {
        if (ButtonControl* button = ButtonAt(focusIndex_)) {
            button->HandleFocusEvent(kFocusAction, argument1, argument2, redraw);
        }
        return true;
    }
    tell(kFocusLost);
    switch (code) {
        case kFocusUp:
        case kFocusDown:
        case kFocusLost:
            focusIndex_ = -1;
            break;
        case kFocusLeft:
            focusIndex_ = NextFocus(focusIndex_, -1);
            break;
        case kFocusRight:
            focusIndex_ = NextFocus(focusIndex_, 1);
            break;
        case kFocusGained:
            focusIndex_ = argument1 == kFocusLeft ? ButtonCount() - 1 : 0;
            break;
        default:
            break;
    }
    tell(kFocusGained);
    return true;
}

std::int32_t ButtonBar::MoreListener::OnNotify(std::uint16_t code, void* /*data*/) {
    if (code == kMoreCommand) {
        bar_.ShowMoreMenu();
    }
    return 0;
}

void ButtonBar::ShowMoreMenu() {
    HostServices* services = App().Services();
    std::unique_ptr<PopupMenu> menu = services != nullptr ? services->CreatePopupMenu() : nullptr;
    if (menu == nullptr || more_ == nullptr) {
        return;
    }
    for (int i = 0; i < ButtonCount(); ++i) {
        const ButtonControl* button = ButtonAt(i);
        if (button != more_.get() && !button->IsVisible()) {
            menu->AppendItem(button->GetHint(), static_cast<int>(button->GetCommand()));
        }
    }
    menu->SetPosition(more_->Left(), std::max(more_->Top() - menu->EstimatedHeight(), 0));
    const int chosen = menu->Track();
    if (chosen < 1) {
        return;
    }
    for (int i = 0; i < ButtonCount(); ++i) {
        ButtonControl* button = ButtonAt(i);
        if (button != more_.get() && static_cast<int>(button->GetCommand()) == chosen) {
            button->SendCommand();
            return;
        }
    }
}

}  // namespace kel
