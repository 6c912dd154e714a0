// A process launcher for tests: records each start and answers with the error set.
#pragma once

#include <string>
#include <vector>

#include "platform/process_launcher.h"

namespace kel::platform {

class RecordingProcessLauncher final : public ProcessLauncher {
public:
    struct Started {
        std::string program;
        std::vector<std::string> arguments;
    };

    // Installs itself as the process's launcher and removes itself again when destroyed.
    RecordingProcessLauncher() { SetProcessLauncher(this); }
    ~RecordingProcessLauncher() override { SetProcessLauncher(nullptr); }
    RecordingProcessLauncher(const RecordingProcessLauncher&) = delete;
    RecordingProcessLauncher& operator=(const RecordingProcessLauncher&) = delete;

    int Start(std::string_view program, const std::vector<std::string>& arguments) override {
        starts.push_back(Started{std::string(program), arguments});
        return error;
    }

    std::vector<Started> starts;
    int error = 0;
};

}  // namespace kel::platform
