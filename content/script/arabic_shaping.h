// Arabic text for a renderer that draws UTF-16 as it is, without shaping or bidirectional
// reordering of its own: logical-order text becomes visual order with the contextual
// presentation forms, the lam-alef and Allah ligatures and mirrored brackets; the harakat
// (vowel marks) are drawn over the letter before them and take no width.
#pragma once

#include <string>
#include <string_view>

namespace kel {

// U+0610-U+0615, U+064B-U+0658, U+0670, U+06D6-U+06DC, U+06DF-U+06E4, U+06E7-U+06E8,
// U+06EA-U+06ED and U+FE7E.
bool IsHaraka(char16_t c);
// U+200B (zero width space) or a haraka.
bool IsZeroWidthCharacter(char16_t c);
// A dual-joining letter, or a join-causing unit (U+200D zero width joiner, U+0640 tatweel).
bool JoinsBackward(char16_t c);
// A dual-joining or right-joining letter, or a join-causing unit.
bool JoinsForward(char16_t c);
// False for joining letters (the Syriac ones too), harakat and join-causing units; true for
// every other unit (among them U+0621, U+0674 and U+06DD).
bool IsNonJoining(char16_t c);

// Visual-order shaped text:
// 1. Leading blanks stay first; the rest is reversed, but a run of ASCII digits keeps its order
//    and a letter keeps the harakat that follow it after it.
// 2. Each Arabic letter takes its final, initial, medial or isolated presentation form by
//    whether its neighbours join it (harakat are passed over); a form the letter lacks leaves
//    it as it is.
// 3. Final alef and lam become one lam-alef ligature; alef, lam, lam and heh standing as a word
//    of their own become the Allah ligature U+FDF2. Harakat inside a ligature are kept.
// 4. ( ) < > [ ] { } U+00AB U+00BB U+2039 U+203A U+2045 U+2046 become their mirror images.
std::u16string ShapeArabic(std::u16string_view text);
// ShapeArabic when any unit lies in U+0600-U+06FF, otherwise a plain copy: the renderer calls
// it for every run.
std::u16string ShapeIfArabic(std::u16string_view text);
// A copy without harakat.
std::u16string RemoveHarakat(std::u16string_view text);

}  // namespace kel
