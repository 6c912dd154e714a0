// A toolkit for one test: a host with the default colours and a settable font quality, and its
// app with a plain allocator installed, as the host services install one at start-up.
#pragma once

#include <cstdint>
#include <memory>

#include "store/color_table.h"
#include "toolkit/toolkit_app.h"
#include "toolkit/toolkit_host.h"
#include "toolkit/widgets/memory_allocator.h"

namespace kel {

class FakeToolkitHost final : public ToolkitHost {
public:
    ColorTable& Colors() override { return colours; }
    std::uint16_t FontQuality() const override { return quality; }

    ColorTable colours;
    std::uint16_t quality = kQualityDefault;
};

struct TestToolkit {
    TestToolkit() { app.InstallAllocator(std::make_unique<VirtualAllocator>()); }

    FakeToolkitHost host;
    ToolkitApp app{host};
};

}  // namespace kel
