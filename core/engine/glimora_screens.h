// GlimoraScreens: the engine's own content screens, the popups of the multimedia line's video
// tours and animations that the command language's "do" asks for.
#pragma once

#include "core/engine/pane_parts.h"

namespace kel {

class ReaderEngine;

class GlimoraScreens final : public ContentScreens {
public:
    explicit GlimoraScreens(ReaderEngine& engine) : engine_(engine) {}
    void ShowPopup(int kind) override;

private:
    ReaderEngine& engine_;
};

}  // namespace kel
