// ScrollBarControl: the scroll bar the program draws itself: a vertical or horizontal ButtonBar of
// up to six step buttons around a thumb track. The line and page pairs report to the bar's
// listeners; the entry pair steps the current pane by one entry through the engine's ScrollHost.
// From the top (or left): line back, page back, entry back, the track, entry forward, page
// forward, line forward.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "toolkit/controls/button_bar.h"
#include "toolkit/controls/scroll_bar_widget.h"
#include "toolkit/controls/scroll_thumb.h"
#include "toolkit/controls/step_button.h"

namespace kel {

class ScrollHost;

class ScrollBarControl : public ScrollBarWidget {
public:
    // The button faces and the thumb body on a colour display.
    static constexpr std::uint32_t kFaceColour = ColorTable::DeviceColor(200, 200, 200);

    // Hidden; its button bar is its only child. A bar without a scroll host steps no entries.
    ScrollBarControl(ToolkitApp& app, ScrollHost* host = nullptr);
    ~ScrollBarControl() override;

    void SetScrollHost(ScrollHost* host) { host_ = host; }
    void SetHorizontal(bool horizontal);
    bool IsHorizontal() const { return horizontal_; }
    // On: the thumb reports 107 while it is dragged; off (the default): only 1008 at its end.
    void SetLiveTracking(bool on);
    void SetPageOnTap(bool on) { thumb_->SetPageOnTap(on); }
    bool IsPageOnTap() const { return thumb_->IsPageOnTap(); }
    bool IsDragging() const { return thumb_->IsDragging(); }
    void SetShowMarks(bool show);

    void SetRange(int maximum) override { thumb_->SetRange(maximum); }
    int GetRange() override { return thumb_->GetRange(); }
    int GetPosition() override { return thumb_->GetPosition(); }
    void SetPosition(int value) override { thumb_->SetPosition(value); }
    void SetShown(bool shown) override { Widget::SetVisible(shown, 0); }
    // Showing a pair shows the bar; hiding one never hides it.
    void ShowStepButtons(bool show) override;
    void ShowPageButtons(bool show) override;
    void ShowLineButtons(bool show) override;

    // Fits the step buttons to the box and lays the button bar out in it at once.
    int Arrange() override;
    void PenLeave(int x, int y) override;

    ButtonBar& Bar() { return bar_; }
    ScrollThumb& Thumb() { return *thumb_; }
    // By step id (200 to 205).
    StepButton& Step(int id) { return *steps_[static_cast<std::size_t>(id - kStepLineBack)]; }

private:
    class PartListener final : public Listener {
    public:
        explicit PartListener(ScrollBarControl& bar) : bar_(bar) {}
        std::int32_t OnNotify(std::uint16_t code, void* data) override;

    private:
        ScrollBarControl& bar_;
    };

    void ShowPair(bool& flag, bool show);
    void LayoutButtons();
    void FitButtonSizes();

    PartListener listener_{*this};
    bool showStepPair_ = true;
    bool showPagePair_ = true;
    bool showLinePair_ = true;
    bool horizontal_ = false;
    ButtonBar bar_;
    std::array<std::unique_ptr<StepButton>, 6> steps_;
    std::unique_ptr<ScrollThumb> thumb_;
    ScrollHost* host_;
};

}  // namespace kel
