// HostServices: the factory through which the program gets its platform objects (the graphics
// device, the memory allocator, the text renderer, popup menus, the library's file enumerator,
// the text views' style sheets) and the split container of the panes, and the start-up and
// shut-down of the drawing. The base stands for a platform without the platform objects; the
// program's own are CeHostServices, which make the Qt device and renderer and menus shown by the
// shell's menu host. The host services keep what they make: the device, the split container and
// the text renderer until Shutdown, the file enumerator until they go; the allocator belongs to
// the app, a popup menu and a style sheet to their caller.
#pragma once

#include <memory>

namespace kel {

class FileEnumerator;
class GraphicsDevice;
class MemoryAllocator;
class ModuleFileEnumerator;
class PopupMenu;
class PopupMenuHost;
class SplitContainer;
class StyleSheet;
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
    // The split container of the panes, kept (every platform has the same).
    virtual SplitContainer* CreateSplitContainer();
    virtual GraphicsDevice* CreateGraphicsDevice() { return nullptr; }
    virtual MemoryAllocator* CreateAllocator() { return nullptr; }
    virtual bool CreateTextRenderer() { return false; }
    // An empty popup menu for the caller to fill, track and delete.
    virtual std::unique_ptr<PopupMenu> CreatePopupMenu();
    // Made on the first call and kept: every call gives the same one.
    virtual FileEnumerator* GetFileEnumerator() { return nullptr; }
    // A style sheet of the app's default styles for one text view, which owns it. Every
    // platform shares it; make the text renderer first, as the "fr" style is drawn by it.
    virtual std::unique_ptr<StyleSheet> CreateStyleSheet();
    // The allocator, then the graphics device, the split container and the text renderer,
    // stopping at the first that cannot be made (false); what was made before stays.
    virtual bool Initialize();
    // Deletes the text renderer, the split container with its panes and the graphics device, and
    // the app's current device is none.
    virtual void Shutdown();

    // Null before CreateTextRenderer, CreateSplitContainer.
    TextRenderer* GetTextRenderer() const { return textRenderer_.get(); }
    SplitContainer* GetSplitContainer() const { return splitContainer_.get(); }
    WindowSurface* GetWindow() const { return window_; }

protected:
    void KeepTextRenderer(std::unique_ptr<TextRenderer> renderer);
    void KeepGraphicsDevice(std::unique_ptr<GraphicsDevice> device);

    ToolkitApp& app_;

private:
    WindowSurface* window_;
    std::unique_ptr<GraphicsDevice> device_;
    std::unique_ptr<SplitContainer> splitContainer_;
    std::unique_ptr<TextRenderer> textRenderer_;
};

class CeHostServices final : public HostServices {
public:
    // The shell's menu host shows the popup menus; without one a menu is shown nowhere.
    CeHostServices(WindowSurface* window, ToolkitApp& app, PopupMenuHost* menus = nullptr);
    // The file enumerator goes, and the library scanner it stood for is the program's default
    // one again.
    ~CeHostServices() override;

    // A GdiGraphicsDevice on the window; it registers itself as the app's current device.
    GraphicsDevice* CreateGraphicsDevice() override;
    // A VirtualAllocator, installed in the app.
    MemoryAllocator* CreateAllocator() override;
    // A GdiTextRenderer.
    bool CreateTextRenderer() override;
    // A PopupMenu shown by the menu host.
    std::unique_ptr<PopupMenu> CreatePopupMenu() override;
    // The library scanner over the module folders, installed as the program's.
    FileEnumerator* GetFileEnumerator() override;

private:
    PopupMenuHost* menus_;
    std::unique_ptr<ModuleFileEnumerator> fileEnumerator_;
    FileEnumerator* previousEnumerator_ = nullptr;
};

}  // namespace kel
