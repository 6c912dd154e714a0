// The sample Bible for the benchmarks: its verses, and a word-compressed module the builder
// writes of them.
#pragma once

#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "store/module_category.h"
#include "tools/module_builder/pdb_builder.h"
#include "tools/module_builder/word_index_builder.h"

namespace kel {

// The verses of the sample Bible; none when its source cannot be read.
inline std::vector<builder::BibleVerse> ReadSampleBible() {
    std::ifstream in(KEL_SAMPLE_BIBLE, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string error;
    return builder::ReadBibleSource(text, error).value_or(std::vector<builder::BibleVerse>{});
}

// Writes the verses as a module at path; false when it cannot be built or written.
inline bool WriteBibleModule(const std::vector<builder::BibleVerse>& verses,
                             const builder::WordIndexOptions& options, std::string_view path) {
    std::string error;
    const auto records = builder::BuildWordIndexedBible(verses, options, error);
    if (!records) {
        return false;
    }
    builder::PdbBuilder pdb(FourCharCode("TEXT"), FourCharCode("BIBK"));
    const auto header = builder::WordIndexedHeader(*records, options, &verses);
    for (const auto& record : builder::WordIndexedModule(header, "Copyright", *records)) {
        pdb.AddRecord(record);
    }
    return pdb.Write(path);
}

}  // namespace kel
