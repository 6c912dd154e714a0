/*
 * Serves a bookmark menu by forwarding to the engine and the view, which it holds by reference and
 * which must outlive it; only the file name is asked for here, in a modal dialog parented to the
 * view.
 */
#include "shell_ppc/view_bookmark_menu_host.h"

#include <QInputDialog>

#include "core/engine/reader_engine.h"
#include "platform/code_page.h"
#include "shell_ppc/reader_view.h"

namespace kel::shell {

std::unique_ptr<PopupMenuTarget> ViewBookmarkMenuHost::NewMenu() { return engine_.NewPopupMenu(); }

int ViewBookmarkMenuHost::MainPanelHeight() const { return engine_.MainPanelHeight(); }

bool ViewBookmarkMenuHost::IsFullScreen() const { return view_.FullScreen(); }

void ViewBookmarkMenuHost::ToggleFullScreen() { view_.OnToggleFullScreen(); }

void ViewBookmarkMenuHost::RunBookmarksDialog() { view_.NotAvailable("Edit Bookmarks"); }

std::optional<std::string> ViewBookmarkMenuHost::AskFileName() {
    // The name starts empty each time; Cancel gives none.
    bool ok = false;
    const QString name = QInputDialog::getText(&view_, QStringLiteral("File Name"),
                                               QStringLiteral("File Name"), QLineEdit::Normal,
                                               QString(), &ok);
    // The flag decides, not the text: getText returns an empty string on Cancel, but also when an
    // empty field is accepted, and that case goes on to the conversion.
    if (!ok) {
        return std::nullopt;
    }
    // File names are the handheld's 8-bit text.
    return platform::WideToChar(name.toStdU16String());
}

void ViewBookmarkMenuHost::RunFileManager() { view_.NotAvailable("File Manager"); }

}  // namespace kel::shell
