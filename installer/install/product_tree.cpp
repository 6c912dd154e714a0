/*
 * Builds a tree of check boxes over a device's entries and turns their states into a total, labels
 * and selection flags. The items point into the entries, so those FileInfo objects must outlive
 * the tree. A click first changes the item's own state, then BoxClicked settles its relatives. It
 * leaves the total alone, so UpdateTotals has to be called after it. ApplySelection finally writes
 * the states into the entries as the flags the install walk reads.
 */
#include "installer/install/product_tree.h"

#include <algorithm>
#include <cstdio>
#include <limits>

#include "installer/desktop/installer_strings.h"
#include "installer/install/install_rules.h"
#include "installer/log/install_log.h"

namespace kel::installer {
namespace {

constexpr char kInstallFilesPageSource[] = "InstallFilesPage";
constexpr int kLineChildStateFailed = 468;
constexpr int kLineTooManyParts = 492;
constexpr int kLineAddOnStateFailed = 518;

std::uint32_t Clamp32(std::uint64_t value) {
    // A sum above 4294967295 stays at that value instead of wrapping round to a small one.
    return static_cast<std::uint32_t>(
        std::min<std::uint64_t>(value, std::numeric_limits<std::uint32_t>::max()));
}

// Either field is enough, so an entry with split set and a splitCount of 0 counts as split.
bool IsSplit(const FileInfo& entry) { return entry.split != 0 || entry.splitCount != 0; }

}  // namespace

std::string FormatSize(std::uint64_t size, bool show) {
    if (!show) {
        return {};
    }
    char text[64];
    // The unit follows the byte count before rounding: 1048575 still shows as 1024.0K, and 1048576
    // as 1.0M with a space in front to fill four characters.
    if (size < 1024) {
        std::snprintf(text, sizeof text, " ---- %llu ", static_cast<unsigned long long>(size));
    } else if (size < 1048576) {
        std::snprintf(text, sizeof text, " ---- %4.1fK ", static_cast<double>(size) / 1024);
    } else {
        std::snprintf(text, sizeof text, " ---- %4.1fM ", static_cast<double>(size) / 1048576);
    }
    return text;
}

ProductTree::ProductTree(std::vector<std::unique_ptr<FileInfo>>& entries, std::int32_t deviceType,
                         const CeDeviceInfo* information)
    : deviceType_(deviceType) {
    // This shortens the caller's own list, and must come before any item is made, because items
    // point at the entries.
    if (information != nullptr) {
        std::erase_if(entries, [information](const std::unique_ptr<FileInfo>& entry) {
            return entry->program != 0 && !PassesProgramTests(*entry, *information);
        });
    }
    for (const auto& entry : entries) {
        auto item = MakeItem(*entry, nullptr, entry->checked != 0);
        AddChildren(*item);
        items_.push_back(std::move(item));
    }
    // Top-level headings were labelled from the childrenSize their entries came with; this
    // replaces it with the sum of the children now checked.
    UpdateTotals();
}

std::unique_ptr<ProductTree::Item> ProductTree::MakeItem(FileInfo& entry, Item* parent,
                                                         bool checked) {
    auto item = std::make_unique<Item>();
    item->entry = &entry;
    item->parent = parent;
    item->checked = checked;
    if (entry.titleOnly != 0) {
        UpdateLabel(*item, entry.childrenSize, entry.childrenSize != 0);
    } else {
        UpdateLabel(*item, entry.fileSize, entry.sizeShown != 0);
    }
    return item;
}

void ProductTree::UpdateLabel(Item& item, std::uint64_t size, bool show) {
    // The cut comes after joining, so a title of 500 characters or more loses its size suffix.
    item.label = (item.entry->title + " " + FormatSize(size, show)).substr(0, kMaxLabel);
}

bool ProductTree::MeantForDevice(const FileInfo& entry) const {
    // A deviceId of 0 suits every device type.
    return entry.deviceId == 0 || entry.deviceId == deviceType_;
}

void ProductTree::AddChildren(Item& item) {
    for (const auto& child : item.entry->children) {
        if (!MeantForDevice(*child)) {
            continue;
        }
        // Children start checked whatever their entry's checked field says, even under an
        // unchecked parent.
        auto childItem = MakeItem(*child, &item, true);
        AddChildren(*childItem);
        item.children.push_back(std::move(childItem));
    }
}

ProductTree::Item* ProductTree::Find(std::string_view path) const {
    // Each step picks an item and moves level to its children. For "2/1", 2 picks items_[1] and 1
    // the first of its children. An empty path, a 0, a number beyond the level or one that cannot
    // be read gives null.
    const std::vector<std::unique_ptr<Item>>* level = &items_;
    Item* found = nullptr;
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        const auto position = ReadNumber32(path.substr(0, slash));
        if (!position || *position == 0 || *position > level->size()) {
            return nullptr;
        }
        found = (*level)[*position - 1].get();
        level = &found->children;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        // After "2/" the rest is empty, which would end the loop as if the path were "2"; a
        // trailing slash is refused instead.
        if (slash != std::string_view::npos && path.empty()) {
            return nullptr;
        }
    }
    return found;
}

