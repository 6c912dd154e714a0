/*
 * Finds the version resource inside a Windows program file and turns its tree of blocks into
 * version numbers, a chosen language table and a few named strings. Load gets the bytes from
 * FindVersionResource and hands them to LoadResource, which flattens the tree into lists, checks
 * the fixed information, picks a translation and only then looks up strings, because GetString
 * filters by the chosen table's key. The small readers of numbers check no bounds, so their
 * callers must prove them first. A malformed block stops the walk of the part it lies in, while
 * what was gathered before it is kept.
 */
#include "installer/desktop/version_info_reader.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <system_error>

#include "installer/build_settings.h"
#include "installer/desktop/installer_strings.h"
#include "platform/code_page.h"

namespace kel::installer {
namespace {

namespace fs = std::filesystem;

// A version resource is at most as long as its root block's 16-bit length can say.
constexpr std::uint32_t kMaxVersionResourceBytes = 0x10000;

// Little-endian whatever the host's order: the bytes BD 04 give 0x04BD. The caller must know that
// at + 1 lies inside the span.
std::uint16_t U16(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

// The low word comes first. Each half is widened to unsigned before the shift, since a high word
// such as 0xFEEF shifted as a signed int would overflow.
std::uint32_t U32(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::uint32_t>(U16(bytes, at)) |
           static_cast<std::uint32_t>(U16(bytes, at + 2)) << 16;
}

// Rounds an offset up to a multiple of four: 38 becomes 40 and 40 stays. Offsets count from the
// start of the resource, so the padding does too.
std::size_t Align4(std::size_t at) { return (at + 3) & ~std::size_t{3}; }

// Builds a string table's key, filling the digits from the right: language 0x0409 and code page
// 0x04B0 give "040904B0".
std::string Hex8(std::uint16_t high, std::uint16_t low) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text(8, '0');
    const std::uint32_t value = static_cast<std::uint32_t>(high) << 16 | low;
    for (int i = 0; i < 8; ++i) {
        text[static_cast<std::size_t>(7 - i)] = kDigits[(value >> (4 * i)) & 15];
    }
    return text;
}

// Matched against the part of a locale name before its region, so a code stands here without one;
// "nb" and "no" share a number.
struct LanguageCode {
    std::string_view code;
    std::uint16_t primary;
};
// The primary language numbers of the desktop for the languages of locale names.
constexpr LanguageCode kLanguages[] = {
    {"ar", 0x01}, {"bg", 0x02}, {"ca", 0x03}, {"zh", 0x04}, {"cs", 0x05}, {"da", 0x06},
    {"de", 0x07}, {"el", 0x08}, {"en", 0x09}, {"es", 0x0A}, {"fi", 0x0B}, {"fr", 0x0C},
    {"he", 0x0D}, {"hu", 0x0E}, {"is", 0x0F}, {"it", 0x10}, {"ja", 0x11}, {"ko", 0x12},
    {"nl", 0x13}, {"nb", 0x14}, {"no", 0x14}, {"pl", 0x15}, {"pt", 0x16}, {"ro", 0x18},
    {"ru", 0x19}, {"hr", 0x1A}, {"sk", 0x1B}, {"sv", 0x1D}, {"tr", 0x1F}, {"uk", 0x22},
};

}  // namespace

// The region of the locale is dropped: "de_AT.UTF-8" is cut to "de", found as 0x07 and answered as
// 0x0407, with sub-language 1 in the bits above the low ten.
std::uint16_t UserDefaultLanguage() {
    constexpr std::uint16_t kEnglishUs = 0x0409;
    const char* locale = nullptr;
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        // An empty variable counts as unset, so an empty LC_ALL does not hide a LANG that names a
        // language.
        if (const char* value = std::getenv(name); value != nullptr && *value != '\0') {
            locale = value;
            break;
        }
    }
    if (locale == nullptr) {
        return kEnglishUs;
    }
    const std::string_view text(locale);
    // Without a separator the search gives npos and substr keeps the whole text, so a bare "fr" is
    // found as well.
    const std::string_view code = text.substr(0, text.find_first_of("_.@"));
    for (const LanguageCode& language : kLanguages) {
        if (language.code == code) {
            return static_cast<std::uint16_t>(1 << 10 | language.primary);  // the default region
        }
    }
    return kEnglishUs;
}

