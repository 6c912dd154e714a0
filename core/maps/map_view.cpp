/*
 * Keeps a rectangle of the map's world in view on a rectangle of the screen, and moves it by
 * panning, zooming, coordinates or place name. Every such move ends in SetView, which fits the
 * request to the minimum size and the world's edges, stores it and has RecomputeScale derive the
 * two ratios between screen and world. Its result tells the callers whether the view really
 * changed, and they redraw through Refresh only then. Opening a map sets the world first, since
 * SetView measures against it.
 */
#include "core/maps/map_view.h"

#include <algorithm>

#include "core/maps/map_host.h"
#include "core/maps/map_settings.h"
#include "store/color_table.h"
#include "store/text_helpers.h"
#include "toolkit/drawing/graphics_device.h"

namespace kel {
namespace {

// Miles in a kilometre, in 1/65536.
constexpr std::uint64_t kMilesPerKm = 40722;
// ZoomDefault's factor: 1/8.
constexpr std::uint16_t kDefaultZoomFraction = 8192;

// The zoom-out factor and the zoom-in fraction of a MapZoomFactor; any other value is the small
// step and is rewritten as such.
std::int32_t ZoomOutFactor(std::uint16_t& setting) {
    // The setting is taken by reference so that an unknown value is replaced in the shared
    // settings, not just treated as the small step.
    switch (setting) {
        case MapSettings::kZoomLarge: return 4;
        case MapSettings::kZoomMiddle: return 3;
        default: setting = MapSettings::kZoomSmall; return 2;
    }
}
// The fractions are 1/4, 3/8 and 1/2 of the present view size; a smaller view means a closer look.
std::uint16_t ZoomInFraction(std::uint16_t& setting) {
    switch (setting) {
        case MapSettings::kZoomLarge: return 16384;
        case MapSettings::kZoomMiddle: return 24576;
        default: setting = MapSettings::kZoomSmall; return 32768;
    }
}

}  // namespace

MapView::MapView(MapHost& host)
    : host_(host), frameColour_(ColorTable::DeviceColor(0xC0, 0xC0, 0xC0)) {
    // Gives a rectangle 85 units wide and 85 high, so both minimum view sizes start out equal.
    SetScreenRect(16, 16, 100, 100);
}

// ---- Opening ------------------------------------------------------------------------------------

int MapView::Open(ModuleDocument* document, bool force) {
    // A second call without force keeps the open map and its present view, and reports 0 just as a
    // successful opening does.
    if (map_.IsOpen() && !force) {
        return 0;
    }
    // Cleared before the attempt, so a failed opening leaves no repaint pending and no place found
    // in the former map.
    dirty_ = false;
    found_ = FoundPlace{};
    const int result = map_.Open(document, host_.Reports());
    if (result != MapModule::kOpened) {
        return result;
    }
    dirty_ = true;
    const MapDescriptor& d = map_.Descriptor();
    // SetView limits its arguments to world_, so the new world has to be in place before the whole
    // of it is requested.
    world_ = {d.worldLeft, d.worldTop, d.worldRight, d.worldBottom};
    SetView(world_.x0, world_.y0, world_.Height(), world_.Width());
    return 0;
}

// ---- Geometry -----------------------------------------------------------------------------------

int MapView::SetScreenRect(std::int32_t top, std::int32_t left, std::int32_t bottom,
                           std::int32_t right) {
    // The arguments run top, left, bottom, right. Equal top and bottom are refused because the
    // first row is left out of screen_, which would then have no height; a refused call changes
    // nothing.
    if (top < 0 || left < 0 || right < left || bottom <= top) {
        return 0;
    }
    screen_ = {left, top + 1, right, bottom};
    dirty_ = true;
    const std::int32_t w = right - left + 1;
    const std::int32_t h = bottom - top + 1;
    // The smallest view takes the screen's proportions: the shorter side gets kMinimumViewUnits
    // and the longer side more. With w = 200 and h = 100 the ratio is 2.0, so the minimum width is
    // twice the minimum height.
    minimumWidth_ = kMinimumViewUnits;
    minimumHeight_ = kMinimumViewUnits;
    if (w > h) {
        minimumWidth_ = ScalePoints(kMinimumViewUnits, MakeRatio(static_cast<std::uint32_t>(w),
                                                                 static_cast<std::uint32_t>(h)));
    } else if (h > w) {
        minimumHeight_ = ScalePoints(kMinimumViewUnits, MakeRatio(static_cast<std::uint32_t>(h),
                                                                  static_cast<std::uint32_t>(w)));
    }
    if (map_.IsOpen()) {
        // The centre is kept, and the new size is computed with the ratio still in force, so a
        // larger screen shows more of the world at about the same scale. The minimum sizes must
        // already be updated, as SetView applies them.
        SetViewAbout(view_.x0 + view_.Width() / 2, view_.y0 + view_.Height() / 2,
                     ScreenInWorld(screen_.Height()), ScreenInWorld(screen_.Width()));
    }
    return 1;
}

// Chooses one axis to set the scale for both. The smaller ratio makes the whole view fit on the
// screen, the larger one makes it fill the screen. For a 400 x 200 screen and a 1000 x 1000 view
// the ratios are 0.4 and 0.2: the normal choice is 0.2, and preferLarger takes 0.4.
void MapView::RecomputeScale(bool preferLarger) {
    if (!map_.IsOpen()) {
        return;
    }
    const auto sw = static_cast<std::uint32_t>(screen_.Width());
    const auto sh = static_cast<std::uint32_t>(screen_.Height());
    const auto vw = static_cast<std::uint32_t>(view_.Width());
    const auto vh = static_cast<std::uint32_t>(view_.Height());
    const MapRatio byWidth = MakeRatio(sw, vw);
    const MapRatio byHeight = MakeRatio(sh, vh);
    const bool widthWins = preferLarger ? byWidth.Fixed() >= byHeight.Fixed()
                                        : byWidth.Fixed() <= byHeight.Fixed();
    const MapRatio screenPerWorld = widthWins ? byWidth : byHeight;
    // Divided afresh from the same axis rather than inverted from the rounded-down ratio, which
    // would carry its error along.
    const MapRatio worldPerScreen = widthWins ? MakeRatio(vw, sw) : MakeRatio(vh, sh);
    if (screenPerWorld != screenPerWorld_ || worldPerScreen != worldPerScreen_) {
        dirty_ = true;
    }
    screenPerWorld_ = screenPerWorld;
    worldPerScreen_ = worldPerScreen;
}

int MapView::SetView(std::int32_t x, std::int32_t y, std::int32_t height, std::int32_t width) {
    // One side below its minimum resets both, so the view keeps the screen's proportions. The
    // world's limit is tested afterwards and therefore wins on a map smaller than the minimum
    // view.
    if (width < minimumWidth_ || height < minimumHeight_) {
        width = minimumWidth_;
        height = minimumHeight_;
    }
    if (width > world_.Width() || height > world_.Height()) {
        width = world_.Width();
        height = world_.Height();
    }
    // The far edge is applied first and the near edge last, so the near edge prevails. In a world
    // from 0 to 999, a width of 200 at x = 900 is moved back to 800.
    x = std::max({std::min(x, world_.x1 - width + 1), world_.x0, 0});
    y = std::max({std::min(y, world_.y1 - height + 1), world_.y0, 0});
    const MapRect view{x, y, x + width - 1, y + height - 1};
    // Compared after the limits, so a pan against the world's edge counts as no change even though
    // other coordinates were asked for.
    const bool changed = view != view_;
    view_ = view;
    dirty_ = true;
    RecomputeScale(false);
    return changed ? 1 : 0;
}

int MapView::SetViewRect(std::int32_t x, std::int32_t y, std::int32_t height, std::int32_t width,
                         bool redraw) {
    // Four zeros stand for the whole map.
    if (x == 0 && y == 0 && height == 0 && width == 0) {
        x = world_.x0;
        y = world_.y0;
        height = world_.Height();
        width = world_.Width();
    }
    const int changed = SetView(x, y, height, width);
    if (changed != 0 && redraw) {
        Refresh();
    }
    return changed;
}

int MapView::SetViewAbout(std::int32_t x, std::int32_t y, std::int32_t height,
                          std::int32_t width) {
    return SetView(x - width / 2, y - height / 2, height, width);
}

MapView::ViewPlace MapView::GetViewRect() const {
    if (!map_.IsOpen()) {
        return {};
    }
    return {view_.x0, view_.y0, view_.Height(), view_.Width()};
}

bool MapView::IsWholeMapVisible() const {
    // Both axes must be covered; a view that spans the world in width alone can still be panned up
    // and down.
    return view_.x0 <= world_.x0 && view_.y0 <= world_.y0 && view_.x1 >= world_.x1 &&
           view_.y1 >= world_.y1;
}

std::int32_t MapView::ScreenInWorld(std::int32_t screenSize) const {
    return ScalePoints(screenSize, worldPerScreen_);
}

MapRect MapView::ViewScreenBox() const {
    // The scale fits the tighter axis, so the map may cover only part of the screen rectangle. On
    // a 400 x 200 screen, a 1000 x 1000 view at 0.2 covers 200 x 200 from the top left corner.
    return {screen_.x0, screen_.y0, screen_.x0 + ScalePoints(view_.Width(), screenPerWorld_) - 1,
            screen_.y0 + ScalePoints(view_.Height(), screenPerWorld_) - 1};
}

int MapView::LabelSize() const { return host_.Dpi() > 96 ? 24 : 12; }

// ---- Navigation ---------------------------------------------------------------------------------

bool MapView::PanBy(std::int32_t dx, std::int32_t dy) {
    if (dx == 0 && dy == 0) {
        return false;
    }
    // The size is passed on unchanged, and the result is false when the edges allow no movement.
    return SetView(std::max(view_.x0 + dx, 0), std::max(view_.y0 + dy, 0), view_.Height(),
                   view_.Width()) != 0;
}

// Moves by half a view, so half of what was visible stays in sight as a guide. Any letter but D, L
// and R pans up.
void MapView::Pan(char direction) {
    hold_ = false;
    if (IsWholeMapVisible()) {
        return;
    }
    const std::int32_t halfWidth = view_.Width() / 2;
    const std::int32_t halfHeight = view_.Height() / 2;
    bool changed = false;
    switch (direction) {
        case 'D': changed = PanBy(0, halfHeight); break;
        case 'L': changed = PanBy(-halfWidth, 0); break;
        case 'R': changed = PanBy(halfWidth, 0); break;
        default: changed = PanBy(0, -halfHeight); break;
    }
    if (changed) {
        Refresh();
    }
}

bool MapView::CenterOn(std::int32_t x, std::int32_t y) {
    if (IsWholeMapVisible()) {
        return false;
    }
    const bool changed = SetViewAbout(x, y, view_.Height(), view_.Width()) != 0;
    if (changed) {
        Refresh();
    }
    return changed;
}

// The result tells whether the point lies on the drawn map, not whether the view moved: it is 1
// even when the whole map is visible or an edge stops the pan.
int MapView::PanToPoint(std::int32_t screenX, std::int32_t screenY) {
    const MapRect box = ViewScreenBox();
    if (screenX < box.x0 || screenX > box.x1 || screenY < box.y0 || screenY > box.y1) {
        return 0;
    }
    hold_ = false;
    if (IsWholeMapVisible()) {
        return 1;
    }
    // The distance from the middle of the box is converted to world units with its sign. In a box
    // from 0 to 199 the middle is 99, so a point at 149 with 5 world units per screen unit pans by
    // 250.
    const std::int32_t dx = ScalePoints(screenX - (box.x0 + box.x1) / 2, worldPerScreen_);
    const std::int32_t dy = ScalePoints(screenY - (box.y0 + box.y1) / 2, worldPerScreen_);
    if (PanBy(dx, dy)) {
        Refresh();
    }
    return 1;
}

// The factor multiplies the view's size: above 1 shows more of the world, below 1 less. A factor
// of zero in both words means the step chosen by MapZoomFactor. Any key but '-' zooms in.
int MapView::ZoomStep(char key, std::uint16_t factorWhole, std::uint16_t factorFraction,
                      bool redraw) {
    hold_ = false;
    MapSettings& settings = host_.Settings();
    const bool whole = IsWholeMapVisible();
    const std::int32_t w = view_.Width();
    const std::int32_t h = view_.Height();
    const bool given = factorWhole != 0 || factorFraction != 0;
    MapRatio factor{factorWhole, factorFraction};
    std::int32_t x = view_.x0;
    std::int32_t y = view_.y0;
    std::int32_t width = w;
    std::int32_t height = h;
    if (key == '-') {
        if (whole) {
            return 0;
        }
        if (!given) {
            const std::int32_t f = ZoomOutFactor(settings.MapZoomFactor);
            // With factor 2, a view 100 wide moves 50 to the left and becomes 200 wide, which
            // keeps its centre.
            x -= w / f;
            y -= h / f;
            width = w * f;
            height = h * f;
        } else if (!factor.IsOne()) {
            // Moved by the view's size over the factor, as the whole steps are.
            const auto over = [&factor](std::int32_t size) {
                // The shift needs 64 bits, as sizes from 32768 up would overflow 32. The divisor
                // can't be zero here, because a given factor has at least one non-zero word.
                return static_cast<std::int32_t>((std::int64_t{size} << 16) / factor.Fixed());
            };
            x -= over(w);
            y -= over(h);
            width = ScalePoints(w, factor);
            height = ScalePoints(h, factor);
        }
    } else {
        if (w <= minimumWidth_ || h <= minimumHeight_) {
            return 0;
        }
        if (whole) {
            // From the whole map, the first step in fits the view to the screen's shape. The
            // larger ratio is set for the moment so that ScreenInWorld measures a filled screen: a
            // 400 x 200 screen on a 1000 x 1000 world gives 2.5 units per screen unit, a 1000 x
            // 500 view and y = 250. SetView then recomputes the ratios.
            RecomputeScale(true);
            width = ScreenInWorld(screen_.Width());
            height = ScreenInWorld(screen_.Height());
            x = world_.x0 + (world_.Width() - width) / 2;
            y = world_.y0 + (world_.Height() - height) / 2;
        } else {
            if (!given) {
                factor = {0, ZoomInFraction(settings.MapZoomFactor)};
            }
            // At one half, a view 100 wide starts 25 further right and becomes 50 wide, so the
            // centre stays.
            x += w / 4;
            y += h / 4;
        }
        // From the whole map without a given factor, fitting to the screen's shape is the entire
        // step, so no further reduction follows.
        if ((given || !whole) && !factor.IsOne()) {
            width = ScalePoints(width, factor);
            height = ScalePoints(height, factor);
        }
    }
    const int changed = SetView(x, y, height, width);
    if (changed != 0 && redraw) {
        Refresh();
        host_.PostRefresh();
    }
    return changed;
}

void MapView::ZoomDefault() {
    // The integer quotient tells how many views fit into the world's height; once there are
    // kDefaultZoomViews or more, the view is close enough and stays. The caller has to redraw,
    // since the step is made without it.
    if (view_.Height() > 0 && world_.Height() / view_.Height() < kDefaultZoomViews) {
        ZoomStep('+', 0, kDefaultZoomFraction, false);
    }
}

void MapView::ZoomToFraction(std::int32_t n, bool redraw) {
    // Keeps n from dividing by zero or giving negative sizes. The part shown starts at the world's
    // top left: n = 4 on a 1000-unit side asks for the first 250.
    if (n <= 0) {
        return;
    }
    SetViewRect(world_.x0, world_.y0, world_.Height() / n, world_.Width() / n, redraw);
}

std::optional<MapDescriptor::WorldPoint> MapView::GeoToWorld(
    std::int16_t latitude, std::uint16_t latitudeFraction, std::int16_t longitude,
    std::uint16_t longitudeFraction) const {
    if (!map_.IsOpen()) {
        return std::nullopt;
    }
    return map_.Descriptor().GeoToWorld(MapDegrees{latitude, latitudeFraction}.Fixed(),
                                        MapDegrees{longitude, longitudeFraction}.Fixed());
}

int MapView::GoToGeo(std::int16_t latitude, std::uint16_t latitudeFraction,
                     std::int16_t longitude, std::uint16_t longitudeFraction) {
    hold_ = false;
    if (!map_.IsOpen()) {
        return kGeoNoDocument;
    }
    // The tests go from no map, through a point the map can't place, to a view with nothing to
    // move. kGeoUnchanged remains for a valid point where the edges or the present position leave
    // the view as it is.
    const auto at = GeoToWorld(latitude, latitudeFraction, longitude, longitudeFraction);
    if (!at) {
        return kGeoOutside;
    }
    if (IsWholeMapVisible()) {
        return kGeoWholeMap;
    }
    return CenterOn(at->x, at->y) ? kGeoDone : kGeoUnchanged;
}

// Returns the number of matches and moves the view to the chosen one. Without a match, kind,
// found_ and the view stay as they were.
int MapView::FindPlace(std::string_view name, std::uint8_t& kind, bool placesOnly) {
    if (name.empty()) {
        return 0;
    }
    hold_ = false;
    int matches = 0;
    bool exact = false;
    FoundPlace found;
    std::uint8_t foundKind = 0;
    // A match counts; the first one, or one equal to the name, becomes the found place.
    const auto consider = [&](std::size_t shape, std::uint8_t shapeKind, std::uint16_t x,
                              std::uint16_t y, const std::string& text) {
        if (FindStringNoCase(text, name) == std::string_view::npos) {
            return;
        }
        ++matches;
        const bool equal = EqualsNoCase(text, name);
        // The first match holds until the first equal name replaces it. Looking for "York", "New
        // York" is taken first and "York" then replaces it; a later "york" is only counted.
        if (matches == 1 || (equal && !exact)) {
            exact = equal;
            found = {static_cast<std::int32_t>(shape), x, y,
                     text.substr(0, std::min(text.size(), kMaxFoundName))};
            foundKind = shapeKind;
        }
    };
    const auto& shapes = map_.Shapes();
    for (std::size_t i = 0; i < shapes.size(); ++i) {
        const MapShape& shape = shapes[i];
        if (map_.IsPastLastRecord(shape)) {
            break;
        }
        if (shape.IsPlaceList()) {
            if (const auto list = map_.PlaceList(shape)) {
                for (std::size_t p = 0; p < list->count; ++p) {
                    const MapPlace place = list->Place(p);
                    consider(i, shape.kind, place.x, place.y, place.name);
                }
            }
        } else if (shape.IsPointList() && !placesOnly) {
            // A point list has a single name, its label, and is skipped if that is empty or only
            // places are wanted.
            if (const auto list = map_.PointList(shape); list && !list->head.label.empty()) {
                consider(i, shape.kind, list->head.labelX, list->head.labelY, list->head.label);
            }
        }
    }
    if (matches == 0) {
        return 0;
    }
    found_ = found;
    kind = foundKind;
    if (foundKind == map_kind::kCity) {
        // The middle of the place and its label.
        int labelHeight = 0;
        int labelWidth = 0;
        // Without a device both sizes stay 0, and the view is centred on the place's own point.
        if (GraphicsDevice* device = host_.Device()) {
            device->MeasureText(found_.name, labelHeight, labelWidth, kDeviceTextBold, LabelSize(),
                                false, false);
        }
        CenterOn(found_.x + ScalePoints(labelWidth, worldPerScreen_) / 2,
                 found_.y + ScalePoints(labelHeight, worldPerScreen_) / 2);
    } else {
        const MapShape& shape = shapes[static_cast<std::size_t>(found_.shape)];
        const std::int32_t boxWidth = shape.right - shape.left + 1;
        const std::int32_t boxHeight = shape.bottom - shape.top + 1;
        // Each step enlarges view_, which the condition reads again, until the shape fits or the
        // whole map shows. A step that changes nothing ends the loop, which could otherwise run
        // forever.
        while ((boxWidth > view_.Width() || boxHeight > view_.Height()) && !IsWholeMapVisible()) {
            if (ZoomStep('-', 0, 0, true) == 0) {
                break;
            }
        }
        // When zooming out has reached the whole map, this does nothing, as CenterOn leaves such a
        // view alone.
        CenterOn((shape.left + shape.right + 1) / 2, (shape.top + shape.bottom + 1) / 2);
    }
    return matches;
}

// ---- Output -------------------------------------------------------------------------------------

MapView::Miles MapView::ViewWidthMiles() const {
    if (!map_.IsOpen()) {
        return {};
    }
    const MapDescriptor& d = map_.Descriptor();
    const std::uint64_t kmPerUnit = std::uint64_t{d.kmPerUnit} << 16 | d.kmPerUnitFraction;
    const std::uint64_t km = static_cast<std::uint64_t>(view_.Width()) * kmPerUnit;
    // Both factors carry 16 fraction bits, so the product has 32; the shift takes 16 off, rounding
    // half up. 100 km gives 4072200, which is 62 whole miles and 8968 / 65536.
    const std::uint64_t miles = (km * kMilesPerKm + 0x8000) >> 16;
    return {static_cast<std::uint32_t>(std::min<std::uint64_t>(miles >> 16, UINT32_MAX)),
            static_cast<std::uint16_t>(miles & 0xFFFF)};
}

std::string MapView::FormatMiles(Miles miles) {
    // Zero, which is also the result without an open map, gives an empty text. A small non-zero
    // width still gives " 0 mi".
    if (miles.whole == 0 && miles.fraction == 0) {
        return {};
    }
    const std::uint64_t rounded = std::uint64_t{miles.whole} + (miles.fraction >= 0x8000 ? 1 : 0);
    std::string text(1, ' ');
    text.append(std::to_string(rounded)).append(" mi");
    return text;
}

// Turning the hold on also drops a pending repaint; turning it off doesn't bring that back.
// Navigation such as Pan, ZoomStep and FindPlace releases the hold.
void MapView::SetHold(bool on) {
    hold_ = on;
    if (on) {
        dirty_ = false;
    }
}

void MapView::Refresh() {
    GraphicsDevice* device = host_.Device();
    // With a back buffer the host redraws its panes; otherwise the view paints at once.
    if (device != nullptr && device->HasBackBuffer()) {
        host_.RedrawPanes();
    } else {
        Paint();
    }
}

}  // namespace kel
