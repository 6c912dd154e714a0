// The map painter: MapView::PaintLayers draws the background, then every shape of the map's
// table in order (areas, filled polygons, outlines and lines, hidden or shown by importance and
// scale), then two passes over the labelled shapes: the place markers, then the labels, each
// placed where it overlaps no label placed before.
#include <algorithm>
#include <array>
#include <limits>
#include <optional>
#include <vector>

#include "core/maps/map_fill.h"
#include "core/maps/map_host.h"
#include "core/maps/map_settings.h"
#include "core/maps/map_view.h"
#include "store/color_table.h"
#include "toolkit/drawing/graphics_device.h"
#include "toolkit/drawing/map_canvas.h"

namespace kel {
namespace {

// An importance indexes a Counts array directly, so this has one slot for each value from 0 to
// kMaxMapImportance.
constexpr std::size_t kImportances = kMaxMapImportance + 1;
// The budgets of the automatic draw rules, summed from importance 6 down.
constexpr std::uint32_t kMostPlaceLabels = 15;
constexpr std::uint32_t kMostPlaces = 30;
// Spent on labels of point lists that found room; place labels have their own budget above.
constexpr std::uint32_t kMostPointLabels = 25;
// Labels the automatic rules can place in a pass: the three budgets and the found place's.
constexpr std::size_t kAutoLabelCapacity = kMostPlaceLabels + kMostPointLabels + 1;
// Views wider than these (in miles) hide rivers on colour displays, and regions and rivers on
// the others.
constexpr std::uint32_t kColourRiverMiles = 400;
constexpr std::uint32_t kRegionMiles = 500;
// With the automatic rules, a grey or monochrome view 100 miles wide still shows regions but no
// rivers.
constexpr std::uint32_t kRiverMiles = 40;

// The built-in layer colour themes 1 and 2, 0xRRGGBB.
constexpr std::size_t kThemeColours = 10;
// Indexed by a shape's layer number: layer 2 is 0xCC9966 here and 0xCCCCCC in the second theme.
constexpr std::array<std::uint32_t, kThemeColours> kTheme1 = {
    0x000000, 0xFFFFFF, 0xCC9966, 0x993300, 0x555555,
    0xCCFFFF, 0xCC99FF, 0xFF6633, 0xFFFF66, 0x33FF33};
constexpr std::array<std::uint32_t, kThemeColours> kTheme2 = {
    0x000000, 0xFFFFFF, 0xCCCCCC, 0xFF0033, 0x555555,
    0x99FFFF, 0xCC99CC, 0xCCCC99, 0xFF9900, 0x99CC66};

// A layer colour 0x00RRGGBB as a device colour.
std::uint32_t LayerDeviceColour(std::uint32_t rgb) {
    return ColorTable::DeviceColor(static_cast<std::uint8_t>(rgb >> 16),
                                   static_cast<std::uint8_t>(rgb >> 8),
                                   static_cast<std::uint8_t>(rgb));
}

using Counts = std::array<std::uint32_t, kImportances>;

// The counts, cut so that their sum from importance 6 down stays within the limit: the
// importance that reaches it keeps what is left, those below get nothing.
Counts Budget(const Counts& counts, std::uint32_t limit) {
    Counts budget{};
    std::uint32_t left = limit;
    // With a limit of 30 and counts of 10, 15, 12 and 4 for importances 6 to 3, the budgets are
    // 10, 15, 5 and 0. The test runs before the decrement, so the unsigned index reaches 0 without
    // wrapping.
    for (std::size_t i = kImportances; i-- > 0;) {
        budget[i] = std::min(counts[i], left);
        left -= budget[i];
    }
    return budget;
}

// A scaled coordinate rounded away from zero at half a pixel.
std::int32_t RoundedAway(std::int32_t v, MapRatio ratio) {
    const ScaledValue s = ScaleWithFraction(v, ratio);
    // The fraction counts in 65536ths, so 0x8000 is half a pixel. The sign is read from its own
    // flag because a whole part of 0 carries none: whole 0, fraction 0xC000 and negative give -1.
    if (s.fraction < 0x8000) {
        return s.whole;
    }
    return s.negative ? s.whole - 1 : s.whole + 1;
}

enum class Display { kColour, kGrey, kMonochrome };
enum class Pass { kMarkers, kLabels };

}  // namespace

// Carries the state of a single paint: PaintLayers builds a painter, calls Paint once and drops
// it, so the flags and counts start from their defaults. SetUpColours fixes the colours and width
// rules, LayerPass draws the shapes and counts places and labels, and DrawPlaces turns those
// counts into budgets. It is a SpanSink so that FillShape can hand itself to FillPolygon.
class MapPainter final : public SpanSink {
public:
    // View, settings, colours, canvas and map are held by reference, so they must outlive the
    // painter, and a write to settings_ changes the host's own settings.
    MapPainter(MapView& view, MapCanvas& canvas)
        : view_(view),
          settings_(view.host_.Settings()),
          colours_(view.host_.Colors()),
          canvas_(canvas),
          map_(view.map_) {}