// One block of the resource: where it lies, its key and where its value and children are.
struct VersionInfoReader::Block {
    // The offsets of a block count from the start of the resource, not from the block, so they can
    // index the span directly.
    std::size_t start = 0;
    std::size_t end = 0;  // start + length
    std::string key;
    std::size_t valueStart = 0;
    // In bytes for both forms and cut to the block's end, so a reader of the value needs no
    // further check against the span.
    std::size_t valueBytes = 0;
    bool text = false;
    std::size_t childrenStart = 0;
};

namespace {

// The block at start, which must end by limit and be at most maxBytes long.
template <typename Block>
std::optional<Block> ReadBlock(std::span<const std::uint8_t> res, std::size_t start,
                               std::size_t limit, std::size_t maxBytes, bool wide) {
    // The 16-bit form has no type word, so its key starts two bytes earlier.
    const std::size_t header = wide ? 6 : 4;
    if (start + header > limit) {
        return std::nullopt;
    }
    Block block;
    block.start = start;
    const std::size_t length = U16(res, start);
    const std::size_t valueLength = U16(res, start + 2);
    // A length below the header size is refused, zero included: the sibling loops step by this
    // length and would otherwise stay on the same block.
    if (length < header || length > maxBytes || start + length > limit) {
        return std::nullopt;
    }
    block.end = start + length;
    block.text = !wide || U16(res, start + 4) == 1;
    std::size_t at = start + header;
    if (wide) {
        std::u16string key;
        // A key without a terminator runs to the block's end; the step past the missing zero is
        // then undone by the clamp below, which leaves an empty value.
        while (at + 2 <= block.end && U16(res, at) != 0) {
            key += static_cast<char16_t>(U16(res, at));
            at += 2;
        }
        at += 2;
        block.key = platform::WideToChar(key, key.size());
    } else {
        while (at < block.end && res[at] != 0) {
            block.key += static_cast<char>(res[at++]);
        }
        at += 1;
    }
    // For a root in the 32-bit form: 6 header bytes, 15 characters of "VS_VERSION_INFO" and the
    // terminator end at 6 + 30 + 2 = 38, so the value starts at 40.
    block.valueStart = std::min(Align4(at), block.end);
    // The 32-bit form counts a text value in characters, the 16-bit form in bytes.
    const std::size_t valueBytes = wide && block.text ? 2 * valueLength : valueLength;
    // A value length that claims more than the block holds is cut, not refused, so the block's key
    // and remaining bytes stay usable.
    block.valueBytes = std::min(valueBytes, block.end - block.valueStart);
    block.childrenStart = std::min(Align4(block.valueStart + block.valueBytes), block.end);
    return block;
}

}  // namespace

VersionInfoReader::VersionInfoReader(fs::path path, std::uint16_t userLanguage)
    : path_(std::move(path)), userLanguage_(userLanguage) {}

// Clears every result but keeps the path and the user's language, so one reader can load again.
// After a failed load the version numbers and named strings are zero or empty, which lets a caller
// log them without testing the answer.
void VersionInfoReader::Reset() {
    strings_.clear();
    translations_.clear();
    firstTable_.clear();
    fixed_.clear();
    fileVersion_ = {};
    productVersion_ = {};
    flags_ = os_ = type_ = subtype_ = 0;
    translation_ = 0;
    tableKey_.clear();
    companyName_.clear();
    fileDescription_.clear();
    legalCopyright_.clear();
    productName_.clear();
}

// With no path it follows the link to the running program. The error code overloads turn a missing
// or unreadable file into false instead of an exception.
bool VersionInfoReader::Load() {
    Reset();
    std::error_code ec;
    const fs::path program = path_.empty() ? fs::read_symlink("/proc/self/exe", ec) : path_;
    if (program.empty() || !fs::is_regular_file(program, ec)) {
        return false;
    }
    const std::vector<std::uint8_t> resource = FindVersionResource(program);
    return !resource.empty() && LoadResource(resource);
}

// Only the fixed information decides the answer once there are bytes; a missing name leaves its
// field empty. The reset is repeated here because callers can come straight to this method.
bool VersionInfoReader::LoadResource(std::span<const std::uint8_t> resource) {
    Reset();
    if (resource.empty()) {
        return false;
    }
    Walk(resource);
    if (!ReadFixedInformation()) {
        return false;
    }
    ChooseTranslation();
    GetString("CompanyName", companyName_);
    GetString("FileDescription", fileDescription_);
    GetString("LegalCopyright", legalCopyright_);
    GetString("ProductName", productName_);
    return true;
}

