/*
 * Cuts strips for the visible children from a free area that starts as the widget's box less its
 * decoration. The first pass takes the top and bottom strips, the second takes left and right ones
 * from the rows still free, and a filling child gets the remainder. The preferred sizes count the
 * same gap of 1 that the passes leave between strips.
 */
#include "toolkit/screen/dock_layout.h"

namespace kel {

LayoutArea InsideDecoration(const Widget& widget) {
    LayoutArea area{widget.Top(), widget.Left(), widget.Bottom(), widget.Right()};
    if (const WidgetDecoration* decoration = widget.GetDecoration()) {
        const int width = decoration->GetWidth();
        area.top += width;
        area.left += width;
        area.bottom -= width;
        area.right -= width;
    }
    return area;
}

void DockLayout::Layout(Widget& widget) {
    LayoutArea free = InsideDecoration(widget);
    const int count = widget.ChildCount();
    // Top and bottom first, so that they span the whole width.
    for (int i = 0; i < count; ++i) {
        Widget* child = widget.ChildAt(i);
        if (child == nullptr || !child->IsVisible()) {
            continue;
        }
        if (child->DockSide() == kDockTop) {
            const int h = child->GetPreferredHeight();
            // With free rows 0 to 100 and h = 10 the child gets 0 to 10 and the area goes on at
            // 11. A height equal to the free space still fits, but leaves the area empty, so no
            // further top or bottom child is placed.
            if (h >= 1 && free.top + h <= free.bottom) {
                child->SetBounds(free.top, free.left, free.top + h, free.right, true);
                free.top += h + 1;
            }
        } else if (child->DockSide() == kDockBottom) {
            const int h = child->GetPreferredHeight();
            // Unlike at the top, a height of 0 is accepted: the child gets an empty box on the
            // bottom edge, and the free area does not shrink, not even by the gap.
            if (h >= 0 && free.bottom - h >= free.top) {
                child->SetBounds(free.bottom - h, free.left, free.bottom, free.right, true);
                if (h > 0) {
                    free.bottom -= h + 1;
                }
            }
        }
    }
    for (int i = 0; i < count; ++i) {
        Widget* child = widget.ChildAt(i);
        if (child == nullptr || !child->IsVisible()) {
            continue;
        }
        if (child->DockSide() == kDockLeft) {
            const int w = child->GetPreferredWidth();
            if (w >= 1 && free.left + w <= free.right) {
                // The right edge is one less than the sum: free.left = 0 and w = 10 give 0 to 9,
                // and the area goes on at 11.
                child->SetBounds(free.top, free.left, free.bottom, free.left + w - 1, true);
                free.left += w + 1;
            }
        } else if (child->DockSide() == kDockRight) {
            const int w = child->GetPreferredWidth();
            if (w >= 1 && free.right - w >= free.left) {
                child->SetBounds(free.top, free.right - w, free.bottom, free.right - 1, true);
                free.right -= w + 1;
            }
        }
    }
    if (free.bottom <= free.top || free.right <= free.left) {
        return;
    }
    for (int i = 0; i < count; ++i) {
        Widget* child = widget.ChildAt(i);
        if (child != nullptr && child->IsVisible() && child->DockSide() == kDockFill) {
            child->SetBounds(free.top, free.left, free.bottom, free.right, true);
            return;
        }
    }
}

namespace {

// A filling child counts in both directions. Sizes 4 and 30 give 5 + 31 = 36; a negative preferred
// size is left out, while 0 still adds 1.
int SumOfPreferred(Widget& widget, int sideA, int sideB, bool heights) {
    int sum = 0;
    const int count = widget.ChildCount();
    for (int i = 0; i < count; ++i) {
        Widget* child = widget.ChildAt(i);
        if (child == nullptr || !child->IsVisible()) {
            continue;
        }
        const int side = child->DockSide();
        if (side != sideA && side != sideB && side != kDockFill) {
            continue;
        }
        const int preferred = heights ? child->GetPreferredHeight() : child->GetPreferredWidth();
        if (preferred >= 0) {
            sum += preferred + 1;
        }
    }
    return sum;
}

}  // namespace

int DockLayout::PreferredHeight(Widget& widget) {
    return SumOfPreferred(widget, kDockTop, kDockBottom, true);
}

int DockLayout::PreferredWidth(Widget& widget) {
    return SumOfPreferred(widget, kDockLeft, kDockRight, false);
}

}  // namespace kel
