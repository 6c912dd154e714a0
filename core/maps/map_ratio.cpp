/*
 * Turns quotients of sizes into 16.16 ratios and multiplies points by them. Magnitude and sign are
 * handled apart, so v and -v scale to mirrored results, and products are formed in 64 bits and
 * capped before they narrow to 32.
 */
#include "core/maps/map_ratio.h"

#include <algorithm>
#include <cstdlib>

namespace kel {
namespace {

// |v| x ratio in 1/65536, in 64 bits.
std::int64_t ScaledFixed(std::int32_t v, MapRatio ratio) {
    // The largest product, 2^31 x (2^32 - 1), still fits below 2^63; widening v first gives
    // INT32_MIN an absolute value.
    return std::llabs(std::int64_t{v}) * static_cast<std::int64_t>(ratio.Fixed());
}

std::int32_t RoundedScale(std::int32_t v, MapRatio ratio) {
    // Half a unit is added before the shift: -3 x 0.5 has magnitude 1.5, which becomes 2 and is
    // returned as -2.
    const std::int64_t magnitude = (ScaledFixed(v, ratio) + 0x8000) >> 16;
    const std::int64_t limited = std::min<std::int64_t>(magnitude, INT32_MAX);
    return static_cast<std::int32_t>(v < 0 ? -limited : limited);
}

}  // namespace

MapRatio MakeRatio(std::uint32_t a, std::uint32_t b) {
    if (b == 0) {
        return a != 0 ? MapRatio{65535, 65535} : MapRatio{1, 0};
    }
    const std::uint32_t quotient = a / b;
    if (quotient > 65535) {
        return {65535, 65535};
    }
    // The remainder is below b, so this stays below 65536. It is cut, not rounded: 2 / 3 gives
    // 43690.
    const std::uint64_t fraction = (std::uint64_t{a % b} << 16) / b;
    return {static_cast<std::uint16_t>(quotient), static_cast<std::uint16_t>(fraction)};
}

ScaledValue ScaleWithFraction(std::int32_t v, MapRatio ratio) {
    const std::int64_t fixed = ScaledFixed(v, ratio);
    ScaledValue scaled;
    scaled.whole = static_cast<std::int32_t>(std::min<std::int64_t>(fixed >> 16, INT32_MAX));
    scaled.fraction = static_cast<std::uint16_t>(fixed & 0xFFFF);
    scaled.negative = v < 0;
    if (scaled.negative) {
        scaled.whole = -scaled.whole;
    }
    return scaled;
}

std::int32_t ScalePoints(std::int32_t v, MapRatio ratio) {
    return std::clamp(RoundedScale(v, ratio), -kMaxScaledPoint, kMaxScaledPoint);
}

std::int32_t TransformPoint(std::int32_t v, MapRatio ratio, std::int32_t origin) {
    // Far off the screen a point needs no more than to stay far off it.
    constexpr std::int64_t kFar = std::int64_t{1} << 30;
    return static_cast<std::int32_t>(
        std::clamp<std::int64_t>(std::int64_t{RoundedScale(v, ratio)} + origin, -kFar, kFar));
}

}  // namespace kel
