/*
 * Holds whole buffers in a deque and hands them out as one byte stream, with a single mutex around
 * every access to the state. bytes_ stays equal to the sizes of the queued buffers less
 * frontTaken_.
 */
#include "platform/pcm_queue.h"

#include <algorithm>
#include <cstring>

namespace kel::platform {

void PcmQueue::Push(std::vector<std::uint8_t> buffer) {
    if (buffer.empty()) {
        return;
    }
    const std::lock_guard lock(mutex_);
    bytes_ += buffer.size();
    buffers_.push_back(std::move(buffer));
}

std::size_t PcmQueue::Pull(std::span<std::uint8_t> out) {
    const std::lock_guard lock(mutex_);
    std::size_t copied = 0;
    while (copied < out.size() && !buffers_.empty()) {
        const std::vector<std::uint8_t>& front = buffers_.front();
        // With 100 bytes wanted and buffers of 60 and 80 queued, the first pass takes 60 and drops
        // that buffer; the second takes 40 and leaves frontTaken_ at 40.
        const std::size_t count = std::min(out.size() - copied, front.size() - frontTaken_);
        std::memcpy(out.data() + copied, front.data() + frontTaken_, count);
        copied += count;
        frontTaken_ += count;
        bytes_ -= count;
        if (frontTaken_ == front.size()) {
            buffers_.pop_front();
            frontTaken_ = 0;
        }
    }
    return copied;
}

std::size_t PcmQueue::Buffers() const {
    const std::lock_guard lock(mutex_);
    return buffers_.size();
}

std::size_t PcmQueue::Bytes() const {
    const std::lock_guard lock(mutex_);
    return bytes_;
}

void PcmQueue::Clear() {
    const std::lock_guard lock(mutex_);
    buffers_.clear();
    frontTaken_ = 0;
    bytes_ = 0;
}

}  // namespace kel::platform
