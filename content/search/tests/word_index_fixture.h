// Word-compressed modules for the search engine's tests: written by the module builder, or from
// dictionary records made here byte by byte where a test needs exact codes.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "content/search/search_engine.h"
#include "content/search/search_session.h"
#include "platform/testing/temp_device_root.h"
#include "store/byte_io.h"
#include "store/module_category.h"
#include "store/module_document.h"
#include "store/testing/fake_services.h"
#include "store/text_helpers.h"
#include "tools/module_builder/pdb_builder.h"
#include "tools/module_builder/word_index_builder.h"

namespace kel {

// A first dictionary record of a scanned dictionary: the header fields as given, then words
// stored with the word-start offset on their first byte.
struct ScannedDictionary {
    std::uint8_t kind = 3;
    std::uint8_t count = 1;
    std::vector<ChapterIndexEntry> chapters;
    std::uint8_t tableOffset = 0;
    std::uint8_t wordStartOffset = 0x80;
    bool noVerseNumbers = true;
    std::vector<std::pair<std::uint8_t, std::uint8_t>> substitutions;
    std::vector<std::pair<char, char>> digraphs;
    std::vector<std::string> words;  // stored bytes after the first, first byte unshifted

    std::vector<std::uint8_t> Build() const {
        format::word_index::DictionaryHeader header;
        header.kind = kind;
        header.dictionaryCount = count;
        header.chapterIndex = chapters;
        header.tableOffset = tableOffset;
        header.wordStartOffset = wordStartOffset;
        header.noVerseNumbers = noVerseNumbers ? 1 : 0;
        header.substitutions = substitutions;
        for (const auto& [a, b] : digraphs) {
            header.digraphs.push_back(static_cast<std::uint8_t>(a));
            header.digraphs.push_back(static_cast<std::uint8_t>(b));
        }
        ByteWriter out;
        header.Write(out, false);
        for (const std::string& word : words) {
            out.U8(static_cast<std::uint8_t>(static_cast<std::uint8_t>(word[0]) + wordStartOffset));
            out.Bytes(std::string_view(word).substr(1));
        }
        return out.Take();
    }
};

// A further dictionary record: "ol" (or another mark), the first code, the words.
inline std::vector<std::uint8_t> FurtherDictionary(
    std::uint16_t firstCode, const std::vector<std::string>& words,
    std::uint8_t wordStartOffset = 0x80, std::string_view mark = format::word_index::kFurtherMark) {
    ByteWriter out;
    out.Bytes(mark).PadTo(format::word_index::kFurtherFirstCode).U16(firstCode);
    for (const std::string& word : words) {
        out.U8(static_cast<std::uint8_t>(static_cast<std::uint8_t>(word[0]) + wordStartOffset));
        out.Bytes(std::string_view(word).substr(1));
    }
    return out.Take();
}

// A few verses of Genesis and Matthew that the query and search-run tests search.
inline const std::vector<builder::BibleVerse> kSearchVerses = {
    {1, 1, 1, "In the beginning, God created the heavens and the earth."},
    {1, 1, 2, "The earth was formless and empty. Darkness was on the deep."},
    {1, 1, 3, "God said, \x93Let there be light,\x94 and there was light."},
    {1, 1, 4, "God saw the light, and saw that it was good."},
    {1, 2, 1, "The heavens, the earth, and all their vast array were finished."},
    {1, 2, 2, "On the seventh day GOD finished his work."},
    {40, 1, 1, "The book of the genealogy of Jesus Christ."},
    {40, 1, 2, "Abraham became the father of Isaac."},
};

// The verses of the sample Bible; none when its source is not there.
inline std::vector<builder::BibleVerse> SampleBible() {
    std::ifstream in(KEL_SAMPLE_BIBLE, std::ios::binary);
    if (!in) {
        return {};
    }
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string error;
    auto verses = builder::ReadBibleSource(text, error);
    EXPECT_TRUE(verses.has_value()) << error;
    return verses.value_or(std::vector<builder::BibleVerse>{});
}

class WordIndexFixture : public ::testing::Test {
protected:
    // Writes a module of the given records (record 0 first) at "\<name>"; its path.
    static std::string WriteRecords(const std::vector<std::vector<std::uint8_t>>& records,
                                    std::string_view name) {
        builder::PdbBuilder pdb(FourCharCode("TEXT"), FourCharCode("BIBK"));
        for (const auto& record : records) {
            pdb.AddRecord(record);
        }
        const std::string path = Concat({"\\", name});
        EXPECT_TRUE(pdb.Write(path));
        return path;
    }

    // The records of a module the builder makes of verses.
    static std::vector<std::vector<std::uint8_t>> BibleRecords(
        const std::vector<builder::BibleVerse>& verses, const builder::WordIndexOptions& options) {
        std::string error;
        const auto records = builder::BuildWordIndexedBible(verses, options, error);
        EXPECT_TRUE(records.has_value()) << error;
        if (!records) {
            return {};
        }
        const builder::ModuleHeaderBuilder header =
            builder::WordIndexedHeader(*records, options, &verses);
        return builder::WordIndexedModule(header, "Copyright", *records);
    }

    // Writes a module of the given records (record 0 first) at "\<name>" and opens it.
    ModuleDocument& OpenRecords(const std::vector<std::vector<std::uint8_t>>& records,
                                std::string_view name = "Words.pdb") {
        const std::string path = WriteRecords(records, name);
        document_ = std::make_unique<ModuleDocument>(services_.Document());
        EXPECT_TRUE(document_->Open(path));
        engine_ = std::make_unique<SearchEngine>(*document_);
        engine_->SetSearchSession(&session_);
        return *document_;
    }

    // A compression-5 (or 8) module whose record 3 is the given first dictionary record, with
    // further records after it (record 4 first) and text records.
    ModuleDocument& OpenDictionary(const std::vector<std::uint8_t>& first,
                                   const std::vector<std::vector<std::uint8_t>>& rest = {},
                                   std::uint16_t compression = 5) {
        builder::ModuleHeaderBuilder header;
        header.compression = compression;
        header.firstDictionaryRecord = 3;
        header.firstTextRecord = static_cast<std::uint16_t>(4 + rest.size());
        std::vector<std::vector<std::uint8_t>> records{header.Build(), {'C'}, {}, first};
        records.insert(records.end(), rest.begin(), rest.end());
        return OpenRecords(records);
    }

    // A module the builder makes of verses.
    ModuleDocument& OpenBible(const std::vector<builder::BibleVerse>& verses,
                              const builder::WordIndexOptions& options) {
        return OpenRecords(BibleRecords(verses, options));
    }

    bool Load() { return engine_->LoadDictionaries(document_->FileName(), 3, 0); }

    // The text a sequence of codes decodes to.
    std::string Decode(const std::vector<std::uint16_t>& codes, bool punctuationStop = false,
                       bool dropTags = false) {
        std::vector<char> buffer(2000);
        TextOutput out(buffer);
        std::size_t number = 0;
        for (const std::uint16_t code : codes) {
            engine_->DecodeWord(code, out, number++, punctuationStop, dropTags);
        }
        return std::string(out.Text());
    }

    platform::TempDeviceRoot root_;
    FakeServices services_;
    // The searches' engines; the documents make theirs through them only where a test attaches
    // them (services_.hooks.searchEngines).
    SearchEngines engines_;
    SearchSession session_;
    std::unique_ptr<ModuleDocument> document_;
    std::unique_ptr<SearchEngine> engine_;
};

}  // namespace kel
