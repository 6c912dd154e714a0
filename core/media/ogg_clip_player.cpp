#include "core/media/ogg_clip_player.h"

#include <tremor/ivorbisfile.h>

#include <algorithm>
#include <bit>
#include <vector>

#include "core/media/offset_stream.h"
#include "store/roles/reporter.h"

namespace kel {
namespace {

// The decoder gives samples in the host's order; the sound output takes little-endian ones.
static_assert(std::endian::native == std::endian::little);

constexpr std::string_view kFileNotOpened = "Input file not opened.";
constexpr std::string_view kNotOggVorbis = "The file holds no Ogg Vorbis clip.";
constexpr std::string_view kNoSoundOutput =
    "There is no sound output: clips play without sound.";
constexpr std::string_view kSoundCaption = "Audio";

// The decoder's file callbacks over the stream.
std::size_t ReadStream(void* out, std::size_t size, std::size_t count, void* stream) {
    return static_cast<OffsetStream*>(stream)->Read(out, size, count);
}
int SeekStream(void* stream, ogg_int64_t offset, int whence) {
    return stream == nullptr ? -1 : static_cast<OffsetStream*>(stream)->Seek(offset, whence);
}
int CloseStream(void* stream) {
    static_cast<OffsetStream*>(stream)->Close();
    return 0;
}
long TellStream(void* stream) { return static_cast<long>(static_cast<OffsetStream*>(stream)->Tell()); }

}  // namespace

// An open clip: the stream and the decoder reading it. Neither moves once opened (the decoder
// keeps the stream's address).
struct OggClipPlayer::Decoder {
    std::unique_ptr<OffsetStream> stream;
    OggVorbis_File file{};
    bool opened = false;