// Sets wide_ before the first block is read, since the nested walks read theirs by it. In the
// 16-bit form the key starts at byte 4, so byte 6 holds "_" and the test fails.
void VersionInfoReader::Walk(std::span<const std::uint8_t> res) {
    // The 32-bit form has its key's first character, the "V", at byte 6.
    wide_ = res.size() > 7 && res[6] == 'V' && res[7] == 0;
    const auto root = ReadBlock<Block>(res, 0, res.size(), kMaxRootBytes, wide_);
    if (!root || root->key != "VS_VERSION_INFO") {
        return;
    }
    // Copied because the span is not kept; its size and signature are checked later by
    // ReadFixedInformation.
    fixed_.assign(res.begin() + static_cast<std::ptrdiff_t>(root->valueStart),
                  res.begin() + static_cast<std::ptrdiff_t>(root->valueStart + root->valueBytes));
    std::size_t at = root->childrenStart;
    for (std::size_t n = 0; n < kMaxRootChildren && at < root->end; ++n) {
        const auto child = ReadBlock<Block>(res, at, root->end, kMaxRootChildBytes, wide_);
        if (!child) {
            return;
        }
        if (child->key == "StringFileInfo") {
            WalkStringFileInfo(res, *child);
        } else if (child->key == "VarFileInfo") {
            WalkVarFileInfo(res, *child);
        }
        // The padding between siblings is not part of a block's length: a child that ends at 0x5B
        // is followed by one at 0x5C.
        at = Align4(child->end);
    }
}

// Flattens two levels, tables and their strings, into entries that each carry their table's key.
// Duplicates are all kept, and GetString answers the first.
void VersionInfoReader::WalkStringFileInfo(std::span<const std::uint8_t> res, const Block& info) {
    std::size_t at = info.childrenStart;
    for (std::size_t t = 0; t < kMaxStringTables && at < info.end; ++t) {
        const auto table = ReadBlock<Block>(res, at, info.end, kMaxStringTableBytes, wide_);
        if (!table) {
            return;
        }
        // Remembered for ChooseTranslation, which falls back on it when the translation list does
        // not lead to a usable table.
        if (firstTable_.empty()) {
            firstTable_ = table->key;
        }
        std::size_t s = table->childrenStart;
        for (std::size_t n = 0; n < kMaxStrings && s < table->end; ++n) {
            const auto entry = ReadBlock<Block>(res, s, table->end, kMaxStringBytes, wide_);
            // An unreadable string ends this table and leaves the tables after it unread; strings
            // stored so far remain.
            if (!entry) {
                return;
            }
            std::string value;
            if (wide_) {
                std::u16string text;
                // The bound ignores an odd last byte, and the text stops at its first zero, so a
                // counted terminator or padding does not get into the value.
                for (std::size_t i = 0; i + 1 < entry->valueBytes; i += 2) {
                    const char16_t c = static_cast<char16_t>(U16(res, entry->valueStart + i));
                    if (c == 0) {
                        break;
                    }
                    text += c;
                }
                value = platform::WideToChar(text, text.size());
            } else {
                for (std::size_t i = 0; i < entry->valueBytes; ++i) {
                    const char c = static_cast<char>(res[entry->valueStart + i]);
                    if (c == 0) {
                        break;
                    }
                    value += c;
                }
            }
            strings_.push_back({table->key, entry->key, std::move(value)});
            s = Align4(entry->end);
        }
        at = Align4(table->end);
    }
}

// Each translation is four bytes with the language first: 09 04 B0 04 is stored as 0x04B00409. An
// incomplete last one is ignored, and the limit holds over all the "Translation" blocks together.
void VersionInfoReader::WalkVarFileInfo(std::span<const std::uint8_t> res, const Block& info) {
    std::size_t at = info.childrenStart;
    for (std::size_t n = 0; n < kMaxVarChildren && at < info.end; ++n) {
        const auto var = ReadBlock<Block>(res, at, info.end, kMaxVarBytes, wide_);
        if (!var) {
            return;
        }
        if (var->key == "Translation") {
            for (std::size_t i = 0;
                 i + 4 <= var->valueBytes && translations_.size() < kMaxTranslations; i += 4) {
                translations_.push_back(U32(res, var->valueStart + i));
            }
        }
        at = Align4(var->end);
    }
}

