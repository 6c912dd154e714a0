#include "shell_ppc/reader_app.h"

#include <QCoreApplication>
#include <charconv>

#include "core/engine/reader_engine.h"
#include "core/media/ogg_clip_player.h"
#include "platform/device_root.h"
#include "platform/code_page.h"
#include "platform/message_box_host.h"
#include "platform/qt/device_fonts.h"
#include "platform/qt/qt_pcm_sink.h"
#include "platform/system_info.h"
#include "shell_ppc/main_frame.h"
#include "shell_ppc/media_bar_clip_host.h"
#include "shell_ppc/reader_view.h"

namespace kel::shell {
namespace {

std::optional<int> NumberOf(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

ReaderOptions ParseReaderOptions(std::vector<std::string> args) {
    ReaderOptions options;
    if (const std::optional<std::filesystem::path> root = platform::TakeRootOption(args)) {
        options.root = root->string();
    }
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& option = args[i];
        const bool hasValue = i + 1 < args.size();
        if (option == "--dpi" && hasValue) {
            const std::optional<int> dpi = NumberOf(args[++i]);
            if (dpi != 96 && dpi != 192) {
                options.error = "--dpi takes 96 or 192";
            } else {
                options.dpi = *dpi;
            }
        } else if (option == "--screenshot" && hasValue) {
            options.screenshot = args[++i];
        } else if (option == "--size" && hasValue) {
            const std::string value = args[++i];
            const std::size_t x = value.find('x');
            const std::optional<int> width = x == std::string::npos ? std::nullopt : NumberOf(value.substr(0, x));
            const std::optional<int> height = x == std::string::npos ? std::nullopt : NumberOf(value.substr(x + 1));
            if (!width || !height || *width < 120 || *height < 160 || *width > 4000 || *height > 4000) {
                options.error = "--size takes WxH, from 120x160 to 4000x4000";
            } else {
                options.size = QSize(*width, *height);
            }
        } else {
            options.error = "unknown option " + option;
        }
    }
    return options;
}

ReaderApp::ReaderApp(const ReaderOptions& options, platform::MessageBoxHost* boxes)
    // A screenshot runs unattended: its boxes go to the process's host (standard error), as a
    // modal box would wait for ever.
    : options_(options), ownBoxes_(boxes == nullptr && !options.screenshot) {
    if (options_.root) {
        platform::SetDeviceRoot(*options_.root);
    }
    if (ownBoxes_) {
        platform::SetMessageBoxHost(&windowBoxes_);
    }
}

ReaderApp::~ReaderApp() {
    // The engine lets go of the view's window before the window goes, and of the frame's
    // scripts before it shuts down.
    if (engine_ != nullptr) {
        frame_->ReleaseEngineServices();
        engine_->Shutdown();
        // The player stops (it outlived the engine's shutdown) before the view it posts to goes.
        engine_->SetMediaClipHost(nullptr);
        engine_->SetClipPlayer(nullptr);
        clips_.reset();
        player_.reset();
        sound_.reset();
        frame_.reset();
        platform::SetClipboard(nullptr);
        // A reader that found another on its root made no engine, and leaves the process's alone.
        ReaderEngine::DestroyInstance();
    }
    if (ownBoxes_) {
        platform::SetMessageBoxHost(nullptr);
    }
    instance_.Release();
}

void ReaderApp::OnCloseRequested() {
    if (frame_ != nullptr) {
        frame_->close();
    }
}

bool ReaderApp::InitInstance(bool show) {
    const platform::DeviceRoot& root = platform::CurrentDeviceRoot();
    // One reader per device root; a root that cannot be claimed (read-only) is read all the same.
    if (instance_.Claim(root.Host(), [this] { OnCloseRequested(); }) ==
        platform::ReaderInstance::ClaimResult::kAlreadyRunning) {
        alreadyRunning_ = true;
        platform::CurrentMessageBoxHost().Show(platform::CharToWide(kAlreadyRunningText), u"Kelvor+",
                                               platform::MessageBoxButtons::kOk);
        return false;
    }
    // The fonts the installer put on the handheld, before any style makes its font.
    platform::LoadDeviceFonts(root);
    platform::SetClipboard(&clipboard_);
    platform::SetScreenDpi(options_.dpi);
    ReaderEngine& engine = ReaderEngine::Instance();
    engine_ = &engine;
    frame_ = std::make_unique<CMainFrame>(engine, options_.dpi);
    windowBoxes_.SetOwner(frame_.get());
    sound_ = std::make_unique<platform::QtPcmSink>();
    player_ = std::make_unique<OggClipPlayer>(*sound_, frame_->View(), engine);
    clips_ = std::make_unique<MediaBarClipHost>(engine);
    engine.SetClipPlayer(player_.get());
    engine.SetMediaClipHost(clips_.get());
    frame_->resize(options_.size);
    // The view takes the client area that is left beside the bars.
    frame_->View().resize(options_.size);
    frame_->RunCommandFile(kStartupCommandFile);
    if (show) {
        frame_->show();
    }
    frame_->View().OnRefreshView();
    frame_->View().setFocus();
    return frame_->View().Started();
}

bool ReaderApp::WriteScreenshot() {
    // What the first refresh posted (a later refresh may rebuild the command bar), then the
    // layout of what that made.
    for (int round = 0; round < 3; ++round) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
    const bool written = frame_->grab().save(QString::fromStdString(options_.screenshot.value_or("")), "PNG");
    frame_->close();
    return written;
}

}  // namespace kel::shell