    Decoder() = default;
    Decoder(const Decoder&) = delete;
    Decoder& operator=(const Decoder&) = delete;
    // Clearing the decoder closes the stream through its close callback.
    ~Decoder() {
        if (opened) {
            ov_clear(&file);
        }
    }
};

OggClipPlayer::OggClipPlayer(platform::PcmSink& sound, platform::ViewWindow& view,
                             Reporter& reporter)
    : sound_(sound), view_(view), reporter_(reporter) {}

OggClipPlayer::~OggClipPlayer() { Stop(); }

int OggClipPlayer::Start() {
    std::unique_lock lock(mutex_);
    if (thread_.joinable() && !running_) {
        // The thread ended with its clip; it has nothing left to do but return.
        lock.unlock();
        thread_.join();
        lock.lock();
    }
    if (!thread_.joinable()) {
        stopRequest_ = false;
        running_ = true;
        thread_ = std::thread(&OggClipPlayer::Run, this);
    }
    return 0;
}

int OggClipPlayer::Open(std::string_view path, std::uint16_t baseOffset) {
    // The headers are read before the lock is taken: the clip playing now goes on meanwhile.
    auto decoder = std::make_unique<Decoder>();
    decoder->stream = OffsetStream::Open(path, baseOffset);
    if (decoder->stream == nullptr) {
        ReportOpenFailure(kFileNotOpened, path);
        return 1;
    }
    const ov_callbacks callbacks{ReadStream, SeekStream, CloseStream, TellStream};
    decoder->opened =
        ov_open_callbacks(decoder->stream.get(), &decoder->file, nullptr, 0, callbacks) == 0;
    const vorbis_info* info = decoder->opened ? ov_info(&decoder->file, -1) : nullptr;
    if (info == nullptr || info->rate <= 0 || info->rate > 0xFFFFFFFFL || info->channels <= 0) {
        // A failed open leaves the stream to its owner, which closes it here.
        ReportOpenFailure(kNotOggVorbis, path);
        return 1;
    }
    const platform::PcmFormat format{static_cast<std::uint32_t>(info->rate),
                                     static_cast<std::uint16_t>(info->channels), 16};

    bool silent = false;
    {
        const std::lock_guard lock(mutex_);
        ++generation_;
        decoder_ = std::move(decoder);
        if (soundOpen_) {
            sound_.Reset();
            sound_.Close();
        }
        format_ = format;
        soundOpen_ = sound_.Open(format);
        silent = !soundOpen_;
        playing_ = true;
    }
    wake_.notify_all();
    if (silent && !noSoundReported_) {
        noSoundReported_ = true;
        reporter_.ShowMessage(0, kNoSoundOutput, kSoundCaption);
    }
    return 0;
}

void OggClipPlayer::ReportOpenFailure(std::string_view text, std::string_view path) {
    reporter_.ShowMessage(0, text, path);
}

int OggClipPlayer::TogglePause() {
    paused_ = !paused_;
    wake_.notify_all();
    return 0;
}

int OggClipPlayer::Stop() {
    {
        const std::lock_guard lock(mutex_);
        playing_ = false;
        paused_ = false;
        stopRequest_ = true;
        ++generation_;
        decoder_.reset();
    }
    wake_.notify_all();
    if (thread_.joinable()) {
        thread_.join();
    }
    {
        const std::lock_guard lock(mutex_);
        // Reset first, so that the output gives up every buffer it holds, played or not.
        sound_.Reset();
        sound_.Close();
        soundOpen_ = false;
    }
    stopRequest_ = false;
    running_ = false;
    return 0;
}

int OggClipPlayer::SeekClamped(std::int64_t milliseconds) {
    const ogg_int64_t total = ov_time_total(&decoder_->file, -1);
    if (total > 0 && milliseconds >= total) {
        // The decoder refuses a time seek to the very end; its last sample is the same place.
        return ov_pcm_seek(&decoder_->file, ov_pcm_total(&decoder_->file, -1));
    }
    return ov_time_seek(&decoder_->file, std::clamp<ogg_int64_t>(milliseconds, 0,
                                                                 std::max<ogg_int64_t>(total, 0)));
}

int OggClipPlayer::SeekBy(int seconds) {
    const std::lock_guard lock(mutex_);
    if (decoder_ == nullptr) {
        return kNoClip;
    }
    return SeekClamped(ov_time_tell(&decoder_->file) + std::int64_t{seconds} * 1000);
}

int OggClipPlayer::SeekTo(std::int64_t milliseconds) {
    const std::lock_guard lock(mutex_);
    if (decoder_ == nullptr) {
        return kNoClip;
    }
    return SeekClamped(milliseconds);
}

std::int64_t OggClipPlayer::Length() {
    const std::lock_guard lock(mutex_);
    return decoder_ == nullptr ? 0 : std::max<ogg_int64_t>(ov_time_total(&decoder_->file, -1), 0);
}

std::int64_t OggClipPlayer::Position() {
    const std::lock_guard lock(mutex_);
    return decoder_ == nullptr ? 0 : std::max<ogg_int64_t>(ov_time_tell(&decoder_->file), 0);
}

bool OggClipPlayer::IsCurrent(std::uint64_t generation) const {
    return !stopRequest_ && generation == generation_;
}

void OggClipPlayer::Run() {
    std::vector<std::uint8_t> pcm(kReadBytes);
    while (!stopRequest_) {
        if (!playing_ || paused_) {
            std::unique_lock lock(mutex_);
            wake_.wait_for(lock, kIdleWait,
                           [this] { return stopRequest_ || (playing_ && !paused_); });
            continue;
        }
        long read = 0;
        std::uint64_t generation = 0;
        {
            const std::lock_guard lock(mutex_);
            // Stop or pause may have come since the flags were read.
            if (!playing_ || paused_ || stopRequest_ || decoder_ == nullptr) {
                continue;
            }
            int link = 0;
            read = ov_read(&decoder_->file, reinterpret_cast<char*>(pcm.data()), kReadBytes,
                           &link);
            generation = generation_;
        }
        if (read == 0) {
            if (FinishClip(generation)) {
                return;
            }
            continue;
        }
        // A read error (a damaged page) is passed over.
        if (read > 0) {
            Queue(std::span<const std::uint8_t>(pcm.data(), static_cast<std::size_t>(read)),
                  generation);
        }
    }
    running_ = false;
}

bool OggClipPlayer::FinishClip(std::uint64_t generation) {
    std::unique_lock lock(mutex_);
    // The clip has ended for the listener once the output has played what was queued: the
    // media bar stops it then to play the next one, and a stop drops what is still queued.
    const auto replaced = [&] { return !IsCurrent(generation); };
    while (!replaced() && soundOpen_ && sound_.QueuedBuffers() > 0) {
        wake_.wait_for(lock, kQueueWait, replaced);
    }
    if (soundOpen_) {
        wake_.wait_for(lock, sound_.Latency(), replaced);
    } else {
        wake_.wait_until(lock, silentUntil_, replaced);
    }
    if (replaced() ||
        ov_pcm_tell(&decoder_->file) < ov_pcm_total(&decoder_->file, -1)) {
        // Stopped, or another clip was opened or this one sought back meanwhile, which the
        // thread goes on to decode.
        return false;
    }
    // The thread ends with its clip; one started after it waits for the next clip rather than
    // reading this one's end again.
    playing_ = false;
    running_ = false;
    view_.PostCommand(kClipEndedCommand);
    return true;
}

void OggClipPlayer::Queue(std::span<const std::uint8_t> pcm, std::uint64_t generation) {
    std::unique_lock lock(mutex_);
    for (int waits = 0;; ++waits) {
        if (!IsCurrent(generation)) {
            return;
        }
        if (!soundOpen_) {
            Pace(pcm.size(), generation, lock);
            return;
        }
        if (sound_.QueuedBuffers() < kMaxQueued || waits == kQueueWaits) {
            sound_.Write(std::vector<std::uint8_t>(pcm.begin(), pcm.end()));
            return;
        }
        wake_.wait_for(lock, kQueueWait, [&] { return !IsCurrent(generation); });
    }
}

void OggClipPlayer::Pace(std::size_t bytes, std::uint64_t generation,
                         std::unique_lock<std::mutex>& lock) {
    using std::chrono::microseconds;
    const std::uint64_t perSecond = format_.BytesPerSecond();
    const auto heard = [perSecond](std::uint64_t count) {
        return microseconds(static_cast<microseconds::rep>(count * 1000000U / perSecond));
    };
    const auto now = std::chrono::steady_clock::now();
    silentUntil_ = std::max(silentUntil_, now) + heard(bytes);
    const auto until = silentUntil_ - heard(std::uint64_t{kMaxQueued} * kReadBytes);
    wake_.wait_until(lock, until, [&] { return !IsCurrent(generation); });
}

}  // namespace kel
