// Opening a web or mail address in the desktop's own program for it. Only http, https and mailto
// addresses are opened, and only through an argument list (the opener program, then the address
// as one argument), never through a shell, so no text of an address is taken as a command. One
// opener serves the process; tests set a recording one.
#pragma once

#include <string>
#include <string_view>
#include <utility>

namespace kel::platform {

// An address the reader opens: it starts with "http://", "https://" or "mailto:" (any case),
// holds something after that, and has no control character, blank or quote in it.
bool IsOpenableAddress(std::string_view address);

class AddressOpener {
public:
    virtual ~AddressOpener() = default;
    // Opens an address IsOpenableAddress accepts; false when it could not be handed on.
    virtual bool Open(std::string_view address) = 0;
};

// Hands the address to the desktop's opener program ("xdg-open" on the PATH), without waiting.
class DesktopAddressOpener final : public AddressOpener {
public:
    explicit DesktopAddressOpener(std::string program = "xdg-open") : program_(std::move(program)) {}
    bool Open(std::string_view address) override;

private:
    std::string program_;
};

// The opener of the process; a DesktopAddressOpener until one is set. The caller keeps the
// opener alive while it is set; null restores the desktop one.
AddressOpener& CurrentAddressOpener();
void SetAddressOpener(AddressOpener* opener);

// Opens the address through the current opener when it is openable; false when it is refused
// or could not be handed on.
bool OpenAddress(std::string_view address);

}  // namespace kel::platform
