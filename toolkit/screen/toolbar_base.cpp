#include "toolkit/screen/toolbar_base.h"

#include <algorithm>

#include "platform/view_window.h"
#include "toolkit/controls/caption_button.h"
#include "toolkit/controls/dpi_scale.h"
#include "toolkit/controls/image_button.h"
#include "toolkit/controls/reference_button.h"
#include "toolkit/drawing/graphics_device.h"
#include "toolkit/screen/screen_host.h"
#include "toolkit/screen/toolbar_host.h"
#include "toolkit/toolkit_app.h"

namespace kel {
namespace {

constexpr std::array<std::uint32_t, 9> kDefaultButtons{53, 52, 36, 40, 37, 5, 43, 44, 49};
constexpr std::array<std::uint32_t, 9> kMapButtons{12, 13, 14, 15, 16, 17, 18, 19, 20};
// The location widget's parts: book, chapter, verse.
constexpr std::uint32_t kBookPartCommand = 7802;
constexpr std::uint32_t kChapterPartCommand = 10123;
constexpr std::uint32_t kVersePartCommand = 10124;
constexpr std::uint32_t kTitleCommand = 2101;
constexpr int kReferenceFontSize = 10;
constexpr int kTitleFontSize = 12;
constexpr std::size_t kTitleLength = 12;
// The end group counts down from here, so that it keeps list order from left to right.
constexpr int kEndIndexBase = 100;

}  // namespace

ToolbarBase::ToolbarBase(ToolkitApp& app, ToolbarHost& host, platform::ViewWindow& view)
    : app_(app), host_(host), view_(view) {
    ToolbarBase::LoadDefaultButtons();
}

ToolbarBase::~ToolbarBase() {
    for (auto& widget : widgets_) {
        widget.reset();
    }
    bar_.reset();
}

int ToolbarBase::IconWidth() { return 12 * DpiScale(); }
int ToolbarBase::IconHeight() { return 14 * DpiScale(); }

void ToolbarBase::AddButton(std::uint32_t number) {
    if (list_.size() < kMaxButtons) {
        list_.push_back(number);
    }
}

int ToolbarBase::FindRow(std::uint32_t number) {
    const auto& rows = ToolbarButtonTable();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].number == number) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

const ToolbarButtonRow* ToolbarBase::FindRowOfButton(std::size_t i) const {
    if (i >= list_.size()) {
        return nullptr;
    }
    const int row = FindRow(list_[i]);
    return row >= 0 ? &ButtonRow(static_cast<std::size_t>(row)) : nullptr;
}

void ToolbarBase::LoadDefaultButtons() {
    showCollapseButton_ = true;
    list_.assign(kDefaultButtons.begin(), kDefaultButtons.end());
}

void ToolbarBase::CreateBar() {
    Widget* parent = app_.Screen() != nullptr ? app_.Screen()->MainContainer() : nullptr;
    bar_ = std::make_unique<ButtonBar>(parent, app_);
    bar_->SetUsePaneColors(false);
    bar_->SetBorderWidth(0);
    bar_->SetPreferredWidth(IconWidth() + 4);
    bar_->SetBackColor(app_.Colors().LightGrey());
}

void ToolbarBase::Rebuild() {
    HideAllButtons(static_cast<int>(list_.size()));
    for (const std::uint32_t number : list_) {
        CreateButtonWidget(number);
    }
}

void ToolbarBase::LoadMapButtonSet() {
    HideAllButtons(10);
    for (const std::uint32_t number : kMapButtons) {
        CreateButtonWidget(number);
    }
}

void ToolbarBase::HideAllButtons(int /*count*/) {
    if (bar_ != nullptr) {
        bar_->RemoveAllButtons();
    }
    for (auto& widget : widgets_) {
        if (widget != nullptr) {
            widget->SetVisible(false, 0);
        }
    }
    hasFillingWidget_ = false;
    widgetCount_ = 0;
}

int ToolbarBase::SampleWidth(int style, int size) const {
    int height = 0;
    int width = 0;
    if (GraphicsDevice* device = app_.CurrentDevice()) {
        device->MeasureText("eeeeee", height, width, style, size, false, false);
    }
    return width + 4;
}

