// A popup-menu host for tests: it writes down every menu it is asked to show (its rows as text,
// and where) and answers with the choices it was given, in order; 0 (nothing chosen) when they
// run out.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "toolkit/controls/popup_menu.h"

namespace kel {

class ScriptedMenuHost final : public PopupMenuHost {
public:
    struct Shown {
        // A row: "text=id" for an item, "-" for a separator, "text>" for a sub-menu.
        std::vector<std::string> rows;
        int x = 0;
        int y = 0;
    };

    int Track(const PopupMenu& menu, int x, int y) override;

    std::deque<int> choices;
    std::vector<Shown> shown;
};

}  // namespace kel
