// The reader program as the desktop reaches it while it runs on a device root: before the
// installer replaces its files, the reader is asked to save its work and close. The Pocket PC
// program answers such a request; tests use a recorder.
#pragma once

#include <filesystem>
#include <string_view>

namespace kel::installer {

// The reader's program file on the handheld, as the installer asks for it to be ended.
inline constexpr char kReaderProgram[] = "Kelvorander_ce30_arm.exe";

class ReaderControl {
public:
    virtual ~ReaderControl() = default;
    // Asks the program (its file name on the handheld) that runs on the device root at the host
    // folder root, if one runs there, to save its work and close; false when none was asked.
    virtual bool AskToSaveAndClose(const std::filesystem::path& root, std::string_view program) = 0;
};

}  // namespace kel::installer