// Gates the whole load: without 52 bytes and the signature no version number is taken from the
// resource.
bool VersionInfoReader::ReadFixedInformation() {
    constexpr std::uint32_t kSignature = 0xFEEF04BD;
    constexpr std::size_t kFixedBytes = 52;
    if (fixed_.size() < kFixedBytes || U32(fixed_, 0) != kSignature) {
        return false;
    }
    // A version is two 32-bit numbers, the more significant first, each little-endian, so the
    // halves are swapped within each: 02 00 01 00 04 00 03 00 becomes 1, 2, 3, 4.
    const auto words = [this](std::size_t at, std::array<std::uint16_t, 4>& out) {
        out = {U16(fixed_, at + 2), U16(fixed_, at), U16(fixed_, at + 6), U16(fixed_, at + 4)};
    };
    words(8, fileVersion_);
    words(16, productVersion_);
    // Taken as stored; the mask of valid flags, in the word before, is not applied.
    flags_ = U32(fixed_, 28);
    os_ = U32(fixed_, 32);
    type_ = U32(fixed_, 36);
    subtype_ = U32(fixed_, 40);
    return true;
}

// Tries the exact language, then the same primary language, the neutral one, English and at last
// the first listed. For a user of 0x0407, a listed 0x0C07 is thus preferred to 0x0409.
void VersionInfoReader::ChooseTranslation() {
    const auto language = [](std::uint32_t t) { return static_cast<std::uint16_t>(t); };
    const auto primary = [&](std::uint32_t t) { return language(t) & 0xFF; };
    // The pointer leads into translations_, which must not change before the choice is copied out.
    const auto first = [&](auto matches) -> const std::uint32_t* {
        for (const std::uint32_t& t : translations_) {
            if (matches(t)) {
                return &t;
            }
        }
        return nullptr;
    };
    const std::uint32_t* chosen = first([&](auto t) { return language(t) == userLanguage_; });
    if (chosen == nullptr) {
        chosen = first([&](auto t) { return primary(t) == (userLanguage_ & 0xFF); });
    }
    if (chosen == nullptr) {
        chosen = first([&](auto t) { return primary(t) == 0; });
    }
    if (chosen == nullptr) {
        chosen = first([&](auto t) { return primary(t) == 9; });
    }
    if (chosen == nullptr && !translations_.empty()) {
        chosen = &translations_.front();
    }
    translation_ = chosen != nullptr ? *chosen : 0;
    tableKey_ = Hex8(static_cast<std::uint16_t>(translation_),
                     static_cast<std::uint16_t>(translation_ >> 16));
    std::string unused;
    // The listed translation may name a table that is absent or incomplete, so both strings must
    // be found in it before it is kept.
    if ((!GetString("FileVersion", unused) || !GetString("FileDescription", unused)) &&
        !firstTable_.empty()) {
        // The table the resource has, named language first as a hexadecimal number.
        const std::uint32_t number =
            static_cast<std::uint32_t>(std::strtoul(firstTable_.c_str(), nullptr, 16));
        // Swaps the halves, because the key has the language first: "040904E4" gives 0x04E40409.
        // The key itself keeps its spelling from the resource.
        translation_ = number >> 16 | number << 16;
        tableKey_ = firstTable_;
    }
}

// The name must match exactly, while the table key ignores case, so "040904b0" finds "040904B0". A
// miss clears the caller's text so that no earlier value survives in it.
bool VersionInfoReader::GetString(std::string_view name, std::string& value) const {
    for (const StringEntry& entry : strings_) {
        if (entry.name == name && SameNoCase(entry.table, tableKey_)) {
            value = entry.value;
            return true;
        }
    }
    value.clear();
    return false;
}

namespace {

std::string VersionText(const std::array<std::uint16_t, 4>& words) {
    return std::to_string(words[0]) + '.' + std::to_string(words[1]) + '.' +
           std::to_string(words[2]) + '.' + std::to_string(words[3]);
}

}  // namespace

std::string VersionInfoReader::FileVersionText() const { return VersionText(fileVersion_); }
std::string VersionInfoReader::ProductVersionText() const { return VersionText(productVersion_); }

std::string ModuleVersionInfo::ProductVersion() const { return build::kVersion; }

