/*
 * Checks that grammar codes are spelled out in words, comparing the whole text with its blanks and
 * commas. A Greek code has its part of speech at byte 0 and its values from byte 2; in a Hebrew
 * code the letters follow the class directly. One MorphologyDescriber serves all cases of a test,
 * so each call must replace the text of the call before.
 */
#include "content/script/morphology_describer.h"

#include <gtest/gtest.h>

namespace kel {
namespace {

struct Case {
    std::string_view code;
    std::string_view text;
};

// A letter's meaning comes from its position: in V 3SAAI the first A is aorist, the second active.
// Dashes hold places, so in V --PAPMSN the tense is still read at byte 4 and the gender at byte 7.
TEST(GreekMorphDescriber, SpellsOutEachPartOfSpeech) {
    const Case cases[] = {
        {"N MSN", "noun:  masculine, singular, nominative"},
        {"V 3SAAI", "verb:  third, singular, aorist, active, indicative"},
        {"V --PAPMSN", "verb:  present, active, participle, masculine, singular, nominative"},
        {"V 2PLMS", "verb:  second, plural, pluperfect, middle, subjunctive"},
        {"J FPG", "adjective:  feminine, plural, genitive"},
        {"A NSDC", "article:  neuter, singular, dative, comparative"},
        {"B X", "adverb:  none or positive"},
        {"P G", "preposition:  genitive"},
        {"M D", "improper preposition:  dative"},
        {"T U", "particle:  modal(uncertainty)"},
        {"O P1MSN", "pronoun:  Personal, first person, masculine, singular, nominative"},
        {"O --FPA", "pronoun:  feminine, plural, accusative"},
        {"C CK", "conjunction:  Coordinating, copulative"},
        {"I", "interjection: "},
    };
    MorphologyDescriber describer;
    for (const Case& c : cases) {
        EXPECT_EQ(describer.GreekMorphDescriber(c.code), c.text) << c.code;
        EXPECT_EQ(describer.Text(), c.text);
    }
}

// An unknown letter still takes up its position: in N Q?N the last N is read as the case, at byte
// 4.
TEST(GreekMorphDescriber, UnknownLettersAndMissingPositionsAddNothing) {
    const Case cases[] = {
        {"X NSM", ": "},  // no part-of-speech word: nothing else either
        {"", ": "},
        {"N  SN", "noun:  singular, nominative"},  // a blank gender; the first value after " "
        {"N Q?N", "noun:  nominative"},
        {"N M", "noun:  masculine"},  // the code ends early
        {"V 3", "verb:  third"},
        {"C", "conjunction: "},
        {"O", "pronoun: "},
    };
    MorphologyDescriber describer;
    for (const Case& c : cases) {
        EXPECT_EQ(describer.GreekMorphDescriber(c.code), c.text) << c.code;
    }
}

// When a code holds two kinds, the table order decides and not their place in the code, so
// reordering the table would change the text of C SCB.
TEST(GreekMorphDescriber, KindsAreFoundFromByteTwoInTableOrder) {
    const Case cases[] = {
        {"C SCB", "conjunction:  Coordinating, continuative"},  // CB is tested before SC
        {"C ST", "conjunction:  Subordinating, temporal"},
        {"CCB", "conjunction: "},            // "CB" starts at byte 1, before the search begins
        {"O IGRC", "pronoun:  Reciprocal"},  // RC before IG; the kind's letters are read again
        {"O X3", "pronoun:  reflexive third person"},
    };
    MorphologyDescriber describer;
    for (const Case& c : cases) {
        EXPECT_EQ(describer.GreekMorphDescriber(c.code), c.text) << c.code;
    }
}

// Case matters: P is a particle and p a pronoun. In verbs, nouns and adjectives gender and number
// each leave a comma and blank behind, even at the end. Pp+Pa is taken as a whole, while Pp+Pb
// reads as a plain Pp. An unknown class gives an empty text, where Greek gives a colon and blank.
TEST(HebrewMorphDescriber, SpellsOutEachClass) {
    const Case cases[] = {
        {"vqp3ms", "Verb, qal perfect 3rd Person masculine, singular, "},
        {"vhw3fp", "Verb, hifil waw consecutive impf 3rd Person feminine, plural, "},
        {"vQs", "Verb, truly qal passive qal passive participle "},
        {"vq?3ms", "Verb, qal 3rd Person masculine, singular, "},
        {"Pp+Pa", "Article with inseparable prep"},
        {"Pp", "Particle, preposition"},
        {"Po", "Particle, DirObj Marker"},
        {"Pp+Pb", "Particle, preposition"},
        {"P", "Particle, "},
        {"pii", "Pronoun, interrogative"},
        {"pi3ms", "Pronoun, 3rd person, masculine singular"},
        {"pp3ms", "Pronoun, "},
        {"ncmsa", "Noun, Common masculine, singular, "},
        {"np", "Noun, proper name "},
        {"ngbd", "Noun, gentilic both, dual, "},
        {"afp", "Adjective, feminine, plural, "},
        {"acs", "Adjective, common, singular, "},
        {"x", ""},
        {"", ""},
    };
    MorphologyDescriber describer;
    for (const Case& c : cases) {
        EXPECT_EQ(describer.HebrewMorphDescriber(c.code), c.text) << c.code;
    }
}

TEST(MorphologyDescriber, EachDescriptionReplacesTheLast) {
    MorphologyDescriber describer;
    // The text left by this call must not show up in the Greek one, and the unknown x must clear
    // what it finds.
    describer.HebrewMorphDescriber("vqp3ms");
    EXPECT_EQ(describer.GreekMorphDescriber("N MSN"), "noun:  masculine, singular, nominative");
    EXPECT_EQ(describer.HebrewMorphDescriber("x"), "");
    EXPECT_EQ(describer.GreekMorphDescriber("B C"), "adverb:  comparative");
}

}  // namespace
}  // namespace kel
