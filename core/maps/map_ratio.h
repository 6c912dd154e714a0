// The map view's scales: 16.16 fixed-point ratios kept as two unsigned 16-bit words, the integer
// part and the fraction in 1/65536, and how points are scaled by them.
#pragma once

#include <cstdint>

namespace kel {

struct MapRatio {
    std::uint16_t whole = 1;
    std::uint16_t fraction = 0;

    constexpr std::uint32_t Fixed() const { return std::uint32_t{whole} << 16 | fraction; }
    constexpr bool IsOne() const { return whole == 1 && fraction == 0; }
    bool operator==(const MapRatio&) const = default;
};

// a / b: the integer quotient (at most 65535), then the remainder x 65536 / b. b = 0 gives
// 65535.65535 for a non-zero a and 1.0 for a = 0.
MapRatio MakeRatio(std::uint32_t a, std::uint32_t b);

// Scaled results stop below this.
inline constexpr std::int32_t kMaxScaledPoint = 31999;

// A value scaled with its fraction kept apart: sign(v) x (whole + fraction / 65536).
struct ScaledValue {
    std::int32_t whole = 0;
    std::uint16_t fraction = 0;
    bool negative = false;
};
ScaledValue ScaleWithFraction(std::int32_t v, MapRatio ratio);

// sign(v) x (|v| x whole + |v| x fraction / 65536 rounded half up), limited to 31999 either way.
std::int32_t ScalePoints(std::int32_t v, MapRatio ratio);
// The same without the 31999 limit (a point already relative to the view), plus the screen
// origin; held within 2^30 either way.
std::int32_t TransformPoint(std::int32_t v, MapRatio ratio, std::int32_t origin);

}  // namespace kel
