/*
 * Checks that the buffer's capacity grows in multiples of its step and that growing keeps the
 * bytes already appended.
 */
#include "content/pictures/growing_byte_buffer.h"

#include <gtest/gtest.h>

#include <vector>

namespace kel {
namespace {

TEST(GrowingByteBuffer, GrowsByWholeSteps) {
    GrowingByteBuffer buffer(10);
    const std::vector<std::uint8_t> three = {1, 2, 3};
    ASSERT_TRUE(buffer.Append(three));
    EXPECT_EQ(buffer.Capacity(), 10u);
    const std::vector<std::uint8_t> twenty(20, 7);
    ASSERT_TRUE(buffer.Append(twenty));
    // 3 + 20 = 23 bytes do not fit in 20, so two steps are added at once.
    EXPECT_EQ(buffer.Capacity(), 30u);
    EXPECT_EQ(buffer.Length(), 23u);
    EXPECT_EQ(buffer.Data()[2], 3);
    EXPECT_EQ(buffer.Data()[22], 7);

    // With the whole size as the step, one growth holds it all.
    GrowingByteBuffer whole(1);
    // Set before the first append, so three appends of 2 bytes fill the 6 exactly without growing
    // again.
    whole.SetStep(6);
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(whole.Append(std::vector<std::uint8_t>{1, 2}));
        EXPECT_EQ(whole.Capacity(), 6u);
    }
}

}  // namespace
}  // namespace kel
