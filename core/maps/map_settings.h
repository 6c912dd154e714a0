// MapSettings: the one program-wide record of map display settings and kind colours, read by
// every map view and its painter; the settings file names its fields. Importance thresholds
// 0 to 6 hide what is less important, 255 hides the kind.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace kel {

class ColorTable;
class Reporter;

struct MapSettings {
    // A threshold that hides the kind.
    static constexpr std::uint16_t kHidden = 255;
    static constexpr std::uint16_t kMostImportant = 6;
    // MapZoomFactor: the large, the middle and the small step.
    static constexpr std::uint16_t kZoomLarge = 0;
    static constexpr std::uint16_t kZoomMiddle = 1;
    static constexpr std::uint16_t kZoomSmall = 2;

    // The kind colours: 0 labels and frames, 1 background, 2 country, 3 region, 4 city, 5 ocean,
    // 6 river, 7 lake, 8 route. Stored form (RGB in the upper 24 bits).
    enum KindColour : std::size_t {
        kLabelColour = 0,
        kBackgroundColour = 1,
        kCountryColour = 2,
        kRegionColour = 3,
        kCityColour = 4,
        kOceanColour = 5,
        kRiverColour = 6,
        kLakeColour = 7,
        kRouteColour = 8,
    };
    static constexpr std::size_t kKindColours = 9;

    static constexpr std::string_view kAutoDrawText =
        "Map \"Auto Draw\" must be disabled for this option.";
    static constexpr std::string_view kAutoDrawCaption = "Oops...";

    std::uint16_t UseMapColors = 1;
    std::uint16_t ShowOutlinesOnly = 0;
    std::uint16_t UseAutomaticDrawRules = 1;
    std::uint16_t MostAutoVisibleLabels = 25;
    std::uint16_t ShowLabelImportance = 0;
    std::uint16_t ShowBackgroundImportance = 0;
    std::uint16_t ShowRegionImportance = 0;
    std::uint16_t ShowCountryImportance = 0;
    std::uint16_t ShowCityImportance = 0;
    std::uint16_t ShowOceanImportance = 0;
    std::uint16_t ShowRiverImportance = 0;
    std::uint16_t ShowLakeImportance = 0;
    std::uint16_t ShowRouteImportance = 0;
    std::uint16_t MapZoomFactor = kZoomSmall;
    std::uint16_t MapThemeIndex = 0;
    std::array<std::uint32_t, kKindColours> kindColours{};

    // The named fields but MapZoomFactor and MapThemeIndex back to their defaults (settings
    // written before the map settings' version marker).
    void ResetNamedFields();
    // The kind colours (and the switches a display without colour needs) by the screen's depth:
    // a colour display (8 or more bits per pixel), a grey one (4 to 7) or any other.
    void SetDisplayDefaults(ColorTable& colours);

    // The importance threshold of a feature kind (1 to 8); kHidden for any other.
    std::uint16_t ThresholdOfKind(std::uint8_t kind) const;

    // More Cities: ShowCityImportance steps 6, 5, ..., 0, then 255 (no cities), then 6 again.
    // Refused with "Map "Auto Draw" must be disabled for this option." (caption "Oops...",
    // code 0) while the automatic draw rules are on; true when the setting changed.
    bool StepCityImportance(Reporter& reporter);
    // Rivers shown (0) or hidden (255).
    void ToggleRivers();
};

}  // namespace kel
