// Reports from worker threads to the user-interface thread: a worker posts what is to be done
// with the controls; the user-interface thread does it, in order, a moment later. Only the
// standard library's lock lies between the threads, so that the thread checker sees how they
// meet (Qt's own event queue is locked where it cannot see); the user-interface thread collects
// the reports on a timer of its own.
#pragma once

#include <QObject>
#include <QTimer>
#include <deque>
#include <functional>
#include <mutex>

namespace kel::installer {

class UiMailbox : public QObject {
public:
    // How often the user-interface thread collects.
    static constexpr int kCollectMs = 15;

    explicit UiMailbox(QObject* parent = nullptr);

    // From any thread.
    void Post(std::function<void()> report);
    // Does what was posted so far (the user-interface thread; the timer does it too).
    void Collect();

private:
    std::mutex mutex_;
    std::deque<std::function<void()>> reports_;
    QTimer timer_;
    bool collecting_ = false;
};

}  // namespace kel::installer
