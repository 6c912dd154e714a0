// ClipPlayer: what the media bar asks of the player of audio clips, which lives in the reader
// core: start it, open a clip of a file from a byte offset on, pause and resume, stop, seek, and
// the clip's length and position in milliseconds. The core's OggClipPlayer implements it; a test
// records.
#pragma once

#include <cstdint>
#include <string_view>

namespace kel {

class ClipPlayer {
public:
    virtual ~ClipPlayer() = default;

    virtual int Start() = 0;
    // 0 when the clip opened; else the player has reported why.
    virtual int Open(std::string_view path, std::uint16_t baseOffset) = 0;
    virtual int TogglePause() = 0;
    virtual bool IsPaused() const = 0;
    virtual int Stop() = 0;
    virtual int SeekBy(int seconds) = 0;
    virtual int SeekTo(std::int64_t milliseconds) = 0;
    virtual std::int64_t Length() = 0;
    virtual std::int64_t Position() = 0;
};

}  // namespace kel
