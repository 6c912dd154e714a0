/*
 * Checks a stream that starts partway into a file, against a real file written for each test. The
 * fixture writes 5000 bytes and opens them from byte 4000, so the stream is 1000 bytes long and
 * its positions run 4000 below the file's.
 */
#include "core/media/offset_stream.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <limits>
#include <string>

#include "platform/testing/temp_device_root.h"

namespace kel {
namespace {

class OffsetStreamTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string bytes(5000, 'x');
        // Letters start where the stream does, so a read that ignored the base would return only
        // 'x'.
        for (std::size_t i = 4000; i < bytes.size(); ++i) {
            bytes[i] = static_cast<char>('a' + i % 26);
        }
        root_.WriteFile("clip.pdb", bytes);
        stream_ = OffsetStream::Open("\\clip.pdb", 4000);
        ASSERT_NE(stream_, nullptr);
    }

    // Declared before the stream so that it is destroyed after it.
    platform::TempDeviceRoot root_;
    std::unique_ptr<OffsetStream> stream_;
};

TEST_F(OffsetStreamTest, ByteAtTheOffsetIsTheStreamsFirst) {
    EXPECT_EQ(stream_->Tell(), 0);
    char first[3] = {};
    ASSERT_EQ(stream_->Read(first, 1, 3), 3U);
    // 4000 % 26 is 22, so the stream begins "wxy".
    EXPECT_EQ(std::string(first, 3), std::string({'a' + 4000 % 26, 'a' + 4001 % 26,
                                                  'a' + 4002 % 26}));
    EXPECT_EQ(stream_->Tell(), 3);
    ASSERT_EQ(stream_->Seek(0, SEEK_SET), 0);
    EXPECT_EQ(stream_->Tell(), 0);
}

TEST_F(OffsetStreamTest, SeeksFromTheStartThePositionAndTheEnd) {
    EXPECT_EQ(stream_->Seek(10, SEEK_SET), 0);
    EXPECT_EQ(stream_->Tell(), 10);
    EXPECT_EQ(stream_->Seek(-4, SEEK_CUR), 0);
    EXPECT_EQ(stream_->Tell(), 6);
    EXPECT_EQ(stream_->Seek(0, SEEK_END), 0);
    EXPECT_EQ(stream_->Tell(), 1000);
    char byte = 0;
    EXPECT_EQ(stream_->Read(&byte, 1, 1), 0U);
}

TEST_F(OffsetStreamTest, RefusesPlacesBeforeTheStreamAndKeepsThePosition) {
    ASSERT_EQ(stream_->Seek(5, SEEK_SET), 0);
    EXPECT_EQ(stream_->Seek(-1, SEEK_SET), -1);
    EXPECT_EQ(stream_->Seek(-6, SEEK_CUR), -1);
    // From file position 5000 this lands on 3999, one byte before the base.
    EXPECT_EQ(stream_->Seek(-1001, SEEK_END), -1);
    // The extreme offsets are refused before they are added, since the sum could overflow.
    EXPECT_EQ(stream_->Seek(std::numeric_limits<std::int64_t>::min(), SEEK_END), -1);
    EXPECT_EQ(stream_->Seek(std::numeric_limits<std::int64_t>::max(), SEEK_CUR), -1);
    EXPECT_EQ(stream_->Seek(0, 7), -1);
    EXPECT_EQ(stream_->Tell(), 5);
}

TEST_F(OffsetStreamTest, ReadsOnlyWholeItemsAndMovesPastThemAlone) {
    ASSERT_EQ(stream_->Seek(-10, SEEK_END), 0);
    char items[12] = {};
    // Ten bytes remain: two items of 4 are counted, and the position stops at 998, not 1000.
    EXPECT_EQ(stream_->Read(items, 4, 3), 2U);
    EXPECT_EQ(stream_->Tell(), 998);
    // The byte count would overflow size_t, so the read is refused before the buffer is touched.
    EXPECT_EQ(stream_->Read(items, std::numeric_limits<std::size_t>::max(), 2), 0U);
    EXPECT_EQ(stream_->Read(items, 0, 2), 0U);
    EXPECT_EQ(stream_->Tell(), 998);
}

TEST_F(OffsetStreamTest, ClosedStreamReadsAndSeeksNothing) {
    stream_->Close();
    char byte = 0;
    EXPECT_EQ(stream_->Read(&byte, 1, 1), 0U);
    EXPECT_EQ(stream_->Seek(0, SEEK_SET), -1);
    EXPECT_EQ(stream_->Tell(), -1);
    EXPECT_EQ(OffsetStream::Open("\\missing.ogg", 0), nullptr);
}

}  // namespace
}  // namespace kel
