// The engine's map commands, which act on the map of the current pane, the redraw of the map
// panes, their saved views, and what the map views and the tool bar's caption ask of the engine.
#include <algorithm>

#include "core/engine/engine_map_host.h"
#include "core/engine/reader_engine.h"
#include "core/maps/map_view.h"
#include "platform/system_info.h"
#include "toolkit/widgets/widget.h"

namespace kel {
namespace {

// Jerusalem, where the map has no place of that name: 31.767 degrees north, 35.233 east.
constexpr std::int16_t kJerusalemLatitude = 31;
constexpr std::uint16_t kJerusalemLatitudeFraction = 50246;
constexpr std::int16_t kJerusalemLongitude = 35;
constexpr std::uint16_t kJerusalemLongitudeFraction = 15290;

}  // namespace

// ---- The map host of the panes' map views ---------------------------------------------------

Reporter& EngineMapHost::Reports() { return engine_; }
ColorTable& EngineMapHost::Colors() { return engine_.Colors(); }
MapSettings& EngineMapHost::Settings() { return engine_.Map(); }
GraphicsDevice* EngineMapHost::Device() { return engine_.App().CurrentDevice(); }
int EngineMapHost::Dpi() const { return platform::GetScreenDpi(); }
void EngineMapHost::RedrawPanes() { engine_.RedrawPanes(); }
void EngineMapHost::PostRefresh() { engine_.PostRefresh(); }

// ---- The map commands -----------------------------------------------------------------------

MapView* ReaderEngine::CurrentMapView() {
    DocumentPaneView* pane = CurrentPane();
    if (pane == nullptr || Slot(CurrentPaneIndex()).kind != kPaneMap) {
        return nullptr;
    }
    return pane->GetMapView();
}

void ReaderEngine::MapZoomIn() {
    if (MapView* map = CurrentMapView()) {
        map->ZoomStep('+', 0, 0, true);
    }
}

void ReaderEngine::MapZoomOut() {
    if (MapView* map = CurrentMapView()) {
        map->ZoomStep('-', 0, 0, true);
    }
}

void ReaderEngine::PanCurrentMap(char direction) {
    if (MapView* map = CurrentMapView()) {
        map->Pan(direction);
    }
}

void ReaderEngine::MapMoveLeft() { PanCurrentMap('L'); }
void ReaderEngine::MapMoveRight() { PanCurrentMap('R'); }
void ReaderEngine::MapMoveUp() { PanCurrentMap('U'); }
void ReaderEngine::MapMoveDown() { PanCurrentMap('D'); }

void ReaderEngine::MapMoreCities() {
    if (map_.StepCityImportance(*this)) {
        RedrawMapPanes(true);
        RedrawPanes();
    }
}

void ReaderEngine::MapToggleRivers() {
    map_.ToggleRivers();
    RedrawMapPanes(true);
    RedrawPanes();
}

void ReaderEngine::MapShowJerusalem() {
    MapView* map = CurrentMapView();
    if (map == nullptr) {
        return;
    }
    const MapView::ViewPlace before = map->GetViewRect();
    map->ZoomDefault();
    std::uint8_t kind = 0;
    if (map->FindPlace("Jerusalem", kind, true) == 0) {
        map->GoToGeo(kJerusalemLatitude, kJerusalemLatitudeFraction, kJerusalemLongitude,
                     kJerusalemLongitudeFraction);
    }
    // The default zoom is not drawn by itself, and a place already in the middle does not move
    // the view again: the new view is drawn and the caption shows its width.
    if (map->GetViewRect() != before) {
        map->Refresh();
        PostRefresh();
    }
}

void ReaderEngine::RedrawMapPanes(bool mark) {
    const int visible = std::min<int>(options_.currentVisibleWindows, kPaneSlots);
    for (int i = 0; i < visible; ++i) {
        PaneSlot& slot = Slot(i);
        if (slot.pane == nullptr || slot.kind != kPaneMap) {
            continue;
        }
        MapView* map = slot.pane->GetMapView();
        if (map == nullptr) {
            continue;
        }
        if (!map->IsOpen()) {
            map->Open(slot.document.get(), false);
        }
        // Hold first: letting it go would clear dirty again.
        map->SetHold(false);
        map->SetDirty(true);
        slot.pane->AsWidget().MarkDirty(mark);
    }
}

void ReaderEngine::SaveMapViews() {
    for (PaneSlot& slot : slots_) {
        MapView* map = slot.pane != nullptr ? slot.pane->GetMapView() : nullptr;
        // A pane that never opened a map keeps the view its settings gave it.
        if (map == nullptr || !map->IsOpen()) {
            continue;
        }
        const MapView::ViewPlace view = map->GetViewRect();
        slot.mapView = {static_cast<std::uint16_t>(view.x), static_cast<std::uint16_t>(view.y),
                        static_cast<std::uint16_t>(view.height),
                        static_cast<std::uint16_t>(view.width)};
    }
}

bool ReaderEngine::RunMapCommand(std::uint16_t command) {
    switch (command) {
        case kMapZoomInCommand: MapZoomIn(); return true;
        case kMapZoomOutCommand: MapZoomOut(); return true;
        case kMapMoveLeftCommand: MapMoveLeft(); return true;
        case kMapMoveRightCommand: MapMoveRight(); return true;
        case kMapMoveUpCommand: MapMoveUp(); return true;
        case kMapMoveDownCommand: MapMoveDown(); return true;
        case kMapMoreCitiesCommand: MapMoreCities(); return true;
        case kMapToggleRiversCommand: MapToggleRivers(); return true;
        case kMapJerusalemCommand: MapShowJerusalem(); return true;
        default: return false;
    }
}

std::string ReaderEngine::MapWidthText() {
    const MapView* map = CurrentMapView();
    return map != nullptr ? map->FormatViewWidth() : std::string();
}

}  // namespace kel
