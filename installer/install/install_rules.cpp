/*
 * Decides which entries suit a handheld and where they go, and runs the install over the selected
 * ones. The filter removes and redirects entries in place. The walk reads the selection flags,
 * announces an entry through the status callback and the log, and hands it to installFile. These
 * three must be set, since the walk uses them unchecked, while cancelled and newFile may be empty.
 * A failure climbs as false through the recursive calls, adding log lines on the way, and ends the
 * walk.
 */
#include "installer/install/install_rules.h"

#include <algorithm>

#include "installer/catalogue/catalogue_reader.h"
#include "installer/desktop/installer_strings.h"
#include "installer/log/install_log.h"
#include "platform/device_root.h"

namespace kel::installer {
namespace {

constexpr char kInstallPageSource[] = "InstallPage";
constexpr int kLineEntryFailed = 168;
constexpr int kLineChildrenFailed = 177;
constexpr int kLineHeadingFailed = 191;
constexpr int kLineChildFailed = 272;
constexpr int kLineGrandchildFailed = 281;
constexpr int kLineUnselectedChildFailed = 293;

// Holds one run of the walk. It keeps a reference to the InstallWalk, which must outlive it, and
// remembers whether an install call was made and how the latest one ended.
class Walker {
public:
    explicit Walker(const InstallWalk& walk) : walk_(walk) {}

    WalkResult Run(std::vector<std::unique_ptr<FileInfo>>& entries) {
        for (const auto& entry : entries) {
            bool ok = true;
            // The two branches that go down to children leave their own log position here for the
            // failure message they share below.
            int line = 0;
            // The two flags are independent: an entry with selected 0 and hasSelectedChildren 1
            // installs only its children, and a selected heading goes down to them even when
            // hasSelectedChildren is 0.
            if (entry->selected != 0 && entry->titleOnly == 0) {
                if (!BeginFile()) {
                    return WalkResult::kFailed;
                }
                const std::string text =
                    walk_.deviceType == kDevicePocketPc || walk_.deviceType == kDeviceSmartphone
                        ? Substitute("Installing %s On %s To %s",
                                     {entry->title, walk_.deviceName, entry->destination})
                        : Substitute("Installing %s On %s ", {entry->title, walk_.deviceName});
                walk_.status(text);
                Plain("\n'" + text + "'\n");
                if (!Install(*entry)) {
                    walk_.log->SetSourceLine(kInstallPageSource, kLineEntryFailed);
                    Plain("\r\nUnable To Install File '" + entry->name + "'\r\n");
                    return WalkResult::kFailed;
                }
                if (entry->hasSelectedChildren != 0) {
                    ok = Children(*entry);
                    line = kLineChildrenFailed;
                }
            } else if (entry->selected != 0 || entry->hasSelectedChildren != 0) {
                ok = Children(*entry);
                line = kLineHeadingFailed;
            }
            if (!ok) {
                walk_.log->SetSourceLine(kInstallPageSource, line);
                Plain("\r\nUnable To Install Child File from Parent '" + entry->name + "'\r\n");
                return WalkResult::kFailed;
            }
        }
        // Reached only when nothing failed. A selected heading without selected children, for
        // example, makes no install call and ends as kNothingInstalled.
        return !ran_     ? WalkResult::kNothingInstalled
               : lastOk_ ? WalkResult::kSucceeded
                         : WalkResult::kFailed;
    }

private:
    void Plain(const std::string& text) { walk_.log->Message(InstallLog::kPlain, text); }

    // False when the walk is cancelled before the file.
    bool BeginFile() {
        // The question is put between files, not during one, and a true answer reaches the caller
        // of the walk as kFailed. A selected heading among the children passes here too, though it
        // installs nothing.
        if (walk_.cancelled && walk_.cancelled()) {
            Plain("\r\nThe installation was cancelled.\r\n");
            return false;
        }
        if (walk_.newFile) {
            walk_.newFile();
        }
        return true;
    }

    bool Install(FileInfo& entry) {
        ran_ = true;
        lastOk_ = walk_.installFile(entry);
        return lastOk_;
    }

