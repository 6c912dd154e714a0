// ToolkitApp: what every widget, graphics device and text renderer of one program shares: the
// program's colours and settings (its ToolkitHost), the graphics device everything draws through
// now, the host services, the memory allocator and the pool the widgets' lists take their nodes
// from, the double-tap time and the nesting counters of drawing and pen routing. The reader
// engine owns one and hands it to everything it makes; a test makes its own.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace kel {

class ColorTable;
class GraphicsDevice;
class HostServices;
class MemoryAllocator;
class NodePool;
class ToolkitHost;

class ToolkitApp {
public:
    // The pool shared by every child list and notifier: 32 list nodes.
    static constexpr std::uint16_t kSharedPoolCapacity = 32;

    // The double-tap time is read from the platform here, once.
    explicit ToolkitApp(ToolkitHost& host);
    ~ToolkitApp();
    ToolkitApp(const ToolkitApp&) = delete;
    ToolkitApp& operator=(const ToolkitApp&) = delete;

    ToolkitHost& Host() const { return host_; }
    ColorTable& Colors() const;

    // The device drawing goes through: the graphics device the host services make registers
    // itself; a pane that draws off screen swaps in its own for a while. Null without one.
    GraphicsDevice* CurrentDevice() const { return device_; }
    void SetCurrentDevice(GraphicsDevice* device) { device_ = device; }

    // The host services, which keep the text renderer; they register themselves.
    HostServices* Services() const { return services_; }
    void SetServices(HostServices* services) { services_ = services; }

    // The allocator list nodes come from beyond the pool; null until one is installed. An
    // allocator stays alive as long as this object, so that a pool made from it can always give
    // its memory back; the one installed last is the current one.
    MemoryAllocator* Allocator() const;
    MemoryAllocator* InstallAllocator(std::unique_ptr<MemoryAllocator> allocator);

    // The shared node pool, made on first use with the current allocator: install the allocator
    // before the first widget is made (without one, no list can take a node).
    NodePool& SharedNodePool();

    // The longest time between the taps of a double tap, in milliseconds.
    std::uint32_t DoubleTapTime() const { return doubleTapTime_; }
    void SetDoubleTapTime(std::uint32_t ms) { doubleTapTime_ = ms; }

    // How deep the current drawing pass and pen routing are: 0 at rest, so the outermost widget
    // knows to begin and flush the drawing, or to end the pen's capture.
    std::int16_t& DrawNesting() { return drawNesting_; }
    std::int16_t& PenNesting() { return penNesting_; }

    // The program-wide buffering flag of the graphics devices: drawing goes to the back buffer
    // while it is set, straight to the window while it is not.
    bool BufferingFlag() const { return buffering_; }
    void SetBufferingFlag(bool on) { buffering_ = on; }

private:
    ToolkitHost& host_;
    GraphicsDevice* device_ = nullptr;
    HostServices* services_ = nullptr;
    // Before the pool: the pool gives its block back to its allocator when it goes.
    std::vector<std::unique_ptr<MemoryAllocator>> allocators_;
    std::unique_ptr<NodePool> nodePool_;
    std::uint32_t doubleTapTime_ = 0;
    std::int16_t drawNesting_ = 0;
    std::int16_t penNesting_ = 0;
    bool buffering_ = true;
};

}  // namespace kel
