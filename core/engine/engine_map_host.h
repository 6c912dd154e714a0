// EngineMapHost: what the map views of the engine's panes ask of it: its reports, its colours,
// the device drawing goes through now, the screen's dots per inch, and the panes' redraw and the
// caption refresh after a change of view. The map display settings are its own, at their
// defaults, until the engine's map settings take their place.
#pragma once

#include "core/maps/map_host.h"
#include "core/maps/map_settings.h"

namespace kel {

class ReaderEngine;

class EngineMapHost final : public MapHost {
public:
    explicit EngineMapHost(ReaderEngine& engine);

    Reporter& Reports() override;
    ColorTable& Colors() override;
    MapSettings& Settings() override { return settings_; }
    GraphicsDevice* Device() override;
    int Dpi() const override;
    void RedrawPanes() override;
    void PostRefresh() override;

private:
    ReaderEngine& engine_;
    MapSettings settings_;
};

}  // namespace kel
