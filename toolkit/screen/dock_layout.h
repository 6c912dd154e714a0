// DockLayout: places a widget's children along its edges by their dock sides (top and bottom
// first, then left and right, in list order: the child added last first) and gives what is left
// to the first filling child. A child whose size does not fit is skipped and keeps its old box.
// Children on other sides (none, or the tool bar's "Disabled" 2312) are not placed. It keeps no
// state, so every widget that docks its children may hold its own.
#pragma once

#include "toolkit/widgets/widget.h"

namespace kel {

class DockLayout final : public LayoutDelegate {
public:
    void Layout(Widget& widget) override;
    // The sum of (preferred height + 1) over the visible children docked top, bottom or to fill
    // whose preferred height is 0 or more; PreferredWidth the same with widths, over left, right
    // and fill.
    int PreferredHeight(Widget& widget) override;
    int PreferredWidth(Widget& widget) override;
};

// The free area of a widget's box that its layout fills: the box shrunk on every side by the
// width of the widget's decoration.
struct LayoutArea {
    int top;
    int left;
    int bottom;
    int right;
};
LayoutArea InsideDecoration(const Widget& widget);

}  // namespace kel
