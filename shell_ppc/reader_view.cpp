/*
 * Turns window events into engine calls for the reading view. Keys, characters, pen input and menu
 * choices go to the engine or its panel stack, or become command numbers that OnCommand looks up
 * in the command table and runs. Work that has to wait is posted to the view itself and comes back
 * through event(). The first OnRefreshView starts the engine and sets started_; until then the
 * mouse, resize and redraw handlers do not ask it to draw or lay out anything. Painting only
 * copies image_, so a change shows after the panes were redrawn.
 */
#include "shell_ppc/reader_view.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QCursor>
#include <QDesktopServices>
#include <QEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QUrl>
#include <filesystem>

#include "core/engine/reader_engine.h"
#include "core/maps/map_view.h"
#include "core/media/ogg_clip_player.h"
#include "platform/address_opener.h"
#include "platform/clock.h"
#include "platform/code_page.h"
#include "platform/device_root.h"
#include "platform/keys/virtual_keys.h"
#include "platform/process_launcher.h"
#include "shell_ppc/command_map.h"
#include "shell_ppc/hot_key_actions.h"
#include "shell_ppc/main_frame.h"
#include "shell_ppc/module_name_tail.h"
#include "shell_ppc/view_bookmark_menu_host.h"
#include "shell_ppc/view_metrics.h"
#include "store/file_enumerator.h"
#include "store/module_display_name.h"
#include "store/module_document.h"
#include "store/module_folder_list.h"
#include "toolkit/host/host_services.h"
#include "toolkit/screen/main_screen_panel.h"
#include "toolkit/screen/media_control_bar.h"
#include "toolkit/screen/panel_stack.h"
#include "toolkit/screen/toolbar_base.h"
#include "toolkit/widgets/widget.h"

namespace kel::shell {
namespace {

// A posted command or message, handled later on the user-interface thread.
class ViewEvent final : public QEvent {
public:
    static QEvent::Type Type() {
        // Each call of registerEventType hands out a new number, so it is kept in a static;
        // otherwise event() could not recognise what PostCommand queued.
        static const int type = QEvent::registerEventType();
        return static_cast<QEvent::Type>(type);
    }
    explicit ViewEvent(std::uint16_t posted) : QEvent(Type()), command(posted) {}
    explicit ViewEvent(const platform::ViewMessage& posted)
        : QEvent(Type()), isMessage(true), message(posted) {}

