// Compression-8 Bibles written by the module builder carry a location index: every verse is
// located through it at the character offset where its record's decoded text begins the verse,
// and reads back, from there to the next verse, as its source text.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>

#include "content/search/tests/word_index_fixture.h"
#include "tools/module_builder/module_index_builder.h"

namespace kel {
namespace {

using builder::BibleVerse;
using builder::WordIndexOptions;

// The dotted form, such as "43.3.16", is also the key format of the location index entries, so
// markers, look-up results and source verses can all be compared as plain strings.
std::string Key(std::uint16_t book, std::uint16_t chapter, std::uint16_t verse) {
    return std::to_string(book) + "." + std::to_string(chapter) + "." + std::to_string(verse);
}

std::string Key(const BibleVerse& verse) { return Key(verse.book, verse.chapter, verse.verse); }

std::string Key(const ModuleDocument::PositionReference& at) {
    return Key(at.book, at.chapter, at.verse);
}

// A verse marker of a text record: the verse and the bytes of the units before it.
struct Marker {
    std::string key;
    std::size_t byteOffset = 0;
};

// Reads a record as two-byte units. A unit whose high byte is 0 opens a four-byte marker: 0, book,
// chapter, verse. The bytes 00 01 01 02 at offset 0 give the key "1.1.2" with byteOffset 0, and
// the scan goes on at offset 4.
std::vector<Marker> MarkersOf(ByteSpan units) {
    std::vector<Marker> markers;
    // Writing the bound as i + 3 keeps the unsigned arithmetic from wrapping on an empty record,
    // and a marker with fewer than four bytes left is not read.
    for (std::size_t i = 0; i + 3 < units.size(); i += 2) {
        if (units[i] == 0) {
            markers.push_back({Key(units[i + 1], units[i + 2], units[i + 3]), i});
            // Together with the loop's own step this passes over the chapter and verse unit, which
            // would otherwise be taken for a new marker when its chapter byte is 0.
            i += 2;
        }
    }
    return markers;
}

// Verses of three books whose records are small, so that verses run on into the next record and
// the location index takes several records.
std::vector<BibleVerse> SmallBible() {
    // Gives 45 verses in ascending order. Verse 6 of a chapter and the books between 1, 19 and 43
    // are absent, which the test for missing verses relies on.
    std::vector<BibleVerse> verses;
    const std::vector<std::string> texts = {
        "In the beginning, God created the heavens and the earth.",
        "The earth was formless and empty.",
        "\"Let there be light,\" and there was light.",
        "God saw the light, and saw that it was good; he divided the light from the darkness.",
        "Amen.",
    };
    for (const std::uint8_t book : {std::uint8_t{1}, std::uint8_t{19}, std::uint8_t{43}}) {
        for (std::uint8_t chapter = 1; chapter <= 3; ++chapter) {
            for (std::uint8_t verse = 1; verse <= 5; ++verse) {
                // Adding the chapter shifts the texts, so the same verse number reads differently
                // in neighbouring chapters: 1.1.1 takes text 2, 1.2.1 takes text 3. A look-up that
                // lands in the wrong chapter therefore shows in the text as well as in the key.
                verses.push_back({book, chapter, verse,
                                  texts[static_cast<std::size_t>(verse + chapter) % texts.size()]});
            }
        }
    }
    return verses;
}

class IndexedVerseTest : public WordIndexFixture {
protected:
    // The documents read their text through the search engines.
    IndexedVerseTest() { services_.hooks.searchEngines = &engines_; }

    // Keeps the source verses as the expected values of the two Expect helpers below, so a test
    // has to open its module through here before it calls them. The list must not be empty, as the
    // read-back starts from its first verse.
    ModuleDocument& Build(const std::vector<BibleVerse>& verses, const WordIndexOptions& options) {
        verses_ = verses;
        return OpenBible(verses, options);
    }

