// What the bookmark menu and the bookmarks dialog need of the shell: menus, the main panel's
// height, full screen, and the modal dialogs they open.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "content/ui_logic/popup_menu_target.h"

namespace kel {

class BookmarkMenuHost {
public:
    virtual ~BookmarkMenuHost() = default;

    virtual std::unique_ptr<PopupMenuTarget> NewMenu() = 0;
    // The height of the main panel area, in pixels.
    virtual int MainPanelHeight() const = 0;
    virtual bool IsFullScreen() const = 0;
    virtual void ToggleFullScreen() = 0;
    // The "Bookmarks" dialog, modal.
    virtual void RunBookmarksDialog() = 0;
    // The "File Name" dialog, modal: the name typed, none on Cancel.
    virtual std::optional<std::string> AskFileName() = 0;
    // The "File Manager" dialog, modal.
    virtual void RunFileManager() = 0;
};

}  // namespace kel
