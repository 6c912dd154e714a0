#include "shell_ppc/media_bar_clip_host.h"

#include <array>
#include <limits>

#include "core/engine/reader_engine.h"
#include "toolkit/screen/media_control_bar.h"

namespace kel::shell {

void MediaBarClipHost::PlayClip(const MediaClip& clip) {
    engine_.ShowMediaBar();
    MediaControlBar* bar = engine_.MediaBar();
    if (bar == nullptr) {
        return;  // no clip player: nothing plays
    }
    bar->Stop();
    bar->SetFileName(clip.path);
    if (clip.versePositions) {
        // No verse: the part files' reference is not set (all bits).
        constexpr std::uint16_t kNone = std::numeric_limits<std::uint16_t>::max();
        const std::array<std::uint16_t, 3> verse = clip.verse.value_or(std::array{kNone, kNone, kNone});
        bar->ShowReference(clip.path, verse[0], verse[1], verse[2]);
    } else {
        bar->SetTitle(clip.title);
        // The bar keeps a 16-bit offset; a larger one cannot be a module header's value.
        bar->SetDataOffset(clip.dataOffset <= std::numeric_limits<std::uint16_t>::max()
                               ? static_cast<std::uint16_t>(clip.dataOffset)
                               : 0);
    }
    bar->Play();
}

}  // namespace kel::shell
