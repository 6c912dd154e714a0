// CKelvoranderView: the reader's only view, a Qt widget filling the main frame, in which the
// engine draws the whole reading screen (it shows the engine's window surface), and which
// receives every command the core posts and every command of the menus, buttons, keys and
// scripts: its command map is the program's command set. It turns mouse and keyboard events
// into the pen and keys of the engine's panels, runs the pen timer that reports tap-and-hold,
// and is the engine's shell for what needs the program (opening a module by name, playing a
// video, the pending note, full screen).
#pragma once

#include <QImage>
#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/engine/reader_shell.h"
#include "platform/view_window.h"
#include "shell_ppc/pen_tracker.h"
#include "toolkit/drawing/window_surface.h"
#include "toolkit/screen/key_record.h"

namespace kel {
class ReaderEngine;
}

namespace kel::shell {

class CMainFrame;

class CKelvoranderView final : public QWidget,
                               public platform::ViewWindow,
                               public WindowSurface,
                               public ReaderShell {
    Q_OBJECT

public:
    // The module names the Bible command tries, in order, and the default of "load bible".
    static constexpr std::string_view kDefaultBible = "WEB";

    CKelvoranderView(CMainFrame& frame, ReaderEngine& engine);
    ~CKelvoranderView() override;

    // ---- Commands --------------------------------------------------------------------------
    // Runs the command through the map, its pre-steps first; false when the map has no entry.
    bool OnCommand(std::uint16_t command);
    // Whether the command does something in this program as it stands (the menus, the command
    // bar and the popup menu offer only those).
    bool CanRun(std::uint16_t command) const;
    // 2027: the first run loads the settings, starts the engine and builds the main screen;
    // every run sets the caption, switches the command bar and redraws.
    void OnRefreshView(std::uint16_t command = 2027);
    void OnToggleFullScreen(std::uint16_t command = 2992);
    bool FullScreen() const { return fullScreen_ != 0; }

    // ViewWindow: posted commands and messages become queued events of this widget.
    void PostCommand(std::uint16_t command) override;
    void SendCommand(std::uint16_t command) override;
    void PostMessage(const platform::ViewMessage& message) override;

    // WindowSurface: the picture the engine draws into.
    QImage* Image() override { return image_.isNull() ? nullptr : &image_; }
    void Changed(const QRect& area) override { update(area); }

    // ReaderShell.
    void OpenModuleByName(std::string_view name, int flag) override;
    void PlayVideoFile(std::string_view name) override;
    void SetPendingNote(const PendingNote& note) override { pendingNote_ = note; }
    std::int32_t& FullScreenFlag() override { return fullScreen_; }
    void StartPenTimer() override;
    void StartAutoScrollTimer() override;
    void RunDictionaryInput(int pane, std::string_view word) override;
    void RunCommandFile(std::string_view name) override;
    void DeleteScriptMenus() override;
    void AddScriptMenuSeparator() override;
    void AddScriptMenu(std::string_view title) override;
    void AddScriptPopupItem(std::string_view label, std::string_view commandLine) override;
    void AddScriptMenuBarItem(std::string_view label, std::string_view commandLine) override;

    // Opens a web or mail address (link following's addresses) with the desktop's program; any
    // other kind of address is refused with a message.
    void OpenUrl(std::string_view address);
    // 1 opened, -1 not found (with the message when showMessage is set).
    int OpenModule(std::string name, bool showMessage);
    // The data folder ("DbDir"), as a host-style path with '/' separators, made when missing.
    std::string GetDataFolder();

    // The size the engine lays the screen out at for a client area (the view's own dpi).
    int Dpi() const { return dpi_; }
    void SetDpi(int dpi) { dpi_ = dpi; }
    bool Started() const { return started_; }
    const PenTracker& Pen() const { return pen_; }
    // The pen timer's tick with the clock's time in milliseconds (the timer calls it).
    void PenTick(std::uint32_t tick);
    const PendingNote& PendingNoteTarget() const { return pendingNote_; }
    // Says plainly that the command (by its label) is not in the program yet.
    void NotAvailable(std::string_view label);
    // The text of "History for all windows": each pane's number and its recent places.
    std::string HistoryForAllWindowsText();

    // ---- The command map's handlers --------------------------------------------------------
    void CmdRefresh(std::uint16_t command) { OnRefreshView(command); }
    void CmdGoToPendingVerse(std::uint16_t command);
    void CmdStep(std::uint16_t command);
    void CmdPage(std::uint16_t command);
    void CmdScrollLine(std::uint16_t command);
    void CmdGoToTop(std::uint16_t command);
    void CmdHistoryMenu(std::uint16_t command);
    void CmdBookmarks(std::uint16_t command);
    void CmdHistoryForAllWindows(std::uint16_t command);
    void CmdHomeScreen(std::uint16_t command);
    void CmdFollowLink(std::uint16_t command);
    // The map's zoom, moves, cities, rivers and Jerusalem (2881..2889).
    void CmdMap(std::uint16_t command);
    // The pane count, maximising and the next pane (2833, 2873, 2834, 2910).
    void CmdPanes(std::uint16_t command);
    void CmdToggleTabs(std::uint16_t command);
    void CmdToggleStrongs(std::uint16_t command);
    void CmdToggleAutoScroll(std::uint16_t command);
    void CmdCopy(std::uint16_t command);
    void CmdHighlight(std::uint16_t command);
    // Search, Search Next and Search Word(s): the checks before the search dialog.
    void CmdSearch(std::uint16_t command);
    void CmdOpenBible(std::uint16_t command);
    void CmdLoadDefaultBible(std::uint16_t command);
    void CmdLoadVideo(std::uint16_t command);
    void CmdChapterAudio(std::uint16_t command);
    // 7802, 10123 and 10124: the chooser of the current document, started at the books, the
    // chapters or the verses.
    void CmdDocumentChooser(std::uint16_t command);
    void CmdFullScreen(std::uint16_t command) { OnToggleFullScreen(command); }
    void CmdToggleNotesSetting(std::uint16_t command);
    void CmdToolbarChanged(std::uint16_t command);
    // 3004 a clip ended: the next media file; 3005 the next file.
    void CmdMediaBarNext(std::uint16_t command);
    void CmdScriptMenuItem(std::uint16_t command);
    void CmdNothing(std::uint16_t /*command*/) {}

signals:
    // The caption the refresh gives the frame.
    void CaptionChanged(const QString& caption);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    void RunMessage(const platform::ViewMessage& message);
    void RedrawAll();
    // The whole view drawn again after the refresh.
    void InvalidateAndRefresh();
    void InitLibraryFolders();
    void ResizeSurface(int width, int height);
    // A key the panels did not take: bound lines, then the view's own keys.
    void OnKeyDownUnhandled(std::uint16_t key, bool autoRepeat);
    bool OnChar(char32_t character);
    void PostHotKeyAction(int action);
    void ShowError(std::string_view text);

    CMainFrame& frame_;
    ReaderEngine& engine_;
    QImage image_;
    QTimer penTimer_;
    PenTracker pen_;
    NavigationKeys keys_{NavigationKeys::ReturnKey::kAfterActionKey};
    PendingNote pendingNote_;
    std::int32_t fullScreen_ = 0;
    int dpi_ = 96;
    bool refreshing_ = false;
    bool choosing_ = false;
    bool started_ = false;
    bool firstRefresh_ = true;
    bool centrePending_ = false;
};

}  // namespace kel::shell
