// What the map tests share: a host that records the redraws it is asked for, and a map module
// written into a temporary device root and opened as a pane would open it.
#pragma once

#include <memory>
#include <string>

#include "core/maps/map_host.h"
#include "core/maps/map_settings.h"
#include "core/maps/map_view.h"
#include "platform/testing/temp_device_root.h"
#include "store/color_table.h"
#include "store/module_document.h"
#include "store/module_folder_list.h"
#include "store/testing/fake_services.h"
#include "tools/module_builder/map_builder.h"

namespace kel {

class RecordingMapHost : public MapHost {
public:
    Reporter& Reports() override { return services.reporter; }
    ColorTable& Colors() override { return colours; }
    MapSettings& Settings() override { return settings; }
    GraphicsDevice* Device() override { return device; }
    int Dpi() const override { return dpi; }
    void RedrawPanes() override { ++redraws; }
    void PostRefresh() override { ++refreshes; }

    FakeServices services;
    ColorTable colours;
    MapSettings settings;
    GraphicsDevice* device = nullptr;
    int dpi = 96;
    int redraws = 0;
    int refreshes = 0;
};

// A descriptor of a world 0..width-1 by 0..height-1 over 30..35 N and 30..37 E, a unit being
// kmPerUnit (16.16) kilometres.
inline MapDescriptor TestDescriptor(std::uint16_t width, std::uint16_t height,
                                    std::uint32_t kmPerUnit = 0x10000) {
    return builder::WorldDescriptor(width, height, {35, 0}, {30, 0}, {30, 0}, {37, 0}, kmPerUnit);
}

// A module of one place list, with its descriptor's shape count set from its shapes.
inline builder::RawMapModule PlaceModule(const std::vector<MapPlace>& places,
                                         std::uint16_t width = 1000, std::uint16_t height = 1000) {
    builder::RawMapModule module;
    module.descriptor = TestDescriptor(width, height);
    MapShape shape = module.AddPlaceList(places);
    shape.kind = map_kind::kCity;
    shape.importance = 6;
    module.shapes.push_back(shape);
    module.descriptor.shapeCount = 1;
    return module;
}

class MapFixture {
public:
    MapFixture() { ModuleFolderList::Instance().Clear(); }
    ~MapFixture() { ModuleFolderList::Instance().Clear(); }

    // Writes and opens the module and the map view on it (screen 0..99 square unless set).
    int OpenMap(builder::RawMapModule module) {
        if (module.descriptor.shapeCount == 0) {
            module.descriptor.shapeCount = static_cast<std::uint16_t>(module.shapes.size());
        }
        document.Close();
        if (!module.Build().Write("\\Map.pdb") || !document.Open("\\Map.pdb")) {
            return -1000;
        }
        return view.Open(&document, true);
    }

    platform::TempDeviceRoot root;
    RecordingMapHost host;
    ModuleDocument document{host.services};
    MapView view{host};
};

}  // namespace kel
