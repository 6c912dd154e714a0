// The whole sample Bible, built from its verse table, read back verse by verse.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "platform/testing/temp_device_root.h"
#include "store/module_document.h"
#include "store/testing/fake_services.h"
#include "tools/module_builder/bible_builder.h"

namespace kel {
namespace {

using builder::BibleBuilder;
using builder::BibleVerse;
using builder::ChapterLayout;

// Builds the exact text ReadText must give for a verse. Book 1, chapter 2, verse 3 with text "Abc"
// gives "<v1.2.3>Abc" followed by two spaces, and both spaces count in the length compared later.
std::string ExpectedLine(const BibleVerse& v) {
    return "<v" + std::to_string(v.book) + "." + std::to_string(v.chapter) + "." +
           std::to_string(v.verse) + ">" + v.text + "  ";
}

// Stops at the first NUL. strnlen is bounded by the buffer size, so a buffer without a NUL is
// compared whole rather than read past its end.
std::string_view TextOf(const std::vector<char>& buffer) {
    return std::string_view(buffer.data(), strnlen(buffer.data(), buffer.size()));
}

TEST(ModuleTextRoundTrip, EveryVerseOfTheSampleBibleReadsBackAsWritten) {
    std::ifstream in(KEL_SAMPLE_BIBLE, std::ios::binary);
    if (!in) {
        GTEST_SKIP() << "the verse table " << KEL_SAMPLE_BIBLE << " is missing";
    }
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const std::string table((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    platform::TempDeviceRoot root;
    FakeServices services;

    // Both layouts get the random reads. Only kBoth is also read as one stream from the first
    // verse to the last.
    for (const ChapterLayout layout : {ChapterLayout::kBoth, ChapterLayout::kTable}) {
        SCOPED_TRACE(layout == ChapterLayout::kBoth ? "chapter list" : "chapter table");
        BibleBuilder bible;
        bible.layout = layout;
        std::string error;
        const auto source = builder::ReadBibleSource(table, error);
        ASSERT_TRUE(source) << error;
        for (const BibleVerse& verse : *source) {
            bible.AddVerse(verse);
        }
        const auto pdb = bible.Build(error);
        ASSERT_TRUE(pdb) << error;
        ASSERT_TRUE(pdb->Write("\\WEB.pdb"));
        // The forward pass expects the stream in this order, so entry i here must be the i-th
        // verse read.
        const std::vector<BibleVerse> verses = bible.SortedVerses();
        // Catches a cut verse table, and keeps verses[0] and size() - 1 below valid.
        ASSERT_GT(verses.size(), 31000u);

        ModuleDocument doc{services};
        ASSERT_TRUE(doc.Open("\\WEB.pdb"));
        std::vector<char> buffer(65536);
        std::size_t length = 0;
        // An ASSERT in a lambda leaves only the lambda, so the loops below ask HasFatalFailure()
        // after each call. Without that, one mismatch would be repeated for thousands of verses.
        const auto expectRead = [&](const BibleVerse& v) {
            const std::string expected = ExpectedLine(v);
            ASSERT_EQ(TextOf(buffer), expected);
            ASSERT_EQ(length, expected.size());
            ASSERT_EQ(doc.SecondBook(), v.book);
            ASSERT_EQ(doc.SecondChapter(), v.chapter);
            ASSERT_EQ(doc.SecondVerse(), v.verse);
        };

        if (layout == ChapterLayout::kBoth) {
            // Forwards: the first verse located, every other one the next of the stream.
            doc.SetReference(verses[0].book, verses[0].chapter, verses[0].verse);
            ASSERT_TRUE(doc.ReadText(ModuleDocument::kReadCurrentVerse, buffer, length));
            expectRead(verses[0]);
            for (std::size_t i = 1; i < verses.size(); ++i) {
                ASSERT_TRUE(doc.ReadText(ModuleDocument::kReadNextVerse, buffer, length)) << i;
                expectRead(verses[i]);
                if (HasFatalFailure()) {
                    return;
                }
            }
            // After the last verse a further read must fail instead of starting again or repeating
            // the verse.
            EXPECT_FALSE(doc.ReadText(ModuleDocument::kReadNextVerse, buffer, length));
        }

        // At random, each verse located from its chapter.
        std::mt19937 random(1189);
        // Both bounds are inclusive, hence size() - 1. The generator is seeded afresh in each
        // pass, so both layouts are asked for the same verses.
        std::uniform_int_distribution<std::size_t> pick(0, verses.size() - 1);
        for (int i = 0; i < 1000; ++i) {
            const BibleVerse& v = verses[pick(random)];
            doc.SetReference(v.book, v.chapter, v.verse);
            ASSERT_TRUE(doc.ReadText(ModuleDocument::kReadCurrentVerse, buffer, length));
            expectRead(v);
            if (HasFatalFailure()) {
                return;
            }
        }
        EXPECT_TRUE(services.reporter.messages.empty());
    }
}

}  // namespace
}  // namespace kel
