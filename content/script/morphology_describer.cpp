/*
 * Builds a readable description from a morphology code by looking up the letter at each fixed
 * position in a table made for that position. The first letter selects the part of speech and with
 * it the positions to read. Greek words go through AppendProperty, which writes the separators,
 * while Hebrew words bring their own; both end in Append, which enforces the length limit. Each
 * description clears the shared text buffer first, so a returned reference shows the newest
 * description only.
 */
#include "content/script/morphology_describer.h"

#include <algorithm>
#include <span>

namespace kel {
namespace {

struct LetterWord {
    char letter;
    std::string_view word;
};

struct CodeWord {
    std::string_view code;
    std::string_view word;
};

// The word for a letter of a table; empty when the table has none.
std::string_view WordFor(std::span<const LetterWord> table, char letter) {
    // The match is case-sensitive, and the Hebrew tables rely on it: stem "p" is piel and "P" is
    // pual.
    for (const LetterWord& entry : table) {
        if (entry.letter == letter) {
            return entry.word;
        }
    }
    return {};
}

// The word for the code's byte at index, empty past the end of the code.
std::string_view WordAt(std::span<const LetterWord> table, std::string_view code,
                        std::size_t index) {
    // The length check lets callers ask for every position of the longest code; a short code
    // simply yields empty words for the rest.
    return index < code.size() ? WordFor(table, code[index]) : std::string_view();
}

// The first kind of the table, in table order, whose two letters occur in the code from its
// byte 2 on.
std::string_view KindIn(std::span<const CodeWord> table, std::string_view code) {
    // A code of one or two bytes has no kind; leaving here also keeps substr within the code.
    if (code.size() <= 2) {
        return {};
    }
    const std::string_view rest = code.substr(2);
    // Table order decides, not the position in the code: a conjunction with "CCB" from byte 2 on
    // matches "CB", the first entry, although "CC" stands earlier in the code.
    for (const CodeWord& entry : table) {
        if (rest.find(entry.code) != std::string_view::npos) {
            return entry.word;
        }
    }
    return {};
}

// ---- Greek ---------------------------------------------------------------------------------

constexpr LetterWord kGreekPartsOfSpeech[] = {
    {'A', "article"},      {'B', "adverb"},    {'C', "conjunction"},
    {'I', "interjection"}, {'J', "adjective"}, {'M', "improper preposition"},
    {'N', "noun"},         {'O', "pronoun"},   {'P', "preposition"},
    {'T', "particle"},     {'V', "verb"},
};
// A letter has a meaning only within its table: "N" is neuter here but nominative among the cases,
// so the tables cannot be merged.
constexpr LetterWord kGreekGender[] = {{'F', "feminine"}, {'M', "masculine"}, {'N', "neuter"}};
constexpr LetterWord kGreekNumber[] = {{'P', "plural"}, {'S', "singular"}};
constexpr LetterWord kGreekCase[] = {
    {'A', "accusative"}, {'D', "dative"}, {'G', "genitive"}, {'N', "nominative"}, {'V', "vocative"},
};
constexpr LetterWord kGreekDegree[] = {
    {'C', "comparative"}, {'S', "superlative"}, {'X', "none or positive"}};
// Used for prepositions, which take no nominative or vocative here; those letters add nothing.
constexpr LetterWord kGreekObjectCase[] = {{'A', "accusative"}, {'D', "dative"}, {'G', "genitive"}};
constexpr LetterWord kGreekParticleKind[] = {
    {'N', "negative"},    {'M', "emphatic"},    {'G', "interrogative"},      {'F', "indefinite"},
    {'P', "comparative"}, {'X', "alternating"}, {'U', "modal(uncertainty)"}, {'S', "subjective"},
};
constexpr LetterWord kGreekPerson[] = {{'1', "first"}, {'2', "second"}, {'3', "third"}};
constexpr LetterWord kGreekTense[] = {
    {'A', "aorist"},     {'F', "future"},  {'I', "imperfect"},
    {'L', "pluperfect"}, {'P', "present"}, {'R', "perfect"},
};
constexpr LetterWord kGreekVoice[] = {{'A', "active"}, {'M', "middle"}, {'P', "passive"}};
constexpr LetterWord kGreekMood[] = {
    {'I', "indicative"}, {'M', "imperative"}, {'N', "infinitive"},
    {'O', "optative"},   {'P', "participle"}, {'S', "subjunctive"},
};
constexpr CodeWord kGreekConjunctionKinds[] = {
    {"CB", "Coordinating, continuative"},   {"CC", "Coordinating, Correlative"},
    {"CD", "Coordinating, disjunctive"},    {"CG", "Coordinating, interrogative"},
    {"CK", "Coordinating, copulative"},     {"CQ", "Coordinating, inferential"},
    {"CX", "Coordinating, explanatory"},    {"CV", "Coordinating, adversative"},
    {"SC", "Subordinating, causal"},        {"SE", "Subordinating, conditional"},
    {"SG", "Subordinating, interrogative"}, {"SL", "Subordinating, locational"},
    {"SN", "Subordinating, nominal"},       {"SP", "Subordinating, comparative"},
    {"SR", "Subordinating, result"},        {"SS", "Subordinating, concessive"},
    {"ST", "Subordinating, temporal"},
};
// "AI" and "PI" must stay ahead of "IF". The search also covers the gender letter behind the kind,
// so "PI" followed by a feminine "F" reads "PIF" and contains both "PI" and "IF"; the earlier
// entry wins.
constexpr CodeWord kGreekPronounKinds[] = {
    {"AI", "Adjectival intensive"},
    {"AD", "Adjectival demonstrative"},
    {"AG", "Adjectival interrogative"},
    {"AF", "Adjectival indeFinite"},
    {"P1", "Personal, first person"},
    {"P2", "Personal, second person"},
    {"P3", "Personal, third person"},
    {"PI", "Personal, Intensive"},
    {"RR", "Relative"},
    {"IR", "Indefinite relative"},
    {"CR", "Correlative"},
    {"IF", "Indefinite"},
    {"DE", "Demonstrative"},
    {"S1", "possessive first person"},
    {"S2", "possessive second person"},
    {"X1", "reflexive first person"},
    {"X2", "reflexive second person"},
    {"X3", "reflexive third person"},
    {"RC", "Reciprocal"},
    {"IG", "Interrogative"},
};

// ---- Hebrew --------------------------------------------------------------------------------

constexpr LetterWord kHebrewParticles[] = {
    {'a', "Article"},       {'c', "Conjunction"},  {'d', "Adverb"},
    {'g', "Interrogative"}, {'i', "Interjection"}, {'n', "Adverb Negative"},
    {'o', "DirObj Marker"}, {'p', "preposition"},  {'r', "Relative"},
};
constexpr LetterWord kHebrewNounKinds[] = {
    {'c', "Common "}, {'g', "gentilic "}, {'p', "proper name "}};
// Upper and lower case are different stems, and each word ends in a blank because the Hebrew
// describer adds no separators.
constexpr LetterWord kHebrewStems[] = {
    {'q', "qal "},   {'n', "nifal "}, {'p', "piel "},    {'P', "pual "},
    {'h', "hifil "}, {'H', "hofal "}, {'t', "hitpael "}, {'Q', "truly qal passive "},
};
constexpr LetterWord kHebrewForms[] = {
    {'p', "perfect "},
    {'i', "imperfect "},
    {'w', "waw consecutive impf "},
    {'v', "imperative "},
    {'a', "infinitive absolute "},
    {'c', "infinitive construct "},
    {'P', "participle "},
    {'s', "qal passive participle "},
};
constexpr LetterWord kHebrewGender[] = {
    {'m', "masculine, "}, {'f', "feminine, "}, {'b', "both, "}, {'c', "common, "}};
constexpr LetterWord kHebrewNumber[] = {{'s', "singular, "}, {'p', "plural, "}, {'d', "dual, "}};
constexpr LetterWord kHebrewPerson[] = {
    {'1', "1st Person "}, {'2', "2nd Person "}, {'3', "3rd Person "}};

}  // namespace

void MorphologyDescriber::Append(std::string_view words) {
    // Taking the minimum first keeps the unsigned subtraction from wrapping. With 155 characters
    // stored, room is 4 and "plural, " is added as "plur".
    const std::size_t room = kMaxText - std::min(kMaxText, text_.size());
    text_.append(words.substr(0, std::min(room, words.size())));
}

void MorphologyDescriber::AppendProperty(std::string_view value) {
    // An empty value has to leave before the separator is written, or unknown letters would
    // produce stray commas. It also leaves first_ set, so the next real word still gets the blank.
    if (value.empty()) {
        return;
    }
    Append(first_ ? " " : ", ");
    first_ = false;
    Append(value);
}

// Byte 1 of the code is not read; properties start at byte 2. The code must not be a view of this
// object's own text, which is cleared before the code is read.
const std::string& MorphologyDescriber::GreekMorphDescriber(std::string_view code) {
    text_.clear();
    first_ = true;
    Append(WordAt(kGreekPartsOfSpeech, code, 0));
    // Written even when no part of speech was found, so an empty or unknown code gives ": " and
    // not an empty text.
    Append(": ");
    const auto property = [&](std::span<const LetterWord> table, std::size_t index) {
        AppendProperty(WordAt(table, code, index));
    };
    switch (code.empty() ? '\0' : code[0]) {
        case 'N':
        case 'J':
            property(kGreekGender, 2);
            property(kGreekNumber, 3);
            property(kGreekCase, 4);
            break;
        case 'A':
            property(kGreekGender, 2);
            property(kGreekNumber, 3);
            property(kGreekCase, 4);
            property(kGreekDegree, 5);
            break;
        case 'B':
            property(kGreekDegree, 2);
            break;
        case 'C':
            AppendProperty(KindIn(kGreekConjunctionKinds, code));
            break;
        case 'M':
        case 'P':
            property(kGreekObjectCase, 2);
            break;
        case 'O':
            // The kind takes bytes 2 and 3, which moves gender, number and case to bytes 4 to 6:
            // "O RRMSN" gives "pronoun:  Relative, masculine, singular, nominative".
            AppendProperty(KindIn(kGreekPronounKinds, code));
            property(kGreekGender, 4);
            property(kGreekNumber, 5);
            property(kGreekCase, 6);
            break;
        case 'T':
            property(kGreekParticleKind, 2);
            break;
        case 'V':
            // Finite forms and participles share one layout, and unused positions hold letters
            // without a word. "V 3SPAI" ends after the mood; "V --PAPMSN" skips person and the
            // first number and gives "verb:  present, active, participle, masculine, singular,
            // nominative". The letter "P" is present at byte 4 and participle at byte 6.
            property(kGreekPerson, 2);
            property(kGreekNumber, 3);
            property(kGreekTense, 4);
            property(kGreekVoice, 5);
            property(kGreekMood, 6);
            property(kGreekGender, 7);
            property(kGreekNumber, 8);
            property(kGreekCase, 9);
            break;
        default:
            break;
    }
    return text_;
}

const std::string& MorphologyDescriber::HebrewMorphDescriber(std::string_view code) {
    text_.clear();
    first_ = true;
    // Appends directly, without AppendProperty, since the table words carry their own blanks and
    // commas. Hebrew properties start at byte 1.
    const auto words = [&](std::span<const LetterWord> table, std::size_t index) {
        Append(WordAt(table, code, index));
    };
    switch (code.empty() ? '\0' : code[0]) {
        case 'P':
            // Compared as a whole before the letter look-up, which would read only the "p" at byte
            // 1 and give "Particle, preposition".
            if (code == "Pp+Pa") {
                Append("Article with inseparable prep");
                break;
            }
            Append("Particle, ");
            words(kHebrewParticles, 1);
            break;
        case 'p':
            Append("Pronoun, ");
            // Pronouns have no letter tables: two complete codes are recognised, and any other
            // code starting with "p" stays at "Pronoun, ".
            if (code == "pii") {
                Append("interrogative");
            } else if (code == "pi3ms") {
                Append("3rd person, masculine singular");
            }
            break;
        case 'n':
            Append("Noun, ");
            // "ncms" gives "Noun, Common masculine, singular, ", and "np" stops after "proper name
            // ".
            words(kHebrewNounKinds, 1);
            words(kHebrewGender, 2);
            words(kHebrewNumber, 3);
            break;
        case 'a':
            Append("Adjective, ");
            // Adjectives have no kind letter, so gender and number sit one byte earlier than in
            // nouns.
            words(kHebrewGender, 1);
            words(kHebrewNumber, 2);
            break;
        case 'v':
            Append("Verb, ");
            // A code may end early: "vqc" gives "Verb, qal infinitive construct " because bytes 3
            // to 5 are past its end.
            words(kHebrewStems, 1);
            words(kHebrewForms, 2);
            words(kHebrewPerson, 3);
            words(kHebrewGender, 4);
            words(kHebrewNumber, 5);
            break;
        default:
            break;
    }
    return text_;
}

}  // namespace kel
