#include "installer/devices/running_reader.h"

#include "platform/qt/reader_instance.h"

namespace kel::installer {

bool RunningReader::AskToSaveAndClose(const std::filesystem::path& root,
                                      std::string_view program) {
    // Only the reader listens on a root's socket; any other program is not running there.
    if (program != kReaderProgram) {
        return false;
    }
    return platform::AskReaderToClose(root, kTimeoutMs);
}

}  // namespace kel::installer
