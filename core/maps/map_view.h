// MapView: one pane's view of a map module. It opens the map, keeps which part of the map's
// world is visible (the view rectangle, inclusive world units) and where on the screen it is
// drawn (the screen rectangle), converts between world units, screen pixels and degrees, zooms,
// pans, centres, finds places by name, tells the visible width in miles and has the map drawn
// (map_view_paint.cpp). Scales are 16.16 ratios (map_ratio.h).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/maps/map_ratio.h"
#include "store/map_module.h"

namespace kel {

class MapHost;
class ModuleDocument;

// An inclusive rectangle of world units or screen pixels.
struct MapRect {
    std::int32_t x0 = 0;
    std::int32_t y0 = 0;
    std::int32_t x1 = 0;
    std::int32_t y1 = 0;

    std::int32_t Width() const { return x1 - x0 + 1; }
    std::int32_t Height() const { return y1 - y0 + 1; }
    bool operator==(const MapRect&) const = default;
};

class MapView {
public:
    // The smallest view: so many world units in the shorter direction of the screen.
    static constexpr std::int32_t kMinimumViewUnits = 24;
    // GoToGeo's results.
    static constexpr int kGeoDone = 0;
    static constexpr int kGeoOutside = 1;
    static constexpr int kGeoWholeMap = 2;
    static constexpr int kGeoUnchanged = 3;
    static constexpr int kGeoNoDocument = 4;
    static constexpr int kGeoNoDescriptor = 5;
    // The found name keeps at most so many characters.
    static constexpr std::size_t kMaxFoundName = 58;
    // ZoomDefault zooms in when the world is less than this many views high.
    static constexpr std::int32_t kDefaultZoomViews = 8;

    // Without a map: a world of 16..99 both ways and the screen rectangle (16, 16, 100, 100).
    explicit MapView(MapHost& host);

    // ---- Opening -------------------------------------------------------------------------------

    // Opens the map of the document (the pane's source's): 0, or at once 0 when a map is open
    // and force is not set; MapModule's failures (-2 no document, -88, -87, -86). The whole
    // world is shown; a failure leaves no map.
    int Open(ModuleDocument* document, bool force);
    bool IsOpen() const { return map_.IsOpen(); }
    MapModule& Module() { return map_; }
    const MapModule& Module() const { return map_; }

    // ---- Geometry ------------------------------------------------------------------------------

    // Stores x0 = left, y0 = top + 1, x1 = right, y1 = bottom and the minimum view (24 units the
    // shorter way, the screen's proportions the longer); with a map open the view takes what the
    // screen shows at the current scale, about the old view's centre. 0 for a negative or empty
    // rectangle.
    int SetScreenRect(std::int32_t top, std::int32_t left, std::int32_t bottom, std::int32_t right);
    // The screen-per-world ratio: the smaller of screen width / view width and screen height /
    // view height (the larger when asked), and the world-per-screen ratio the other way.
    void RecomputeScale(bool preferLarger);
    // A view at (x, y) of the size, held between the minimum and the world and inside the world:
    // 1 when it changed.
    int SetView(std::int32_t x, std::int32_t y, std::int32_t height, std::int32_t width);
    // SetView; all four 0 show the whole world; with redraw a change is drawn.
    int SetViewRect(std::int32_t x, std::int32_t y, std::int32_t height, std::int32_t width,
                    bool redraw);
    struct ViewPlace {
        std::int32_t x = 0;
        std::int32_t y = 0;
        std::int32_t height = 0;
        std::int32_t width = 0;
        bool operator==(const ViewPlace&) const = default;
    };
    // Origin and size of the view; all 0 without a map.
    ViewPlace GetViewRect() const;
    bool IsWholeMapVisible() const;

    const MapRect& World() const { return world_; }
    const MapRect& Screen() const { return screen_; }
    const MapRect& View() const { return view_; }
    std::int32_t MinimumViewWidth() const { return minimumWidth_; }
    std::int32_t MinimumViewHeight() const { return minimumHeight_; }
    MapRatio ScreenPerWorld() const { return screenPerWorld_; }
    MapRatio WorldPerScreen() const { return worldPerScreen_; }
    // Where the view lies on the screen: its world size at the screen-per-world ratio, from the
    // screen rectangle's origin.
    MapRect ViewScreenBox() const;

    // ---- Navigation (each clears hold) ---------------------------------------------------------