// Follows the file from the DOS header to the PE header, its section table and the resource tree,
// reading only the pieces it needs. Any step that does not fit answers empty.
std::vector<std::uint8_t> FindVersionResource(const fs::path& program) {
    std::ifstream in(program, std::ios::binary);
    // All or nothing: a short read gives an empty vector. The stream state is cleared first, since
    // an earlier read past the end would make the next one fail too.
    const auto read = [&in](std::uint64_t offset, std::size_t size) {
        std::vector<std::uint8_t> bytes(size);
        in.clear();
        in.seekg(static_cast<std::streamoff>(offset));
        in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size));
        if (!in || static_cast<std::size_t>(in.gcount()) != size) {
            bytes.clear();
        }
        return bytes;
    };
    const auto dos = read(0, 64);
    if (dos.size() != 64 || dos[0] != 'M' || dos[1] != 'Z') {
        return {};
    }
    const std::uint32_t pe = U32(dos, 0x3C);
    const auto headers = read(pe, 24);
    if (headers.size() != 24 || std::memcmp(headers.data(), "PE\0\0", 4) != 0) {
        return {};
    }
    const std::uint16_t sectionCount = U16(headers, 6);
    const std::uint16_t optionalSize = U16(headers, 20);
    const auto optional = read(pe + 24, optionalSize);
    if (optional.size() < 2) {
        return {};
    }
    // The resource directory is the third data directory; where the directories start depends
    // on the optional header's kind (32 or 64 bits).
    const std::uint16_t magic = U16(optional, 0);
    // The number of directories stands in the four bytes before them, and the third starts 2 * 8
    // bytes in: at 112 + 16 = 128 for a 64-bit program.
    const std::size_t directories = magic == 0x20B ? 112 : magic == 0x10B ? 96 : 0;
    if (directories == 0 || directories + 3 * 8 > optional.size() ||
        U32(optional, directories - 4) < 3) {
        return {};
    }
    const std::uint32_t resourceRva = U32(optional, directories + 16);
    const auto sections = read(pe + 24 + optionalSize, std::size_t{40} * sectionCount);
    if (sections.empty() || resourceRva == 0) {
        return {};
    }
    // Turns a memory address of the image into a file offset: for a section at 0x3000 with its
    // data at 0x1A00, 0x3010 gives 0x1A10. The first comparison keeps the unsigned subtraction
    // from wrapping.
    const auto fileOffset = [&sections,
                             sectionCount](std::uint32_t rva) -> std::optional<std::uint64_t> {
        for (std::size_t i = 0; i < sectionCount; ++i) {
            const std::size_t s = 40 * i;
            const std::uint32_t va = U32(sections, s + 12);
            const std::uint32_t size = std::max(U32(sections, s + 8), U32(sections, s + 16));
            if (rva >= va && rva - va < size) {
                return std::uint64_t{U32(sections, s + 20)} + (rva - va);
            }
        }
        return std::nullopt;
    };
    const auto base = fileOffset(resourceRva);
    if (!base) {
        return {};
    }
    // The tree: type (16, the version), then the first name, then the first language.
    std::uint32_t at = 0;
    // Offsets inside the tree count from its base, so each level only replaces at.
    for (int level = 0; level < 3; ++level) {
        const auto directory = read(*base + at, 16);
        if (directory.empty()) {
            return {};
        }
        const std::size_t count = std::size_t{U16(directory, 12)} + U16(directory, 14);
        const auto entries = read(*base + at + 16, 8 * std::min<std::size_t>(count, 4096));
        std::optional<std::uint32_t> next;
        for (std::size_t i = 0; i + 8 <= entries.size(); i += 8) {
            // Only the top level is searched for a type; below it the first entry is taken,
            // whatever its name or language.
            if (level > 0 || U32(entries, i) == 16) {
                next = U32(entries, i + 4);
                break;
            }
        }
        // The top bit marks a subdirectory. It must be set on the first two levels and clear on
        // the third, or the tree has another shape than the one read here.
        const bool isDirectory = next && (*next & 0x80000000u) != 0;
        if (!next || isDirectory != (level < 2)) {
            return {};
        }
        at = *next & 0x7FFFFFFFu;
    }
    const auto data = read(*base + at, 16);
    if (data.empty()) {
        return {};
    }
    const std::uint32_t size = U32(data, 4);
    // Unlike the tree's own offsets, the data's position is a memory address and needs the section
    // table again.
    const auto offset = fileOffset(U32(data, 0));
    if (!offset || size == 0 || size > kMaxVersionResourceBytes) {
        return {};
    }
    return read(*offset, size);
}

}  // namespace kel::installer
