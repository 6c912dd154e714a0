/*
 * Checks an address and passes it to the process's opener. OpenAddress tests before it calls, so
 * an opener reached that way sees only accepted addresses. The set opener is a plain pointer,
 * neither owned nor locked.
 */
#include "platform/address_opener.h"

#include <array>
#include <vector>

#include "platform/process.h"

namespace kel::platform {
namespace {

AddressOpener* gOpener = nullptr;

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) {
        return false;
    }
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
        if (c != prefix[i]) {
            return false;
        }
    }
    return true;
}

}  // namespace

bool IsOpenableAddress(std::string_view address) {
    constexpr std::array<std::string_view, 3> kSchemes = {"http://", "https://", "mailto:"};
    bool known = false;
    for (std::string_view scheme : kSchemes) {
        // The scheme alone is not enough: "mailto:" is refused and "mailto:a" goes on to the
        // character check.
        if (StartsWithNoCase(address, scheme) && address.size() > scheme.size()) {
            known = true;
        }
    }
    if (!known) {
        return false;
    }
    for (const char c : address) {
        // Where char is signed, a byte such as 0xC3 would be negative and count as a control
        // character; unsigned, it passes.
        const auto byte = static_cast<unsigned char>(c);
        // Blanks and quotes never belong in an address; control characters could end a line.
        if (byte <= 0x20 || byte == 0x7F || c == '"' || c == '\'' || c == '`') {
            return false;
        }
    }
    return true;
}

bool DesktopAddressOpener::Open(std::string_view address) {
    int error = 0;
    // The child is left to run: the desktop's opener hands the address on and ends.
    ChildProcess child = ChildProcess::Start({program_, std::string(address)}, error);
    return child.Running();
}

AddressOpener& CurrentAddressOpener() {
    static DesktopAddressOpener desktop;
    return gOpener != nullptr ? *gOpener : desktop;
}

void SetAddressOpener(AddressOpener* opener) { gOpener = opener; }

bool OpenAddress(std::string_view address) {
    return IsOpenableAddress(address) && CurrentAddressOpener().Open(address);
}

}  // namespace kel::platform
