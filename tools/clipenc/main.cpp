// clipenc: our own Ogg Vorbis encoder, for the clips of the tests and of the sample library.
//
// clipenc tone OUT.ogg [--seconds S] [--rate HZ] [--channels N] [--hz F] [--quality Q]
//     a sine tone of S seconds (default 1; a fraction is allowed) at the sample rate HZ
//     (default 22050), N channels (default 1; each channel an octave above the one before), F
//     Hz (default 440); it holds exactly round(S x HZ) frames.
// clipenc wav IN.wav OUT.ogg [--quality Q]
//     the 16-bit PCM of a WAV file (as espeak-ng writes it).
// Q is the encoder's quality from -0.1 to 1 (default 0.3). The output is the same for the same
// input: the stream's serial number is fixed. Failures are told on standard error, exit status 1.
#include <vorbis/vorbisenc.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr int kSerial = 0x4B6C7670;
constexpr long kFramesPerBlock = 1024;

// Returns the exit status along with printing, so main can end with "return Fail(...)" on each
// error path.
int Fail(const std::string& message) {
    std::cerr << "clipenc: " << message << '\n';
    return 1;
}

// What a tone or a WAV file is turned into before encoding. Both producers append whole frames, so
// the sample count is a multiple of channels, and Encode divides by channels to get the frame
// count.
struct Pcm {
    long rate = 22050;
    int channels = 1;
    // Interleaved samples.
    std::vector<std::int16_t> samples;
};

// Keeps a reference to the caller's stream, which must outlive it. Write errors are not reported
// page by page; they stay in the stream's state, which Encode tests at the end.
class OggWriter {
public:
    explicit OggWriter(std::ofstream& out) : out_(out) {}
    void Page(const ogg_page& page) {
        out_.write(reinterpret_cast<const char*>(page.header), page.header_len);
        out_.write(reinterpret_cast<const char*>(page.body), page.body_len);
    }

private:
    std::ofstream& out_;
};

// Runs the whole libvorbis pipeline: headers first, then PCM in blocks, each finished packet going
// into the Ogg stream and each finished page to the file. Returns false if the file cannot be
// opened, the encoder refuses the combination of rate, channels and quality, or a write has failed
// by the time the file is closed.
bool Encode(const Pcm& pcm, float quality, const std::string& path) {
    std::ofstream out(path, std::ios::binary);
    if (!out) {
        return false;
    }
    OggWriter writer(out);
    vorbis_info info;
    vorbis_info_init(&info);
    // A nonzero result means that no encoder mode fits these settings. Only info has been set up
    // by then, so it is the only thing to clear.
    if (vorbis_encode_init_vbr(&info, pcm.channels, pcm.rate, quality) != 0) {
        vorbis_info_clear(&info);
        return false;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_comment_add_tag(&comment, "ENCODER", "clipenc");
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, kSerial);

    ogg_packet header;
    ogg_packet headerComment;
    ogg_packet headerCode;
    vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &headerComment);
    ogg_stream_packetin(&stream, &headerCode);
    ogg_page page;
    // Flush, unlike pageout, also gives out pages that are not full. Vorbis requires the audio to
    // begin on a fresh page, so the three headers must be emptied out before any audio packet goes
    // in.
    while (ogg_stream_flush(&stream, &page) != 0) {
        writer.Page(page);
    }

    const long frames = static_cast<long>(pcm.samples.size()) / pcm.channels;
    bool ended = false;
    // The loop ends on the page marked as end of stream, not on the last sample, because the
    // encoder still holds buffered audio then. For 22050 frames it submits 21 blocks of 1024 and
    // one of 546, then signals the end.
    for (long first = 0; !ended;) {
        const long count = std::min(kFramesPerBlock, frames - first);
        if (count > 0) {
            float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(count));
            for (long i = 0; i < count; ++i) {
                for (int c = 0; c < pcm.channels; ++c) {
                    // From interleaved samples to one buffer per channel: with 2 channels, frame 5
                    // of channel 1 is sample 5 * 2 + 1 = 11.
                    const auto at = static_cast<std::size_t>((first + i) * pcm.channels + c);
                    // Dividing by 32768 maps -32768 to exactly -1.0 and 32767 to just under 1.0,
                    // the range libvorbis works in.
                    buffer[c][i] = static_cast<float>(pcm.samples[at]) / 32768.0F;
                }
            }
            vorbis_analysis_wrote(&dsp, static_cast<int>(count));
            first += count;
        } else {
            // A count of zero tells libvorbis that the input is over; it then marks the last
            // packet as end of stream.
            vorbis_analysis_wrote(&dsp, 0);
        }
        // One submission may yield no block or several, since block sizes are the encoder's
        // choice, so everything that is ready is drained before more input is given.
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            // No packet is taken here because the block goes through the bitrate manager, and the
            // packets come from vorbis_bitrate_flushpacket.
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet) != 0) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0) {
                    writer.Page(page);
                    ended = ended || ogg_page_eos(&page) != 0;
                }
            }
        }
    }
    // The block and the dsp state depend on info, so info is cleared last.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    // Closing writes out what is still buffered, so a failure of that last write shows in the
    // result below.
    out.close();
    return static_cast<bool>(out);
}

