// The version resource of a program file, for the log: the published layout of blocks (each its
// length, value length, type in the 32-bit form, key, padding to 32 bits, value and children) in
// its 32-bit (UTF-16 keys) and its 16-bit (8-bit keys) form. Windows programs carry one in their
// resources; Linux programs carry none, and for them Load answers false.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kel::installer {

// The language of the user, as the desktop numbers languages (low 10 bits the primary
// language, the rest the sub-language): from LC_ALL, LC_MESSAGES or LANG; English (0x0409) for
// "C", "POSIX" and anything unknown.
std::uint16_t UserDefaultLanguage();

class VersionInfoReader {
public:
    // An empty path: the installer's own program file.
    explicit VersionInfoReader(std::filesystem::path path,
                               std::uint16_t userLanguage = UserDefaultLanguage());

    // Reads the file's resource: true when the resource, its fixed information and the strings
    // were read.
    bool Load();
    // The same from the bytes of a version resource.
    bool LoadResource(std::span<const std::uint8_t> resource);

    // A string of the chosen table; empty and false when it is missing.
    bool GetString(std::string_view name, std::string& value) const;

    // "%u.%u.%u.%u", most significant word first.
    std::string FileVersionText() const;
    std::string ProductVersionText() const;
    const std::string& CompanyName() const { return companyName_; }
    const std::string& FileDescription() const { return fileDescription_; }
    const std::string& LegalCopyright() const { return legalCopyright_; }
    const std::string& ProductName() const { return productName_; }
    // The chosen table: language in the low half, code page in the high half; its key.
    std::uint32_t Translation() const { return translation_; }
    const std::string& TableKey() const { return tableKey_; }

    std::uint32_t FileFlags() const { return flags_; }
    std::uint32_t FileOs() const { return os_; }
    std::uint32_t FileType() const { return type_; }
    std::uint32_t FileSubtype() const { return subtype_; }

    // The limits of the walk; a block longer than its limit ends it.
    static constexpr std::size_t kMaxRootBytes = 50000;
    static constexpr std::size_t kMaxRootChildren = 100;
    static constexpr std::size_t kMaxRootChildBytes = 40000;
    static constexpr std::size_t kMaxStringTables = 200;
    static constexpr std::size_t kMaxStringTableBytes = 30000;
    static constexpr std::size_t kMaxStrings = 500;
    static constexpr std::size_t kMaxStringBytes = 10000;
    static constexpr std::size_t kMaxVarChildren = 100;
    static constexpr std::size_t kMaxVarBytes = 10000;
    static constexpr std::size_t kMaxTranslations = 100;

private:
    struct StringEntry {
        std::string table;
        std::string name;
        std::string value;
    };
    struct Block;

    void Walk(std::span<const std::uint8_t> resource);
    void WalkStringFileInfo(std::span<const std::uint8_t> resource, const Block& block);
    void WalkVarFileInfo(std::span<const std::uint8_t> resource, const Block& block);
    bool ReadFixedInformation();
    void ChooseTranslation();
    void Reset();

    std::filesystem::path path_;
    std::uint16_t userLanguage_;
    bool wide_ = false;  // the 32-bit form
    std::vector<StringEntry> strings_;
    std::vector<std::uint32_t> translations_;  // language low, code page high
    std::string firstTable_;
    std::vector<std::uint8_t> fixed_;
    std::array<std::uint16_t, 4> fileVersion_{};
    std::array<std::uint16_t, 4> productVersion_{};
    std::uint32_t flags_ = 0, os_ = 0, type_ = 0, subtype_ = 0;
    std::uint32_t translation_ = 0;
    std::string tableKey_;
    std::string companyName_, fileDescription_, legalCopyright_, productName_;
};

// The installer's own version, which is a constant of the build.
class ModuleVersionInfo {
public:
    std::string ProductVersion() const;
};

// The version resource among a Windows program's resources (its bytes), or empty when the file
// is no such program or has none.
std::vector<std::uint8_t> FindVersionResource(const std::filesystem::path& program);

}  // namespace kel::installer
