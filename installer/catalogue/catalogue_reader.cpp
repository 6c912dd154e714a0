/*
 * Reads a product catalogue in XML, together with the catalogues it includes, and hands its file
 * entries to the device receivers. ReadProductFile loads one file into a tree and
 * ReadProductElement walks it, sending headers to the settings, includes back to ReadProductFile
 * and file entries through ReadFileEntry to GiveEntryToDevices. Entries are delivered as they are
 * met, so those of an included catalogue arrive before the ones that follow the include. The stack
 * of catalogues being read is shared by the nested calls and ends circular or too deep includes.
 */
#include "installer/catalogue/catalogue_reader.h"

#include <algorithm>
#include <system_error>

#include "installer/desktop/desktop_file.h"
#include "installer/desktop/installer_strings.h"
#include "installer/log/install_log.h"

namespace kel::installer {
namespace {

namespace fs = std::filesystem;

constexpr char kWizSheetSource[] = "WizSheet";
constexpr int kLineOpenFailed = 440;
constexpr int kLineUnsafeName = 450;

}  // namespace

void EntryReceiver::ReceiveEntry(std::unique_ptr<FileInfo> entry) {
    entries_.push_back(std::move(entry));
    receivedEntries_ = true;
}

// Device id 0 means every receiver; any other id reaches only receivers of that type. With
// receivers of types 1, 2 and 3, an entry for device 2 goes to the second alone. Each receiver
// owns its own copy.
void GiveEntryToDevices(const FileInfo& entry, std::span<EntryReceiver* const> receivers,
                        const fs::path& folder, InstallLog& log) {
    for (EntryReceiver* receiver : receivers) {
        if (entry.deviceId == 0 || entry.deviceId == receiver->Type()) {
            receiver->ReceiveEntry(entry.CopyForDevice(folder, log));
        }
    }
}

void EveryDeviceType::GiveEntryToDevices(const FileInfo& entry) {
    // The namespace must be written out: the member of the same name hides the free function here.
    installer::GiveEntryToDevices(entry, receivers_, folder_, log_);
}

// Refuses a leading separator, a colon as second character and any ".." part, with both slashes
// counted as separators on every host. "maps\..\x" is refused, "notes..pdb" passes, and so does an
// empty name.
bool IsSafeEntryName(std::string_view name) {
    if (!name.empty() && (name[0] == '\\' || name[0] == '/')) {
        return false;
    }
    if (name.size() >= 2 && name[1] == ':') {
        return false;
    }
    std::size_t start = 0;
    // The start may equal the size, as after the slash of "maps/": the last part is then empty,
    // and the next step moves past the end and stops the loop.
    while (start <= name.size()) {
        std::size_t end = name.find_first_of("\\/", start);
        if (end == std::string_view::npos) {
            end = name.size();
        }
        if (name.substr(start, end - start) == "..") {
            return false;
        }
        start = end + 1;
    }
    return true;
}

bool CatalogueReader::ReadProductFile(const fs::path& path) {
    const fs::path wanted = path.is_absolute() ? path : folder_ / path;
    const auto found = FindHostFile(wanted);
    // A file that was not found becomes a closed DesktopFile, so it takes the same error path as
    // one that cannot be opened. Past that check, found holds a path.
    DesktopFile file = found ? DesktopFile::Open(*found, "rb") : DesktopFile();
    if (!file.IsOpen()) {
        log_.ShowInstallMessage(InstallerString(kIdsFilesMissing));
        log_.Error(kWizSheetSource, kLineOpenFailed,
                   std::string("Could not open the XML file ") + path.string() + "\r\n");
        return false;
    }
    // A catalogue that includes itself, directly or through others, is read once.
    std::error_code ec;
    // Different spellings of one path must compare equal in the search below; if resolving fails,
    // the path as found is used.
    fs::path canonical = fs::weakly_canonical(*found, ec);
    if (ec) {
        canonical = *found;
    }
    // The list holds only the catalogues on the current chain of includes. A including B including
    // A stops at the second A, but a catalogue included twice side by side is read twice.
    if (std::find(reading_.begin(), reading_.end(), canonical) != reading_.end()) {
        log_.Message(InstallLog::kPlain, std::string("The catalogue ") + path.string() +
                                             " is already being read; it is not read again\n");
        return false;
    }
    if (reading_.size() >= kMaxIncludeDepth) {
        log_.Message(InstallLog::kPlain, std::string("The catalogue ") + path.string() +
                                             " is included too deep; it is not read\n");
        return false;
    }
    reading_.push_back(canonical);
    CXML root;
    XmlInput input(file);
    root.Load(input, "Tamarwick", warnings_);
    // The input reads from this file, so it is closed only after loading. The walk needs just the
    // tree, and nested includes do not pile up open files.
    file.Close();
    ReadProductElement(root);
    reading_.pop_back();
    return true;
}

void CatalogueReader::ReadProductElement(CXML& element) {
    const std::string& name = element.Name();
    if (name == "Tamarwick" || name == "Software" || name == "AppData" || name == "AppExe") {
        // The position among the children is kept in the element itself. The recursion is harmless
        // to it because it works on the child, which has its own.
        for (CXML* child = element.FirstChild(); child != nullptr; child = element.NextChild()) {
            ReadProductElement(*child);
        }
    } else if (name == "Header") {
        ReadHeader(element);
    } else if (name == "Include") {
        ReadInclude(element);
    } else if (name == "Data" || name == "Exe") {
        // A refused entry comes back null and is left out; the walk goes on with the next element.
        if (auto entry = ReadFileEntry(element)) {
            entry->program = name == "Exe" ? 1 : 0;
            entries_.GiveEntryToDevices(*entry);
        }
    }
}

void CatalogueReader::ReadHeader(CXML& header) {
    for (CXML* meta = header.FirstChild(); meta != nullptr; meta = header.NextChild()) {
        if (meta->Name() != "meta") {
            continue;
        }
        for (const CAttribute* a = meta->FirstAttribute(); a != nullptr;
             a = meta->NextAttribute()) {
            if (a->GetName() == "simulation") {
                // Simulation can only be switched on here: a value of 0 leaves the setting as it
                // was.
                if (a->GetInt() != 0) {
                    settings_.simulationMode = true;
                }
                continue;
            }
            if (a->GetName() != "name") {
                continue;
            }
            // The attribute just before "name" in name order, if it is "content".
            const CAttribute* before = meta->PrevAttribute();
            // Steps forward again after the look back. Without this, the loop's own step would go
            // from "content" to "name" once more and never end.
            meta->NextAttribute();
            const CAttribute* content =
                before != nullptr && before->GetName() == "content" ? before : nullptr;
            if (a->GetValue() == "ProjectTitle") {
                if (content != nullptr) {
                    // Titles of up to three characters give way to the default: "Map" is replaced,
                    // "Maps" is kept.
                    settings_.title =
                        content->GetValue().size() > 3 ? content->GetValue() : kSetupTitle;
                    break;
                }
                continue;
            }
            settings_.title = kSetupTitle;
            if (content != nullptr && a->GetValue() == "url") {
                settings_.webAddress = content->GetValue();
                break;
            }
            if (content != nullptr && a->GetValue() == "email") {
                settings_.supportAddress = content->GetValue();
                break;
            }
        }
    }
}

void CatalogueReader::ReadInclude(CXML& include) {
    for (CXML* file = include.FirstChild(); file != nullptr; file = include.NextChild()) {
        if (file->Name() != "IncludeFile") {
            continue;
        }
        for (const CAttribute* a = file->FirstAttribute(); a != nullptr;
             a = file->NextAttribute()) {
            if (a->GetName() == "Name" && !a->GetValue().empty()) {
                // The result is not needed: a catalogue that cannot be read has been logged, and
                // the other includes are still tried.
                ReadProductFile(CatalogueNameToPath(folder_, a->GetValue()));
            }
        }
    }
}

// Builds an entry from its attributes, its meta fields and, by recursion, its add-ons or split
// parts. A refused part is dropped alone, while a refused parent takes all its parts with it.
std::unique_ptr<FileInfo> CatalogueReader::ReadFileEntry(CXML& element) {
    auto entry = std::make_unique<FileInfo>();
    for (const CAttribute* a = element.FirstAttribute(); a != nullptr;
         a = element.NextAttribute()) {
        if (a->GetName() == "Name") {
            entry->name = a->GetValue();
        } else if (a->GetName() == "ID") {
            entry->id = a->GetInt();
        }
    }
    const auto fields = FileInfoFields();
    for (CXML* child = element.FirstChild(); child != nullptr; child = element.NextChild()) {
        if (child->Name() == "meta") {
            for (const CAttribute* a = child->FirstAttribute(); a != nullptr;
                 a = child->NextAttribute()) {
                // Table rows without a setter are passed over, and an attribute that matches no
                // row is ignored.
                const auto field = std::find_if(fields.begin(), fields.end(), [&](const auto& f) {
                    return f.apply != nullptr && f.name == a->GetName();
                });
                if (field != fields.end()) {
                    field->apply(*entry, *a);
                }
            }
        } else if (child->Name() == "AddOns" || child->Name() == "Splitter") {
            const bool splitter = child->Name() == "Splitter";
            if (splitter) {
                entry->split = 1;
                entry->hasSelectedChildren = 1;
            }
            for (CXML* part = child->FirstChild(); part != nullptr; part = child->NextChild()) {
                if (part->Name() != (splitter ? "Split" : "AddOn")) {
                    continue;
                }
                if (auto read = ReadFileEntry(*part)) {
                    if (splitter) {
                        // Replaces any device id the part gave itself with 0, the value that
                        // stands for every device.
                        read->deviceId = 0;
                    }
                    read->child = 1;
                    entry->children.push_back(std::move(read));
                }
            }
        }
    }
    // Tested last because the field setters receive the whole entry, so the name is judged as it
    // finally stands.
    if (!IsSafeEntryName(entry->name)) {
        log_.Error(kWizSheetSource, kLineUnsafeName,
                   std::string("The entry '") + entry->name +
                       "' names a file outside the installer's folder; it is skipped\r\n");
        return nullptr;
    }
    return entry;
}

}  // namespace kel::installer
