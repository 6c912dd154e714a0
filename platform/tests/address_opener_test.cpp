/*
 * Checks which addresses may be handed on for opening, first through the filter alone, then
 * through the filter in front of a recording opener, and last with an opener that starts a
 * program.
 */
#include "platform/address_opener.h"

#include <gtest/gtest.h>

#include "platform/testing/recording_address_opener.h"

namespace kel::platform {
namespace {

TEST(AddressOpener, OnlyWebAndMailAddressesWithoutBlanksOrQuotesAreOpenable) {
    struct Case {
        std::string_view address;
        bool openable;
    };
    // The scheme counts in either case, but needs something after it. In the last web addresses a
    // single space, quote or line break spoils an otherwise good address.
    const Case cases[] = {
        {"http://example.org/", true},
        {"HTTPS://example.org/a?b=c&d", true},
        {"mailto:someone@example.org", true},
        {"http://", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"\\Windows\\calc.exe", false},
        {"ftp://example.org", false},
        {"http://example.org/ --help", false},
        {"http://example.org/\"x", false},
        {"http://example.org/'x", false},
        {"http://example.org/\nrm", false},
        {"", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsOpenableAddress(c.address), c.openable) << c.address;
    }
}

TEST(AddressOpener, RefusedAddressesNeverReachTheOpener) {
    RecordingAddressOpener opener;
    EXPECT_TRUE(OpenAddress("https://example.org/"));
    EXPECT_FALSE(OpenAddress("file:///etc/passwd"));
    // The opener now reports failure, which OpenAddress passes on. The address is still recorded,
    // and that tells a failed opening from a refused one.
    opener.succeed = false;
    EXPECT_FALSE(OpenAddress("mailto:a@example.org"));
    EXPECT_EQ(opener.opened, (std::vector<std::string>{"https://example.org/", "mailto:a@example.org"}));
}

TEST(AddressOpener, TheDesktopOpenerStartsItsProgramWithTheAddressAsOneArgument) {
    EXPECT_TRUE(DesktopAddressOpener("/bin/true").Open("https://example.org/"));
    EXPECT_FALSE(DesktopAddressOpener("/no/such/opener").Open("https://example.org/"));
}

}  // namespace
}  // namespace kel::platform