    // Every verse, located by its reference, reads back as its text and the blank after it; so
    // does every verse reached from the first through the next verse of each read.
    void ExpectEveryVerseReadsBack() {
        ModuleDocument& doc = *document_;
        for (const BibleVerse& verse : verses_) {
            ModuleDocument::IndexedVerse read;
            ASSERT_TRUE(doc.ReadIndexedVerse(verse.book, verse.chapter, verse.verse, read))
                << Key(verse);
            EXPECT_EQ(Key(read.at), Key(verse));
            EXPECT_EQ(read.text, verse.text + " ") << Key(verse);
        }
        // A fresh result, so that the walk starts from the next position of the first verse and
        // not from what the loop above left behind.
        ModuleDocument::IndexedVerse read;
        ASSERT_TRUE(
            doc.ReadIndexedVerse(verses_[0].book, verses_[0].chapter, verses_[0].verse, read));
        for (std::size_t v = 1; v < verses_.size(); ++v) {
            ASSERT_TRUE(read.next.has_value()) << Key(verses_[v]);
            ASSERT_TRUE(doc.ReadIndexedVerseAt(*read.next, read));
            EXPECT_EQ(Key(read.at), Key(verses_[v]));
            EXPECT_EQ(read.text, verses_[v].text + " ");
        }
        // The last verse must report no next one; this is how a caller walking the verses knows
        // where to stop.
        EXPECT_FALSE(read.next.has_value());
    }

    // The index places each verse at its marker: in the marker's record, at the length that the
    // units before the marker decode to; the position look-ups give the verse back there.
    void ExpectIndexMatchesMarkers() {
        // Works out each verse's position a second way, from the markers in the raw units, and
        // holds the index and both position look-ups to it. The markers must also come in the
        // order of verses_.
        ModuleDocument& doc = *document_;
        const auto& header = doc.HeaderValues();
        std::vector<char> buffer(20000);
        std::string previous;
        std::size_t seen = 0;
        for (std::uint16_t r = 0; r < header.textRecordCount; ++r) {
            const auto record = static_cast<std::uint16_t>(header.firstTextRecord + r);
            std::size_t length = 0;
            // Decodes the whole record, which also loads it, so that its raw units can be searched
            // for markers. The length is not needed here.
            ASSERT_TRUE(engine_->DecodeRecordText(doc.FileName(), SearchEngine::kPurposeRead,
                                                  buffer, length, header.firstDictionaryRecord,
                                                  record, r, 0));
            // MarkersOf returns its own list with copied keys, so the loop stays valid although
            // its body decodes again through the same engine.
            for (const Marker& marker : MarkersOf(engine_->LoadedRecordBytes())) {
                std::size_t offset = 0;
                // A byte limit of 0 means the whole record, as in the call above, so a marker at
                // the very start keeps offset 0 without decoding. For others the decoded length up
                // to the marker is the verse's offset: in "One. Two. " the second marker gives 5.
                if (marker.byteOffset > 0) {
                    ASSERT_TRUE(engine_->DecodeRecordText(
                        doc.FileName(), SearchEngine::kPurposeRead, buffer, offset,
                        header.firstDictionaryRecord, record, r, marker.byteOffset));
                }
                // Checked before verses_ is indexed, so surplus markers fail the test instead of
                // reading past the end of the list.
                ASSERT_LT(seen, verses_.size());
                EXPECT_EQ(marker.key, Key(verses_[seen++]));
                LocationIndexEntry entry;
                ASSERT_TRUE(doc.LocateReference(marker.key, 0, 0, 0, entry)) << marker.key;
                EXPECT_EQ(entry.record, record) << marker.key;
                EXPECT_EQ(entry.offset, offset) << marker.key;

                const auto at = static_cast<std::uint16_t>(offset);
                std::uint16_t book = 0;
                std::uint16_t chapter = 0;
                std::uint16_t verse = 0;
                ASSERT_TRUE(doc.ReferenceForPosition(record, at, book, chapter, verse));
                EXPECT_EQ(Key(book, chapter, verse), marker.key);
                if (previous.empty()) {
                    // The first entry answers only for positions before it.
                    previous = marker.key;
                    continue;
                }
                ModuleDocument::PositionReference found;
                // With true, a verse that begins exactly at the position counts and is returned;
                // with false, the look-up gives the verse before it, even when that one began in
                // an earlier record.
                ASSERT_TRUE(doc.ReferenceAtPosition(record, at, found, true));
                EXPECT_EQ(Key(found), marker.key);
                EXPECT_EQ(found.record, record);
                EXPECT_EQ(found.offset, at);
                ASSERT_TRUE(doc.ReferenceAtPosition(record, at, found, false));
                EXPECT_EQ(Key(found), previous);
                previous = marker.key;
            }
        }
        // The check inside the loop catches too many markers; this one catches verses that never
        // got a marker.
        EXPECT_EQ(seen, verses_.size());
    }

