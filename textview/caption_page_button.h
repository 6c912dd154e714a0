// The program's page buttons: caption buttons set up as a page's "button" tag asks for them (their
// font and paddings doubled above 96 dpi). With
// fixed metrics their captions are measured and drawn as the fixed-metric text renderer measures
// and draws text (each character half the font height wide and drawn as a filled box), so that a
// page with buttons can be laid out by hand.
#pragma once

#include <memory>
#include <string_view>

#include "textview/page_button.h"

namespace kel {

class CaptionPageButtonMaker final : public PageButtonMaker {
public:
    explicit CaptionPageButtonMaker(bool fixedMetrics = false) : fixedMetrics_(fixedMetrics) {}

    std::unique_ptr<PageButton> Make(ToolkitApp& app, std::string_view caption,
                                     std::uint32_t command, Listener& listener) override;

private:
    bool fixedMetrics_;
};

}  // namespace kel
