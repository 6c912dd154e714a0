/*
 * Copies the engine's menu tree into a temporary QMenu, runs it modally and returns the id of the
 * chosen item.
 */
#include "shell_ppc/qt_popup_menu_host.h"

#include <QAction>
#include <QMenu>
#include <QWidget>

namespace kel::shell {

void QtPopupMenuHost::Fill(QMenu& menu, const PopupMenu& source) const {
    for (const MenuEntry& entry : source.Entries()) {
        const QString text = QString::fromStdU16String(entry.text);
        switch (entry.kind) {
        case MenuEntry::Kind::kItem:
            menu.addAction(text)->setData(entry.id);
            break;
        case MenuEntry::Kind::kSeparator:
            menu.addSeparator();
            break;
        case MenuEntry::Kind::kSubmenu:
            if (entry.submenu != nullptr) {
                // The parent menu owns the submenu, and the font set on it is handed down to
                // deeper levels by the recursion.
                QMenu* sub = menu.addMenu(text);
                sub->setFont(menu.font());
                Fill(*sub, *entry.submenu);
            }
            break;
        }
    }
}

int QtPopupMenuHost::Track(const PopupMenu& menu, int x, int y) {
    QMenu shown(&owner_);
    // The bars' font, which follows the screen's dpi.
    shown.setFont(owner_.window()->font());
    Fill(shown, menu);
    const QAction* chosen = shown.exec(owner_.mapToGlobal(QPoint(x, y)));
    // The action belongs to the local menu, so its id is read before returning; 0 means the menu
    // was dismissed, which an item with id 0 could not be told from.
    return chosen != nullptr ? chosen->data().toInt() : 0;
}

}  // namespace kel::shell
