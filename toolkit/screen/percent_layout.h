// PercentLayout: divides a widget's box (inside its decoration) from top to bottom by
// percentages of its height, read from the children's dock-side values: the first child with a
// value of at most 100 takes that share from the top, the first with 101 to 199 the share of
// (value - 100) below it (200: all the rest), and the first above 200 the share of (value - 200)
// at the bottom. Visibility is not consulted. Every share is the exact percentage, truncated
// toward zero, so 30 % of 100 rows is 30 rows.
#pragma once

#include "toolkit/widgets/widget.h"

namespace kel {

class PercentLayout final : public LayoutDelegate {
public:
    // Percentage codes: up to kTopShare a share at the top; to kRestShare (all the rest) a share
    // below it; above kRestShare a share at the bottom.
    static constexpr int kTopShare = 100;
    static constexpr int kRestShare = 200;

    void Layout(Widget& widget) override;
    // It asks for no size of its own.
    int PreferredHeight(Widget& widget) override;
    int PreferredWidth(Widget& widget) override;

    // percent % of height, truncated toward zero.
    static int Share(int percent, int height);
};

}  // namespace kel
