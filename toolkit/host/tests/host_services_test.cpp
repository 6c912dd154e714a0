#include "toolkit/host/host_services.h"

#include <gtest/gtest.h>

#include <QImage>

#include "store/module_file_enumerator.h"
#include "toolkit/drawing/device_context.h"
#include "toolkit/drawing/gdi_graphics_device.h"
#include "toolkit/drawing/text_renderer.h"
#include "toolkit/drawing/window_surface.h"
#include "toolkit/host/main_container.h"
#include "toolkit/testing/pixels.h"
#include "toolkit/testing/test_toolkit.h"
#include "toolkit/widgets/memory_allocator.h"

namespace kel {
namespace {

// The program's host services, but the device cannot be made.
class NoDeviceServices final : public HostServices {
public:
    using HostServices::HostServices;
    MemoryAllocator* CreateAllocator() override {
        ++allocators;
        return app_.InstallAllocator(std::make_unique<VirtualAllocator>());
    }
    bool CreateTextRenderer() override {
        ++renderers;
        return true;
    }
    int allocators = 0;
    int renderers = 0;
};

class HostServicesTest : public ::testing::Test {
protected:
    FakeToolkitHost host;
    ToolkitApp app{host};
    ImageWindowSurface window{QSize(240, 320)};
};

TEST_F(HostServicesTest, InitializeMakesTheAllocatorTheDeviceAndTheRenderer) {
    CeHostServices services(&window, app);
    EXPECT_EQ(app.Services(), &services);
    EXPECT_EQ(services.GetTextRenderer(), nullptr);  // before Initialize
    EXPECT_EQ(services.GetWindow(), &window);
    ASSERT_TRUE(services.Initialize());
    EXPECT_NE(app.Allocator(), nullptr);
    ASSERT_NE(app.CurrentDevice(), nullptr);
    ASSERT_NE(services.GetTextRenderer(), nullptr);

    // The device draws on the window; the renderer draws on the device's back buffer once it is
    // sized, and follows it when the buffer is made again.
    GraphicsDevice& device = *app.CurrentDevice();
    ASSERT_EQ(device.Resize(320, 240), 0);
    TextRenderer& renderer = *services.GetTextRenderer();
    renderer.CurrentStyle().SetSize(16);
    renderer.SelectFont();
    EXPECT_EQ(renderer.CurrentStyle().FaceName(), DeviceContext::kSystemFace);  // the context's face
    device.SetTextColor(0x0000FF);
    device.SetForeColor(0xFFFFFF);
    device.FillRect(0, 0, 239, 319);
    renderer.DrawText(0, 0, renderer.ConvertRunText("Text", std::nullopt), false, 0, 0, 0);
    ASSERT_NE(device.BackBuffer(), nullptr);
    const int red = CountColour(*device.BackBuffer(), QRect(0, 0, 40, 20), 0x0000FF);
    EXPECT_GT(red, 10);
    ASSERT_EQ(device.Resize(100, 100), 0);
    device.SetTextColor(0x00FF00);
    renderer.DrawText(0, 0, renderer.ConvertRunText("Text", std::nullopt), false, 0, 0, 0);
    const int green = CountColour(*device.BackBuffer(), QRect(0, 0, 40, 20), 0x00FF00);
    EXPECT_GT(green, 10);

    // Buffering switched off: the renderer draws straight onto the window from then on.
    ASSERT_EQ(device.SetBuffered(false), 0);
    device.SetTextColor(0xFF0000);
    window.ClearChanged();
    renderer.DrawText(0, 0, renderer.ConvertRunText("Text", std::nullopt), false, 0, 0, 0);
    const int blue = CountColour(window.Picture(), QRect(0, 0, 40, 20), 0xFF0000);
    EXPECT_GT(blue, 10);
    EXPECT_FALSE(window.ChangedArea().isEmpty());

    services.Shutdown();
    EXPECT_EQ(services.GetTextRenderer(), nullptr);
    EXPECT_EQ(app.CurrentDevice(), nullptr);
}

// The device cannot be made: Initialize stops there, with what came before it in place and the
// renderer never made.
TEST_F(HostServicesTest, ADeviceThatCannotBeMadeStopsInitialize) {
    NoDeviceServices services(&window, app);
    EXPECT_FALSE(services.Initialize());
    EXPECT_EQ(services.allocators, 1);
    EXPECT_NE(app.Allocator(), nullptr);
    EXPECT_EQ(services.renderers, 0);
    EXPECT_EQ(services.GetTextRenderer(), nullptr);
    EXPECT_EQ(app.CurrentDevice(), nullptr);

    HostServices bare(&window, app);  // a platform with none of the objects
    EXPECT_FALSE(bare.Initialize());
    EXPECT_EQ(bare.GetFileEnumerator(), nullptr);
}

TEST_F(HostServicesTest, TheFileEnumeratorIsMadeOnceAndServesAsTheLibraryScanner) {
    FileEnumerator* before = &ModuleFileEnumerator::Shared();
    {
        CeHostServices services(&window, app);
        FileEnumerator* first = services.GetFileEnumerator();
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(services.GetFileEnumerator(), first);
        EXPECT_EQ(&ModuleFileEnumerator::Shared(), first);
    }
    // Gone with the host services: the program's scanner is what it was.
    EXPECT_EQ(&ModuleFileEnumerator::Shared(), before);
    EXPECT_EQ(app.Services(), nullptr);
}

// The root widget's box sizes the back buffer to its far corner, so the buffer ends before the
// box's last column and row, and clears it with the back colour.
TEST_F(HostServicesTest, TheMainContainersBoxSizesTheBackBuffer) {
    CeHostServices services(&window, app);
    ASSERT_TRUE(services.Initialize());
    MainContainer root(nullptr, app);
    EXPECT_EQ(root.SetBounds(0, 0, 319, 239, true), 0);
    GraphicsDevice& device = *app.CurrentDevice();
    EXPECT_EQ(device.Height(), 319);
    EXPECT_EQ(device.Width(), 239);
    const QImage& buffer = *device.BackBuffer();
    EXPECT_EQ(buffer.size(), QSize(239, 319));
    EXPECT_EQ(InkOf(buffer, 0xFFFFFF).count, 239 * 319);  // a new buffer is black until cleared

    MainContainer alone(nullptr, app);
    services.Shutdown();
    EXPECT_EQ(alone.SetBounds(0, 0, 10, 10, true), 0);  // no device: nothing to size
}

}  // namespace
}  // namespace kel
