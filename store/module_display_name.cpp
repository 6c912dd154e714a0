#include "store/module_display_name.h"

#include <algorithm>
#include <array>
#include <span>

#include "store/module_names.h"
#include "store/text_helpers.h"

namespace kel {
namespace {

constexpr bool IsAsciiUpper(char c) { return c >= 'A' && c <= 'Z'; }
constexpr bool IsAsciiLower(char c) { return c >= 'a' && c <= 'z'; }

bool Contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

// The display name buffer holds at most this many characters of a name.
constexpr std::size_t kMaxNameLength = 59;
constexpr std::string_view kDefaultName = "Kelvorander";
constexpr std::string_view kTranslationPrefix = "Bible-";

// A table entry whose module name is the name (any case), or null.
const module_names::FixedTitle* FindTitle(std::span<const module_names::FixedTitle> table,
                                          std::string_view name) {
    const auto found = std::find_if(
        table.begin(), table.end(),
        [name](const module_names::FixedTitle& entry) { return EqualsNoCase(entry.name, name); });
    return found == table.end() ? nullptr : &*found;
}

// A translation name shown in a short space keeps its first word: it ends at a '.' or at an
// upper-case letter that follows a lower-case one, but a word starting "Int" (interlinear) or
// "Lex" (lexicon) stays part of the name. The first two characters are always kept.
void ShortenTranslationName(std::string& name) {
    bool seenLower = false;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        if (i >= 2) {
            if (c == '.') {
                name.resize(i);
                return;
            }
            const std::string_view rest = std::string_view(name).substr(i);
            if (IsAsciiUpper(c) && seenLower && !rest.starts_with("Int") &&
                !rest.starts_with("Lex")) {
                name.resize(i);
                return;
            }
        }
        seenLower = seenLower || IsAsciiLower(c);
    }
}

// Titles of the multimedia line's modules.
void ApplyMultimediaTitle(std::string& name) {
    if (const auto* screen = FindTitle(module_names::ScreenModuleTitles(), name)) {
        name = screen->title;
    } else if (name.starts_with("Glim_vt") || name.starts_with("Glim_an")) {
        if (const auto* video = FindTitle(module_names::VideoTitles(), name)) {
            name = video->title;
        } else {
            name.erase(0, 7);
        }
    } else if (const auto* study = FindTitle(module_names::StudyWorkTitles(), name)) {
        name = study->title;
    } else if (StartsWithNoCase(name, "Glim_a") || StartsWithNoCase(name, "Glim_v")) {
        name.erase(0, 5);
        // A clip named "<group>-<title>" shows its title, with '_' for blanks and '+' for dots.
        const std::size_t dash = name.find('-');
        if (dash != std::string::npos && dash + 1 < name.size()) {
            name.erase(0, dash + 1);
            if (const std::size_t dot = name.find('.'); dot != std::string::npos) {
                name.resize(dot);
            }
            std::replace(name.begin(), name.end(), '_', ' ');
            std::replace(name.begin(), name.end(), '+', '.');
        }
    } else if (name.starts_with("Glim_")) {
        name.erase(0, 5);
    }
}

// Note files split by book ranges: the first book of each group.
constexpr std::array<int, 14> kNoteGroupFirstBooks = {1,  3,  6,  11, 15, 19, 23,
                                                      26, 40, 42, 44, 48, 67, 77};

}  // namespace

std::string_view BaseNameOfPath(std::string_view path) {
    const std::size_t separator = path.find_last_of("\\/");
    return separator == std::string_view::npos ? path : path.substr(separator + 1);
}

bool IsBareModuleName(std::string_view name) {
    return !name.empty() && name.find_first_of("\\/") == std::string_view::npos &&
           name.find("..") == std::string_view::npos;
}

std::string ModuleDisplayName(std::string_view fileName, std::size_t maxLength) {
    std::string_view base = BaseNameOfPath(fileName);
    if (const std::size_t dot = base.rfind('.'); dot != std::string_view::npos) {
        base = base.substr(0, dot);
    }
    std::string name(base.substr(0, kMaxNameLength));
    if (name.empty()) {
        name = kDefaultName;
    }

    if (name.starts_with(kTranslationPrefix)) {
        if (const auto* translation = FindTitle(module_names::TranslationTitles(), name)) {
            name = translation->title;
        } else {
            name.erase(0, kTranslationPrefix.size());
            if (maxLength < 10) {
                ShortenTranslationName(name);
            }
        }
    }

    ApplyMultimediaTitle(name);

    if (const std::size_t pd = FindNoCase(name, ".pd"); pd != std::string::npos) {
        name.resize(pd);
    }
    if (const std::size_t nt = name.find("_nt");
        nt != std::string::npos && !Contains(name, module_names::kGreekNewTestamentModule)) {
        name.resize(nt);
    }

    if (name.starts_with(module_names::kDailyPrefixDropped)) {
        name.erase(0, module_names::kDailyPrefixDropped.size());
    } else if (name.starts_with(module_names::kDailyPrefixTitled)) {
        if (const auto* daily = FindTitle(module_names::DailyReadingTitles(), name)) {
            name = daily->title;
        }
    }
    // Every title is cut, daily readings included: callers size their fields by maxLength.
    if (name.size() > maxLength) {
        name.resize(maxLength);
    }

    if (maxLength < 8) {
        if (Contains(name, module_names::kGreekTextProduct)) {
            name.resize(std::min<std::size_t>(name.size(), 4));
        } else if (Contains(name, "Gree")) {
            name = "GNT";
        }
    }

    if (!name.empty() && !name.starts_with("Glim")) {
        name[0] = ToUpperChar(name[0]);
    }

    if (name.size() >= 5 && (EndsWithNoCase(name, ".avi") || EndsWithNoCase(name, ".wmv"))) {
        name.resize(name.size() - 4);
    }
    return name;
}

bool GetScreenModuleSize(std::string_view name, int* width, int* height) {
    if (!Contains(name, "Glim_Screen")) {
        return false;
    }
    int w = 0;
    int h = 0;
    if (Contains(name, "PPC")) {
        w = 240;
        h = 268;
    } else if (Contains(name, "PALM")) {
        w = 320;
        h = 320;
    } else {
        return true;
    }
    if (width != nullptr) {
        *width = w;
    }
    if (height != nullptr) {
        *height = h;
    }
    return true;
}

int NoteFileGroupForBook(int book) {
    const auto after =
        std::upper_bound(kNoteGroupFirstBooks.begin(), kNoteGroupFirstBooks.end(), book);
    return static_cast<int>(after - kNoteGroupFirstBooks.begin()) - 1;
}

}  // namespace kel
