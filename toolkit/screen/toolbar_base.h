// ToolbarBase: the reader's tool bar. It keeps the user's list of button numbers (rows of the
// button table), makes each row's button on first use, puts the buttons into its ButtonBar in list
// order around the location widget, which fills the middle, and turns a tapped button into a
// command for the view (the "Exit" button closes the main window instead). The shell's command
// bar class derives from it.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "toolkit/controls/button_bar.h"
#include "toolkit/screen/toolbar_button_table.h"
#include "toolkit/widgets/notifier.h"

namespace kel {

namespace platform {
class ViewWindow;
}

class CaptionButton;
class ReferenceButton;
class ToolbarHost;
class ToolkitApp;

class ToolbarBase : public Listener {
public:
    static constexpr std::size_t kMaxButtons = 32;
    // The dock side that places the bar nowhere ("Disabled" in the tool bar options).
    static constexpr int kDockDisabled = 2312;
    // The button numbers of the location widget and the title widget.
    static constexpr std::uint32_t kReferenceButton = 52;
    static constexpr std::uint32_t kTitleButton = 53;
    static constexpr std::uint16_t kExitCommand = 57665;
    static constexpr std::uint16_t kAutoScrollCommand = 2935;
    // The faces of the buttons.
    static constexpr std::uint32_t kButtonBack = ColorTable::DeviceColor(192, 192, 192);

    // Nothing listed, then the default buttons; no bar until CreateBar.
    ToolbarBase(ToolkitApp& app, ToolbarHost& host, platform::ViewWindow& view);
    // The buttons, then the bar.
    ~ToolbarBase() override;
    ToolbarBase(const ToolbarBase&) = delete;
    ToolbarBase& operator=(const ToolbarBase&) = delete;

    // The operations a tool bar class may replace, in their order.
    // Code 23 (a held button) is ignored, and the auto scroll command while auto scrolling;
    // "Exit" closes the main window; any other command goes to the view.
    std::int32_t OnNotify(std::uint16_t code, void* data) override;
    // 53, 52, 36, 40, 37, 5, 43, 44, 49, with the collapse button shown.
    virtual void LoadDefaultButtons();
    // The button of the row with the number, made on first use, into the bar (see the .cpp).
    virtual void CreateButtonWidget(std::uint32_t number);
    // The bar is emptied and every button hidden (the count is not used).
    virtual void HideAllButtons(int count);

    // The bar in the engine's main container; the engine docks and fills it.
    void CreateBar();
    ButtonBar* GetBar() const { return bar_.get(); }
    // The listed buttons again, in list order.
    void Rebuild();
    // The map's buttons (12 to 20) in place of the list.
    void LoadMapButtonSet();
    // The location widget takes the engine's location, the title widget the document's title.
    void RefreshLabels();

    static std::size_t ButtonTableSize() { return kToolbarButtonCount; }
    static const ToolbarButtonRow& ButtonRow(std::size_t i) { return ToolbarButtonTable().at(i); }
    void ClearButtons() { list_.clear(); }
    // A number beyond the 32nd is ignored.
    void AddButton(std::uint32_t number);
    std::size_t ButtonCount() const { return list_.size(); }
    const std::vector<std::uint32_t>& Buttons() const { return list_; }
    // The row whose number is list entry i; null when none.
    const ToolbarButtonRow* FindRowOfButton(std::size_t i) const;
    int GetDockSide() const { return dockSide_; }
    void SetDockSide(int side) { dockSide_ = side; }
    bool GetShowCollapseButton() const { return showCollapseButton_; }
    void SetShowCollapseButton(bool show) { showCollapseButton_ = show; }
    bool HasFillingWidget() const { return hasFillingWidget_; }
    // The made button of a row; null before.
    ButtonControl* RowWidget(std::size_t row) const { return widgets_.at(row).get(); }
    ReferenceButton* GetReferenceWidget() const { return reference_; }
    CaptionButton* GetTitleWidget() const { return title_; }

    // The image size of the buttons: 12 x 14, 24 x 28 above 96 dpi.
    static int IconWidth();
    static int IconHeight();

protected:
    ToolkitApp& App() const { return app_; }

private:
    static int FindRow(std::uint32_t number);
    std::unique_ptr<ButtonControl> MakeWidget(const ToolbarButtonRow& row, int bitmap);
    // The width of "eeeeee" in the font, and 4.
    int SampleWidth(int style, int size) const;

    ToolkitApp& app_;
    ToolbarHost& host_;
    platform::ViewWindow& view_;
    std::vector<std::uint32_t> list_;
    std::unique_ptr<ButtonBar> bar_;
    bool hasFillingWidget_ = false;
    int widgetCount_ = 0;
    ReferenceButton* reference_ = nullptr;
    CaptionButton* title_ = nullptr;
    int dockSide_ = kDockBottom;
    bool showCollapseButton_ = true;
    std::array<std::unique_ptr<ButtonControl>, kToolbarButtonCount> widgets_;
};

}  // namespace kel
