// The search results document, byte for byte, and read back as the e-book it is.
#include <gtest/gtest.h>

#include <regex>

#include "content/search/ebook_header_record.h"
#include "content/search/record_stream_writer.h"
#include "content/search/search_results_page.h"
#include "content/search/tests/search_fixture.h"

namespace kel {
namespace {

using builder::BibleVerse;
using builder::WordIndexOptions;

// Searches a four-verse module, lets the results page write its hits as an e-book module and reads
// that module back record by record. A page goes through a fixed order: Begin creates the module,
// WriteHeading leaves a marker for the count, each hit adds a line, and Finish puts the real count
// in place of the marker. The session supplies the find text and the layout options, and stays the
// same object throughout a test. The last tests use the record writer and the header record by
// themselves.
const std::vector<BibleVerse> kVerses = {
    {1, 1, 1, "In the beginning, God created the heavens and the earth."},
    {1, 1, 2, "The earth was formless and empty."},
    {1, 1, 3, "God said, Let there be light, and there was light."},
    {1, 1, 4, "God saw the light."},
};

constexpr std::string_view kResultsPath = "\\SearchResults.pdb";

// Stores the high byte first, the order in which the module header keeps its numbers.
void Put16(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint16_t value) {
    bytes[at] = static_cast<std::uint8_t>(value >> 8);
    bytes[at + 1] = static_cast<std::uint8_t>(value);
}

// Copies the characters without a NUL. The end of the text comes from the zeros already in the
// expected header.
void PutText(std::vector<std::uint8_t>& bytes, std::size_t at, std::string_view text) {
    std::copy(text.begin(), text.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
}

std::string RecordText(PdbFile& file, std::uint32_t index) {
    const auto bytes = file.ReadRecord(1, index);
    // An unreadable record gives a marker text rather than an empty one, so a failed comparison
    // tells the two apart.
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string("<unreadable>");
}

class SearchResultsPageTest : public SearchRunFixture {
protected:
    void SetUp() override {
        WordIndexOptions options;
        options.noVerseNumbers = true;
        OpenBible(kVerses, options);
        // The hits are to go to the results document, so this is set before a test makes its page.
        session_.SetResultsInMainScreen(true);
    }

    // The text records of the results module (from record 6), each checked for its size.
    std::vector<std::string> TextRecords() {
        PdbFile file;
        EXPECT_TRUE(file.Open(kResultsPath, PdbMode::kRead));
        std::vector<std::string> records;
        for (std::uint32_t i = 6; i < file.RecordCount(); ++i) {
            records.push_back(RecordText(file, i));
            // 2047 bytes is the most a text record may hold. A NUL inside one would mean that a
            // string's end had been written along with its text.
            EXPECT_LE(records.back().size(), 2047u);
            EXPECT_EQ(records.back().find('\0'), std::string::npos);
        }
        return records;
    }

    // A results module with a heading and one hit line of the given text, finished with count.
    std::string FinishedWith(std::int64_t count) {
        SearchResultsPage page(session_, services_.verseOwner);
        EXPECT_TRUE(page.Begin(*document_, services_.folders, services_.navigator));
        page.WriteHeading();
        page.AddVerseHit(1, 1, 1, "T");
        // The count comes from the caller and not from the lines added, so any number can be tried
        // with this one hit.
        EXPECT_TRUE(page.Finish(count));
        const auto records = TextRecords();
        return records.empty() ? std::string() : records[0];
    }
};

TEST_F(SearchResultsPageTest, WritesTheResultsModuleByteForByte) {
    session_.SetFindText("light");
    SearchResultsPage page(session_, services_.verseOwner);
    const SearchContext context{session_, engines_, &sink_, &page};
    const SearchOutcome outcome =
        RunListSearch(*document_, context, services_.folders, services_.navigator);
    ASSERT_TRUE(outcome.result);
    EXPECT_EQ(outcome.hits, 2u);
    EXPECT_EQ(page.Path(), kResultsPath);

    PdbFile file;
    ASSERT_TRUE(file.Open(kResultsPath, PdbMode::kRead));
    EXPECT_EQ(file.Header().creator, FourCharCode("BIR0"));
    // The type holds the same two numbers as bytes 12 to 15 of the header record below, 0x0004 and
    // 0x0008.
    EXPECT_EQ(file.Header().type, 0x00040008u);
    EXPECT_EQ(file.Header().Name(), "SearchResults");
    // One header, the notice, four records of a single blank and one text record make 7.
    ASSERT_EQ(file.RecordCount(), 7u);

    // The expected header starts as zeros, and the comparison covers all 560 bytes, so any byte
    // not set below must be zero in the file as well.
    std::vector<std::uint8_t> header(560, 0);
    PutText(header, 0, "Wick");
    Put16(header, 4, 11);
    PutText(header, 8, "Tama");
    Put16(header, 12, 0x0004);
    Put16(header, 14, 0x0008);
    Put16(header, 76, 6);
    Put16(header, 78, 51);
    Put16(header, 80, 2);
    Put16(header, 82, 3);
    Put16(header, 84, 4);
    Put16(header, 86, 5);
    Put16(header, 96, 6);
    // 11 characters from byte 266 end at byte 276. Byte 277 stays zero and closes the text before
    // the name starts at 278.
    PutText(header, 266, "SearchResul");  // the type, cut to 11 characters
    PutText(header, 278, "SearchResults");
    PutText(header, 320, "Words.pdb");
    const auto record0 = file.ReadRecord(1, 0);
    ASSERT_TRUE(record0.has_value());
    EXPECT_EQ(std::vector<std::uint8_t>(record0->begin(), record0->end()), header);

    EXPECT_EQ(RecordText(file, 1), RecordStreamWriter::kNotice);
    for (std::uint32_t i = 2; i <= 5; ++i) {
        EXPECT_EQ(RecordText(file, i), " ") << i;
    }
    // Each hit links back by book, chapter, verse and module name. The four blanks after "search
    // results" make up for the count being one digit in a place of five.
    EXPECT_EQ(RecordText(file, 6),
              "<b>Search Results for \"light\" in Words</b><br>"
              "Found 2 search results    <br><br>"
              "<br><b><xb=1.1.3;Words.pdb>Genesis 1:3</xb></b> <br>"
              "God said, Let there be light, and there was light.<br>"
              "<br><b><xb=1.1.4;Words.pdb>Genesis 1:4</xb></b> <br>"
              "God saw the light.<br>");
}

TEST_F(SearchResultsPageTest, ReopensAsAnEBookWhoseLinksLeadToTheHits) {
    session_.SetFindText("light");
    SearchResultsPage page(session_, services_.verseOwner);
    // The outcome is not looked at here; the test depends on the search having finished the file
    // before it is opened as a document.
    RunListSearch(*document_, SearchContext{session_, engines_, &sink_, &page}, services_.folders,
                  services_.navigator);

    ModuleDocument results{services_};
    ASSERT_TRUE(results.Open(kResultsPath));
    EXPECT_TRUE(results.IsEBook());
    EXPECT_EQ(results.Compression(), ModuleCompression::kPlainText);
    EXPECT_EQ(results.DocumentId(), 51u);
    EXPECT_EQ(results.ModuleName(), "Words.pdb");
    EXPECT_EQ(results.HeaderValues().indexRecordCount, 2u);
    EXPECT_EQ(results.HeaderValues().firstTextRecord, 6u);
    // The index area (records 2 and 3, one blank each) holds nothing to find.
    std::array<std::uint16_t, 4> counts{};
    results.GetTocCounts(counts);
    EXPECT_EQ(counts, (std::array<std::uint16_t, 4>{}));
    LocationIndexEntry entry;
    EXPECT_FALSE(results.LocateReference("1.1.3", 1, 1, 3, entry));
    ModuleDocument::PositionReference position;
    EXPECT_FALSE(results.ReferenceAtPosition(6, 0, position, false));
    std::string key;
    EXPECT_FALSE(results.FindKeyForPosition(6, 10, key));
    EXPECT_TRUE(results.ReadCopyright());

    const auto text = results.ReadRecord(1, 6);
    ASSERT_TRUE(text.has_value());
    // The text is copied because the record is released before the links in it are walked.
    const std::string page6(text->begin(), text->end());
    results.ReleaseRecord(1);
    // Takes the three numbers and the module name out of a link. A link without a module name has
    // no semicolon and would not match.
    const std::regex link("<xb=(\\d+)\\.(\\d+)\\.(\\d+);([^>]*)>");
    std::vector<std::string> verses;
    for (auto it = std::sregex_iterator(page6.begin(), page6.end(), link);
         it != std::sregex_iterator(); ++it) {
        ASSERT_EQ((*it)[4].str(), "Words.pdb");
        // The verse the link names holds the word searched.
        const auto book = static_cast<std::uint16_t>(std::stoi((*it)[1].str()));
        const auto chapter = static_cast<std::uint16_t>(std::stoi((*it)[2].str()));
        const auto verse = static_cast<std::uint16_t>(std::stoi((*it)[3].str()));
        ASSERT_TRUE(Load());
        // Follows the link as a reader would: the numbers from the results page become the
        // engine's reference, and the verse is read from the searched module, not from the
        // results.
        engine_->SetReference(book, chapter, verse);
        std::array<char, 400> buffer{};
        std::size_t length = 0;
        ASSERT_TRUE(engine_->ReadOrSearchVerses(document_->FileName(), 0, buffer, length));
        EXPECT_NE(std::string_view(buffer.data(), length).find("light"), std::string::npos);
        verses.push_back((*it)[1].str() + "." + (*it)[2].str() + "." + (*it)[3].str());
    }
    // The number of links is checked here too: if the page held no link at all, the loop would
    // check nothing.
    EXPECT_EQ(verses, (std::vector<std::string>{"1.1.3", "1.1.4"}));
}

TEST_F(SearchResultsPageTest, AnEmptySearchSaysSo) {
    session_.SetFindText("darkness");
    SearchResultsPage page(session_, services_.verseOwner);
    RunListSearch(*document_, SearchContext{session_, engines_, &sink_, &page}, services_.folders,
                  services_.navigator);
    // "darkness" is in none of the verses, yet the module is still completed: the heading and a
    // count of 0 come first, and a line saying so takes the place of the hits.
    EXPECT_EQ(TextRecords(),
              std::vector<std::string>{"<b>Search Results for \"darkness\" in Words</b><br>"
                                       "Found 0 search results    <br><br>"
                                       "<b> Sorry, no Search Results</b><br>"});
}

TEST_F(SearchResultsPageTest, TheCountFitsWhateverItsDigits) {
    // No test here that expects "Jesus" sets a query; it is the find text the session already
    // holds when the test starts.
    const std::string heading = "<b>Search Results for \"Jesus\" in Words</b><br>Found ";
    const std::string line = "<br><br><br><b><xb=1.1.1;Words.pdb>Genesis 1:1</xb></b> <br>T<br>";
    struct Case {
        std::int64_t count;
        std::string shown;
    };
    // The marker is 5 characters wide. Shorter counts are made up with blanks after the text, so
    // "12 search results" gets 3 and the record keeps its length. 12345 fits exactly and 123456
    // makes the text one character longer. A negative count is shown as 0.
    const Case cases[] = {
        {-3, "0 search results    "},
        {12, "12 search results   "},
        {12345, "12345 search results"},
        // More digits than the marker: the text after them stays whole.
        {123456, "123456 search results"},
        {9876543210, "9876543210 search results"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FinishedWith(c.count), heading + c.shown + line) << c.count;
    }
}

TEST_F(SearchResultsPageTest, AFullRecordMovesWhatNoLongerFitsToTheNext) {
    SearchResultsPage page(session_, services_.verseOwner);
    ASSERT_TRUE(page.Begin(*document_, services_.folders, services_.navigator));
    page.WriteHeading();
    const std::string heading =
        "<b>Search Results for \"Jesus\" in Words</b><br>Found #@!++ search results<br><br>";
    const std::string before = "<br><b><xrco=7,0;Words.pdb>L</xrco></b> <br>";
    // Chosen so that heading, link, text and the closing break (4 characters) add up to exactly
    // 2047, which leaves the first record no room for a single further character.
    const std::string text(2047 - heading.size() - before.size() - 4, 'x');
    page.AddRecordHit(7, 0, "L", text);
    // The first record is full, so this hit has to start a new one.
    page.AddRecordHit(8, 0, "M", "second");
    // Seven digits replace the five characters of the marker, so the full record would grow to
    // 2049 bytes.
    ASSERT_TRUE(page.Finish(1234567));
    const auto records = TextRecords();
    ASSERT_EQ(records.size(), 3u);
    std::string expected = heading + before + text + "<br>";
    expected.replace(expected.find("#@!++"), 5, "1234567");
    // What no longer fits goes into a record of its own, and the first two records joined give the
    // text unbroken. The second hit keeps its own record, which moves one place back and is now
    // the third.
    EXPECT_EQ(records[0] + records[1], expected);
    EXPECT_EQ(records[2].substr(0, 30), "<br><b><xrco=8,0;Words.pdb>M</");
}

TEST_F(SearchResultsPageTest, HitLinesFollowTheOptions) {
    struct Case {
        bool separate;
        bool indent;
        bool wrap;
        bool toDefaultBible;
        std::string line;
    };
    // A separate line brings the full book name and a break on both sides of the link; otherwise
    // the name is short. Indenting puts <li=1> before a link on the same line, or <li=2> before
    // the text when the link stands alone. Without wrapping the text gets <nowrap>; the wrapped,
    // indented line gets <ww> and no break at its end. A link to the default Bible leaves out the
    // module name.
    const Case cases[] = {
        {true, false, true, false, "<br><b><xb=1.1.1;Words.pdb>Genesis 1:1</xb></b> <br>T<br>"},
        {false, true, true, false, "<li=1><b><xb=1.1.1;Words.pdb>Gen 1:1</xb></b> <ww>T"},
        {true, true, false, true, "<br><b><xb=1.1.1>Genesis 1:1</xb></b> <li=2><nowrap>T<br>"},
        {false, false, false, false, "<b><xb=1.1.1;Words.pdb>Gen 1:1</xb></b> <nowrap>T<br>"},
    };
    for (const Case& c : cases) {
        // All four options are set in every round, because the session keeps them from one case to
        // the next.
        session_.SetReferenceOnSeparateLine(c.separate);
        session_.SetIndentContext(c.indent);
        session_.SetWrapContext(c.wrap);
        session_.SetLinkToDefaultBible(c.toDefaultBible);
        const std::string record = FinishedWith(1);
        // The first pair of breaks closes the heading, and skipping its 8 characters leaves the
        // hit line. Where the line starts with a break of its own there are three in a row, and
        // the search still stops at the first.
        EXPECT_EQ(record.substr(record.find("<br><br>") + 8), c.line) << c.line;
    }
}

TEST_F(SearchResultsPageTest, AHebrewDocumentReadsRightToLeft) {
    builder::ModuleHeaderBuilder header;
    header.compression = 5;
    header.scriptCode = 4;
    header.firstDictionaryRecord = 3;
    header.firstTextRecord = 4;
    ScannedDictionary dictionary;
    OpenRecords({header.Build(), {'C'}, {}, dictionary.Build()}, "Hebrew.pdb");
    session_.SetFindText("alpha beta  gamma");
    SearchResultsPage page(session_, services_.verseOwner);
    ASSERT_TRUE(page.Begin(*document_, services_.folders, services_.navigator));
    EXPECT_TRUE(page.IsRightToLeft());
    page.WriteHeading();
    page.AddVerseHit(1, 1, 1, "text");
    ASSERT_TRUE(page.Finish(1));
    // The heading shows the words of the query in reverse order, and the double blank between them
    // becomes one. The query and the hit text are wrapped in <fh>, the hit text also in <rtl>,
    // while the reference stays outside both.
    EXPECT_EQ(TextRecords(),
              std::vector<std::string>{"<b>Search Results for \"<fh>gamma beta alpha</fh>\" in "
                                       "Hebrew</b><br>Found 1 search results    <br><br>"
                                       "<br><b><xb=1.1.1;Hebrew.pdb>Genesis 1:1</xb></b> "
                                       "<rtl><fh>text</fh></rtl><br>"});
}

TEST(RecordStreamWriterTest, CutsTheTextIntoRecordsBelow2048Bytes) {
    // This test has no fixture, so it makes its own device root. The root has to outlive the
    // writers and the file opened below.
    platform::TempDeviceRoot root;
    RecordStreamWriter writer("\\Plain.pdb", "Plain", "Book");
    EXPECT_FALSE(writer.Append("before the module"));
    ASSERT_TRUE(writer.CreateModule(false, false, "ignored"));
    EXPECT_TRUE(writer.Append(std::string(1000, 'a')));
    EXPECT_TRUE(writer.Append(std::string(1047, 'b')));  // 2047: still one record
    EXPECT_TRUE(writer.Append("c"));                     // would reach 2048: a new record
    // A piece too long for any record is refused as a whole: the file ends up with 6 + 2 records,
    // none of them holding a 'd' from this call.
    EXPECT_FALSE(writer.Append(std::string(2048, 'd')));
    EXPECT_TRUE(writer.Close());

    PdbFile file;
    ASSERT_TRUE(file.Open("\\Plain.pdb", PdbMode::kRead));
    EXPECT_EQ(file.Header().creator, FourCharCode("EBOK"));
    EXPECT_EQ(file.Header().type, FourCharCode("EBOK"));
    ASSERT_EQ(file.RecordCount(), 8u);
    EXPECT_EQ(RecordText(file, 6).size(), 2047u);
    EXPECT_EQ(RecordText(file, 7), "c");
    const auto record0 = file.ReadRecord(1, 0);
    ASSERT_TRUE(record0.has_value());
    EXPECT_EQ(*ByteReader::U32At(*record0, 12), EBookHeaderRecord::kPlainEBookFlags);
    EXPECT_EQ((*record0)[320], 0);  // the name belongs to search results only

    // Appending continues the module.
    RecordStreamWriter more("\\Plain.pdb", "Plain", "Book");
    ASSERT_TRUE(more.CreateModule(true, false, ""));
    // The module had 8 records, numbered 0 to 7, so the added text starts at 8. The last record is
    // not filled up, although "c" left plenty of room in it.
    EXPECT_EQ(more.FirstTextRecord(), 8u);
    EXPECT_TRUE(more.Append("d"));
    EXPECT_TRUE(more.Close());
    // The file has been open since before the append, so it is closed and opened again to see the
    // new record.
    file.Close();
    ASSERT_TRUE(file.Open("\\Plain.pdb", PdbMode::kRead));
    EXPECT_EQ(file.RecordCount(), 9u);
    EXPECT_EQ(RecordText(file, 8), "d");
}

TEST(EBookHeaderRecordTest, APayloadStartsAtByte558) {
    EBookHeaderRecord header;
    const std::uint8_t payload[] = {1, 2, 3};
    const auto bytes = header.Build(payload);
    // The payload adds its 3 bytes to the 560 of a plain header record, but starts at 558. It
    // takes bytes 558 to 560, and two more bytes follow it.
    ASSERT_EQ(bytes.size(), 563u);
    EXPECT_EQ(bytes[558], 1);
    EXPECT_EQ(bytes[560], 3);
    EXPECT_EQ(*ByteReader::U16At(ByteSpan(bytes), 76), 4u);  // the record's own defaults
    EXPECT_EQ(*ByteReader::U16At(ByteSpan(bytes), 80), 20u);
    EXPECT_EQ(*ByteReader::U16At(ByteSpan(bytes), 96), 38u);
}

}  // namespace
}  // namespace kel
