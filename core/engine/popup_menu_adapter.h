// A popup menu of the content services' kind (the bookmark menu builds one) shown as one of the
// toolkit's, through the shell's popup-menu host.
#pragma once

#include <string_view>

#include "content/ui_logic/popup_menu_target.h"
#include "toolkit/controls/popup_menu.h"

namespace kel {

class PopupMenuAdapter final : public PopupMenuTarget {
public:
    explicit PopupMenuAdapter(PopupMenuHost* host) : menu_(host) {}

    void AppendItem(std::string_view text, int id) override { menu_.AppendItem(text, id); }
    void AppendSeparator() override { menu_.AppendSeparator(); }
    // Only a menu of this kind can be a sub-menu; another kind is left out.
    void AppendSubmenu(std::string_view text, PopupMenuTarget& submenu) override {
        if (const auto* sub = dynamic_cast<const PopupMenuAdapter*>(&submenu)) {
            menu_.AppendSubmenu(text, sub->menu_);
        }
    }
    int EstimatedHeight() const override { return menu_.EstimatedHeight(); }
    void SetPosition(int x, int y) override { menu_.SetPosition(x, y); }
    int Track() override { return menu_.Track(); }

private:
    PopupMenu menu_;
};

}  // namespace kel
