// LinkRequest: what a tapped link becomes, handed from the text view to the reader engine, which
// keeps a copy of it until the link is followed.
#pragma once

#include <cstdint>

#include "store/link_target.h"

namespace kel {

// Built by the layers above; a request only points at them and owns neither.
class ContentSource;
class DocumentPane;

struct LinkRequest {
    // Both targets empty (kind -1), no pane or source, flag 0.
    LinkRequest() = default;

    // Copies all five fields (the targets with their own web addresses).
    void Assign(const LinkRequest& other) { *this = other; }

    // The place to go to.
    LinkTarget target;
    // The pane whose view was tapped.
    DocumentPane* pane = nullptr;
    // The source shown in that view.
    ContentSource* source = nullptr;
    // The text position of the tapped line.
    LinkTarget origin;
    // Carried along with the request; 0 unless a caller sets it.
    std::uint32_t flag = 0;
};

}  // namespace kel
