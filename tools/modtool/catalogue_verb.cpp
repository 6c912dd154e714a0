// modtool catalogue FILE
//     what the installer reads from a product catalogue, with the catalogue's folder as the
//     current folder: "title: ", "web: ", "support: " and "simulation: " lines, then for each
//     device type (1 Pocket PC, 2 Palm OS, 4 Smartphone) one line per field of every entry that
//     device receives: TYPE<TAB>PATH<TAB>FIELD<TAB>VALUE, PATH the entry's position from 1 with
//     '/' before a child's. The reader's warnings and the log's errors go to standard error.
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "installer/catalogue/catalogue_reader.h"
#include "installer/log/install_log.h"
#include "tools/modtool/modtool.h"

namespace kel::modtool {
namespace {

using namespace installer;

// The installer's message boxes say what its log's errors say: the tool prints the errors only.
class NoBoxes final : public platform::MessageBoxHost {
public:
    platform::MessageBoxAnswer Show(std::u16string_view, std::u16string_view,
                                    platform::MessageBoxButtons) override {
        return platform::MessageBoxAnswer::kOk;
    }
};

// Line ends of a message become nothing, so that each is one line.
std::string OneLine(std::string_view text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) {
        text.remove_suffix(1);
    }
    return ReadableText(text);
}

void PrintEntries(std::int32_t type, const std::string& path,
                  const std::vector<std::unique_ptr<FileInfo>>& entries) {
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const std::string at = path + std::to_string(i + 1);
        for (const FileInfoField& field : FileInfoFields()) {
            std::cout << type << '\t' << at << '\t' << field.name << '\t'
                      << ReadableText(field.text(*entries[i])) << '\n';
        }
        PrintEntries(type, at + "/", entries[i]->children);
    }
}

int RunCatalogue(Args args, ToolServices&) {
    if (args.size() != 1) {
        return Fail("catalogue takes one FILE");
    }
    const std::filesystem::path file = std::filesystem::absolute(args[0]);
    const std::filesystem::path folder = file.parent_path();
    InstallerSettings settings = ReadCommandLine({"modtool", "-x", args[0]});
    NoBoxes boxes;
    InstallLog log(settings, {}, boxes, folder);
    log.SetErrorObserver([](std::string_view error) { std::cerr << OneLine(error) << '\n'; });
    EveryDeviceType devices(folder, log);
    CatalogueReader reader(settings, log, folder, devices,
                           [](std::string_view warning) { std::cerr << OneLine(warning) << '\n'; });
    if (!reader.ReadProductFile(file.filename())) {
        return Fail("cannot open the catalogue " + args[0]);
    }
    std::cout << "title: " << ReadableText(settings.title) << '\n'
              << "web: " << ReadableText(settings.webAddress) << '\n'
              << "support: " << ReadableText(settings.supportAddress) << '\n'
              << "simulation: " << (settings.simulationMode ? 1 : 0) << '\n';
    for (const EntryReceiver* device : devices.Receivers()) {
        PrintEntries(device->Type(), "", device->EntryList());
    }
    return 0;
}

const VerbRegistration kRegistration({"catalogue", "catalogue FILE", RunCatalogue});

}  // namespace
}  // namespace kel::modtool
