// The self-test runs walking the current pane's module: every location read, the failing ones
// logged with their location text, one book, chapter or location a tick.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/engine/tests/engine_fixture.h"
#include "store/message_log.h"
#include "store/module_document.h"
#include "store/program_string_table.h"
#include "tools/module_builder/bible_builder.h"
#include "tools/module_builder/pdb_builder.h"
#include "tools/module_builder/word_index_builder.h"

namespace kel {
namespace {

using Answer = platform::MessageBoxAnswer;

// Two books of three chapters of twelve verses, long enough that the text takes several records
// (of a zlib Bible; a word-indexed one stores its text in fewer).
std::vector<builder::BibleVerse> WalkVerses() {
    std::vector<builder::BibleVerse> verses;
    for (std::uint8_t book = 1; book <= 2; ++book) {
        for (std::uint8_t chapter = 1; chapter <= 3; ++chapter) {
            for (std::uint8_t verse = 1; verse <= 12; ++verse) {
                std::string text = "Verse " + std::to_string(verse) + " of chapter " +
                                   std::to_string(chapter) + ":";
                for (int i = 0; i < 8; ++i) {
                    text += " with words enough to fill the records of the module";
                }
                verses.push_back({book, chapter, verse, text + "."});
            }
        }
    }
    return verses;
}

builder::BibleBuilder TwoBooks() {
    builder::BibleBuilder bible;
    for (const builder::BibleVerse& verse : WalkVerses()) {
        bible.AddVerse(verse);
    }
    return bible;
}

class SelfTestWalkTest : public EngineFixture {
protected:
    void SetUp() override {
        platform::SetStringTable(&ProgramStringTable());
        MessageLog::Reset();
        host.root.MakeFolder("My Documents/Bible");
    }
    void TearDown() override {
        MessageLog::Reset();
        platform::SetStringTable(nullptr);
    }
    void WriteModule(std::string_view name, const builder::PdbBuilder& pdb) {
        ASSERT_TRUE(pdb.Write("\\My Documents\\Bible\\" + std::string(name)));
    }
    // Opens the module in pane 1 and runs the test line to its end; the ticks it took.
    int RunTest(std::string_view name, std::string_view test) {
        EXPECT_EQ(engine.OpenFileInPane(0, name, true, true), 1);
        host.boxes.Answer(Answer::kCancel);
        engine.Interpreter().Execute("test " + std::string(test));
        int ticks = 1;
        while (driver.Walking() && host.timers.FireNext()) {
            ++ticks;
        }
        EXPECT_FALSE(driver.Walking());
        return ticks;
    }
    std::string Log() const {
        return host.root.ReadFile("My Documents/Bible/MessageLog.txt");
    }

