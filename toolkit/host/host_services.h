// HostServices: the factory through which the program gets its platform objects (the graphics
// device, the memory allocator, the text renderer, the library's file enumerator), and the
// start-up and shut-down of the drawing. The base stands for a platform without them; the
// program's own are CeHostServices, which make the Qt device and renderer. The host services
// keep what they make: the device and the text renderer until Shutdown, the file enumerator
// until they go; the allocator belongs to the app.
#pragma once

#include <memory>

namespace kel {

class FileEnumerator;
class GraphicsDevice;
class MemoryAllocator;
class ModuleFileEnumerator;
class TextRenderer;
class ToolkitApp;
class WindowSurface;

class HostServices {
public:
    // Registers itself with the app.
    HostServices(WindowSurface* window, ToolkitApp& app);
    virtual ~HostServices();
    HostServices(const HostServices&) = delete;
    HostServices& operator=(const HostServices&) = delete;

    // Each gives null (false) when it cannot make its object.
    virtual GraphicsDevice* CreateGraphicsDevice() { return nullptr; }
    virtual MemoryAllocator* CreateAllocator() { return nullptr; }
    virtual bool CreateTextRenderer() { return false; }
    // Made on the first call and kept: every call gives the same one.
    virtual FileEnumerator* GetFileEnumerator() { return nullptr; }
    // The allocator, then the graphics device, then the text renderer, stopping at the first
    // that cannot be made (false); what was made before stays.
    virtual bool Initialize();
    // Deletes the text renderer and the graphics device, and the app's current device is none.
    virtual void Shutdown();

    // Null before CreateTextRenderer.
    TextRenderer* GetTextRenderer() const { return textRenderer_.get(); }
    WindowSurface* GetWindow() const { return window_; }

protected:
    void KeepTextRenderer(std::unique_ptr<TextRenderer> renderer);
    void KeepGraphicsDevice(std::unique_ptr<GraphicsDevice> device);

    ToolkitApp& app_;

private:
    WindowSurface* window_;
    std::unique_ptr<GraphicsDevice> device_;
    std::unique_ptr<TextRenderer> textRenderer_;
};

class CeHostServices final : public HostServices {
public:
    CeHostServices(WindowSurface* window, ToolkitApp& app);
    // The file enumerator goes, and the library scanner it stood for is the program's default
    // one again.
    ~CeHostServices() override;

    // A GdiGraphicsDevice on the window; it registers itself as the app's current device.
    GraphicsDevice* CreateGraphicsDevice() override;
    // A VirtualAllocator, installed in the app.
    MemoryAllocator* CreateAllocator() override;
    // A GdiTextRenderer.
    bool CreateTextRenderer() override;
    // The library scanner over the module folders, installed as the program's.
    FileEnumerator* GetFileEnumerator() override;

private:
    std::unique_ptr<ModuleFileEnumerator> fileEnumerator_;
    FileEnumerator* previousEnumerator_ = nullptr;
};

}  // namespace kel