    // Tells event() which of the two payloads counts; the other one keeps its default value.
    bool isMessage = false;
    std::uint16_t command = 0;
    platform::ViewMessage message;
};

// The Bible modules the Bible command tries, in order; it opens the first it finds.
constexpr std::string_view kBibleNames[] = {
    "WEB",    "KJV",    "RootWordsKJV", "WordStudyWEB", "WEB-zlib", "ASV", "YLT", "DBY",
    "WBS",    "BBE",    "HNV",          "NKJV",         "NASB",     "NIV", "ESV",
};
// OpenModule puts the path it looked for in front of this and the download address behind it,
// hence the leading line break and the trailing blanks.
constexpr std::string_view kNotFoundText =
    "\nCannot find a bible database, please select another version \nOr goto  ";
constexpr std::string_view kNotFoundCaption = "Oops..., Could Not Find the file:";
// A device path, started only when the mediaPlayer option is set; otherwise the desktop picks the
// program.
constexpr std::string_view kWindowsMediaPlayer = "\\windows\\wmplayer.exe";
constexpr std::string_view kMediaErrorText = "Unknown media error";

// The virtual keys of the six hardware buttons, and the modifiers that stand for them here:
// Ctrl+1 to Ctrl+6 press buttons 1 to 6; Ctrl+Space is the direction pad's centre.
constexpr std::uint16_t kFirstHardwareButton = 0xC1;
constexpr std::uint16_t kKeypadPlus = 107;
constexpr std::uint16_t kKeypadMinus = 109;
constexpr std::uint16_t kPageUpKey = 33;
constexpr std::uint16_t kPageDownKey = 34;
// A virtual key code names the key, not the letter, so x and X both close the reader unless
// something earlier takes the key.
constexpr std::uint16_t kQuitKeyX = 88;
constexpr std::uint16_t kQuitKeyF9 = 120;
constexpr std::uint16_t kLeftSoftKey = 112;
constexpr std::uint16_t kRightSoftKey = 113;

// Ctrl is tested first, since the digits and the space bar have codes of their own. Ctrl+3 gives
// 0xC1 + 2 = 0xC3, the third hardware button. Press and release both come through here and must
// agree on the code.
std::uint16_t VirtualKeyOfEvent(const QKeyEvent& event) {
    const bool control = (event.modifiers() & Qt::ControlModifier) != 0;
    if (control && event.key() >= Qt::Key_1 && event.key() <= Qt::Key_6) {
        return static_cast<std::uint16_t>(kFirstHardwareButton + (event.key() - Qt::Key_1));
    }
    if (control && event.key() == Qt::Key_Space) {
        return platform::kVkAction;
    }
    return platform::VirtualKeyOf(event.key(), (event.modifiers() & Qt::KeypadModifier) != 0);
}

// The action bound to a hardware button, or 0 when the key is no such button or has nothing bound.
// Key 0xC3 reads entry 2; the upper bound follows the size of the option array.
std::uint16_t ShortcutOfButton(const EngineOptions& options, std::uint16_t key) {
    if (key >= kFirstHardwareButton && key < kFirstHardwareButton + options.shortcutButtons.size()) {
        return options.shortcutButtons[key - kFirstHardwareButton];
    }
    return 0;
}

}  // namespace

CKelvoranderView::CKelvoranderView(CMainFrame& frame, ReaderEngine& engine)
    : QWidget(&frame), frame_(frame), engine_(engine) {
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking Qt sends moves only while a button is held; pen_ is told of all of them.
    setMouseTracking(true);
    // Qt does not clear the background any more, so paintEvent has to fill the whole exposed area
    // itself, the strip below the picture included.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The timer runs from construction on, before the engine has panels; PenTick returns early
    // until they exist.
    connect(&penTimer_, &QTimer::timeout, this,
            [this] { PenTick(platform::CurrentClock().NowMs()); });
    StartPenTimer();
}

void CKelvoranderView::StartPenTimer() { penTimer_.start(kPenTimerPeriodMs); }

// Uses the same timer as StartPenTimer, so starting one period ends the other. PenTick goes on
// running, only at another pace.
void CKelvoranderView::StartAutoScrollTimer() { penTimer_.start(kAutoScrollTimerPeriodMs); }

void CKelvoranderView::RunDictionaryInput(int, std::string_view) {
    NotAvailable("Dictionary input");
}

CKelvoranderView::~CKelvoranderView() = default;

// ---- Posted commands -------------------------------------------------------------------------

void CKelvoranderView::PostCommand(std::uint16_t command) {
    // Qt owns the event from here and deletes it after delivery, so it must come from new. The
    // caller goes on before the command has run.
    QCoreApplication::postEvent(this, new ViewEvent(command));
}

// Runs the command before returning, unlike PostCommand, and drops the answer whether the number
// was known.
void CKelvoranderView::SendCommand(std::uint16_t command) { OnCommand(command); }

// Shares the queue with PostCommand, so commands and messages arrive in the order they were
// posted.
void CKelvoranderView::PostMessage(const platform::ViewMessage& message) {
    QCoreApplication::postEvent(this, new ViewEvent(message));
}

bool CKelvoranderView::event(QEvent* event) {
    if (event->type() == ViewEvent::Type()) {
        // The registered type belongs to ViewEvent alone, which makes this cast valid.
        const auto* posted = static_cast<ViewEvent*>(event);
        if (posted->isMessage) {
            RunMessage(posted->message);
        } else {
            OnCommand(posted->command);
        }
        return true;
    }
    return QWidget::event(event);
}

// Pen messages go straight to the panel stack. They bypass the mouse handlers, so neither the hold
// timing in pen_ nor HandlePen takes part.
void CKelvoranderView::RunMessage(const platform::ViewMessage& message) {
    using Kind = platform::ViewMessage::Kind;
    PanelStack* panels = engine_.Panels();
    switch (message.kind) {
    case Kind::kRunDeferredCommand:
        engine_.Interpreter().RunDeferredCommand();
        break;
    case Kind::kChar:
        OnChar(static_cast<char32_t>(message.value));
        break;
    case Kind::kPenDown:
        if (panels != nullptr) {
            panels->PenDown(message.x, message.y);
        }
        break;
    case Kind::kPenMove:
        if (panels != nullptr) {
            panels->PenMove(message.x, message.y);
        }
        break;
    case Kind::kPenUp:
        if (panels != nullptr) {
            panels->PenUp(message.x, message.y);
            panels->CancelPress();
        }
        break;
    case Kind::kQuit:
        // The normal close path: the settings are saved and the user databases closed.
        frame_.close();
        break;
    }
}

// False means only that the number is not in the command table; a known command gives true even
// when it did nothing. The entry's flags decide what happens around the handler: the hold is
// disarmed, auto scroll stopped and full screen left before it, and full screen entered again
// after it.
bool CKelvoranderView::OnCommand(std::uint16_t command) {
    const CommandEntry* entry = FindCommand(command);
    if (entry == nullptr) {
        return false;
    }
    // Before the first refresh started_ is still false, so commands pass this test then.
    if (started_ && !engine_.StartupDone()) {
        // The engine has been shut down by the close: what was still queued does nothing.
        return true;
    }
    if (entry->handler == nullptr) {
        NotAvailable(entry->label);
        return true;
    }
    if ((entry->pre & kPreTap) != 0) {
        // A press that led to this command must not turn into a tap-and-hold while the handler is
        // at work.
        pen_.Disarm();
    }
    if ((entry->pre & kPreAutoScroll) != 0) {
        engine_.StopAutoScroll();
    }
    // Read before full screen is left below, because the last step needs the state from before the
    // command. If the handler itself went back to full screen, that step sees it and does not
    // toggle again.
    const bool wasFullScreen = FullScreen();
    if ((entry->pre & kPreFullScreen) != 0 && wasFullScreen) {
        OnToggleFullScreen();
    }
    (this->*(entry->handler))(command);
    if ((entry->pre & kPreFullAgain) != 0 && wasFullScreen && !FullScreen()) {
        OnToggleFullScreen();
    }
    return true;
}

// Decides what the context menu offers. OnCommand does not ask here, so a handler still has to
// make its own checks, as CmdStep does for a missing stepping object.
bool CKelvoranderView::CanRun(std::uint16_t command) const {
    if (!CommandAvailable(command)) {
        return false;
    }
    switch (command) {
    case 2125: case 2126: case 2127: case 2128: case 2129: case 2130:
        // Verse, chapter and book steps go through the engine's pane stepping.
        return engine_.Stepping() != nullptr;
    case 2133: case 2134: case 2030:
        // Their handlers make the checks, but the search dialog is not in the program yet.
        return false;
    case 2944:
        // The menu's Home Screen is offered only with the content screens installed.
        return engine_.HasGlimoraContent();
    default:
        return true;
    }
}

// An empty label is replaced, so the message reads "This command: not available yet".
void CKelvoranderView::NotAvailable(std::string_view label) {
    const std::string what = label.empty() ? std::string("This command") : std::string(label);
    engine_.ShowMessage(0, what + ": not available yet", "Kelvor+");
}

void CKelvoranderView::ShowError(std::string_view text) { engine_.ShowMessage(0, text, "Error"); }

// ---- Refresh and painting --------------------------------------------------------------------

void CKelvoranderView::OnRefreshView(std::uint16_t) {
    PanelStack* panels = engine_.Panels();
    // While another panel lies over the main screen nothing is refreshed. A missing panel stack or
    // main screen does not stop the call, so the first one can go on and start the engine.
    if (panels != nullptr && engine_.MainScreen() != nullptr &&
        panels->GetActivePanel() != static_cast<ScreenPanel*>(engine_.MainScreen())) {
        return;
    }
    // Every return from here on has to clear this flag again, as the failed start-up below does.
    refreshing_ = true;
    engine_.SetRefreshReady(false);
    QString caption = QString::fromStdString(engine_.DocumentTitle());
    const LocationText location = engine_.CurrentLocation();
    if (!location.text.empty()) {
        caption += ' ' + QString::fromStdString(location.text);
    }
    if (engine_.DocumentMode() == 6) {
        caption += QString::fromStdString(engine_.MapWidthText());
    }
    // A title "KJV" at "John 3:16" gives "KJV John 3:16"; the map width is added without a space
    // of its own. Trimming serves only the test for an empty caption, and the text is sent
    // untrimmed.
    emit CaptionChanged(caption.trimmed().isEmpty() ? QStringLiteral("Kelvor+") : caption);
    if (ToolbarBase* toolbar = engine_.Toolbar()) {
        toolbar->RefreshLabels();
    }
    // Runs until it has succeeded once. The surface gets its size first because the view rectangle
    // is taken from image_, and started_ is set last, so that the handlers testing it stay idle
    // until the main screen is built.
    if (!started_) {
        InitLibraryFolders();
        if (!engine_.SettingsRead()) {
            engine_.Interpreter().LoadSettingsFile();
        }
        ResizeSurface(width(), CorrectedViewHeight(dpi_, width(), height()));
        // On failure started_ stays false, so the next refresh tries the whole start-up again.
        if (!engine_.Startup(*this, *this, nullptr, this)) {
            refreshing_ = false;
            return;
        }
        engine_.SetViewRect(0, 0, image_.width(), image_.height());
        engine_.BuildMainScreen();
        started_ = true;
    }
    // The first refresh shows bar 1 whatever the document is; later ones follow the document's
    // mode.
    frame_.SwitchCommandBar(firstRefresh_ ? 1 : engine_.DocumentMode());
    firstRefresh_ = false;
    // Has to come before RedrawPanes, or the panes would be drawn while the engine is still marked
    // as not ready.
    engine_.SetRefreshReady(true);
    engine_.RedrawPanes();
    refreshing_ = false;
}

void CKelvoranderView::InvalidateAndRefresh() {
    // Only asks for a repaint. Qt delivers it later, when the refresh on the next line has already
    // redrawn the panes.
    update();
    OnRefreshView();
}

void CKelvoranderView::RedrawAll() {
    if (started_) {
        engine_.RedrawPanes();
    }
}

// Copies just the exposed rectangle, one picture pixel to one widget pixel. Before the surface
// exists the area is filled white.
void CKelvoranderView::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    if (image_.isNull()) {
        painter.fillRect(event->rect(), Qt::white);
        return;
    }
    painter.drawImage(event->rect().topLeft(), image_, event->rect());
    // Below a corrected height the engine does not draw.
    if (image_.height() < height()) {
        painter.fillRect(0, image_.height(), width(), height() - image_.height(), Qt::lightGray);
    }
}

