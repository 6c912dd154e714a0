// The popup menus the program tracks at a tap (the "More" menu of a button bar, the word menu,
// the history, the bookmark menu): PopupMenuBase is what their callers use, PopupMenu the one
// kind, which keeps its items itself and is shown by the platform's PopupMenuHost: QMenu in the
// shells (an action for each item, carrying its id, run at the tap), a scripted chooser in tests.
// The host services make the menus with their host (HostServices::CreatePopupMenu).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace kel {

class PopupMenu;

// One row of a menu: an item with its id, a separator, or a sub-menu.
struct MenuEntry {
    enum class Kind { kItem, kSeparator, kSubmenu };
    Kind kind = Kind::kItem;
    std::u16string text;
    int id = 0;
    const PopupMenu* submenu = nullptr;
};

class PopupMenuHost {
public:
    virtual ~PopupMenuHost() = default;
    // Shows the menu (its entries, and its sub-menus' entries) at the point of the window, in the
    // window's own pixels, and waits for the user: the id of the chosen item, 0 when none was
    // chosen.
    virtual int Track(const PopupMenu& menu, int x, int y) = 0;
};

class PopupMenuBase {
public:
    virtual ~PopupMenuBase() = default;

    // A string item of the text (program text, at most kMaxText characters) and the id.
    virtual void AppendItem(std::string_view text, int id) = 0;
    virtual void AppendSeparator() = 0;
    // The other menu as a sub-menu item of the text (at most kMaxText characters), while fewer
    // than kMaxSubmenus are held; it is not owned, and must outlive this menu. False when ignored.
    virtual bool AppendSubmenu(std::string_view text, const PopupMenu& submenu) = 0;
    // The sub-menu of the first row whose text matches the name in its first kNameLength
    // characters, ignoring case; null when there is none or that row is no sub-menu.
    virtual const PopupMenu* FindSubmenu(std::string_view name) const = 0;
    virtual int GetMaxSubmenus() const = 0;
    // The height the menu will take, for placing it above a point: 19 pixels a row, 9 less for
    // each separator, and 2.
    virtual int EstimatedHeight() const = 0;
    // Where, in the window's pixels, the menu opens.
    virtual void SetPosition(int x, int y) = 0;
    // Shows the menu and waits: the chosen id, or 0.
    virtual int Track() = 0;
};

class PopupMenu final : public PopupMenuBase {
public:
    static constexpr std::size_t kMaxText = 40;
    static constexpr std::size_t kNameLength = 32;
    static constexpr int kMaxSubmenus = 10;
    static constexpr int kRowHeight = 19;
    static constexpr int kSeparatorSaving = 9;
    static constexpr int kFrameHeight = 2;

    // A menu without a host is shown nowhere, and nothing is ever chosen from it.
    explicit PopupMenu(PopupMenuHost* host) : host_(host) {}

    void AppendItem(std::string_view text, int id) override;
    void AppendSeparator() override;
    bool AppendSubmenu(std::string_view text, const PopupMenu& submenu) override;
    const PopupMenu* FindSubmenu(std::string_view name) const override;
    int GetMaxSubmenus() const override { return kMaxSubmenus; }
    int EstimatedHeight() const override;
    void SetPosition(int x, int y) override {
        x_ = x;
        y_ = y;
    }
    int Track() override;

    const std::vector<MenuEntry>& Entries() const { return entries_; }
    int X() const { return x_; }
    int Y() const { return y_; }

private:
    PopupMenuHost* host_;
    std::vector<MenuEntry> entries_;
    int separatorCount_ = 0;
    int submenuCount_ = 0;
    int x_ = 0;
    int y_ = 0;
};

}  // namespace kel
