// LinkRequest: what a tapped link becomes, handed from the text view to the reader engine, which
// keeps a copy of it until the link is followed.
#pragma once

#include <cstdint>

#include "store/link_target.h"

namespace kel {

class ContentSource;

struct LinkRequest {
    // The pane slot of a request that came from no pane of the engine.
    static constexpr int kNoPane = -1;

    // Both targets empty (kind -1), no pane or source, flag 0.
    LinkRequest() = default;

    // Copies all five fields (the targets with their own web addresses).
    void Assign(const LinkRequest& other) { *this = other; }

    // The place to go to.
    LinkTarget target;
    // The slot (0 to 5) of the pane whose view was tapped; the engine knows which pane that is.
    int pane = kNoPane;
    // The source shown in that view; the request does not own it.
    ContentSource* source = nullptr;
    // The text position of the tapped line.
    LinkTarget origin;
    // Carried along with the request; 0 unless a caller sets it.
    std::uint32_t flag = 0;
};

}  // namespace kel
