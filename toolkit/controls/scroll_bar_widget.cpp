/*
 * Detaches the children still attached to a scroll bar before its Widget base is destroyed.
 */
#include "toolkit/controls/scroll_bar_widget.h"

namespace kel {

ScrollBarWidget::ScrollBarWidget(Widget* parent, ToolkitApp& app)
    : Widget(parent, app), notifier_(app) {}

ScrollBarWidget::~ScrollBarWidget() {
    while (ChildCount() > 0) {
        RemoveChild(ChildAt(0));
    }
}

}  // namespace kel