    std::vector<BibleVerse> verses_;
};

struct Layout {
    // Becomes the suffix of the generated test name, so it must be unique and made of letters,
    // digits or underscores only.
    const char* name;
    std::uint8_t kind;
    // The most entries one index record takes. With the 45 verses of SmallBible, 4 needs at least
    // twelve index records, while 1800 leaves room for all of them in one.
    std::size_t entriesPerRecord;
    std::size_t recordsPerRange;
};

class IndexedVerseLayoutTest : public IndexedVerseTest,
                               public ::testing::WithParamInterface<Layout> {};

TEST_P(IndexedVerseLayoutTest, EveryVerseIsLocatedAtItsMarkerAndReadsBack) {
    WordIndexOptions options;
    options.compression = 8;
    options.kind = GetParam().kind;
    options.recordSize = 60;  // a few verses a record
    options.locationEntriesPerRecord = GetParam().entriesPerRecord;
    options.recordsPerRange = GetParam().recordsPerRange;
    ModuleDocument& doc = Build(SmallBible(), options);
    ASSERT_TRUE(doc.IsVerseNavigable());
    ASSERT_TRUE(doc.IsIndexedVerseBook());
    // Confirms that the small record size took effect; with only a few large records, hardly any
    // verse would cross a record boundary.
    ASSERT_GT(doc.HeaderValues().textRecordCount, 10);
    ExpectIndexMatchesMarkers();
    ExpectEveryVerseReadsBack();
}

INSTANTIATE_TEST_SUITE_P(Layouts, IndexedVerseLayoutTest,
                         ::testing::Values(Layout{"BlankBitSeveralIndexRecords", 9, 4, 0},
                                           Layout{"BlankBitOneIndexRecord", 9, 1800, 0},
                                           Layout{"GlueWordsAndRanges", 8, 7, 5},
                                           Layout{"KindTenOneIndexRecordAndRanges", 10, 1800, 3}),
                         [](const ::testing::TestParamInfo<Layout>& param) {
                             return std::string(param.param.name);
                         });

TEST_F(IndexedVerseTest, AVerseRunsOnIntoTheNextRecord) {
    WordIndexOptions options;
    options.compression = 8;
    options.recordSize = 20;  // ten units
    const std::string longText =
        "This verse is long enough to fill more than one text record of this module, and it "
        "goes on.";
    ModuleDocument& doc =
        Build({{1, 1, 1, "Short."}, {1, 1, 2, longText}, {1, 1, 3, "End."}}, options);
    ModuleDocument::IndexedVerse read;
    ASSERT_TRUE(doc.ReadIndexedVerse(1, 1, 2, read));
    // Must hold before the position is dereferenced below.
    ASSERT_TRUE(read.next.has_value());
    EXPECT_GT(read.next->record, read.at.record + 1);  // over a whole record and into the next
    EXPECT_EQ(read.text, longText + " ");
    // The same result object is used again. It still holds the next position of verse 2, so the
    // last check also shows that a read without a following verse clears it.
    ASSERT_TRUE(doc.ReadIndexedVerse(1, 1, 3, read));
    EXPECT_EQ(read.text, "End. ");
    EXPECT_FALSE(read.next.has_value());
}

TEST_F(IndexedVerseTest, AVerseTheIndexLacksIsNotLocated) {
    WordIndexOptions options;
    options.compression = 8;
    ModuleDocument& doc = Build(SmallBible(), options);
    ModuleDocument::IndexedVerse read;
    // Verse 6 would sort between 1.1.5 and 1.2.1, and book 2 between books 1 and 19. The look-up
    // must match exactly and not settle for a neighbouring entry.
    EXPECT_FALSE(doc.ReadIndexedVerse(1, 1, 6, read));
    EXPECT_FALSE(doc.ReadIndexedVerse(2, 1, 1, read));
    // After closing, even a verse that the index does hold is reported as not read.
    doc.Close();
    EXPECT_FALSE(doc.ReadIndexedVerse(1, 1, 1, read));
}

TEST_F(IndexedVerseTest, TheBuilderRefusesVersesThatWouldTakeBackTheBlankBeforeThem) {
    // Without the blank bit, an empty verse or one that begins with a blank would be glued to
    // the verse before it.
    WordIndexOptions options;
    options.compression = 8;
    options.kind = 8;
    std::string error;
    // Each text is tried as the second verse, because the trouble lies in the blank that ends the
    // verse before it.
    for (const std::string& text : {std::string(), std::string(" x"), std::string("<b>x</b>")}) {
        EXPECT_FALSE(
            builder::BuildWordIndexedBible({{1, 1, 1, "One."}, {1, 1, 2, text}}, options, error))
            << '"' << text << '"';
    }
    // The blank-bit kinds store them.
    options.kind = 9;
    // The same three texts now build. The empty verse takes part in the checks like the rest and
    // must read back as a single blank.
    Build({{1, 1, 1, "One."}, {1, 1, 2, ""}, {1, 1, 3, " x"}, {1, 1, 4, "<b>x</b>"}}, options);
    ExpectIndexMatchesMarkers();
    ExpectEveryVerseReadsBack();
}

// A module of two verses ("One. Two. " in one record) whose location index is replaced.
class BadIndexTest : public IndexedVerseTest {
protected:
    // Builds a proper module, then swaps its first record for an index of the given entries. Only
    // the first record built from them is used, so the list has to fit in one; an empty list must
    // still yield a record. verses_ stays unset, so the Expect helpers do not apply to these
    // modules.
    ModuleDocument& WithIndex(const std::vector<LocationIndexEntry>& entries) {
        WordIndexOptions options;
        options.compression = 8;
        std::string error;
        const std::vector<BibleVerse> verses = {{1, 1, 1, "One."}, {1, 1, 2, "Two."}};
        auto records = builder::BuildWordIndexedBible(verses, options, error);
        // EXPECT and not ASSERT, since ASSERT returns without a value and this method returns a
        // reference.
        EXPECT_TRUE(records.has_value()) << error;
        records->records[0] = builder::BuildLocationIndex(entries).front();
        return OpenRecords(builder::WordIndexedModule(
            builder::WordIndexedHeader(*records, options, &verses), "Copyright", *records));
    }
};

TEST_F(BadIndexTest, PositionsOutsideTheTextAreRefusedAndNextVersesKeptInside) {
    // The index is replaced record for record, so the number of the first text record, learned
    // here from a module with an empty index, holds for the modules of the cases too.
    const std::uint16_t first = WithIndex({}).HeaderValues().firstTextRecord;
    const auto at = [first](int fromFirst) {
        return static_cast<std::uint16_t>(first + fromFirst);
    };
    struct Case {
        const char* name;
        std::vector<LocationIndexEntry> entries;
        // Whether the read succeeds. Only the verse's own position decides this; a bad position of
        // the next verse merely changes where the text ends.
        bool reads;
        std::string text;
    };
    // The one text record decodes to ten characters. Offset 11 is therefore refused, while offset
    // 10 is accepted and reads as empty. When the next verse lies outside the text or before the
    // verse itself, the read runs to the end of the text: from offset 5 that is "Two. ".
    const std::vector<Case> cases = {
        {"before the text records", {{"1.1.1", at(-1), 0}}, false, ""},
        {"past the text records", {{"1.1.1", at(1), 0}}, false, ""},
        {"past the record's text", {{"1.1.1", at(0), 11}}, false, ""},
        {"at the end of the record's text", {{"1.1.1", at(0), 10}}, true, ""},
        {"next verse past the text records",
         {{"1.1.1", at(0), 0}, {"1.1.2", 0xFFFF, 0}},
         true,
         "One. Two. "},
        {"next verse past the record's text",
         {{"1.1.1", at(0), 0}, {"1.1.2", at(0), 300}},
         true,
         "One. Two. "},
        {"next verse before the verse", {{"1.1.1", at(0), 5}, {"1.1.2", at(0), 0}}, true, "Two. "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Destroys the document of the previous case before the next module is built and opened.
        document_.reset();
        ModuleDocument& doc = WithIndex(c.entries);
        ModuleDocument::IndexedVerse read;
        ASSERT_EQ(doc.ReadIndexedVerse(1, 1, 1, read), c.reads);
        // Checked for refused reads as well, which must leave the text empty.
        EXPECT_EQ(read.text, c.text);
    }
}

// ---- The sample Bible -----------------------------------------------------------------------

class SampleIndexedBibleTest : public IndexedVerseTest {
protected:
    void SetUp() override {
        IndexedVerseTest::SetUp();
        const std::vector<BibleVerse> verses = SampleBible();
        // A skip in SetUp returns at once and keeps the test body from running, so the tests never
        // meet an unbuilt document or an empty source_.
        if (verses.empty()) {
            GTEST_SKIP() << "no sample Bible at " << KEL_SAMPLE_BIBLE;
        }
        WordIndexOptions options;
        options.compression = 8;
        Build(verses, options);
        for (const BibleVerse& verse : verses_) {
            source_[Key(verse)] = verse.text;
        }
    }

    // Source text by dotted key. The tests use operator[], so a key that is not there yields an
    // empty text and the comparison fails.
    std::map<std::string, std::string> source_;
};

TEST_F(SampleIndexedBibleTest, EveryVerseOfTheIndexCutsItsTextFromTheRecords) {
    // The whole index read at once and the records decoded once each: the text between one
    // entry's position and the next is the entry's verse, entries in the order of the markers.
    ModuleDocument& doc = *document_;
    const auto& header = doc.HeaderValues();
    std::vector<LocationIndexEntry> entries;
    for (std::uint32_t r = ModuleDocument::kFirstIndexRecord; r < doc.LocationIndexEnd(); ++r) {
        const auto bytes = doc.ReadRecord(1, r);
        ASSERT_TRUE(bytes.has_value());
        const auto some = LocationIndexEntry::ReadAll(*bytes);
        entries.insert(entries.end(), some.begin(), some.end());
        // Released only after the entries have been read out of the bytes and added to the list.
        doc.ReleaseRecord(1);
    }
    // One entry for each verse. With the equal marker count checked below, the same number e can
    // index the entries, the marker keys and the marker records.
    ASSERT_EQ(entries.size(), verses_.size());
    std::vector<std::string> decoded;
    std::vector<std::string> markerKeys;
    std::vector<std::uint16_t> markerRecords;
    std::vector<char> buffer(20000);
    for (std::uint16_t r = 0; r < header.textRecordCount; ++r) {
        const auto record = static_cast<std::uint16_t>(header.firstTextRecord + r);
        std::size_t length = 0;
        ASSERT_TRUE(engine_->DecodeRecordText(doc.FileName(), SearchEngine::kPurposeRead, buffer,
                                              length, header.firstDictionaryRecord, record, r, 0));
        // Page i holds the text of record firstTextRecord + i; the loop below relies on this to
        // turn a record number into a page.
        decoded.emplace_back(buffer.data(), length);
        for (const Marker& marker : MarkersOf(engine_->LoadedRecordBytes())) {
            markerKeys.push_back(marker.key);
            markerRecords.push_back(record);
        }
    }
    ASSERT_EQ(markerKeys.size(), entries.size());
    std::size_t mismatches = 0;
    for (std::size_t e = 0; e < entries.size(); ++e) {
        const LocationIndexEntry& entry = entries[e];
        std::string text;
        // A position packs the record in the upper 16 bits and the offset in the lower 16, so
        // positions compare in reading order. The last entry has no successor and ends at the
        // start of the record after the last text record.
        const std::uint32_t end =
            e + 1 < entries.size()
                ? entries[e + 1].Position()
                : PackPosition(static_cast<std::uint16_t>(header.firstTextRecord + decoded.size()),
                               0);
        // Takes one page per pass. From record 7, offset 50 to record 8, offset 12, the first pass
        // cuts page 7 from 50 to its end, the second cuts the first 12 characters of page 8, and
        // the step to record 9 ends the loop.
        for (std::uint32_t at = entry.Position(); at < end;) {
            const auto record = static_cast<std::uint16_t>(at >> 16);
            const std::string& page = decoded.at(record - header.firstTextRecord);
            const std::size_t from = at & 0xFFFF;
            // Only the record that holds the end position is cut at its offset; earlier ones are
            // taken to the end of their page.
            const std::size_t to = (end >> 16) == record ? std::size_t{end & 0xFFFF} : page.size();
            ASSERT_LE(from, to);
            ASSERT_LE(to, page.size());
            text += page.substr(from, to - from);
            at = PackPosition(static_cast<std::uint16_t>(record + 1), 0);
        }
        const bool same = entry.key == markerKeys[e] && entry.record == markerRecords[e] &&
                          text == source_[entry.key] + " ";
        // Counts each mismatch but prints only the first four, so a fault that shifts the whole
        // index does not flood the log.
        if (!same && ++mismatches < 5) {
            ADD_FAILURE() << entry.key << " (marker " << markerKeys[e] << ") read as\n" << text;
        }
    }
    EXPECT_EQ(mismatches, 0u);
}

TEST_F(SampleIndexedBibleTest, KnownVersesReadBack) {
    ModuleDocument& doc = *document_;
    ModuleDocument::IndexedVerse read;
    // The order matters: the checks after the loop look at what the last read left, so 66.22.21
    // has to come last.
    for (const auto& [book, chapter, verse] :
         {std::array<std::uint16_t, 3>{43, 3, 16}, std::array<std::uint16_t, 3>{66, 22, 21}}) {
        ASSERT_TRUE(doc.ReadIndexedVerse(book, chapter, verse, read));
        EXPECT_EQ(read.text, source_[Key(book, chapter, verse)] + " ");
    }
    EXPECT_FALSE(read.next.has_value());  // Revelation 22:21 is the last verse of the source
    // Compared with a literal, so this does not depend on what source_ holds.
    EXPECT_TRUE(read.text.starts_with("The grace of the Lord Jesus Christ"));

    // Psalm 23, verse after verse, then Psalm 24:1.
    ASSERT_TRUE(doc.ReadIndexedVerse(19, 23, 1, read));
    // Each pass checks the verse at hand and then steps to the next, so after verse 6 the result
    // already holds the first verse of the following chapter.
    for (std::uint16_t verse = 1; verse <= 6; ++verse) {
        EXPECT_EQ(Key(read.at), Key(19, 23, verse));
        EXPECT_EQ(read.text, source_[Key(19, 23, verse)] + " ");
        ASSERT_TRUE(read.next.has_value());
        ASSERT_TRUE(doc.ReadIndexedVerseAt(*read.next, read));
    }
    EXPECT_EQ(Key(read.at), "19.24.1");
}

}  // namespace
}  // namespace kel