// A size of zero or less keeps the old surface, so image_ is not made empty once it exists. An
// unchanged size keeps the pixels; a new size starts white without the old picture, so the caller
// has to have the panes drawn again.
void CKelvoranderView::ResizeSurface(int width, int height) {
    if (width <= 0 || height <= 0) {
        return;
    }
    if (image_.size() != QSize(width, height)) {
        QImage resized(width, height, QImage::Format_RGB32);
        resized.fill(Qt::white);
        image_ = resized;
    }
}

void CKelvoranderView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const int corrected = CorrectedViewHeight(dpi_, width(), height());
    ResizeSurface(width(), corrected);
    // The surface already has its new size here, which the layout and the redraw below rely on.
    // Before start-up only the surface is resized.
    if (started_) {
        engine_.StopAutoScroll();
        // The screen's furniture docked again around the panes, then drawn.
        engine_.ResizeScreen(width(), corrected, true);
        RedrawAll();
    }
}

// ---- Pen ---------------------------------------------------------------------------------------

void CKelvoranderView::PenTick(std::uint32_t tick) {
    PanelStack* panels = engine_.Panels();
    // Ticks can come before the engine has been started, and then there is nothing to update.
    if (engine_.Root() == nullptr || panels == nullptr) {
        return;
    }
    // The pointer is polled instead of taken from the last move event, so it is also known outside
    // the view, where a coordinate can be negative.
    const QPoint at = mapFromGlobal(QCursor::pos());
    panels->Tick(PenState{static_cast<std::int16_t>(at.x()), static_cast<std::int16_t>(at.y()), true});
    // The tick has to come from the same clock as the time given to pen_.Down, since the hold is
    // measured between the two.
    if (pen_.HoldDue(tick)) {
        engine_.HandleTapAndHold(pen_.DownX(), pen_.DownY(), pen_.LastX(), pen_.LastY());
    }
    // The media bar has no timer here, so its position is brought up to date at the pace of the
    // pen or auto scroll timer.
    if (MediaControlBar* bar = engine_.MediaBar()) {
        bar->UpdatePosition();
    }
}

