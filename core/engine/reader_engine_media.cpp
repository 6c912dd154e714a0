// The media bar: its panel in the bottom panel, under the tab bar, and what the bar asks of the
// engine.
#include <memory>

#include "core/engine/reader_engine.h"
#include "store/split_module_document.h"
#include "toolkit/controls/scroll_bar_control.h"
#include "toolkit/host/main_container.h"
#include "toolkit/screen/document_list.h"
#include "toolkit/screen/media_bar_host.h"
#include "toolkit/screen/media_control_bar.h"

namespace kel {
namespace {

// Shows and hides a media bar in the engine's bottom panel and passes the bar's requests back to
// the engine. ShowMediaBar builds the panel, the relay and the bar on first use and keeps them.
// RemoveMediaBar only hides and detaches the panel, so a later show attaches the same objects
// again. The relay holds a plain reference to the engine, so the engine has to outlive it.
class MediaRelay final : public MediaBarHost {
public:
    explicit MediaRelay(ReaderEngine& engine) : engine_(engine) {}

    void RemoveMediaBar() override { engine_.RemoveMediaBar(); }
    void OpenMediaFile(std::string_view file) override { engine_.OpenDocument(-1, file, 0, true); }
    void ShowMediaFileList(int x, int y) override {
        if (DocumentList* list = engine_.Documents()) {
            list->ShowFileList(MediaControlBar::kMediaCategory, x, y);
        }
    }
    // The verse chooser is the view's: it opens over the current pane.
    void ShowVerseChooser(SplitModuleDocument&, std::uint16_t, std::uint16_t,
                          std::uint16_t) override {
        engine_.PostViewCommand(ReaderEngine::kVerseChooserCommand);
    }
    std::unique_ptr<SplitModuleDocument> MakeAudioDocument() override {
        return std::make_unique<SplitModuleDocument>(engine_.Services());
    }

private:
    ReaderEngine& engine_;
};

}  // namespace

void ReaderEngine::ShowMediaBar() {
    if (!root_ || clipPlayer_ == nullptr) {
        return;
    }
    // Has to come first, as the lines below use bottomPanel_ as the parent and container of the
    // media panel.
    CreateBottomPanel();
    if (!mediaPanel_) {
        mediaPanel_ = std::make_unique<Widget>(bottomPanel_.get(), app_);
        mediaPanel_->SetDockSide(kDockBottom);
        mediaPanel_->SetBackColor(colors_ ? colors_->LightGrey() : 0);
        mediaPanel_->SetLayoutDelegate(&dockLayout_);
    }
    // RemoveMediaBar detaches the panel, so it is attached again here; the test keeps a repeated
    // show from adding it twice.
    if (!bottomPanel_->HasChild(mediaPanel_.get())) {
        mediaPanel_->SetParent(bottomPanel_.get());
        bottomPanel_->AddChild(mediaPanel_.get());
    }
    mediaPanel_->SetVisible(true, 0);
    if (!mediaBar_) {
        // The relay is made before the bar, whose constructor takes a reference to it.
        mediaHost_ = std::make_unique<MediaRelay>(*this);
        mediaBar_ = std::make_unique<MediaControlBar>(*mediaPanel_, app_, *clipPlayer_, *mediaHost_);
        mediaBar_->Build();
        // Measured after Build: the bar and the slider stacked, plus 2. Heights of 20 and 10 would
        // give 32.
        mediaPanel_->SetPreferredHeight(mediaBar_->Bar()->GetPreferredHeight() +
                                        mediaBar_->Slider()->GetPreferredHeight() + 2);
    }
    root_->SetLayoutNeeded(true);
    LayoutPanes();
}

void ReaderEngine::RemoveMediaBar() {
    if (!mediaPanel_) {
        return;
    }
    mediaPanel_->SetVisible(false, 0);
    if (bottomPanel_ && bottomPanel_->HasChild(mediaPanel_.get())) {
        bottomPanel_->RemoveChild(mediaPanel_.get());
    }
    if (root_) {
        root_->SetLayoutNeeded(true);
    }
    LayoutPanes();
}

Widget* ReaderEngine::MediaArea() {
    // A panel that is built but hidden counts as no area, so the answer is null after
    // RemoveMediaBar too.
    return mediaPanel_ && mediaPanel_->IsVisible() ? mediaPanel_.get() : nullptr;
}

}  // namespace kel
