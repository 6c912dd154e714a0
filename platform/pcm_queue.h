// The buffers of a sound output that is asked for bytes (an audio device in pull mode): buffers
// go in whole from the writer's thread and come out in pieces of any size on the device's.
// Thread-safe.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <span>
#include <vector>

namespace kel::platform {

class PcmQueue {
public:
    // An empty buffer is not queued.
    void Push(std::vector<std::uint8_t> buffer);
    // Copies up to out.size() bytes from the front of the queue; the count copied (0 when the
    // queue is empty). A buffer leaves the queue once its last byte has been taken.
    std::size_t Pull(std::span<std::uint8_t> out);
    // The buffers not wholly taken, and the bytes left in them.
    std::size_t Buffers() const;
    std::size_t Bytes() const;
    void Clear();

private:
    mutable std::mutex mutex_;
    std::deque<std::vector<std::uint8_t>> buffers_;
    // Bytes already taken from the front buffer.
    std::size_t frontTaken_ = 0;
    std::size_t bytes_ = 0;
};

}  // namespace kel::platform
