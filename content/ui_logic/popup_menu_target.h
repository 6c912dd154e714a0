// A popup menu as the content services build one: the shell's popup menu implements it (and
// tests record it). Items carry the command id that Track gives back when they are chosen.
#pragma once

#include <string_view>

namespace kel {

class PopupMenuTarget {
public:
    virtual ~PopupMenuTarget() = default;

    virtual void AppendItem(std::string_view text, int id) = 0;
    virtual void AppendSeparator() = 0;
    // The sub-menu must outlive this menu's use of it.
    virtual void AppendSubmenu(std::string_view text, PopupMenuTarget& submenu) = 0;
    // The menu's height in pixels, as the shell estimates it.
    virtual int EstimatedHeight() const = 0;
    virtual void SetPosition(int x, int y) = 0;
    // Shows the menu and returns the id of the item chosen, 0 when none was.
    virtual int Track() = 0;
};

}  // namespace kel
