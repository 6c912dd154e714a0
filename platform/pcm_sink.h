// Sound output: a sink of 16-bit PCM buffers. The programs play through Qt Multimedia
// (platform/qt/qt_pcm_sink.h); tests record what would be heard.
//
// Threads: the owner opens, resets and closes the sink on one thread (the user-interface thread
// in the programs); Write and QueuedBuffers may be called from another thread (a decoder's) but
// never at the same time as Open, Reset or Close of the same sink, which the caller orders.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace kel::platform {

struct PcmFormat {
    std::uint32_t sampleRate = 44100;
    std::uint16_t channels = 2;
    std::uint16_t bitsPerSample = 16;

    // Bytes of one frame (a sample of every channel).
    std::uint32_t BlockAlign() const {
        return static_cast<std::uint32_t>((bitsPerSample + 7) / 8) * channels;
    }
    std::uint32_t BytesPerSecond() const { return BlockAlign() * sampleRate; }
    bool operator==(const PcmFormat&) const = default;
};

class PcmSink {
public:
    virtual ~PcmSink() = default;

    // Opens the output for the format (a sink already open is closed first). False when there
    // is no output device or it refuses the format: the sink stays closed.
    virtual bool Open(const PcmFormat& format) = 0;
    virtual bool IsOpen() const = 0;
    // Queues one buffer of interleaved little-endian samples behind those queued before; the
    // sink keeps it until it has been played. False, and the buffer dropped, when the sink is
    // closed or the buffer is empty or not whole frames.
    virtual bool Write(std::vector<std::uint8_t> buffer) = 0;
    // The buffers queued and not yet played.
    virtual std::size_t QueuedBuffers() const = 0;
    // How long sound that has left the queue may still take to be heard (the device's own
    // buffer); a clip has been heard to its end that long after its last buffer left the queue.
    virtual std::chrono::microseconds Latency() const { return std::chrono::microseconds(0); }
    // Stops the output at once and drops every queued buffer; the sink stays open.
    virtual void Reset() = 0;
    // Closes the output; the buffers still queued are dropped.
    virtual void Close() = 0;
};

}  // namespace kel::platform
