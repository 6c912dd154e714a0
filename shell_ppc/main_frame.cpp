/*
 * Builds the main window around the view and carries what is chosen in its menus and command bar.
 * Apart from Exit, a chosen item posts a number to the view, and the numbers of script items are
 * looked up here as stored command lines. A change of document mode rebuilds the menu and the
 * command bar together. The engine is given plain pointers to the menu host, script runner and
 * self-test runner that this window owns, so they are withdrawn before those objects go, and the
 * engine must outlive the window.
 */
#include "shell_ppc/main_frame.h"

#include <QCloseEvent>
#include <QLayout>
#include <QMenuBar>
#include <QToolButton>

#include "core/engine/command_interpreter.h"
#include "core/engine/reader_engine.h"
#include "core/engine/script_sequencer.h"
#include "core/engine/self_test_driver.h"
#include "platform/qt/qt_timer_host.h"
#include "platform/code_page.h"
#include "shell_ppc/command_bar_toolbar.h"
#include "shell_ppc/command_file.h"
#include "shell_ppc/qt_popup_menu_host.h"
#include "shell_ppc/reader_view.h"
#include "toolkit/screen/toolbar_base.h"

namespace kel::shell {
namespace {

// A menu item, a separator (command 0, no label) or a submenu (items).
struct MenuItem {
    const char* label;
    std::uint16_t command;
    std::vector<MenuItem> items = {};
};

QString TextOf(std::string_view text) {
    return QString::fromStdU16String(platform::CharToWide(text));
}

// The "Menu" popup of a document mode: 8019 (1), 8024 (3), 8025 (7) and 8023 (any other).
std::vector<MenuItem> MenuOfMode(int mode) {
    const bool chooser = mode == 1 || mode == 7;
    const char* chooserLabel = chooser ? "Verse Chooser" : mode == 3 ? "Calendar Chooser" : "Document Navigation";
    // Modes 1, 3 and 7 open a chooser with 7802; any other mode gets 2828 under the label
    // "Document Navigation" instead. Mode 7 has both, the second being added below.
    const std::uint16_t chooserCommand = chooser || mode == 3 ? 7802 : 2828;
    std::vector<MenuItem> navigation = {{chooserLabel, chooserCommand}};
    std::vector<MenuItem> top = {{"Library", 2101}, {chooserLabel, chooserCommand}};
    if (mode == 7) {
        top.push_back({"Document Navigation", 2828});
        navigation.push_back({"Document Navigation", 2828});
    }
    top.push_back({"Search", 2133});
    top.push_back({nullptr, 0});
    navigation.insert(navigation.end(), {{"History", 2832}, {"Daily Reading", 2813},
                                         {"Go To Top", 2828}, {"Home Screen", 2944}});
    if (mode == 7 || !(mode == 1 || mode == 3)) {
        navigation.push_back({"Show Related Works", 2829});
    }
    top.push_back({"Tools", 0, {{"Bookmarks", 2806}, {"Notes", 2819}, {"Highlight Selection", 2836},
                                {nullptr, 0}, {"Search", 2133}, {"Search Next", 2134},
                                {nullptr, 0}, {"Copy", 2814}}});
    top.push_back({"Navigation", 0, navigation});
    top.push_back({"Display", 0, {{"Full Screen", 2992}, {"Toggle Auto Scroll", 2935}, {nullptr, 0},
                                  {"Toggle Windows (w)", 2833},
                                  {"Toggle Maximize Text Window", 2834},
                                  {"Toggle Strongs (s)", 2798}}});
    top.push_back({"Options", 0, {{"Color / Font Preferences", 2825}, {"Greek/Hebrew", 2142},
                                  {"Highlight Config", 2835}, {"Hot Key Shortcuts", 2908},
                                  {"Glimora Preferences", 2942}, {"Map Atlas", 2890},
                                  {"Scrolling, Preferences...", 2111},
                                  {"Shortcut Commands", 2943}, {"Split Window Cfg...", 2826},
                                  {"Toolbar Options", 2993}, {"Verse Format", 2209},
                                  {"Verse Synchronization", 2830}}});
    top.push_back({"About", 0, {{"&Help Topics...", 57670}, {"Copyrights...", 2031},
                                {"&About Kelvorander", 57664}}});
    top.push_back({"Exit", CMainFrame::kExitCommand});
    return top;
}

// Items whose command the program has not got yet are left out, and so are separators and
// submenus that would then stand alone or empty.
void FillMenu(QMenu& menu, const std::vector<MenuItem>& items, CMainFrame& frame) {
    for (const MenuItem& item : items) {
        if (!item.items.empty()) {
            auto* sub = new QMenu(QString::fromLatin1(item.label), &menu);
            sub->setFont(menu.font());
            FillMenu(*sub, item.items, frame);
            // Whether a submenu is empty is known only after it has been filled, as its own items
            // may all have been left out. It is therefore made first and joined to the menu only
            // when something is in it.
            if (sub->actions().isEmpty()) {
                delete sub;
            } else {
                menu.addMenu(sub);
            }
        } else if (item.label == nullptr) {
            // A separator goes in only after a real item. In "Tools", if both search commands were
            // left out, the second separator would follow the first and be skipped.
            if (!menu.actions().isEmpty() && !menu.actions().back()->isSeparator()) {
                menu.addSeparator();
            }
        } else if (item.command == CMainFrame::kExitCommand) {
            menu.addAction(QString::fromLatin1(item.label), &frame, &QWidget::close);
        } else if (frame.View().CanRun(item.command)) {
            // Copied out of the row, since the list of rows is gone by the time the item is
            // chosen.
            const std::uint16_t command = item.command;
            menu.addAction(QString::fromLatin1(item.label), &frame,
                           [&frame, command] { frame.View().PostCommand(command); });
        }
    }
    while (!menu.actions().isEmpty() && menu.actions().back()->isSeparator()) {
        menu.removeAction(menu.actions().back());
    }
}

}  // namespace

CMainFrame::CMainFrame(ReaderEngine& engine, int dpi)
    : engine_(engine), view_(std::make_unique<CKelvoranderView>(*this, engine)) {
    setWindowTitle(QStringLiteral("Kelvor+"));
    view_->SetDpi(dpi);
    // The window becomes the view's Qt parent while view_ still owns it; the destructor takes the
    // view out again before the members are destroyed.
    setCentralWidget(view_.get());
    commandBar_ = new QToolBar(QStringLiteral("Command bar"), this);
    commandBar_->setMovable(false);
    commandBar_->setContentsMargins(0, 0, 0, 0);
    commandBar_->layout()->setSpacing(0);
    // The bars' texts at the screen's size: doubled above 96 dpi as everything drawn is.
    QFont barFont = font();
    barFont.setPixelSize(dpi > 96 ? 22 : 11);
    setFont(barFont);
    commandBar_->setFloatable(false);
    addToolBar(Qt::BottomToolBarArea, commandBar_);
    // The menu has no parent and is owned here. A tool button does not take ownership of the menu
    // it is given, so the button of a rebuilt bar can show the same one.
    mainMenu_ = std::make_unique<QMenu>(QStringLiteral("Menu"));
    mainMenu_->setFont(barFont);
    buttons_ = std::make_unique<CommandBarToolbar>(engine, *view_);
    // The script menus count from the first entry, which "menu delete" leaves in place.
    menuBar()->addMenu(new QMenu(QStringLiteral("&Help"), this))
        ->menu()
        ->addAction(QStringLiteral("Exit"), this, &QWidget::close);
    connect(view_.get(), &CKelvoranderView::CaptionChanged, this, &QWidget::setWindowTitle);
    menus_ = std::make_unique<QtPopupMenuHost>(*view_);
    timers_ = std::make_unique<platform::QtTimerHost>();
    // The sequencer uses the timers and the self-test driver uses the sequencer, so they are made
    // in this order and released in the reverse.
    scripts_ = std::make_unique<ScriptSequencer>(engine_, *timers_);
    selfTest_ = std::make_unique<SelfTestDriver>(engine_, *scripts_);
    engine_.SetMenuHost(menus_.get());
    engine_.SetScriptRunner(scripts_.get());
    engine_.SetSelfTestRunner(selfTest_.get());
}

void CMainFrame::ReleaseEngineServices() {
    // A second call does nothing: closing the window releases the services, and the destructor
    // calls this again.
    if (scripts_ == nullptr) {
        return;
    }
    // The engine lets go of its pointers first, so that it is not left with a runner that has been
    // destroyed.
    engine_.SetSelfTestRunner(nullptr);
    engine_.SetScriptRunner(nullptr);
    selfTest_.reset();
    scripts_.reset();
    timers_.reset();
}

CMainFrame::~CMainFrame() {
    ReleaseEngineServices();
    engine_.SetMenuHost(nullptr);
    // The view goes before the window that holds it as its central widget.
    takeCentralWidget();
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    // A window can get more than one close event; the engine is closed on the first, and later
    // ones are just accepted.
    if (!closed_) {
        closed_ = true;
        // The scripts end first; then the settings (when "SaveOnExit" says so) and the user
        // databases, then the engine.
        ReleaseEngineServices();
        engine_.CloseForExit();
    }
    event->accept();
}

// ---- The command bar -------------------------------------------------------------------------

int CMainFrame::SwitchCommandBar(int mode) {
    // In full screen the mode is not stored, so a later call with the same mode, after full screen
    // is left, still builds the bar. The result is 1 either way.
    if (mode == documentMode_ || view_->FullScreen()) {
        return 1;
    }
    documentMode_ = mode;
    ++commandBarBuilds_;
    commandBar_->clear();
    BuildMainMenu(mode);
    auto* menuButton = new QToolButton(commandBar_);
    menuButton->setText(QStringLiteral("Menu"));
    menuButton->setMenu(mainMenu_.get());
    menuButton->setPopupMode(QToolButton::InstantPopup);
    QAction* menuAction = commandBar_->addWidget(menuButton);
    if (mode == 6) {
        buttons_->LoadMapButtonSet();
    } else {
        buttons_->Rebuild();
    }
    buttons_->Commit(*commandBar_, menuAction);
    for (QAction* action : commandBar_->actions()) {
        if (action == menuAction) {
            continue;
        }
        // The menu button is action 0, so button i is action i + 1: the action at place 3 has the
        // command at index 2.
        const int index = static_cast<int>(commandBar_->actions().indexOf(action)) - 1;
        if (index >= 0 && index < buttons_->Added()) {
            const auto command = static_cast<std::uint16_t>(buttons_->Commands()[static_cast<std::size_t>(index)]);
            action->setEnabled(view_->CanRun(command) || command == kExitCommand);
        }
    }
    // The engine may have a tool bar of its own. When that one has a bar it is rebuilt too, and
    // the widget tree is marked for a new layout and drawn again, since its buttons may have
    // changed.
    if (ToolbarBase* toolbar = engine_.Toolbar(); toolbar != nullptr && toolbar->GetBar() != nullptr) {
        toolbar->Rebuild();
        if (Widget* root = engine_.Root()) {
            root->SetLayoutNeeded(true);
            root->MarkDirty(true);
        }
        engine_.RedrawPanes();
    }
    return 1;
}

void CMainFrame::BuildMainMenu(int mode) {
    mainMenu_->clear();
    FillMenu(*mainMenu_, MenuOfMode(mode), *this);
}

void CMainFrame::ShowCommandBar(bool show) {
    commandBar_->setVisible(show);
    menuBar()->setVisible(show);
}

// ---- Script menus ------------------------------------------------------------------------------

void CMainFrame::AddScriptMenu(std::string_view title) {
    menuBar()->addMenu(new QMenu(TextOf(title), this));
    ++scriptMenuIndex_;
}

void CMainFrame::AddScriptItem(std::string_view text, std::string_view commandLine, bool onMenuBar) {
    // Numbers run from kFirstScriptItem up to but not including kScriptItemLimit; past that the
    // command line is shown in a message and nothing is added.
    if (nextScriptItem_ >= kScriptItemLimit) {
        engine_.ShowMessageBox(commandLine, "too many menu items");
        return;
    }
    const QList<QAction*> entries = menuBar()->actions();
    QMenu* popup = nullptr;
    if (!onMenuBar) {
        // The target must be an entry with a popup. A plain item on the menu bar has none, and
        // then nothing is added and no number is used up.
        if (scriptMenuIndex_ < 0 || scriptMenuIndex_ >= entries.size() ||
            (popup = entries[scriptMenuIndex_]->menu()) == nullptr) {
            return;
        }
    }
    const std::uint16_t id = nextScriptItem_;
    QAction* action = onMenuBar ? menuBar()->addAction(TextOf(text)) : popup->addAction(TextOf(text));
    connect(action, &QAction::triggered, this, [this, id] { view_->PostCommand(id); });
    scriptLines_[id - kFirstScriptItem] = std::string(commandLine);
    ++nextScriptItem_;
}

void CMainFrame::AddScriptPopupItem(std::string_view text, std::string_view commandLine) {
    AddScriptItem(text, commandLine, false);
}

void CMainFrame::AddScriptMenuBarItem(std::string_view text, std::string_view commandLine) {
    AddScriptItem(text, commandLine, true);
}

void CMainFrame::AddScriptMenuSeparator() {
    const QList<QAction*> entries = menuBar()->actions();
    if (scriptMenuIndex_ >= 0 && scriptMenuIndex_ < entries.size()) {
        if (QMenu* popup = entries[scriptMenuIndex_]->menu()) {
            popup->addSeparator();
        }
    }
}

void CMainFrame::DeleteScriptMenus() {
    // Every entry but "&Help" goes, wherever it stands, so that a script that builds its menus
    // again does not keep the old ones beside the new.
    int removed = 0;
    // actions() returns a list of its own, so removing entries from the menu bar does not disturb
    // the loop.
    for (QAction* entry : menuBar()->actions()) {
        if (removed < 20 && entry->text().compare(QStringLiteral("&Help"), Qt::CaseInsensitive) != 0) {
            menuBar()->removeAction(entry);
            delete entry->menu();
            ++removed;
        }
    }
    scriptMenuIndex_ = 0;
    nextScriptItem_ = kFirstScriptItem;
}

bool CMainFrame::RunScriptMenuItem(std::uint16_t id) {
    if (id < kFirstScriptItem || id >= kScriptItemLimit) {
        return false;
    }
    // substr makes a copy, so a line that rebuilds the script menus can overwrite its own slot
    // while it runs.
    engine_.Interpreter().Execute(scriptLines_[id - kFirstScriptItem].substr(0, kMaxScriptLine));
    return true;
}

void CMainFrame::RunCommandFile(std::string_view path) {
    // The file is run twice, and the interpreter is told which pass it is in. It is read anew for
    // the second pass, so a change the first pass made to the file is seen.
    for (const bool second : {false, true}) {
        CommandInterpreter::SetCommandFilePass(second);
        const std::optional<std::vector<std::string>> lines = ReadCommandFileLines(engine_, path);
        if (!lines) {
            // Leaving the loop rather than the method lets the pass flag be set back below; it is
            // set through a static method and would otherwise stay as it was for later commands.
            break;
        }
        for (const std::string& line : *lines) {
            engine_.Interpreter().Execute(line);
        }
    }
    CommandInterpreter::SetCommandFilePass(false);
    menuBar()->update();
}

}  // namespace kel::shell
