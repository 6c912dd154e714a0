/*
 * Changes the map settings by rule: resetting them, choosing colours for the screen's depth,
 * looking up a kind's threshold and stepping what is shown. The methods work on the record's own
 * fields and none of them repaints a map, so a new value shows only at the next painting.
 */
#include "core/maps/map_settings.h"

#include "store/color_table.h"
#include "store/roles/reporter.h"

namespace kel {
namespace {

constexpr std::uint32_t Stored(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return ColorTable::StoredColor(r, g, b);
}
// The stored form of a device colour of the colour table.
constexpr std::uint32_t StoredOfDevice(std::uint32_t device) { return device << 8; }

}  // namespace

void MapSettings::ResetNamedFields() {
    const MapSettings defaults;
    const std::uint16_t zoom = MapZoomFactor;
    const std::uint16_t theme = MapThemeIndex;
    // The assignment below overwrites the whole record, so what must survive is copied first; that
    // includes the kind colours.
    const auto colours = kindColours;
    *this = defaults;
    MapZoomFactor = zoom;
    MapThemeIndex = theme;
    kindColours = colours;
}

void MapSettings::SetDisplayDefaults(ColorTable& colours) {
    const int bits = colours.BitsPerPixel();
    const std::uint32_t white = StoredOfDevice(colours.White());
    const std::uint32_t black = StoredOfDevice(colours.Black());
    if (bits >= 8) {
        const std::uint32_t land = Stored(0xFF, 0xBB, 0x9B);
        const std::uint32_t water = Stored(0x75, 0xB5, 0xFF);
        kindColours = {black,        land,  land,  Stored(0x00, 0xBB, 0x00), Stored(0xFF, 0, 0),
                       water,        water, water, Stored(0xFF, 0xFF, 0x00)};
    } else if (bits >= 4) {
        UseMapColors = 0;
        const std::uint32_t grey = Stored(0x99, 0x99, 0x99);
        kindColours = {black, white, Stored(0xBB, 0xBB, 0xBB), black, grey, grey, grey, grey,
                       Stored(0x55, 0x55, 0x55)};
    } else {
        UseMapColors = 0;
        ShowOutlinesOnly = 1;
        // The fill must come first, or it would overwrite the black that sets the ocean apart.
        kindColours.fill(white);
        kindColours[kOceanColour] = black;
    }
}

// Feature kinds are not KindColour indexes: kind 1 is the ocean here, while colour 1 is the
// background.
std::uint16_t MapSettings::ThresholdOfKind(std::uint8_t kind) const {
    switch (kind) {
        case 1: return ShowOceanImportance;
        case 2: return ShowBackgroundImportance;
        case 3: return ShowRegionImportance;
        case 4: return ShowCountryImportance;
        case 5: return ShowLakeImportance;
        case 6: return ShowRiverImportance;
        case 7: return ShowCityImportance;
        case 8: return ShowRouteImportance;
        default: return kHidden;
    }
}

bool MapSettings::StepCityImportance(Reporter& reporter) {
    if (UseAutomaticDrawRules != 0) {
        reporter.ShowMessage(0, kAutoDrawText, kAutoDrawCaption);
        return false;
    }
    // 0 is caught before the decrement, which would wrap the unsigned value to 65535. 255, like
    // any other value above 6, starts again at 6.
    if (ShowCityImportance == 0) {
        ShowCityImportance = kHidden;
    } else if (ShowCityImportance > kMostImportant) {
        ShowCityImportance = kMostImportant;
    } else {
        --ShowCityImportance;
    }
    return true;
}

void MapSettings::ToggleRivers() {
    // An earlier threshold is not remembered: 3 goes to 255 and then to 0.
    ShowRiverImportance = ShowRiverImportance == kHidden ? 0 : kHidden;
}

}  // namespace kel
