// The decoration of a document's text: which decorators run for a module, and the caller's
// buffer.
#include "content/markup/markup_decorator.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "content/search/search_session.h"
#include "platform/testing/temp_device_root.h"
#include "store/highlight_marks.h"
#include "store/module_category.h"
#include "store/module_document.h"
#include "store/testing/fake_services.h"
#include "tools/module_builder/module_header_builder.h"
#include "tools/module_builder/pdb_builder.h"

namespace kel {
namespace {

using builder::ModuleHeaderBuilder;

// Builds small module files under a temporary device root, opens them as a document and checks the
// text that DecorateText leaves in the caller's buffer. The constructor hangs the decorator into
// the services, and the document, built on those services, reaches it from there. A test calls
// OpenModule first and Decorate after it: flags, document id and script code come from the module,
// the switches from services_. Both services_ and session_ last for the whole test, so a switch
// set for one module still holds for the next.
class MarkupDecoratorTest : public ::testing::Test {
protected:
    MarkupDecoratorTest() { services_.hooks.decoration = &decorator_; }

    // Opens a module with the given main flags, document id and script code.
    void OpenModule(std::uint16_t mainFlags, std::uint16_t documentId = 1,
                    std::uint16_t scriptCode = 0) {
        ModuleHeaderBuilder header;
        header.mainFlags = mainFlags;
        header.documentId = documentId;
        header.scriptCode = scriptCode;
        header.firstTextRecord = 5;
        header.chapterTable = builder::OneEntryPerBook({1}, 5);
        builder::PdbBuilder pdb(FourCharCode("TEXT"), FourCharCode("BIBK"));
        pdb.AddRecord(header.Build());
        // The header is record 0 and the loop fills records 1 to 7, so the text record 5 named in
        // the header exists.
        while (pdb.RecordCount() < 8) {
            pdb.AddRecord(std::string_view("text"));
        }
        // The counter gives each module of a test its own path, ending in 1, then 2. A failed
        // ASSERT below leaves only this helper; the test that called it goes on.
        const std::string path = "\\Decorated" + std::to_string(++modules_) + ".pdb";
        ASSERT_TRUE(pdb.Write(path));
        document_.Close();
        ASSERT_TRUE(document_.Open(path));
    }

    // The text decorated in a buffer of the given size.
    std::string Decorate(std::string_view stored, std::size_t bufferSize = 16392,
                         const HighlightMarks** marks = nullptr) {
        // The zeros behind a shorter text serve as its NUL. A stored text as long as the buffer or
        // longer leaves none, which is how a test hands over an unterminated text.
        std::vector<char> buffer(bufferSize, '\0');
        std::memcpy(buffer.data(), stored.data(), std::min(stored.size(), bufferSize));
        const HighlightMarks* unused = nullptr;
        const std::uint32_t length =
            document_.DecorateText(buffer, marks != nullptr ? marks : &unused, 0);
        // Reads up to the first NUL, so the text must have been ended inside the buffer, and the
        // returned length must count the characters before that NUL.
        const std::string decorated(buffer.data());
        EXPECT_EQ(length, decorated.size());
        return decorated;
    }

