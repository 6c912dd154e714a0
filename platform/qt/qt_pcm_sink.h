// The programs' sound output: a Qt Multimedia sink on the system's default output device, which
// pulls the buffers written to it from a queue.
//
// Open, Reset and Close run on the thread that owns the sink (it needs that thread's event
// loop: the user-interface thread); Write and QueuedBuffers may come from a decoder's thread.
#pragma once

#include <atomic>
#include <chrono>
#include <memory>

#include "platform/pcm_queue.h"
#include "platform/pcm_sink.h"

class QAudioSink;

namespace kel::platform {

class QtPcmSink final : public PcmSink {
public:
    QtPcmSink();
    ~QtPcmSink() override;
    QtPcmSink(const QtPcmSink&) = delete;
    QtPcmSink& operator=(const QtPcmSink&) = delete;

    // False when the system has no output device or the device does not take the format.
    bool Open(const PcmFormat& format) override;
    bool IsOpen() const override { return output_ != nullptr; }
    bool Write(std::vector<std::uint8_t> buffer) override;
    std::size_t QueuedBuffers() const override { return queue_.Buffers(); }
    // The device's own buffer, at the open format.
    std::chrono::microseconds Latency() const override { return latency_; }
    void Reset() override;
    void Close() override;

private:
    class PullDevice;

    PcmQueue queue_;
    std::uint32_t blockAlign_ = 0;
    // Set while the sink is opened, read by the decoder's thread.
    std::atomic<std::chrono::microseconds> latency_{std::chrono::microseconds(0)};
    std::unique_ptr<PullDevice> device_;
    std::unique_ptr<QAudioSink> output_;
};

}  // namespace kel::platform
