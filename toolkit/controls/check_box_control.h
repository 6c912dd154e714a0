// CheckBoxControl: a drawn check box with a label. Every tap toggles it (two quick taps toggle
// it twice) and is reported (1342, the check box as data); while the press lasts the box is grey
// with the pen over it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "toolkit/controls/press_tracker.h"
#include "toolkit/widgets/notifier.h"
#include "toolkit/widgets/widget.h"

namespace kel {

inline constexpr std::uint16_t kCheckBoxToggled = 1342;

class CheckBoxControl final : public Widget {
public:
    static constexpr std::size_t kMaxLabel = 63;
    // The box's side and its gap from the left at 96 dpi (doubled above).
    static constexpr int kBoxSide = 12;
    static constexpr int kBoxMargin = 2;
    // The label's gap after the box.
    static constexpr int kLabelGap = 4;

    CheckBoxControl(Widget* parent, ToolkitApp& app);

    // At most kMaxLabel characters.
    void SetText(std::string_view label) { label_ = label.substr(0, kMaxLabel); }
    const std::string& GetText() const { return label_; }
    bool IsChecked() const { return checked_; }
    // Without drawing.
    void SetChecked(bool checked) { checked_ = checked; }
    void SetTextSize(int size) { textSize_ = size; }
    void AddListener(Listener* listener) { notifier_.AddListener(listener); }
    void RemoveListener(Listener* listener) { notifier_.RemoveListener(listener); }
    // The box, grey while pressed with the pen over it, its outline, the tick when checked, and
    // the label after it.
    void DrawContent() override;
    bool OnPenDown(int x, int y) override;
    bool OnPenMove(int x, int y) override;
    bool OnPenUp(int x, int y) override;
    void PenLeave(int x, int y) override;
    void CancelPress() override;

private:
    Notifier notifier_;
    bool checked_ = false;
    PressTracker press_;
    bool penOutside_ = false;
    std::string label_;
    int textSize_ = 0;
};

}  // namespace kel
