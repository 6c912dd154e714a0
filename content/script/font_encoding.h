// The program's 8-bit Greek, Hebrew and transliteration font encodings, mapped to Unicode so
// that such text can be drawn with ordinary Unicode fonts. Each encoding is named after the
// face the program draws it with.
#pragma once

#include <string>
#include <string_view>

namespace kel {

enum class FontEncoding {
    kGreek,     // "Greek"
    kSpGreek,   // "spGreek"
    kEzGreek,   // "ezGreek"
    kHebrew,    // "Hebrew"
    kSpHebrew,  // "spHebrew"
    kEzHebrew,  // "ezHebrew"
    kSpTrans,   // "spTrans"
};

// The text in Unicode, in the same order as it is stored (Hebrew words stay in the visual order
// of the font, so the result is drawn without bidirectional reordering).
// - Greek faces: Greek module text, with its accent font bytes or with their ASCII substitutes
//   (GreekFontBytesToMarks); an accent after a letter becomes combining marks, any other a
//   spacing accent.
// - Hebrew faces: Hebrew text in its display form (ConvertHebrewFontText), vowel points as
//   combining marks after their letter.
// - spTrans: Windows-1252.
std::u16string FontTextToUnicode(FontEncoding encoding, std::string_view text);

}  // namespace kel
