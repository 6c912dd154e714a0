/*
 * Runs the audio strip: button and slider notifications arrive in OnNotify, which drives the clip
 * player or asks the host to open, list or remove things. Build makes the controls and must come
 * before the slider is used; title and file name may be set earlier. What is played comes from the
 * bound audio document when it names a part, otherwise from the stored path and offset. The flag
 * playing_ means that a clip is open, paused or not, and the player itself knows whether it is
 * paused. Redraws happen only while the main screen panel is the active one.
 */
#include "toolkit/screen/media_control_bar.h"

#include <algorithm>
#include <string>

#include "store/document_services.h"
#include "store/file_enumerator.h"
#include "store/split_module_document.h"
#include "store/text_helpers.h"
#include "store/verse_ref.h"
#include "toolkit/controls/clip_player.h"
#include "toolkit/controls/dpi_scale.h"
#include "toolkit/host/host_services.h"
#include "toolkit/screen/main_screen_panel.h"
#include "toolkit/screen/media_bar_host.h"
#include "toolkit/screen/panel_stack.h"
#include "toolkit/screen/screen_host.h"
#include "toolkit/toolkit_app.h"

namespace kel {
namespace {

// Sizes at 96 dpi (doubled above).
constexpr int kButtonWidth = 20;
constexpr int kImageSize = 16;
constexpr int kBarHeight = 20;
constexpr int kVerseChooserWidth = 50;
constexpr int kSliderHeight = 6;

// The part of a file name up to its first '.', of the name after the last separator.
std::string_view BaseOf(std::string_view path) {
    // Both kinds of separator count. For example "audio/ps.01.mp3" gives "ps", since the cut is at
    // the first dot and not at the last.
    if (const std::size_t slash = path.find_last_of("/\\"); slash != std::string_view::npos) {
        path = path.substr(slash + 1);
    }
    return path.substr(0, path.find('.'));
}

}  // namespace

MediaControlBar::MediaControlBar(Widget& container, ToolkitApp& app, ClipPlayer& player,
                                 MediaBarHost& host)
    : app_(app), container_(container), player_(player), host_(host) {}

MediaControlBar::~MediaControlBar() {
    // The bar and the container were given plain pointers to these controls, while this object
    // owns them. The buttons go first, while the bar that lists them still exists.
    play_.reset();
    previous_.reset();
    next_.reset();
    close_.reset();
    stop_.reset();
    fileName_.reset();
    verseChooser_.reset();
    audio_.reset();
    bar_.reset();
    slider_.reset();
}

std::unique_ptr<ImageButton> MediaControlBar::MakeImage(int icon, std::string_view hint,
                                                        std::uint16_t command, int group,
                                                        int index) {
    // Every size is multiplied by the scale, so at a scale of 2 the button is 40 wide with an
    // image of 32 by 32.
    const int scale = DpiScale();
    auto button =
        std::make_unique<ImageButton>(app_, icon, hint, command, kButtonWidth * scale,
                                      kImageSize * scale, kImageSize * scale, group, index);
    button->SetHAlign(kAlignCentre);
    button->SetVAlign(kAlignCentre);
    button->SetPreferredWidth(kButtonWidth * scale);
    return button;
}

void MediaControlBar::Build() {
    const int scale = DpiScale();
    ColorTable& colours = app_.Colors();
    bar_ = std::make_unique<ButtonBar>(&container_, app_);
    bar_->SetDockSide(kDockBottom);
    bar_->SetUsePaneColors(false);
    bar_->SetPreferredHeight(kBarHeight * scale);
    container_.AddChild(bar_.get());

    previous_ = MakeImage(kPreviousIcon, "", kPreviousFile, kGroupStart, 1);
    play_ = MakeImage(kPlayIcon, "Play", kPlay, kGroupStart, 2);
    stop_ = MakeImage(kStopIcon, "Stop", kStop, kGroupStart, 3);
    next_ = MakeImage(kNextIcon, "", kNextFile, kGroupStart, 4);
    close_ = MakeImage(kCloseIcon, "Close", kClose, kGroupEnd, 0);
    previous_->SetReportHoldEnd(true);
    next_->SetReportHoldEnd(true);
    fileName_ = std::make_unique<CaptionButton>(app_, "FileName", "FileName", kFileName,
                                                CaptionButton::kDefaultWidth, kGroupFill, 1);
    fileName_->SetTextAlign(kAlignCentre);
    verseChooser_ = std::make_unique<CaptionButton>(app_, "--", "Verse Chooser", kVerseChooser,
                                                    kVerseChooserWidth * scale, kGroupEnd, 2);
    verseChooser_->SetBorderWidth(1);
    verseChooser_->SetLatched(true);
    verseChooser_->SetPreferredWidth(kVerseChooserWidth * scale);
    // The casts give the two button types one common pointer type, so that a single loop can
    // colour them, listen to them and add them to the bar.
    for (ButtonControl* button :
         {static_cast<ButtonControl*>(previous_.get()), static_cast<ButtonControl*>(play_.get()),
          static_cast<ButtonControl*>(stop_.get()), static_cast<ButtonControl*>(next_.get()),
          static_cast<ButtonControl*>(fileName_.get()),
          static_cast<ButtonControl*>(verseChooser_.get()),
          static_cast<ButtonControl*>(close_.get())}) {
        button->SetBackColor(colours.LightGrey());
        button->SetUsePaneColors(false);
        button->AddListener(this);
        bar_->AddButton(button);
    }
    for (CaptionButton* caption : {fileName_.get(), verseChooser_.get()}) {
        caption->SetScreenMetrics(CaptionButton::kDefaultFontSize, CaptionButton::kDefaultPadding,
                                  CaptionButton::kDefaultPadding);
        caption->SetForeColor(colours.Black());
    }
    // A title set before Build was only stored, and reaches the button here.
    if (!title_.empty()) {
        fileName_->SetCaption(title_);
        fileName_->SetHint(title_);
    }

    slider_ = std::make_unique<ScrollBarControl>(app_);
    slider_->SetParent(&container_);
    slider_->SetDockSide(kDockTop);
    slider_->SetPreferredHeight(kSliderHeight * scale);
    slider_->SetHorizontal(true);
    slider_->ShowStepButtons(false);
    slider_->ShowPageButtons(false);
    slider_->ShowLineButtons(false);
    // Placeholder values until Play sets the range to the clip's length.
    slider_->SetPosition(1);
    slider_->SetRange(10);
    slider_->SetShown(true);
    slider_->AddListener(this);
    slider_->SetLiveTracking(false);
    slider_->SetPageOnTap(false);
    container_.AddChild(slider_.get());
}

bool MediaControlBar::MainPanelActive() const {
    ScreenHost* screen = app_.Screen();
    PanelStack* panels = screen != nullptr ? screen->Panels() : nullptr;
    // The cast gives null for another kind of panel as well as for no panel at all, so either case
    // counts as not active.
    return panels != nullptr &&
           dynamic_cast<const MainScreenPanel*>(panels->GetActivePanel()) != nullptr;
}

void MediaControlBar::ShowPlayLook(bool playing) {
    if (play_ == nullptr) {
        return;
    }
    play_->SetBitmap(playing ? kPauseIcon : kPlayIcon);
    play_->SetHint(playing ? "Pause" : "Play");
    // The new icon and hint are stored in any case, but drawn at once only when no other panel is
    // active, so that the button is not painted over that panel.
    if (MainPanelActive()) {
        play_->RedrawNow(true);
    }
}

void MediaControlBar::Play() {
    // A paused clip is resumed where it stands. Otherwise the old clip is stopped first and the
    // file is opened anew, so calling this during playback starts the clip over.
    if (!player_.IsPaused()) {
        Stop();
        player_.Start();
        const std::string path =
            audio_ != nullptr && !audio_->PartName().empty() ? audio_->PartName() : filePath_;
        const std::uint16_t offset = audio_ != nullptr ? audio_->ReopenPart() : dataOffset_;
        if (player_.Open(path, offset) != 0) {
            // The player has said why; the bar stays stopped rather than offering "Pause".
            player_.Stop();
            // Leaves before playing_ is set. SliderReleased relies on this: it checks playing_
            // after calling Play and does not seek when the open failed.
            return;
        }
    } else {
        player_.TogglePause();
    }
    playing_ = true;
    ShowPlayLook(true);
    if (slider_ != nullptr) {
        const std::int64_t length = player_.Length();
        // The player counts in 64 bits and the slider in int, so a length of 5000000000 becomes a
        // range of 2147483647.
        slider_->SetRange(static_cast<int>(std::clamp<std::int64_t>(length, 0, INT32_MAX)));
        slider_->SetPosition(
            static_cast<int>(std::clamp<std::int64_t>(player_.Position(), 0, length)));
        if (MainPanelActive()) {
            slider_->RedrawNow(true);
        }
    }
}

// The player's pause is a toggle, so this must be called only while the clip is running, as
// OnNotify checks; on a paused clip it would resume the sound under a "Play" icon. playing_ stays
// true, so Stop still works on a paused clip.
void MediaControlBar::Pause() {
    ShowPlayLook(false);
    player_.TogglePause();
}

void MediaControlBar::Stop() {
    // Makes repeated calls harmless: several methods call Stop first without knowing whether a
    // clip is open.
    if (!playing_) {
        return;
    }
    player_.Stop();
    playing_ = false;
    ShowPlayLook(false);
}

void MediaControlBar::SeekBy(int seconds) { player_.SeekBy(seconds); }

void MediaControlBar::SliderReleased() {
    // Read before Play, which moves the slider to the player's own position and would lose the
    // place the user chose.
    const int position = slider_->GetPosition();
    // A paused clip still counts as playing, so it is moved without being resumed.
    if (!playing_) {
        Play();
    }
    if (playing_) {
        // The slider's range may be behind the clip's length: never past its end.
        player_.SeekTo(std::clamp<std::int64_t>(position, 0, player_.Length()));
    }
}

void MediaControlBar::UpdatePosition() {
    // While the thumb is dragged the tick must not pull it back to the player's position.
    if (!container_.IsVisible() || slider_ == nullptr || slider_->IsDragging()) {
        return;
    }
    // A stopped clip puts the slider back to 0. The position is held within the range set by Play.
    const std::int64_t position =
        playing_ ? std::clamp<std::int64_t>(player_.Position(), 0, slider_->GetRange()) : 0;
    slider_->SetPosition(static_cast<int>(position));
    if (MainPanelActive()) {
        slider_->RedrawNow(true);
    }
}

void MediaControlBar::StopAndPlayNext() {
    // The Stop inside OpenNeighbour then finds playing_ false and returns at once.
    Stop();
    OpenNeighbour(true);
}

void MediaControlBar::PlayNextFile() { OpenNeighbour(true); }

// Walks the library in its own order and compares base names without regard to case. With a.mp3,
// b.mp3 and c.mp3 as media entries and b.mp3 current, forward opens c.mp3 and back opens a.mp3.
// There is no wrapping round: at either end, or when the current file is not listed, nothing
// opens, though the clip has already been stopped.
void MediaControlBar::OpenNeighbour(bool forward) {
    Stop();
    HostServices* services = app_.Services();
    FileEnumerator* library = services != nullptr ? services->GetFileEnumerator() : nullptr;
    if (library == nullptr) {
        return;
    }
    // Clear comes before the first NextEntry, so that the walk does not depend on an earlier one.
    library->Clear();
    const std::string_view base = BaseOf(filePath_);
    std::string before;
    bool matched = false;
    while (const FileEntry* entry = library->NextEntry()) {
        // Entries of other categories are skipped entirely, so they are never taken as a
        // neighbour.
        if ((entry->flags & kMediaCategory) == 0) {
            continue;
        }
        if (matched) {
            if (forward) {
                host_.OpenMediaFile(entry->name);
            }
            return;
        }
        const std::string_view entryBase = BaseOf(entry->name);
        if (entryBase.size() == base.size() && EqualsNoCase(entryBase, base)) {
            if (!forward) {
                // Empty when the current file is the first media entry.
                if (!before.empty()) {
                    host_.OpenMediaFile(before);
                }
                return;
            }
            matched = true;
            continue;
        }
        before = entry->name;
    }
}

void MediaControlBar::SetFileName(std::string_view path) {
    // The clip is stopped before its path is replaced, so playing_ never refers to the old file
    // under the new name. The title and the audio document are left alone.
    Stop();
    filePath_ = path.substr(0, kMaxPath);
}

void MediaControlBar::RedrawContainer() {
    if (container_.IsVisible() && MainPanelActive()) {
        container_.RedrawNow(true);
    }
}

void MediaControlBar::SetTitle(std::string_view title) {
    title_ = title;
    // Dropped even before Build, since a bound document would take precedence over the plain file
    // in Play.
    audio_.reset();
    if (fileName_ == nullptr) {
        return;
    }
    fileName_->SetCaption(title_);
    fileName_->SetHint(title_);
    // The label is taken out only if it is in the bar, so a second plain clip in a row needs no
    // new layout.
    if (bar_->HasChild(verseChooser_.get())) {
        bar_->RemoveChild(verseChooser_.get());
        verseChooser_->SetVisible(false, 0);
        bar_->RequestLayout();
    }
    RedrawContainer();
}

void MediaControlBar::ShowReference(std::string_view file, std::uint16_t book,
                                    std::uint16_t chapter, std::uint16_t verse) {
    // Parts of the same module share a base name, so moving between them keeps the document; a
    // file with another base name needs a new one.
    if (audio_ != nullptr &&
        !EqualsNoCase(ModuleDocument::ParsePartPlace(file).base, audio_->BaseName())) {
        audio_.reset();
    }
    const bool made = audio_ == nullptr;
    if (made) {
        audio_ = host_.MakeAudioDocument();
        if (audio_ == nullptr) {
            return;
        }
    }
    audio_->SetPartFile(file);
    if (fileName_ != nullptr) {
        fileName_->SetCaption(audio_->BaseName());
        fileName_->SetHint(audio_->BaseName());
        if (!bar_->HasChild(verseChooser_.get())) {
            bar_->AddButton(verseChooser_.get());
        }
    }
    // Only a newly bound document is moved to the reference asked for. One already bound stays at
    // the part that SetPartFile gave it.
    if (made && audio_->HasPartFor(book, chapter, verse)) {
        audio_->SelectPart(book, chapter, verse);
    }
    std::uint16_t partBook = 0;
    std::uint16_t partChapter = 0;
    std::uint16_t partVerse = 0;
    audio_->GetPartReference(partBook, partChapter, partVerse);
    // The engine's book names, through the document's services.
    VerseRef reference(partBook, partChapter, partVerse);
    reference.SetOwner(&audio_->Services().verseOwner);
    const std::string name = reference.BookShortName();
    // With the short name "Gen", chapter 3 and verse 16, a verse part reads "Gen 3:16", a chapter
    // part "Gen 3" and any other kind just "Gen".
    std::string caption = name;
    const int kind = audio_->PartKind();
    if (kind == ModuleDocument::kPartChapter || kind == ModuleDocument::kPartVerse) {
        caption.push_back(' ');
        caption.append(std::to_string(partChapter));
    }
    if (kind == ModuleDocument::kPartVerse) {
        caption.push_back(':');
        caption.append(std::to_string(partVerse));
    }
    if (verseChooser_ != nullptr) {
        verseChooser_->SetCaption(caption);
    }
    RedrawContainer();
}

void MediaControlBar::OpenVerseChooser() {
    if (audio_ == nullptr) {
        return;
    }
    std::uint16_t book = 0;
    std::uint16_t chapter = 0;
    std::uint16_t verse = 0;
    audio_->GetPartReference(book, chapter, verse);
    // Zeros are raised to 1, so a reference of 40, 5, 0 opens the chooser at 40, 5, 1.
    host_.ShowVerseChooser(*audio_, std::max<std::uint16_t>(book, 1),
                           std::max<std::uint16_t>(chapter, 1), std::max<std::uint16_t>(verse, 1));
}

std::int32_t MediaControlBar::OnNotify(std::uint16_t code, void* sender) {
    switch (code) {
        case kButtonHeld:
            if (sender == next_.get() || sender == previous_.get()) {
                // Marks the press as a hold, so that the file command after it is swallowed below.
                // Each such notification seeks once more: three of them on the next button move 15
                // seconds forward.
                held_ = true;
                SeekBy(sender == next_.get() ? kSeekSeconds : -kSeekSeconds);
            }
            break;
        case kButtonCancelled:
            held_ = false;
            break;
        case kScrollThumbMoved:
            if (sender == slider_.get()) {
                SliderReleased();
            }
            break;
        case kPlay:
            // A paused clip goes to Play as well, which resumes it.
            if (playing_ && !player_.IsPaused()) {
                Pause();
            } else {
                Play();
            }
            break;
        case kSeekBack:
            SeekBy(-kSeekSeconds);
            break;
        case kSeekForward:
            SeekBy(kSeekSeconds);
            break;
        case kClose:
            Stop();
            host_.RemoveMediaBar();
            break;
        case kFileName:
            if (fileName_ != nullptr) {
                host_.ShowMediaFileList(fileName_->Left(), fileName_->Top());
            }
            break;
        case kNextFile:
        case kPreviousFile:
            // The command that ends a hold only clears the mark and the file stays; a plain tap
            // moves to the neighbour.
            if (held_) {
                held_ = false;
            } else {
                OpenNeighbour(code == kNextFile);
            }
            break;
        case kStop:
            Stop();
            break;
        case kVerseChooser:
            OpenVerseChooser();
            break;
        default:
            break;
    }
    return 0;
}

}  // namespace kel
