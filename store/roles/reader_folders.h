// ReaderFolders: the folders and library rules the settings give: where modules and the user's
// files are, where new modules come from, and how the library's tabs pick their documents. The
// defaults are those of a reader without settings.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kel {

class DocumentRef;

class ReaderFolders {
public:
    static constexpr std::string_view kDefaultDataFolder = "\\My Documents\\Bible\\";
    static constexpr std::string_view kDefaultDownloadAddress =
        "https://kelvorander.example/modules";

    virtual ~ReaderFolders() = default;

    // The module folder the user chose (the DbDir setting); maybe empty.
    virtual std::string DatabaseDir() const { return std::string(); }
    // The user's data folder, ending in '\'.
    virtual std::string DataFolder() const { return std::string(kDefaultDataFolder); }
    // The address that error texts about missing modules point to.
    virtual std::string DownloadAddress() const { return std::string(kDefaultDownloadAddress); }

    // The first tab rule whose include mask shares a bit with the category and whose exclude
    // mask shares none; null when there is none.
    virtual DocumentRef* FindTabForCategory(std::uint32_t) { return nullptr; }
    // The installed home-screen module of the multimedia line that suits the screen; empty when
    // none is installed.
    virtual std::string FindHomeScreenFile() const { return std::string(); }
};

}  // namespace kel