void CKelvoranderView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        // Another button ends a waiting hold, so that it cannot fire while the context menu is
        // open.
        pen_.Disarm();
        return;
    }
    const QPoint at = event->position().toPoint();
    pen_.Down(at.x(), at.y(), platform::CurrentClock().NowMs(), true);
    if (!started_) {
        return;
    }
    // An answer of 0 to the press makes the view redraw all panes; the answers to move and release
    // are not looked at.
    if (engine_.HandlePen(ReaderEngine::kPenDown, at.x(), at.y()) == 0) {
        RedrawAll();
    }
}

void CKelvoranderView::mouseMoveEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    // pen_ hears of every move, but the engine only of those with the left button down after
    // start-up.
    pen_.Move(at.x(), at.y());
    if ((event->buttons() & Qt::LeftButton) != 0 && started_) {
        engine_.HandlePen(ReaderEngine::kPenMove, at.x(), at.y());
    }
}

void CKelvoranderView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        return;
    }
    // The hold is ended before the engine sees the release. Should the engine open a window of its
    // own there, timer ticks could otherwise still find the hold due.
    pen_.Up();
    const QPoint at = event->position().toPoint();
    if (started_) {
        engine_.HandlePen(ReaderEngine::kPenUp, at.x(), at.y());
    }
}

void CKelvoranderView::contextMenuEvent(QContextMenuEvent* event) {
    const Widget* container = engine_.MainContainer();
    // No menu right of the main container. With left 0 and width 470, a click at x = 470 or more
    // is ignored.
    if (container != nullptr && event->pos().x() >= container->Left() + container->Width()) {
        return;
    }
    struct Item {
        const char* label;
        std::uint16_t command;
    };
    // The order here is the order in the menu. An item shows only when CanRun agrees, which it
    // does not for 2030 and 2134, so those two entries stay hidden.
    static constexpr Item kItems[] = {
        {"Copy", 2814},          {"Search Word(s)", 2030},   {"Find Next", 2134},
        {"Highlight", 2836},     {"Verse Locking", 2830},    {"Colors and Fonts", 2825},
        {"Advance Chapter", 2128}, {"Back Chapter", 2127}, {"Toggle Full Screen", 2992},
    };
    QMenu menu(this);
    for (const Item& item : kItems) {
        if (CanRun(item.command)) {
            const std::uint16_t command = item.command;
            // Posted, so the command does not run inside the menu's own handling of the click. The
            // number is copied into the lambda because the loop variable is gone by then.
            menu.addAction(QString::fromLatin1(item.label), this, [this, command] { PostCommand(command); });
        }
    }
    // While the menu tracks no pen event reaches the panes, and the one after it is swallowed.
    engine_.SetPenInputBlocked(true);
    menu.exec(event->globalPos());
    engine_.SetPenInputBlocked(false);
    engine_.SkipNextPenEvent();
}

// ---- Keys ----------------------------------------------------------------------------------------

void CKelvoranderView::keyPressEvent(QKeyEvent* event) {
    // A key press ends a waiting tap-and-hold.
    pen_.Disarm();
    const std::uint16_t key = VirtualKeyOfEvent(*event);
    bool taken = false;
    if (key != 0) {
        // The panels get the translated code, while OnKeyDownUnhandled gets the key as it was:
        // bindings, shortcut buttons and the built-in keys compare untranslated codes.
        const std::uint16_t code = keys_.Translate(key);
        // The flags after the code are key down, key up, repeat and character; the release and
        // OnChar fill the same record with theirs.
        KeyRecord record{code, true, false, event->isAutoRepeat(), false};
        PanelStack* panels = engine_.Panels();
        taken = panels != nullptr && panels->Key(record);
        if (!taken) {
            OnKeyDownUnhandled(key, event->isAutoRepeat());
        }
    }
    const QString text = event->text();
    // A key the panels took yields no character as well. Ctrl combinations are left out, so Ctrl+S
    // does not act as the letter s. OnKeyDownUnhandled reports nothing back, so a key it acted on
    // can still arrive as a character.
    if (!taken && text.size() == 1 && text[0].unicode() >= 32 &&
        (event->modifiers() & Qt::ControlModifier) == 0) {
        OnChar(text[0].unicode());
    }
}

// Offers the key in a fixed order, and the first taker ends it: the centre button's second key,
// the key bindings, the map, then the built-in keys.
void CKelvoranderView::OnKeyDownUnhandled(std::uint16_t key, bool autoRepeat) {
    EngineOptions& options = engine_.Options();
    // The centre key only arms this flag, and the very next key settles it: Return runs the centre
    // action, any other key clears the flag and is handled as usual.
    if (centrePending_) {
        centrePending_ = false;
        if (key == platform::kVkReturn) {
            PostHotKeyAction(options.shortcutCenterButton);
            return;
        }
    }
    // Comes before the built-in keys, so a binding can replace them; with X bound, X no longer
    // closes the reader.
    if (engine_.KeyBindings().RunKey(key, engine_.Interpreter())) {
        return;
    }
    // A map pans with the arrows and zooms with the keypad's plus and minus.
    if (MapView* map = engine_.CurrentMapView()) {
        switch (key) {
        case platform::kVkLeft:
            map->Pan('L');
            return;
        case platform::kVkUp:
            map->Pan('U');
            return;
        case platform::kVkRight:
            map->Pan('R');
            return;
        case platform::kVkDown:
            map->Pan('D');
            return;
        case kKeypadPlus:
        case kKeypadMinus:
            map->ZoomStep(key == kKeypadPlus ? '+' : '-', 0, 0, true);
            return;
        // Keys a map has no use for go on below, so page up, page down and the quit keys also work
        // on a map.
        default:
            break;
        }
    }
    // Held up and down keys scroll once; hardware buttons act on release.
    if ((key == platform::kVkUp || key == platform::kVkDown) && autoRepeat) {
        return;
    }
    if (ShortcutOfButton(options, key) != 0 && !autoRepeat) {
        return;
    }
    const bool autoScrolling = engine_.IsAutoScrolling();
    switch (key) {
    case kPageUpKey:
    case kPageDownKey:
        // The page keys and the left and right keys share the scroll3 option, so changing it
        // alters both.
        engine_.Scroll(options.scroll3, key == kPageDownKey ? 1 : -1);
        break;
    case platform::kVkLeft:
    case platform::kVkRight:
    case platform::kVkUp:
    case platform::kVkDown: {
        // While auto scrolling they set its pace; otherwise left and right scroll by "Scroll3",
        // up and down by "ScrollPageKey".
        const bool forward = key == platform::kVkRight || key == platform::kVkDown;
        if (autoScrolling) {
            engine_.StepAutoScrollRate(forward);
        } else {
            const bool sideways = key == platform::kVkLeft || key == platform::kVkRight;
            engine_.Scroll(sideways ? options.scroll3 : options.scrollPageKey, forward ? 1 : -1);
        }
        break;
    }
    case kQuitKeyX:
    case kQuitKeyF9:
        frame_.close();
        break;
    case platform::kVkAction:
        // With no centre action set, 0, the flag stays off and the next key is not held up.
        centrePending_ = options.shortcutCenterButton != 0;
        break;
    default:
        break;
    }
}