std::string ProductTree::PathOf(const Item& item) const {
    std::string path;
    // Climbs to the top and puts each position in front: the first child of the second item gives
    // "1", then "2/1", which Find takes back to the item. The item must belong to this tree.
    for (const Item* at = &item; at != nullptr; at = at->parent) {
        const auto& level = at->parent != nullptr ? at->parent->children : items_;
        const auto it = std::find_if(level.begin(), level.end(),
                                     [at](const auto& sibling) { return sibling.get() == at; });
        const std::string position = std::to_string(it - level.begin() + 1);
        path = path.empty() ? position : position + "/" + path;
    }
    return path;
}

std::vector<ProductTree::Item*> ProductTree::AllItems() const {
    std::vector<Item*> all;
    // The lambda calls itself, which needs a declared type: an auto variable cannot be used in its
    // own initializer.
    const std::function<void(const std::vector<std::unique_ptr<Item>>&)> walk =
        [&](const std::vector<std::unique_ptr<Item>>& level) {
            for (const auto& item : level) {
                all.push_back(item.get());
                walk(item->children);
            }
        };
    walk(items_);
    return all;
}

void ProductTree::BoxClicked(Item& item, const RequiredQuestion& askRequired) {
    const auto askAgain = [&]() {
        // With an empty askRequired nobody is asked, and the required entry is left out.
        return item.entry->required != 0 && askRequired && askRequired();
    };
    // An item with a parent affects just itself and that parent; its own children and any higher
    // ancestors keep their boxes.
    if (item.parent != nullptr) {
        Item& parent = *item.parent;
        if (item.checked) {
            parent.checked = true;
            return;
        }
        // The clicked child is already unchecked here, so the parent goes unchecked with the last
        // of its children.
        parent.checked = std::any_of(parent.children.begin(), parent.children.end(),
                                     [](const auto& child) { return child->checked; });
        if (askAgain()) {
            // Checked again, as a click that checks it would: its parent too.
            item.checked = true;
            parent.checked = true;
        }
        return;
    }
    if (item.checked) {
        for (const auto& child : item.children) {
            child->checked = true;
        }
    } else if (item.entry->required == 0) {
        // Only an entry that is not required clears its children. Under a required one they keep
        // their boxes, whatever the answer.
        for (const auto& child : item.children) {
            child->checked = false;
        }
    } else if (askAgain()) {
        item.checked = true;  // its children stay as they are
    }
}

