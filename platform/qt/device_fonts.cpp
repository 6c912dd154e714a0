/*
 * Collects the font files lying directly in the device's font folder, sorts them and registers
 * each with Qt's font database, gathering the family names Qt reports. A missing folder gives an
 * empty list.
 */
#include "platform/qt/device_fonts.h"

#include <QFontDatabase>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

namespace kel::platform {

namespace {

bool IsFontFile(const std::filesystem::path& path) {
    std::string extension = path.extension().string();
    // The character is taken as unsigned because tolower is undefined for negative values other
    // than EOF.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension == ".ttf" || extension == ".ttc" || extension == ".otf";
}

}  // namespace

std::vector<std::string> LoadDeviceFonts(const DeviceRoot& root) {
    std::vector<std::string> families;
    const std::optional<std::filesystem::path> folder = root.FindExisting("\\Windows\\Fonts");
    if (!folder) {
        return families;
    }
    std::vector<std::filesystem::path> files;
    std::error_code error;
    // With the error code passed, a folder that cannot be opened yields no entries instead of
    // throwing.
    for (const auto& entry : std::filesystem::directory_iterator(*folder, error)) {
        if (entry.is_regular_file(error) && IsFontFile(entry.path())) {
            files.push_back(entry.path());
        }
    }
    // Directory order is unspecified; sorting makes the loading order and the returned list
    // repeatable.
    std::sort(files.begin(), files.end());
    for (const std::filesystem::path& file : files) {
        const int id = QFontDatabase::addApplicationFont(QString::fromStdString(file.string()));
        if (id < 0) {
            continue;
        }
        // One file can hold several families, and a family spread over several files is listed
        // once for each.
        for (const QString& family : QFontDatabase::applicationFontFamilies(id)) {
            families.push_back(family.toStdString());
        }
    }
    return families;
}

}  // namespace kel::platform
