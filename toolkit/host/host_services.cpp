/*
 * Owns the graphics device and the text renderer, while the app holds only plain pointers to the
 * services and the device, which the destructor takes back. Initialize runs the Create methods
 * that a platform overrides, and these pass what they make to the Keep methods or, for the
 * allocator, to the app.
 */
#include "toolkit/host/host_services.h"

#include <utility>

#include "store/module_file_enumerator.h"
#include "toolkit/drawing/gdi_graphics_device.h"
#include "toolkit/drawing/gdi_text_renderer.h"
#include "toolkit/toolkit_app.h"
#include "toolkit/widgets/memory_allocator.h"

namespace kel {

HostServices::HostServices(WindowSurface* window, ToolkitApp& app) : app_(app), window_(window) {
    app_.SetServices(this);
}

HostServices::~HostServices() {
    // The renderer goes before the device, as in Shutdown; the app keeps no pointer to either.
    textRenderer_.reset();
    // Another device may have become current since; only a pointer to the device about to be
    // deleted is cleared.
    if (device_ != nullptr && app_.CurrentDevice() == device_.get()) {
        app_.SetCurrentDevice(nullptr);
    }
    device_.reset();
    // Services made later on the same app replace this registration, and theirs must survive this
    // object's end.
    if (app_.Services() == this) {
        app_.SetServices(nullptr);
    }
}

bool HostServices::Initialize() {
    // The double-tap time was read from the platform when the app was made.
    if (CreateAllocator() == nullptr) {
        return false;
    }
    if (CreateGraphicsDevice() == nullptr) {
        return false;
    }
    return CreateTextRenderer();
}

void HostServices::Shutdown() {
    textRenderer_.reset();
    device_.reset();
    app_.SetCurrentDevice(nullptr);
}

void HostServices::KeepTextRenderer(std::unique_ptr<TextRenderer> renderer) {
    textRenderer_ = std::move(renderer);
}

void HostServices::KeepGraphicsDevice(std::unique_ptr<GraphicsDevice> device) {
    device_ = std::move(device);
}

CeHostServices::CeHostServices(WindowSurface* window, ToolkitApp& app) : HostServices(window, app) {}

CeHostServices::~CeHostServices() {
    // Runs before the member is destroyed, so the shared scanner never points at a deleted one. A
    // scanner that someone else installed afterwards is left in place.
    if (fileEnumerator_ != nullptr && &ModuleFileEnumerator::Shared() == fileEnumerator_.get()) {
        ModuleFileEnumerator::InstallShared(previousEnumerator_);
    }
}

GraphicsDevice* CeHostServices::CreateGraphicsDevice() {
    auto device = std::make_unique<GdiGraphicsDevice>(GetWindow(), app_);
    // Taken before the move, which leaves the local pointer empty.
    GraphicsDevice* made = device.get();
    KeepGraphicsDevice(std::move(device));
    return made;
}

MemoryAllocator* CeHostServices::CreateAllocator() {
    return app_.InstallAllocator(std::make_unique<VirtualAllocator>());
}

bool CeHostServices::CreateTextRenderer() {
    KeepTextRenderer(std::make_unique<GdiTextRenderer>(app_));
    return GetTextRenderer() != nullptr;
}

FileEnumerator* CeHostServices::GetFileEnumerator() {
    if (fileEnumerator_ == nullptr) {
        fileEnumerator_ = std::make_unique<ModuleFileEnumerator>();
        // The scanner replaced here is remembered for the destructor to put back.
        previousEnumerator_ = ModuleFileEnumerator::InstallShared(fileEnumerator_.get());
    }
    return fileEnumerator_.get();
}

}  // namespace kel
