// ScreenHost: what the controls of the reading screen ask of the reader engine that owns them:
// its root widget and panel stack, laying out and drawing the panes again, the current location
// for the reference button, and the parts of the screen where the context gesture is not offered.
// The engine implements it; a test passes a recording fake.
#pragma once

#include <string>

namespace kel {

class PanelStack;
class Widget;

// The caption text of the current location, and whether it is a reference that may be shown in
// parts (book, chapter and verse).
struct LocationText {
    std::string text;
    bool splittable = false;
};

class ScreenHost {
public:
    // The document mode of a map pane.
    static constexpr int kMapMode = 6;

    virtual ~ScreenHost() = default;

    // The root widget that holds the bars and the panes, and the stack of screen panels; null
    // before the engine has made them.
    virtual Widget* MainContainer() = 0;
    virtual PanelStack* Panels() = 0;
    // While the engine builds its first screen, a panel pushed on the stack is not drawn yet.
    virtual bool BuildingFirstScreen() const = 0;

    // The visible panes are laid out in the split container again, and drawn again.
    virtual void LayoutPanes() = 0;
    virtual void RedrawPanes() = 0;
    // A button's hint was drawn straight onto the window over the panes: the first pane (with
    // its map) and then every pane are drawn again, which takes the hint away.
    virtual void RedrawPanesOverHint() = 0;
    // The tool bar takes the current location and document title again (its panel was opened).
    virtual void RefreshToolbarLabels() = 0;

    // The current pane's location text, its document mode (0 to 7; kMapMode for a map) and the
    // width of the map area it shows ("12 Km"; empty without a map extent).
    virtual LocationText CurrentLocation() = 0;
    virtual int DocumentMode() = 0;
    virtual std::string MapWidthText() = 0;

    // Where the context gesture is not offered: the media bar's area, the tool bar's panel and
    // the panel that holds the tab bar; null when the screen has none.
    virtual Widget* MediaArea() = 0;
    virtual Widget* ToolbarPanel() = 0;
    virtual Widget* TabBarPanel() = 0;
};

}  // namespace kel
