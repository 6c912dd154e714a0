/*
 * Stands in for a sound device by moving each accepted buffer from queued to played or dropped.
 * Write puts the bytes straight into the played record or, with play-at-once off, on the queue,
 * which PlayQueued plays and Open, Reset and Close drop. One mutex guards the state, and the
 * readers return copies, so a test holds no reference into data another thread may change.
 */
#include "platform/testing/recording_pcm_sink.h"

namespace kel::platform {

void RecordingPcmSink::SetNoDevice(bool none) {
    const std::lock_guard lock(mutex_);
    noDevice_ = none;
}

void RecordingPcmSink::SetPlayAtOnce(bool atOnce) {
    const std::lock_guard lock(mutex_);
    // Affects later writes only; buffers already queued stay there until they are played or
    // dropped.
    playAtOnce_ = atOnce;
}

bool RecordingPcmSink::Open(const PcmFormat& format) {
    const std::lock_guard lock(mutex_);
    // A failed open is logged too, and it still drops the queue and stores the format.
    calls_.push_back("Open " + std::to_string(format.sampleRate) + " " +
                     std::to_string(format.channels) + " " +
                     std::to_string(format.bitsPerSample));
    dropped_ += queued_.size();
    queued_.clear();
    open_ = !noDevice_;
    format_ = format;
    return open_;
}

bool RecordingPcmSink::IsOpen() const {
    const std::lock_guard lock(mutex_);
    return open_;
}

bool RecordingPcmSink::Write(std::vector<std::uint8_t> buffer) {
    const std::lock_guard lock(mutex_);
    // Counted before the checks, so refused buffers are included.
    ++writes_;
    // Only whole blocks pass: with a block size of 4, 8 bytes are taken and 6 refused.
    if (!open_ || buffer.empty() || buffer.size() % format_.BlockAlign() != 0) {
        return false;
    }
    if (playAtOnce_) {
        played_.insert(played_.end(), buffer.begin(), buffer.end());
    } else {
        queued_.push_back(std::move(buffer));
    }
    return true;
}

std::size_t RecordingPcmSink::QueuedBuffers() const {
    const std::lock_guard lock(mutex_);
    return queued_.size();
}

void RecordingPcmSink::Reset() {
    const std::lock_guard lock(mutex_);
    calls_.emplace_back("Reset");
    dropped_ += queued_.size();
    queued_.clear();
}

void RecordingPcmSink::Close() {
    const std::lock_guard lock(mutex_);
    calls_.emplace_back("Close");
    dropped_ += queued_.size();
    queued_.clear();
    open_ = false;
}

void RecordingPcmSink::PlayQueued(std::size_t count) {
    const std::lock_guard lock(mutex_);
    // Ends early when the queue runs dry: a count of 5 with 2 buffers queued plays 2.
    for (; count > 0 && !queued_.empty(); --count) {
        played_.insert(played_.end(), queued_.front().begin(), queued_.front().end());
        queued_.pop_front();
    }
}

std::vector<std::string> RecordingPcmSink::Calls() const {
    const std::lock_guard lock(mutex_);
    return calls_;
}

std::size_t RecordingPcmSink::Writes() const {
    const std::lock_guard lock(mutex_);
    return writes_;
}

std::vector<std::uint8_t> RecordingPcmSink::Played() const {
    const std::lock_guard lock(mutex_);
    return played_;
}

std::size_t RecordingPcmSink::Dropped() const {
    const std::lock_guard lock(mutex_);
    return dropped_;
}

PcmFormat RecordingPcmSink::Format() const {
    const std::lock_guard lock(mutex_);
    return format_;
}

}  // namespace kel::platform
