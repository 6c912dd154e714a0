// The map painter's geometry: outcodes against a rectangle, the reduction of a polygon to a view,
// and the polygon fills, which hand their rows to a span sink as the device's spans: from x1 up
// to but not including x2, on rows from the top vertex down to but not including the bottom one
// (so that a polygon covers the pixels whose centres lie inside it, whichever fill draws it).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "core/maps/map_view.h"

namespace kel {

struct FillPoint {
    std::int32_t x = 0;
    std::int32_t y = 0;
    bool operator==(const FillPoint&) const = default;
};

// Cohen-Sutherland outcode of a point against an inclusive rectangle: 1 left, 2 right, 4 above,
// 8 below.
int Outcode(std::int32_t x, std::int32_t y, const MapRect& rect);
// False only when both ends lie beyond the same edge of the rectangle.
bool SegmentMayBeVisible(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                         const MapRect& rect);

// Fewer than 4 points, or the direction of the vertical steps (flat ones passed over) changes at
// most twice around the outline.
bool IsYMonotone(std::span<const FillPoint> points);

// Polygons of more than 4 points lose the edges that lie wholly in one outside zone of the
// rectangle: the first point stays, each kept edge adds its ends (a point equal to the last kept
// is not added again), then the last point. The number of points left.
std::size_t ReducePolygonToView(std::vector<FillPoint>& points, const MapRect& rect);

class SpanSink {
public:
    virtual ~SpanSink() = default;
    // Row y from x1 up to x2 (x1 < x2).
    virtual void DrawSpan(std::int32_t y, std::int32_t x1, std::int32_t x2) = 0;
};

// One span a row between the two chains from the top vertex down; false (nothing drawn) when
// the outline turns out not to be y-monotone. Only the clip box's rows and columns are drawn.
bool FillMonotonePolygon(std::span<const FillPoint> points, const MapRect& clip, SpanSink& sink);
// The edge-table fill (even-odd), within the clip box.
void FillGeneralPolygon(std::span<const FillPoint> points, const MapRect& clip, SpanSink& sink);
// Fewer than 3 points draw nothing. Hint 0 or 1 with a y-monotone outline takes the monotone
// fill; an outline marked 1 that is not y-monotone, and every other hint, the general fill.
void FillPolygon(const MapRect& clip, std::span<const FillPoint> points, std::uint8_t hint,
                 SpanSink& sink);

}  // namespace kel
