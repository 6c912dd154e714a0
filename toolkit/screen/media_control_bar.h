// MediaControlBar: the strip under the panes while an audio clip plays: a position slider above
// the buttons previous file, play or pause, stop, next file, the file name, the verse chooser
// label and close. It drives the clip player, follows its position on every pen-timer tick,
// moves to the neighbouring media file of the library, and for an audio module stored as part
// files shows the reference of the current part and opens the verse chooser there.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "toolkit/controls/button_bar.h"
#include "toolkit/controls/caption_button.h"
#include "toolkit/controls/image_button.h"
#include "toolkit/controls/scroll_bar_control.h"
#include "toolkit/widgets/notifier.h"

namespace kel {

class ClipPlayer;
class MediaBarHost;
class SplitModuleDocument;
class ToolkitApp;
class Widget;

class MediaControlBar final : public Listener {
public:
    // The buttons' commands.
    static constexpr std::uint16_t kPlay = 2200;
    static constexpr std::uint16_t kSeekBack = 2201;
    static constexpr std::uint16_t kSeekForward = 2202;
    static constexpr std::uint16_t kClose = 2203;
    static constexpr std::uint16_t kFileName = 2204;
    static constexpr std::uint16_t kNextFile = 2205;
    static constexpr std::uint16_t kPreviousFile = 2206;
    static constexpr std::uint16_t kStop = 2207;
    static constexpr std::uint16_t kVerseChooser = 2208;
    // The icons of the image buttons.
    static constexpr int kPlayIcon = 25;
    static constexpr int kNextIcon = 26;
    static constexpr int kPreviousIcon = 27;
    static constexpr int kCloseIcon = 28;
    static constexpr int kPauseIcon = 29;
    static constexpr int kStopIcon = 30;
    // The library's media entries.
    static constexpr std::uint32_t kMediaCategory = 0x8000;
    static constexpr int kSeekSeconds = 5;
    static constexpr std::size_t kMaxPath = 260;

    // Nothing made until Build.
    MediaControlBar(Widget& container, ToolkitApp& app, ClipPlayer& player, MediaBarHost& host);
    ~MediaControlBar() override;
    MediaControlBar(const MediaControlBar&) = delete;
    MediaControlBar& operator=(const MediaControlBar&) = delete;

    // The button bar at the bottom of the container, the slider at its top.
    void Build();
    std::int32_t OnNotify(std::uint16_t code, void* sender) override;

    void Play();
    void Pause();
    void Stop();
    bool IsPlaying() const { return playing_; }
    // The pen timer's tick: the slider follows the player.
    void UpdatePosition();
    // The end of a clip: the next media file of the library.
    void StopAndPlayNext();
    void PlayNextFile();
    // Stops first; at most kMaxPath characters kept.
    void SetFileName(std::string_view path);
    const std::string& GetFileName() const { return filePath_; }
    void SetDataOffset(std::uint16_t offset) { dataOffset_ = offset; }
    // A plain clip: the text on the file-name button; no audio module, no verse chooser label.
    void SetTitle(std::string_view title);
    // A part of an audio module: binds the module (again, when the file is of another one), and
    // shows its name and the part's reference.
    void ShowReference(std::string_view file, std::uint16_t book, std::uint16_t chapter,
                       std::uint16_t verse);
    SplitModuleDocument* GetAudioDocument() const { return audio_.get(); }

    ButtonBar* Bar() const { return bar_.get(); }
    ScrollBarControl* Slider() const { return slider_.get(); }
    ImageButton* PlayButton() const { return play_.get(); }
    ImageButton* NextButton() const { return next_.get(); }
    ImageButton* PreviousButton() const { return previous_.get(); }
    CaptionButton* FileNameButton() const { return fileName_.get(); }
    CaptionButton* VerseChooserButton() const { return verseChooser_.get(); }
    bool IsHeld() const { return held_; }

private:
    bool MainPanelActive() const;
    void ShowPlayLook(bool playing);
    void SeekBy(int seconds);
    void SliderReleased();
    void OpenNeighbour(bool forward);
    void OpenVerseChooser();
    void RedrawContainer();
    std::unique_ptr<ImageButton> MakeImage(int icon, std::string_view hint, std::uint16_t command,
                                           int group, int index);

    ToolkitApp& app_;
    Widget& container_;
    ClipPlayer& player_;
    MediaBarHost& host_;
    std::unique_ptr<ButtonBar> bar_;
    std::unique_ptr<ImageButton> play_;
    std::unique_ptr<ImageButton> previous_;
    std::unique_ptr<ImageButton> next_;
    std::unique_ptr<ImageButton> close_;
    std::unique_ptr<ImageButton> stop_;
    std::unique_ptr<CaptionButton> fileName_;
    std::unique_ptr<CaptionButton> verseChooser_;
    std::unique_ptr<ScrollBarControl> slider_;
    bool held_ = false;
    bool playing_ = false;
    std::uint16_t dataOffset_ = 0;
    std::unique_ptr<SplitModuleDocument> audio_;
    std::string filePath_;
    std::string title_;
};

}  // namespace kel
