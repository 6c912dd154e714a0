/*
 * Tests the version reader on resources built byte by byte, so no real program is needed.
 * ResourceWriter nests blocks into a version resource in the wide or the 8-bit form, and Program
 * wraps such a resource in a minimal Windows executable. The tests feed the bytes to LoadResource
 * directly, or write the program to a temporary folder and go through FindVersionResource and
 * Load. They cover the choice of a language table, damaged or cut input, and the user's language
 * taken from the locale.
 */
#include "installer/desktop/version_info_reader.h"

#include <gtest/gtest.h>

#include <fstream>

#include "installer/build_settings.h"
#include "platform/testing/temp_device_root.h"

namespace kel::installer {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Lowest byte first, as the file formats have it; bits above the sixteenth are dropped.
void Put16(Bytes& out, std::size_t value) {
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}
void Put32(Bytes& out, std::uint32_t value) {
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}
// Pads to a multiple of four counted from the start of this buffer. Blocks are themselves placed
// at such multiples, so the alignment still holds once they are nested.
void Pad(Bytes& out) {
    while (out.size() % 4 != 0) {
        out.push_back(0);
    }
}

// Version-resource blocks as the published layout has them, in either form.
struct ResourceWriter {
    // True writes UTF-16 keys and strings and a type word in the header; false writes 8-bit text
    // and leaves that word out.
    bool wide = true;