// Reads width bytes as a little-endian number, starting from the highest: the bytes 22 56 (hex)
// give 0x5622 = 22050. The caller must make sure that at + width stays within bytes, and width may
// be at most 4.
std::uint32_t Little(const std::vector<unsigned char>& bytes, std::size_t at, int width) {
    std::uint32_t value = 0;
    for (int i = width - 1; i >= 0; --i) {
        value = (value << 8) | bytes[at + static_cast<std::size_t>(i)];
    }
    return value;
}

// The 16-bit PCM of a RIFF WAVE file; a data chunk said to run past the file's end is taken
// as far as the file goes.
std::optional<Pcm> ReadWav(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                           std::istreambuf_iterator<char>());
    // The size test comes first so that the ranges compared after it exist. A file that cannot be
    // opened reads as empty and gets this error too.
    if (bytes.size() < 12 || std::string(bytes.begin(), bytes.begin() + 4) != "RIFF" ||
        std::string(bytes.begin() + 8, bytes.begin() + 12) != "WAVE") {
        error = path + " is no WAV file";
        return std::nullopt;
    }
    Pcm pcm;
    bool haveFormat = false;
    for (std::size_t at = 12; at + 8 <= bytes.size();) {
        const std::string id(bytes.begin() + static_cast<long>(at),
                             bytes.begin() + static_cast<long>(at) + 4);
        // The loop condition guarantees the 8 header bytes, so the subtraction cannot wrap below
        // zero.
        const std::size_t size =
            std::min<std::size_t>(Little(bytes, at + 4, 4), bytes.size() - at - 8);
        const std::size_t body = at + 8;
        // The fields read here reach up to body + 16, hence the least size of 16.
        if (id == "fmt " && size >= 16) {
            if (Little(bytes, body, 2) != 1 || Little(bytes, body + 14, 2) != 16) {
                error = path + " is not 16-bit PCM";
                return std::nullopt;
            }
            pcm.channels = static_cast<int>(Little(bytes, body + 2, 2));
            pcm.rate = static_cast<long>(Little(bytes, body + 4, 4));
            // An unusable channel count or rate leaves this false, so the data chunk is passed
            // over and the search ends in the error at the bottom. It also keeps frameBytes below
            // from being zero.
            haveFormat = pcm.channels >= 1 && pcm.channels <= 8 && pcm.rate > 0;
        } else if (id == "data" && haveFormat) {
            const std::size_t frameBytes = 2 * static_cast<std::size_t>(pcm.channels);
            // Drops an incomplete last frame: 10 bytes of stereo, at 4 bytes a frame, give 8.
            const std::size_t usable = size / frameBytes * frameBytes;
            for (std::size_t i = 0; i < usable; i += 2) {
                pcm.samples.push_back(static_cast<std::int16_t>(Little(bytes, body + i, 2)));
            }
            return pcm;
        }
        // RIFF chunks are padded to an even length, and the pad byte is not counted in size: a
        // chunk of 5 bytes is stepped over as 6.
        at = body + size + (size & 1);
    }
    error = path + " has no PCM format and data";
    return std::nullopt;
}

