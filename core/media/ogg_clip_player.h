// OggClipPlayer: plays one Ogg Vorbis clip at a time. A clip runs from a byte offset of its file
// to the file's end, so that it can sit behind other data in a module file (an audio part file
// keeps its offset in record 0). Decoding runs on a thread of its own, which queues 16-bit PCM
// buffers on the sound output and, when the clip has been decoded to its end and the output has
// played what was queued, posts kClipEndedCommand to the view and ends. The media bar drives it: to
// play a clip Stop (while one plays), Start and Open; TogglePause to pause and resume; SeekBy and
// SeekTo; Length and Position in milliseconds.
//
// Every operation but the decode thread's own work runs on the user-interface thread. One lock
// guards the decoder and the sound output, so that a seek, a length or a position never meets a
// read of the decode thread, and the sound output is never opened or reset while the thread
// writes to it.
//
// Without an output device a clip is still decoded, at the pace it would be heard, and still
// ends with the command; the reporter is told once that there is no sound output.
//
// It is the media bar's ClipPlayer (the toolkit's interface of a player).
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <thread>

#include "platform/pcm_sink.h"
#include "platform/view_window.h"
#include "toolkit/controls/clip_player.h"

namespace kel {

class Reporter;

class OggClipPlayer final : public ClipPlayer {
public:
    // Posted to the view when a clip has been decoded to its end.
    static constexpr std::uint16_t kClipEndedCommand = 3004;
    // Bytes of PCM taken from the decoder at a time.
    static constexpr int kReadBytes = 4096;
    // The sound output's queue is kept below this many buffers: the decode thread waits
    // kQueueWait while it is full, but after kQueueWaits waits queues the buffer anyway.
    static constexpr std::size_t kMaxQueued = 32;
    static constexpr std::chrono::milliseconds kQueueWait{26};
    static constexpr int kQueueWaits = 10;
    // How long the decode thread waits for a clip before it looks again.
    static constexpr std::chrono::milliseconds kIdleWait{250};
    // The decoder's answer to a seek with no clip open (its "invalid argument").
    static constexpr int kNoClip = -131;

    // The player keeps the references; they must outlive it.
    OggClipPlayer(platform::PcmSink& sound, platform::ViewWindow& view, Reporter& reporter);
    // Stops.
    ~OggClipPlayer() override;
    OggClipPlayer(const OggClipPlayer&) = delete;
    OggClipPlayer& operator=(const OggClipPlayer&) = delete;

    // Starts the decode thread when there is none (one that ended with its clip counts as
    // none); it waits until a clip is opened. 0.
    int Start() override;
    // Opens the clip of the file (a device path) from the byte offset on and the sound output
    // for its rate and channels: 0. 1, with the error reported and nothing changed, when the
    // file does not open or holds no Ogg Vorbis stream there; no file stays open then.
    int Open(std::string_view path, std::uint16_t baseOffset) override;
    // Pauses decoding, or resumes it; the buffers already queued play on. 0.
    int TogglePause() override;
    bool IsPaused() const override { return paused_; }
    // Ends decoding and its thread (no command is posted), closes the clip, and resets and
    // closes the sound output, which drops every buffer still queued. 0.
    int Stop() override;
    // Moves the decode position by whole seconds, or to a position in milliseconds, clamped to
    // the clip: the decoder's result (0 on success), kNoClip with no clip open.
    int SeekBy(int seconds) override;
    int SeekTo(std::int64_t milliseconds) override;
    // The clip's length over all its links and the decode position, in milliseconds; 0 with no
    // clip open.
    std::int64_t Length() override;
    std::int64_t Position() override;

private:
    struct Decoder;

    void Run();
    // The clip of generation has been decoded to its end: waits until the output has played
    // it, then ends the clip and posts kClipEndedCommand (true). False, and no command, when it
    // was stopped, sought back or another clip was opened meanwhile.
    bool FinishClip(std::uint64_t generation);
    // Queues one decoded buffer of the clip opened as generation, waiting while the output's
    // queue is full; dropped once the clip is stopped or replaced.
    void Queue(std::span<const std::uint8_t> pcm, std::uint64_t generation);
    // With no output device: waits until the buffer would have been heard, less what a full
    // queue holds.
    void Pace(std::size_t bytes, std::uint64_t generation, std::unique_lock<std::mutex>& lock);
    // The clip of generation is still the one to play (the lock held).
    bool IsCurrent(std::uint64_t generation) const;
    int SeekClamped(std::int64_t milliseconds);
    void ReportOpenFailure(std::string_view text, std::string_view path);

    platform::PcmSink& sound_;
    platform::ViewWindow& view_;
    Reporter& reporter_;

    // Guards what follows up to the flags, and every call on sound_.
    std::mutex mutex_;
    std::condition_variable wake_;
    std::unique_ptr<Decoder> decoder_;
    platform::PcmFormat format_;
    bool soundOpen_ = false;
    // Counts the clips opened and closed; a buffer decoded from an earlier one is dropped.
    std::uint64_t generation_ = 0;

    // Set by the user-interface thread, read by the decode thread between reads.
    std::atomic<bool> paused_{false};
    std::atomic<bool> playing_{false};
    std::atomic<bool> stopRequest_{false};
    // The decode thread is in its loop.
    std::atomic<bool> running_{false};

    std::thread thread_;
    // The decode thread's own: when the buffers given to a missing output would have been heard.
    std::chrono::steady_clock::time_point silentUntil_{};
    // The user-interface thread's own.
    bool noSoundReported_ = false;
};

}  // namespace kel
