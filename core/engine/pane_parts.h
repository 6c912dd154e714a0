// What the engine asks of the parts of its reading screen that other layers make: the pane
// container and its document panes (each with a text view), pane stepping, the script
// sequencer and the self-test driver. Each is a small interface the layer that makes it
// implements; until one is given to the engine, what needs it does nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

namespace kel {

class ContentSource;
class LinkTarget;
class ModuleDocument;
class Widget;
class DocumentPaneView;

// What a pane's notice of a moved position (code 5000) carries.
struct PanePositionNotice {
    DocumentPaneView* pane = nullptr;
    const LinkTarget* position = nullptr;
};

// One pane of the reading screen: a document pane with its text view.
class DocumentPaneView {
public:
    virtual ~DocumentPaneView() = default;

    // The pane as a widget of the screen.
    virtual Widget& AsWidget() = 0;
    virtual void ShowPane(bool visible) = 0;
    virtual void ShowSeparator(bool show) = 0;
    virtual void SetBorderInset(int inset) = 0;
    virtual void ShowScrollBar(bool show) = 0;
    // Shows the document from its current place; null shows nothing.
    virtual void ShowDocument(ModuleDocument* document) = 0;
    // Shows the mark-up text of an empty pane.
    virtual void ShowHintText(std::string_view markup) = 0;
    // The text view reads its page again at its place and redraws.
    virtual void ReloadPage() = 0;
    // The text view forgets its selection.
    virtual void ClearSelection() = 0;
    // Shows a content source (not owned; null shows nothing): paint draws at once, reload reads
    // the page at the text view's position.
    virtual void SetContentSource(ContentSource* source, bool paint, bool reload) = 0;
    // Moves the text view to a position; refresh asks the engine for a refresh, notify tells the
    // pane's listeners (code 5000).
    virtual void GoToPosition(const LinkTarget& target, bool refresh, bool notify) = 0;
    // The pane fills the reading area without bars and margin; off restores them.
    virtual void SetMaximized(bool on) = 0;
    // Auto scrolling, driven by the view's pen timer through the widgets' ticks: the speed in
    // ticks per pixel; stopping answers whether a scroll ran.
    virtual void StartAutoScroll() = 0;
    virtual bool StopAutoScroll() = 0;
    virtual bool IsAutoScrolling() const = 0;
    virtual void SetAutoScrollSpeed(int ticks) = 0;
};

// The container of the panes (the split container): it makes and deletes them and keeps which
// one is active.
class PaneContainer {
public:
    virtual ~PaneContainer() = default;

    // The container as a widget of the screen.
    virtual Widget& AsWidget() = 0;
    // A new pane after the given one (null: first); null when it cannot be made.
    virtual DocumentPaneView* AddPane(DocumentPaneView* after) = 0;
    virtual void RemovePane(DocumentPaneView* pane) = 0;
    virtual DocumentPaneView* ActivePane() = 0;
    virtual void SetActivePane(DocumentPaneView* pane) = 0;
    // 0 none, 1 small, 2 large.
    virtual void SetScrollBarMode(int mode) = 0;
    // The side of the panes' scroll bars: 0 left, 1 right.
    virtual void SetScrollBarSide(int side) = 0;
};

// Makes the pane container on the root widget at start-up.
class PaneContainerFactory {
public:
    virtual ~PaneContainerFactory() = default;
    // The engine owns the container and deletes it before the root.
    virtual std::unique_ptr<PaneContainer> MakeContainer(Widget& root) = 0;
};

// Stepping a pane through its document (the command language's "scroll" and "find").
class PaneStepping {
public:
    virtual ~PaneStepping() = default;
    // count below 1: the previous book, else the next one.
    virtual void StepBook(int count) = 0;
    // count chapters forward (negative: back), across books.
    virtual void StepChapter(int count) = 0;
    // One entry (a verse in a Bible pane): count below 1 back, else forward.
    virtual void StepEntry(int count) = 0;
    // One row: count below 1 back, else forward.
    virtual void StepRow(int count) = 0;
    // Shows the engine's pending verse in the current pane.
    virtual void GoToPendingVerse() = 0;
};

// The script sequencer of the command language's "Seq" commands.
class ScriptRunner {
public:
    virtual ~ScriptRunner() = default;
    virtual void Start(std::string_view fileName) = 0;
    virtual void Stop() = 0;
    virtual void Reset() = 0;
    virtual void SetInterval(int milliseconds) = 0;
    virtual void GoToLine(int line) = 0;
};

// The content screens: the multimedia line's popups.
class ContentScreens {
public:
    static constexpr int kVideoTourPopup = 1;
    static constexpr int kAnimationPopup = 2;
    virtual ~ContentScreens() = default;
    virtual void ShowPopup(int kind) = 0;
};

// The self-test driver of the "test" keyword.
class SelfTestRunner {
public:
    virtual ~SelfTestRunner() = default;
    virtual void Start(std::string_view testName) = 0;
};

}  // namespace kel
