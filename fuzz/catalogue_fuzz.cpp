// A fuzzed file read as the installer's product catalogue: the XML reader and the catalogue's
// rules, its entries given to a device of each type. The folder holds a file that entries may
// name and a second catalogue that includes the fuzzed one.
#include <cstdint>
#include <cstdlib>
#include <filesystem>

#include "fuzz/fuzz_setup.h"
#include "installer/catalogue/catalogue_reader.h"
#include "installer/log/install_log.h"
#include "platform/device_root.h"

namespace {

using namespace kel::installer;

class NoBoxes final : public kel::platform::MessageBoxHost {
public:
    kel::platform::MessageBoxAnswer Show(std::u16string_view, std::u16string_view,
                                         kel::platform::MessageBoxButtons) override {
        return kel::platform::MessageBoxAnswer::kOk;
    }
};

// Every entry a device received names no file outside the folder, and its parts are children.
void Check(const std::vector<std::unique_ptr<FileInfo>>& entries, bool children) {
    for (const auto& entry : entries) {
        if (!IsSafeEntryName(entry->name) || (entry->child != 0) != children ||
            (entry->deviceId != 0 && entry->deviceId != 1 && entry->deviceId != 2 &&
             entry->deviceId != 4)) {
            std::abort();
        }
        Check(entry->children, true);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    kel::fuzz::WriteInput("tamarwickBible.xml", data, size);
    static const std::filesystem::path folder = [] {
        const auto host = kel::platform::CurrentDeviceRoot().Host();
        const std::uint8_t bytes[] = {'B', 'I', 'B', 'L', 'E'};
        kel::fuzz::WriteInput("WEB.pdb", bytes, sizeof bytes);
        const char more[] =
            "<Tamarwick><Include><IncludeFile Name=\"TamarwickBible.xml\"/>"
            "</Include></Tamarwick>";
        kel::fuzz::WriteInput("more.xml", reinterpret_cast<const std::uint8_t*>(more),
                              sizeof more - 1);
        return host;
    }();
    NoBoxes boxes;
    InstallerSettings settings = ReadCommandLine({"fuzz"});
    InstallLog log(settings, {}, boxes, folder);
    EveryDeviceType devices(folder, log);
    CatalogueReader reader(settings, log, folder, devices, [](std::string_view) {});
    if (!reader.ReadProductFile("tamarwickBible.xml")) {
        std::abort();  // the file is there
    }
    for (const EntryReceiver* device : devices.Receivers()) {
        Check(device->EntryList(), false);
    }
    return 0;
}
