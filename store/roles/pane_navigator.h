// PaneNavigator: what the lower layers ask the engine to do with its panes: open and close
// documents, show verses and records, record history, redraw. A reader without panes does
// nothing (and opens nothing).
#pragma once

#include <cstdint>
#include <string_view>

namespace kel {

class DocumentLocation;

class PaneNavigator {
public:
    virtual ~PaneNavigator() = default;

    // Opens a module or media file in a pane (-1: the current one) and keeps the verse shown when
    // the new document has it; the engine's result (0: nothing opened).
    virtual int OpenDocument(int, std::string_view, std::uint32_t, bool) { return 0; }
    // Closes the module (a path or a name) in every pane that shows it.
    virtual void CloseDocumentByName(std::string_view) {}
    // Shows a verse, or a record and offset of a pane's document (-1: the current pane), with
    // history.
    virtual void GoToVerse(std::uint16_t, std::uint16_t, std::uint16_t) {}
    virtual void GoToRecordOffset(std::uint16_t, std::uint16_t, int) {}
    // Shows a verse in the current verse, e-book or dated pane (opening the part file that holds
    // the book when needed) without recording history.
    virtual void ShowVerse(std::uint16_t, std::uint16_t, std::uint16_t) {}
    // Moves a pane (-1: the current one) to a record and offset of its document and redraws it.
    virtual void ShowRecord(int, std::uint16_t, std::uint16_t) {}
    // The current pane shows a reference entry: its text view takes the scroll position and is
    // redrawn.
    virtual void ScrollReferenceEntry(std::uint32_t) {}
    // Marks the panes' container and the root widget for redrawing and redraws the root widget.
    virtual void RedrawScreen() {}
    // Makes the current pane (every pane with all set) read its text again.
    virtual void ResetPaneContent(bool) {}
    // Applies the pane's scroll overlap setting to its text view (pane 0 to 5; others nothing).
    virtual void ApplyScrollOverlap(int) {}
    // Appends a location to the history lists of a pane (-1 the current one).
    virtual void RecordHistory(int, const DocumentLocation&) {}
    // Rebuilds caption, command bar and panes.
    virtual void PostRefresh() {}
};

}  // namespace kel
