#include "content/script/script_word_order.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace kel {
namespace {

int Sign(int value) { return (value > 0) - (value < 0); }

struct Case {
    std::string_view a;
    std::string_view b;
    int sign;
};

TEST(CompareGreekWords, ComparesInGreekAlphabetOrder) {
    const Case cases[] = {
        {"a", "b", -1},
        {"q", "i", -1},          // theta before iota, though 'q' is after 'i' in ASCII
        {"w", "y", 1},           // omega last
        {"logo\"", "logos", 0},  // the final sigma sorts with s
        {"logoS", "logo\"", 0},
        {"logo\"", "logot", -1},
        {"log", "logos", -1},  // a word whose letters run out first sorts first
        {"logos", "log", 1},
        {"Logos", "logos", 0},
        {"lo\x93gos", "logos", 0},  // accents inside the word are passed over
        {"lo/go\x93s", "lo\xA6gos", 0},
        {"logo\x93", "logo", 1},  // closing accents decide between equal letters
        {"logo/", "logo\x93", -1},
        {"logo v", "logo V", 0},  // ... without regard to case
        {"", "a", -1},
        {"", "", 0},
        {"", "/", -1},
        {"!", "", 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Sign(CompareGreekWords(c.a, c.b)), c.sign) << c.a << " | " << c.b;
        EXPECT_EQ(Sign(CompareGreekWords(c.b, c.a)), -c.sign) << c.b << " | " << c.a;
    }
}

TEST(CompareGreekWords, SortsAWordList) {
    std::vector<std::string> words = {"w", "logos", "a\x93", "lo\x93gou", "a",     "qeo\"",
                                      "i", "qeos/", "b",     "A/",        "logo\""};
    std::stable_sort(words.begin(), words.end(), [](const std::string& x, const std::string& y) {
        return CompareGreekWords(x, y) < 0;
    });
    // logos and logo" compare equal and keep their order.
    const std::vector<std::string> expected = {
        "a", "A/", "a\x93", "b", "qeo\"", "qeos/", "i", "logos", "logo\"", "lo\x93gou", "w"};
    EXPECT_EQ(words, expected);
}

TEST(CompareHebrewWords, ComparesTheReducedWordsInHebrewOrder) {
    const Case cases[] = {
        {"ba", "ga", -1},     // stored right to left: "ab" against "ag"
        {"ab", "ba", 1},      // "ba" against "ab"
        {"c", "v", -1},       // sin before shin
        {"t", "-", -1},       // the maqaf after tav
        {"ba xyz", "ba", 0},  // only the first word counts
        {"b\xA5"
         "a\xAA",
         "ba", 0},  // points are removed
        {"K", "k", 0},
        {"E", "i", 0},
        {"u", "o", 0},
        {"J", "x", 0},
        {"O", "l", 0},
        {"A", "a", 0},
        {"D", "d", 0},
        {"G", "g", 0},
        {"M", "m", 0},  // other upper-case forms fold to their letter too
        {"a", "ab", -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Sign(CompareHebrewWords(c.a, c.b)), c.sign) << c.a << " | " << c.b;
        EXPECT_EQ(Sign(CompareHebrewWords(c.b, c.a)), -c.sign) << c.b << " | " << c.a;
    }
}

TEST(CompareHebrewWords, ComparesAtMost19Bytes) {
    const std::string same(kHebrewCompareLimit, 'a');
    EXPECT_EQ(CompareHebrewWords(same + "b", same + "g"), 0);
    const std::string shorter(kHebrewCompareLimit - 1, 'a');
    EXPECT_LT(CompareHebrewWords(shorter + "b", shorter + "g"), 0);
}

}  // namespace
}  // namespace kel
