#include "content/search/ebook_header_record.h"

#include <algorithm>

#include "store/pdb_file.h"

namespace kel {
namespace {

constexpr std::size_t kFlagsEnd = 16;
constexpr std::size_t kCompressionOffset = 76;
constexpr std::size_t kFirstTextOffset = 96;
constexpr std::size_t kTypeOffset = 266;
constexpr std::size_t kTypeWidth = 12;
constexpr std::size_t kTitleWidth = 40;
constexpr std::size_t kNameOffset = 320;
constexpr std::size_t kNameWidth = 32;

}  // namespace

std::vector<std::uint8_t> EBookHeaderRecord::Build(ByteSpan payload) const {
    ByteWriter out;
    out.Bytes(std::string_view("Wick")).U16(version).U16(subVersion);
    out.Bytes(std::string_view("Tama")).U32(featureFlags);
    out.Zeros(kCompressionOffset - kFlagsEnd);
    out.U16(compression).U16(documentId);
    out.U16(indexRecordCount).U16(wordListRecord).U16(keyIndexRecord).U16(strongsKeyIndexRecord);
    out.Zeros(kFirstTextOffset - out.Position());
    out.U16(firstTextRecord);
    out.Zeros(kTypeOffset - out.Position());
    out.Text(std::string_view(type).substr(0, kMaxType), kTypeWidth);
    out.Text(std::string_view(title).substr(0, kMaxTitle), kTitleWidth);
    out.Zeros(kNameOffset - out.Position());
    out.Text(std::string_view(name).substr(0, kMaxName), kNameWidth);
    out.Zeros(kSize - out.Position());
    std::vector<std::uint8_t> bytes = out.Take();
    if (!payload.empty()) {
        bytes.resize(kSize + payload.size(), 0);
        std::copy(payload.begin(), payload.end(),
                  bytes.begin() + static_cast<std::ptrdiff_t>(kPayloadOffset));
    }
    return bytes;
}

bool EBookHeaderRecord::WriteRecord(PdbFile& database, ByteSpan payload) const {
    const std::vector<std::uint8_t> bytes = Build(payload);
    return database.AddRecord(ByteSpan(bytes), 0) == 0;
}

}  // namespace kel
