// The rules that decide what goes where on a handheld, shared by the devices, their install page
// and the inspection tool's dry run: which program entries suit a Windows CE handheld and where
// each entry goes on it, where a Palm file is queued, and the walk of the install page over the
// selected entries and their children.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "installer/catalogue/file_info.h"
#include "installer/install/device_info.h"

namespace kel::installer {

class InstallLog;

// The storage location while none is chosen.
inline constexpr char kNoStorageLocation[] = "0";
// Where fonts go on a Windows CE handheld.
inline constexpr char kFontsFolder[] = "\\Windows\\Fonts";

// Whether a program entry may go on the handheld: its processor is in the entry's list, its
// system version within the entry's range and its device type text not among the unsupported.
bool PassesProgramTests(const FileInfo& entry, const CeDeviceInfo& information);

// An entry installed through the application manager rather than copied: a program (an Exe
// element) or a package.
bool IsProgramOrPackage(const FileInfo& entry);

// The Windows CE filter, over the entries and, for each, its children: on a handheld whose
// information was read (information not null) a program entry that fails the tests is removed;
// any other entry goes to the storage location when one is chosen; every entry whose name holds
// "TTF" or "ttf" goes to the fonts folder.
void FilterCeEntries(std::vector<std::unique_ptr<FileInfo>>& entries,
                     const CeDeviceInfo* information, std::string_view storageLocation);

// Whether a handheld path stays inside the handheld: no "..", no drive, no host path (a
// leading '/'), no control characters.
bool IsHandheldPath(std::string_view path);

// Where a Palm entry is queued: the chosen target's main memory or a card, as the entry's Force
// attributes say.
struct PalmQueuePlace {
    const PalmUserTarget* target = nullptr;  // null: there is no chosen target
    bool card = false;
};
PalmQueuePlace ChoosePalmQueue(const PalmUserTarget* chosen, const PalmUserTarget* cardTarget,
                               const FileInfo& entry);

// The install page's walk over the device's entries: each selected entry that is not a heading
// is installed, then its selected children; a heading's or an unselected entry's selected
// children are installed; the first failure ends the walk.
struct InstallWalk {
    std::string deviceName;
    std::int32_t deviceType = 0;
    InstallLog* log = nullptr;
    std::function<bool(FileInfo& entry)> installFile;
    // The status text of the page.
    std::function<void(const std::string& text)> status;
    // Called before each file: a fresh progress for it.
    std::function<void()> newFile;
    // Asked before each file: true ends the walk there.
    std::function<bool()> cancelled;
};

enum class WalkResult {
    kSucceeded,         // the last install call succeeded
    kFailed,            // an entry failed, or the walk was cancelled
    kNothingInstalled,  // no install call ran
};

WalkResult RunInstallWalk(std::vector<std::unique_ptr<FileInfo>>& entries, const InstallWalk& walk);

}  // namespace kel::installer