void CKelvoranderView::keyReleaseEvent(QKeyEvent* event) {
    pen_.Disarm();
    const std::uint16_t key = VirtualKeyOfEvent(*event);
    const EngineOptions& options = engine_.Options();
    // A soft key with nothing bound, 0, falls through to the last branch and reaches the panels as
    // a plain release. A bound one runs its action and the panels do not see the release.
    if (key == kLeftSoftKey && options.shortcutLeftSoftKey != 0) {
        PostHotKeyAction(options.shortcutLeftSoftKey);
    } else if (key == kRightSoftKey && options.shortcutRightSoftKey != 0) {
        PostHotKeyAction(options.shortcutRightSoftKey);
    } else if (const std::uint16_t action = ShortcutOfButton(options, key); action != 0) {
        // A bound hardware button: its action on release, the release itself swallowed.
        if (!event->isAutoRepeat()) {
            PostHotKeyAction(action);
        }
    } else if (key != 0) {
        // Translated in the same way as the press, so the panels can match the two.
        KeyRecord record{keys_.Translate(key), false, true, event->isAutoRepeat(), false};
        if (PanelStack* panels = engine_.Panels()) {
            panels->Key(record);
        }
    }
}

// Tells whether the character was used. The panels come first, then the user's shortcuts, then the
// fixed letters, so a shortcut on s hides the built-in command 2798.
bool CKelvoranderView::OnChar(char32_t character) {
    pen_.Disarm();
    // The key record holds 16 bits; 0x1F600 would be cut down to 0xF600, another character.
    if (character > 0xFFFF) {
        return false;
    }
    const auto code = static_cast<std::uint16_t>(character);
    KeyRecord record{code, false, false, false, true};
    if (PanelStack* panels = engine_.Panels(); panels != nullptr && panels->Key(record)) {
        return true;
    }
    if (code >= 32 && code <= 126 && engine_.Shortcuts().RunKey(code, this)) {
        return true;
    }
    switch (code) {
    case 's':
    case 'S':
        PostCommand(2798);
        return true;
    case 't':
    case 'T':
        PostCommand(2910);
        return true;
    // Case matters for this letter only: w shows one pane more, W one pane fewer (see CmdPanes).
    case 'w':
        PostCommand(2833);
        return true;
    case 'W':
        PostCommand(2873);
        return true;
    case 'h':
    case 'H':
        // The current highlight colour on the selection.
        engine_.ApplyHighlight();
        engine_.RefreshPanes(-1, true);
        return true;
    default:
        return false;
    }
}

void CKelvoranderView::PostHotKeyAction(int action) {
    // Zero stands for no action, and the number comes from the options, so it is checked before
    // the table is read. With a count of 10, the numbers 1 to 9 are valid.
    if (action > 0 && action < HotKeyActionCount()) {
        PostCommand(HotKeyActionCommand(action));
    }
}

// ---- Full screen -----------------------------------------------------------------------------

void CKelvoranderView::OnToggleFullScreen(std::uint16_t) {
    pen_.Disarm();
    if (!FullScreen()) {
        frame_.ShowCommandBar(false);
        frame_.showFullScreen();
        fullScreen_ = 1;
    } else {
        frame_.showNormal();
        frame_.ShowCommandBar(true);
        fullScreen_ = 0;
        // Only leaving full screen runs a refresh; it fits the command bar to the document's mode
        // again and redraws the panes.
        OnRefreshView();
    }
}

// ---- The shell's services --------------------------------------------------------------------

void CKelvoranderView::OpenModuleByName(std::string_view name, int flag) {
    OpenModule(std::string(name), flag != 0);
}

