/*
 * Plays generated tones through the clip player and checks what reaches a recording sound output,
 * a recording window and an error reporter. The fixture writes each tone under a temporary device
 * root, and the player finds it by device path and byte offset. Decoding runs on a thread of its
 * own: sound goes to the sink, and the end of a clip comes to the window as a command, so the
 * tests wait for that command or poll before they look at results. Positions and lengths are in
 * milliseconds, sound in bytes of 16-bit samples.
 */
#include "core/media/ogg_clip_player.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "core/media/tests/test_clips.h"
#include "platform/testing/recording_pcm_sink.h"
#include "platform/testing/recording_view_window.h"
#include "platform/testing/temp_device_root.h"
#include "store/testing/fake_services.h"

namespace kel {
namespace {

using namespace std::chrono_literals;
using testing::Tone;
using testing::ToneClip;
using testing::ToneFrames;

constexpr auto kEndWait = 20s;
constexpr std::uint16_t kEnded = OggClipPlayer::kClipEndedCommand;

class OggClipPlayerTest : public ::testing::Test {
protected:
    // Writes the clip behind offset bytes of other data; its device path.
    std::string WriteClip(const std::string& name, const Tone& tone, std::size_t offset = 0) {
        root_.WriteFile(name, std::string(offset, '\x5A') + ToneClip(tone));
        return "\\" + name;
    }

    // Plays the clip to its end through a player of its own; the bytes heard.
    std::vector<std::uint8_t> DecodeWhole(const std::string& path, std::uint16_t offset) {
        // A sink and a view of its own keep this run's sound and commands out of sink_ and view_.
        // The reporter is the shared one, so a test that checks reporter_.messages covers this run
        // too.
        platform::RecordingPcmSink sink;
        platform::RecordingViewWindow view;
        OggClipPlayer player(sink, view, reporter_);
        player.Start();
        EXPECT_EQ(player.Open(path, offset), 0);
        // Played is read after the end command, which is posted once the output has played the
        // clip; read sooner, it could be short.
        EXPECT_TRUE(view.WaitForCommand(kEnded, kEndWait));
        return sink.Played();
    }

    // The bytes of the tone's frames from frame first on.
    static std::size_t BytesFrom(const Tone& tone, std::int64_t first) {
        // Two bytes per sample, one sample per channel: 6 seconds of mono at 22050 are 132300
        // frames, so 264600 bytes from frame 0 on.
        return static_cast<std::size_t>((ToneFrames(tone) - first) * 2 * tone.channels);
    }