    // Moves the view by (dx, dy), its size kept: whether it changed.
    bool PanBy(std::int32_t dx, std::int32_t dy);
    // Half a view down ('D'), left ('L'), right ('R') or up (any other); nothing while the whole
    // map shows. A change is drawn.
    void Pan(char direction);
    // (x, y) in the middle of the view, the view kept inside the world; a change is drawn.
    bool CenterOn(std::int32_t x, std::int32_t y);
    // Pans by the screen point's offset from the middle of the drawn view: 1 when the point lies
    // on the drawn map.
    int PanToPoint(std::int32_t screenX, std::int32_t screenY);
    // Zooms out ('-') or in (any other key) by the factor given (16.16; 0 takes MapZoomFactor's
    // step): 1 when the view changed. With redraw a change is drawn and the caption refreshed.
    int ZoomStep(char key, std::uint16_t factorWhole, std::uint16_t factorFraction, bool redraw);
    // Zooms in by 1/8 when the world is fewer than eight views high.
    void ZoomDefault();
    // The world's top-left corner, 1/n of its height and width.
    void ZoomToFraction(std::int32_t n, bool redraw);
    // The world position of a geographic one (degrees and 1/65536): none outside the map's box.
    std::optional<MapDescriptor::WorldPoint> GeoToWorld(std::int16_t latitude,
                                                        std::uint16_t latitudeFraction,
                                                        std::int16_t longitude,
                                                        std::uint16_t longitudeFraction) const;
    // Centres the view on a geographic position: kGeoDone, or kGeoNoDocument, kGeoNoDescriptor,
    // kGeoOutside, kGeoWholeMap or kGeoUnchanged without a change.
    int GoToGeo(std::int16_t latitude, std::uint16_t latitudeFraction, std::int16_t longitude,
                std::uint16_t longitudeFraction);
    // Finds the places (and, unless placesOnly, the labelled point lists) whose name holds the
    // text ignoring case: the number of matches. The one equal to it ignoring case, else the
    // first, is kept as the found place (its kind written to kind) and brought into view.
    int FindPlace(std::string_view name, std::uint8_t& kind, bool placesOnly);

    struct FoundPlace {
        std::int32_t shape = -1;
        std::uint16_t x = 0;
        std::uint16_t y = 0;
        std::string name;
    };
    const FoundPlace& Found() const { return found_; }

    // ---- Output --------------------------------------------------------------------------------

    struct Miles {
        std::uint32_t whole = 0;
        std::uint16_t fraction = 0;
    };
    // The view's width in miles (16.16): view width x kilometres per unit x 0.62137, computed in
    // 64 bits; 0 without a map.
    Miles ViewWidthMiles() const;
    // " N mi" with the miles rounded half up; empty for 0.
    static std::string FormatMiles(Miles miles);
    std::string FormatViewWidth() const { return FormatMiles(ViewWidthMiles()); }

    void SetDirty(bool on) { dirty_ = on; }
    bool IsDirty() const { return dirty_; }
    // On also clears dirty.
    void SetHold(bool on);
    bool IsHeld() const { return hold_; }
    // Has a changed view drawn: by the engine's pane redraw when the device draws into a back
    // buffer, else at once.
    void Refresh();

    // ---- Painting (map_painter.cpp) ------------------------------------------------------------

    // While not held, draws the layers when dirty and clears dirty once they are drawn: 0, or the
    // painter's error.
    int Paint();
    // Draws the whole map through the host's device: 0, kNoDevice or kNoContext (the map stays
    // dirty).
    static constexpr int kNoDevice = -2;
    static constexpr int kNoContext = -3;
    int PaintLayers();

    // What the last paint drew, in drawing order: the names of the places whose markers were
    // drawn and the texts of the labels.
    struct PaintRecord {
        std::vector<std::string> markers;
        std::vector<std::string> labels;
    };
    const PaintRecord& LastPaint() const { return lastPaint_; }

private:
    // The view of the size about the point (x, y the middle), through SetView.
    int SetViewAbout(std::int32_t x, std::int32_t y, std::int32_t height, std::int32_t width);
    // The screen's size in world units at the world-per-screen ratio.
    std::int32_t ScreenInWorld(std::int32_t screenSize) const;
    // The label font's size in pixels: 12, 24 above 96 dots per inch.
    int LabelSize() const;

    MapHost& host_;
    MapModule map_;
    bool dirty_ = false;
    bool hold_ = false;
    FoundPlace found_;
    MapRect world_{16, 16, 99, 99};
    MapRatio screenPerWorld_;
    MapRatio worldPerScreen_;
    MapRect screen_;
    MapRect view_{16, 16, 99, 99};
    std::int32_t minimumWidth_ = kMinimumViewUnits;
    std::int32_t minimumHeight_ = kMinimumViewUnits;
    std::uint32_t frameColour_ = 0;
    PaintRecord lastPaint_;

    friend class MapPainter;
};

}  // namespace kel
