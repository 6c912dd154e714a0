// The screens of the multimedia content line: the home screen module chosen for the screen size,
// and the popup of the installed video tours and animations.
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "core/engine/glimora_screens.h"
#include "core/engine/media_title.h"
#include "core/engine/reader_engine.h"
#include "store/file_enumerator.h"
#include "store/module_document.h"
#include "toolkit/controls/popup_menu.h"
#include "toolkit/host/host_services.h"

namespace kel {
namespace {

// The sizes screen modules are made for, largest first: the letter ends the module's name.
struct ScreenSize {
    char letter;
    int width;
    int height;
};

// FindScreenFile takes the first entry that fits in both directions, so a larger size has to stand
// before a smaller one. The last entry also serves as the fallback when nothing fits, so the
// smallest has to stay at the end. A 400 by 300 area fails 'C' on width and gets 'A'.
constexpr std::array<ScreenSize, 4> kScreenSizes{{
    {'C', 480, 525},
    {'A', 320, 275},
    {'B', 240, 257},
    {'D', 240, 160},
}};

constexpr std::string_view kHomeScreenPrefix = "Glim_ScreenIntro";
// The limit covers the whole popup, sub-menu items included, rather than each menu on its own.
constexpr int kMostPopupItems = 50;
constexpr int kPopupX = 15;
constexpr int kPopupY = 50;

}  // namespace

void GlimoraScreens::ShowPopup(int kind) { engine_.ShowGlimoraPopup(kind); }

// Returns the name of the module to load, or an empty string. With anySize the product check and
// both file checks are skipped, so the name tells only which size suits the screen, not that such
// a file exists. A successful search also sets screenReduction_; the empty returns leave it alone.
std::string ReaderEngine::FindScreenFile(std::string_view prefix, bool anySize) {
    if (!anySize && !HasGlimoraContent()) {
        return {};
    }
    // Without a container the width is 0 and no size fits, so the search ends at the fallback
    // entry.
    const Widget* panes = container_ ? &container_->AsWidget() : nullptr;
    const int width = panes != nullptr ? panes->Right() - panes->Left() : 0;
    // The tab bar's height counts as room for the screen: a container 240 high with a tab bar of
    // 20 gives 260, enough for the 257 of 'B'.
    const int height = (panes != nullptr ? panes->Bottom() - panes->Top() : 0) + tabBarHeight_;
    std::string name;
    const ScreenSize* chosen = nullptr;
    for (const ScreenSize& size : kScreenSizes) {
        if (width >= size.width && height >= size.height) {
            name = std::string(prefix) + size.letter;
            // A size that fits but has no file is passed over and the next smaller one is tried,
            // so a large screen without the 'C' module can still get 'A'.
            if (anySize || FileExists(name)) {
                chosen = &size;
                break;
            }
        }
    }
    // Nothing fitted, or no fitting size had a file. The smallest size is then taken even if it is
    // larger than the panes, and the reduction below makes up for that.
    if (chosen == nullptr) {
        chosen = &kScreenSizes.back();
        name = std::string(prefix) + chosen->letter;
        if (!anySize && !FileExists(name)) {
            return {};
        }
    }
    // Takes the smallest divisor at which the chosen screen fits. For 'D' in a 130 by 100 area,
    // 240 by 160 is too large but 120 by 80 fits, so the factor is 2. A size that fitted in the
    // first loop gets 1. If even an eighth is too large, the earlier factor stays.
    for (const int factor : {1, 2, 4, 8}) {
        if (width >= chosen->width / factor && height >= chosen->height / factor) {
            screenReduction_ = factor;
            break;
        }
    }
    return name;
}

std::string ReaderEngine::FindHomeScreenFile() const {
    // The folders role asks without changing the engine; the search only notes the reduction
    // factor of what it found, and the engine itself is never const.
    return const_cast<ReaderEngine*>(this)->FindScreenFile(kHomeScreenPrefix, false);
}

void ReaderEngine::ShowHomeScreen() {
    if (!HasGlimoraContent()) {
        ShowMessage(0, "Home screens are only supported with the Glimora Mobile Product.",
                    "Unsupported Feature ");
        return;
    }
    const std::string home = FindHomeScreenFile();
    if (!home.empty()) {
        interpreter_.Execute("load bible " + home);
    } else {
        ShowMessage(0,
                    "Home screen file not found.  Please install all Glimora pdb files that "
                    "start with \"Glim_Screen\".",
                    "Error");
    }
    // Set whether or not a module was found; only the return for an unsupported product leaves it
    // unchanged.
    options_.homeScreenShown = 1;
}

void ReaderEngine::ShowGlimoraPopup(int kind) {
    if (!hostServices_) {
        return;
    }
    std::unique_ptr<PopupMenu> menu = hostServices_->CreatePopupMenu();
    FileEnumerator* library = hostServices_->GetFileEnumerator();
    if (!menu || library == nullptr) {
        return;
    }
    struct MediaFile {
        std::string name;
        std::string shortName;
        MediaTitle title;
    };
    // Any kind other than the video tour popup is handled as animations.
    const std::uint32_t kinds = kind == ContentScreens::kVideoTourPopup ? kMediaVideoTours
                                                                        : kMediaAnimations;
    const std::span<const MediaGroup> groups = MediaGroups();
    std::vector<MediaFile> files;
    library->Clear();
    while (const FileEntry* entry = library->NextEntry()) {
        MediaTitle title = ParseMediaTitle(kinds, entry->flags, entry->name, groups);
        // A file with neither a group nor an entry title is not listed. One of the two is enough:
        // a file with a group but no entry goes into the main menu under its file name.
        if (!title.group.empty() || !title.entry.empty()) {
            files.push_back(MediaFile{entry->name, entry->shortName, std::move(title)});
        }
    }
    // One sub-menu per group met, in the groups' order, then the groups no key names.
    std::vector<std::unique_ptr<PopupMenu>> submenus;
    // Runs parallel to submenus: the title at an index belongs to the menu at the same index, so
    // both must grow together.
    std::vector<std::string> submenuTitles;
    // Finds the sub-menu with this title or appends a new one. The lookup comes before the limit
    // check, so existing sub-menus still take items once the limit is reached; a new title then
    // gets null and its file lands in the main menu.
    const auto submenuFor = [&](const std::string& title) -> PopupMenu* {
        for (std::size_t i = 0; i < submenuTitles.size(); ++i) {
            if (submenuTitles[i] == title) {
                return submenus[i].get();
            }
        }
        if (static_cast<int>(submenus.size()) >= PopupMenu::kMaxSubmenus) {
            return nullptr;
        }
        submenus.push_back(hostServices_->CreatePopupMenu());
        submenuTitles.push_back(title);
        // The main menu is handed a reference while submenus keeps the ownership, so that vector
        // has to outlive the call to Track.
        menu->AppendSubmenu(title, *submenus.back());
        return submenus.back().get();
    };
    for (const MediaGroup& group : groups) {
        const bool met = std::any_of(files.begin(), files.end(), [&](const MediaFile& file) {
            return file.title.group == group.title;
        });
        if (met) {
            submenuFor(std::string(group.title));
        }
    }
    std::vector<std::string> chosenFiles;
    for (const MediaFile& file : files) {
        if (static_cast<int>(chosenFiles.size()) >= kMostPopupItems) {
            break;
        }
        PopupMenu* into = file.title.entry.empty() ? nullptr : submenuFor(file.title.group);
        // Ids run from 1 through the main menu and all sub-menus together, and id n stands for
        // chosenFiles[n - 1]. Each appended item therefore needs exactly one push to chosenFiles.
        const int id = static_cast<int>(chosenFiles.size()) + 1;
        if (into != nullptr) {
            into->AppendItem(file.title.entry, id);
        } else {
            menu->AppendItem(file.shortName.empty() ? file.name : file.shortName, id);
        }
        chosenFiles.push_back(file.name);
    }
    if (chosenFiles.empty()) {
        const std::string what = kind == ContentScreens::kVideoTourPopup ? "video tours" : "animations";
        ShowMessage(0,
                    "There are no installed " + what +
                        " in you path.  If you have installed videos go to View->Library, click "
                        "on Advanced, and then change the path to where the " +
                        what + " are installed.",
                    "Error");
        return;
    }
    menu->SetPosition(kPopupX, kPopupY);
    const int chosen = menu->Track();
    // A result outside the ids given out opens nothing. With three files, 2 opens chosenFiles[1],
    // while 0 or 4 is ignored.
    if (chosen >= 1 && chosen <= static_cast<int>(chosenFiles.size())) {
        OpenDocument(0, chosenFiles[static_cast<std::size_t>(chosen - 1)], 0, true);
    }
}

}  // namespace kel
