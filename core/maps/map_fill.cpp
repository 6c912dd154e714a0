#include "core/maps/map_fill.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "store/format/map_records.h"

namespace kel {
namespace {

// An edge from (xa, ya) down to (xb, yb), ya < yb, stepped one row at a time: on row ya + k its x
// is xa + ceil(k x dx / dy), kept with an integer step and an error term.
class EdgeStepper {
public:
    EdgeStepper(FillPoint top, FillPoint bottom)
        : top_(top.y),
          rows_(static_cast<std::int64_t>(bottom.y) - top.y),
          direction_(bottom.x >= top.x ? 1 : -1),
          step_(std::llabs(static_cast<std::int64_t>(bottom.x) - top.x) / rows_),
          remainder_(std::llabs(static_cast<std::int64_t>(bottom.x) - top.x) % rows_),
          x0_(top.x) {}

    std::int32_t TopRow() const { return top_; }
    // The last row the edge covers (the bottom vertex's row belongs to the edge below).
    std::int64_t LastRow() const { return top_ + rows_ - 1; }

    // Places the stepper on a row at or below its top.
    void StartAt(std::int64_t row) {
        const std::int64_t k = row - top_;
        const std::int64_t moves = direction_ > 0 ? (k * remainder_ + rows_ - 1) / rows_
                                                  : (k * remainder_) / rows_;
        x_ = x0_ + direction_ * (k * step_ + moves);
        error_ = k * remainder_ - moves * rows_ + (direction_ > 0 ? 0 : 1 - rows_);
    }
    std::int64_t X() const { return x_; }
    void Advance() {
        x_ += direction_ * step_;
        error_ += remainder_;
        if (error_ > 0) {
            x_ += direction_;
            error_ -= rows_;
        }
    }

private:
    std::int32_t top_;
    std::int64_t rows_;
    std::int64_t direction_;
    std::int64_t step_;
    std::int64_t remainder_;
    std::int64_t x0_;
    std::int64_t x_ = 0;
    std::int64_t error_ = 0;
};

// A span cut to the clip box's columns.
void Span(SpanSink& sink, const MapRect& clip, std::int64_t y, std::int64_t x1, std::int64_t x2) {
    if (x1 > x2) {
        std::swap(x1, x2);
    }
    x1 = std::max<std::int64_t>(x1, clip.x0);
    x2 = std::min<std::int64_t>(x2, std::int64_t{clip.x1} + 1);
    if (x1 < x2) {
        sink.DrawSpan(static_cast<std::int32_t>(y), static_cast<std::int32_t>(x1),
                      static_cast<std::int32_t>(x2));
    }
}

}  // namespace

int Outcode(std::int32_t x, std::int32_t y, const MapRect& rect) {
    int code = 0;
    if (x < rect.x0) {
        code |= 1;
    } else if (x > rect.x1) {
        code |= 2;
    }
    if (y < rect.y0) {
        code |= 4;
    } else if (y > rect.y1) {
        code |= 8;
    }
    return code;
}

bool SegmentMayBeVisible(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                         const MapRect& rect) {
    return (Outcode(x1, y1, rect) & Outcode(x2, y2, rect)) == 0;
}

bool IsYMonotone(std::span<const FillPoint> points) {
    const std::size_t n = points.size();
    if (n < 4) {
        return true;
    }
    int changes = 0;
    int last = 0;
    int first = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const std::int64_t dy = std::int64_t{points[(i + 1) % n].y} - points[i].y;
        if (dy == 0) {
            continue;
        }
        const int sign = dy > 0 ? 1 : -1;
        if (last != 0 && sign != last) {
            ++changes;
        }
        if (first == 0) {
            first = sign;
        }
        last = sign;
    }
    // Around the outline the last step meets the first.
    if (last != 0 && first != last) {
        ++changes;
    }
    return changes <= 2;
}

std::size_t ReducePolygonToView(std::vector<FillPoint>& points, const MapRect& rect) {
    if (points.size() <= 4) {
        return points.size();
    }
    std::vector<FillPoint> kept{points.front()};
    const auto keep = [&kept](const FillPoint& p) {
        if (!(kept.back() == p)) {
            kept.push_back(p);
        }
    };
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        const FillPoint& a = points[i];
        const FillPoint& b = points[i + 1];
        const int codeA = Outcode(a.x, a.y, rect);
        const bool oneZone = codeA != 0 && codeA == Outcode(b.x, b.y, rect);
        if (SegmentMayBeVisible(a.x, a.y, b.x, b.y, rect) || !oneZone) {
            keep(a);
            keep(b);
        }
    }
    keep(points.back());
    points = std::move(kept);
    return points.size();
}

