// One reader per device root. The running reader holds a lock file in its root and listens on a
// local socket named after the root, so that a second start on the same root is told it is not
// alone, and the desktop installer can ask the reader to save its work and close before it
// replaces the reader's files.
#pragma once

#include <QLocalServer>
#include <QLockFile>
#include <QString>
#include <filesystem>
#include <functional>
#include <memory>

namespace kel::platform {

// The lock file in the device root.
inline constexpr char kReaderLockFileName[] = "Kelvorander.lock";

// The local socket's name for a device root: one name for every spelling of the same folder,
// and no path characters, so that it names a socket in the user's own runtime folder.
QString ReaderSocketName(const std::filesystem::path& root);

class ReaderInstance {
public:
    enum class ClaimResult { kClaimed, kAlreadyRunning, kFailed };

    ReaderInstance() = default;
    ~ReaderInstance();
    ReaderInstance(const ReaderInstance&) = delete;
    ReaderInstance& operator=(const ReaderInstance&) = delete;

    // Takes the root's lock and listens on its socket. closeRequested runs on the thread of the
    // event loop when a desktop program asks the reader to save and close. kAlreadyRunning when
    // a live reader holds the lock; kFailed when the lock or the socket cannot be made (a
    // read-only root), in which case the reader runs unreachable.
    ClaimResult Claim(const std::filesystem::path& root, std::function<void()> closeRequested);
    bool Claimed() const { return server_ != nullptr; }
    // Stops listening and gives the lock up (the destructor does it too).
    void Release();

private:
    std::unique_ptr<QLockFile> lock_;
    std::unique_ptr<QLocalServer> server_;
    std::function<void()> closeRequested_;
};

// Asks the reader running on the root, if one does, to save its work and close, and waits for it
// to have gone: true when it took the request and closed within timeoutMs (for each step). Runs
// its own waits, so it may be called from a worker thread with no event loop.
bool AskReaderToClose(const std::filesystem::path& root, int timeoutMs);

}  // namespace kel::platform
