// DeviceMapHost: a map host of its own for the programs that draw a map outside the reader
// (modtool map, the benchmark, the fuzz target): the toolkit's Qt device drawing into a window
// picture of a fixed size, a colour display's colours and map settings, reports to a given
// reporter, and no panes to redraw.
#pragma once

#include <cstdint>

#include "core/maps/map_host.h"
#include "core/maps/map_settings.h"
#include "store/color_table.h"
#include "toolkit/drawing/window_surface.h"
#include "toolkit/host/host_services.h"
#include "toolkit/toolkit_app.h"
#include "toolkit/toolkit_host.h"

namespace kel {

class DeviceMapHost final : public MapHost, public ToolkitHost {
public:
    DeviceMapHost(Reporter& reporter, int width, int height, int dpi,
                  std::uint16_t fontQuality = kQualityAntialiased);

    // Makes the device, sizes its back buffer to the picture and clears it to white; false when
    // the device cannot be made.
    bool Start();

    Reporter& Reports() override { return reporter_; }
    ColorTable& Colors() override { return colours_; }
    std::uint16_t FontQuality() const override { return fontQuality_; }
    MapSettings& Settings() override { return settings_; }
    GraphicsDevice* Device() override { return app_.CurrentDevice(); }
    int Dpi() const override { return dpi_; }
    // One view is drawn at a time, when its caller paints it.
    void RedrawPanes() override {}
    void PostRefresh() override {}

private:
    Reporter& reporter_;
    int width_;
    int height_;
    int dpi_;
    std::uint16_t fontQuality_;
    ColorTable colours_;
    MapSettings settings_;
    ToolkitApp app_;
    ImageWindowSurface window_;
    CeHostServices services_;
};

}  // namespace kel
