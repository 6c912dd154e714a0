// What the picture tests share: a database of given records in a temporary device root, and
// pictures made at test time (JPEGs through libjpeg's compressor, BMPs field by field).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/testing/temp_device_root.h"
#include "store/format/picture.h"
#include "store/module_category.h"
#include "store/pdb_file.h"
#include "store/testing/fake_services.h"
#include "tools/module_builder/pdb_builder.h"
#include "tools/module_builder/picture_builder.h"

namespace kel {

using Records = std::vector<std::vector<std::uint8_t>>;

class PictureTest : public ::testing::Test {
protected:
    // Writes the records as a database and opens it for reading.
    PdbFile& Open(const Records& records) {
        db.Close();
        builder::PdbBuilder pdb(FourCharCode("TEXT"), FourCharCode("BIBK"));
        for (const auto& record : records) {
            pdb.AddRecord(ByteSpan(record));
        }
        EXPECT_TRUE(pdb.Write("\\Pictures.pdb"));
        EXPECT_TRUE(db.Open("\\Pictures.pdb", PdbMode::kRead));
        return db;
    }

    // A record before the picture, as a module's header record would be, and one after it.
    static Records WithNeighbours(Records picture) {
        Records records{{'h', 'e', 'a', 'd'}};
        records.insert(records.end(), picture.begin(), picture.end());
        records.push_back({'a', 'f', 't', 'e', 'r'});
        return records;
    }

    static std::vector<std::uint8_t> ColourJpeg(int width, int height,
                                                builder::JpegOptions options = {}) {
        return builder::EncodeJpeg(builder::TestPatternRows(width, height, 3), width, height, 3,
                                   options);
    }
    static std::vector<std::uint8_t> GreyJpeg(int width, int height) {
        return builder::EncodeJpeg(builder::TestPatternRows(width, height, 1), width, height, 1);
    }

    platform::TempDeviceRoot root;
    FakeServices services;
    PdbFile db;
};

// The pattern's colour at (x, y) as R | G << 8 | B << 16.
inline std::uint32_t PatternColour(int width, int height, int x, int y) {
    const auto rows = builder::TestPatternRows(width, height, 3);
    const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                            static_cast<std::size_t>(x)) *
                           3;
    return std::uint32_t{rows[at]} | std::uint32_t{rows[at + 1]} << 8 |
           std::uint32_t{rows[at + 2]} << 16;
}

// Whether two colours differ by at most tolerance in each of their three bytes.
inline bool Near(std::uint32_t a, std::uint32_t b, int tolerance) {
    for (int shift = 0; shift < 24; shift += 8) {
        const int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
        if (std::abs(d) > tolerance) {
            return false;
        }
    }
    return true;
}

}  // namespace kel
