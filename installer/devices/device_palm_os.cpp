/*
 * Finds the HotSync folder in the desktop settings, loads the Palm desktop libraries from it and
 * turns the users it can read, and their suitable card slots, into install targets. The
 * constructor runs all of this, and the device becomes available and connected only once the
 * folder is found and the libraries are loaded. Later, each entry is handed to those same
 * libraries for the chosen target, so they must stay loaded until the last file is queued. Nothing
 * here writes to the handheld itself; the files wait for the next HotSync.
 */
#include "installer/devices/device_palm_os.h"

#include <algorithm>

#include "installer/desktop/desktop_file.h"
#include "installer/desktop/installer_strings.h"
#include "installer/desktop/registry_key_reader.h"
#include "installer/desktop/version_info_reader.h"
#include "installer/install/install_rules.h"
#include "installer/wizard/installer_context.h"
#include "platform/code_page.h"

namespace kel::installer {
namespace {

namespace fs = std::filesystem;

constexpr char kSource[] = "DevicePalmOs";
constexpr int kLineNoTarget = 200;
constexpr int kLineQueueFailed = 210;

// The HotSync folder's keys under the current user, level by level, with what the log says
// after each opens.
constexpr const char* kHotSyncKeys[][2] = {
    {"Software", "\nHotSync Found Software "},
    {"Software\\U.S. Robotics", "\nHotSync Found U.S. Robotics "},
    {"Software\\U.S. Robotics\\Pilot Desktop", "\nHotSync Found Pilot Desktop "},
    {"Software\\U.S. Robotics\\Pilot Desktop\\Core", "\nHotSync Found Core "},
};
// The value "Path" holds at most this many bytes, its terminator included.
constexpr std::size_t kMaxPathBytes = 260;
// The folder, "\" and a library's name fit in this many bytes.
constexpr std::size_t kMaxLibraryPath = 264;
// Used for the length check made before any library is loaded: with its 12 characters and the
// separator, a folder of 250 characters passes (263) and one of 251 is refused (264).
constexpr std::string_view kLongestLibrary = "UserData.dll";

// ReadUsers cuts only the first text of a target and stores the whole name beside it, because the
// libraries look users up by their full name.
std::string Cut(std::string text) {
    if (text.size() > PalmUserTarget::kMaxName) {
        text.resize(PalmUserTarget::kMaxName);
    }
    return text;
}

}  // namespace

// ReadUsers skips a slot whose media type is not one of these four, so such a card never becomes a
// target.
bool IsOfferedPalmMedia(std::uint32_t mediaType) {
    return mediaType == PalmCode("mstk") || mediaType == PalmCode("ramd") ||
           mediaType == PalmCode("sdig") || mediaType == PalmCode("smed");
}

CDevicePalmOs::CDevicePalmOs(InstallerContext& context,
                             std::unique_ptr<PalmDesktopBackend> libraries, fs::path settings)
    : CDevice(context), libraries_(std::move(libraries)), settings_(std::move(settings)) {
    displayName_ = InstallerString(kIdsPalmName);
    completionMessage_ = InstallerString(kIdsPalmCopied);
    type_ = kDevicePalmOs;
    // Must come after the members are initialised, since detection uses both the libraries and the
    // settings path. If it fails, the object still exists but is not marked available.
    Detect();
}

CDevicePalmOs::~CDevicePalmOs() {
    // The worker threads stop before the libraries and the rest of this device go.
    TaskState().StopThreads();
    UnloadLibraries();
}

void CDevicePalmOs::Plain(const std::string& text) {
    context_.log.Message(InstallLog::kPlain, text);
}

// Opens the keys one level at a time so that the log shows how deep the search got. The folder is
// written only on success; a value of 259 bytes is accepted and one of 260 is refused, as its
// terminator would not fit.
bool CDevicePalmOs::FindHotSyncFolder(fs::path& folder) {
    const RegistryKeyReader user(RegistryRoot::kCurrentUser, settings_);
    for (const auto& [key, found] : kHotSyncKeys) {
        if (!user.KeyExists(key)) {
            return false;
        }
        Plain(found);
    }
    RegistryValue value;
    std::string path;
    if (!user.Read(kHotSyncKeys[3][0], "Path", value) || !value.GetString(path) ||
        path.size() >= kMaxPathBytes) {
        return false;
    }
    Plain("\nHotSync Found Path ");
    folder = platform::Cp1252ToUtf8(path);
    return true;
}

// Returns 0 when the libraries are ready and 1 when they are not. If they are already loaded the
// folder is ignored, and a folder that is too long is refused without calling Load.
int CDevicePalmOs::LoadDesktopDlls(const fs::path& folder) {
    if (libraries_->IsLoaded()) {
        Plain("\n m_InstAideDLL  NOT NULL\n");
        return 0;
    }
    if (folder.string().size() + 1 + kLongestLibrary.size() >= kMaxLibraryPath ||
        !libraries_->Load(folder)) {
        Plain("\nCould not find: " + platform::Utf8ToCp1252(libraries_->MissingPath().string()) +
              "\n");
        return 1;
    }
    return 0;
}

void CDevicePalmOs::Detect() {
    fs::path folder;
    if (!FindHotSyncFolder(folder)) {
        return;
    }
    const std::string shown = platform::Utf8ToCp1252(folder.string());
    Plain("\nGetHotSyncPath: " + shown + "\n");
    if (LoadDesktopDlls(folder) != 0) {
        // A library of the same name in the current folder is not loaded in their place: it
        // could be anyone's.
        Plain("Could not load the dll in path " + shown + "\n");
        Plain("Nothing is loaded from the current folder\n");
        return;
    }
    Plain("\nLoadDLL ok \n");
    ReadUsers();
    hotSyncFolder_ = folder;
    // Reached even when ReadUsers added no target: availability depends on the libraries, not on
    // there being a user.
    available_ = true;
    connected_ = true;
    // From here on the program's details are only logged, so a missing program does not undo the
    // detection.
    const fs::path program = FindHostFile(folder / "HOTSYNC.exe").value_or(folder / "HOTSYNC.exe");
    VersionInfoReader version(program);
    version.Load();
    Plain("Hotsync File Path =  " + shown + "\\HOTSYNC.exe\n");
    Plain("\tCompany Name =  " + version.CompanyName() + "\n");
    Plain("\tFile Description =  " + version.FileDescription() + "\n");
    Plain("\tFile Version =  " + version.FileVersionText() + "\n");
    Plain("\tProduct Name =  " + version.ProductName() + "\n");
    Plain("\tProduct Version =  " + version.ProductVersionText() + "\n");
}

// Adds one target per readable user, followed by one per suitable card: two users, one of them
// with a single card, give three targets.
void CDevicePalmOs::ReadUsers() {
    const std::int32_t users = libraries_->GetUserCount();
    std::size_t appended = 0;
    for (std::int32_t index = 0; index < users; ++index) {
        std::string name;
        if (libraries_->GetUser(index, name) != 0) {
            Plain("\nThe HotSync user " + std::to_string(index) + " could not be read\n");
            continue;
        }
        std::uint32_t id = 0;
        if (libraries_->GetIdFromName(name, id) != 0) {
            // Drops whatever the failed call left behind. The user stays in the list, since the
            // user's own queue is addressed by name and not by id.
            id = 0;
        }
        AddTarget(std::make_unique<PalmUserTarget>(PalmUserTarget{Cut(name), name, id, 0, false}));
        ++appended;
        std::int32_t slotCount = 0;
        std::vector<std::uint32_t> references;
        // A failure here costs only the cards; the user's own target has already been added.
        if (libraries_->SlotGetSlotCount(id, slotCount) != 0 || slotCount == 0 ||
            libraries_->SlotGetInfo(id, references) != 0) {
            continue;
        }
        for (const std::uint32_t slot : references) {
            std::string card;
            std::uint32_t media = 0;
            if (libraries_->SlotGetDisplayName(id, slot, card) != 0 ||
                libraries_->SlotGetMediaType(id, slot, media) != 0 || !IsOfferedPalmMedia(media)) {
                continue;
            }
            AddTarget(std::make_unique<PalmUserTarget>(
                PalmUserTarget{Cut(name + " - " + card), name, id, slot, true}));
            ++appended;
        }
    }
    // Preselects a target only when there is no choice to make. One user with one card already
    // makes two targets, so none is preselected.
    ChooseTarget(appended == 1 ? Targets().back().get() : nullptr);
}

// Returns 0 on success, -1 when no queue suits the entry, and otherwise the library's own error. A
// card is addressed by user id and slot, a user's queue by name.
std::int32_t CDevicePalmOs::QueueFile(const PalmUserTarget* target, const FileInfo& entry) {
    const PalmQueuePlace place = ChoosePalmQueue(target, PalmCardTarget(), entry);
    if (place.target == nullptr) {
        return -1;
    }
    // If the search finds nothing, the path built from the catalogue name is passed on, so a
    // missing file is not reported at this point.
    const fs::path file = FindEntryFile(context_.folder, entry.name)
                              .value_or(CatalogueNameToPath(context_.folder, entry.name));
    const std::int32_t result =
        place.card
            ? libraries_->SlotInstallFile(place.target->userId, place.target->slotReference, file)
            : libraries_->InstallFile(place.target->userName, file);
    Plain("\nInstallPalmApp  " + std::to_string(place.card ? 1 : 0) + "  " + entry.name +
          "   error=" + std::to_string(result) + "\n");
    return result;
}

bool CDevicePalmOs::InstallFile(FileInfo& entry) {
    if (entry.titleOnly != 0) {
        return false;
    }
    // Comes before the target check, so a simulated install succeeds even with no user chosen.
    if (context_.settings.simulationMode) {
        Plain("Palm OS: " + entry.name);
        return true;
    }
    DeviceProgress* progress = Progress();
    if (progress != nullptr) {
        progress->SetRange(0, 100);
        progress->SetPosition(0);
        // One step fills the whole bar, as queueing is a single call; the step is taken even if
        // that call fails.
        progress->SetStep(100);
    }
    Plain("Palm OS: " + entry.name);
    // Without a target or with a failed queueing nothing waits for the HotSync: the install
    // stops here rather than tell the user to press the button.
    if (ChosenTarget() == nullptr) {
        context_.log.Error(kSource, kLineNoTarget,
                           "\r\nNo HotSync user is chosen; '" + entry.name + "' is not queued\r\n");
        return false;
    }
    const std::int32_t result = QueueFile(ChosenTarget(), entry);
    if (progress != nullptr) {
        progress->Step();
    }
    if (result != 0) {
        context_.log.Error(kSource, kLineQueueFailed,
                           "\r\nUnable to queue '" + entry.name +
                               "' for the HotSync, error=" + std::to_string(result) + "\r\n");
        return false;
    }
    return true;
}

// Does not check whether anything was queued; called after a failed InstallFile, it would promise
// files that are not waiting.
void CDevicePalmOs::AnnounceHotSync() {
    context_.log.ShowInstallMessage(InstallerString(kIdsPalmNextHotSync));
    Plain(
        " The files will be installed on your Palm unit the next time you press the HotSync "
        "button.\n");
    context_.queuedForPalm = true;
}

// Can be called repeatedly, as the destructor does after any earlier call. Only the connected flag
// is cleared; the targets and the available flag stay as they were.
void CDevicePalmOs::UnloadLibraries() {
    if (libraries_ && libraries_->IsLoaded()) {
        libraries_->Unload();
    }
    connected_ = false;
}

}  // namespace kel::installer