std::unique_ptr<ButtonControl> ToolbarBase::MakeWidget(const ToolbarButtonRow& row, int bitmap) {
    const std::string_view hint = row.toolTip;
    if (row.number == kReferenceButton) {
        auto reference = std::make_unique<ReferenceButton>(
            app_, hint, kBookPartCommand, kChapterPartCommand, kVersePartCommand, 20);
        reference->UpdateText();
        reference->SetSortKeys(kGroupFill, reference->GetSortIndex());
        reference->SetFontSize(kReferenceFontSize * DpiScale());
        reference->SetFontStyle(kDeviceTextPlain);
        const int width = SampleWidth(kDeviceTextPlain, kReferenceFontSize * DpiScale());
        reference->SetWidth(width);
        reference->SetPreferredWidth(width);
        reference_ = reference.get();
        return reference;
    }
    if (row.number == kTitleButton) {
        auto title = std::make_unique<CaptionButton>(app_, "", hint, kTitleCommand);
        title->SetScreenMetrics(kTitleFontSize, CaptionButton::kDefaultPadding,
                                CaptionButton::kDefaultPadding);
        title->SetFontStyle(kDeviceTextPlain);
        const int width = SampleWidth(kDeviceTextPlain, title->GetFontSize());
        title->SetWidth(width);
        title->SetPreferredWidth(width);
        title_ = title.get();
        return title;
    }
    auto image = std::make_unique<ImageButton>(app_, bitmap, hint, row.command, IconWidth() + 4,
                                               IconWidth(), IconHeight());
    image->SetDrawAsIcon(false);
    image->SetHAlign(kAlignCentre);
    image->SetVAlign(kAlignCentre);
    image->SetPreferredWidth(IconWidth() + 4);
    return image;
}

// 1. The row of the number (none: nothing) and its bitmap for the screen.
// 2. Without a bar nothing more.
// 3. The row's button is made on first use: the location widget (52) is the bar's filling button,
//    the title widget (53) a caption, any other an image button; each hears the tool bar.
// 4. It is visible exactly when the bar is.
// 5. The filling button goes in with its keys; the others line up in list order, in the start
//    group before it and in the end group after it.
void ToolbarBase::CreateButtonWidget(std::uint32_t number) {
    const int index = FindRow(number);
    if (index < 0) {
        return;
    }
    const auto rowIndex = static_cast<std::size_t>(index);
    const ToolbarButtonRow& row = ButtonRow(rowIndex);
    const int bitmap = DpiScale() > 1 ? row.bitmapHigh : row.bitmap;
    if (bar_ == nullptr) {
        return;
    }
    std::unique_ptr<ButtonControl>& widget = widgets_[rowIndex];
    const bool made = widget == nullptr;
    if (made) {
        widget = MakeWidget(row, bitmap);
        widget->AddListener(this);
        widget->SetUsePaneColors(false);
        widget->SetBackColor(kButtonBack);
        widget->SetHeight(IconHeight() + 2);
        widget->SetPreferredHeight(IconHeight() + 2);
        widget->SetHint(row.toolTip);
        bar_->SetBackColor(kButtonBack);
    }
    if (bar_->HasChild(widget.get())) {
        // A number listed twice keeps its first place.
        return;
    }
    widget->SetVisible(bar_->IsVisible(), 0);
    if (made && row.number == kTitleButton) {
        RefreshLabels();
    }
    if (widget->GetSortGroup() == kGroupFill) {
        // Set on every add, not only when the widget is made: a second Rebuild keeps the order.
        hasFillingWidget_ = true;
    } else if (!hasFillingWidget_) {
        widget->SetSortKeys(kGroupStart, widgetCount_);
    } else {
        widget->SetSortKeys(kGroupEnd, kEndIndexBase - widgetCount_);
    }
    bar_->AddButton(widget.get());
    ++widgetCount_;
}

void ToolbarBase::RefreshLabels() {
    if (reference_ != nullptr && reference_->IsVisible()) {
        reference_->UpdateText();
        reference_->RedrawNow(true);
    }
    if (title_ != nullptr && title_->IsVisible()) {
        const std::string text = host_.DocumentTitle();
        title_->SetCaption(std::string_view(text).substr(0, kTitleLength));
        title_->RedrawNow(true);
    }
}

std::int32_t ToolbarBase::OnNotify(std::uint16_t code, void* /*data*/) {
    // The buttons' own press events (21 to 25) are no commands.
    if (code >= kButtonPressed && code <= kButtonCancelled) {
        return 0;
    }
    if (code == kAutoScrollCommand && host_.IsAutoScrolling()) {
        return 0;
    }
    if (code == kExitCommand) {
        host_.CloseMainWindow();
        return 0;
    }
    view_.PostCommand(code);
    return 0;
}

}  // namespace kel
