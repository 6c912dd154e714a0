// ToolbarHost: what the tool bar asks of the reader engine and its shell beyond the commands it
// posts to the view: whether the engine is auto scrolling, the current document's short title,
// and closing the main window (the "Exit" button). The engine implements it; a test records.
#pragma once

#include <string>

namespace kel {

class ToolbarHost {
public:
    virtual ~ToolbarHost() = default;

    virtual bool IsAutoScrolling() = 0;
    // The short title of the current document (8-bit text; empty without one).
    virtual std::string DocumentTitle() = 0;
    // Asks the main window to close, as WM_CLOSE does.
    virtual void CloseMainWindow() = 0;
};

}  // namespace kel