    // The selected children of an entry and theirs; false at the first failure.
    bool Children(FileInfo& parent) {
        // Goes depth first in list order, so a child is installed before its own children.
        for (const auto& child : parent.children) {
            if (child->selected != 0) {
                if (!BeginFile()) {
                    return false;
                }
                const std::string text =
                    Substitute(InstallerString(kIdsInstallingTo),
                               {child->title, walk_.deviceName, child->destination});
                walk_.status(text);
                Plain("'" + text + "'\n");
                // A heading has no file of its own; its selected children are installed.
                if (child->titleOnly == 0 && !Install(*child)) {
                    walk_.log->SetSourceLine(kInstallPageSource, kLineChildFailed);
                    Plain("\r\nUnable To Install Child File '" + child->name + "' from Parent '" +
                          parent.name + "'\r\n");
                    return false;
                }
                // Below the top level a heading is followed down only when its hasSelectedChildren
                // is set.
                if (child->hasSelectedChildren != 0 && !Children(*child)) {
                    walk_.log->SetSourceLine(kInstallPageSource, kLineGrandchildFailed);
                    Plain("\r\nUnable To Install Child File '" + child->name + "'\r\n");
                    return false;
                }
            } else if (child->hasSelectedChildren != 0 && !Children(*child)) {
                walk_.log->SetSourceLine(kInstallPageSource, kLineUnselectedChildFailed);
                Plain("\r\nUnable To Install Child File '" + child->name + "'\r\n");
                return false;
            }
        }
        return true;
    }

    const InstallWalk& walk_;
    bool ran_ = false;
    bool lastOk_ = false;
};

}  // namespace

bool PassesProgramTests(const FileInfo& entry, const CeDeviceInfo& information) {
    return entry.SupportsCpu(static_cast<std::int32_t>(information.processorType)) &&
           entry.SupportsOsVersion(information.osMajorVersion, information.osMinorVersion) &&
           entry.SupportsDeviceType(information.deviceTypeText);
}

bool IsProgramOrPackage(const FileInfo& entry) { return entry.program != 0 || entry.package != 0; }

void FilterCeEntries(std::vector<std::unique_ptr<FileInfo>>& entries,
                     const CeDeviceInfo* information, std::string_view storageLocation) {
    // Unsuitable programs go first, so the loop below handles only entries that stay. An erased
    // entry takes its children with it, since it owns them. With no information nothing is erased.
    std::erase_if(entries, [information](const std::unique_ptr<FileInfo>& entry) {
        return entry->program != 0 && information != nullptr &&
               !PassesProgramTests(*entry, *information);
    });
    for (const auto& entry : entries) {
        // Without information a program counts as any other entry here, so a chosen storage
        // location replaces its folder.
        const bool program = entry->program != 0 && information != nullptr;
        if (!program && storageLocation != kNoStorageLocation) {
            entry->destination = storageLocation;
        }
        // Tested after the storage location so that the fonts folder wins, for programs as well.
        // The match is by case and anywhere in the name: sans.ttf is a font here, Mixed.Ttf is
        // not.
        if (entry->name.find("TTF") != std::string::npos ||
            entry->name.find("ttf") != std::string::npos) {
            entry->destination = kFontsFolder;
        }
        FilterCeEntries(entry->children, information, storageLocation);
    }
}

bool IsHandheldPath(std::string_view path) {
    // The cast matters where char is signed: bytes from 0x80 up, as in accented names, would be
    // negative and count as control characters.
    if (path.empty() || path.front() == '/' || std::any_of(path.begin(), path.end(), [](char c) {
            return static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
        })) {
        return false;
    }
    const auto parts = platform::SplitDevicePath(path);
    // At least one part is needed, and the first must hold no colon: C:\Windows\x is refused for
    // its part C:.
    return parts && !parts->empty() && (*parts)[0].find(':') == std::string::npos;
}

// The order of the tests is the order of precedence, so an entry with both force attributes goes
// to the card when cardTarget is not null. The result points at the caller's target, which must
// outlive it.
PalmQueuePlace ChoosePalmQueue(const PalmUserTarget* chosen, const PalmUserTarget* cardTarget,
                               const FileInfo& entry) {
    if (chosen == nullptr) {
        return {};
    }
    if (cardTarget != nullptr && entry.forceCard != 0) {
        return {cardTarget, true};
    }
    if (entry.forceMainMemory == 0) {
        return {chosen, chosen->card};
    }
    return {chosen, false};  // the chosen user's main memory, whichever target was chosen
}

WalkResult RunInstallWalk(std::vector<std::unique_ptr<FileInfo>>& entries,
                          const InstallWalk& walk) {
    return Walker(walk).Run(entries);
}

}  // namespace kel::installer