    void Paint();
    // Rows arrive from FillPolygon already cut to viewBox_. x2 is exclusive: with a clip box
    // ending at column 99 it can be 100.
    void DrawSpan(std::int32_t y, std::int32_t x1, std::int32_t x2) override {
        canvas_.DrawSpan(y, x1, x2);
    }

private:
    // When result is 0 the box is left at its defaults, so callers test the result before they use
    // the box.
    struct Marker {
        int result = 0;  // 0 not visible, 1 a dot, 2 a box
        MapRect box;     // relative to the screen rectangle's origin
    };

    bool Auto() const { return settings_.UseAutomaticDrawRules != 0; }
    // Consulted under the automatic rules alone; otherwise the importance thresholds decide.
    bool HiddenByWidth(const MapShape& shape) const {
        return (shape.kind == map_kind::kRiver && !showRivers_) ||
               (shape.kind == map_kind::kRegion && !showRegions_);
    }
    // Boxes that merely touch count as meeting: a shape whose right edge equals the view's x0 is
    // still drawn.
    bool MeetsView(const MapShape& shape) const {
        const MapRect& v = view_.view_;
        return !(shape.right < v.x0 || shape.left > v.x1 || shape.bottom < v.y0 ||
                 shape.top > v.y1);
    }
    // Whether a walk over the table draws a shape: only point and place lists, when clipping only
    // those whose box meets the view; a data record past the module's last ends the walk.
    enum class Reach { kDraw, kSkip, kEnd };
    // The last-record test comes after the two skips, so a shape of another type or outside the
    // view never ends the walk, whatever its record.
    Reach ReachOf(const MapShape& shape) const {
        if (!shape.IsPointList() && !shape.IsPlaceList()) {
            return Reach::kSkip;
        }
        if (clip_ && !MeetsView(shape)) {
            return Reach::kSkip;
        }
        return map_.IsPastLastRecord(shape) ? Reach::kEnd : Reach::kDraw;
    }
    bool InsideView(const MapShape& shape) const {
        const MapRect& v = view_.view_;
        return shape.left >= v.x0 && shape.right <= v.x1 && shape.top >= v.y0 &&
               shape.bottom <= v.y1;
    }
    // A world point on the screen.
    FillPoint ToScreen(std::int32_t x, std::int32_t y) const {
        return {TransformPoint(x - view_.view_.x0, view_.screenPerWorld_, view_.screen_.x0),
                TransformPoint(y - view_.view_.y0, view_.screenPerWorld_, view_.screen_.y0)};
    }

    void SetUpColours();
    std::uint32_t ShapeColour(const MapShape& shape);
    void LayerPass();
    void DrawPointList(const MapShape& shape, const MapPointList& list);
    void FillShape(const MapShape& shape, const MapPointList& list);
    void DrawOutline(const MapPointList& list, bool closed);
    // Counts the list's visible places and their labels; whether any place is visible.
    bool CountPlaces(const MapPlaceList& list, bool labelsAllowed);

    void DrawPlaces(Pass pass);
    void DrawFoundPlace(Pass pass);
    // The importance of a place serves as its size: the box reaches that many world units to each
    // side of the point before it is scaled.
    Marker MarkerRect(std::int32_t x, std::int32_t y, std::int32_t size) const;
    void DrawCircleMarker(const MapRect& box);
    std::optional<FillPoint> PlaceLabel(const MapRect& box, int result, std::string_view text);
    void DrawLabel(const FillPoint& at, const std::string& text);
    // The label of a point list at its world position.
    void LabelAt(std::int32_t x, std::int32_t y, const std::string& text, Counts* budget,
                 std::uint8_t importance);

    MapView& view_;
    MapSettings& settings_;
    ColorTable& colours_;
    MapCanvas& canvas_;
    MapModule& map_;