void ProductTree::UpdateTotals() {
    std::uint64_t total = 0;
    for (const auto& item : items_) {
        FileInfo& entry = *item->entry;
        std::uint64_t checkedSize = 0;
        std::size_t checkedParts = 0;
        for (const auto& child : item->children) {
            if (child->checked) {
                // Only direct children are counted; checked items further down add nothing.
                checkedSize += child->entry->fileSize;
                ++checkedParts;
            }
        }
        entry.childrenSize = Clamp32(checkedSize);
        // Take a splitCount of 3, a whole file of 900 bytes and parts of 310: three checked parts
        // count 900, two count 620. The test for more than 0 keeps an entry with a splitCount of 0
        // and no part checked from counting its whole file.
        if (IsSplit(entry) && checkedParts > 0 &&
            checkedParts == static_cast<std::size_t>(std::max(entry.splitCount, 0))) {
            total += entry.fileSize;  // installed whole, not as its parts
        } else if (IsSplit(entry)) {
            total += checkedSize;
        } else {
            // Checked children count even when the entry's own box is unchecked.
            total += (item->checked ? entry.fileSize : 0) + checkedSize;
        }
        if (entry.titleOnly != 0) {
            UpdateLabel(*item, checkedSize, checkedSize != 0);
        }
    }
    total_ = total;
}

int ProductTree::ApplySelection(InstallLog& log) {
    int selected = 0;
    for (const auto& item : items_) {
        FileInfo& entry = *item->entry;
        entry.selected = entry.required != 0 || entry.hidden != 0 || item->checked ? 1 : 0;
        // Counted before ApplyChildChecks settles a split entry: one whose box and two of three
        // parts are checked counts here, though its own flag ends as 0.
        selected += entry.selected;
        ApplyChildChecks(*item, log);  // a failure is logged; the page goes on
    }
    return selected;
}

// Writes the flags of an item's children, going down before it settles the entry's own flags from
// them. A false skips the remaining children and climbs level by level to ApplySelection, which
// moves on to the next top-level item.
bool ProductTree::ApplyChildChecks(Item& item, InstallLog& log) {
    if (item.children.empty()) {
        return true;
    }
    FileInfo& entry = *item.entry;
    if (MeantForDevice(entry)) {
        int checked = 0;
        for (const auto& child : item.children) {
            if (!MeantForDevice(*child->entry)) {
                continue;
            }
            child->entry->selected = child->checked ? 1 : 0;
            checked += child->checked ? 1 : 0;
            if (!ApplyChildChecks(*child, log)) {
                log.Error(kInstallFilesPageSource, kLineChildStateFailed,
                          "\r\n1 GetChildCheckState returned OT_ERROR\r\n");
                return false;
            }
        }
        // The parts of a split entry: all of them make the whole file, fewer are installed as
        // they are. (Add-ons keep their entry's own selection: the rule is for parts only.)
        if (IsSplit(entry)) {
            // With a splitCount of 3, no checked part installs nothing, 3 install the whole file,
            // 2 install just those parts, and 4 end in false.
            if (checked == 0) {
                entry.selected = 0;
                entry.hasSelectedChildren = 0;
            } else if (checked == entry.splitCount) {
                entry.selected = 1;
                // The parts themselves stay marked as selected; this 0 keeps the install walk from
                // installing them on top of the whole file.
                entry.hasSelectedChildren = 0;
            } else if (checked < entry.splitCount) {
                entry.selected = 0;
                entry.hasSelectedChildren = 1;
            } else {
                log.SetSourceLine(kInstallFilesPageSource, kLineTooManyParts);
                return false;
            }
        }
    }
    // This second pass overrules the first: a required or hidden add-on is selected even with its
    // box unchecked. It also has the last word on hasSelectedChildren when the entry is split as
    // well.
    if (entry.addOnCount != 0) {
        bool any = false;
        for (const auto& child : item.children) {
            FileInfo& addOn = *child->entry;
            addOn.selected = addOn.required != 0 || addOn.hidden != 0 || child->checked ? 1 : 0;
            any = any || addOn.selected != 0;
            if (!ApplyChildChecks(*child, log)) {
                log.Error(kInstallFilesPageSource, kLineAddOnStateFailed,
                          "\r\n2 GetChildCheckState returned OT_ERROR\r\n");
                return false;
            }
        }
        entry.hasSelectedChildren = any ? 1 : 0;
    }
    return true;
}

}  // namespace kel::installer
