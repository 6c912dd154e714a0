// modtool catalogue FILE
//     what the installer reads from a product catalogue, with the catalogue's folder as the
//     current folder: "title: ", "web: ", "support: " and "simulation: " lines, then for each
//     device type (1 Pocket PC, 2 Palm OS, 4 Smartphone) one line per field of every entry that
//     device receives: TYPE<TAB>PATH<TAB>FIELD<TAB>VALUE, PATH the entry's position from 1 with
//     '/' before a child's. The reader's warnings and the log's errors go to standard error.
//
// modtool catalogue FILE --device N [--profile KEY=VALUE,...] [--labels] [--check [PATH...]]
//     the product page of device type N as it shows on a handheld of the profile (the keys of
//     device.ini, and InformationRead=0|1, StorageLocation=FOLDER, PalmTarget=main|card|
//     main+card): --labels prints one line per tree item (PATH<TAB>checked|unchecked<TAB>LABEL,
//     PATH the item's place in the tree) and "total<TAB>TEXT"; --check clicks the boxes of the
//     PATHs in order, presses Next and prints the install page's steps in order ("copy NAME
//     DEST", "appmgr NAME", "queue NAME main|card"), or the message that keeps the page. The
//     question before a required entry goes is answered Cancel (noted on standard error).
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "installer/catalogue/catalogue_reader.h"
#include "installer/ce/device_profile.h"
#include "installer/desktop/installer_strings.h"
#include "installer/install/install_rules.h"
#include "installer/install/product_tree.h"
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

// What the product page knows of the handheld: its information when read, the storage location
// chosen, and the Palm targets.
struct Handheld {
    DeviceProfile profile;
    bool informationRead = true;
    std::string storageLocation = kNoStorageLocation;
    PalmUserTarget main{"User", "User", 1, 0, false};
    PalmUserTarget card{"User - Card", "User", 1, 1, true};
    const PalmUserTarget* chosen = &main;
    const PalmUserTarget* cardTarget = nullptr;
};

bool ApplyTool(Handheld& handheld, std::string_view key, std::string_view value) {
    if (SameNoCase(key, "InformationRead") && (value == "0" || value == "1")) {
        handheld.informationRead = value == "1";
    } else if (SameNoCase(key, "StorageLocation")) {
        handheld.storageLocation = std::string(value);
    } else if (SameNoCase(key, "PalmTarget") && value == "main") {
        handheld.chosen = &handheld.main;
        handheld.cardTarget = nullptr;
    } else if (SameNoCase(key, "PalmTarget") && value == "card") {
        handheld.chosen = &handheld.card;
        handheld.cardTarget = &handheld.card;
    } else if (SameNoCase(key, "PalmTarget") && value == "main+card") {
        handheld.chosen = &handheld.main;
        handheld.cardTarget = &handheld.card;
    } else {
        return ApplyProfileSetting(handheld.profile, key, value);
    }
    return true;
}

bool ReadProfile(Handheld& handheld, std::string_view list) {
    while (!list.empty()) {
        const std::size_t comma = list.find(',');
        const std::string_view item = list.substr(0, comma);
        const std::size_t equals = item.find('=');
        if (equals == std::string_view::npos ||
            !ApplyTool(handheld, item.substr(0, equals), item.substr(equals + 1))) {
            Fail("catalogue: the profile setting '" + std::string(item) + "' is not known");
            return false;
        }
        list = comma == std::string_view::npos ? std::string_view() : list.substr(comma + 1);
    }
    return true;
}

