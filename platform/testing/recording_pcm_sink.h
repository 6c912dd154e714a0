// A sound output for tests: records what it is asked to do and what would be heard. Buffers are
// played at once (the default) or stay queued until the test plays them; it can also act as a
// machine without an output device. Thread-safe: a decoder writes while the test reads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include "platform/pcm_sink.h"

namespace kel::platform {

class RecordingPcmSink final : public PcmSink {
public:
    // No output device: Open fails.
    void SetNoDevice(bool none);
    // Buffers stay queued until PlayQueued (false) or are played as they come (true).
    void SetPlayAtOnce(bool atOnce);

    bool Open(const PcmFormat& format) override;
    bool IsOpen() const override;
    bool Write(std::vector<std::uint8_t> buffer) override;
    std::size_t QueuedBuffers() const override;
    void Reset() override;
    void Close() override;

    // Plays up to count queued buffers, oldest first.
    void PlayQueued(std::size_t count);

    // "Open RATE CHANNELS BITS", "Reset" and "Close", in order (writes are only counted).
    std::vector<std::string> Calls() const;
    std::size_t Writes() const;
    // The bytes played, in order.
    std::vector<std::uint8_t> Played() const;
    // Buffers dropped by Reset or Close before they were played.
    std::size_t Dropped() const;
    PcmFormat Format() const;

private:
    mutable std::mutex mutex_;
    bool noDevice_ = false;
    bool playAtOnce_ = true;
    bool open_ = false;
    PcmFormat format_;
    std::deque<std::vector<std::uint8_t>> queued_;
    std::vector<std::uint8_t> played_;
    std::vector<std::string> calls_;
    std::size_t writes_ = 0;
    std::size_t dropped_ = 0;
};

}  // namespace kel::platform
