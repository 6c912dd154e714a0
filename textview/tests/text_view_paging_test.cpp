// Paging through chapters of the sample World English Bible, as a verse source delivers them:
// forward from the first verse to the end of the text, and back again, every page back landing
// where the page before began. Short enough for every build; the whole Bible is walked by the
// tools' paging test.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "content/sources/verse_source.h"
#include "textview/tests/layout_fixture.h"
#include "tools/module_builder/bible_builder.h"

namespace kel {
namespace {

class PagingTest : public LayoutTest {
protected:
    // The chapters of the sample Bible given as (book, chapter) pairs, as a zlib Bible.
    void UseChapters(const std::vector<std::pair<int, int>>& chapters) {
        std::ifstream in(KEL_SAMPLE_BIBLE, std::ios::binary);
        const std::string table((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
        std::string error;
        const auto verses = builder::ReadBibleSource(table, error);
        ASSERT_TRUE(verses) << KEL_SAMPLE_BIBLE << ": " << error;
        builder::BibleBuilder bible;
        bible.header.name = "Paging";
        for (const auto& verse : *verses) {
            if (std::find(chapters.begin(), chapters.end(),
                          std::pair<int, int>(verse.book, verse.chapter)) != chapters.end()) {
                bible.AddVerse(verse);
            }
        }
        auto pdb = bible.Build(error);
        ASSERT_TRUE(pdb) << error;
        ASSERT_TRUE(pdb->Write("\\Paging.pdb"));
        document = std::make_unique<ModuleDocument>(services);
        ASSERT_TRUE(document->Open("\\Paging.pdb"));
        verseSource =
            std::make_unique<VerseSource>(services.buffers, services.panes, services.userData);
        verseSource->SetDocument(document.get());
        view->SetContentSource(verseSource.get());
    }
    std::string Top() const {
        std::uint16_t b = 0, c = 0, v = 0;
        view->PageStart().GetVerse(b, c, v);
        return Cat({std::to_string(b), ".", std::to_string(c), ".", std::to_string(v), "@",
                    std::to_string(view->PageStartOffset())});
    }

    std::unique_ptr<VerseSource> verseSource;
};

TEST_F(PagingTest, ChaptersPagedForwardToTheEndAndBackReturnToEveryPage) {
    UseChapters({{1, 1}, {1, 2}, {1, 3}, {19, 119}, {43, 1}});
    for (const bool overlap : {false, true}) {
        class OverlapHost final : public TextViewHost {
        public:
            std::uint32_t ScrollLinesOverlap() const override { return 1; }
        } overlapHost;
        if (overlap) {
            MakeView(overlapHost);
            view->SetContentSource(verseSource.get());
        }
        LinkTarget first;
        first.SetVerse(1, 1, 1);
        view->SetPosition(first);
        view->ReloadPage();
        view->DrawContent();
        std::vector<std::string> tops{Top()};
        for (int page = 0; page < 400 && !view->EndReached(); ++page) {
            view->ScrollForward(1, TextView::kUnitPages, true);
            view->DrawContent();
            tops.push_back(Top());
            ASSERT_NE(tops.back(), tops[tops.size() - 2]) << "no progress after " << tops.back();
        }
        ASSERT_TRUE(view->EndReached()) << "the end not reached from " << tops.back();
        EXPECT_GT(tops.size(), 40u);
        for (std::size_t i = tops.size() - 1; i > 0; --i) {
            view->ScrollBackward(1, TextView::kUnitPages, true);
            view->DrawContent();
            ASSERT_EQ(Top(), tops[i - 1])
                << "back from " << tops[i] << (overlap ? ", overlapping" : "");
        }
        MakeView(host);
    }
}

}  // namespace
}  // namespace kel