// Returns 1 when the module was opened and -1 when no file was found. The base name is tried as it
// is, then with "_nt" and "_ot", so "KJV" can open KJV_nt when there is no plain KJV. A tail after
// '#' or '@' plays no part in the search for the file.
int CKelvoranderView::OpenModule(std::string name, bool showMessage) {
    const ModuleNameTail split = SplitModuleName(name);
    int width = 0;
    int height = 0;
    // A module that has a screen size goes to pane 0, any other to the current pane. Only the
    // answer counts here; the two sizes are not used further.
    const int pane = GetScreenModuleSize(split.base, &width, &height) ? 0 : engine_.CurrentPaneIndex();
    std::string path;
    for (const std::string_view suffix : {"", "_nt", "_ot"}) {
        std::string candidate;
        PdbFile::ResolveModulePath(candidate, std::string(split.base) + std::string(suffix), "",
                                   engine_.DatabaseDir());
        // A resolved path alone is not enough, the file has to exist as well; the first suffix
        // that passes wins.
        if (!candidate.empty() && ModuleDocument::PathExists(candidate)) {
            path = candidate;
            break;
        }
    }
    if (path.empty()) {
        if (showMessage) {
            std::string shown;
            PdbFile::ResolveModulePath(shown, split.base, "*", engine_.DatabaseDir());
            engine_.ShowMessageBox(shown + std::string(kNotFoundText) + engine_.DownloadAddress() +
                                       " for more bible databases.",
                                   kNotFoundCaption);
        }
        return -1;
    }
    engine_.OpenDocument(pane, path, 0, true);
    if (split.separator == '#') {
        const std::array<std::uint16_t, 3> verse = VerseOfTail(split.tail);
        // The verse is stored and the jump posted, so it happens after the current event, when the
        // document is already open.
        engine_.SetPendingVerse(verse[0], verse[1], verse[2]);
        PostCommand(ReaderEngine::kGoToPendingVerseCommand);
    } else if (split.separator == '@') {
        NotAvailable("Go to entry");
    }
    return 1;
}

void CKelvoranderView::OpenUrl(std::string_view address) {
    // openUrl hands an address to whatever program the desktop has for it, so the kind of address
    // is checked before that.
    if (!platform::IsOpenableAddress(address)) {
        ShowError("Only web (http, https) and mail (mailto) addresses are opened: " +
                  std::string(address));
        return;
    }
    // The address is in the device code page and must become UTF-16 first. Strict mode rejects a
    // malformed address instead of repairing it.
    const QUrl url(QString::fromStdU16String(platform::CharToWide(address)), QUrl::StrictMode);
    if (!url.isValid() || !QDesktopServices::openUrl(url)) {
        ShowError("Unknown URL error");
    }
}

void CKelvoranderView::PlayVideoFile(std::string_view name) {
    // Without a host there is no list of library files, and every name ends as not found.
    FileEnumerator* library = engine_.Host() != nullptr ? engine_.Host()->GetFileEnumerator() : nullptr;
    const std::optional<std::string> folder =
        library != nullptr ? library->FindByName(name) : std::nullopt;
    // Only a file of the module folders, by its bare name.
    if (!folder || name.find_first_of("\\/") != std::string_view::npos) {
        ShowError("The specified file was not found.");
        return;
    }
    // Nothing is put between the two parts, so the folder has to end with its separator.
    const std::string file = *folder + std::string(name);
    if (engine_.Options().mediaPlayer != 0) {
        const int error = platform::CurrentProcessLauncher().Start(kWindowsMediaPlayer, {file});
        if (error != 0) {
            ShowError(error == platform::ProcessLauncher::kFileNotFound
                          ? "The specified file was not found."
                          : kMediaErrorText);
        }
        return;
    }
    // The desktop knows nothing of device paths, so the file is first mapped to its place under
    // the device root.
    const std::optional<std::filesystem::path> host = platform::CurrentDeviceRoot().FindExisting(file);
    if (!host || !QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(host->string())))) {
        ShowError(!host ? "The specified file was not found." : kMediaErrorText);
    }
}

// The script menus live in the frame, and the calls from here to AddScriptMenuBarItem only pass
// the request on. A chosen item comes back as a command through CmdScriptMenuItem.
void CKelvoranderView::RunCommandFile(std::string_view name) { frame_.RunCommandFile(name); }
void CKelvoranderView::DeleteScriptMenus() { frame_.DeleteScriptMenus(); }
void CKelvoranderView::AddScriptMenuSeparator() { frame_.AddScriptMenuSeparator(); }
void CKelvoranderView::AddScriptMenu(std::string_view title) { frame_.AddScriptMenu(title); }
void CKelvoranderView::AddScriptPopupItem(std::string_view label, std::string_view line) {
    frame_.AddScriptPopupItem(label, line);
}
void CKelvoranderView::AddScriptMenuBarItem(std::string_view label, std::string_view line) {
    frame_.AddScriptMenuBarItem(label, line);
}

void CKelvoranderView::InitLibraryFolders() {
    // The library lists the data folder and the root.
    ModuleFolderList& folders = ModuleFolderList::Instance();
    if (const std::string folder = GetDataFolder(); !folder.empty()) {
        // AddIfMissing matters because a failed start-up brings the next refresh here again; the
        // folders are then not listed twice.
        folders.AddIfMissing(folder);
    }
    folders.AddIfMissing("\\");
}

// Brings the data folder into one form, makes it when missing and stores the result in the
// options. "\Data\\Books" becomes "/Data/Books/". When the path cannot be split or a folder cannot
// be made, the text is returned without the closing slash being ensured, and the stored option is
// left as it was.
std::string CKelvoranderView::GetDataFolder() {
    MainOptions& main = engine_.Main();
    if (main.dbDir.empty()) {
        main.dbDir = std::string(ReaderFolders::kDefaultDataFolder).substr(0, 260);
    }
    std::string folder;
    for (const char c : main.dbDir) {
        const char slash = c == '\\' ? '/' : c;
        // A slash right after another slash is dropped.
        if (!(slash == '/' && !folder.empty() && folder.back() == '/')) {
            folder += slash;
        }
    }
    // A missing folder is made, with any folder on its way (the device root may be new).
    const platform::DeviceRoot& root = platform::CurrentDeviceRoot();
    const std::optional<std::vector<std::string>> parts = platform::SplitDevicePath(folder);
    if (!parts) {
        return folder;
    }
    std::string made;
    // create_directory makes one level only, so the path is walked from the top: for "/Data/Books"
    // first "/Data", then "/Data/Books".
    for (const std::string& part : *parts) {
        made += '/' + part;
        if (root.FindExisting(made)) {
            continue;
        }
        std::error_code error;
        const std::optional<std::filesystem::path> host = root.MapForCreate(made);
        if (!host || !std::filesystem::create_directory(*host, error)) {
            return folder;
        }
    }
    // The closing slash lets a file name be appended directly.
    if (folder.empty() || folder.back() != '/') {
        folder += '/';
    }
    main.dbDir = folder;
    return folder;
}

