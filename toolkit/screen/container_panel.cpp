/*
 * Shows and hides a tool bar by moving it in and out of the panel's child list. No separate flag
 * is kept: collapsed means that the content is null or not a child. SetContent has to come first,
 * since it makes the button, registers the panel as its listener and installs the dock layout. The
 * button's command arrives in OnNotify, which flips the state through SetCollapsed; that changes
 * the children, has DockParts renew sides and arrow, and asks the screen for a new layout.
 */
#include "toolkit/screen/container_panel.h"

#include "platform/system_info.h"
#include "toolkit/controls/button_bar.h"
#include "toolkit/screen/screen_host.h"
#include "toolkit/toolkit_app.h"

namespace kel {
namespace {

constexpr int kBaseDpi = 96;

// How the parts dock for each side of the panel, and which way the arrow points.
struct PartSides {
    int button;
    int content;
    int arrowShown;
    int arrowCollapsed;
};

// A panel on the left has its button on the right edge, the content filling the rest, and the
// arrow pointing left while the content is shown. For top and bottom the content is docked to an
// edge instead and so gets its preferred height. A side other than left, right or top is handled
// as bottom.
PartSides SidesFor(int panelSide) {
    switch (panelSide) {
        case kDockLeft:
            return {kDockRight, kDockFill, kArrowLeft, kArrowRight};
        case kDockRight:
            return {kDockLeft, kDockFill, kArrowRight, kArrowLeft};
        case kDockTop:
            return {kDockBottom, kDockTop, kArrowUp, kArrowDown};
        default:
            return {kDockTop, kDockBottom, kArrowDown, kArrowUp};
    }
}

}  // namespace

ContainerPanel::ContainerPanel(Widget* parent, ToolkitApp& app) : Widget(parent, app) {}

ContainerPanel::~ContainerPanel() {
    button_.reset();
    // The content may outlive the panel: it must not reach back to it.
    if (content_ != nullptr && content_->GetParent() == this) {
        RemoveChild(content_);
        content_->SetParent(nullptr);
    }
}

void ContainerPanel::SetContent(ButtonBar* content) {
    if (button_ == nullptr) {
        // 4 up to 96 dpi, 8 above. It serves as both height and width because the dock layout
        // reads the height for top and bottom and the width for left and right.
        const int thickness = kCollapseThickness * (platform::GetScreenDpi() > kBaseDpi ? 2 : 1);
        button_ = std::make_unique<CollapseButton>(App(), kCollapseCommand, kCollapseWidth);
        button_->SetParent(this);
        button_->SetPreferredHeight(thickness);
        button_->SetPreferredWidth(thickness);
        button_->SetUsePaneColors(false);
        button_->SetForeColor(App().Colors().White());
        button_->SetBackColor(kCollapseBack);
        button_->SetLatched(true);
        button_->AddListener(this);
        SetLayoutDelegate(&dock_);
        AddChild(button_.get());
    }
    if (content_ != nullptr) {
        RemoveChild(content_);
        // Content that has been given another parent meanwhile keeps that parent.
        if (content_->GetParent() == this) {
            content_->SetParent(nullptr);
        }
    }
    content_ = content;
    if (content_ != nullptr) {
        content_->SetParent(this);
    }
    DockParts();
    SetCollapsed(true, true);
}

// Compares addresses only. Without the reset, SetCollapsed and the destructor would go on using a
// dangling pointer.
void ContainerPanel::OnDescendantDestroyed(Widget& gone) {
    if (&gone == content_) {
        content_ = nullptr;
    }
}

bool ContainerPanel::IsCollapsed() const { return content_ == nullptr || !HasChild(content_); }

bool ContainerPanel::IsCollapseButtonShown() const {
    return button_ != nullptr && HasChild(button_.get());
}

void ContainerPanel::SetCollapsed(bool collapse, bool redraw) {
    if (content_ != nullptr) {
        if (collapse) {
            RemoveChild(content_);
            content_->SetVisible(false, 0);
        } else {
            if (!HasChild(content_)) {
                AddChild(content_);
            }
            content_->SetVisible(true, 0);
        }
        for (int i = 0; i < content_->ButtonCount(); ++i) {
            content_->ButtonAt(i)->SetVisible(!collapse, 0);
        }
        if (!collapse) {
            // Showing every button undid the bar's overflow: it lays them out again.
            content_->RequestLayout();
        }
    }
    // Has to follow the change of children: the arrow is chosen by IsCollapsed, which looks at the
    // child list.
    DockParts();
    SetLayoutNeeded(true);
    ScreenHost* screen = App().Screen();
    Widget* main = screen != nullptr ? screen->MainContainer() : nullptr;
    if (main != nullptr) {
        main->MarkDirty(true);
        main->SetLayoutNeeded(true);
    }
    if (redraw && screen != nullptr) {
        if (main != nullptr) {
            main->Layout();
        }
        screen->LayoutPanes();
        screen->RedrawPanes();
    }
    if (!collapse && screen != nullptr) {
        screen->RefreshToolbarLabels();
    }
}

void ContainerPanel::ShowCollapseButton(bool show, bool redraw) {
    if (button_ == nullptr) {
        return;
    }
    if (show) {
        if (!HasChild(button_.get())) {
            AddChild(button_.get());
        }
    } else {
        RemoveChild(button_.get());
    }
    // Without the button the user could not bring hidden content back, so it is expanded here.
    if (!HasChild(button_.get())) {
        SetCollapsed(false, redraw);
    }
}

void ContainerPanel::SetDockSide(int side) {
    // Comes first because DockParts reads the side back through DockSide().
    Widget::SetDockSide(side);
    DockParts();
    SetLayoutNeeded(true);
}

void ContainerPanel::DockParts() {
    const PartSides sides = SidesFor(DockSide());
    if (content_ != nullptr) {
        content_->SetDockSide(sides.content);
    }
    if (button_ != nullptr) {
        button_->SetDockSide(sides.button);
        button_->SetDirection(IsCollapsed() ? sides.arrowCollapsed : sides.arrowShown);
    }
}

std::int32_t ContainerPanel::OnNotify(std::uint16_t code, void* /*data*/) {
    if (code == kCollapseCommand) {
        SetCollapsed(!IsCollapsed(), true);
    }
    return 0;
}

}  // namespace kel
