// A reader control for tests: records whom it was asked to close.
#pragma once

#include <string>
#include <vector>

#include "installer/ce/reader_control.h"

namespace kel::installer::testing {

class RecordingReader final : public ReaderControl {
public:
    bool AskToSaveAndClose(const std::filesystem::path& root, std::string_view program) override {
        asked.push_back(root.string() + "|" + std::string(program));
        return running;
    }
    std::vector<std::string> asked;
    bool running = true;
};

}  // namespace kel::installer::testing