// ---- Handlers ----------------------------------------------------------------------------------

void CKelvoranderView::CmdGoToPendingVerse(std::uint16_t) { engine_.GoToPendingVerse(); }

void CKelvoranderView::CmdStep(std::uint16_t command) {
    PaneStepping* stepping = engine_.Stepping();
    if (stepping == nullptr) {
        // The number came here through the command table, so the lookup finds its entry again.
        NotAvailable(FindCommand(command)->label);
        return;
    }
    // 2125/2126 a verse, 2127/2128 a chapter, 2129/2130 a book; the first of each pair goes back.
    const int count = (command - 2125) % 2 == 0 ? -1 : 1;
    // For 2127 the difference to 2125 is 2, an even number, so the count is -1: one chapter back.
    // 2128 gives 3 and goes one chapter on.
    if (command <= 2126) {
        stepping->StepEntry(count);
    } else if (command <= 2128) {
        stepping->StepChapter(count);
    } else {
        stepping->StepBook(count);
    }
}

void CKelvoranderView::CmdPage(std::uint16_t command) {
    engine_.Step(ReaderEngine::kStepPages, command == 2132);
}

void CKelvoranderView::CmdScrollLine(std::uint16_t command) {
    engine_.Scroll(engine_.Options().scroll4, command == 2872 ? 1 : -1);
}

void CKelvoranderView::CmdGoToTop(std::uint16_t) { engine_.RunDictionaryInput("", true); }

void CKelvoranderView::CmdHistoryMenu(std::uint16_t) { engine_.ShowHistoryMenu(); }

void CKelvoranderView::CmdBookmarks(std::uint16_t) {
    // The host lives on the stack, so the menu must be finished with it when ShowBookmarkMenu
    // returns.
    ViewBookmarkMenuHost host(*this, engine_);
    engine_.ShowBookmarkMenu(host);
}

void CKelvoranderView::CmdHistoryForAllWindows(std::uint16_t) {
    engine_.ShowMessage(0, HistoryForAllWindowsText(), "History for all windows...");
}

// Lists every pane slot, also those without history. Pane 0 with entries A and B gives "Window
// idx: 0  A", then "  B" on a line of its own and two empty lines.
std::string CKelvoranderView::HistoryForAllWindowsText() {
    std::string text;
    for (int pane = 0; pane < ReaderEngine::kPaneSlots; ++pane) {
        text += "Window idx: " + std::to_string(pane);
        for (const std::string& entry : engine_.GetHistoryItems(pane)) {
            text += "  " + entry + "\n";
        }
        text += "\n\n";
    }
    return text;
}

void CKelvoranderView::CmdHomeScreen(std::uint16_t) { engine_.ShowHomeScreen(); }

void CKelvoranderView::CmdFollowLink(std::uint16_t) { engine_.FollowLink(); }

void CKelvoranderView::CmdMap(std::uint16_t command) {
    // In the order of their ids, from Zoom In.
    static constexpr void (ReaderEngine::*kMapCommands[])() = {
        &ReaderEngine::MapZoomIn,    &ReaderEngine::MapZoomOut,      &ReaderEngine::MapMoveLeft,
        &ReaderEngine::MapMoveRight, &ReaderEngine::MapMoveUp,       &ReaderEngine::MapMoveDown,
        &ReaderEngine::MapMoreCities, &ReaderEngine::MapToggleRivers, &ReaderEngine::MapShowJerusalem,
    };
    const std::size_t index = static_cast<std::size_t>(command - ReaderEngine::kMapZoomInCommand);
    // A number below the first id would wrap to a huge index, so both ends are tested. The table
    // has to keep the order of the ids: the first id plus 2 is MapMoveLeft.
    if (command >= ReaderEngine::kMapZoomInCommand && index < std::size(kMapCommands)) {
        (engine_.*kMapCommands[index])();
    }
}

void CKelvoranderView::CmdPanes(std::uint16_t command) {
    switch (command) {
    case 2833:
        engine_.ChangeVisiblePaneCount(1);
        break;
    case 2873:
        engine_.ChangeVisiblePaneCount(-1);
        break;
    case 2834:
        engine_.ToggleMaximizedPane();
        break;
    default:
        // Any other number the command table sends here moves to the next pane.
        engine_.ActivateNextPane();
        break;
    }
    InvalidateAndRefresh();
}

void CKelvoranderView::CmdToggleTabs(std::uint16_t) { engine_.ToggleTabs(); }

void CKelvoranderView::CmdToggleStrongs(std::uint16_t) {
    engine_.ToggleStrongs();
    // Has to follow the toggle, so that the new layout sees the changed setting.
    engine_.RelayoutStrongsPanes();
}

void CKelvoranderView::CmdToggleAutoScroll(std::uint16_t) { engine_.ToggleAutoScroll(); }

void CKelvoranderView::CmdCopy(std::uint16_t) { engine_.CopySelection(); }

void CKelvoranderView::CmdHighlight(std::uint16_t command) { engine_.RunHighlightCommand(command); }

