// Reads the product catalogue: its header sets the wizard's title, the web and support addresses
// and the simulation switch; its entries go to the devices they are meant for, each device
// receiving a copy of its own; it may include further catalogue files. The files it names lie in
// the installer's current folder.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "installer/catalogue/file_info.h"
#include "installer/catalogue/xml.h"
#include "installer/desktop/installer_settings.h"

namespace kel::installer {

class InstallLog;

// Device types, as the catalogue's DeviceId names them.
enum DeviceType : std::int32_t {
    kDeviceNone = -1,
    kDevicePocketPc = 1,
    kDevicePalmOs = 2,
    kDeviceSmartphone = 4,
};

// What receives catalogue entries: a device of one type, with its own copies of the entries
// meant for it.
class EntryReceiver {
public:
    explicit EntryReceiver(std::int32_t type = kDeviceNone) : type_(type) {}
    virtual ~EntryReceiver() = default;
    EntryReceiver(const EntryReceiver&) = delete;
    EntryReceiver& operator=(const EntryReceiver&) = delete;

    std::int32_t Type() const { return type_; }
    // The device's copies of the entries, in catalogue order.
    std::vector<std::unique_ptr<FileInfo>>& EntryList() { return entries_; }
    const std::vector<std::unique_ptr<FileInfo>>& EntryList() const { return entries_; }
    // Whether the catalogue gave the device an entry.
    bool ReceivedEntries() const { return receivedEntries_; }
    void ReceiveEntry(std::unique_ptr<FileInfo> entry);

protected:
    std::int32_t type_;

private:
    std::vector<std::unique_ptr<FileInfo>> entries_;
    bool receivedEntries_ = false;
};

// Gives every receiver whose type is the entry's DeviceId (every receiver for 0) a copy of the
// entry, its file sizes read in folder.
void GiveEntryToDevices(const FileInfo& entry, std::span<EntryReceiver* const> receivers,
                        const std::filesystem::path& folder, InstallLog& log);

// Where the entries of a catalogue go.
class CatalogueEntries {
public:
    virtual ~CatalogueEntries() = default;
    virtual void GiveEntryToDevices(const FileInfo& entry) = 0;
};

// One receiver of each device type (Pocket PC, Palm OS, Smartphone), for reading a catalogue
// without a desktop: the inspection tool and the fuzz target.
class EveryDeviceType final : public CatalogueEntries {
public:
    EveryDeviceType(std::filesystem::path folder, InstallLog& log)
        : folder_(std::move(folder)), log_(log) {}
    void GiveEntryToDevices(const FileInfo& entry) override;
    std::span<EntryReceiver* const> Receivers() const { return receivers_; }

private:
    std::filesystem::path folder_;
    InstallLog& log_;
    EntryReceiver pocketPc_{kDevicePocketPc};
    EntryReceiver palm_{kDevicePalmOs};
    EntryReceiver smartphone_{kDeviceSmartphone};
    EntryReceiver* const receivers_[3] = {&pocketPc_, &palm_, &smartphone_};
};

class CatalogueReader {
public:
    // Catalogues nested deeper than this through Include are not read.
    static constexpr std::size_t kMaxIncludeDepth = 16;

    CatalogueReader(InstallerSettings& settings, InstallLog& log, std::filesystem::path folder,
                    CatalogueEntries& entries, XmlWarnings warnings)
        : settings_(settings),
          log_(log),
          folder_(std::move(folder)),
          entries_(entries),
          warnings_(std::move(warnings)) {}

    // Reads one catalogue file (relative to the folder unless absolute); false when it cannot
    // be opened (shown and logged), or when it is already being read or nested too deep (logged).
    bool ReadProductFile(const std::filesystem::path& path);
    void ReadProductElement(CXML& element);
    // The entry an element describes; null when its name could leave the installer's folder or
    // lead anywhere on a handheld (an absolute name, a drive, "..": logged as an error).
    std::unique_ptr<FileInfo> ReadFileEntry(CXML& element);

private:
    void ReadHeader(CXML& header);
    void ReadInclude(CXML& include);

    InstallerSettings& settings_;
    InstallLog& log_;
    std::filesystem::path folder_;
    CatalogueEntries& entries_;
    XmlWarnings warnings_;
    std::vector<std::filesystem::path> reading_;  // the files being read, outermost first
};

// Whether a catalogue name stays inside the folder it is taken in: not absolute, no drive, no
// ".." between its separators.
bool IsSafeEntryName(std::string_view name);

}  // namespace kel::installer
