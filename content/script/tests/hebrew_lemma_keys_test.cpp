#include "content/script/hebrew_lemma_keys.h"

#include <gtest/gtest.h>

namespace kel {
namespace {

TEST(HebrewLemmaKeys, MoveOrDropTheHomographNumber) {
    struct Case {
        std::string_view word;
        std::string_view removed;  // LemmaKeyRemoveUnderbar
        std::string_view direct;   // LemmaKeyDirect
        std::string_view root;     // HebrewRoot
    };
    const Case cases[] = {
        {"abc", "abc", "abc", "abc"},
        {"abc_2", "abc", "abc_2", "2_abc"},
        {"ab_1c", "abc", "abc_1", "1_abc"},
        {"ab_c", "ab_c", "ab_c", "ab_c"},  // "_" without a digit stays
        {"abc_", "abc_", "abc_", "abc_"},  // a "_" that ends the word
        {"a_1b_2", "ab", "ab_2", "2_ab"},  // the last pair wins
        {"_1", "", "_1", "1_"},
        {"", "", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LemmaKeyRemoveUnderbar(c.word), c.removed) << c.word;
        EXPECT_EQ(LemmaKeyDirect(c.word), c.direct) << c.word;
        EXPECT_EQ(HebrewRoot(c.word), c.root) << c.word;
    }
}

}  // namespace
}  // namespace kel
