// Spells out the morphology code of a Greek or Hebrew word for the parsing page of a word: a
// part-of-speech letter followed by letters for its properties (case, number, gender, tense...).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kel {

// The engine holds one describer; each description replaces the one before.
class MorphologyDescriber {
public:
    // The description field holds this many characters and a terminator; a longer description
    // is cut here (no code of the tables comes near it).
    static constexpr std::size_t kMaxText = 159;

    // The part-of-speech name, ": ", then the property words the code's letters name, the first
    // after a blank and every later one after ", ": "N MSN" gives "noun:  masculine, singular,
    // nominative". A letter without a word, or a position past the end of the code, adds nothing.
    const std::string& GreekMorphDescriber(std::string_view code);
    // The class word, then the words of the following letters, each carrying its own trailing
    // blank or comma: "vqp3ms" gives "Verb, qal perfect 3rd Person masculine, singular, ".
    // "Pp+Pa" gives "Article with inseparable prep"; an unknown class letter gives "".
    const std::string& HebrewMorphDescriber(std::string_view code);

    // The last description.
    const std::string& Text() const { return text_; }

private:
    // Appends words to the text, cut at kMaxText.
    void Append(std::string_view words);
    // One property of a Greek description: nothing for an empty value, else the value after " "
    // (the first one) or ", ".
    void AppendProperty(std::string_view value);

    std::string text_;
    bool first_ = true;
};

}  // namespace kel
