// What the bookmark menu asks of the program: the engine's menus, the view's full screen, and
// the "File Name" dialog for a new bookmark file. The bookmarks dialog and the file manager are
// not in the program yet, and say so.
#pragma once

#include "content/ui_logic/bookmark_menu_host.h"

namespace kel {
class ReaderEngine;
}

namespace kel::shell {

class CKelvoranderView;

class ViewBookmarkMenuHost final : public BookmarkMenuHost {
public:
    ViewBookmarkMenuHost(CKelvoranderView& view, ReaderEngine& engine) : view_(view), engine_(engine) {}

    std::unique_ptr<PopupMenuTarget> NewMenu() override;
    int MainPanelHeight() const override;
    bool IsFullScreen() const override;
    void ToggleFullScreen() override;
    void RunBookmarksDialog() override;
    std::optional<std::string> AskFileName() override;
    void RunFileManager() override;

private:
    CKelvoranderView& view_;
    ReaderEngine& engine_;
};

}  // namespace kel::shell
