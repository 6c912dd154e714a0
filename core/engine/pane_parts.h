// What the engine asks of the parts of its reading screen that other layers make: the pane
// container and its document panes (each with a text view), pane stepping, the script
// sequencer and the self-test driver. Each is a small interface the layer that makes it
// implements; until one is given to the engine, what needs it does nothing.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "store/link_target.h"
#include "store/message_log.h"

namespace kel {

class ContentSource;
class LinkTarget;
class MapView;
class ModuleDocument;
class StyleSheet;
class Widget;
class DocumentPaneView;

// What a pane's notice of a moved position (code 5000) carries.
struct PanePositionNotice {
    DocumentPaneView* pane = nullptr;
    const LinkTarget* position = nullptr;
};

// The text of the line under a point of a pane and that line's position (kind -1 when there is
// no line there).
struct PanePointText {
    std::string text;
    LinkTarget position;
};

// Where a pane's selection starts and ends: the positions of its first and last lines and the
// text offsets of those lines.
struct PaneSelection {
    LinkTarget first;
    LinkTarget last;
    std::uint16_t firstOffset = 0;
    std::uint16_t lastOffset = 0;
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
    // Shows the mark-up text of an empty pane.
    virtual void ShowHintText(std::string_view markup) = 0;
    // The text view reads its page again at its place and redraws.
    virtual void ReloadPage() = 0;
    // The text view forgets its selection.
    virtual void ClearSelection() = 0;

    // Display: the text view's style sheet (null when the pane has none); the pane's text and
    // background colours (device colours), which its vertical scroll bar takes too; the
    // underline of a link kind's style.
    virtual StyleSheet* Styles() = 0;
    virtual void SetColors(std::uint32_t text, std::uint32_t back) = 0;
    virtual void SetLinkUnderline(std::int32_t kind, bool on) = 0;
    // The text source forgets its cached page, so the text is read again when next drawn.
    virtual void ForgetPage() = 0;
    // A map pane opens its map again and marks it for drawing.
    virtual void ReopenMap() = 0;

    // The selection's text as the text view reads it: at most the buffer's size less one
    // characters and a NUL; the characters written. Its place; false without a selection.
    virtual std::size_t GetSelectedText(std::span<char> buffer) = 0;
    virtual bool GetSelection(PaneSelection& selection) = 0;

    // Auto scrolling: the pane draws the text into the engine's off-screen buffer and moves a
    // window of it one pixel every so many timer ticks. Start reports itself why it cannot
    // (a map, a maximised pane); Stop is true when it stopped a running scroll.
    virtual void StartAutoScroll() = 0;
    virtual bool StopAutoScroll() = 0;
    virtual bool IsAutoScrolling() const = 0;
    virtual void SetAutoScrollSpeed(int ticksPerPixel) = 0;
    // The text source the pane shows (not owned; null: none): text, or the map of a map
    // module's source. With reload the page is read again and drawn.
    virtual void SetContentSource(ContentSource* source, bool reload) = 0;
    virtual ContentSource* GetContentSource() const = 0;
    // The text view shows a position (a verse, a record and offset...) from its top line; with
    // refresh the engine is asked for a refresh, with notify the pane's listeners hear of the
    // move (code 5000).
    virtual void GoToPosition(const LinkTarget& target, bool refresh, bool notify) = 0;
    // The position of the text view's top line; a record position cut to its record's own
    // offsets when asked. Kind -1 without a source.
    virtual LinkTarget TextPosition(bool cutToRecord) const = 0;
    // The text view scrolls by one unit: 1 and 2 rows, 3 and 4 pages, 5 entries. False when it
    // did not move.
    virtual bool ScrollText(int unit, bool forward) = 0;
    // The pane's map view, which shows the map of a map module's source; null when it has none.
    virtual MapView* GetMapView() = 0;
    // The first pair of step buttons of the vertical scroll bar.
    virtual void ShowStepButtons(bool show) = 0;
    virtual void SetRightToLeft(bool on) = 0;
    // The text of the drawn line (not a picture) under the point and its position, for the
    // word menu.
    virtual PanePointText TextAtPoint(int x, int y) = 0;
    // The text view marks the line of the next tapped link before the link is followed.
    virtual void ClearSkipLinkMark() = 0;
    // The pane fills the reading area without bars and margin; off restores them.
    virtual void SetMaximized(bool on) = 0;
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

// A media clip the engine hands to the media bar instead of opening it in a pane.
struct MediaClip {
    // The clip file's path.
    std::string path;
    // Plain clips: the library's title and the byte offset of the sound in the file.
    std::string title;
    std::uint32_t dataOffset = 0;
    // A clip with verse positions is bound at the current pane's verse (none: no position).
    bool versePositions = false;
    std::optional<std::array<std::uint16_t, 3>> verse;
};

// The media bar as the engine plays clips in it.
class MediaClipHost {
public:
    virtual ~MediaClipHost() = default;
    // Shows the bar, stops what it plays, binds the clip and plays it.
    virtual void PlayClip(const MediaClip& clip) = 0;
};

// The script sequencer of the command language's "Seq" commands.
class ScriptRunner {
public:
    virtual ~ScriptRunner() = default;
    // Starts a script (nested in the running one): 0, or -1 when no further one can be nested.
    virtual int Start(std::string_view fileName) = 0;
    // Ends the current script; the one that started it goes on with its next line.
    virtual void Stop() = 0;
    // Ends every script (before a search, for one).
    virtual void StopAll() = 0;
    // The current script starts again at its first line.
    virtual void Reset() = 0;
    virtual void SetInterval(int milliseconds) = 0;
    // The next line run is line + 1.
    virtual void GoToLine(int line) = 0;
    // The running script's path and the number of its line now running; none when none runs.
    virtual std::optional<ScriptPosition> CurrentScript() const = 0;
};

// The content screens: the multimedia line's popups.
class ContentScreens {
public:
    static constexpr int kVideoTourPopup = 1;
    static constexpr int kAnimationPopup = 2;
    virtual ~ContentScreens() = default;
    virtual void ShowPopup(int kind) = 0;
};

// The verse chooser grid of the text view layer, shown over the reading screen on the panel
// stack.
class VerseChooser {
public:
    virtual ~VerseChooser() = default;
    virtual bool IsShown() const = 0;
    // Builds the grid for the document at the verse, fits it to the panel stack and shows it on
    // top.
    virtual void ShowFor(ModuleDocument& document, int argument, std::uint16_t book,
                         std::uint16_t chapter, std::uint16_t verse) = 0;
};

// The self-test driver of the "test" keyword.
class SelfTestRunner {
public:
    virtual ~SelfTestRunner() = default;
    // 1 when a test run was started, else 0.
    virtual int Start(std::string_view testName) = 0;
    // One step of the running test, called by each tick of its script frame (the frame's line
    // counts the steps from 1): true while the test has a further step.
    virtual bool Step(std::uint32_t line) = 0;
};

}  // namespace kel
