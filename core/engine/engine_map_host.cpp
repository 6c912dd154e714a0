/*
 * Answers the map views by asking the engine afresh on each call, and the platform for the dots
 * per inch, so a change of current device shows at the next call to Device.
 */
#include "core/engine/engine_map_host.h"

#include "core/engine/reader_engine.h"
#include "platform/system_info.h"

namespace kel {

EngineMapHost::EngineMapHost(ReaderEngine& engine) : engine_(engine) {
    settings_.SetDisplayDefaults(engine.Colors());
}

Reporter& EngineMapHost::Reports() { return engine_; }

ColorTable& EngineMapHost::Colors() { return engine_.Colors(); }

GraphicsDevice* EngineMapHost::Device() { return engine_.App().CurrentDevice(); }

int EngineMapHost::Dpi() const { return platform::GetScreenDpi(); }

void EngineMapHost::RedrawPanes() { engine_.RedrawPanes(); }

void EngineMapHost::PostRefresh() { engine_.PostRefresh(); }

}  // namespace kel
