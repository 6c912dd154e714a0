// ScrollBarWidget: what every scroll bar of the toolkit offers its owner: a range and a position,
// being shown, and three pairs of step buttons to show or hide; it reports what the user did to
// its listeners (the codes below, the bar as data). ScrollBarControl draws itself;
// NativeScrollBar places a platform scroll bar over its box. The base does nothing.
#pragma once

#include <cstdint>

#include "toolkit/widgets/notifier.h"
#include "toolkit/widgets/widget.h"

namespace kel {

// What a scroll bar tells its listeners.
inline constexpr std::uint16_t kScrollLineBack = 1002;
inline constexpr std::uint16_t kScrollLineForward = 1003;
inline constexpr std::uint16_t kScrollPageBack = 1006;
inline constexpr std::uint16_t kScrollPageForward = 1007;
// A drag of the thumb ended: the listener reads GetPosition.
inline constexpr std::uint16_t kScrollThumbMoved = 1008;
// The thumb is being dragged and its position changed (with live tracking only).
inline constexpr std::uint16_t kScrollThumbMoving = 107;

class ScrollBarWidget : public Widget {
public:
    ScrollBarWidget(Widget* parent, ToolkitApp& app);
    ~ScrollBarWidget() override;

    // The operations a scroll bar adds, in their order.
    virtual void SetRange(int /*maximum*/) {}
    virtual int GetRange() { return 0; }
    virtual int GetPosition() { return 0; }
    virtual void SetPosition(int /*value*/) {}
    virtual void SetShown(bool /*shown*/) {}
    // The entry pair, the page pair and the line pair.
    virtual void ShowStepButtons(bool /*show*/) {}
    virtual void ShowPageButtons(bool /*show*/) {}
    virtual void ShowLineButtons(bool /*show*/) {}

    void AddListener(Listener* listener) { notifier_.AddListener(listener); }
    void RemoveListener(Listener* listener) { notifier_.RemoveListener(listener); }

protected:
    void Broadcast(std::uint16_t code) { notifier_.Broadcast(code, this); }

private:
    Notifier notifier_;
};

}  // namespace kel
