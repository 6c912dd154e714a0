#include "content/script/hebrew_lemma_keys.h"

namespace kel {
namespace {

// The word without its "_"-digit pairs, and the digit of the last pair ('\0' when none). A "_"
// that ends the word is an ordinary character.
struct SplitWord {
    std::string rest;
    char digit = '\0';
};

SplitWord SplitHomograph(std::string_view word) {
    SplitWord split;
    for (std::size_t i = 0; i < word.size(); ++i) {
        if (word[i] == '_' && i + 1 < word.size() && word[i + 1] >= '0' && word[i + 1] <= '9') {
            split.digit = word[i + 1];
            ++i;
        } else {
            split.rest += word[i];
        }
    }
    return split;
}

}  // namespace

std::string LemmaKeyRemoveUnderbar(std::string_view word) { return SplitHomograph(word).rest; }

std::string LemmaKeyDirect(std::string_view word) {
    SplitWord split = SplitHomograph(word);
    if (split.digit != '\0') {
        split.rest += '_';
        split.rest += split.digit;
    }
    return split.rest;
}

std::string HebrewRoot(std::string_view word) {
    const SplitWord split = SplitHomograph(word);
    if (split.digit == '\0') {
        return std::string(word);
    }
    return std::string{split.digit, '_'} + split.rest;
}

}  // namespace kel
