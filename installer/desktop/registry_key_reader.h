// What stands for the desktop's registry: the desktop settings file, an INI file that maps a key
// path under a root ("HKEY_LOCAL_MACHINE\SOFTWARE\...") and a value name to a typed value.
//
//   [HKEY_CURRENT_USER\Software\Microsoft\Windows CE Services]
//   DeviceType=REG_SZ:PocketPC
//   @=REG_SZ:/opt/ceappmgr/ceappmgr      ; "@" is the key's default (unnamed) value
//   Count=REG_DWORD:0x10
//
// Key paths and value names are compared without regard to case; the file is UTF-8 and its
// strings are read as the installer's 8-bit text. Lines that are not of this form are skipped.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace kel::installer {

enum class RegistryRoot { kLocalMachine, kCurrentUser };

// Value types, with the numbers the desktop gives them.
enum RegistryType : std::uint32_t {
    kRegNone = 0,
    kRegSz = 1,
    kRegExpandSz = 2,
    kRegDword = 4,
    kRegLink = 6,
};

// The desktop settings file: $KELVORANDER_DESKTOP_SETTINGS, else desktop.ini in
// $XDG_CONFIG_HOME/kelvorander (~/.config/kelvorander when that is not set).
std::filesystem::path DesktopSettingsPath();

// One value read from the desktop settings: its bytes (a string with its terminating NUL, a
// 32-bit number little-endian) and its type.
class RegistryValue {
public:
    RegistryType Type() const { return type_; }
    const std::vector<std::uint8_t>& Data() const { return data_; }
    // The data as text, for the string types; false (and nothing copied) for any other type.
    bool GetString(std::string& out) const;

private:
    friend class RegistryKeyReader;
    std::vector<std::uint8_t> data_;
    RegistryType type_ = kRegNone;
};

class RegistryKeyReader {
public:
    explicit RegistryKeyReader(RegistryRoot root,
                               std::filesystem::path settings = DesktopSettingsPath())
        : root_(root), settings_(std::move(settings)) {}

    // Reads the value (an empty name: the key's default value) under the key path; true when it
    // was there, the value then holding its data and type.
    bool Read(std::string_view keyPath, std::string_view valueName, RegistryValue& value) const;

private:
    RegistryRoot root_;
    std::filesystem::path settings_;
};

}  // namespace kel::installer
