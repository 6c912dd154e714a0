#include "installer/wizard/ui_mailbox.h"

#include <utility>

namespace kel::installer {

UiMailbox::UiMailbox(QObject* parent) : QObject(parent) {
    timer_.setInterval(kCollectMs);
    connect(&timer_, &QTimer::timeout, this, [this] { Collect(); });
    timer_.start();
}

void UiMailbox::Post(std::function<void()> report) {
    std::lock_guard lock(mutex_);
    reports_.push_back(std::move(report));
}

void UiMailbox::Collect() {
    // A report may show a box, whose own event loop ticks the timer again: the reports after it
    // wait for the box, in order.
    if (collecting_) {
        return;
    }
    collecting_ = true;
    while (true) {
        std::function<void()> report;
        {
            std::lock_guard lock(mutex_);
            if (reports_.empty()) {
                break;
            }
            report = std::move(reports_.front());
            reports_.pop_front();
        }
        report();
    }
    collecting_ = false;
}

}  // namespace kel::installer