// The product page of the device type over its entries, the clicks, and Next.
int RunPage(const InstallerSettings& settings, InstallLog& log, std::int32_t type,
            std::vector<std::unique_ptr<FileInfo>>& entries, Handheld& handheld, bool labels,
            bool check, Args clicks) {
    const bool ce = type != kDevicePalmOs;
    const CeDeviceInfo info = ProfileInformation(handheld.profile);
    const CeDeviceInfo* read = ce && handheld.informationRead ? &info : nullptr;
    if (ce) {
        FilterCeEntries(entries, read, kNoStorageLocation);  // after connecting
    }
    ProductTree tree(entries, type, read);
    for (const std::string& path : clicks) {
        ProductTree::Item* item = tree.Find(path);
        if (item == nullptr) {
            return Fail("catalogue: the tree has no item " + path);
        }
        item->checked = !item->checked;
        tree.BoxClicked(*item, [&path] {
            std::cerr << "required: " << path << " (answered Cancel)\n";
            return false;
        });
    }
    tree.UpdateTotals();
    if (labels) {
        for (const ProductTree::Item* item : tree.AllItems()) {
            std::cout << tree.PathOf(*item) << '\t' << (item->checked ? "checked" : "unchecked")
                      << '\t' << ReadableText(item->label) << '\n';
        }
        std::cout << "total\t" << ReadableText(tree.TotalText()) << '\n';
    }
    if (!check) {
        return 0;
    }
    if (tree.ApplySelection(log) == 0) {
        std::cout << OneLine(InstallerString(kIdsNoFileChosen)) << '\n';
        return 0;
    }
    if (ce) {
        FilterCeEntries(entries, read, handheld.storageLocation);  // the storage page's Next
    }
    InstallWalk walk;
    walk.deviceType = type;
    walk.log = &log;
    walk.status = [](const std::string&) {};
    walk.installFile = [&](FileInfo& entry) {
        if (entry.titleOnly != 0) {
            return false;
        }
        if (ce) {
            std::cout << (IsProgramOrPackage(entry)
                              ? "appmgr " + entry.name
                              : "copy " + entry.name + " " + entry.destination)
                      << '\n';
        } else if (!settings.simulationMode) {
            const PalmQueuePlace place =
                ChoosePalmQueue(handheld.chosen, handheld.cardTarget, entry);
            std::cout << "queue " << entry.name << (place.card ? " card" : " main") << '\n';
        }
        return true;
    };
    RunInstallWalk(entries, walk);
    return 0;
}

int RunCatalogue(Args args, ToolServices&) {
    if (args.empty()) {
        return Fail("catalogue takes a FILE");
    }
    std::optional<std::uint32_t> device;
    Handheld handheld;
    std::string profile;
    bool labels = false;
    bool check = false;
    Args clicks;
    for (std::size_t i = 1; i < args.size(); ++i) {
        if (args[i] == "--device" && i + 1 < args.size()) {
            device = WholeNumber(args[++i], 4);
        } else if (args[i] == "--profile" && i + 1 < args.size()) {
            profile = args[++i];
        } else if (args[i] == "--labels") {
            labels = true;
        } else if (args[i] == "--check") {
            check = true;
            clicks = args.subspan(i + 1);
            break;
        } else {
            return Fail("catalogue: unknown argument " + args[i]);
        }
    }
    const bool page = labels || check;
    if (page && (!device || (*device != 1 && *device != 2 && *device != 4))) {
        return Fail("catalogue: --labels and --check need --device 1, 2 or 4");
    }
    if (!page && (device || !profile.empty())) {
        return Fail("catalogue: --device and --profile go with --labels or --check");
    }
    if (page) {
        handheld.profile = DefaultDeviceProfile(static_cast<std::int32_t>(*device));
        if (!ReadProfile(handheld, profile)) {
            return 1;
        }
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
    if (page) {
        for (EntryReceiver* receiver : devices.Receivers()) {
            if (receiver->Type() == static_cast<std::int32_t>(*device)) {
                return RunPage(settings, log, receiver->Type(), receiver->EntryList(), handheld,
                               labels, check, clicks);
            }
        }
    }
    std::cout << "title: " << ReadableText(settings.title) << '\n'
              << "web: " << ReadableText(settings.webAddress) << '\n'
              << "support: " << ReadableText(settings.supportAddress) << '\n'
              << "simulation: " << (settings.simulationMode ? 1 : 0) << '\n';
    for (const EntryReceiver* receiver : devices.Receivers()) {
        PrintEntries(receiver->Type(), "", receiver->EntryList());
    }
    return 0;
}

const VerbRegistration kRegistration(
    {"catalogue",
     "catalogue FILE [--device N [--profile KEY=VALUE,...] [--labels] [--check [PATH...]]]",
     RunCatalogue});

}  // namespace
}  // namespace kel::modtool
