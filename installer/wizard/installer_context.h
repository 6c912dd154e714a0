// What the wizard's sheets, pages and devices share: the application's settings and log, where
// message boxes go, the current folder the catalogue's files lie in, and the values of this run
// that the pages, the devices and their worker threads read and set.
#pragma once

#include <atomic>
#include <filesystem>
#include <functional>

#include "installer/desktop/installer_settings.h"
#include "installer/log/install_log.h"
#include "platform/message_box_host.h"

namespace kel::installer {

struct InstallerContext {
    InstallerSettings& settings;
    InstallLog& log;
    platform::MessageBoxHost& boxes;
    std::filesystem::path folder;
    // The application's error report: shown when the log holds errors.
    std::function<void()> showErrorReport;

    // The device type of the install wizard that runs or is about to (-1 before the first).
    std::atomic<int> currentDeviceType{-1};
    // A file went onto a Windows CE handheld; files were queued for a Palm handheld.
    std::atomic<bool> installedOnCe{false};
    std::atomic<bool> queuedForPalm{false};

    // A box captioned with the setup's name.
    platform::MessageBoxAnswer Show(
        std::string_view text,
        platform::MessageBoxButtons buttons = platform::MessageBoxButtons::kOk) const;
};

}  // namespace kel::installer
