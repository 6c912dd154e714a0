/*
 * Defaults for a view without an engine: one answers a fixed white, and the others append their
 * arguments to lists that can be read back in call order.
 */
#include "textview/text_view_host.h"

#include "store/color_table.h"

namespace kel {

std::uint32_t TextViewHost::PaneBackDisplayColor(int /*pane*/) const {
    return ColorTable::DeviceColor(255, 255, 255);
}

void TextViewHost::DeferCommand(std::string_view line, CommandOrigin origin) {
    // Stored as a string of its own, since the view's characters may not outlive the call.
    recorded_.push_back({std::string(line), origin});
}

int TextViewHost::OnLinkTapped(const LinkRequest& request, std::uint32_t /*flag*/) {
    links_.push_back(request);
    return 0;
}

void TextViewHost::ShowWordMenu(int x, int y) { wordMenus_.emplace_back(x, y); }

void TextViewHost::ScrollToPosition(int position) { scrollPositions_.push_back(position); }

}  // namespace kel
