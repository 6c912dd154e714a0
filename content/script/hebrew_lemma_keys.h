// The keys under which a Hebrew lexical form is looked up in a lexicon, and the root shown on a
// word's parsing page. A lexical form may carry a homograph number: "_" followed by a digit.
#pragma once

#include <string>
#include <string_view>

namespace kel {

// The word with every "_" and the digit after it removed; any other "_" stays.
std::string LemmaKeyRemoveUnderbar(std::string_view word);
// The word with every "_" and digit pair taken out and the last pair put at the end:
// "ab_1c" gives "abc_1". A word without a pair is returned as it is.
std::string LemmaKeyDirect(std::string_view word);
// With a homograph number, the digit and "_" first, then the word without its pairs:
// "abc_2" gives "2_abc" (of several pairs, the last one leads, as in LemmaKeyDirect). A word
// without a pair is returned as it is.
std::string HebrewRoot(std::string_view word);

}  // namespace kel
