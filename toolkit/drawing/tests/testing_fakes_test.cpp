// The fakes the layers above test with must stay what they say they are.
#include <gtest/gtest.h>

#include "toolkit/testing/fixed_advance_text_renderer.h"
#include "toolkit/testing/recording_graphics_device.h"
#include "toolkit/testing/test_toolkit.h"

namespace kel {
namespace {

TEST(TestingFakes, AFixedAdvanceRendererMeasuresByCountAndWritesDownWhatItDraws) {
    TestToolkit toolkit;
    FixedAdvanceTextRenderer renderer(toolkit.app, 7, 13);
    EXPECT_EQ(renderer.LineHeight(), 13);
    const RunText bytes = renderer.ConvertRunText("abc", std::nullopt);
    // Three characters at an advance of 7 make 21.
    EXPECT_EQ(renderer.Measure(bytes), 21);
    // Wide text is counted in characters as well: two letters give 2 * 7 = 14.
    EXPECT_EQ(renderer.Measure(RunText{RunText::Form::kModuleWide, {}, u"αβ"}), 14);
    renderer.DrawText(4, 5, bytes, true, 0, 0, 0);
    EXPECT_EQ(renderer.drawn, (std::vector<std::string>{"4 5 inverted abc"}));
}

TEST(TestingFakes, ARecordingDeviceWritesDownEveryCallAndIsTheAppsDevice) {
    TestToolkit toolkit;
    {
        // The device makes itself the app's current one when constructed. The inner block ends its
        // life early, so the last check can see that it has withdrawn.
        RecordingGraphicsDevice device(toolkit.app);
        EXPECT_EQ(toolkit.app.CurrentDevice(), &device);
        device.SetForeColor(0x0000FF);
        device.FillRect(0, 0, 9, 9);
        device.DrawIcon(1, 2, 11, 11, 17);
        int height = 0;
        int width = 0;
        device.MeasureText("abcd", height, width, 0, 16, false, false);
        EXPECT_EQ(width, 4 * RecordingGraphicsDevice::kCharWidth);
        // Four calls were made but three entries are expected, because measuring leaves none.
        EXPECT_EQ(device.Calls(),
                  (std::vector<std::string>{"Fore 0x0000ff", "FillRect 0 0 9 9", "DrawIcon 1 2 11 11 17"}));
        // The filter takes the beginning of a call's name: "Draw" finds DrawIcon and leaves out
        // Fore and FillRect.
        EXPECT_EQ(device.CallsOf("Draw"), (std::vector<std::string>{"DrawIcon 1 2 11 11 17"}));
    }
    EXPECT_EQ(toolkit.app.CurrentDevice(), nullptr);
}

}  // namespace
}  // namespace kel
