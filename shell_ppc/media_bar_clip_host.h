// The media clips the engine opens, played in its media bar under the panes.
#pragma once

#include "core/engine/pane_parts.h"

namespace kel {
class ReaderEngine;
}

namespace kel::shell {

class MediaBarClipHost final : public MediaClipHost {
public:
    // The engine must outlive the host.
    explicit MediaBarClipHost(ReaderEngine& engine) : engine_(engine) {}

    // The bar shown and stopped; a clip with verse positions bound at its verse (or at none),
    // a plain clip given its title and the offset of its sound; then it plays.
    void PlayClip(const MediaClip& clip) override;

private:
    ReaderEngine& engine_;
};

}  // namespace kel::shell
