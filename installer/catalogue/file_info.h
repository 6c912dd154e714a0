// One entry of the product catalogue: a file (the reader's package, a module, a font, a
// document) or a heading, with its add-ons or the parts of a split entry as children. The
// catalogue's own entry is given to each device it is meant for as a copy of its own, which reads
// the size of the file.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "installer/catalogue/xml.h"

namespace kel::installer {

class InstallLog;

// The file of the reader's package whose size the entry of its list file shows.
inline constexpr char kReaderPackageList[] = "TamarwickCe30.ini";
inline constexpr char kReaderPackage[] = "tamarwickCE30.PPC_ARM.CAB";

// Whether a title or subtitle says a size itself (" kb", " KB", " mb" or " MB"), so that the
// product tree adds none.
bool HasSizeInTitle(std::string_view text);

class FileInfo {
public:
    FileInfo() = default;
    FileInfo(const FileInfo&) = delete;
    FileInfo& operator=(const FileInfo&) = delete;

    // A device's copy: every member, its own children (each a copy of its own) and lists, no
    // checked children's size yet, and the size of its file in folder (for the reader package's
    // list file, the package's). A missing file is shown and logged, and its size is 0.
    std::unique_ptr<FileInfo> CopyForDevice(const std::filesystem::path& folder,
                                            InstallLog& log) const;

    // Whether a program entry may go on a handheld of the processor type (none may when the
    // entry names no processor), of the device type text (compared without regard to case) and
    // of the system version major.minor (read as a real number, within the entry's range).
    bool SupportsCpu(std::int32_t processorType) const;
    bool SupportsDeviceType(std::string_view deviceType) const;
    bool SupportsOsVersion(std::uint32_t major, std::uint32_t minor) const;

    std::string name;
    std::string destination;
    std::string title;
    std::string subtitle;
    std::string version;
    std::string shortcut;
    std::int32_t fileType = 0;
    std::int32_t hidden = 0;
    std::int32_t package = 0;
    std::int32_t required = 0;
    std::int32_t checked = 1;
    std::int32_t forceMainMemory = 0;
    std::int32_t forceCard = 0;
    std::int32_t deviceId = 0;  // 0 (every device), 1, 2 or 4
    std::int32_t id = 0;
    std::uint32_t fileSize = 0;
    std::uint32_t childrenSize = 0;
    std::int32_t program = 0;
    float osMinimum = 0;
    float osMaximum = 0;
    std::int32_t selected = 0;
    std::int32_t hasSelectedChildren = 0;
    std::int32_t splitCount = 0;
    std::int32_t addOnCount = 0;
    std::int32_t child = 0;
    std::int32_t split = 0;
    std::int32_t addOn = 0;
    std::int32_t sizeShown = 0;
    std::int32_t titleOnly = 0;
    std::vector<std::unique_ptr<FileInfo>> children;
    std::vector<std::string> unsupportedDeviceTypes;
    std::vector<std::int32_t> processorTypes;
};

// The size of the file a catalogue name names in folder; 0, shown and logged as an error when it
// is missing. Sizes beyond 32 bits read as 0xFFFFFFFF.
std::uint32_t ReadFileSize(const std::filesystem::path& folder, std::string_view name,
                           InstallLog& log);

// The fields of an entry by the names the catalogue gives them: the attributes a meta element
// sets (apply is null for the fields no attribute sets), and each field as text.
struct FileInfoField {
    std::string_view name;
    void (*apply)(FileInfo& entry, const CAttribute& attribute);
    std::string (*text)(const FileInfo& entry);
};
std::span<const FileInfoField> FileInfoFields();

}  // namespace kel::installer
