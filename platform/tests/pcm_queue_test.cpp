/*
 * Checks a queue that takes whole buffers and hands out their bytes in pieces of the caller's
 * size; the test bytes count upwards, so a lost or repeated one shows.
 */
#include "platform/pcm_queue.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

namespace kel::platform {
namespace {

std::vector<std::uint8_t> Counting(std::uint8_t first, std::size_t count) {
    std::vector<std::uint8_t> bytes(count);
    std::iota(bytes.begin(), bytes.end(), first);
    return bytes;
}

TEST(PcmQueueTest, BuffersComeOutInOrderInPiecesOfAnySize) {
    PcmQueue queue;
    queue.Push(Counting(0, 5));
    // An empty buffer is not counted, so two remain.
    queue.Push({});
    queue.Push(Counting(5, 3));
    EXPECT_EQ(queue.Buffers(), 2U);
    EXPECT_EQ(queue.Bytes(), 8U);

    std::vector<std::uint8_t> out(3);
    ASSERT_EQ(queue.Pull(out), 3U);
    EXPECT_EQ(out, Counting(0, 3));
    // A partly taken buffer still counts, here with 2 of its 5 bytes left.
    EXPECT_EQ(queue.Buffers(), 2U);
    // A pull across the end of a buffer takes the next one's bytes too.
    ASSERT_EQ(queue.Pull(out), 3U);
    // Bytes 3 and 4 end the first buffer, and 5 begins the second.
    EXPECT_EQ(out, Counting(3, 3));
    EXPECT_EQ(queue.Buffers(), 1U);
    std::vector<std::uint8_t> rest(10);
    ASSERT_EQ(queue.Pull(rest), 2U);
    EXPECT_EQ(rest[0], 6);
    EXPECT_EQ(rest[1], 7);
    EXPECT_EQ(queue.Buffers(), 0U);
    EXPECT_EQ(queue.Bytes(), 0U);
    EXPECT_EQ(queue.Pull(rest), 0U);
}

TEST(PcmQueueTest, ClearDropsAPartlyTakenBuffer) {
    PcmQueue queue;
    queue.Push(Counting(0, 4));
    std::vector<std::uint8_t> out(1);
    queue.Pull(out);
    queue.Clear();
    EXPECT_EQ(queue.Buffers(), 0U);
    EXPECT_EQ(queue.Bytes(), 0U);
    queue.Push(Counting(9, 2));
    std::vector<std::uint8_t> two(2);
    ASSERT_EQ(queue.Pull(two), 2U);
    // Had Clear kept the read position of 1, the new buffer would lose its first byte, 9.
    EXPECT_EQ(two, Counting(9, 2));
}

}  // namespace
}  // namespace kel::platform