    SelfTestDriver& driver = *host.selfTest;
};

TEST_F(SelfTestWalkTest, EveryVerseOfABibleReadsAtABookATick) {
    std::string error;
    const auto pdb = TwoBooks().Build(error);
    ASSERT_TRUE(pdb) << error;
    WriteModule("walk.pdb", *pdb);
    Start();
    struct Case {
        const char* test;
        int ticks;
        std::size_t locations;
    };
    // A tick a book, a chapter, a verse; all tests walk five times.
    const Case cases[] = {{"testbooks", 2, 72},
                          {"TestChapters", 6, 72},
                          {"TestVerses", 72, 72},
                          {"TestScrollVersesBackward", 72, 72},
                          {"PerformAllTests", 2 + 6 + 72 * 3, 72 * 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.test);
        host.boxes.Clear();
        EXPECT_EQ(RunTest("walk.pdb", c.test), c.ticks);
        EXPECT_EQ(driver.LocationsRead(), c.locations);
        EXPECT_TRUE(driver.Failures().empty()) << driver.Failures().front();
        // The logging question, then the summary.
        ASSERT_EQ(host.boxes.Texts().size(), 2u);
        EXPECT_EQ(host.boxes.Texts()[1],
                  "Test done: " + std::to_string(c.locations) + " locations read, 0 failed.");
    }
}

TEST_F(SelfTestWalkTest, ATruncatedRecordIsLoggedAndTheWalkGoesOn) {
    const builder::BibleBuilder bible = TwoBooks();
    std::string error;
    const auto whole = bible.Build(error);
    ASSERT_TRUE(whole) << error;
    // The same database with its last text record cut to a few bytes.
    builder::PdbBuilder broken(bible.type, bible.creator);
    broken.SetName("broken");
    const std::size_t last = whole->RecordCount() - 1;
    for (std::size_t i = 0; i < whole->RecordCount(); ++i) {
        const ByteSpan record = whole->Record(i);
        broken.AddRecord(i == last ? record.first(std::min<std::size_t>(record.size(), 7)) : record);
    }
    WriteModule("broken.pdb", broken);
    Start();
    RunTest("broken.pdb", "TestBooks");
    EXPECT_EQ(driver.LocationsRead(), 72u);
    ASSERT_FALSE(driver.Failures().empty());
    EXPECT_LT(driver.Failures().size(), 72u);
    // The verses of Exodus 3 lie in the last record.
    EXPECT_EQ(driver.Failures().back(), "Exo 3:12");
    const std::string log = Log();
    EXPECT_NE(log.find("Cannot read Exo 3:12"), std::string::npos) << log;
    EXPECT_EQ(log.find("Cannot read Gen 1:1"), std::string::npos) << log;
}

// A word-indexed Bible of the same verses, its text records as the builder makes them, or with
// the last one cut to a few bytes.
builder::PdbBuilder WordIndexed(bool truncated) {
    const std::vector<builder::BibleVerse> verses = WalkVerses();
    builder::WordIndexOptions options;
    options.compression = 8;
    std::string error;
    const auto records = builder::BuildWordIndexedBible(verses, options, error);
    EXPECT_TRUE(records) << error;
    builder::PdbBuilder pdb(FourCharCode("TEXT"), FourCharCode("BIBK"));
    if (!records) {
        return pdb;
    }
    const auto header = builder::WordIndexedHeader(*records, options, &verses);
    const auto all = builder::WordIndexedModule(header, "Copyright", *records);
    for (std::size_t i = 0; i < all.size(); ++i) {
        const bool cut = truncated && i + 1 == all.size();
        pdb.AddRecord(cut ? ByteSpan(all[i]).first(std::min<std::size_t>(all[i].size(), 3))
                          : ByteSpan(all[i]));
    }
    return pdb;
}

TEST_F(SelfTestWalkTest, AWordIndexedBibleReadsThroughTheEngine) {
    WriteModule("indexed.pdb", WordIndexed(false));
    WriteModule("cut.pdb", WordIndexed(true));
    Start();
    RunTest("indexed.pdb", "TestVerses");
    EXPECT_EQ(driver.LocationsRead(), 72u);
    EXPECT_TRUE(driver.Failures().empty()) << driver.Failures().front();
    RunTest("cut.pdb", "TestBooks");
    EXPECT_EQ(driver.LocationsRead(), 72u);
    ASSERT_FALSE(driver.Failures().empty());
    EXPECT_LT(driver.Failures().size(), 72u);
    EXPECT_EQ(driver.Failures().back(), "Exo 3:12");
}

TEST_F(SelfTestWalkTest, AModuleThatDoesNotOpenIsOneFailingLocation) {
    // Opened in the pane, then cut to its header before the run.
    std::string error;
    const auto pdb = TwoBooks().Build(error);
    ASSERT_TRUE(pdb) << error;
    WriteModule("gone.pdb", *pdb);
    Start();
    ASSERT_EQ(engine.OpenFileInPane(0, "gone.pdb", true, true), 1);
    host.root.WriteFile("My Documents/Bible/gone.pdb", "short");
    host.boxes.Answer(Answer::kCancel);
    engine.Interpreter().Execute("test TestVerses");
    while (driver.Walking() && host.timers.FireNext()) {
    }
    EXPECT_EQ(driver.Failures(), std::vector<std::string>{"the file"});
}

TEST_F(SelfTestWalkTest, WithoutAModuleTheRunEndsAtItsFirstTick) {
    Start();
    host.boxes.Answer(Answer::kCancel);
    engine.Interpreter().Execute("test TestBooks");
    EXPECT_FALSE(driver.Walking());
    EXPECT_EQ(driver.LocationsRead(), 0u);
    EXPECT_EQ(host.boxes.Texts().size(), 1u);
}

}  // namespace
}  // namespace kel
