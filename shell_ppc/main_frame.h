// CMainFrame: the program's one main window. It holds the view, the command bar at the bottom
// (the "Menu" popup and the button strip of the current document mode) and the menu bar that
// script menus are built on; it runs command files and the script menu items, and when it
// closes the engine is saved (when "SaveOnExit" says so) and shut down.
#pragma once

#include <QMainWindow>
#include <QMenu>
#include <QToolBar>
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace kel {
class ReaderEngine;
class ScriptSequencer;
class SelfTestDriver;
namespace platform {
class QtTimerHost;
}
}  // namespace kel

namespace kel::shell {

class CKelvoranderView;
class CommandBarToolbar;
class QtPopupMenuHost;

class CMainFrame final : public QMainWindow {
    Q_OBJECT

public:
    static constexpr std::uint16_t kFirstScriptItem = 5000;
    static constexpr std::uint16_t kScriptItemLimit = 5020;
    static constexpr int kFirstScriptMenuIndex = 3;
    static constexpr std::size_t kMaxScriptLine = 200;
    static constexpr std::uint16_t kExitCommand = 57665;

    // The view gets the client area; its window surface is width x height pixels at dpi.
    CMainFrame(ReaderEngine& engine, int dpi);
    ~CMainFrame() override;

    CKelvoranderView& View() { return *view_; }
    ReaderEngine& Engine() { return engine_; }
    // The engine's script sequencer, its self-test walk and its popup menus, given to the engine
    // by the constructor; taken back and destroyed here before the engine shuts down (the close
    // does it, and whoever shuts the engine down without a close).
    void ReleaseEngineServices();

    // ---- The command bar ---------------------------------------------------------------------
    // Shows the menu and buttons of the document mode; the same mode again, or any mode while
    // full screen is on, changes nothing. Returns 1.
    int SwitchCommandBar(int mode);
    // The next switch rebuilds whatever the mode.
    void ForceCommandBarRebuild() { documentMode_ = -1; }
    int DocumentModeShown() const { return documentMode_; }
    int CommandBarBuilds() const { return commandBarBuilds_; }
    QToolBar& CommandBar() { return *commandBar_; }
    QMenu& MainMenu() { return *mainMenu_; }
    CommandBarToolbar& Buttons() { return *buttons_; }
    void ShowCommandBar(bool show);

    // ---- Script menus and command files ------------------------------------------------------
    void AddScriptMenu(std::string_view title);
    void AddScriptPopupItem(std::string_view text, std::string_view commandLine);
    void AddScriptMenuBarItem(std::string_view text, std::string_view commandLine);
    void AddScriptMenuSeparator();
    void DeleteScriptMenus();
    // Runs the stored line of a script item (5000..5019): true; false for other ids.
    bool RunScriptMenuItem(std::uint16_t id);
    int ScriptMenuIndex() const { return scriptMenuIndex_; }
    std::uint16_t NextScriptItem() const { return nextScriptItem_; }
    // Every line of the file twice, the "menu" command's two passes; a missing file runs nothing.
    void RunCommandFile(std::string_view path);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // Appends a script item (to the popup at the script index, or to the menu bar itself).
    void AddScriptItem(std::string_view text, std::string_view commandLine, bool onMenuBar);
    void BuildMainMenu(int mode);
    QAction* MakeCommandAction(const QString& text, std::uint16_t command, QObject* parent);

    ReaderEngine& engine_;
    std::unique_ptr<CKelvoranderView> view_;
    QToolBar* commandBar_ = nullptr;  // owned by the window
    std::unique_ptr<QMenu> mainMenu_;
    std::unique_ptr<CommandBarToolbar> buttons_;
    std::unique_ptr<QtPopupMenuHost> menus_;
    std::unique_ptr<platform::QtTimerHost> timers_;
    std::unique_ptr<ScriptSequencer> scripts_;
    std::unique_ptr<SelfTestDriver> selfTest_;
    int documentMode_ = 0;
    int commandBarBuilds_ = 0;
    int scriptMenuIndex_ = kFirstScriptMenuIndex;
    std::uint16_t nextScriptItem_ = kFirstScriptItem;
    std::array<std::string, kScriptItemLimit - kFirstScriptItem> scriptLines_;
    bool closed_ = false;
};

}  // namespace kel::shell
