// The reader as it runs on this desktop: a Pocket PC program on a device root listens on that
// root's local socket, and is asked there to save its work and close.
#pragma once

#include "installer/ce/reader_control.h"

namespace kel::installer {

class RunningReader final : public ReaderControl {
public:
    // How long each step may take: the reader taking the request, then saving and going.
    static constexpr int kTimeoutMs = 10000;

    bool AskToSaveAndClose(const std::filesystem::path& root, std::string_view program) override;
};

}  // namespace kel::installer
