// LinkSink: what a text view hands a tapped link to (the reader engine). The receiver keeps the
// request and follows it later, outside the view's pen handling.
#pragma once

#include <cstdint>

#include "content/sources/link_request.h"

namespace kel {

class LinkSink {
public:
    virtual ~LinkSink() = default;
    // The request is copied; the flag travels with it. Returns 0.
    virtual int OnLinkTapped(const LinkRequest& request, std::uint8_t flag) = 0;
};

}  // namespace kel