    // Members are built from top to bottom: the decorator needs session_ and searchHits_, the
    // document needs services_, so those stand above them.
    platform::TempDeviceRoot root_;
    FakeServices services_;
    SearchSession session_;
    HighlightMarks searchHits_;
    MarkupDecorator decorator_{session_, searchHits_};
    ModuleDocument document_{services_};
    int modules_ = 0;
};

struct ModuleCase {
    const char* name;
    std::uint16_t mainFlags;
    std::uint16_t documentId;
    std::uint16_t scriptCode;
    std::string stored;
    std::string expected;
};

// Cases with two flags show which decorator wins: Hebrew and plain Strong's together give the
// Hebrew links, and Strong's with morphology leaves <xmV> as stored. Publisher's notes (document
// id 12) are converted in addition to the Strong's numbers.
TEST_F(MarkupDecoratorTest, RunsTheDecoratorsTheModuleCallsFor) {
    using namespace main_flags;
    const std::vector<ModuleCase> cases = {
        {"plain module", 0, 1, 0, "word<1234>, next", "word<1234>, next"},
        {"strong's numbers", kStrongsKind1, 1, 0, "word<1234>, next",
         "word, <xs=1234><NW>1234</NW></xs> next"},
        {"interlinear", kInterlinear, 1, 0, "w<7>", "w <xs=7><NW>7</NW></xs>"},
        {"hebrew strong's first", kStrongsHebrew | kStrongsKind1, 1, 0, "b<H1,H2>",
         "b <NW><xhs=H1>H1</xhs></NW> <NW>(H2)</NW>"},
        {"key-word links before strong's", kKeywordLinks | kStrongsKind2, 1, 0, "<xa=5>w</xa>",
         "w<NW> <xa=5>(5)</NW></xa>"},
        {"one decorator only", kStrongsKind1 | kMorphologyTags, 1, 0, "a<1> b<xmV>",
         "a <xs=1><NW>1</NW></xs> b<xmV>"},
        {"note links", kNoteLinks, 1, 0, "a<N>", "<xc=N>a</xc>"},
        {"morphology", kMorphologyTags, 1, 0, "a b<xmV>", "a<xm=V> b</xm>"},
        {"greek font", 0, 1, 3, "abc", "<fg>abc"},
        {"greek note links keep their font", kNoteLinks, 1, 3, "a<N>", "<xc=N>a</xc>"},
        {"hebrew note links", kNoteLinks, 1, 4, "a<N>", " <xc=N>a</xc>"},
        {"publisher's notes", 0, 12, 0, "x<n=3>", "x<xn=3> <icn=1> </xn>"},
        {"publisher's notes after strong's", kStrongsKind1, 12, 3, "x<1><n=3>",
         "x <xs=1><NW>1</NW></xs><xn=3> <icn=1> </xn>"},
    };
    for (const ModuleCase& c : cases) {
        OpenModule(c.mainFlags, c.documentId, c.scriptCode);
        EXPECT_EQ(Decorate(c.stored), c.expected) << c.name;
    }
}

TEST_F(MarkupDecoratorTest, ReadsTheEngineSwitches) {
    OpenModule(main_flags::kStrongsKind1);
    services_.display.showStrongs = false;
    EXPECT_EQ(Decorate("word<1234>, next"), "<xs=1234>word,</xs> next");

    OpenModule(main_flags::kNoteLinks);
    services_.display.syntaxColoring = true;
    EXPECT_EQ(Decorate("a<V>"), "<xc=V><fc=000000>a</fc></xc>");
    // Turned back so that the bracket case below is not coloured as well.
    services_.display.syntaxColoring = false;
    services_.display.fontToggled = true;
    EXPECT_EQ(Decorate("a<N>"), "<xc=N>a <fr>[ N <fr>] </xc>");

    // With the fonts switched off a Greek text keeps its tags.
    OpenModule(0, 1, 3);
    EXPECT_EQ(Decorate("abc"), "abc");
    // Cleared so that fontsOff alone has to keep the Greek tag away.
    services_.display.fontToggled = false;
    services_.display.fontsOff = true;
    EXPECT_EQ(Decorate("abc"), "abc");

    OpenModule(0, 12);
    services_.display.showPublishersNotes = false;
    EXPECT_EQ(Decorate("x<n=3> y"), "x y");
}

TEST_F(MarkupDecoratorTest, MarksTheSearchedWordsWhileUnderlining) {
    OpenModule(main_flags::kStrongsKind1);
    session_.SetFindText("next");
    // Its address serves only for comparison: if marks still points here afterwards, the call did
    // not write it.
    const HighlightMarks sentinel;
    const HighlightMarks* marks = &sentinel;
    EXPECT_EQ(Decorate("word<1234>, next", 16392, &marks),
              "word, <xs=1234><NW>1234</NW></xs> next");
    EXPECT_EQ(marks, &sentinel);  // untouched while no hits are marked

    document_.SetUnderlineSearchedWords(true);
    EXPECT_EQ(Decorate("word<1234>, next", 16392, &marks),
              "word, <xs=1234><NW>1234</NW></xs> <b>next</b>");
    // This module is not word-indexed, so the hit is in the text as bold tags and the marks
    // pointer is set to null.
    EXPECT_EQ(marks, nullptr);
}

TEST_F(MarkupDecoratorTest, NeverOverrunsTheCallersBuffer) {
    OpenModule(main_flags::kStrongsKind1);
    // 20 bytes hold 19 characters and the NUL: the link does not fit and is left out.
    EXPECT_EQ(Decorate("word<1234>, next", 20), "word, ");
    // A stored text that fills its buffer without a NUL is ended inside it.
    EXPECT_EQ(Decorate("abcdef", 6), "abcde");
    // The copy into the buffer stops after 16392 letters, so the code <1> does not even reach the
    // decorator.
    EXPECT_EQ(Decorate(std::string(20000, 'a') + "<1>", 16392).size(),
              MarkupDecorator::kMaxDecoratedLength);
}

TEST_F(MarkupDecoratorTest, WithoutADecorationTheTextStays) {
    OpenModule(main_flags::kStrongsKind1);
    services_.hooks.decoration = nullptr;
    EXPECT_EQ(Decorate("word<1234>, next"), "word<1234>, next");
    EXPECT_EQ(Decorate("abcdef", 6), "abcde");
}

}  // namespace
}  // namespace kel
