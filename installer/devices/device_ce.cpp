/*
 * Carries an installation to a Windows CE handheld through a backend object. The constructor works
 * out from the desktop's settings which handheld and application manager there are, and builds the
 * backend only if a handheld is available. Connect then reads the device's particulars and filters
 * the entries by them, after which InstallFile either copies a file in pieces or hands a package
 * to the application manager. Failed steps are logged, and many also end the connection, so a
 * caller has to connect again after them.
 */
#include "installer/devices/device_ce.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <system_error>

#include "installer/ce/device_profile.h"
#include "installer/ce/reader_control.h"
#include "installer/desktop/desktop_file.h"
#include "installer/desktop/installer_strings.h"
#include "installer/desktop/registry_key_reader.h"
#include "installer/desktop/version_info_reader.h"
#include "installer/install/install_rules.h"
#include "installer/wizard/installer_context.h"
#include "platform/clock.h"
#include "platform/code_page.h"
#include "platform/device_root.h"
#include "platform/process.h"

namespace kel::installer {
namespace {

namespace fs = std::filesystem;

// This name and the numbers below label entries in the log. They are constants, so moving code
// here does not change what the log says.
constexpr char kSource[] = "DeviceCe";
constexpr int kLineDetect = 106;
constexpr int kLineBadName = 410;
constexpr int kLineMissingProgram = 416;
constexpr int kLineStartFailed = 440;
constexpr int kLineWaitFailed = 466;
constexpr int kLineOutsideHandheld = 480;
constexpr int kLineFolder = 485;
constexpr int kLineSourceFile = 504;
constexpr int kLineDelete = 522;
constexpr int kLineCreate = 534;
constexpr int kLineWrite = 578;
constexpr int kLineRead = 593;
constexpr int kLineShortcut = 620;
constexpr int kLineUpperFolder = 1019;
constexpr int kLineFolderAfterUpper = 1027;

// A pause between two rounds of tests in WaitWithMessagePump, so a condition that comes true may
// be noticed this much later.
constexpr std::uint32_t kPollMs = 20;

// The application manager's keys of the desktop, in the order they are tried.
struct AppPathsKey {
    const char* key;
    const char* note;
    // Such a key makes the type a Pocket PC when its value is text; a recognised "DeviceType"
    // setting read later still overrides it.
    bool setsPocketPc;
};
// The first key that can be read ends the search, so the order decides when a desktop has several.
constexpr std::array kAppPathsKeys = {
    AppPathsKey{"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\App Paths\\CEAPPMGR.EXE",
                "PlatformType = WindowsNT", false},
    AppPathsKey{"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\CEAPPMGR.EXE",
                "PlatformType = Windows95", false},
    AppPathsKey{"SOFTWARE\\Microsoft\\Windows CE Services\\InstalledDir",
                "PlatformType = WindowsVista", true},
};
constexpr char kCeServicesKey[] = "Software\\Microsoft\\Windows CE Services";
// Each level is tested on its own, and the last also holds the "Supported" text, read by index 2.
// The longest key has 45 characters, which with its terminator fits the 48 of a row.
constexpr char kInstallerKeyLevels[][48] = {"SOFTWARE", "SOFTWARE\\APPS",
                                            "SOFTWARE\\APPS\\Microsoft Application Installer"};

// The messages of a failed step, for a Pocket PC; a Smartphone's name "Windows-Mobile
// Smartphone" in place of the "Pocket PC" after "on your".
enum TypeMessageId { kFolderNotCreated, kOldNotDeleted, kFileNotCreated };
// Indexed by TypeMessageId, so both must keep the same order. The first placeholder takes the path
// and the second the device's name.
constexpr const char* kTypeMessages[] = {
    "Unable to create directory '%s'.\n\n Please Exit the Kelvorander on your %s \n\n and verify "
    "the Flash Cards write protect switch is in the write position \n\nand run the install "
    "program again.\n\n",
    "Unable to delete the previous version of '%s' file.\n\n Please Exit the Kelvorander on your "
    "%s \n\n and verify the Flash Cards write protect switch is in the write position \n\nand "
    "run the install program again.\n\n",
    "Unable to create  '%s' file on Pocket PC  device.\n\n Please Exit the Kelvorander on your "
    "%s \n\n and verify the Flash Cards write protect switch is in the write position \n\nand "
    "run the install program again.\n\n",
};

// The attribute names the log gives, in its order.
struct AttributeName {
    std::uint32_t bit;
    const char* name;
};
// Bit 0x40 has two names here, so a file that carries it is logged with both.
constexpr std::array kAttributeNames = {
    AttributeName{0x20, " FILE_ATTRIBUTE_ARCHIVE"},
    AttributeName{0x800, " FILE_ATTRIBUTE_COMPRESSED"},
    AttributeName{0x10, " FILE_ATTRIBUTE_DIRECTORY"},
    AttributeName{0x40, " FILE_ATTRIBUTE_ENCRYPTED"},
    AttributeName{0x2, " FILE_ATTRIBUTE_HIDDEN"},
    AttributeName{0x80, " FILE_ATTRIBUTE_NORMAL"},
    AttributeName{0x1000, " FILE_ATTRIBUTE_OFFLINE"},
    AttributeName{0x1, " FILE_ATTRIBUTE_READONLY"},
    AttributeName{0x400, " FILE_ATTRIBUTE_REPARSE_POINT"},
    AttributeName{0x200, " FILE_ATTRIBUTE_SPARSE_FILE"},
    AttributeName{0x4, " FILE_ATTRIBUTE_SYSTEM"},
    AttributeName{0x100, " FILE_ATTRIBUTE_TEMPORARY"},
    AttributeName{0x40, " FILE_ATTRIBUTE_INROM"},
    AttributeName{0x2000, " FILE_ATTRIBUTE_ROMMODULE"},
};

// The buffer has room to spare: "0x", at most 16 digits and the terminator need 19 characters.
std::string Hex(std::uint64_t value) {
    char text[32];
    std::snprintf(text, sizeof text, "0x%llx", static_cast<unsigned long long>(value));
    return text;
}

// The folder above a handheld path ("" for a folder of the root); trailing separators go first.
std::string_view ParentOf(std::string_view path) {
    while (!path.empty() && (path.back() == '\\' || path.back() == '/')) {
        path.remove_suffix(1);
    }
    // "\Windows\Start Menu\" gives "\Windows", and "\Windows" gives "", the empty text at which
    // MakeFolders stops climbing.
    const std::size_t last = path.find_last_of("\\/");
    return last == std::string_view::npos ? std::string_view() : path.substr(0, last);
}

// A path of separators alone becomes empty, which CreateFolder takes as the root and so as already
// present.
std::string Trimmed(std::string_view path) {
    while (!path.empty() && (path.back() == '\\' || path.back() == '/')) {
        path.remove_suffix(1);
    }
    return std::string(path);
}

std::string HostText(const fs::path& path) { return platform::Utf8ToCp1252(path.string()); }

// A name the application manager can be handed: no quotes or control characters.
bool IsPlainName(std::string_view name) {
    // The cast matters where char is signed: an accented letter in the 8-bit code page would be
    // negative and pass for a control character.
    return std::none_of(name.begin(), name.end(), [](char c) {
        return c == '"' || c == 0x7F || static_cast<unsigned char>(c) < 0x20;
    });
}

}  // namespace

// Answers the index of the first condition that holds, or kWaitTimeout. The conditions are tested
// before the time, so each is tried at least once even with a timeout of zero, and one that holds
// at the deadline still wins.
int WaitWithMessagePump(std::span<const std::function<bool()>> conditions,
                        std::uint32_t timeoutMs) {
    platform::Clock& clock = platform::CurrentClock();
    const std::uint32_t start = clock.NowMs();
    while (true) {
        for (std::size_t i = 0; i < conditions.size(); ++i) {
            if (conditions[i]()) {
                return static_cast<int>(i);
            }
        }
        // The unsigned difference stays right when the clock wraps: from 0xFFFFFFF0 to 0x10 it
        // gives 32 ms.
        if (clock.NowMs() - start >= timeoutMs) {
            return kWaitTimeout;
        }
        clock.SleepMs(kPollMs);
    }
}

// The detection has to come first, since it sets the type, the root and the availability used
// below. Without an available handheld backend_ stays empty, and Connect then fails at once.
CDeviceCe::CDeviceCe(InstallerContext& context, BackendFactory backends, fs::path settings)
    : CDevice(context), backends_(std::move(backends)) {
    threadsMayBeStopped_ = true;
    DetectDesktop(settings);
    if (type_ == kDevicePocketPc) {
        displayName_ = InstallerString(kIdsPocketPcName);
        completionMessage_ = InstallerString(kIdsPocketPcCopied);
    } else if (type_ == kDeviceSmartphone) {
        displayName_ = InstallerString(kIdsSmartphoneName);
        completionMessage_ = InstallerString(kIdsSmartphoneCopied);
    }
    if (available_) {
        // The note callback keeps this pointer, so the backend must not report after the device is
        // gone.
        backend_ = backends_(root_, type_,
                             [this](std::string_view note) { Plain(std::string(note) + "\n"); });
    }
}

// Stops the threads while the members of this class still exist; in the base class's destructor
// they would already be destroyed under a running thread.
CDeviceCe::~CDeviceCe() { TaskState().StopThreads(); }

void CDeviceCe::Plain(const std::string& text) { context_.log.Message(InstallLog::kPlain, text); }

// Reads the application manager from the machine's keys, and the handheld's folder and type from
// the user's. It fills appManager_, available_, root_ and type_; when no handheld is available it
// returns before the root is set.
void CDeviceCe::DetectDesktop(const fs::path& settings) {
    InstallLog& log = context_.log;
    log.WriteSourceLine(kSource, kLineDetect);
    sourceFolder_ = context_.folder;
    const RegistryKeyReader machine(RegistryRoot::kLocalMachine, settings);
    const RegistryKeyReader user(RegistryRoot::kCurrentUser, settings);
    bool read = false;
    for (const AppPathsKey& key : kAppPathsKeys) {
        RegistryValue value;
        if (!machine.Read(key.key, "", value)) {
            continue;
        }
        // Set before the value is known to be text: a key whose value is something else still ends
        // the search, with no manager named.
        read = true;
        log.WriteSourceLine(key.note, 0);
        std::string path;
        if (value.GetString(path)) {
            appManager_ = path;
            if (key.setsPocketPc) {
                type_ = kDevicePocketPc;
            }
        }
        break;
    }
    if (!read) {
        log.WriteSourceLine("PlatformType = unknown", 0);
    }
    // The desktop's handheld: the one the settings name, the reader's default device root when
    // they name none; a desktop whose settings list no Windows CE handheld has none.
    std::error_code ec;
    const bool hasSettings = fs::exists(settings, ec);
    const bool listed = user.KeyExists(kCeServicesKey);
    // Without a settings file the desktop counts as having a handheld. With one, either the
    // Windows CE services key or a named manager is needed.
    available_ = !hasSettings || listed || !appManager_.empty();
    if (!available_) {
        Plain("\n No Activesync present:\n\n ");
        storageLocation_ = kNoStorageLocation;
        return;
    }
    RegistryValue value;
    std::string text;
    // A missing, non-text or empty setting falls back to the default root. The registry text is in
    // the 8-bit code page, so it is converted before it becomes a host path.
    root_ = user.Read(kCeServicesKey, "DeviceRoot", value) && value.GetString(text) && !text.empty()
                ? fs::path(platform::Cp1252ToUtf8(text))
                : platform::DefaultDeviceRootHost();
    // An unrecognised text leaves the type as the manager's key set it, or unset, in which case
    // the default below applies.
    if (user.Read(kCeServicesKey, "DeviceType", value) && value.GetString(text)) {
        if (text == "SmartPhone") {
            type_ = kDeviceSmartphone;
        } else if (text == "PocketPC" || text == "Palm PC2") {
            type_ = kDevicePocketPc;
        }
    }
    if (type_ == kDeviceNone) {
        type_ = kDevicePocketPc;  // the reader's own edition
    }
    Plain("Device Root =  '" + HostText(root_) + "'\n");
    if (appManager_.empty()) {
        Plain("No application manager is named: program packages cannot be installed\n");
    } else {
        VersionInfoReader version(platform::Cp1252ToUtf8(appManager_));
        version.Load();
        Plain("ActiveSync File Path =  '" + appManager_ + "'\n");
        Plain("\tCompany Name =  '" + version.CompanyName() + "'\n");
        Plain("\tFile Description =  '" + version.FileDescription() + "'\n");
        Plain("\tFile Version =  '" + version.FileVersionText() + "'\n");
        Plain("\tProduct Name =  '" + version.ProductName() + "'\n");
        Plain("\tProduct Version =  '" + version.ProductVersionText() + "'\n");
    }
    // Marks that no location has been chosen yet, which lets FindStorageLocations build its list
    // on connecting.
    storageLocation_ = kNoStorageLocation;
}

// The backend is tested because a desktop without a handheld has none; connected_ is cleared
// either way.
void CDeviceCe::EndConnection() {
    if (backend_) {
        backend_->EndConnection();
    }
    connected_ = false;
}

void CDeviceCe::Disconnect() { EndConnection(); }

// Starts the connection and polls for its result until it arrives, the user cancels or the time
// runs out. It answers the backend's own result where there is one, kECancelled on a cancel and
// kEFail on a timeout or without a backend. Each failure after the start ends the connection
// again.
std::int32_t CDeviceCe::Connect(const std::atomic<bool>& cancel) {
    Plain("\n\nAttempting Connection to CE Device\n\n");
    if (!backend_) {
        return kEFail;
    }
    const HResult begun = backend_->BeginConnect();
    if (Failed(begun)) {
        return begun;
    }
    // A cancel seen in the first round then leaves no result of an earlier attempt behind.
    connection_.reset();
    // The cancel stands first, so it wins when both hold in the same round.
    const std::function<bool()> conditions[] = {
        [&cancel] { return cancel.load(); },
        [this] {
            connection_ = backend_->ConnectionResult();
            return connection_.has_value();
        },
    };
    // The case numbers are positions in conditions, so the two must be changed together.
    switch (WaitWithMessagePump(conditions, kConnectTimeoutMs)) {
        case 1:
            if (Failed(*connection_)) {
                backend_->EndConnection();
                return *connection_;
            }
            connected_ = true;
            Plain("Successfull Connection to CE Device\n");
            // Neither answer is used: a handheld without a card, or one that tells little about
            // itself, is still connected.
            FindStorageLocations();
            ReadDevice();
            return *connection_;
        case 0:
            backend_->EndConnection();
            LogRapiError();
            return kECancelled;
        default:
            backend_->EndConnection();
            context_.log.Error(kSource, 0,
                               "Unable to connect to Device through RAPI Activesync!\r\n");
            LogRapiError();
            return kEFail;
    }
}

// Collects what the handheld says of itself, logs it and refilters the entries. The answer is true
// even when parts could not be read; informationRead_ records whether the rest may rely on them.
// It needs a backend, which Connect has checked.
bool CDeviceCe::ReadDevice() {
    CeDeviceInfo& info = DeviceInformation();
    CeMemoryStatus memory;
    if (backend_->GlobalMemoryStatus(memory)) {
        info.totalPhysicalMemory = memory.totalPhysical;
        info.availablePhysicalMemory = memory.availablePhysical;
    }
    dataFolder_ = backend_->SpecialFolderPath(kFolderAppData);
    // Some handhelds name no application data folder; the personal folder then takes its place.
    if (dataFolder_.empty()) {
        Plain(
            "CeGetSpecialFolderPath - CSIDL_APPDATA returns empty value. Using CSIDL_PERSONAL \n");
        dataFolder_ = backend_->SpecialFolderPath(kFolderPersonal);
    }
    drivesFolder_ = backend_->SpecialFolderPath(kFolderDrives);
    CeVersion version;
    bool read = false;
    if (!backend_->GetVersion(version)) {
        Plain("Unable to get Device Information: CeGetVersionEx failed!\n");
        LogRapiError();
    } else {
        info.osMajorVersion = version.major;
        info.osMinorVersion = version.minor;
        info.platformId = version.platformId;
        const CeSystemInfo system = backend_->GetSystemInfo();
        info.processorType = system.processorType;
        info.pageSize = system.pageSize;
        // The platform's name, then the application installer's "Supported" text.
        bool named = false;
        bool installer = false;
        if (backend_->RegistryKeyExists("Platform")) {
            if (const auto name = backend_->RegistryString("Platform", "Name")) {
                info.platformName = std::string(TrimText(*name));
                named = true;
            }
            // All three levels must exist, and the search stops at the first that is missing. Only
            // then is the "Supported" text looked up.
            installer =
                std::all_of(std::begin(kInstallerKeyLevels), std::end(kInstallerKeyLevels),
                            [this](const char* key) { return backend_->RegistryKeyExists(key); });
            if (installer) {
                info.deviceTypeText = SupportedDeviceType(
                    backend_->RegistryString(kInstallerKeyLevels[2], "Supported").value_or(""));
                // A missing or unrecognised "Supported" text comes out empty here and is taken as
                // the sign of a smartphone.
                if (info.deviceTypeText.empty()) {
                    Plain("Possible smartphone device\n");
                    info.deviceTypeText = kSmartphoneTypeText;
                }
            }
        }
        // The version alone is not enough: the platform's name or the installer's keys must have
        // been found too. A failed version call skips all this and leaves it false.
        read = named || installer;
    }
    informationRead_ = read;
    Plain("\n\n CE Device Information:\n");
    Plain("\tTotal Memory = " + std::to_string(info.totalPhysicalMemory) + "\n");
    Plain("\tAvailable Memory = " + std::to_string(info.availablePhysicalMemory) + "\n");
    Plain("\tProcessor Type = " + std::to_string(info.processorType) + "\n");
    Plain("\tPage Size = " + std::to_string(info.pageSize) + "\n");
    Plain("\tMajor Version = " + std::to_string(info.osMajorVersion) + "\n");
    Plain("\tMinor Version = " + std::to_string(info.osMinorVersion) + "\n");
    Plain("\tPlatform Id = " + std::to_string(info.platformId) + "\n");
    Plain("\tPlatform Name = '" + info.platformName + "'\n");
    Plain("\tDevice Type = '" + info.deviceTypeText + "'\n");
    Plain("\t Data Path = '" + dataFolder_ + "'\n");
    Plain("\t Drives = '" + drivesFolder_ + "'\n");
    // Runs last, since the filter depends on informationRead_ and on the fields filled above.
    FilterFiles();
    return true;
}

// Lists the folders that can take the files, main memory first, then one for each storage card.
// Once a location has been chosen the list is left as it is, so a second connection does not
// rebuild it under that choice.
bool CDeviceCe::FindStorageLocations() {
    if (storageLocation_ != kNoStorageLocation) {
        return cardFound_;
    }
    locations_ = {"\\My Documents\\Bible"};
    cardFound_ = false;
    for (const CeFindData& folder : backend_->FindRootFolders()) {
        // An exact comparison, not a test of bits: a folder with any further attribute is not
        // taken for a card.
        if (folder.attributes != kAttrStorageCard) {
            continue;
        }
        cardFound_ = true;
        const std::string location = "\\" + folder.name + "\\My Documents\\Bible";
        // A root folder "Storage Card" gives "\Storage Card\My Documents\Bible". Stores whose path
        // holds one of these names are not offered, though they have already set cardFound_.
        if (location.find("Built-in") == std::string::npos &&
            location.find("File Store") == std::string::npos) {
            locations_.push_back(location);
        }
    }
    return cardFound_;
}

// Passes null when the device information was not fully read, so the filter does not judge entries
// by half-filled fields.
void CDeviceCe::FilterFiles() {
    FilterCeEntries(EntryList(), informationRead_ ? &DeviceInformation() : nullptr,
                    storageLocation_);
}

// The handheld and the connection keep separate errors, so both are asked; a code of zero means
// there is nothing to log.
void CDeviceCe::LogRapiError() {
    if (!backend_) {
        return;
    }
    if (const CeError error = backend_->LastError(); error.code != 0) {
        Plain("\nCeGetLastError:" + Hex(error.code) + ":  '" + error.text + "'\n");
    }
    if (const CeError error = backend_->RapiError(); error.code != 0) {
        Plain("\nCeRapiGetError:" + Hex(error.code) + ":  '" + error.text + "'\n");
    }
}

// Serves as the test for existence as well: it answers false when the path has no attributes to
// read, and CopyToHandheld deletes an old file only after a true.
bool CDeviceCe::LogDeviceFileAttributes(std::string_view path) {
    const std::uint32_t attributes = backend_->GetFileAttributes(path);
    if (attributes == kInvalidAttributes) {
        return false;
    }
    std::string text = "\n\nThe file  or directory '" + std::string(path) + "' attributes = ";
    for (const AttributeName& name : kAttributeNames) {
        if ((attributes & name.bit) != 0) {
            text += name.name;
        }
    }
    Plain("'" + text + "'\n\n");
    return true;
}

// Tries the folder itself first and builds the levels above it only when that fails. A failure is
// logged and ends the connection, which is why the quiet MakeFolders is used where the connection
// must survive.
bool CDeviceCe::CreateFolder(std::string_view path) {
    const std::string folder = Trimmed(path);
    // The order saves work: an empty path is the root, and anything already present under that
    // name counts as done before a creation is tried.
    if (folder.empty() || backend_->GetFileAttributes(folder) != kInvalidAttributes ||
        backend_->CreateDirectory(folder)) {
        return true;
    }
    Plain("\nUnable to Create Directory '" + folder + "' on CE Device - Try next level up\n");
    LogRapiError();
    const std::string parent(ParentOf(folder));
    if (MakeFolders(parent)) {
        if (backend_->CreateDirectory(folder)) {
            return true;
        }
        context_.log.Error(kSource, kLineFolderAfterUpper,
                           "\r\nUnable to Create Directory '" + folder +
                               "' on CE Device - After creating the directory 1 level up.\r\n");
    } else {
        context_.log.Error(kSource, kLineUpperFolder,
                           "\r\nUnable to Create Directory '" + parent +
                               "' on CE Device - Cannot create upper level directory\r\n");
    }
    LogRapiError();
    EndConnection();
    return false;
}

// Climbs until a folder exists or the path is empty, then creates on the way back: for "\A\B\C"
// with only "\A" present it makes "\A\B" and then "\A\B\C". It neither logs nor disconnects.
bool CDeviceCe::MakeFolders(std::string_view path) {
    if (path.empty() || backend_->GetFileAttributes(path) != kInvalidAttributes) {
        return true;
    }
    return MakeFolders(ParentOf(path)) && backend_->CreateDirectory(path);
}

// Empty for a device of another type, and CopyToHandheld shows no message for an empty text.
std::string CDeviceCe::TypeMessage(int which, std::string_view path) const {
    if (type_ != kDevicePocketPc && type_ != kDeviceSmartphone) {
        return {};
    }
    return Substitute(
        kTypeMessages[which],
        {path, type_ == kDeviceSmartphone ? "Windows-Mobile Smartphone" : "Pocket PC"});
}

// The mark is set before anything is tried, so it also stands after a failure or for an entry that
// is only a title, which has no file to install.
bool CDeviceCe::InstallFile(FileInfo& entry) {
    context_.installedOnCe = true;
    if (entry.titleOnly != 0) {
        return false;
    }
    return IsProgramOrPackage(entry) ? InstallThroughAppManager(entry)
                                     : CopyToHandheld(entry, CopyMode::kEntry);
}

// Hands the package to the desktop's application manager and waits until that program ends. A true
// answer says only that it ended, since its exit status is not looked at.
bool CDeviceCe::InstallThroughAppManager(FileInfo& entry) {
    InstallLog& log = context_.log;
    if (!IsPlainName(entry.name)) {
        log.Error(kSource, kLineBadName,
                  "\r\nThe name '" + entry.name +
                      "' holds quotes or control characters; it is not handed to the "
                      "application manager\r\n");
        return false;
    }
    const auto found = FindEntryFile(sourceFolder_, entry.name);
    if (!found || appManager_.empty()) {
        // Reached for either cause; when both the file and the manager are missing, the file is
        // the one reported.
        const bool noManager = found.has_value();
        const std::string file =
            noManager ? std::string("CEAPPMGR.EXE") : HostText(sourceFolder_) + "/" + entry.name;
        const std::string text = "Cannot locate the file:  " + file;
        log.ShowInstallMessage(text);
        log.Error(kSource, kLineMissingProgram,
                  text + (noManager ? "\r\n(no application manager is named in the desktop "
                                      "settings: a handheld program cannot be installed from "
                                      "this desktop)\r\n"
                                    : "\r\n"));
        return false;
    }
    int error = 0;
    // Program and package are separate elements of a list, and the manager's path is converted
    // from the registry's code page to the host's.
    platform::ChildProcess manager = platform::ChildProcess::Start(
        {platform::Cp1252ToUtf8(appManager_), found->string()}, error);
    if (!manager.Running()) {
        const std::string text = error == platform::kErrorFileNotFound
                                     ? "File not found"
                                     : "error " + std::to_string(error);
        log.ShowInstallMessage(text);
        log.Error(kSource, kLineStartFailed, text + "\r\n");
        EndConnection();
        return false;
    }
    // The wait has no limit but the user's cancel, which leaves the manager to the user.
    while (true) {
        // The wait is cut into short slices so that the cancel below is noticed. No status
        // together with no error means the manager still runs.
        const auto status = manager.Wait(100, error);
        if (status) {
            return true;
        }
        if (error != 0) {
            const std::string text =
                "Error in Installing File! ErrorCode = " + std::to_string(error);
            log.ShowInstallMessage(text);
            log.Error(kSource, kLineWaitFailed, text + "\r\n");
            EndConnection();
            return false;
        }
        // Unlike the failures above, a cancel leaves the connection open.
        if (TaskState().cancel) {
            Plain("\r\nThe installation was cancelled while the application manager runs\r\n");
            return false;
        }
    }
}

// Copies one file in an order that spares the handheld's old copy as long as possible: the paths,
// the folder and the source are settled before anything is deleted. After that, a copy that fails
// or is cancelled removes the new file, but the old one is gone.
bool CDeviceCe::CopyToHandheld(FileInfo& entry, CopyMode mode) {
    InstallLog& log = context_.log;
    const bool helper = mode == CopyMode::kHelper;
    // A failed step: an error (shown where it has a message) that ends the connection, or for
    // the helper a warning that keeps it.
    const auto fail = [&](int line, const std::string& message, const std::string& text,
                          bool rapiError, bool endConnection) {
        // For the helper no message is shown and the connection stays, because closing the reader
        // goes on without it.
        if (helper) {
            Plain("\r\nWarning: the reader's helper library was not copied: " + text);
            return false;
        }
        if (!message.empty()) {
            log.ShowInstallMessage(message);
        }
        log.Error(kSource, line, text);
        if (rapiError) {
            LogRapiError();
        }
        if (endConnection) {
            EndConnection();
        }
        return false;
    };
    const std::string handheld = Trimmed(entry.destination) + "\\" + entry.name;
    // The joined path is tested as well as the folder, since the entry's name also has a say in
    // where it leads.
    if (!IsHandheldPath(entry.destination) || !IsHandheldPath(handheld)) {
        return fail(kLineOutsideHandheld, {},
                    "\r\nThe handheld path '" + handheld +
                        "' would leave the handheld; the file is not installed\r\n",
                    false, false);
    }
    Plain("PocketPC: '" + handheld + "'\n");
    // CreateFolder would log errors and disconnect on failure, which the helper's copy must not
    // do.
    if (!(helper ? MakeFolders(Trimmed(entry.destination)) : CreateFolder(entry.destination))) {
        return fail(kLineFolder, TypeMessage(kFolderNotCreated, entry.destination),
                    "\r\nUnable to Create Directory '" + entry.destination + "' on CE Device\r\n",
                    false, true);
    }
    const auto sourcePath = FindEntryFile(sourceFolder_, entry.name);
    DesktopFile source = sourcePath ? DesktopFile::Open(*sourcePath, "rb") : DesktopFile();
    if (!source.IsOpen()) {
        // errno is read before other work can overwrite it; a file that was not found at all never
        // reached the open and gets a fixed code.
        const int error = sourcePath ? errno : platform::kErrorFileNotFound;
        return fail(kLineSourceFile, {},
                    "\r\nUnable to Create File '" + entry.name +
                        "' for read  on Windows PC, Windows error = " + std::to_string(error) +
                        "\n\r",
                    false, true);
    }
    // Nothing is deleted when no attributes could be read, as for a file installed for the first
    // time.
    if (LogDeviceFileAttributes(handheld) && !backend_->DeleteFile(handheld)) {
        return fail(kLineDelete, TypeMessage(kOldNotDeleted, handheld),
                    "\r\nUnable to Delete File '" + handheld + "' on CE Device\r\n", true, true);
    }
    std::unique_ptr<CeFile> target = backend_->CreateFile(handheld);
    if (!target) {
        return fail(kLineCreate, TypeMessage(kFileNotCreated, handheld),
                    "\r\nUnable to Create File '" + handheld + "' on CE Device\r\n", true, true);
    }
    std::error_code ec;
    // Serves only the progress range and the messages; the copy itself runs until the source ends.
    const std::uint64_t size = fs::file_size(*sourcePath, ec);
    DeviceProgress* progress = Progress();
    if (progress != nullptr) {
        progress->SetRange(0, static_cast<std::int64_t>(size));
    }
    Plain("\r\nFile '" + handheld + "' size = " + std::to_string(size) + "\r\n");
    // What was written of the file goes again whenever the copy does not end well.
    const auto removePartial = [&] {
        // Closed before it is deleted, and called before fail, which may end the connection that
        // the deletion needs.
        target->Close();
        target.reset();
        backend_->DeleteFile(handheld);
    };
    std::uint64_t written = 0;
    // Captures the count by reference, so the message gives the bytes written up to the failure,
    // the short last piece included.
    const auto writeFailure = [&] {
        return fail(kLineWrite,
                    "Unable to copy files, Please check available space on your device.",
                    "'Write Failure for '" + handheld + "' file. File size = " + Hex(size) +
                        ", bytes written = " + Hex(written) + "\r\n'",
                    true, true);
    };
    std::vector<char> piece(kCopyPieceBytes);
    while (true) {
        // Tested once for each piece, so a cancel takes effect after at most one more piece. The
        // connection stays open.
        if (TaskState().cancel) {
            removePartial();
            Plain("\r\nThe copy of '" + handheld +
                  "' was cancelled; the part copied was removed\r\n");
            return false;
        }
        const std::size_t n = source.Read(piece);
        // Zero bytes can mean the end or an error, and only Failed tells them apart; without it a
        // broken read would pass for a complete file.
        if (n == 0 && source.Failed()) {
            removePartial();
            return fail(kLineRead, helper ? "" : "Read Failure\n",
                        "Read Failure for '" + entry.name + "'\r\n", true, true);
        }
        if (n == 0) {
            break;
        }
        const std::size_t done =
            target->Write({reinterpret_cast<const std::uint8_t*>(piece.data()), n});
        written += done;
        if (done != n) {  // a short write is a failed one: the store is full
            removePartial();
            return writeFailure();
        }
        if (progress != nullptr) {
            progress->SetPosition(static_cast<std::int64_t>(written));
        }
    }
    source.Close();
    // A failure on closing counts as a failed write, so the file is not reported as installed
    // before the store has accepted it.
    if (!target->Close()) {
        removePartial();
        return writeFailure();
    }
    if (!entry.shortcut.empty()) {
        // A fresh device root has no start menu folders yet: they are made as on a handheld.
        const bool made =
            IsHandheldPath(entry.shortcut) &&
            (ParentOf(entry.shortcut).empty() || CreateFolder(ParentOf(entry.shortcut)));
        // The target is quoted because a handheld path may hold spaces, as "\My Documents" does. A
        // failed shortcut makes the answer false but leaves the copied file in place.
        if (!made || !backend_->CreateShortcut(entry.shortcut, "\"" + handheld + "\"")) {
            return fail(kLineShortcut, {}, "Unable to create shortcut '" + entry.shortcut + "'\r\n",
                        true, false);
        }
    }
    return true;
}

// Asks the handheld to end the reader by calling a function of the helper library with a packed
// argument. The answer is true whatever the call did, so it does not prove that the reader has
// closed. It needs a backend.
bool CDeviceCe::TerminateReader() {
    // The helper library, when the installer's folder has one, goes first, as on a handheld
    // that ends programs through it; a failure to copy it is a warning only.
    constexpr char kHelperName[] = "itsutils.dll";
    if (FindEntryFile(sourceFolder_, kHelperName)) {
        FileInfo helper;
        // Only name and folder are set, enough for CopyToHandheld to place the library where the
        // call below expects it.
        helper.name = kHelperName;
        helper.destination = "\\Windows";
        CopyToHandheld(helper, CopyMode::kHelper);
    } else {
        Plain(std::string("\r\nThe helper '") + kHelperName +
              "' is not in the installer's folder; the reader is asked to close without it\r\n");
    }
    // A 32-bit zero, the reader's file name in UTF-16 and a 16-bit zero: 54 bytes.
    std::vector<std::uint8_t> input(4, 0);
    // Each character is widened with a zero byte, which is right for plain ASCII names. The 54
    // bytes come from a name of 24 characters: 4 + 48 + 2.
    for (const char c : std::string_view(kReaderProgram)) {
        input.push_back(static_cast<std::uint8_t>(c));
        input.push_back(0);
    }
    input.insert(input.end(), {0, 0});
    backend_->Invoke("\\Windows\\ItsUtils.dll", "ITTerminateProcess", input);
    return true;
}

}  // namespace kel::installer
