// Pictures stored in module records (store/format/picture.h): a picture's first record starts
// with the total length of its data, the data goes on in the records that follow. The records are
// read through the look-up read slot of the module's container.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "store/format/picture.h"
#include "store/pdb_file.h"

namespace kel {

// The largest picture whose records are read: 8 MiB of stored data (a handheld's pictures are a
// small fraction of that). A larger total is refused rather than joined.
inline constexpr std::uint32_t kMaxPictureBytes = 8u * 1024 * 1024;
// The most pixels a decoded picture may have (4096 x 4096 at its reduction): about 50 MB of
// bitmap. Larger pictures give no bitmap.
inline constexpr std::uint64_t kMaxPicturePixels = 4096u * 4096u;
// The read slot the pictures are read through.
inline constexpr int kPictureSlot = read_slots::kLookup;

// The total length that the first record of a picture gives: nullopt unless that record holds
// the 4-byte length and the total is neither 0 nor above kMaxPictureBytes. Uses read slot 0 and
// releases it.
std::optional<std::uint32_t> PictureTotal(PdbFile& document, std::uint32_t first);

// The total length of the picture that starts at record first, when the records can hold it: a
// PictureTotal, and the first record's data and the records after it, each no longer than a read
// slot takes, reach the total before the database ends. Nullopt otherwise. Uses read slot 0 and
// releases it.
std::optional<std::uint32_t> CheckPictureRecords(PdbFile& document, std::uint32_t first);

// The picture's data joined from its records, exactly total bytes long (never anything past the
// total); nullopt when CheckPictureRecords refuses the picture or a record cannot be read. Uses
// read slot 0 and releases it.
std::optional<std::vector<std::uint8_t>> JoinPictureRecords(PdbFile& document, std::uint32_t first);

}  // namespace kel