void CKelvoranderView::CmdSearch(std::uint16_t command) {
    constexpr std::string_view kNotSearchable = "Searching is not supported for this database.";
    // Before the search dialog the refresh is kept back while the document is checked.
    engine_.SetRefreshSuppressed(command != 2134);
    const bool agreed = engine_.PrepareSearch();
    // Lifted before any of the returns below; left on, it would keep back later refreshes.
    engine_.SetRefreshSuppressed(false);
    if (!agreed) {
        return;
    }
    if (!engine_.CanSearch()) {
        engine_.ShowMessage(0, kNotSearchable, "");
        return;
    }
    // The search dialog and the searches it starts are not in the program yet.
    NotAvailable(FindCommand(command)->label);
}

void CKelvoranderView::CmdOpenBible(std::uint16_t) {
    for (const std::string_view name : kBibleNames) {
        // Asked without a message, so missing modules are passed over silently; when none is found
        // nothing changes.
        if (OpenModule(std::string(name), false) == 1) {
            return;
        }
    }
}

void CKelvoranderView::CmdLoadDefaultBible(std::uint16_t) {
    // Goes through the interpreter, so it behaves like the same line in a command file.
    engine_.Interpreter().Execute("load bible " + std::string(kDefaultBible));
}

void CKelvoranderView::CmdLoadVideo(std::uint16_t) {
    engine_.Interpreter().Execute("load video FileName");
}

void CKelvoranderView::CmdDocumentChooser(std::uint16_t command) {
    // A second chooser command that arrives while a chooser is still open is dropped. All branches
    // below therefore have to reach the last line; an early return would block the chooser from
    // then on.
    if (choosing_) {
        return;
    }
    choosing_ = true;
    // 7802 gives mode 1, 10123 gives 2 and 10124 gives 3.
    const int mode = command == 7802 ? 1 : command - 10123 + 2;
    const int kind = engine_.CurrentPaneKind();
    ModuleDocument* document = engine_.CurrentDocument();
    // The test does the work itself: true means the dictionary input has handled the command. An
    // e-book pane of the chooser kind skips it.
    if (kind != kPaneChooserEBook && engine_.RunDictionaryInput({}, false)) {
        // A dictionary's chooser is its word input.
    } else if (kind == kPaneReferenceEntry) {
        NotAvailable("Reference Chooser");
    } else if (document != nullptr && document->IsDatedModule()) {
        NotAvailable("Date Chooser");
    } else if (document != nullptr) {
        std::array<std::uint16_t, 4> counts{};
        // The counts mean something only when GetTocCounts succeeds; a table of contents then
        // exists if either of the first two is set.
        const bool contents = document->GetTocCounts(counts) && (counts[1] > 0 || counts[0] != 0);
        const bool verses =
            kind == kPaneVerseText || kind == kPaneVerseEBook || kind == kPaneChooserEBook;
        // Without contents the pane must show verses, and an e-book must also be navigable by
        // verse or indexed by verse. A document with contents goes to ShowVerseChooser whatever
        // the verse chooser option says.
        if (!contents && (!verses || (document->IsEBook() && !document->IsVerseNavigable() &&
                                      !document->IsIndexedVerseBook()))) {
            engine_.ShowMessage(0, "There is no document chooser available for this database.",
                                "Kelvor+");
        } else if (!contents && engine_.Options().verseChooserType != 0) {
            NotAvailable("Verse Chooser dialog");
        } else {
            engine_.ShowVerseChooser(nullptr, mode, 0, 0, 0);
        }
    }
    choosing_ = false;
}

void CKelvoranderView::CmdChapterAudio(std::uint16_t) {
    // Taken from slot 0 whichever pane is active. A saved book or chapter of 0 counts as 1.
    const std::array<std::uint16_t, 3>& saved = engine_.Slot(0).savedVerse;
    const std::uint16_t book = saved[0] != 0 ? saved[0] : 1;
    const std::uint16_t chapter = saved[1] != 0 ? saved[1] : 1;
    // Book 1, chapter 3 gives "Genesis 03.wav". The fixed 0 fits because only chapters 1 to 6 get
    // here; anything else plays "Genesis 01.wav".
    const std::string file = book == 1 && chapter >= 1 && chapter <= 6
                                 ? "Genesis 0" + std::to_string(chapter) + ".wav"
                                 : std::string("Genesis 01.wav");
    std::string path;
    if (!PdbFile::ResolveModulePath(path, file, "", engine_.DatabaseDir())) {
        ShowError("The specified file was not found.");
        return;
    }
    const std::optional<std::filesystem::path> host = platform::CurrentDeviceRoot().FindExisting(path);
    if (!host || !QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(host->string())))) {
        ShowError(kMediaErrorText);
    }
}

void CKelvoranderView::CmdToggleNotesSetting(std::uint16_t command) {
    EngineOptions& options = engine_.Options();
    // A reference into the engine's options, so the toggle changes the setting in place. Any value
    // other than 0 turns to 0.
    std::uint16_t& setting = command == 2112 ? options.showPublishersNotes : options.supportNotesIndicator;
    setting = setting != 0 ? 0 : 1;
    engine_.RefreshPanes(-1, true);
}

void CKelvoranderView::CmdToolbarChanged(std::uint16_t) {
    // The document's mode need not have changed, so the rebuild is asked for before switching to
    // it.
    frame_.ForceCommandBarRebuild();
    frame_.SwitchCommandBar(engine_.DocumentMode());
}

void CKelvoranderView::CmdMediaBarNext(std::uint16_t command) {
    // The command may have been posted, and the bar can be gone by the time it arrives.
    if (MediaControlBar* bar = engine_.MediaBar()) {
        // A clip that ran to its end is stopped before the next one starts; the other commands go
        // straight to the next file.
        if (command == OggClipPlayer::kClipEndedCommand) {
            bar->StopAndPlayNext();
        } else {
            bar->PlayNextFile();
        }
    }
}

void CKelvoranderView::CmdScriptMenuItem(std::uint16_t command) { frame_.RunScriptMenuItem(command); }

}  // namespace kel::shell
