// A fuzzed file opened as a content module and asked every TOC, title, word-list, article and
// side-table reading: a bad record must give "nothing", never a read past a record.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/fuzz_setup.h"
#include "store/module_document.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kel;
    const std::string_view path = fuzz::WriteInput("input.pdb", data, size);
    ModuleDocument doc(fuzz::Services());
    doc.SetReportErrors(false);
    if (!doc.Open(path, true)) {
        return 0;
    }
    for (const bool keyGroup : {false, true}) {
        std::vector<TocEntry> top(4);
        // The count bounds the indexing of top below, so it must never exceed the four entries
        // offered.
        const std::size_t count = doc.GetTocTopEntries(top, keyGroup);
        for (std::size_t i = 0; i < count; ++i) {
            // The child count comes from the file, so it is capped before allocating: 60000
            // becomes 64, and 0 gives an empty vector, for which the call must report nothing
            // found.
            std::vector<TocEntry> children(std::min<std::size_t>(top[i].childCount, 64));
            const std::size_t found = doc.GetTocChildren(top[i], children, keyGroup);
            // Descending into four children at most keeps the work bounded: two groups, four
            // entries and four children make 32 descents of two calls each.
            for (std::size_t k = 0; k < found && k < 4; ++k) {
                std::vector<TocEntry> below(8);
                doc.GetTocChildren(children[k], below, keyGroup);
                doc.GetTocChildren(children[k], below, keyGroup, 1);
            }
        }
    }
    // 0x8028 is 40 with the top bit set, which tries a record number from the upper half of the
    // range.
    for (const std::uint16_t record : std::array<std::uint16_t, 4>{0, 5, 38, 0x8028}) {
        for (const std::uint16_t offset : std::array<std::uint16_t, 3>{0, 10, 0xFFFF}) {
            std::string text;
            doc.GetTocTitleForPosition(text, record, offset);
            bool found = false;
            doc.GetPositionTitle(record, offset, found);
            doc.FindSectionTitle(record, offset, true, text);
            doc.FindSectionTitle(record, offset, false, text);
            // Splits each number into its high and low byte to get four small arguments: record
            // 0x8028 gives 128 and 40, offset 0xFFFF gives 255 and 255.
            doc.FormatPositionPercent(record >> 8, record & 0xFF, offset >> 8, offset & 0xFF);
            std::uint32_t index = 0;
            std::uint32_t total = 0;
            doc.GetScrollPosition(record, offset, index, total);
        }
    }
    std::uint16_t index = 1;
    for (const int mode : {ModuleDocument::kCompareNoCase, ModuleDocument::kCompareGreek}) {
        doc.ReadWordList(index, "a", true, 40, mode);
    }
    for (const std::uint16_t key : std::array<std::uint16_t, 3>{0, 1, 0xFFFF}) {
        std::array<char, 64> title{};
        std::size_t length = 0;
        std::uint16_t number = 0;
        doc.HasArticleForKey(key);
        doc.GetArticleForKey(key, 0, title, length, number);
        // Selected even when the look-ups above found no article, so the current key is also asked
        // for after a selection that may have failed.
        doc.SelectArticleRecord(key);
        doc.CurrentArticleKey();
    }
    doc.ScrollToPosition(3);
    std::array<char16_t, 16> out{};
    std::size_t bytes = 0;
    // The text is nine bytes and ends in 0xC2, so a mapping that looks at the byte after a high
    // one must stop at the end of the view. The output has room for sixteen units.
    doc.MapCharToUnicode(1, "ab \xC1\x41  c\xC2", out, bytes);
    for (const std::uint16_t n : std::array<std::uint16_t, 3>{0, 2, 500}) {
        doc.ReadMapDescriptor(n);
    }
    return 0;
}
