// PaneWidget: what the split container and the screen's controls ask of a document pane (the
// reader engine's panes fill it in), and PaneText: what they ask of the text view a pane shows
// (the text view fills it in).
#pragma once

#include "toolkit/widgets/widget.h"

namespace kel {

class PaneText {
public:
    virtual ~PaneText() = default;

    // The text comes from a map module (a map draws its own selection look).
    virtual bool ShowsMapModule() const = 0;
    // The selected lines are selected no more; the view is drawn again later.
    virtual void ClearSelection() = 0;
    // The pane changed size: the page start is found again from the position at the next paint,
    // and the pictures of the page are decoded again at the new size.
    virtual void SetFirstPage() = 0;
    virtual void ReleasePictures() = 0;
};

class PaneWidget : public Widget {
public:
    // Scroll-bar modes 0 to 4 and sides.
    static constexpr int kBarLeft = 0;
    static constexpr int kBarRight = 1;

    using Widget::Widget;

    // The text the pane shows; null while it shows none (a map, or no document).
    virtual PaneText* Text() = 0;
    // The pane's vertical scroll bar; null when it has none.
    virtual Widget* VerticalBar() = 0;
    virtual void SetScrollBarMode(int mode) = 0;
    virtual void SetScrollBarSide(int side) = 0;
};

}  // namespace kel
