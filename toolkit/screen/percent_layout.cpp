/*
 * Splits a widget's inner box into up to three full-width bands, one child to each. Layout finds
 * the first child in each code range and sets its bounds. The row below the top band is handed on
 * as the start of the middle band, while the bottom band is measured up from the lower edge,
 * independently of the other two.
 */
#include "toolkit/screen/percent_layout.h"

#include <algorithm>
#include <cstdint>

#include "toolkit/screen/dock_layout.h"

namespace kel {

// The product is formed in 64 bits, so a tall box cannot overflow it before the division.
// Share(33, 50) is 1650 / 100 = 16.
int PercentLayout::Share(int percent, int height) {
    // In whole numbers: a single-precision percent * 0.01 * height loses the last row of exact
    // shares (30 * 0.01f * 100 is 29.999998).
    return static_cast<int>(static_cast<std::int64_t>(percent) * height / 100);
}

int PercentLayout::PreferredHeight(Widget& /*widget*/) { return -1; }

int PercentLayout::PreferredWidth(Widget& /*widget*/) { return -1; }

void PercentLayout::Layout(Widget& widget) {
    const LayoutArea box = InsideDecoration(widget);
    const int h = box.bottom - box.top;
    const int count = widget.ChildCount();
    const auto first = [&](auto matches) -> Widget* {
        for (int i = 0; i < count; ++i) {
            Widget* child = widget.ChildAt(i);
            if (child != nullptr && matches(child->DockSide())) {
                return child;
            }
        }
        return nullptr;
    };

    int freeTop = box.top;
    if (Widget* top = first([](int code) { return code <= kTopShare; })) {
        // At least one row down, even for a share of 0. In a box from row 0 to 100, code 30 gives
        // bottom 30 and the next band starts at 31.
        const int bottom = std::max(box.top + Share(top->DockSide(), h), box.top + 1);
        top->SetBounds(box.top, box.left, bottom, box.right, true);
        freeTop = bottom + 1;
    }
    if (Widget* middle = first([](int code) { return code > kTopShare && code <= kRestShare; })) {
        const int code = middle->DockSide();
        // Continuing that example, code 150 gives 31 + 50 = 81.
        const int bottom = code == kRestShare
                               ? box.bottom
                               : std::max(freeTop + Share(code - kTopShare, h), freeTop + 1);
        middle->SetBounds(freeTop, box.left, bottom, box.right, true);
    }
    if (Widget* foot = first([](int code) { return code > kRestShare; })) {
        const int share = Share(foot->DockSide() - kRestShare, h);
        // A share under one row still gets the last row; code 230 with bottom 100 gives top 70.
        const int top = share < 1 && box.bottom > 0 ? box.bottom - 1 : box.bottom - share;
        foot->SetBounds(top, box.left, box.bottom, box.right, true);
    }
}

}  // namespace kel