    platform::TempDeviceRoot root_;
    platform::RecordingPcmSink sink_;
    platform::RecordingViewWindow view_;
    RecordingReporter reporter_;
    // Declared last, so it is destroyed first, while the sink, view and reporter given to it still
    // exist.
    OggClipPlayer player_{sink_, view_, reporter_};
};

TEST_F(OggClipPlayerTest, ClipBehindOtherDataStartsAtItsOffset) {
    const Tone tone{6, 22050, 1};
    const std::string plain = WriteClip("plain.ogg", tone);
    const std::string behind = WriteClip("behind.pdb", tone, 4000);
    ASSERT_EQ(player_.Open(behind, 4000), 0);
    EXPECT_EQ(player_.Position(), 0);
    EXPECT_EQ(player_.Length(), 6000);
    EXPECT_EQ(sink_.Calls(), std::vector<std::string>{"Open 22050 1 16"});
    player_.Stop();

    const std::vector<std::uint8_t> heard = DecodeWhole(behind, 4000);
    EXPECT_EQ(heard.size(), BytesFrom(tone, 0));
    EXPECT_EQ(heard, DecodeWhole(plain, 0));
    EXPECT_TRUE(reporter_.messages.empty());
}

TEST_F(OggClipPlayerTest, SeeksAreClampedToTheClip) {
    const std::string path = WriteClip("clip.ogg", Tone{6, 22050, 1});
    // The start is in milliseconds but the step in seconds: 3000 by 1 gives 3000 + 1000 = 4000,
    // and 3000 by -5 gives -2000, which is held at 0.
    struct Case {
        std::int64_t at;
        int by;
        std::int64_t expected;
    };
    for (const Case& c : {Case{3000, -5, 0}, Case{3000, 1, 4000}, Case{3000, 100, 6000},
                          Case{6000, -6, 0}, Case{0, 0, 0}}) {
        ASSERT_EQ(player_.Open(path, 0), 0);
        ASSERT_EQ(player_.SeekTo(c.at), 0);
        EXPECT_EQ(player_.SeekBy(c.by), 0) << c.at << " by " << c.by;
        EXPECT_EQ(player_.Position(), c.expected) << c.at << " by " << c.by;
        player_.Stop();
    }
    ASSERT_EQ(player_.Open(path, 0), 0);
    // Seeking outside the clip is no error: it returns 0 and lands on the nearer end.
    EXPECT_EQ(player_.SeekTo(-20), 0);
    EXPECT_EQ(player_.Position(), 0);
    EXPECT_EQ(player_.SeekTo(1'000'000'000), 0);
    EXPECT_EQ(player_.Position(), 6000);
}

TEST_F(OggClipPlayerTest, FileWithoutAClipIsRefusedAndLeftClosed) {
    root_.WriteFile("text.ogg", std::string(3000, 'T'));
    // A clip behind 100 bytes, opened past its first header and past the end of the file.
    const std::string clip = WriteClip("clip.pdb", Tone{1, 22050, 1}, 100);
    struct Case {
        std::string path;
        std::uint16_t offset;
        std::string error;
    };
    for (const Case& c : {Case{"\\text.ogg", 0, "The file holds no Ogg Vorbis clip."},
                          Case{clip, 110, "The file holds no Ogg Vorbis clip."},
                          Case{clip, 60000, "The file holds no Ogg Vorbis clip."},
                          Case{"\\missing.ogg", 0, "Input file not opened."}}) {
        reporter_.messages.clear();
        // Open descriptors are counted around the refused Open, which shows a file left open on
        // the failing path.
        const int filesBefore = testing::OpenFileCount();
        EXPECT_EQ(player_.Open(c.path, c.offset), 1) << c.path;
        EXPECT_EQ(testing::OpenFileCount(), filesBefore) << c.path;
        ASSERT_EQ(reporter_.messages.size(), 1U) << c.path;
        EXPECT_EQ(reporter_.messages[0].text, c.error);
        EXPECT_EQ(reporter_.messages[0].caption, c.path);
    }
    EXPECT_TRUE(sink_.Calls().empty());
    EXPECT_EQ(player_.Length(), 0);
    EXPECT_EQ(player_.Position(), 0);
    EXPECT_EQ(player_.SeekBy(5), OggClipPlayer::kNoClip);
    EXPECT_EQ(player_.SeekTo(5), OggClipPlayer::kNoClip);
    player_.Start();
    // Nothing signals that no command will come, so the test gives a wrong one 50 ms to arrive.
    std::this_thread::sleep_for(50ms);
    EXPECT_TRUE(view_.Pump().empty());
}

TEST_F(OggClipPlayerTest, SeekPastTheEndEndsTheClipWithOneCommand) {
    ASSERT_EQ(player_.Open(WriteClip("clip.ogg", Tone{2, 22050, 1}), 0), 0);
    // 100 seconds on is held at the clip's 2000 ms, so no sound is left to decode, yet the end
    // must still be posted.
    ASSERT_EQ(player_.SeekBy(100), 0);
    EXPECT_EQ(player_.Position(), 2000);
    player_.Start();
    ASSERT_TRUE(view_.WaitForCommand(kEnded, kEndWait));
    EXPECT_TRUE(sink_.Played().empty());
    std::this_thread::sleep_for(50ms);
    // WaitForCommand leaves the command for Pump, so one entry here means one post; a second would
    // make the list two long.
    EXPECT_EQ(view_.Pump(), std::vector<std::uint16_t>{kEnded});
    // A clip that has ended still tells where it is.
    EXPECT_EQ(player_.Position(), 2000);
}

TEST_F(OggClipPlayerTest, PauseHoldsTheDecodePositionAndResumeGoesOnFromIt) {
    const Tone tone{3, 22050, 1};
    ASSERT_EQ(player_.Open(WriteClip("clip.ogg", tone), 0), 0);
    ASSERT_EQ(player_.SeekTo(2000), 0);
    // Paused before Start, so that no buffer can slip out before the pause takes hold.
    player_.TogglePause();
    EXPECT_TRUE(player_.IsPaused());
    player_.Start();
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(player_.Position(), 2000);
    EXPECT_EQ(sink_.Writes(), 0U);
    player_.TogglePause();
    EXPECT_FALSE(player_.IsPaused());
    ASSERT_TRUE(view_.WaitForCommand(kEnded, kEndWait));
    // Only the third second is heard, 66150 - 44100 = 22050 frames or 44100 bytes, so the pause
    // neither lost nor repeated any.
    EXPECT_EQ(sink_.Played().size(), BytesFrom(tone, 2 * 22050));
}

TEST_F(OggClipPlayerTest, StopResetsTheOutputAndDropsEveryQueuedBuffer) {
    // Written buffers now stay queued until PlayQueued or a reset, so Stop has something to drop.
    sink_.SetPlayAtOnce(false);
    ASSERT_EQ(player_.Open(WriteClip("clip.ogg", Tone{6, 22050, 1}), 0), 0);
    player_.Start();
    for (int i = 0; i < 2000 && sink_.QueuedBuffers() < 5; ++i) {
        std::this_thread::sleep_for(1ms);
    }
    ASSERT_GE(sink_.QueuedBuffers(), 5U);
    player_.Stop();
    EXPECT_EQ(sink_.Calls(), (std::vector<std::string>{"Open 22050 1 16", "Reset", "Close"}));
    EXPECT_EQ(sink_.QueuedBuffers(), 0U);
    // Nothing was played, so each buffer written must come back as dropped.
    EXPECT_EQ(sink_.Dropped(), sink_.Writes());
    EXPECT_FALSE(player_.IsPaused());
    EXPECT_EQ(player_.Position(), 0);
    EXPECT_TRUE(view_.Pump().empty());
}

// The media bar stops a clip that has ended to play the next, and a stop drops what is queued:
// the end is posted only once the output has played the clip.
TEST_F(OggClipPlayerTest, EndIsPostedOnceTheQueuedAudioHasPlayed) {
    const Tone tone{0.5, 22050, 1};
    sink_.SetPlayAtOnce(false);
    ASSERT_EQ(player_.Open(WriteClip("clip.ogg", tone), 0), 0);
    player_.Start();
    // The position follows decoding, not hearing: it reaches the length while the sound still sits
    // in the queue.
    const auto decodedToTheEnd = [&] {
        for (int i = 0; i < 2000 && player_.Position() < player_.Length(); ++i) {
            std::this_thread::sleep_for(1ms);
        }
        return player_.Position() == player_.Length();
    };
    ASSERT_TRUE(decodedToTheEnd());
    EXPECT_FALSE(view_.WaitForCommand(kEnded, 60ms));

    // Sought back meanwhile, the clip is decoded again from there.
    ASSERT_EQ(player_.SeekTo(0), 0);
    // Twice the limit is more than the queue holds, so this plays all that is waiting.
    sink_.PlayQueued(OggClipPlayer::kMaxQueued * 2);
    ASSERT_TRUE(decodedToTheEnd());
    EXPECT_FALSE(view_.WaitForCommand(kEnded, 60ms));
    sink_.PlayQueued(OggClipPlayer::kMaxQueued * 2);
    ASSERT_TRUE(view_.WaitForCommand(kEnded, kEndWait));
    // SeekTo drops no queued sound, so both passes are heard: 2 * 22050 = 44100 bytes.
    EXPECT_EQ(sink_.Played().size(), 2 * BytesFrom(tone, 0));
}

TEST_F(OggClipPlayerTest, SlowOutputHearsTheWholeClipInOrder) {
    const Tone tone{2, 22050, 2};
    const std::string path = WriteClip("clip.ogg", tone);
    const std::vector<std::uint8_t> whole = DecodeWhole(path, 0);
    sink_.SetPlayAtOnce(false);
    ASSERT_EQ(player_.Open(path, 0), 0);
    player_.Start();
    std::size_t most = 0;
    // The 2 ms wait also sets the output's pace: each time no end has come, one buffer is played.
    // Playing must go on inside the loop, as the end is not posted while sound is queued.
    while (!view_.WaitForCommand(kEnded, 2ms)) {
        most = std::max(most, sink_.QueuedBuffers());
        sink_.PlayQueued(1);
    }
    sink_.PlayQueued(OggClipPlayer::kMaxQueued * 2);
    EXPECT_EQ(sink_.Played(), whole);
    EXPECT_EQ(whole.size(), BytesFrom(tone, 0));
    // The queue stays near its limit: a buffer goes in anyway only after the waits.
    EXPECT_LE(most, OggClipPlayer::kMaxQueued + 2);
}

TEST_F(OggClipPlayerTest, WithoutSoundOutputClipsStillPlayAndTheLackIsToldOnce) {
    sink_.SetNoDevice(true);
    const std::string shortClip = WriteClip("short.ogg", Tone{0.5, 22050, 1});
    const std::string longClip = WriteClip("long.ogg", Tone{6, 22050, 1});
    ASSERT_EQ(player_.Open(shortClip, 0), 0);
    player_.Start();
    ASSERT_TRUE(view_.WaitForCommand(kEnded, kEndWait));
    EXPECT_EQ(player_.Position(), 500);
    ASSERT_EQ(reporter_.messages.size(), 1U);
    EXPECT_EQ(reporter_.messages[0].text, "There is no sound output: clips play without sound.");
    // Takes the first clip's end out of the window; left there, it would satisfy the wait below.
    view_.Pump();

    // Decoded at the pace it would be heard: the long clip does not end at once.
    player_.Stop();
    player_.Start();
    ASSERT_EQ(player_.Open(longClip, 0), 0);
    EXPECT_FALSE(view_.WaitForCommand(kEnded, 300ms));
    EXPECT_LT(player_.Position(), 6000);
    EXPECT_EQ(reporter_.messages.size(), 1U);
    EXPECT_TRUE(sink_.Played().empty());
}

TEST_F(OggClipPlayerTest, OpeningAnotherClipReopensTheOutputForIt) {
    ASSERT_EQ(player_.Open(WriteClip("mono.ogg", Tone{1, 22050, 1}), 0), 0);
    // No Stop comes between: Open itself must reset and close the old output before it opens one
    // at the new rate and channels.
    ASSERT_EQ(player_.Open(WriteClip("stereo.ogg", Tone{2, 44100, 2}), 0), 0);
    EXPECT_EQ(sink_.Calls(), (std::vector<std::string>{"Open 22050 1 16", "Reset", "Close",
                                                       "Open 44100 2 16"}));
    EXPECT_EQ(player_.Length(), 2000);
    player_.Start();
    ASSERT_TRUE(view_.WaitForCommand(kEnded, kEndWait));
    // Start came after the second Open, so only the stereo clip is heard: 88200 frames of 4 bytes,
    // 352800.
    EXPECT_EQ(sink_.Played().size(), BytesFrom(Tone{2, 44100, 2}, 0));
}

TEST_F(OggClipPlayerTest, StartAfterAClipEndedDecodesTheNextOne) {
    const Tone tone{0.5, 22050, 1};
    const std::string path = WriteClip("clip.ogg", tone);
    player_.Start();
    ASSERT_EQ(player_.Open(path, 0), 0);
    ASSERT_TRUE(view_.WaitForCommand(kEnded, kEndWait));
    view_.Pump();
    player_.Start();
    ASSERT_EQ(player_.Open(path, 0), 0);
    ASSERT_TRUE(view_.WaitForCommand(kEnded, kEndWait));
    // Played gathers over both clips, 22050 bytes each.
    EXPECT_EQ(sink_.Played().size(), 2 * BytesFrom(tone, 0));
}

}  // namespace
}  // namespace kel
