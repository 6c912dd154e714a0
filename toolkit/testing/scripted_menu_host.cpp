/*
 * Turns each menu it is given into text rows plus a position, stores that record, then takes the
 * next answer from the front of the queue.
 */
#include "toolkit/testing/scripted_menu_host.h"

#include "platform/code_page.h"

namespace kel {

int ScriptedMenuHost::Track(const PopupMenu& menu, int x, int y) {
    Shown menuShown;
    menuShown.x = x;
    menuShown.y = y;
    for (const MenuEntry& entry : menu.Entries()) {
        const std::string text = platform::WideToChar(entry.text);
        switch (entry.kind) {
            case MenuEntry::Kind::kItem:
                menuShown.rows.push_back(text + "=" + std::to_string(entry.id));
                break;
            case MenuEntry::Kind::kSeparator:
                menuShown.rows.emplace_back("-");
                break;
            // Only the sub-menu's own row is written; its entries are not walked.
            case MenuEntry::Kind::kSubmenu:
                menuShown.rows.push_back(text + ">");
                break;
        }
    }
    // Stored before the choices are looked at, so a menu that gets the answer 0 is still listed.
    shown.push_back(std::move(menuShown));
    if (choices.empty()) {
        return 0;
    }
    const int choice = choices.front();
    choices.pop_front();
    return choice;
}

}  // namespace kel
