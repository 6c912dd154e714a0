/*
 * Turns the 16-byte record 0 of a user database into a struct and back, field by field in file
 * order, so a change to the sequence in Parse has to be made in Bytes too.
 */
#include "content/userdb/user_database_header.h"

#include <algorithm>

namespace kel {
namespace {

constexpr std::array<std::uint8_t, 4> kSignature{0xBB, 0xBB, 0xBB, 0x00};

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
    // An empty span would compare equal, so a failed read is ruled out first.
    if (in.Failed() || !std::equal(signature.begin(), signature.end(), kSignature.begin())) {
        return std::nullopt;
    }
    UserDatabaseHeader h;
    h.fixedWord = in.U16Le();
    h.version = in.U16Le();
    h.kind = in.U16Le();
    h.reserved = in.U16Le();
    h.value = in.U32Le();
    if (in.Failed()) {
        return std::nullopt;
    }
    return h;
}

std::array<std::uint8_t, UserDatabaseHeader::kSize> UserDatabaseHeader::Bytes() const {
    ByteWriter out;
    out.Bytes(ByteSpan(kSignature)).U16Le(fixedWord).U16Le(version).U16Le(kind).U16Le(reserved);
    out.U32Le(value);
    std::array<std::uint8_t, kSize> bytes{};
    // The writes add up to 4 + 4 * 2 + 4 = 16 bytes, which is what copy_n takes without a bounds
    // check.
    std::copy_n(out.Data().begin(), kSize, bytes.begin());
    return bytes;
}

}  // namespace kel