    // False when the whole map is visible; the tests against the view are then left out as
    // needless.
    bool clip_ = false;
    bool scale_ = false;
    MapRect viewBox_;
    Display display_ = Display::kColour;
    bool showRivers_ = true;
    bool showRegions_ = true;
    bool useLayers_ = false;
    std::array<std::uint32_t, MapDescriptor::kMaxLayers> layerColours_{};
    std::array<std::uint32_t, MapSettings::kKindColours> kindColours_{};
    std::uint32_t background_ = 0;
    // One colour serves the whole marker pass: the one left by the last place list or city that
    // ShapeColour saw in the layer pass.
    std::uint32_t markerColour_ = 0;
    // These three are filled during the layer pass and not changed afterwards; each DrawPlaces
    // call spends its own copies.
    Counts visiblePlaces_{};
    Counts placeLabels_{};
    Counts pointLabels_{};
    std::uint32_t labelCount_ = 0;
    // The first shape with a label or a visible place. DrawPlaces starts its walk here, so earlier
    // shapes need no second look.
    std::optional<std::size_t> firstLabelShape_;
    // Label rectangles in screen coordinates with inclusive edges, kept for the length of one
    // DrawPlaces pass.
    std::vector<MapRect> placed_;
};

// ---- The layer pass -----------------------------------------------------------------------------

void MapPainter::Paint() {
    clip_ = !view_.IsWholeMapVisible();
    view_.RecomputeScale(false);
    // Read after RecomputeScale, so that it describes the ratio this paint uses.
    scale_ = !view_.screenPerWorld_.IsOne();
    background_ = view_.frameColour_;
    canvas_.SetColors(view_.frameColour_, background_, false);
    const MapRect& screen = view_.screen_;
    // The frame is painted before the clip box is selected, as the clip would confine the fill to
    // the view box.
    canvas_.FillBox(screen.x0, screen.y0, screen.x1, screen.y1);
    viewBox_ = view_.ViewScreenBox();
    canvas_.SelectClipBox(viewBox_.x0, viewBox_.y0, viewBox_.x1, viewBox_.y1);
    SetUpColours();
    markerColour_ = view_.frameColour_;
    LayerPass();
    // Both conditions matter: a visible place without a label sets firstLabelShape_ but leaves
    // labelCount_ at 0, and DrawPlaces dereferences firstLabelShape_. With no label counted,
    // neither pass runs, so no markers are drawn either.
    if (labelCount_ > 0 && firstLabelShape_) {
        DrawPlaces(Pass::kMarkers);
        DrawPlaces(Pass::kLabels);
    }
    canvas_.RestoreClip();
}

// Must run before LayerPass, which relies on the visibility flags and colour tables set here, and
// after the clip box is selected, because the ocean fill may be drawn at the end.
void MapPainter::SetUpColours() {
    const int bits = colours_.BitsPerPixel();
    // 16 bits a pixel give colour, 4 give grey and 1 gives monochrome.
    display_ = bits >= 8 ? Display::kColour : bits >= 4 ? Display::kGrey : Display::kMonochrome;
    const MapView::Miles miles = view_.ViewWidthMiles();
    // Rounded to the nearest mile: 400 miles and a fraction of 0x8000 count as 401 and hide the
    // rivers on a colour display, while 0x7FFF still counts as 400.
    const std::uint32_t wide = miles.whole + (miles.fraction >= 0x8000 ? 1 : 0);
    bool layersAllowed = true;
    if (Auto()) {
        if (display_ == Display::kColour) {
            showRivers_ = wide <= kColourRiverMiles;
        } else {
            showRegions_ = wide <= kRegionMiles;
            showRivers_ = wide <= kRiverMiles;
            // Under the automatic rules a grey display falls back to the colours by kind; a
            // monochrome one may still use the layers.
            layersAllowed = display_ != Display::kGrey;
        }
    }
    const MapDescriptor& d = map_.Descriptor();
    const std::size_t layers = d.LayerCount();
    useLayers_ = settings_.UseMapColors != 0 && layers > 0 && layersAllowed;
    if (useLayers_) {
        const std::uint16_t theme = settings_.MapThemeIndex;
        if (display_ == Display::kColour && theme != 1 && theme != 2) {
            // An unknown theme number is reset in the host's settings, so the change lasts beyond
            // this paint. The local copy keeps the old number, which matches neither theme below,
            // so the map's own colours are used.
            settings_.MapThemeIndex = 0;
        }
        for (std::size_t i = 0; i < layers; ++i) {
            std::uint32_t rgb = display_ == Display::kColour ? d.colourLayers[i] : d.greyLayers[i];
            // The themes have ten colours; further layers keep the map's own.
            if (display_ == Display::kColour && (theme == 1 || theme == 2) && i < kThemeColours) {
                rgb = (theme == 1 ? kTheme1 : kTheme2)[i];
            }
            layerColours_[i] = LayerDeviceColour(rgb);
        }
    }
    // Filled even when layer colours are in use: ShapeColour falls back to them, and DrawPlaces
    // takes its label and marker background colours from them.
    for (std::size_t i = 0; i < MapSettings::kKindColours; ++i) {
        kindColours_[i] = ColorTable::ToDeviceColor(settings_.kindColours[i]);
    }
    // Without layer colours the ocean is the ground on which the shapes are drawn. Otherwise the
    // view keeps the frame colour that Paint laid down.
    if (!useLayers_ && settings_.ShowOceanImportance != MapSettings::kHidden) {
        background_ = kindColours_[MapSettings::kOceanColour];
        canvas_.SetColors(background_, background_, false);
        canvas_.FillBox(viewBox_.x0, viewBox_.y0, viewBox_.x1, viewBox_.y1);
        canvas_.SetColors(colours_.White(), background_, false);
    }
}

// Besides returning a colour this may set markerColour_, which the marker pass uses later, so a
// call has an effect even for a place list that draws nothing in the layer pass. On a colour
// display regions skip the layer colours and take the one of their kind.
std::uint32_t MapPainter::ShapeColour(const MapShape& shape) {
    if (useLayers_ && shape.layer < map_.Descriptor().LayerCount() &&
        !(display_ == Display::kColour && shape.kind == map_kind::kRegion)) {
        if (shape.IsPlaceList()) {
            markerColour_ = layerColours_[shape.layer];
        }
        return layerColours_[shape.layer];
    }
    switch (shape.kind) {
        case map_kind::kOcean: return kindColours_[MapSettings::kOceanColour];
        case map_kind::kBackground: return kindColours_[MapSettings::kBackgroundColour];
        case map_kind::kRegion: return kindColours_[MapSettings::kRegionColour];
        // On a grey display a country takes the background colour instead of its own.
        case map_kind::kCountry:
            return kindColours_[display_ == Display::kGrey ? MapSettings::kBackgroundColour
                                                           : MapSettings::kCountryColour];
        case map_kind::kLake: return kindColours_[MapSettings::kLakeColour];
        case map_kind::kRiver: return kindColours_[MapSettings::kRiverColour];
        case map_kind::kCity:
            markerColour_ = kindColours_[MapSettings::kCityColour];
            return markerColour_;
        case map_kind::kRoute: return kindColours_[MapSettings::kRouteColour];
        default: return colours_.White();
    }
}

// Shapes are drawn in table order, so a later one covers an earlier one. Hidden shapes are dropped
// before ReachOf is asked and therefore cannot end the walk.
void MapPainter::LayerPass() {
    const auto& shapes = map_.Shapes();
    for (std::size_t i = 0; i < shapes.size(); ++i) {
        const MapShape& shape = shapes[i];
        if (Auto()) {
            if (HiddenByWidth(shape)) {
                continue;
            }
        } else if (shape.importance < settings_.ThresholdOfKind(shape.kind)) {
            continue;
        }
        const Reach reach = ReachOf(shape);
        if (reach == Reach::kEnd) {
            break;
        }
        if (reach == Reach::kSkip) {
            continue;
        }
        const bool labelsAllowed = Auto() || shape.importance >= settings_.ShowLabelImportance;
        if (shape.IsPointList()) {
            const auto list = map_.PointList(shape);
            // A list that cannot be had is passed over and the walk goes on.
            if (!list) {
                continue;
            }
            canvas_.SetColors(ShapeColour(shape), background_, false);
            if (!list->head.label.empty() && labelsAllowed) {
                ++pointLabels_[shape.importance];
                ++labelCount_;
                // The index only rises, so the minimum keeps the first value stored: shapes 4 and
                // 9 leave 4.
                firstLabelShape_ = std::min(firstLabelShape_.value_or(i), i);
            }
            DrawPointList(shape, *list);
        } else if (const auto list = map_.PlaceList(shape)) {
            canvas_.SetColors(ShapeColour(shape), background_, false);
            // Places are just counted here. Their markers wait for DrawPlaces, so that no polygon
            // later in the table covers them.
            if (CountPlaces(*list, labelsAllowed)) {
                firstLabelShape_ = std::min(firstLabelShape_.value_or(i), i);
            }
        }
    }
}

void MapPainter::DrawPointList(const MapShape& shape, const MapPointList& list) {
    if (list.head.pointCount == 0) {
        return;
    }
    // The points themselves are not used in this case, but a list without any has already been
    // turned away above.
    if (shape.drawing == map_drawing::kFillView) {
        canvas_.FillBox(viewBox_.x0, viewBox_.y0, viewBox_.x1, viewBox_.y1);
        return;
    }
    if (shape.drawing != map_drawing::kPolygon) {
        DrawOutline(list, false);
        return;
    }
    // Kind 0 and routes are never filled; as polygons they get a closed outline, like shapes under
    // the outlines-only setting or with fewer than three points.
    const bool fill = settings_.ShowOutlinesOnly == 0 && list.head.pointCount >= 3 &&
                      shape.kind != 0 && shape.kind != map_kind::kRoute;
    if (fill) {
        FillShape(shape, list);
    } else {
        DrawOutline(list, true);
    }
}

void MapPainter::FillShape(const MapShape& shape, const MapPointList& list) {
    const MapRect& view = view_.view_;
    std::vector<FillPoint> points;
    points.reserve(list.head.pointCount);
    for (std::size_t i = 0; i < list.head.pointCount; ++i) {
        const MapPoint p = list.Point(i);
        // Coordinates are taken relative to the view's corner, which is why the rectangle for the
        // reduction below starts at 0, 0.
        points.push_back({p.x - view.x0, p.y - view.y0});
    }
    // Big outlines that reach beyond the view lose the edges that stay outside it.
    constexpr std::size_t kReducedFrom = 7;
    bool reduced = false;
    // Small outlines, and those wholly inside the view, are left as they are, as the reduction
    // would gain little or nothing.
    if (points.size() >= kReducedFrom && clip_ && !InsideView(shape)) {
        const std::size_t before = points.size();
        // Outcode treats the rectangle as inclusive, hence the 1 taken off: a width of 200 gives
        // columns 0 to 199.
        reduced = ReducePolygonToView(points, {0, 0, view.Width() - 1, view.Height() - 1}) != before;
    }
    std::vector<FillPoint> screen;
    screen.reserve(points.size());
    for (const FillPoint& p : points) {
        const FillPoint s{TransformPoint(p.x, view_.screenPerWorld_, view_.screen_.x0),
                          TransformPoint(p.y, view_.screenPerWorld_, view_.screen_.y0)};
        // At small scales neighbouring points often land on the same pixel; the repeats are
        // dropped so that the count below tells an area from a line or a dot.
        if (screen.empty() || !(screen.back() == s)) {
            screen.push_back(s);
        }
    }
    if (screen.size() >= 3) {
        // The stored hint describes the full outline, so a reduced one gets kTest and FillPolygon
        // checks its shape before choosing the monotone fill. A hint of 3 is kept and leads to the
        // general fill.
        const std::uint8_t hint = shape.fillHint == 3 || !reduced ? shape.fillHint : map_fill::kTest;
        FillPolygon(viewBox_, screen, hint, *this);
    } else if (screen.size() == 2) {
        // An outline shrunk to two pixels or one still leaves a trace instead of vanishing from
        // the map.
        canvas_.DrawLine(screen[0].x, screen[0].y, screen[1].x, screen[1].y);
    } else if (screen.size() == 1) {
        canvas_.DrawDot(screen[0].x, screen[0].y);
    }
}

// The stored points joined in order (the modules hold no repeated closing point), an outline
// closed from its last point back to its first.
void MapPainter::DrawOutline(const MapPointList& list, bool closed) {
    const std::size_t n = list.head.pointCount;
    // Four points make four segments when closed and three when open. Two points make one segment
    // either way, so the same line is not drawn there and back.
    const std::size_t segments = closed && n >= 3 ? n : (n >= 2 ? n - 1 : 0);
    for (std::size_t i = 0; i < segments; ++i) {
        const MapPoint a = list.Point(i);
        const MapPoint b = list.Point((i + 1) % n);
        // Tested in world coordinates, which spares the scaling of segments lying wholly beyond
        // one edge of the view.
        if (clip_ && !SegmentMayBeVisible(a.x, a.y, b.x, b.y, view_.view_)) {
            continue;
        }
        const FillPoint from = ToScreen(a.x, a.y);
        const FillPoint to = ToScreen(b.x, b.y);
        if (!(from == to)) {
            canvas_.DrawLine(from.x, from.y, to.x, to.y);
        }
    }
}

bool MapPainter::CountPlaces(const MapPlaceList& list, bool labelsAllowed) {
    bool visible = false;
    for (std::size_t p = 0; p < list.count; ++p) {
        const MapPlace place = list.Place(p);
        if (!Auto() && place.importance < settings_.ShowCityImportance) {
            continue;
        }
        // Only places on the view count towards the budgets of the label passes.
        if (MarkerRect(place.x, place.y, place.importance).result == 0) {
            continue;
        }
        ++visiblePlaces_[place.importance];
        visible = true;
        if (labelsAllowed && !place.name.empty() &&
            (Auto() || place.importance >= settings_.ShowLabelImportance)) {
            ++placeLabels_[place.importance];
            ++labelCount_;
        }
    }
    return visible;
}

// ---- Markers and labels -------------------------------------------------------------------------

MapPainter::Marker MapPainter::MarkerRect(std::int32_t x, std::int32_t y,
                                          std::int32_t size) const {
    const MapRect& view = view_.view_;
    // The point itself must lie in the view; a box that would merely reach into it from outside
    // gives result 0.
    if (clip_ && (x < view.x0 || x > view.x1 || y < view.y0 || y > view.y1)) {
        return {};
    }
    const std::int32_t rx = x - view.x0;
    const std::int32_t ry = y - view.y0;
    const MapRect box{rx - size, ry - size, rx + size, ry + size};
    if (!scale_) {
        return {2, box};
    }
    const MapRatio ratio = view_.screenPerWorld_;
    MapRect scaled{RoundedAway(box.x0, ratio), RoundedAway(box.y0, ratio),
                   RoundedAway(box.x1, ratio), RoundedAway(box.y1, ratio)};
    if (scaled.x0 == scaled.x1 && scaled.y0 == scaled.y1) {
        // A dot needs the whole box to be narrower than half a pixel. With size 3 and a Fixed
        // value of 0x1000 the product is 0x6000, a dot; with 0x1800 it is 0x9000, a box. The
        // 64-bit arithmetic keeps the product from overflowing.
        const bool close = std::uint64_t{2} * static_cast<std::uint64_t>(size) * ratio.Fixed() <
                           0x8000;
        if (box.x0 >= 0 && box.y0 >= 0 && close) {
            return {1, scaled};
        }
        // Too big for a dot though it scaled to a single pixel, so it is widened by one pixel each
        // way.
        return {2, {scaled.x0, scaled.y0, scaled.x1 + 1, scaled.y1 + 1}};
    }
    const std::int32_t width = scaled.x1 - scaled.x0;
    const std::int32_t height = scaled.y1 - scaled.y0;
    // Zooming in does not enlarge markers without end. A size of 3 at ratio 2 scales to a width of
    // 12, above the limit of 4, so the box is laid anew around the scaled centre, 3 pixels to each
    // side.
    if ((width > size + 1 || height > size + 1) && (width > 1 || height > 1)) {
        const std::int32_t cx = RoundedAway(rx, ratio);
        const std::int32_t cy = RoundedAway(ry, ratio);
        scaled = {cx - size, cy - size, cx + size, cy + size};
    }
    return {2, scaled};
}

void MapPainter::DrawCircleMarker(const MapRect& box) {
    // The longer side is used both ways, so a box that rounding made uneven still gives a circle.
    const std::int32_t side = std::max(box.x1 - box.x0, box.y1 - box.y0);
    const std::int32_t left = box.x0 + view_.screen_.x0;
    const std::int32_t top = box.y0 + view_.screen_.y0;
    if (side < 1) {
        canvas_.DrawDot(left, top);
        return;
    }
    canvas_.DrawEllipse(left, top, left + side + 2, top + side + 2);
}

std::optional<FillPoint> MapPainter::PlaceLabel(const MapRect& box, int result,
                                                std::string_view text) {
    const MapRect& screen = view_.screen_;
    // Text starts two pixels right of a box's right edge, or two right of a dot's left edge.
    const std::int32_t x = (result == 2 ? box.x1 + 2 : box.x0 + 2) + screen.x0;
    const std::int32_t y = box.y0 + screen.y0;
    if (!SegmentMayBeVisible(box.x0 + screen.x0, box.y0 + screen.y0, x, box.y1 + screen.y0,
                             viewBox_)) {
        return std::nullopt;
    }
    // Reserved once per paint: clearing the vector between the passes keeps its capacity. The
    // extra entry is for the found place, which is not drawn from the budgets.
    if (placed_.capacity() == 0) {
        placed_.reserve(Auto() ? kAutoLabelCapacity : labelCount_ + 1);
    }
    int height = 0;
    int width = 0;
    canvas_.MeasureText(text, view_.LabelSize(), height, width);
    for (const MapRect& other : placed_) {
        // Labels may share their border rows. One placed on rows 10 to 21 is narrowed to 11 to 20;
        // a new label of height 12 at row 20 is tested from row 21 and fits, while at row 19 it
        // clashes if the columns meet.
        const MapRect narrowed{other.x0, other.y0 + 1, other.x1, other.y1 - 1};
        // Given two opposite corners of the new label, the outcode test finds them beyond a common
        // edge exactly when the rectangles are apart.
        if (SegmentMayBeVisible(x, y + 1, x + width - 1, y + height - 2, narrowed)) {
            return std::nullopt;
        }
    }
    // Recorded once no earlier label is in the way, so a refused label does not block later ones.
    placed_.push_back({x, y, x + width - 1, y + height - 1});
    return FillPoint{x, y};
}

void MapPainter::DrawLabel(const FillPoint& at, const std::string& text) {
    canvas_.DrawText(at.x, at.y, text, view_.LabelSize());
    view_.lastPaint_.labels.push_back(text);
}

void MapPainter::LabelAt(std::int32_t x, std::int32_t y, const std::string& text, Counts* budget,
                         std::uint8_t importance) {
    const MapRect& view = view_.view_;
    const std::int32_t sx = ScalePoints(x - view.x0, view_.screenPerWorld_);
    const std::int32_t sy = ScalePoints(y - view.y0, view_.screenPerWorld_);
    // The empty box with result 1 makes the text start two pixels right of the point; PlaceLabel
    // adds the screen origin itself.
    if (const auto at = PlaceLabel({sx, sy, sx, sy}, 1, text)) {
        DrawLabel(*at, text);
        // Paid only when the label found room, so a refused one leaves its share to a later shape
        // of the same importance. A null budget means no limit.
        if (budget != nullptr) {
            --(*budget)[importance];
        }
    }
}

void MapPainter::DrawFoundPlace(Pass pass) {
    const MapView::FoundPlace& found = view_.found_;
    const auto& shapes = map_.Shapes();
    // A negative index means there is no found place, and one past the table is ignored as well.
    if (found.shape < 0 || static_cast<std::size_t>(found.shape) >= shapes.size()) {
        return;
    }
    const MapShape& shape = shapes[static_cast<std::size_t>(found.shape)];
    if ((clip_ && !MeetsView(shape)) || map_.IsPastLastRecord(shape)) {
        return;
    }
    if (shape.IsPointList()) {
        LabelAt(found.x, found.y, found.name, nullptr, 0);
        return;
    }
    const auto list = map_.PlaceList(shape);
    if (!list) {
        return;
    }
    for (std::size_t p = 0; p < list->count; ++p) {
        const MapPlace place = list->Place(p);
        // Names are compared over their first kMaxFoundName characters, so a longer place name
        // still matches a found name of that length.
        if (place.name.substr(0, MapView::kMaxFoundName) != found.name) {
            continue;
        }
        const Marker marker = MarkerRect(place.x, place.y, place.importance);
        if (marker.result == 0) {
            // The first place with the matching name settles it; when it is out of view, later
            // ones are not tried.
            return;
        }
        if (pass == Pass::kMarkers) {
            DrawCircleMarker(marker.box);
            view_.lastPaint_.markers.push_back(place.name);
        } else if (const auto at = PlaceLabel(marker.box, marker.result, place.name)) {
            DrawLabel(*at, place.name);
        }
        return;
    }
}

void MapPainter::DrawPlaces(Pass pass) {
    constexpr std::uint32_t kAll = std::numeric_limits<std::uint32_t>::max();
    Counts places;
    Counts placeLabels;
    Counts pointLabels;
    if (Auto()) {
        places = Budget(visiblePlaces_, kMostPlaces);
        placeLabels = Budget(placeLabels_, kMostPlaceLabels);
        pointLabels = Budget(pointLabels_, kMostPointLabels);
    } else {
        // Without the automatic rules the budgets start so high that the decrements below do not
        // run them out.
        places.fill(kAll);
        placeLabels.fill(kAll);
        pointLabels.fill(kAll);
    }
    if (pass == Pass::kMarkers) {
        canvas_.SetColors(markerColour_, kindColours_[MapSettings::kCountryColour], false);
    } else {
        canvas_.SetColors(kindColours_[MapSettings::kLabelColour], colours_.White(), false);
    }
    placed_.clear();
    // The found place goes first, so its label claims room before the others and is not held back
    // by budgets or thresholds.
    DrawFoundPlace(pass);
    const MapView::FoundPlace& found = view_.found_;
    const auto& shapes = map_.Shapes();
    for (std::size_t i = *firstLabelShape_; i < shapes.size(); ++i) {
        const MapShape& shape = shapes[i];
        if (Auto()) {
            if (HiddenByWidth(shape)) {
                continue;
            }
        } else {
            // A city shape below the label importance keeps its markers and loses its labels. With
            // a label importance of 4 and a city threshold of 2, a city shape of importance 3 is
            // walked in the marker pass and skipped in the label pass.
            const bool keptForMarkers = pass == Pass::kMarkers && shape.kind == map_kind::kCity;
            if ((shape.importance < settings_.ShowLabelImportance && !keptForMarkers) ||
                shape.importance < settings_.ThresholdOfKind(shape.kind)) {
                continue;
            }
        }
        const Reach reach = ReachOf(shape);
        if (reach == Reach::kEnd) {
            break;
        }
        if (reach == Reach::kSkip) {
            continue;
        }
        const bool isFound = found.shape == static_cast<std::int32_t>(i);
        if (shape.IsPointList()) {
            // Point lists have no markers, and the label of a found one has been dealt with by
            // DrawFoundPlace.
            if (pass != Pass::kLabels || isFound) {
                continue;
            }
            const auto list = map_.PointList(shape);
            if (!list || list->head.label.empty() ||
                (Auto() && pointLabels[shape.importance] == 0)) {
                continue;
            }
            LabelAt(list->head.labelX, list->head.labelY, list->head.label,
                    Auto() ? &pointLabels : nullptr, shape.importance);
            continue;
        }
        const auto list = map_.PlaceList(shape);
        if (!list) {
            continue;
        }
        for (std::size_t p = 0; p < list->count; ++p) {
            const MapPlace place = list->Place(p);
            const std::uint8_t importance = place.importance;
            if (places[importance] == 0 || place.name.empty() ||
                (isFound && place.name.substr(0, MapView::kMaxFoundName) == found.name)) {
                continue;
            }
            if (!Auto() && (importance < settings_.ShowCityImportance ||
                            (pass == Pass::kLabels && importance < settings_.ShowLabelImportance))) {
                continue;
            }
            const Marker marker = MarkerRect(place.x, place.y, importance);
            if (marker.result == 0) {
                continue;
            }
            // Spent in both passes under the same conditions when the rules are automatic, so the
            // label pass stops at the same places as the marker pass and no label appears for a
            // place whose marker was left out.
            --places[importance];
            if (pass == Pass::kMarkers) {
                if (marker.result == 2) {
                    DrawCircleMarker(marker.box);
                } else {
                    canvas_.DrawDot(marker.box.x0 + view_.screen_.x0,
                                    marker.box.y0 + view_.screen_.y0);
                }
                view_.lastPaint_.markers.push_back(place.name);
            } else if (placeLabels[importance] > 0) {
                // Unlike a point label, a place label is paid for before room is sought, so one
                // that does not fit still uses up its share.
                --placeLabels[importance];
                if (const auto at = PlaceLabel(marker.box, marker.result, place.name)) {
                    DrawLabel(*at, place.name);
                }
            }
        }
    }
    placed_.clear();
}

// ---- MapView ------------------------------------------------------------------------------------

int MapView::Paint() {
    // A held view and an unchanged one both return 0, the same value as a successful paint.
    if (hold_ || !dirty_) {
        return 0;
    }
    const int result = PaintLayers();
    if (result == 0) {
        // Cleared after success alone, so a paint that failed for want of a device or context is
        // tried again on the next call.
        dirty_ = false;
    }
    return result;
}

int MapView::PaintLayers() {
    GraphicsDevice* device = host_.Device();
    if (device == nullptr) {
        return kNoDevice;
    }
    MapCanvas canvas(*device);
    if (!canvas.IsReady()) {
        return kNoContext;
    }
    // The record is emptied only once the canvas is ready; after a failure it still describes the
    // previous paint.
    lastPaint_ = PaintRecord{};
    MapPainter painter(*this, canvas);
    painter.Paint();
    return 0;
}

}  // namespace kel
