// What the product page shows and decides, apart from its window: the tree of a device's
// entries with their check boxes and labels, the rules a click on a box follows, the total size
// of what is checked, and the selection flags Next writes into the entries for the install page.
// The page mirrors it in its tree control; the inspection tool's dry run drives it directly.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "installer/catalogue/file_info.h"
#include "installer/install/device_info.h"

namespace kel::installer {

class InstallLog;

// The size suffix of a label: nothing when show is false; " ---- N " below 1024 bytes,
// " ---- N.NK " below 1048576 and " ---- N.NM " above, the number at least four characters wide.
std::string FormatSize(std::uint64_t size, bool show);

// The question asked before a required entry is left out; true when the user answers OK.
using RequiredQuestion = std::function<bool()>;

class ProductTree {
public:
    // Labels are cut to this many characters.
    static constexpr std::size_t kMaxLabel = 500;

    struct Item {
        FileInfo* entry = nullptr;
        Item* parent = nullptr;
        std::vector<std::unique_ptr<Item>> children;
        bool checked = false;
        std::string label;
    };

    // Builds the tree over the device's entries: on a handheld whose information was read
    // (information not null) a program entry that fails the program tests is removed from the
    // entries first; children meant for another device type than deviceType are left out. The
    // totals are computed.
    ProductTree(std::vector<std::unique_ptr<FileInfo>>& entries, std::int32_t deviceType,
                const CeDeviceInfo* information);

    const std::vector<std::unique_ptr<Item>>& Items() const { return items_; }
    // The item at a path of 1-based positions, '/' between an item and its child's: "2/1".
    Item* Find(std::string_view path) const;
    // The path of an item.
    std::string PathOf(const Item& item) const;
    // Every item, each before its children.
    std::vector<Item*> AllItems() const;

    // Applies the rules of a click on the item's box, whose state has already changed: a
    // checked child checks its parent; an unchecked child leaves its parent checked while a
    // sibling is; a checked parent checks its children and an unchecked one unchecks them.
    // Leaving out a required entry asks first: OK checks it again.
    void BoxClicked(Item& item, const RequiredQuestion& askRequired);

    // Recomputes the total of what is checked and the labels of headings (their checked
    // children's sizes). A split entry counts what its install takes: its whole file when all
    // its parts are checked, else the checked parts.
    void UpdateTotals();
    std::uint64_t Total() const { return total_; }
    // The total's text: its suffix, always shown.
    std::string TotalText() const { return FormatSize(total_, true); }

    // Next: writes the selection flags of every entry (a required or hidden entry is always
    // selected; a split entry is selected whole when all its parts are checked, else its checked
    // parts are) and returns how many top-level entries are selected.
    int ApplySelection(InstallLog& log);

private:
    std::unique_ptr<Item> MakeItem(FileInfo& entry, Item* parent, bool checked);
    void AddChildren(Item& item);
    void UpdateLabel(Item& item, std::uint64_t size, bool show);
    bool ApplyChildChecks(Item& item, InstallLog& log);
    bool MeantForDevice(const FileInfo& entry) const;

    std::int32_t deviceType_;
    std::vector<std::unique_ptr<Item>> items_;
    std::uint64_t total_ = 0;
};

}  // namespace kel::installer
