/*
 * Checks that the byte reader and writer agree on layout and that reads stay within the data. A
 * cursor read past the end returns zero or an empty result and marks the reader as failed, while
 * reads at a given offset answer with an empty optional.
 */
#include "store/byte_io.h"

#include <gtest/gtest.h>

namespace kel {
namespace {

TEST(ByteReader, ReadsBigEndianAndFailsPastTheEnd) {
    const std::uint8_t bytes[] = {0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xDE};
    ByteReader in{ByteSpan(bytes)};
    EXPECT_EQ(in.U16(), 0x1234);
    EXPECT_EQ(in.U32(), 0x56789ABCu);
    EXPECT_TRUE(in.Ok());
    // U16 took bytes 0 and 1 and U32 bytes 2 to 5, so a two-byte read at 6 does not fit; the
    // one-byte read below still does.
    EXPECT_EQ(in.U16(), 0);  // only one byte left
    EXPECT_TRUE(in.Failed());
    EXPECT_EQ(in.Position(), 6u);  // a failed read does not move the cursor
    EXPECT_EQ(in.U8(), 0xDE);
}

TEST(ByteReader, SeekSkipBytesAndText) {
    const std::uint8_t bytes[] = {'a', 'b', 0, 'z', 1, 2};
    ByteReader in{ByteSpan(bytes)};
    // Text takes the whole four-byte field but ends the string at the zero, so 'z' is dropped and
    // the next read starts at 1.
    EXPECT_EQ(in.Text(4), "ab");
    EXPECT_EQ(in.Bytes(2).size(), 2u);
    EXPECT_TRUE(in.Ok());
    EXPECT_TRUE(in.Bytes(1).empty());
    EXPECT_TRUE(in.Failed());

    ByteReader other{ByteSpan(bytes)};
    // Position 6, just past the last byte, is a valid place to stand; 7 is not.
    EXPECT_TRUE(other.Seek(6));
    EXPECT_FALSE(other.Seek(7));
    ByteReader skipper{ByteSpan(bytes)};
    EXPECT_TRUE(skipper.Skip(5));
    EXPECT_FALSE(skipper.Skip(2));
    EXPECT_EQ(skipper.Position(), 5u);
    ByteReader late{ByteSpan(bytes), 9};
    EXPECT_TRUE(late.Failed());
}

// The little-endian structures (user database headers, BMP pictures) read and write through the
// same bounds.
TEST(ByteReader, LittleEndianValues) {
    ByteWriter out;
    out.U16Le(0x1234).U32Le(0x56789ABC);
    EXPECT_EQ(out.Data(), (std::vector<std::uint8_t>{0x34, 0x12, 0xBC, 0x9A, 0x78, 0x56}));
    ByteReader in{ByteSpan(out.Data())};
    EXPECT_EQ(in.U16Le(), 0x1234);
    // Peeking leaves the cursor alone, so the U32Le after it still starts at 0xBC.
    EXPECT_EQ(in.PeekU8(), 0xBC);
    EXPECT_EQ(in.U32Le(), 0x56789ABCu);
    EXPECT_FALSE(in.PeekU8());
    EXPECT_EQ(in.U16Le(), 0);
    EXPECT_TRUE(in.Failed());
}

TEST(ByteReader, ValuesAtAnOffset) {
    const std::uint8_t bytes[] = {0, 1, 2, 3, 4};
    EXPECT_EQ(ByteReader::U16At(bytes, 3), 0x0304);
    EXPECT_FALSE(ByteReader::U16At(bytes, 4));
    // Adding 4 to this offset wraps round to 2, so a plain sum compared with the size would let it
    // through.
    EXPECT_FALSE(ByteReader::U32At(bytes, SIZE_MAX - 1));
    EXPECT_EQ(ByteReader::U32At(bytes, 1), 0x01020304u);
    EXPECT_EQ(ByteReader::U8At(bytes, 4), 4);
    EXPECT_FALSE(ByteReader::U8At(bytes, 5));
}

TEST(ByteWriter, WritesWhatTheReaderReads) {
    ByteWriter out;
    out.U8(1).U16(0x0203).U24(0x040506).U32(0x0708090A).Text("ab", 4).Zeros(1);
    out.PatchU16(1, 0xBEEF);
    const auto bytes = out.Take();
    // 1 + 2 + 3 + 4 + 4 + 1 bytes; the patch at offset 1 replaces the 0x0203 without adding any.
    ASSERT_EQ(bytes.size(), 15u);
    ByteReader in{ByteSpan(bytes)};
    EXPECT_EQ(in.U8(), 1);
    EXPECT_EQ(in.U16(), 0xBEEF);
    EXPECT_EQ(in.U24(), 0x040506u);
    EXPECT_EQ(in.U32(), 0x0708090Au);
    EXPECT_EQ(in.Text(4), "ab");
    EXPECT_EQ(in.Remaining(), 1u);
    ByteWriter cut;
    // Text longer than its field is cut to fit, with no closing zero.
    cut.Text("abcdef", 3);
    EXPECT_EQ(cut.Data(), (std::vector<std::uint8_t>{'a', 'b', 'c'}));
}

}  // namespace
}  // namespace kel
