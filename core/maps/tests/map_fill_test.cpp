/*
 * Checks the polygon fills pixel by pixel against a slow even-odd model worked out in exact
 * integer arithmetic. A recording sink turns the spans of a fill into a set of (x, y) pixels,
 * which must equal the set the model gives for the same outline and clip. The sample outlines go
 * through the general fill, the monotone fill where it applies, and the dispatching fill under
 * each hint. Other tests cover refusal, huge coordinates, degenerate outlines, and the outcodes
 * and point reduction that work on a view rectangle.
 */
#include "core/maps/map_fill.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "store/format/map_records.h"

namespace kel {
namespace {

using Pixels = std::set<std::pair<std::int32_t, std::int32_t>>;  // (x, y)

class RecordingSpans : public SpanSink {
public:
    // A span is half open: x1 is drawn and x2 is not. A pixel hit twice enters the set once, so
    // comparing sets would miss the overlap; overdrawn counts it.
    void DrawSpan(std::int32_t y, std::int32_t x1, std::int32_t x2) override {
        ++spans;
        for (std::int32_t x = x1; x < x2; ++x) {
            if (!pixels.insert({x, y}).second) {
                ++overdrawn;
            }
        }
    }
    Pixels pixels;
    int spans = 0;
    int overdrawn = 0;
};

// Rounds up, for b above 0 only. Integer division drops the fraction towards zero, which for a
// negative a already is rounding up: 7 / 2 gives 4 and -7 / 2 gives -3.
std::int64_t CeilDiv(std::int64_t a, std::int64_t b) {
    return a >= 0 ? (a + b - 1) / b : -((-a) / b);
}

// The pixels an even-odd polygon covers, by exact arithmetic: on each row from an edge's top to
// just above its bottom, the crossings at ceil(x); pixel x is inside when an odd number of
// crossings lie at or left of it.
Pixels Reference(const std::vector<FillPoint>& points, const MapRect& clip) {
    Pixels pixels;
    for (std::int32_t y = clip.y0; y <= clip.y1; ++y) {
        std::vector<std::int64_t> crossings;
        for (std::size_t i = 0; i < points.size(); ++i) {
            FillPoint a = points[i];
            FillPoint b = points[(i + 1) % points.size()];
            // A level edge crosses no row, and its height of 0 would be the divisor below.
            if (a.y == b.y) {
                continue;
            }
            // Turned to run downwards, the edge has a positive height, as CeilDiv needs.
            if (b.y < a.y) {
                std::swap(a, b);
            }
            // The top row counts and the bottom row does not, so a corner where one edge ends and
            // the next goes on downwards gives one crossing, not two.
            if (y < a.y || y >= b.y) {
                continue;
            }
            // Widened before subtracting: the far outline below has an edge 2^31 high, one more
            // than 32 bits hold. On row 3 the triangle's edge from (30, 2) to (55, 40) crosses at
            // 30 + ceil(25 / 38) = 31.
            crossings.push_back(a.x + CeilDiv((std::int64_t{y} - a.y) * (std::int64_t{b.x} - a.x),
                                               std::int64_t{b.y} - a.y));
        }
        for (std::int32_t x = clip.x0; x <= clip.x1; ++x) {
            int left = 0;
            for (const std::int64_t c : crossings) {
                left += c <= x ? 1 : 0;
            }
            // In the square's rows the crossings are 10 and 20: x = 10 to 19 has one at its left
            // and is inside, x = 20 has two and is outside.
            if (left % 2 == 1) {
                pixels.insert({x, y});
            }
        }
    }
    return pixels;
}

// Inclusive, so 60 rows of 60 pixels.
constexpr MapRect kClip{0, 0, 59, 59};

struct Shape {
    std::string name;
    std::vector<FillPoint> points;
    bool monotone;
};

// The refusal test takes the comb by its index 4, so the order matters.
std::vector<Shape> Shapes() {
    return {
        {"square", {{10, 10}, {20, 10}, {20, 20}, {10, 20}}, true},
        {"triangle", {{30, 2}, {55, 40}, {3, 25}}, true},
        {"hexagon", {{20, 0}, {40, 5}, {50, 25}, {40, 45}, {20, 50}, {8, 25}}, true},
        {"steep sliver", {{5, 0}, {7, 59}, {6, 59}}, true},
        {"comb", {{0, 0}, {50, 0}, {50, 40}, {40, 10}, {30, 40}, {20, 10}, {10, 40}, {0, 10}},
         false},
        {"star", {{30, 0}, {40, 50}, {0, 18}, {60, 18}, {20, 50}}, false},
        {"off the clip", {{-500, -900}, {900, -100}, {400, 1000}, {-300, 700}}, true},
    };
}

TEST(MapFillTest, ASquareCoversItsPixelsBarTheRightColumnAndBottomRow) {
    RecordingSpans spans;
    FillPolygon(kClip, std::vector<FillPoint>{{10, 10}, {20, 10}, {20, 20}, {10, 20}},
                map_fill::kTest, spans);
    EXPECT_EQ(spans.pixels.size(), 100u);
    // The set sorts by x, then y, so its ends are the top-left and bottom-right pixels.
    EXPECT_EQ(*spans.pixels.begin(), (std::pair<std::int32_t, std::int32_t>{10, 10}));
    EXPECT_EQ(*spans.pixels.rbegin(), (std::pair<std::int32_t, std::int32_t>{19, 19}));
    EXPECT_EQ(spans.spans, 10) << "one span a row";
}

TEST(MapFillTest, BothFillsCoverThePixelsInsideTheOutline) {
    for (const Shape& shape : Shapes()) {
        const Pixels expected = Reference(shape.points, kClip);
        EXPECT_EQ(IsYMonotone(shape.points), shape.monotone) << shape.name;
        RecordingSpans general;
        FillGeneralPolygon(shape.points, kClip, general);
        EXPECT_EQ(general.pixels, expected) << shape.name;
        EXPECT_EQ(general.overdrawn, 0) << shape.name;
        if (shape.monotone) {
            RecordingSpans monotone;
            EXPECT_TRUE(FillMonotonePolygon(shape.points, kClip, monotone)) << shape.name;
            EXPECT_EQ(monotone.pixels, expected) << shape.name;
        }
        // A module may mark any outline y-monotone: the fill checks, and never writes beyond
        // the rows of its table.
        for (const std::uint8_t hint : {map_fill::kTest, map_fill::kMonotone, map_fill::kGeneral}) {
            RecordingSpans filled;
            FillPolygon(kClip, shape.points, hint, filled);
            EXPECT_EQ(filled.pixels, expected) << shape.name << " hint " << int{hint};
        }
    }
}

TEST(MapFillTest, TheMonotoneFillRefusesAnOutlineThatClimbsAgain) {
    RecordingSpans spans;
    const std::vector<FillPoint> comb = Shapes()[4].points;
    EXPECT_FALSE(FillMonotonePolygon(comb, kClip, spans));
    // The refusal comes before the first span, so another fill can still draw the outline without
    // painting twice.
    EXPECT_EQ(spans.spans, 0);
}

TEST(MapFillTest, FarPointsAreFilledOnlyWhereTheClipIs) {
    constexpr std::int32_t kFar = 1 << 30;
    const std::vector<FillPoint> far = {{-kFar, -kFar}, {kFar, -kFar}, {kFar, kFar}, {-kFar, kFar / 2}};
    for (const std::uint8_t hint : {map_fill::kTest, map_fill::kMonotone, map_fill::kGeneral}) {
        RecordingSpans spans;
        FillPolygon(kClip, far, hint, spans);
        // Both sides lie far outside the clip, so each of its 60 rows is one full span.
        EXPECT_EQ(spans.spans, 60) << int{hint};
        EXPECT_EQ(spans.pixels, Reference(far, kClip)) << int{hint};
    }
}

// The second outline has three points, but all its edges are level.
TEST(MapFillTest, FewerThanThreePointsOrOneRowDrawNothing) {
    for (const std::vector<FillPoint>& points :
         {std::vector<FillPoint>{{1, 1}, {9, 9}}, std::vector<FillPoint>{{1, 5}, {9, 5}, {20, 5}}}) {
        RecordingSpans spans;
        FillPolygon(kClip, points, map_fill::kTest, spans);
        EXPECT_EQ(spans.spans, 0);
    }
}

TEST(MapFillTest, OutcodesAndTheReductionToTheView) {
    const MapRect view{0, 0, 99, 99};
    // The bits are 1 left, 2 right, 4 above and 8 below. The view's edges are inclusive, so 99 is
    // inside and 100 is out.
    EXPECT_EQ(Outcode(-1, 50, view), 1);
    EXPECT_EQ(Outcode(100, 100, view), 2 | 8);
    EXPECT_EQ(Outcode(50, -5, view), 4);
    // Both ends are above the view, so the segment cannot reach it. The next one has ends on
    // opposite sides and no side in common.
    EXPECT_FALSE(SegmentMayBeVisible(-5, -5, 200, -1, view));
    EXPECT_TRUE(SegmentMayBeVisible(-5, 50, 200, 50, view));
    // The edges that stay above the view go; the first and the last points stay.
    std::vector<FillPoint> polygon = {{10, 10}, {50, -20}, {60, -30}, {70, -20}, {80, 10},
                                      {80, 80}, {10, 80}};
    // Only (60, -30) goes, since both its neighbours are above the view too. The result is the new
    // number of points.
    EXPECT_EQ(ReducePolygonToView(polygon, view), 6u);
    EXPECT_EQ(polygon, (std::vector<FillPoint>{{10, 10}, {50, -20}, {70, -20}, {80, 10},
                                               {80, 80}, {10, 80}}));
    std::vector<FillPoint> small = {{-10, -10}, {-20, -10}, {-20, -20}, {-10, -20}};
    EXPECT_EQ(ReducePolygonToView(small, view), 4u) << "four points are kept";
}

}  // namespace
}  // namespace kel
