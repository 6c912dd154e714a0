#include "content/userdb/user_database_header.h"

#include <algorithm>

namespace kel {
namespace {

constexpr std::array<std::uint8_t, 4> kSignature{0xBB, 0xBB, 0xBB, 0x00};

std::uint16_t TakeU16Le(ByteReader& in) {
    const std::uint16_t low = in.U8();
    return static_cast<std::uint16_t>(low | in.U8() << 8);
}

void PutLe(std::uint8_t* out, std::uint32_t value, std::size_t width) {
    for (std::size_t i = 0; i < width; ++i) {
        out[i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

}  // namespace

UserDatabaseHeader UserDatabaseHeader::ForKind(UserDatabaseKind kind, std::uint32_t value) {
    UserDatabaseHeader h;
    h.version = kind == UserDatabaseKind::kBookmarks ? 0 : kNotesVersion;
    h.kind = static_cast<std::uint16_t>(kind);
    h.value = value;
    return h;
}

std::optional<UserDatabaseHeader> UserDatabaseHeader::Parse(ByteSpan record) {
    ByteReader in(record);
    const ByteSpan signature = in.Bytes(kSignature.size());
    if (in.Failed() || !std::equal(signature.begin(), signature.end(), kSignature.begin())) {
        return std::nullopt;
    }
    UserDatabaseHeader h;
    h.fixedWord = TakeU16Le(in);
    h.version = TakeU16Le(in);
    h.kind = TakeU16Le(in);
    h.reserved = TakeU16Le(in);
    const std::uint32_t low = TakeU16Le(in);
    h.value = low | static_cast<std::uint32_t>(TakeU16Le(in)) << 16;
    if (in.Failed()) {
        return std::nullopt;
    }
    return h;
}

std::array<std::uint8_t, UserDatabaseHeader::kSize> UserDatabaseHeader::Bytes() const {
    std::array<std::uint8_t, kSize> out{};
    std::copy(kSignature.begin(), kSignature.end(), out.begin());
    PutLe(&out[4], fixedWord, 2);
    PutLe(&out[6], version, 2);
    PutLe(&out[8], kind, 2);
    PutLe(&out[10], reserved, 2);
    PutLe(&out[12], value, 4);
    return out;
}

}  // namespace kel