    // A block is its length, the length of its value, the type word (wide form only), the key with
    // its NUL, padding, the value and then the children. valueLength is passed separately because
    // strings count characters while binary values count bytes.
    Bytes Block(std::string_view key, const Bytes& value, std::size_t valueLength, bool text,
                const std::vector<Bytes>& children) const {
        Bytes out;
        // Holds the place of the block's length, which is known only at the end and is written
        // over these two bytes.
        Put16(out, 0);
        Put16(out, valueLength);
        if (wide) {
            Put16(out, text ? 1 : 0);
            for (const char c : key) {
                // The cast keeps a character above 0x7F from being sign-extended into a wrong
                // UTF-16 unit.
                Put16(out, static_cast<unsigned char>(c));
            }
            Put16(out, 0);
        } else {
            out.insert(out.end(), key.begin(), key.end());
            out.push_back(0);
        }
        Pad(out);
        out.insert(out.end(), value.begin(), value.end());
        for (const Bytes& child : children) {
            // The padding goes before each child and not after the last, so the stored length ends
            // with the real data.
            Pad(out);
            out.insert(out.end(), child.begin(), child.end());
        }
        out[0] = static_cast<std::uint8_t>(out.size());
        out[1] = static_cast<std::uint8_t>(out.size() >> 8);
        return out;
    }
    Bytes String(std::string_view name, std::string_view value) const {
        Bytes bytes;
        for (const char c : value) {
            if (wide) {
                Put16(bytes, static_cast<unsigned char>(c));
            } else {
                bytes.push_back(static_cast<std::uint8_t>(c));
            }
        }
        wide ? Put16(bytes, 0) : bytes.push_back(0);
        // The length counts the terminator and is in characters, so in the wide form it is half
        // the bytes stored.
        return Block(name, bytes, value.size() + 1, true, {});
    }
    Bytes Table(std::string_view key, std::string_view company) const {
        return Block(key, {}, 0, true,
                     {String("CompanyName", company), String("FileDescription", "The tool"),
                      String("FileVersion", "1.2.3.4"), String("ProductName", "Tool")});
    }
    Bytes Resource(const std::vector<Bytes>& tables,
                   const std::vector<std::uint32_t>& langs) const {
        Bytes fixed;
        for (const std::uint32_t word : {0xFEEF04BDu, 0x10000u, 0x10002u, 0x30004u, 0x50006u,
                                         0x70008u, 0x3Fu, 0x2u, 0x40004u, 0x1u, 0x0u, 0u, 0u}) {
            Put32(fixed, word);
        }
        Bytes translation;
        for (const std::uint32_t lang : langs) {
            Put32(translation, lang);
        }
        return Block("VS_VERSION_INFO", fixed, fixed.size(), false,
                     {Block("StringFileInfo", {}, 0, true, tables),
                      Block("VarFileInfo", {}, 0, true,
                            {Block("Translation", translation, translation.size(), false, {})})});
    }
};

// A table's key has the halves the other way round: 0x04B00409 belongs to the table "040904B0".
constexpr std::uint32_t kEnglish = 0x04B00409;  // code page high, language low
constexpr std::uint32_t kFrench = 0x04B0040C;

TEST(VersionInfoReaderTest, ReadsTheFixedInformationAndTheUsersTable) {
    const ResourceWriter writer;
    const Bytes resource = writer.Resource(
        {writer.Table("040904B0", "English Co"), writer.Table("040C04B0", "Societe")},
        {kEnglish, kFrench});
    // The second argument is the user's language, given here so that the result does not depend on
    // the machine's locale.
    VersionInfoReader french("", 0x040C);
    ASSERT_TRUE(french.LoadResource(resource));
    EXPECT_EQ(french.CompanyName(), "Societe");
    EXPECT_EQ(french.TableKey(), "040C04B0");
    EXPECT_EQ(french.FileVersionText(), "1.2.3.4");
    EXPECT_EQ(french.ProductVersionText(), "5.6.7.8");
    EXPECT_EQ(french.FileOs(), 0x40004u);
    EXPECT_EQ(french.FileDescription(), "The tool");
    EXPECT_EQ(french.ProductName(), "Tool");

    // A Canadian French desktop takes the first table of its primary language; German, none of
    // its own, takes the English one; without such an entry the first.
    VersionInfoReader canadian("", 0x0C0C);
    // The low ten bits of a language are its primary language: 0x0C0C and 0x040C both give 0x0C,
    // so the French table fits.
    ASSERT_TRUE(canadian.LoadResource(resource));
    EXPECT_EQ(canadian.CompanyName(), "Societe");
    VersionInfoReader german("", 0x0407);
    ASSERT_TRUE(german.LoadResource(resource));
    EXPECT_EQ(german.CompanyName(), "English Co");
    const Bytes frenchOnly = writer.Resource({writer.Table("040C04B0", "Societe")}, {kFrench});
    // The same reader is loaded a second time; the new resource replaces what it held.
    ASSERT_TRUE(german.LoadResource(frenchOnly));
    EXPECT_EQ(german.CompanyName(), "Societe");
}

TEST(VersionInfoReaderTest, ReadsThe16BitFormAndFallsBackToTheFirstTable) {
    ResourceWriter writer;
    // Must be set before the resource is built. The reader is not told the form and has to find it
    // out from the bytes.
    writer.wide = false;
    // The translation list names a table the resource lacks: the first table is read.
    const Bytes resource = writer.Resource({writer.Table("041D04E4", "Svensk")}, {kEnglish});
    VersionInfoReader reader("", 0x0409);
    ASSERT_TRUE(reader.LoadResource(resource));
    EXPECT_EQ(reader.CompanyName(), "Svensk");
    EXPECT_EQ(reader.TableKey(), "041D04E4");
    // The translation is that of the table really read, 041D and 04E4 with the halves swapped, not
    // the English entry of the list.
    EXPECT_EQ(reader.Translation(), 0x04E4041Du);
    std::string value;
    EXPECT_TRUE(reader.GetString("FileVersion", value));
    EXPECT_EQ(value, "1.2.3.4");
    EXPECT_FALSE(reader.GetString("Missing", value));
}

TEST(VersionInfoReaderTest, RefusesWhatIsNoVersionResourceAndStopsAtLimits) {
    const ResourceWriter writer;
    VersionInfoReader reader("", 0x0409);
    EXPECT_FALSE(reader.LoadResource({}));
    // The value has the right size of 52 bytes, so only the wrong key can be the reason for the
    // refusal.
    Bytes wrongRoot = writer.Block("VS_OTHER", Bytes(52, 0), 52, false, {});
    EXPECT_FALSE(reader.LoadResource(wrongRoot));
    // A string longer than its limit ends the walk: the fixed information stays, its table's
    // strings do not.
    const Bytes resource =
        writer.Resource({writer.Block("040904B0", {}, 0, true,
                                      {writer.String("CompanyName", std::string(5100, 'x'))})},
                        {kEnglish});
    // Loading still succeeds, because the fixed information was read before the walk reached the
    // long string.
    ASSERT_TRUE(reader.LoadResource(resource));
    EXPECT_EQ(reader.CompanyName(), "");
    EXPECT_EQ(reader.FileVersionText(), "1.2.3.4");
    // A truncated resource: blocks that run past its end are not read.
    const Bytes whole = writer.Resource({writer.Table("040904B0", "Co")}, {kEnglish});
    // Three bytes end inside the header. Forty are the header, the key and its padding (6 + 32 +
    // 2), so the fixed information is missing entirely. The last size is one byte short of the
    // length the root block states.
    for (std::size_t size : {std::size_t{3}, std::size_t{40}, whole.size() - 1}) {
        EXPECT_FALSE(reader.LoadResource(std::span(whole).first(size))) << size;
    }
}

// A Windows program of one resource section holding the version resource.
Bytes Program(const Bytes& resource) {
    // The headers take 64 + 24 + 224 + 40 = 352 bytes, which fit into these 512; the section's
    // data follows at 0x200.
    Bytes file(0x200, 0);
    file[0] = 'M';
    file[1] = 'Z';
    // The field at 0x3C says where the PE header starts, here right behind the 64 bytes of the DOS
    // header.
    file[0x3C] = 64;
    Bytes pe = {'P', 'E', 0, 0};
    Put16(pe, 0x14C);
    Put16(pe, 1);  // one section
    Put32(pe, 0);
    Put32(pe, 0);
    Put32(pe, 0);
    // The size of the optional header, which has to agree with the 224 bytes built below, because
    // the section table is found by it.
    Put16(pe, 224);
    Put16(pe, 0x102);
    Bytes optional(224, 0);
    // 0x10B marks the 32-bit form, and the offsets 92 and 96 used below belong to that form.
    optional[0] = 0x0B;
    optional[1] = 0x01;
    optional[92] = 16;  // data directories
    const std::uint32_t rva = 0x1000;
    // The resource lies behind three directories of 24 bytes each and one data entry of 16: 72 +
    // 16 = 88, or 0x58.
    const std::size_t tree = 0x58;
    const std::uint32_t dataSize = static_cast<std::uint32_t>(tree + resource.size());
    Bytes dirs;
    Put32(dirs, rva);
    Put32(dirs, dataSize);
    // The directories start at 96 with 8 bytes each; resources are the third, hence 16 further on.
    std::copy(dirs.begin(), dirs.end(), optional.begin() + 96 + 16);
    Bytes section(40, 0);
    std::copy_n(".rsrc", 5, section.begin());
    // In order: size in memory, address in memory, size in the file and offset in the file, which
    // follow the section's 8-byte name.
    Bytes fields;
    Put32(fields, dataSize);
    Put32(fields, rva);
    Put32(fields, dataSize);
    Put32(fields, 0x200);
    std::copy(fields.begin(), fields.end(), section.begin() + 8);
    std::copy(pe.begin(), pe.end(), file.begin() + 64);
    std::copy(optional.begin(), optional.end(), file.begin() + 64 + 24);
    std::copy(section.begin(), section.end(), file.begin() + 64 + 24 + 224);
    Bytes rsrc;
    // One directory with a single numbered entry: 12 bytes of header fields, the counts of named
    // (0) and numbered (1) entries, then the entry itself.
    const auto directory = [&rsrc](std::uint32_t id, std::uint32_t offset) {
        for (int i = 0; i < 3; ++i) {
            Put32(rsrc, 0);
        }
        Put16(rsrc, 0);
        Put16(rsrc, 1);
        Put32(rsrc, id);
        Put32(rsrc, offset);
    };
    // The levels are type, name and language; type 16 is the version resource. The high bit marks
    // an offset that leads to another directory, at 0x18 and 0x30. The language entry lacks it and
    // so leads to the data entry at 0x48.
    directory(16, 0x80000018);
    directory(1, 0x80000030);
    directory(0x409, 0x48);
    // The data entry holds an address in memory, not an offset in the section. The reader has to
    // map 0x1058 back through the section table to 0x258 in the file.
    Put32(rsrc, static_cast<std::uint32_t>(rva + tree));
    Put32(rsrc, static_cast<std::uint32_t>(resource.size()));
    Put32(rsrc, 0);
    Put32(rsrc, 0);
    rsrc.insert(rsrc.end(), resource.begin(), resource.end());
    file.insert(file.end(), rsrc.begin(), rsrc.end());
    return file;
}

TEST(VersionInfoReaderTest, FindsTheResourceOfAWindowsProgramAndNoneInALinuxOne) {
    platform::TempDeviceRoot folder;
    const ResourceWriter writer;
    const Bytes resource = writer.Resource({writer.Table("040904B0", "Maker")}, {kEnglish});
    const Bytes program = Program(resource);
    folder.WriteFile("CEAPPMGR.EXE", std::string(program.begin(), program.end()));
    // The bytes found must be exactly those put in, without the headers or the directory tree.
    EXPECT_EQ(FindVersionResource(folder.HostPath("CEAPPMGR.EXE")), resource);
    VersionInfoReader windows(folder.HostPath("CEAPPMGR.EXE"), 0x0409);
    ASSERT_TRUE(windows.Load());
    EXPECT_EQ(windows.CompanyName(), "Maker");

    // Every cut of the program is refused or read whole, never read past its end.
    for (std::size_t size = 0; size < program.size(); size += 7) {
        folder.WriteFile("cut.exe",
                         std::string(program.begin(), program.begin() + static_cast<long>(size)));
        // The loop stops below the full size, so each cut lacks at least the last byte of the
        // resource and nothing may be found.
        const Bytes found = FindVersionResource(folder.HostPath("cut.exe"));
        EXPECT_TRUE(found.empty()) << size;
    }

    VersionInfoReader own("", 0x0409);  // this test program: no resource
    EXPECT_FALSE(own.Load());
    EXPECT_EQ(own.CompanyName(), "");
    // After a failed load the getters still answer, with empty text and a version of zeros.
    EXPECT_EQ(own.FileVersionText(), "0.0.0.0");
    VersionInfoReader missing(folder.HostPath("none.exe"), 0x0409);
    EXPECT_FALSE(missing.Load());
    EXPECT_EQ(ModuleVersionInfo().ProductVersion(), build::kVersion);
}

// LC_ALL and LC_MESSAGES are cleared first, because they come before LANG and would hide it.
TEST(VersionInfoReaderTest, TheUsersLanguageComesFromTheLocale) {
    ::unsetenv("LC_ALL");
    ::unsetenv("LC_MESSAGES");
    ::setenv("LANG", "fr_FR.UTF-8", 1);
    EXPECT_EQ(UserDefaultLanguage(), 0x040C);
    ::setenv("LC_ALL", "C", 1);
    // LC_ALL now outranks the French LANG, which is still set, and the "C" locale counts as US
    // English.
    EXPECT_EQ(UserDefaultLanguage(), 0x0409);
    ::setenv("LC_ALL", "de", 1);
    // A language without a country gets its default variant, here 0x0407 for German.
    EXPECT_EQ(UserDefaultLanguage(), 0x0407);
}

}  // namespace
}  // namespace kel::installer
