#include "platform/qt/reader_instance.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QLocalSocket>
#include <QThread>
#include <system_error>

namespace kel::platform {

namespace {

// The whole request and its answer: a reader takes nothing else from its socket.
constexpr char kCloseRequest[] = "save-and-close\n";
constexpr char kCloseAnswer[] = "closing\n";

std::filesystem::path CanonicalRoot(const std::filesystem::path& root) {
    std::error_code error;
    std::filesystem::path canonical = std::filesystem::weakly_canonical(root, error);
    return error ? std::filesystem::absolute(root, error) : canonical;
}

QString LockPath(const std::filesystem::path& root) {
    return QString::fromStdString((CanonicalRoot(root) / kReaderLockFileName).string());
}

}  // namespace

QString ReaderSocketName(const std::filesystem::path& root) {
    const QByteArray digest = QCryptographicHash::hash(
        QByteArray::fromStdString(CanonicalRoot(root).string()), QCryptographicHash::Sha1);
    return QStringLiteral("kelvorander-") + QString::fromLatin1(digest.toHex().left(24));
}

ReaderInstance::~ReaderInstance() { Release(); }

void ReaderInstance::Release() {
    if (server_ != nullptr) {
        server_->close();
        server_.reset();
    }
    if (lock_ != nullptr) {
        lock_->unlock();
        lock_.reset();
    }
}

ReaderInstance::ClaimResult ReaderInstance::Claim(const std::filesystem::path& root,
                                                  std::function<void()> closeRequested) {
    Release();
    auto lock = std::make_unique<QLockFile>(LockPath(root));
    // A reader holds its lock for as long as it runs, so age never makes a lock stale; one whose
    // process is gone (a reader that crashed) still is.
    lock->setStaleLockTime(0);
    if (!lock->tryLock()) {
        return lock->error() == QLockFile::LockFailedError ? ClaimResult::kAlreadyRunning
                                                           : ClaimResult::kFailed;
    }
    auto server = std::make_unique<QLocalServer>();
    // Only this user's programs may ask the reader to close.
    server->setSocketOptions(QLocalServer::UserAccessOption);
    const QString name = ReaderSocketName(root);
    // The lock is held, so a socket of that name is one a crashed reader left behind.
    QLocalServer::removeServer(name);
    if (!server->listen(name)) {
        lock->unlock();
        return ClaimResult::kFailed;
    }
    closeRequested_ = std::move(closeRequested);
    QLocalServer* listening = server.get();
    QObject::connect(listening, &QLocalServer::newConnection, listening, [this, listening] {
        while (QLocalSocket* socket = listening->nextPendingConnection()) {
            QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            QObject::connect(socket, &QLocalSocket::readyRead, socket, [this, socket] {
                if (!socket->canReadLine()) {
                    // A line is short; a peer that sends more without one is not a desktop
                    // program of ours.
                    if (socket->bytesAvailable() > 64) {
                        socket->abort();
                    }
                    return;
                }
                const QByteArray line = socket->readLine(64);
                if (line != kCloseRequest) {
                    socket->abort();
                    return;
                }
                socket->write(kCloseAnswer);
                socket->flush();
                socket->disconnectFromServer();
                if (closeRequested_) {
                    closeRequested_();
                }
            });
        }
    });
    lock_ = std::move(lock);
    server_ = std::move(server);
    return ClaimResult::kClaimed;
}

bool AskReaderToClose(const std::filesystem::path& root, int timeoutMs) {
    QLocalSocket socket;
    socket.connectToServer(ReaderSocketName(root));
    if (!socket.waitForConnected(timeoutMs)) {
        return false;  // no reader listens for that root
    }
    socket.write(kCloseRequest);
    if (!socket.waitForBytesWritten(timeoutMs)) {
        return false;
    }
    while (!socket.canReadLine()) {
        if (!socket.waitForReadyRead(timeoutMs)) {
            return false;
        }
    }
    if (socket.readLine(64) != kCloseAnswer) {
        return false;
    }
    // Its files are replaced next: wait for the reader to have saved and gone, which its lock
    // file's going shows.
    const QString lock = LockPath(root);
    QDeadlineTimer deadline(timeoutMs);
    while (QFileInfo::exists(lock)) {
        if (deadline.hasExpired()) {
            return false;
        }
        QThread::msleep(20);
    }
    return true;
}

}  // namespace kel::platform
