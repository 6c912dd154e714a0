#include "toolkit/screen/media_control_bar.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/system_info.h"
#include "platform/testing/fake_clock.h"
#include "store/split_module_document.h"
#include "store/testing/fake_services.h"
#include "toolkit/controls/clip_player.h"
#include "toolkit/screen/dock_layout.h"
#include "toolkit/screen/media_bar_host.h"
#include "toolkit/testing/list_library.h"
#include "toolkit/testing/recording_graphics_device.h"
#include "toolkit/testing/scripted_menu_host.h"
#include "toolkit/testing/test_toolkit.h"

namespace kel {
namespace {

// A player that writes its calls down; a clip of lengthMs opens unless told to fail.
class RecordingPlayer final : public ClipPlayer {
public:
    int Start() override {
        calls.emplace_back("start");
        return 0;
    }
    // Written down before the outcome is known, so a failed open shows in the log too. A path and
    // offset 4000 give "open <path>@4000"; a failure returns 1 and leaves the player closed.
    int Open(std::string_view path, std::uint16_t offset) override {
        calls.push_back("open " + std::string(path) + "@" + std::to_string(offset));
        open = !failOpen;
        return failOpen ? 1 : 0;
    }
    // The state flips first and the entry names the new state, so the first call logs "pause" and
    // the second "resume".
    int TogglePause() override {
        paused = !paused;
        calls.emplace_back(paused ? "pause" : "resume");
        return 0;
    }
    bool IsPaused() const override { return paused; }
    // Logged even when nothing is open. Clearing paused as well makes the next clip start
    // unpaused.
    int Stop() override {
        calls.emplace_back("stop");
        open = false;
        paused = false;
        return 0;
    }
    int SeekBy(int seconds) override {
        calls.push_back("seek by " + std::to_string(seconds));
        return 0;
    }
    int SeekTo(std::int64_t ms) override {
        calls.push_back("seek to " + std::to_string(ms));
        return 0;
    }
    // Zero while no clip is open, whatever lengthMs holds; Position follows the same rule.
    std::int64_t Length() override { return open ? lengthMs : 0; }
    std::int64_t Position() override { return open ? positionMs : 0; }

    std::vector<std::string> calls;
    bool failOpen = false;
    bool open = false;
    bool paused = false;
    std::int64_t lengthMs = 3000;
    std::int64_t positionMs = 0;
};

class RecordingMediaHost final : public MediaBarHost {
public:
    explicit RecordingMediaHost(FakeServices& services) : services_(services) {}
    void RemoveMediaBar() override { calls.emplace_back("remove"); }
    // Only noted: the bar's file name stays as it was and nothing starts playing, so tests that go
    // on to another file set the name themselves.
    void OpenMediaFile(std::string_view file) override {
        calls.push_back("open " + std::string(file));
    }
    void ShowMediaFileList(int x, int y) override {
        calls.push_back("list " + std::to_string(x) + "," + std::to_string(y));
    }
    void ShowVerseChooser(SplitModuleDocument&, std::uint16_t book, std::uint16_t chapter,
                          std::uint16_t verse) override {
        calls.push_back("chooser " + std::to_string(book) + " " + std::to_string(chapter) + " " +
                        std::to_string(verse));
    }
    // The caller owns the new document, which is built on the fixture's services; the host keeps
    // no pointer to it.
    std::unique_ptr<SplitModuleDocument> MakeAudioDocument() override {
        return std::make_unique<SplitModuleDocument>(services_);
    }
    std::vector<std::string> calls;

private:
    FakeServices& services_;
};

class MediaBarTest : public ::testing::Test {
protected:
    MediaBarTest() {
        // The order matters to next and previous. "KJV" is not media and stands between two clips,
        // so a step between "Anthem.ogg" and "Chorus.ogg" has to skip it.
        library.Add("Anthem.ogg", MediaControlBar::kMediaCategory);
        library.Add("KJV", 16);
        library.Add("Chorus.ogg", MediaControlBar::kMediaCategory);
        library.Add("Psalm23.ogg", MediaControlBar::kMediaCategory);
        area.SetLayoutDelegate(&dock);
        // Build makes the slider and buttons, and SetBounds then gives them their boxes; Tap needs
        // those boxes to find a button's middle. The area covers rows 290 to 319 and columns 0 to
        // 239.
        bar.Build();
        area.SetBounds(290, 0, 319, 239, true);
    }
    // Press and release, as the pen does.
    void Tap(ButtonControl& button) {
        // The clock moves on before each press, so two taps in a row do not carry the same time.
        clock.Advance(1000);
        const int x = (button.Left() + button.Right()) / 2;
        const int y = (button.Top() + button.Bottom()) / 2;
        area.PenDown(x, y);
        area.PenUp(x, y);
    }

