// MapHost: what a map view asks of the reader engine that owns it: where reports go, the colour
// table, the program-wide map settings, the graphics device drawing goes through now and the
// screen's dots per inch, and the redraw of the panes and the caption refresh that follow a
// change of view. The engine implements it; modtool and the tests give their own.
#pragma once

namespace kel {

class ColorTable;
class GraphicsDevice;
class Reporter;
struct MapSettings;

class MapHost {
public:
    virtual ~MapHost() = default;

    virtual Reporter& Reports() = 0;
    virtual ColorTable& Colors() = 0;
    virtual MapSettings& Settings() = 0;
    // The device the map is drawn through; null when there is none.
    virtual GraphicsDevice* Device() = 0;
    virtual int Dpi() const = 0;
    // A changed view while the device draws into a back buffer: the panes are drawn again.
    virtual void RedrawPanes() = 0;
    // After a zoom: the caption (which shows the view's width) is rebuilt.
    virtual void PostRefresh() = 0;
};

}  // namespace kel
