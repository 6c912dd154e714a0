#include "content/script/arabic_shaping.h"

#include <algorithm>
#include <iterator>
#include <span>
#include <utility>
#include <vector>

namespace kel {
namespace {

struct Range {
    char16_t first;
    char16_t last;
};

bool InRanges(std::span<const Range> ranges, char16_t c) {
    return std::any_of(ranges.begin(), ranges.end(),
                       [c](const Range& r) { return c >= r.first && c <= r.last; });
}

constexpr Range kHarakat[] = {
    {0x0610, 0x0615}, {0x064B, 0x0658}, {0x0670, 0x0670}, {0x06D6, 0x06DC},
    {0x06DF, 0x06E4}, {0x06E7, 0x06E8}, {0x06EA, 0x06ED}, {0xFE7E, 0xFE7E},
};

// 65 letters that join only the letter before them.
constexpr Range kRightJoining[] = {
    {0x0622, 0x0625}, {0x0627, 0x0627}, {0x0629, 0x0629}, {0x062F, 0x0632}, {0x0648, 0x0648},
    {0x0671, 0x0673}, {0x0675, 0x0677}, {0x0688, 0x0699}, {0x06C0, 0x06C0}, {0x06C2, 0x06CB},
    {0x06CD, 0x06CD}, {0x06CF, 0x06CF}, {0x06D2, 0x06D3}, {0x06D5, 0x06D5}, {0x06EE, 0x06EF},
    {0x0710, 0x0710}, {0x0715, 0x0719}, {0x071E, 0x071E}, {0x0728, 0x0728}, {0x072A, 0x072A},
    {0x072C, 0x072C}, {0x072F, 0x072F}, {0x074D, 0x074D},
};

// 65 letters that join on both sides.
constexpr Range kDualJoining[] = {
    {0x0626, 0x0626}, {0x0628, 0x0628}, {0x062A, 0x062E}, {0x0633, 0x063A}, {0x0641, 0x0647},
    {0x0649, 0x064A}, {0x066E, 0x066F}, {0x0678, 0x0687}, {0x069A, 0x06B0},
};

constexpr char16_t kZeroWidthSpace = 0x200B;
constexpr char16_t kZeroWidthJoiner = 0x200D;
constexpr char16_t kTatweel = 0x0640;

bool IsJoinCausing(char16_t c) { return c == kZeroWidthJoiner || c == kTatweel; }
bool IsRightJoining(char16_t c) { return InRanges(kRightJoining, c); }
bool IsDualJoining(char16_t c) { return InRanges(kDualJoining, c); }
bool IsArabicBlock(char16_t c) { return c >= 0x0600 && c <= 0x06FF; }

// The presentation forms of Arabic Presentation Forms-B; 0 where a letter has no such form.
struct PresentationRow {
    char16_t base;
    char16_t final;
    char16_t initial;
    char16_t medial;
    char16_t isolated;
};

constexpr PresentationRow kPresentationRows[] = {
    {0x0621, 0, 0, 0, 0xFE80},                 // hamza
    {0x0622, 0xFE82, 0, 0, 0xFE81},            // alef with madda above
    {0x0623, 0xFE84, 0, 0, 0xFE83},            // alef with hamza above
    {0x0624, 0xFE86, 0, 0, 0xFE85},            // waw with hamza above
    {0x0625, 0xFE88, 0, 0, 0xFE87},            // alef with hamza below
    {0x0626, 0xFE8A, 0xFE8B, 0xFE8C, 0xFE89},  // yeh with hamza above
    {0x0627, 0xFE8E, 0, 0, 0xFE8D},            // alef
    {0x0628, 0xFE90, 0xFE91, 0xFE92, 0xFE8F},  // beh
    {0x0629, 0xFE94, 0, 0, 0xFE93},            // teh marbuta
    {0x062A, 0xFE96, 0xFE97, 0xFE98, 0xFE95},  // teh
    {0x062B, 0xFE9A, 0xFE9B, 0xFE9C, 0xFE99},  // theh
    {0x062C, 0xFE9E, 0xFE9F, 0xFEA0, 0xFE9D},  // jeem
    {0x062D, 0xFEA2, 0xFEA3, 0xFEA4, 0xFEA1},  // hah
    {0x062E, 0xFEA6, 0xFEA7, 0xFEA8, 0xFEA5},  // khah
    {0x062F, 0xFEAA, 0, 0, 0xFEA9},            // dal
    {0x0630, 0xFEAC, 0, 0, 0xFEAB},            // thal
    {0x0631, 0xFEAE, 0, 0, 0xFEAD},            // reh
    {0x0632, 0xFEB0, 0, 0, 0xFEAF},            // zain
    {0x0633, 0xFEB2, 0xFEB3, 0xFEB4, 0xFEB1},  // seen
    {0x0634, 0xFEB6, 0xFEB7, 0xFEB8, 0xFEB5},  // sheen
    {0x0635, 0xFEBA, 0xFEBB, 0xFEBC, 0xFEB9},  // sad
    {0x0636, 0xFEBE, 0xFEBF, 0xFEC0, 0xFEBD},  // dad
    {0x0637, 0xFEC2, 0xFEC3, 0xFEC4, 0xFEC1},  // tah
    {0x0638, 0xFEC6, 0xFEC7, 0xFEC8, 0xFEC5},  // zah
    {0x0639, 0xFECA, 0xFECB, 0xFECC, 0xFEC9},  // ain
    {0x063A, 0xFECE, 0xFECF, 0xFED0, 0xFECD},  // ghain
    {0x0641, 0xFED2, 0xFED3, 0xFED4, 0xFED1},  // feh
    {0x0642, 0xFED6, 0xFED7, 0xFED8, 0xFED5},  // qaf
    {0x0643, 0xFEDA, 0xFEDB, 0xFEDC, 0xFED9},  // kaf
    {0x0644, 0xFEDE, 0xFEDF, 0xFEE0, 0xFEDD},  // lam
    {0x0645, 0xFEE2, 0xFEE3, 0xFEE4, 0xFEE1},  // meem
    {0x0646, 0xFEE6, 0xFEE7, 0xFEE8, 0xFEE5},  // noon
    {0x0647, 0xFEEA, 0xFEEB, 0xFEEC, 0xFEE9},  // heh
    {0x0648, 0xFEEE, 0, 0, 0xFEED},            // waw
    {0x0649, 0xFEF0, 0, 0, 0xFEEF},            // alef maksura
    {0x064A, 0xFEF2, 0xFEF3, 0xFEF4, 0xFEF1},  // yeh
    {0x0652, 0, 0, 0, 0xFE7E},                 // sukun
};

const PresentationRow* PresentationRowOf(char16_t c) {
    const auto row = std::find_if(std::begin(kPresentationRows), std::end(kPresentationRows),
                                  [c](const PresentationRow& r) { return r.base == c; });
    return row == std::end(kPresentationRows) ? nullptr : row;
}

constexpr std::pair<char16_t, char16_t> kMirrored[] = {
    {u'(', u')'},     {u'<', u'>'},     {u'[', u']'},     {u'{', u'}'},
    {0x00AB, 0x00BB}, {0x2039, 0x203A}, {0x2045, 0x2046},
};

char16_t Mirrored(char16_t c) {
    for (const auto& [left, right] : kMirrored) {
        if (c == left) {
            return right;
        }
        if (c == right) {
            return left;
        }
    }
    return c;
}

bool IsAsciiDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// The index of the first unit after index that is not a haraka, or the size of the text.
std::size_t NextNonHaraka(std::u16string_view text, std::size_t index) {
    std::size_t next = index + 1;
    while (next < text.size() && IsHaraka(text[next])) {
        ++next;
    }
    return next;
}

// Step 1: leading blanks first, then the rest in reverse order of its clusters: a run of ASCII
// digits, or one unit, each with the harakat that follow it.
std::u16string VisualOrder(std::u16string_view text) {
    std::size_t lead = 0;
    while (lead < text.size() && text[lead] == u' ') {
        ++lead;
    }
    std::vector<std::u16string_view> clusters;
    for (std::size_t i = lead; i < text.size();) {
        const std::size_t start = i;
        if (IsAsciiDigit(text[i])) {
            while (i < text.size() && IsAsciiDigit(text[i])) {
                ++i;
            }
        } else {
            ++i;
        }
        while (i < text.size() && IsHaraka(text[i])) {
            ++i;
        }
        clusters.push_back(text.substr(start, i - start));
    }
    std::u16string visual(text.substr(0, lead));
    visual.reserve(text.size());
    for (auto cluster = clusters.rbegin(); cluster != clusters.rend(); ++cluster) {
        visual.append(*cluster);
    }
    return visual;
}

// Step 2, over visual order: a unit's right neighbour is the letter logically before it and
// its left neighbour the letter after it.
std::u16string ContextualForms(std::u16string_view visual) {
    std::u16string shaped(visual);
    bool leftJoins = false;
    for (std::size_t k = 0; k < visual.size(); ++k) {
        const char16_t c = visual[k];
        if (IsArabicBlock(c)) {
            if (const PresentationRow* row = PresentationRowOf(c)) {
                const std::size_t right = NextNonHaraka(visual, k);
                const bool rightJoins = right < visual.size() && JoinsBackward(visual[right]);
                char16_t form = row->isolated;
                if (IsRightJoining(c)) {
                    form = rightJoins ? row->final : row->isolated;
                } else if (IsDualJoining(c)) {
                    if (rightJoins && leftJoins) {
                        form = row->medial;
                    } else if (rightJoins) {
                        form = row->final;
                    } else if (leftJoins) {
                        form = row->initial;
                    }
                }
                if (form != 0) {
                    shaped[k] = form;
                }
            }
        }
        if (!IsHaraka(c)) {
            leftJoins = JoinsForward(c);
        }
    }
    return shaped;
}

constexpr char16_t kLamInitial = 0xFEDF;
constexpr char16_t kLamMedial = 0xFEE0;
constexpr char16_t kHehFinal = 0xFEEA;
constexpr char16_t kAlefIsolated = 0xFE8D;
constexpr char16_t kAllah = 0xFDF2;

// The final alef forms and the lam-alef ligatures they make with an initial lam (isolated
// ligature) or a medial lam (final ligature).
struct LamAlef {
    char16_t alefFinal;
    char16_t withLamInitial;
    char16_t withLamMedial;
};
constexpr LamAlef kLamAlef[] = {
    {0xFE82, 0xFEF5, 0xFEF6},  // alef with madda above
    {0xFE84, 0xFEF7, 0xFEF8},  // alef with hamza above
    {0xFE88, 0xFEF9, 0xFEFA},  // alef with hamza below
    {0xFE8E, 0xFEFB, 0xFEFC},  // alef
};

// Step 3. A lam-alef ligature stands for two letters. The Allah ligature is drawn with its
// alef, so it stands for the whole word alef, lam, lam, heh: in visual order a final heh, a
// medial lam, an initial lam and an isolated alef; without that alef the letters stay apart.
std::u16string Ligatures(std::u16string_view shaped) {
    std::u16string out;
    out.reserve(shaped.size());
    int skip = 0;
    for (std::size_t k = 0; k < shaped.size(); ++k) {
        const char16_t c = shaped[k];
        if (IsHaraka(c)) {
            out += c;
            continue;
        }
        if (skip > 0) {
            --skip;
            continue;
        }
        const std::size_t next = NextNonHaraka(shaped, k);
        const char16_t right = next < shaped.size() ? shaped[next] : char16_t{0};
        const auto lamAlef = std::find_if(std::begin(kLamAlef), std::end(kLamAlef),
                                          [c](const LamAlef& l) { return l.alefFinal == c; });
        if (lamAlef != std::end(kLamAlef) && (right == kLamInitial || right == kLamMedial)) {
            out += right == kLamInitial ? lamAlef->withLamInitial : lamAlef->withLamMedial;
            skip = 1;
            continue;
        }
        if (c == kHehFinal && right == kLamMedial) {
            const std::size_t second = NextNonHaraka(shaped, next);
            const std::size_t alef = NextNonHaraka(shaped, second);
            if (second < shaped.size() && shaped[second] == kLamInitial && alef < shaped.size() &&
                shaped[alef] == kAlefIsolated) {
                out += kAllah;
                skip = 3;
                continue;
            }
        }
        out += c;
    }
    return out;
}

}  // namespace

bool IsHaraka(char16_t c) { return InRanges(kHarakat, c); }

bool IsZeroWidthCharacter(char16_t c) { return c == kZeroWidthSpace || IsHaraka(c); }

bool JoinsBackward(char16_t c) { return IsDualJoining(c) || IsJoinCausing(c); }

bool JoinsForward(char16_t c) { return IsDualJoining(c) || IsRightJoining(c) || IsJoinCausing(c); }

bool IsNonJoining(char16_t c) { return !(JoinsForward(c) || IsHaraka(c)); }

std::u16string ShapeArabic(std::u16string_view text) {
    std::u16string shaped = Ligatures(ContextualForms(VisualOrder(text)));
    std::transform(shaped.begin(), shaped.end(), shaped.begin(), Mirrored);
    return shaped;
}

std::u16string ShapeIfArabic(std::u16string_view text) {
    if (std::any_of(text.begin(), text.end(), IsArabicBlock)) {
        return ShapeArabic(text);
    }
    return std::u16string(text);
}

std::u16string RemoveHarakat(std::u16string_view text) {
    std::u16string out;
    out.reserve(text.size());
    std::copy_if(text.begin(), text.end(), std::back_inserter(out),
                 [](char16_t c) { return !IsHaraka(c); });
    return out;
}

}  // namespace kel
