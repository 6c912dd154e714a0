#include "installer/catalogue/file_info.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <limits>
#include <system_error>

#include "installer/desktop/desktop_file.h"
#include "installer/desktop/installer_strings.h"
#include "installer/log/install_log.h"

namespace kel::installer {
namespace {

namespace fs = std::filesystem;

constexpr char kFileInfoSource[] = "FileInfo";
constexpr int kLineFileNotFound = 300;

std::string Real(float value) {
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

template <typename T>
std::string Joined(const std::vector<T>& items) {
    std::string out;
    for (const T& item : items) {
        if (!out.empty()) {
            out += ',';
        }
        if constexpr (std::is_same_v<T, std::string>) {
            out += item;
        } else {
            out += std::to_string(item);
        }
    }
    return out;
}

void SetTitleSizeShown(FileInfo& entry, const std::string& text) {
    entry.sizeShown = HasSizeInTitle(text) ? 0 : 1;
}

// Fields of whole numbers and of text, set from an attribute and shown as they are.
template <std::int32_t FileInfo::*Member>
void ApplyNumber(FileInfo& entry, const CAttribute& attribute) {
    entry.*Member = attribute.GetInt();
}
template <std::int32_t FileInfo::*Member>
std::string NumberText(const FileInfo& entry) {
    return std::to_string(entry.*Member);
}
template <std::string FileInfo::*Member>
void ApplyText(FileInfo& entry, const CAttribute& attribute) {
    entry.*Member = attribute.GetValue();
}
template <std::string FileInfo::*Member>
std::string TextOf(const FileInfo& entry) {
    return entry.*Member;
}
template <std::int32_t FileInfo::*Member>
constexpr FileInfoField NumberField(std::string_view name) {
    return {name, ApplyNumber<Member>, NumberText<Member>};
}
template <std::string FileInfo::*Member>
constexpr FileInfoField TextField(std::string_view name) {
    return {name, ApplyText<Member>, TextOf<Member>};
}
template <std::int32_t FileInfo::*Member>
constexpr FileInfoField ShownField(std::string_view name) {
    return {name, nullptr, NumberText<Member>};
}

const std::array kFields = {
    NumberField<&FileInfo::id>("ID"),
    TextField<&FileInfo::name>("Name"),
    FileInfoField{"Title",
                  [](FileInfo& e, const CAttribute& a) {
                      e.title = a.GetValue();
                      SetTitleSizeShown(e, e.title);
                  },
                  [](const FileInfo& e) { return e.title; }},
    FileInfoField{"SubTitle",
                  [](FileInfo& e, const CAttribute& a) {
                      e.subtitle = a.GetValue();
                      SetTitleSizeShown(e, e.subtitle);
                  },
                  [](const FileInfo& e) { return e.subtitle; }},
    TextField<&FileInfo::destination>("DestPath"),
    FileInfoField{
        "UnSupDeviceType",
        [](FileInfo& e, const CAttribute& a) { e.unsupportedDeviceTypes.push_back(a.GetValue()); },
        [](const FileInfo& e) { return Joined(e.unsupportedDeviceTypes); }},
    TextField<&FileInfo::shortcut>("Shortcut"),
    FileInfoField{"DeviceId",
                  [](FileInfo& e, const CAttribute& a) {
                      const int id = a.GetInt();
                      e.deviceId = id == 1 || id == 2 || id == 4 ? id : 0;
                  },
                  [](const FileInfo& e) { return std::to_string(e.deviceId); }},
    TextField<&FileInfo::version>("Version"),
    FileInfoField{"DeviceCpu",
                  [](FileInfo& e, const CAttribute& a) { e.processorTypes.push_back(a.GetInt()); },
                  [](const FileInfo& e) { return Joined(e.processorTypes); }},
    FileInfoField{"DeviceOsMinVersion",
                  [](FileInfo& e, const CAttribute& a) { e.osMinimum = a.GetReal(); },
                  [](const FileInfo& e) { return Real(e.osMinimum); }},
    FileInfoField{"DeviceOsMaxVersion",
                  [](FileInfo& e, const CAttribute& a) { e.osMaximum = a.GetReal(); },
                  [](const FileInfo& e) { return Real(e.osMaximum); }},
    NumberField<&FileInfo::hidden>("Hidden"),
    NumberField<&FileInfo::package>("CabFile"),
    NumberField<&FileInfo::fileType>("FileType"),
    NumberField<&FileInfo::addOnCount>("AddOnCnt"),
    NumberField<&FileInfo::splitCount>("SplitCnt"),
    NumberField<&FileInfo::split>("Split"),
    NumberField<&FileInfo::addOn>("AddOn"),
    NumberField<&FileInfo::required>("Required"),
    NumberField<&FileInfo::checked>("Checked"),
    NumberField<&FileInfo::forceMainMemory>("ForceToPalmMainMemory"),
    NumberField<&FileInfo::forceCard>("ForceToPalmStorageCard"),
    FileInfoField{"IsTitleOnly",
                  [](FileInfo& e, const CAttribute& a) {
                      e.titleOnly = a.GetInt();
                      if (e.titleOnly != 0) {
                          e.sizeShown = 0;
                      }
                  },
                  [](const FileInfo& e) { return std::to_string(e.titleOnly); }},
    // What no attribute sets: the size read for a device's copy, what the catalogue's elements
    // and rules made of the entry.
    FileInfoField{"FileSize", nullptr,
                  [](const FileInfo& e) { return std::to_string(e.fileSize); }},
    ShownField<&FileInfo::program>("Program"),
    ShownField<&FileInfo::child>("Child"),
    ShownField<&FileInfo::hasSelectedChildren>("HasSelectedChildren"),
    ShownField<&FileInfo::sizeShown>("SizeShown"),
};

}  // namespace

bool HasSizeInTitle(std::string_view text) {
    for (const std::string_view unit : {" kb", " KB", " mb", " MB"}) {
        if (text.find(unit) != std::string_view::npos) {
            return true;
        }
    }
    return false;
}

std::span<const FileInfoField> FileInfoFields() { return kFields; }

std::uint32_t ReadFileSize(const fs::path& folder, std::string_view name, InstallLog& log) {
    const auto path = FindEntryFile(folder, name);
    std::error_code ec;
    const std::uintmax_t size = path ? fs::file_size(*path, ec) : 0;
    if (!path || ec) {
        const std::string text = std::string("File ") + std::string(name) + " Not Found!";
        log.ShowInstallMessage(text);
        log.Error(kFileInfoSource, kLineFileNotFound, text);
        return 0;
    }
    return static_cast<std::uint32_t>(
        std::min<std::uintmax_t>(size, std::numeric_limits<std::uint32_t>::max()));
}

std::unique_ptr<FileInfo> FileInfo::CopyForDevice(const fs::path& folder, InstallLog& log) const {
    auto copy = std::make_unique<FileInfo>();
    copy->name = name;
    copy->destination = destination;
    copy->title = title;
    copy->subtitle = subtitle;
    copy->version = version;
    copy->shortcut = shortcut;
    copy->fileType = fileType;
    copy->hidden = hidden;
    copy->package = package;
    copy->required = required;
    copy->checked = checked;
    copy->forceMainMemory = forceMainMemory;
    copy->forceCard = forceCard;
    copy->deviceId = deviceId;
    copy->id = id;
    copy->program = program;
    copy->osMinimum = osMinimum;
    copy->osMaximum = osMaximum;
    copy->selected = selected;
    copy->hasSelectedChildren = hasSelectedChildren;
    copy->splitCount = splitCount;
    copy->addOnCount = addOnCount;
    copy->child = child;
    copy->split = split;
    copy->addOn = addOn;
    copy->sizeShown = sizeShown;
    copy->titleOnly = titleOnly;
    copy->unsupportedDeviceTypes = unsupportedDeviceTypes;
    copy->processorTypes = processorTypes;
    for (const auto& part : children) {
        copy->children.push_back(part->CopyForDevice(folder, log));
    }
    if (name.find(kReaderPackageList) != std::string::npos) {
        copy->fileSize = ReadFileSize(folder, kReaderPackage, log);
    } else if (titleOnly == 0) {
        copy->fileSize = ReadFileSize(folder, name, log);
    }
    return copy;
}

bool FileInfo::SupportsCpu(std::int32_t processorType) const {
    return std::find(processorTypes.begin(), processorTypes.end(), processorType) !=
           processorTypes.end();
}

bool FileInfo::SupportsDeviceType(std::string_view deviceType) const {
    return std::none_of(unsupportedDeviceTypes.begin(), unsupportedDeviceTypes.end(),
                        [&](const std::string& type) { return SameNoCase(type, deviceType); });
}

bool FileInfo::SupportsOsVersion(std::uint32_t major, std::uint32_t minor) const {
    const float wanted = TextToReal(std::to_string(major) + "." + std::to_string(minor));
    return wanted >= osMinimum && wanted <= osMaximum;
}

}  // namespace kel::installer
