// The player driven from a thread of its own while the decode thread decodes and the sound
// output drains on a third, as the user-interface thread, the decoder and the device run in the
// program. Run under ThreadSanitizer by the test script.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "core/media/ogg_clip_player.h"
#include "core/media/tests/test_clips.h"
#include "platform/testing/recording_pcm_sink.h"
#include "platform/testing/recording_view_window.h"
#include "platform/testing/temp_device_root.h"
#include "store/testing/fake_services.h"

namespace kel {
namespace {

using namespace std::chrono_literals;

TEST(OggClipPlayerThreadTest, PlaysSeeksPausesAndStopsFromAnotherThread) {
    platform::TempDeviceRoot root;
    root.WriteFile("clip.ogg", testing::ToneClip(testing::Tone{2, 22050, 2}));
    platform::RecordingPcmSink sink;
    sink.SetPlayAtOnce(false);
    platform::RecordingViewWindow view;
    RecordingReporter reporter;
    OggClipPlayer player(sink, view, reporter);

    std::atomic<bool> done{false};
    std::thread ui([&] {
        for (int round = 0; round < 12; ++round) {
            player.Start();
            EXPECT_EQ(player.Open("\\clip.ogg", 0), 0);
            std::this_thread::sleep_for(2ms);
            player.SeekTo(round * 150);
            player.TogglePause();
            EXPECT_LE(player.Position(), player.Length());
            std::this_thread::sleep_for(1ms);
            player.TogglePause();
            player.SeekBy(round % 2 == 0 ? 1 : -1);
            std::this_thread::sleep_for(2ms);
            player.Stop();
        }
        // The last round plays to the end.
        player.Start();
        EXPECT_EQ(player.Open("\\clip.ogg", 0), 0);
        player.SeekTo(1500);
        EXPECT_TRUE(view.WaitForCommand(OggClipPlayer::kClipEndedCommand, 20s));
        player.Stop();
        done = true;
    });
    while (!done) {
        sink.PlayQueued(2);
        std::this_thread::sleep_for(1ms);
    }
    ui.join();
    EXPECT_EQ(sink.QueuedBuffers(), 0U);
    EXPECT_TRUE(reporter.messages.empty());
}

}  // namespace
}  // namespace kel
