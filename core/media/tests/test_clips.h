// Clips for the player's tests, encoded by our own encoder program (clipenc) as the tests run.
#pragma once

#include <cstdint>
#include <string>

namespace kel::testing {

struct Tone {
    double seconds = 1;
    int rate = 22050;
    int channels = 1;
};

// The bytes of an Ogg Vorbis clip of the tone (made once per kind of tone and kept).
const std::string& ToneClip(const Tone& tone);
// The frames of the tone: its seconds at its rate.
std::int64_t ToneFrames(const Tone& tone);

// The number of files this process has open.
int OpenFileCount();

}  // namespace kel::testing
