// The engine's popup menus (the history, the bookmark menu, a button bar's "More" menu, the word
// menu) shown as QMenus over the view: each item an action that carries its id.
#pragma once

#include "toolkit/controls/popup_menu.h"

class QMenu;
class QWidget;

namespace kel::shell {

class QtPopupMenuHost final : public PopupMenuHost {
public:
    // The menus open over the widget, at points in its own pixels; it must outlive the host.
    explicit QtPopupMenuHost(QWidget& owner) : owner_(owner) {}

    int Track(const PopupMenu& menu, int x, int y) override;

private:
    void Fill(QMenu& menu, const PopupMenu& source) const;

    QWidget& owner_;
};

}  // namespace kel::shell
