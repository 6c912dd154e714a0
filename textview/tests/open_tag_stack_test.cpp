// The open-tag stack: texts kept once, removal by name prefix from the top, saved states kept
// once and rebuilt as the tokenizer's prefix text.
#include "textview/open_tag_stack.h"

#include <gtest/gtest.h>

#include <string>

namespace kel {
namespace {

TEST(OpenTagStackTest, TextsAreKeptOnceAndPoppedByNameFromTheTop) {
    OpenTagStack stack;
    ASSERT_TRUE(stack.Push("bc", "FF0000"));
    ASSERT_TRUE(stack.Push("b", ""));
    ASSERT_TRUE(stack.Push("i", ""));
    ASSERT_TRUE(stack.Push("b", ""));
    // "b" is an entry of its own beside "bc=FF0000", and both pushes of it share it.
    const std::uint16_t b = stack.Intern("b", false);
    EXPECT_NE(b, OpenTagStack::kNoEntry);
    EXPECT_NE(b, stack.Intern("bc=FF0000", false));
    EXPECT_EQ(stack.Intern("b", true), b);
    EXPECT_EQ(stack.Intern("xs=1", false), OpenTagStack::kNoEntry);
    EXPECT_EQ(stack.TopText(), "b");
    // "b" removes the topmost entry that begins with it: the last "b", then the first, then
    // "bc=FF0000".
    EXPECT_TRUE(stack.Pop("b"));
    EXPECT_EQ(stack.TopText(), "i");
    EXPECT_TRUE(stack.Pop("b"));
    EXPECT_TRUE(stack.Pop("b"));
    EXPECT_EQ(stack.Depth(), 1u);
    EXPECT_EQ(stack.TopText(), "i");
    EXPECT_FALSE(stack.Pop("b"));
    EXPECT_TRUE(stack.Pop("i"));
    EXPECT_FALSE(stack.Pop("i"));
    EXPECT_EQ(stack.TopText(), "");
}

TEST(OpenTagStackTest, EqualStatesShareTheirNumberAndRebuildAsThePrefix) {
    OpenTagStack stack;
    EXPECT_EQ(stack.SaveState(), 0);  // nothing open
    stack.Push("fr", "");
    stack.Push("fc", "00FF00");
    const std::uint16_t two = stack.SaveState();
    stack.Push("b", "");
    const std::uint16_t three = stack.SaveState();
    EXPECT_NE(three, two);
    stack.Pop("b");
    // The same tags open again, after another state: the same number.
    EXPECT_EQ(stack.SaveState(), two);
    stack.LoadState(three);
    EXPECT_EQ(stack.StateText(), std::string("fr\0fc=00FF00\0b\0\0", 16));
    stack.LoadState(0);
    EXPECT_EQ(stack.StateText(), "");
    // A number that names no saved state (past the end, or inside a state) gives nothing.
    stack.LoadState(200);
    EXPECT_EQ(stack.StateText(), "");
    stack.LoadState(static_cast<std::uint16_t>(two + 1));
    EXPECT_EQ(stack.StateText(), "");
    stack.LoadState(static_cast<std::uint16_t>(three + 2));
    EXPECT_EQ(stack.StateText(), "");
    stack.Clear();
    EXPECT_EQ(stack.Depth(), 0u);
    stack.LoadState(two);
    EXPECT_EQ(stack.StateText(), "");
}

}  // namespace
}  // namespace kel