    TestToolkit toolkit;
    platform::FakeClock clock;
    RecordingGraphicsDevice device{toolkit.app};
    ListLibrary library;
    ScriptedMenuHost menus;
    LibraryServices services{toolkit.app, library, menus};
    FakeServices documents;
    RecordingPlayer player;
    RecordingMediaHost host{documents};
    DockLayout dock;
    Widget area{nullptr, toolkit.app};
    MediaControlBar bar{area, toolkit.app, player, host};
};

TEST_F(MediaBarTest, ButtonsInTheirOrderUnderTheSlider) {
    ButtonBar& buttons = *bar.Bar();
    ASSERT_EQ(buttons.ButtonCount(), 7);
    std::vector<std::uint32_t> commands;
    for (int i = 0; i < buttons.ButtonCount(); ++i) {
        commands.push_back(buttons.ButtonAt(i)->GetCommand());
    }
    EXPECT_EQ(commands, (std::vector<std::uint32_t>{2206, 2200, 2207, 2205, 2204, 2208, 2203}));
    EXPECT_EQ(bar.Slider()->Top(), 290);
    EXPECT_EQ(bar.Slider()->Bottom(), 296);
    EXPECT_EQ(buttons.Bottom(), 319);
    EXPECT_EQ(bar.PlayButton()->GetBitmap(), MediaControlBar::kPlayIcon);
    EXPECT_EQ(bar.Slider()->GetRange(), 10);
}

// Above 96 dpi the file name and the verse chooser are drawn twice as large, as the bar's
// buttons and icons are.
TEST_F(MediaBarTest, CaptionsDoubleAbove96Dpi) {
    // The higher value has to be in force while the second bar is constructed and built. It is
    // reset before the comparison, so the doubled sizes must have been stored by then. The
    // fixture's own bar was built earlier and serves as the measure.
    platform::SetScreenDpi(192);
    Widget large{nullptr, toolkit.app};
    MediaControlBar doubled{large, toolkit.app, player, host};
    doubled.Build();
    platform::SetScreenDpi(96);
    EXPECT_EQ(doubled.Bar()->GetPreferredHeight(), 2 * bar.Bar()->GetPreferredHeight());
    for (const auto& [small, big] :
         {std::pair{bar.FileNameButton(), doubled.FileNameButton()},
          std::pair{bar.VerseChooserButton(), doubled.VerseChooserButton()}}) {
        EXPECT_EQ(big->GetFontSize(), 2 * small->GetFontSize()) << small->GetCaption();
        EXPECT_EQ(big->GetHorizontalPadding(), 2 * small->GetHorizontalPadding());
        EXPECT_EQ(big->GetVerticalPadding(), 2 * small->GetVerticalPadding());
    }
}

// Play opens the clip from its offset and shows "Pause"; the button pauses and resumes.
TEST_F(MediaBarTest, PlayPauseAndStop) {
    bar.SetFileName("\\My Documents\\Bible\\Chorus.ogg");
    bar.SetDataOffset(4000);
    Tap(*bar.PlayButton());
    EXPECT_TRUE(bar.IsPlaying());
    // The whole log is compared, so setting the name and the offset must not touch the player, and
    // "start" has to come before "open".
    EXPECT_EQ(player.calls,
              (std::vector<std::string>{"start", "open \\My Documents\\Bible\\Chorus.ogg@4000"}));
    EXPECT_EQ(bar.PlayButton()->GetBitmap(), MediaControlBar::kPauseIcon);
    EXPECT_EQ(bar.PlayButton()->GetHint(), "Pause");
    // The range is now the clip's length in milliseconds, replacing the 10 it has before a clip is
    // opened.
    EXPECT_EQ(bar.Slider()->GetRange(), 3000);
    Tap(*bar.PlayButton());
    EXPECT_EQ(player.calls.back(), "pause");
    EXPECT_EQ(bar.PlayButton()->GetHint(), "Play");
    Tap(*bar.PlayButton());
    EXPECT_EQ(player.calls.back(), "resume");
    bar.OnNotify(MediaControlBar::kStop, nullptr);
    EXPECT_FALSE(bar.IsPlaying());
    EXPECT_EQ(player.calls.back(), "stop");
}

// A clip that does not open leaves the bar stopped, showing "Play" (the player has reported it).
TEST_F(MediaBarTest, AClipThatDoesNotOpenStaysStopped) {
    bar.SetFileName("\\My Documents\\Bible\\Broken.ogg");
    player.failOpen = true;
    bar.Play();
    EXPECT_FALSE(bar.IsPlaying());
    EXPECT_EQ(bar.PlayButton()->GetBitmap(), MediaControlBar::kPlayIcon);
    EXPECT_EQ(bar.PlayButton()->GetHint(), "Play");
    // The player is told to stop even though its open failed, so nothing is left half started.
    EXPECT_EQ(player.calls.back(), "stop");
}

// A hold on next seeks 5 s on and the release that follows opens nothing; a tap opens the next
// media file; next on the last file stops and opens nothing; previous opens the one before.
TEST_F(MediaBarTest, NextAndPreviousAmongTheLibrarysMedia) {
    bar.SetFileName("\\My Documents\\Bible\\Chorus.ogg");
    bar.Play();
    ButtonControl& next = *bar.NextButton();
    const int x = (next.Left() + next.Right()) / 2;
    const int y = (next.Top() + next.Bottom()) / 2;
    clock.Advance(1000);
    area.PenDown(x, y);
    area.TapAndHold(x, y, x, y);
    EXPECT_TRUE(bar.IsHeld());
    area.PenUp(x, y);
    EXPECT_FALSE(bar.IsHeld());
    // Still the last entry after the release, so lifting the pen neither stopped the clip nor
    // sought again.
    EXPECT_EQ(player.calls.back(), "seek by 5");
    EXPECT_TRUE(host.calls.empty());
    EXPECT_TRUE(bar.IsPlaying());
    bar.OnNotify(kButtonHeld, bar.PreviousButton());
    EXPECT_EQ(player.calls.back(), "seek by -5");
    // A cancelled press has to clear the hold just as a release does; otherwise the next tap could
    // be taken for the end of a hold.
    bar.OnNotify(kButtonCancelled, bar.PreviousButton());
    EXPECT_FALSE(bar.IsHeld());

    Tap(next);
    EXPECT_EQ(host.calls, (std::vector<std::string>{"open Psalm23.ogg"}));
    EXPECT_FALSE(bar.IsPlaying());
    // The host did not load "Psalm23.ogg", so the bar still stands on "Chorus.ogg", and the media
    // file before that is "Anthem.ogg".
    Tap(*bar.PreviousButton());
    EXPECT_EQ(host.calls.back(), "open Anthem.ogg");

    host.calls.clear();
    bar.SetFileName("Psalm23.ogg");
    bar.Play();
    bar.StopAndPlayNext();
    EXPECT_TRUE(host.calls.empty());
    EXPECT_FALSE(bar.IsPlaying());
    // Nothing before the first.
    bar.SetFileName("anthem.OGG");
    Tap(*bar.PreviousButton());
    EXPECT_TRUE(host.calls.empty());
}

// The slider's release seeks there, never past the clip; the tick follows the player.
TEST_F(MediaBarTest, TheSliderSeeksAndFollows) {
    bar.SetFileName("Chorus.ogg");
    bar.Play();
    player.positionMs = 1200;
    bar.UpdatePosition();
    EXPECT_EQ(bar.Slider()->GetPosition(), 1200);
    player.positionMs = 9000;  // a position past the length
    bar.UpdatePosition();
    EXPECT_EQ(bar.Slider()->GetPosition(), 3000);
    // Widened past the clip so that the slider can stand at 4500. The seek must then be limited by
    // the player's length, 3000, and not by the slider's range.
    bar.Slider()->SetRange(5000);
    bar.Slider()->SetPosition(4500);
    bar.OnNotify(kScrollThumbMoved, bar.Slider());
    EXPECT_EQ(player.calls.back(), "seek to 3000");
    // Released while stopped: it plays first.
    bar.Stop();
    bar.Slider()->SetPosition(100);
    // Playing sets the slider up for the clip again, so the released position, 100, has to survive
    // that and reach the player after the open.
    bar.OnNotify(kScrollThumbMoved, bar.Slider());
    EXPECT_TRUE(bar.IsPlaying());
    EXPECT_EQ(player.calls.back(), "seek to 100");
    bar.Stop();
    // positionMs is still 9000, but a stopped player reports 0, and the slider has to return to
    // its start.
    bar.UpdatePosition();
    EXPECT_EQ(bar.Slider()->GetPosition(), 0);
}

// A plain clip shows its title and no verse chooser; a part of an audio module shows the
// module's name and the part's reference, and the verse chooser opens there.
TEST_F(MediaBarTest, TitleOrReference) {
    bar.SetTitle("Chorus");
    EXPECT_EQ(bar.FileNameButton()->GetCaption(), "Chorus");
    EXPECT_FALSE(bar.Bar()->HasChild(bar.VerseChooserButton()));
    // With no audio document bound there is nothing to choose a verse from, so the command must
    // not reach the host.
    bar.OnNotify(MediaControlBar::kVerseChooser, nullptr);
    EXPECT_TRUE(host.calls.empty());

    bar.ShowReference("\\My Documents\\Bible\\WEBAudio-v01001003-Gen.pdb", 1, 1, 3);
    ASSERT_NE(bar.GetAudioDocument(), nullptr);
    // The module's name is the file name without its folder and without everything from the first
    // dash on.
    EXPECT_EQ(bar.FileNameButton()->GetCaption(), "WEBAudio");
    EXPECT_TRUE(bar.Bar()->HasChild(bar.VerseChooserButton()));
    EXPECT_EQ(bar.VerseChooserButton()->GetCaption().substr(0, 3), "Gen");
    EXPECT_TRUE(bar.VerseChooserButton()->GetCaption().ends_with(" 1:3"));
    SplitModuleDocument* bound = bar.GetAudioDocument();
    bar.ShowReference("\\My Documents\\Bible\\WEBAudio-c19023-Psa.pdb", 19, 23, 1);
    EXPECT_EQ(bar.GetAudioDocument(), bound);  // the same module stays bound
    // This part is a whole chapter, so its caption ends in the chapter alone. The verse passed in,
    // 1, is still kept and goes to the chooser below.
    EXPECT_TRUE(bar.VerseChooserButton()->GetCaption().ends_with(" 23"));
    bar.OnNotify(MediaControlBar::kVerseChooser, nullptr);
    EXPECT_EQ(host.calls, (std::vector<std::string>{"chooser 19 23 1"}));
    bar.OnNotify(MediaControlBar::kFileName, nullptr);
    // The command comes with no sender, so the list's position has to be read from the file name
    // button itself: its left and top edges.
    EXPECT_EQ(host.calls.back(), "list " + std::to_string(bar.FileNameButton()->Left()) + "," +
                                     std::to_string(bar.FileNameButton()->Top()));
    bar.OnNotify(MediaControlBar::kClose, nullptr);
    EXPECT_EQ(host.calls.back(), "remove");
}

}  // namespace
}  // namespace kel
