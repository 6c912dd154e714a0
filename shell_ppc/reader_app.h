// ReaderApp: the program. It reads the options (--root DIR, --dpi 96|192, --size WxH,
// --screenshot FILE), fixes
// the screen's dots per inch, makes the engine and the main frame, runs the start-up command
// file and the view's first refresh, and shows the window. The engine is shut down when the
// frame closes and destroyed with the application.
#pragma once

#include <QSize>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/qt/qt_clipboard.h"
#include "platform/qt/reader_instance.h"
#include "shell_ppc/qt_message_box_host.h"

namespace kel {
class OggClipPlayer;
class ReaderEngine;
namespace platform {
class QtPcmSink;
}
}  // namespace kel

namespace kel::shell {

class CMainFrame;
class MediaBarClipHost;

struct ReaderOptions {
    int dpi = 192;
    QSize size{480, 640};
    std::optional<std::string> root;
    // --screenshot FILE: the window is drawn into FILE (PNG) once started, and the program ends
    // through its normal close.
    std::optional<std::string> screenshot;
    // What could not be read, for the usage message; empty when all was well.
    std::string error;
};

// Takes the program's options out of the arguments (after Qt took its own).
ReaderOptions ParseReaderOptions(std::vector<std::string> args);

class ReaderApp {
public:
    // The device path of the start-up command file; a missing file is skipped.
    static constexpr std::string_view kStartupCommandFile = "\\Kelvor+Start.txt";

    // Message boxes go to the given host, or to Qt message boxes over the frame (with
    // --screenshot, to the process's host).
    explicit ReaderApp(const ReaderOptions& options, platform::MessageBoxHost* boxes = nullptr);
    ~ReaderApp();
    ReaderApp(const ReaderApp&) = delete;
    ReaderApp& operator=(const ReaderApp&) = delete;

    static constexpr std::string_view kAlreadyRunningText =
        "Kelvorander is already running on this device root.";

    // The root claimed for this reader (another reader on it: the user is told, and false),
    // the root's installed fonts loaded, the frame made, the start-up command file run, the
    // first refresh done; shows the window when show is set.
    bool InitInstance(bool show = true);
    // InitInstance found another reader on the device root.
    bool AlreadyRunning() const { return alreadyRunning_; }
    // A desktop program asked the reader to save and close: the window closes the normal way.
    void OnCloseRequested();
    CMainFrame& Frame() { return *frame_; }
    // The window's picture into the --screenshot file, then the normal close; false when the
    // file cannot be written.
    bool WriteScreenshot();

private:
    ReaderOptions options_;
    platform::ReaderInstance instance_;
    platform::QtClipboard clipboard_;
    QtMessageBoxHost windowBoxes_;
    bool alreadyRunning_ = false;
    bool ownBoxes_ = false;
    ReaderEngine* engine_ = nullptr;
    std::unique_ptr<CMainFrame> frame_;
    // The media bar's clips: the sound output, the player (it posts to the view) and the host.
    std::unique_ptr<platform::QtPcmSink> sound_;
    std::unique_ptr<OggClipPlayer> player_;
    std::unique_ptr<MediaBarClipHost> clips_;
};

}  // namespace kel::shell