// Accepts the text only if strtod consumes all of it, so "1x" is refused. "inf", "nan" and
// overflowing values such as "1e999" fail the finiteness test, which lets main compare ranges
// without minding NaN.
std::optional<double> Number(const std::string& text) {
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    if (text.empty() || *end != '\0' || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() < 2 || (args[0] != "tone" && args[0] != "wav")) {
        return Fail(
            "usage: clipenc tone OUT.ogg [--seconds S] [--rate HZ] [--channels N] [--hz F] "
            "[--quality Q] | clipenc wav IN.wav OUT.ogg [--quality Q]");
    }
    const bool tone = args[0] == "tone";
    // Index of the first option, after the verb and its file names; the output path is the
    // argument just before it.
    const std::size_t options = tone ? 2 : 3;
    if (args.size() < options) {
        return Fail("wav needs IN.wav and OUT.ogg");
    }
    double seconds = 1;
    double rate = 22050;
    double channels = 1;
    double hz = 440;
    double quality = 0.3;
    // Options come in pairs. A missing value and one that is no number both give nullopt and the
    // same message.
    for (std::size_t i = options; i < args.size(); i += 2) {
        const std::optional<double> value =
            i + 1 < args.size() ? Number(args[i + 1]) : std::nullopt;
        if (!value) {
            return Fail(args[i] + " needs a number");
        }
        if (args[i] == "--quality") {
            quality = *value;
        } else if (tone && args[i] == "--seconds") {
            seconds = *value;
        } else if (tone && args[i] == "--rate") {
            rate = *value;
        } else if (tone && args[i] == "--channels") {
            channels = *value;
        } else if (tone && args[i] == "--hz") {
            hz = *value;
        } else {
            return Fail("unknown option " + args[i]);
        }
    }
    if (quality < -0.1 || quality > 1) {
        return Fail("--quality goes from -0.1 to 1");
    }

    Pcm pcm;
    if (tone) {
        // Checked while still doubles, so the conversions below stay in range. A fractional
        // channel count is cut down: 2.9 becomes 2.
        if (seconds < 0 || seconds > 600 || rate < 8000 || rate > 192000 || channels < 1 ||
            channels > 8) {
            return Fail("a tone takes up to 600 seconds, 8000 to 192000 Hz and 1 to 8 channels");
        }
        pcm.rate = std::lround(rate);
        pcm.channels = static_cast<int>(channels);
        const long frames = std::lround(seconds * rate);
        for (long i = 0; i < frames; ++i) {
            for (int c = 0; c < pcm.channels; ++c) {
                // 1 << c doubles the frequency per channel: 440, 880, 1760 Hz and so on.
                const double phase = 2 * std::numbers::pi * hz * (1 << c) * static_cast<double>(i) /
                                     static_cast<double>(pcm.rate);
                // The peak of 12000 lies well inside the 16-bit range, so the cast loses nothing.
                pcm.samples.push_back(static_cast<std::int16_t>(std::lround(12000 * std::sin(phase))));
            }
        }
    } else {
        std::string error;
        std::optional<Pcm> wav = ReadWav(args[1], error);
        if (!wav) {
            return Fail(error);
        }
        pcm = std::move(*wav);
    }
    const std::string& out = args[options - 1];
    if (!Encode(pcm, static_cast<float>(quality), out)) {
        return Fail("cannot encode into " + out);
    }
    return 0;
}