bool FillMonotonePolygon(std::span<const FillPoint> points, const MapRect& clip, SpanSink& sink) {
    const std::size_t n = points.size();
    std::size_t topIndex = 0;
    std::int32_t top = points[0].y;
    std::int32_t bottom = points[0].y;
    for (std::size_t i = 1; i < n; ++i) {
        if (points[i].y < top) {
            top = points[i].y;
            topIndex = i;
        }
        bottom = std::max(bottom, points[i].y);
    }
    if (top == bottom) {
        return true;
    }
    // One entry a row of the polygon inside the clip box's rows: its two ends.
    const std::int64_t firstRow = std::max<std::int64_t>(top, clip.y0);
    const std::int64_t lastRow = std::min<std::int64_t>(std::int64_t{bottom} - 1, clip.y1);
    if (firstRow > lastRow) {
        return true;
    }
    struct Ends {
        std::int64_t x[2] = {0, 0};
        bool set[2] = {false, false};
    };
    std::vector<Ends> rows(static_cast<std::size_t>(lastRow - firstRow + 1));
    // Each chain goes down from the top vertex to the bottom row, one falling and one rising in
    // index; a chain that climbs again, or vertices between their ends off the bottom row, mean
    // the outline is not y-monotone.
    std::array<std::size_t, 2> chainEnds{};
    for (int chain = 0; chain < 2; ++chain) {
        std::size_t at = topIndex;
        for (std::size_t walked = 0; walked < n && points[at].y != bottom; ++walked) {
            const std::size_t next = chain == 0 ? (at + n - 1) % n : (at + 1) % n;
            const FillPoint a = points[at];
            const FillPoint b = points[next];
            at = next;
            if (b.y < a.y) {
                return false;
            }
            if (b.y == a.y) {
                continue;
            }
            EdgeStepper edge(a, b);
            const std::int64_t from = std::max<std::int64_t>(a.y, firstRow);
            const std::int64_t to = std::min(edge.LastRow(), lastRow);
            if (from > to) {
                continue;
            }
            edge.StartAt(from);
            for (std::int64_t row = from; row <= to; ++row, edge.Advance()) {
                Ends& ends = rows[static_cast<std::size_t>(row - firstRow)];
                ends.x[chain] = edge.X();
                ends.set[chain] = true;
            }
        }
        if (points[at].y != bottom) {
            return false;
        }
        chainEnds[static_cast<std::size_t>(chain)] = at;
    }
    for (std::size_t at = chainEnds[1], walked = 0; at != chainEnds[0]; at = (at + 1) % n) {
        if (points[at].y != bottom || ++walked > n) {
            return false;
        }
    }
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].set[0] && rows[i].set[1]) {
            Span(sink, clip, firstRow + static_cast<std::int64_t>(i), rows[i].x[0], rows[i].x[1]);
        }
    }
    return true;
}

void FillGeneralPolygon(std::span<const FillPoint> points, const MapRect& clip, SpanSink& sink) {
    const std::size_t n = points.size();
    // The edges that meet the clip box's rows, sorted by top row, then by x.
    std::vector<EdgeStepper> pending;
    for (std::size_t i = 0; i < n; ++i) {
        FillPoint a = points[i];
        FillPoint b = points[(i + 1) % n];
        if (a.y == b.y) {
            continue;
        }
        if (b.y < a.y) {
            std::swap(a, b);
        }
        EdgeStepper edge(a, b);
        if (edge.LastRow() < clip.y0 || a.y > clip.y1) {
            continue;
        }
        edge.StartAt(std::max<std::int64_t>(a.y, clip.y0));
        pending.push_back(edge);
    }
    const auto startRow = [&clip](const EdgeStepper& e) {
        return std::max<std::int64_t>(e.TopRow(), clip.y0);
    };
    std::sort(pending.begin(), pending.end(), [&](const EdgeStepper& a, const EdgeStepper& b) {
        return startRow(a) != startRow(b) ? startRow(a) < startRow(b) : a.X() < b.X();
    });
    std::vector<EdgeStepper> active;
    std::size_t next = 0;
    std::int64_t row = pending.empty() ? 0 : startRow(pending.front());
    while ((next < pending.size() || !active.empty()) && row <= clip.y1) {
        while (next < pending.size() && startRow(pending[next]) == row) {
            active.push_back(pending[next++]);
        }
        std::sort(active.begin(), active.end(),
                  [](const EdgeStepper& a, const EdgeStepper& b) { return a.X() < b.X(); });
        for (std::size_t i = 0; i + 1 < active.size(); i += 2) {
            Span(sink, clip, row, active[i].X(), active[i + 1].X());
        }
        std::erase_if(active, [row](const EdgeStepper& e) { return e.LastRow() <= row; });
        for (EdgeStepper& e : active) {
            e.Advance();
        }
        ++row;
        // Rows without edges are passed over at once.
        if (active.empty() && next < pending.size()) {
            row = startRow(pending[next]);
        }
    }
}

void FillPolygon(const MapRect& clip, std::span<const FillPoint> points, std::uint8_t hint,
                 SpanSink& sink) {
    if (points.size() < 3) {
        return;
    }
    // A module's hint of 1 is checked too: an outline that is not y-monotone would trace rows
    // past the span table.
    const bool monotone =
        (hint == map_fill::kMonotone || hint == map_fill::kTest) && IsYMonotone(points);
    if (monotone && FillMonotonePolygon(points, clip, sink)) {
        return;
    }
    FillGeneralPolygon(points, clip, sink);
}

}  // namespace kel
