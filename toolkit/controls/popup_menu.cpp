/*
 * Collects the rows of a menu, their texts held as wide characters, and leaves showing them to the
 * host.
 */
#include "toolkit/controls/popup_menu.h"

#include "platform/code_page.h"
#include "store/text_helpers.h"

namespace kel {

void PopupMenu::AppendItem(std::string_view text, int id) {
    entries_.push_back({MenuEntry::Kind::kItem, platform::CharToWide(text, kMaxText), id, nullptr});
}

void PopupMenu::AppendSeparator() {
    entries_.push_back({MenuEntry::Kind::kSeparator, {}, 0, nullptr});
    ++separatorCount_;
}

bool PopupMenu::AppendSubmenu(std::string_view text, const PopupMenu& submenu) {
    // At the limit the menu is left as it was, and the caller learns it from the answer.
    if (submenuCount_ >= kMaxSubmenus) {
        return false;
    }
    entries_.push_back(
        {MenuEntry::Kind::kSubmenu, platform::CharToWide(text, kMaxText), 0, &submenu});
    ++submenuCount_;
    return true;
}

const PopupMenu* PopupMenu::FindSubmenu(std::string_view name) const {
    for (const MenuEntry& entry : entries_) {
        // Rows are held wide but the name is program text, so each row is converted back to be
        // compared.
        const std::string text = platform::WideToChar(entry.text, kNameLength);
        if (CompareNoCaseN(text, name, kNameLength) == 0) {
            return entry.submenu;
        }
    }
    return nullptr;
}

// Five rows, one of them a separator, give 19 * 5 - 9 + 2 = 88.
int PopupMenu::EstimatedHeight() const {
    return kRowHeight * static_cast<int>(entries_.size()) - kSeparatorSaving * separatorCount_ +
           kFrameHeight;
}

int PopupMenu::Track() { return host_ != nullptr ? host_->Track(*this, x_, y_) : 0; }

}  // namespace kel
