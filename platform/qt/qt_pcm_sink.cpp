/*
 * Joins a thread-safe buffer queue to a Qt audio sink: Write pushes buffers in, and the sink pulls
 * bytes out through a small read-only device. A non-null output_ means the sink is open.
 */
#include "platform/qt/qt_pcm_sink.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QIODevice>
#include <QMediaDevices>
#include <cstdint>
#include <span>

namespace kel::platform {

// What the output device reads: the queued buffers. While there are none it reads nothing and
// waits idle, so a clip starts as soon as its first buffer is queued.
class QtPcmSink::PullDevice final : public QIODevice {
public:
    explicit PullDevice(PcmQueue& queue) : queue_(queue) {}

    bool isSequential() const override { return true; }

protected:
    qint64 readData(char* data, qint64 maxSize) override {
        // Tested before the cast, which would turn a negative size into a huge one.
        if (maxSize <= 0) {
            return 0;
        }
        const auto size = static_cast<std::size_t>(maxSize);
        std::span<std::uint8_t> out(reinterpret_cast<std::uint8_t*>(data), size);
        return static_cast<qint64>(queue_.Pull(out));
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    PcmQueue& queue_;
};

// The device refers to queue_, so the queue must be declared before it. Members go in reverse
// order: output, device, then queue.
QtPcmSink::QtPcmSink() : device_(std::make_unique<PullDevice>(queue_)) {}

QtPcmSink::~QtPcmSink() { Close(); }

bool QtPcmSink::Open(const PcmFormat& format) {
    // Closing first means every failure below leaves the sink closed with an empty queue.
    Close();
    // Zero channels or a zero rate would also make the latency division below divide by zero.
    if (format.bitsPerSample != 16 || format.channels == 0 || format.sampleRate == 0) {
        return false;
    }
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull()) {
        return false;
    }
    QAudioFormat qtFormat;
    qtFormat.setSampleRate(static_cast<int>(format.sampleRate));
    qtFormat.setChannelCount(format.channels);
    qtFormat.setSampleFormat(QAudioFormat::Int16);
    if (!device.isFormatSupported(qtFormat)) {
        return false;
    }
    output_ = std::make_unique<QAudioSink>(device, qtFormat);
    device_->open(QIODevice::ReadOnly);
    output_->start(device_.get());
    if (output_->error() != QAudio::NoError) {
        Close();
        return false;
    }
    blockAlign_ = format.BlockAlign();
    // Widened to 64 bits before multiplying. At 44100 Hz stereo, a device buffer of 17640 bytes
    // over 176400 bytes a second gives 100000 microseconds.
    latency_ = std::chrono::microseconds(static_cast<std::int64_t>(output_->bufferSize()) *
                                         1000000 / format.BytesPerSecond());
    return true;
}

bool QtPcmSink::Write(std::vector<std::uint8_t> buffer) {
    // The null test comes first because blockAlign_ is 0 while the sink is closed and cannot be a
    // divisor.
    if (output_ == nullptr || buffer.empty() || buffer.size() % blockAlign_ != 0) {
        return false;
    }
    queue_.Push(std::move(buffer));
    return true;
}

void QtPcmSink::Reset() {
    // Emptied before the restart, so the output does not pull old sound again.
    queue_.Clear();
    if (output_ != nullptr) {
        // Drops what the device has buffered as well; it is started again for what follows.
        output_->reset();
        output_->start(device_.get());
    }
}

void QtPcmSink::Close() {
    if (output_ != nullptr) {
        // The output is stopped and destroyed before the device it reads from is closed. With no
        // output the rest still runs, so Close may be repeated.
        output_->stop();
        output_.reset();
    }
    device_->close();
    queue_.Clear();
    blockAlign_ = 0;
    latency_ = std::chrono::microseconds(0);
}

}  // namespace kel::platform
