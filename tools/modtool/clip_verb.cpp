// modtool clip FILE[@OFFSET] OUT.wav
//     plays the Ogg Vorbis clip of FILE from byte OFFSET to the file's end through the reader's
//     clip player into OUT.wav (a host file: 16-bit PCM WAVE) rather than to a sound device.
//     Without an offset: the clip offset in the header of an audio part file, else 0. Prints
//     "offset: N", "length: MS ms" (what the player tells the media bar), "rate: HZ",
//     "channels: N", "frames: N" (written to OUT.wav) and "wav length: MS ms" (the frames at the
//     rate, as the player counts milliseconds).
#include <condition_variable>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <limits>
#include <mutex>
#include <optional>
#include <string>

#include "core/media/ogg_clip_player.h"
#include "platform/pcm_sink.h"
#include "platform/view_window.h"
#include "store/module_category.h"
#include "store/module_display_name.h"
#include "store/module_document.h"
#include "store/pdb_file.h"
#include "tools/modtool/modtool.h"

namespace kel::modtool {
namespace {

// A sound output that writes what it is given to a WAVE file at once.
class WavFileSink final : public platform::PcmSink {
public:
    explicit WavFileSink(const std::string& path) : out_(path, std::ios::binary | std::ios::trunc) {}

    bool Good() const { return static_cast<bool>(out_); }

    bool Open(const platform::PcmFormat& format) override {
        if (open_ || !out_) {
            return false;
        }
        format_ = format;
        open_ = true;
        WriteHeader();
        return static_cast<bool>(out_);
    }
    bool IsOpen() const override { return open_; }
    bool Write(std::vector<std::uint8_t> buffer) override {
        // The sizes of a WAVE file are 32-bit.
        constexpr std::uint64_t kMaxData = std::numeric_limits<std::uint32_t>::max() - 36;
        if (!open_ || buffer.empty() || buffer.size() % format_.BlockAlign() != 0 ||
            dataBytes_ + buffer.size() > kMaxData) {
            tooLong_ = tooLong_ || (open_ && dataBytes_ + buffer.size() > kMaxData);
            return false;
        }
        out_.write(reinterpret_cast<const char*>(buffer.data()),
                   static_cast<std::streamsize>(buffer.size()));
        dataBytes_ += buffer.size();
        return static_cast<bool>(out_);
    }
    // Written at once: nothing waits.
    std::size_t QueuedBuffers() const override { return 0; }
    void Reset() override {}
    void Close() override {
        if (open_) {
            out_.seekp(0);
            WriteHeader();
            out_.flush();
            open_ = false;
        }
    }

    // Whether everything was written.
    bool Complete() const { return static_cast<bool>(out_) && !tooLong_; }
    std::uint64_t Frames() const { return dataBytes_ / format_.BlockAlign(); }
    const platform::PcmFormat& Format() const { return format_; }

private:
    void Put(std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) {
            out_.put(static_cast<char>((value >> (8 * i)) & 0xFF));
        }
    }
    void WriteHeader() {
        const auto data = static_cast<std::uint32_t>(dataBytes_);
        out_.write("RIFF", 4);
        Put(36 + data, 4);
        out_.write("WAVEfmt ", 8);
        Put(16, 4);
        Put(1, 2);  // PCM
        Put(format_.channels, 2);
        Put(format_.sampleRate, 4);
        Put(format_.BytesPerSecond(), 4);
        Put(format_.BlockAlign(), 2);
        Put(format_.bitsPerSample, 2);
        out_.write("data", 4);
        Put(data, 4);
    }

    std::ofstream out_;
    platform::PcmFormat format_;
    bool open_ = false;
    bool tooLong_ = false;
    std::uint64_t dataBytes_ = 0;
};

// The view of a program without a window: it only waits for the end of the clip.
class ClipEndWaiter final : public platform::ViewWindow {
public:
    void PostCommand(std::uint16_t command) override {
        const std::lock_guard lock(mutex_);
        ended_ = ended_ || command == OggClipPlayer::kClipEndedCommand;
        posted_.notify_all();
    }
    void Wait() {
        std::unique_lock lock(mutex_);
        posted_.wait(lock, [this] { return ended_; });
    }

private:
    std::mutex mutex_;
    std::condition_variable posted_;
    bool ended_ = false;
};

// FILE@OFFSET: the digits after the last '@', taken off the name; nullopt without them.
std::optional<std::string> TakeOffset(std::string& file) {
    const std::size_t at = file.rfind('@');
    if (at == std::string::npos || at + 1 == file.size() ||
        file.find_first_not_of("0123456789", at + 1) != std::string::npos) {
        return std::nullopt;
    }
    std::string digits = file.substr(at + 1);
    file.resize(at);
    return digits;
}

int RunClip(Args args, ToolServices& services) {
    if (args.size() != 2) {
        return Fail("clip takes FILE[@OFFSET] and OUT.wav");
    }
    std::string file = args[0];
    std::optional<std::uint32_t> offset;
    if (const std::optional<std::string> digits = TakeOffset(file)) {
        offset = WholeNumber(*digits, 0xFFFF);
        if (!offset) {
            return Fail("a clip offset goes up to 65535");
        }
    }
    const std::string path = DevicePathOf(file);
    if (!offset) {
        // Only a database the library lists as audio is opened as a module: any other file
        // would be reported as a module that does not open.
        std::uint32_t type = 0;
        const std::uint32_t creator = ReadPdbTypeAndCreator(path, type);
        const bool audio = (ModuleCategoryOf(BaseNameOfPath(path), creator, type, true) &
                            ModuleCategory::kAudioBible) != 0;
        ModuleDocument part(services.Document());
        offset = audio && part.Open(path) && part.IsMultiFile()
                     ? part.HeaderValues().keyIndexRecordCount
                     : 0;
    }

    WavFileSink sink(args[1]);
    if (!sink.Good()) {
        return Fail("cannot write " + args[1]);
    }
    ClipEndWaiter view;
    OggClipPlayer player(sink, view, services.Document().reporter);
    player.Start();
    if (player.Open(path, static_cast<std::uint16_t>(*offset)) != 0) {
        return Fail("no Ogg Vorbis clip in " + file + " at offset " + std::to_string(*offset));
    }
    const std::int64_t length = player.Length();
    view.Wait();
    player.Stop();
    if (!sink.Complete()) {
        return Fail("cannot write the whole clip to " + args[1]);
    }
    const platform::PcmFormat& format = sink.Format();
    std::cout << "offset: " << *offset << '\n'
              << "length: " << length << " ms\n"
              << "rate: " << format.sampleRate << '\n'
              << "channels: " << format.channels << '\n'
              << "frames: " << sink.Frames() << '\n'
              << "wav length: " << sink.Frames() * 1000 / format.sampleRate << " ms\n";
    return 0;
}

const VerbRegistration kClip({"clip", "clip FILE[@OFFSET] OUT.wav", RunClip});

}  // namespace
}  // namespace kel::modtool
