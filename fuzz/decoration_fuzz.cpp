// Fuzzed module text through every decorator of stored text, the search marks and the daily
// reading parse. The first byte chooses the switches, the next two the capacity (up to 16390),
// the third a split of the rest into a search word and the text. Nothing may grow past its
// capacity or read outside the text.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "content/markup/search_marks.h"
#include "content/markup/text_decorators.h"
#include "content/sources/daily_reading.h"
#include "fuzz/fuzz_setup.h"
#include "store/highlight_marks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kel;
    if (size < 4) {
        return 0;
    }
    const std::uint8_t control = data[0];
    const std::size_t capacity = ((std::size_t{data[1]} << 8) | data[2]) % 16391;
    const std::string_view rest(reinterpret_cast<const char*>(data + 4), size - 4);
    const std::size_t split = std::min<std::size_t>(data[3] % 32, rest.size());
    const std::string_view word = rest.substr(0, split);
    const std::string_view text = rest.substr(split);

    DecorationSettings settings;
    settings.showStrongs = (control & 1) != 0;
    settings.syntaxColoring = (control & 2) != 0;
    settings.showPublishersNotes = (control & 4) != 0;
    settings.noteCodesInBrackets = (control & 8) != 0;
    settings.greekFont = (control & 16) != 0;
    settings.hebrewFont = (control & 32) != 0;
    settings.hebrewOldTestament = (control & 64) != 0;
    using Decorator = std::string (*)(std::string_view, const DecorationSettings&, std::size_t);
    const Decorator decorators[] = {
        DecorateStrongs,   DecorateMorphology, DecorateHebrewStrongs,  DecorateKeywordLinks,
        DecorateNoteLinks, DecorateStudyNotes, DecoratePublisherNotes, ApplyGreekFont};
    for (const Decorator decorate : decorators) {
        std::string out = decorate(text, settings, capacity);
        if (out.size() > capacity) {
            std::abort();
        }
        SearchWordRules rules;
        rules.foldCase = (control & 128) != 0;
        rules.greekLetters = settings.greekFont;
        rules.wordIndexed = settings.hebrewFont;
        HighlightMarks marks;
        std::size_t index = 0;
        MarkSearchWord(out, word, rules, index, &marks, capacity);
        if (out.size() > capacity || marks.Count() != index) {
            std::abort();
        }
    }

    DailyReading plan;
    DateRecord date;
    date.SetMonth(control);
    date.SetDay(data[1]);
    plan.Parse(text, date);
    if (plan.Month() > 11 || (plan.Count() >= 2 && plan.Today() > plan.Count() - 2)) {
        std::abort();
    }
    ReadingPosition position;
    ParseReadingReference(text, position, fuzz::Services().verseOwner);
    return 0;
}
