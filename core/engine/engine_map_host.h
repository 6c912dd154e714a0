// EngineMapHost: what the map views of the reader's panes are given by the engine that owns
// them: its reports and colour table, its one record of map settings (the one the settings file
// and the map commands change), the device the screen is drawn through, the screen's dots per
// inch, and the engine's pane redraw and caption refresh.
#pragma once

#include "core/maps/map_host.h"

namespace kel {

class ReaderEngine;

class EngineMapHost final : public MapHost {
public:
    explicit EngineMapHost(ReaderEngine& engine) : engine_(engine) {}

    Reporter& Reports() override;
    // The engine's colour table; the map views are made after Init, which makes it.
    ColorTable& Colors() override;
    MapSettings& Settings() override;
    GraphicsDevice* Device() override;
    int Dpi() const override;
    void RedrawPanes() override;
    void PostRefresh() override;

private:
    ReaderEngine& engine_;
};

}  // namespace kel
