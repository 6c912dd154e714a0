#include "installer/catalogue/xml.h"

#include <gtest/gtest.h>

#include "platform/testing/temp_device_root.h"

namespace kel::installer {
namespace {

// Loads text as a file into an element.
class XmlTest : public testing::Test {
protected:
    int Load(std::string_view text, std::string_view root = "Tamarwick") {
        folder.WriteFile("c.xml", text);
        DesktopFile file = DesktopFile::Open(folder.HostPath("c.xml"), "rb");
        XmlInput input(file);
        return element.Load(input, root, [this](std::string_view w) { warnings.emplace_back(w); });
    }
    std::vector<std::string> Attributes(CXML& e) {
        std::vector<std::string> out;
        for (const CAttribute* a = e.FirstAttribute(); a != nullptr; a = e.NextAttribute()) {
            out.push_back(a->GetName() + "=" + a->GetValue());
        }
        return out;
    }
    std::vector<std::string> ChildNames(CXML& e) {
        std::vector<std::string> out;
        for (CXML* c = e.FirstChild(); c != nullptr; c = e.NextChild()) {
            out.push_back(c->Name());
        }
        return out;
    }

    platform::TempDeviceRoot folder;
    CXML element;
    std::vector<std::string> warnings;
};

TEST_F(XmlTest, ReadsQuotesOfBothKindsAndKeepsAttributesSortedAndUnique) {
    ASSERT_EQ(Load("<?xml version='1.0'?>\n<!-- the reader's > comment -->\n"
                   "<Tamarwick><meta name='url' content=\"x > y\" b=\"1\" b=\"2\"/></Tamarwick>"),
              1);
    EXPECT_EQ(element.Name(), "Tamarwick");
    CXML* meta = element.FirstChild();
    ASSERT_NE(meta, nullptr);
    EXPECT_EQ(meta->Name(), "meta");
    EXPECT_EQ(Attributes(*meta), (std::vector<std::string>{"b=2", "content=x > y", "name=url"}));
    EXPECT_TRUE(warnings.empty());
}

TEST_F(XmlTest, SelfClosingElementsCommentsAndDeclarationsInside) {
    ASSERT_EQ(Load("<Tamarwick><a/><b x=\"1\" /><!-- it's no child --><?pi?><c>text</c></Tamarwick>"),
              1);
    EXPECT_EQ(ChildNames(element), (std::vector<std::string>{"a", "b", "c"}));
    CXML* c = element.FirstChild();
    c = element.NextChild();
    c = element.NextChild();
    EXPECT_EQ(c->Text(), "text ");
    EXPECT_EQ(c->Parent(), &element);
}

TEST_F(XmlTest, OnlyTheRootTextIsUnescapedAmpersandFirst) {
    ASSERT_EQ(Load("<Tamarwick>&amp;lt; &quot;q&quot; &apos;<a>&amp;lt;</a></Tamarwick>"), 1);
    EXPECT_EQ(element.Text(), "< \"q\" ' ");
    EXPECT_EQ(element.FirstChild()->Text(), "&amp;lt; ");
    EXPECT_EQ(CXML::Unescape("&amp;gt;&gt;&amp;amp;"), ">>&amp;");
}

TEST_F(XmlTest, AFileWithoutTheRootLoadsNothing) {
    EXPECT_EQ(Load("<Other><a/></Other>"), 0);
    EXPECT_EQ(element.Text(), "");
    EXPECT_EQ(Load(""), 0);
    EXPECT_EQ(Load("<Tamarwick><a/></Tamarwick>", ""), 1);  // no name: the first element
    EXPECT_EQ(element.Name(), "Tamarwick");
}

TEST_F(XmlTest, MalformedTagsWarnAndReadingGoesOn) {
    ASSERT_EQ(Load("<Tamarwick><a></b></a><c d=\"open/>x"), 1);
    EXPECT_EQ(warnings, (std::vector<std::string>{
                            "Warning Element Terminator exists without matching initial Block /b",
                            "Warning Element Terminator exists without matching initial Block /a",
                            "Warning Tag Block is Incomplete"}));
    // The stray terminators took the rest of the file as their bodies, the open quote the rest
    // of the file as one tag, which has no end.
    ASSERT_EQ(ChildNames(element), (std::vector<std::string>{"a"}));
    CXML* a = element.FirstChild();
    EXPECT_EQ(ChildNames(*a), (std::vector<std::string>{"/b"}));
}

TEST_F(XmlTest, TagsRunAcrossPiecesAndDeepNestingIsBounded) {
    const std::string value(XmlInput::kPieceBytes + 100, 'v');
    ASSERT_EQ(Load("<Tamarwick>" + std::string(8180, ' ') + "<a v=\"" + value + "\"/></Tamarwick>"),
              1);
    ASSERT_NE(element.FirstChild(), nullptr);
    EXPECT_EQ(element.FirstChild()->FirstAttribute()->GetValue(), value);

    std::string deep = "<Tamarwick>";
    for (int i = 0; i < 20000; ++i) {
        deep += "<x>";
    }
    ASSERT_EQ(Load(deep), 1);
    EXPECT_EQ(warnings, std::vector<std::string>{"Warning Elements nested too deeply are skipped"});
    int depth = 0;
    for (CXML* e = &element; e->FirstChild() != nullptr; e = e->FirstChild()) {
        ++depth;
    }
    EXPECT_EQ(depth, CXML::kMaxDepth);
}

TEST_F(XmlTest, AttributeCursorsStepBackBeforeTheFirst) {
    CXML e;
    e.AddAttribute("name", "n");
    e.AddAttribute("content", "c");
    EXPECT_EQ(e.FirstAttribute()->GetName(), "content");
    EXPECT_EQ(e.PrevAttribute(), nullptr);
    EXPECT_EQ(e.NextAttribute()->GetName(), "content");
    EXPECT_EQ(e.NextAttribute()->GetName(), "name");
    EXPECT_EQ(e.PrevAttribute()->GetName(), "content");
    EXPECT_EQ(e.NextAttribute()->GetName(), "name");
    EXPECT_EQ(e.NextAttribute(), nullptr);
    e.AddChild(std::make_unique<CXML>());
    EXPECT_EQ(e.FirstChild()->Name(), "Unknown");
}

struct NumberCase {
    std::string text;
    int integer;
    float real;
};

class TextNumberTest : public testing::TestWithParam<NumberCase> {};

TEST_P(TextNumberTest, ReadsAsTheCLibraryDoes) {
    EXPECT_EQ(TextToInt(GetParam().text), GetParam().integer);
    EXPECT_FLOAT_EQ(TextToReal(GetParam().text), GetParam().real);
}

INSTANTIATE_TEST_SUITE_P(Numbers, TextNumberTest,
                         testing::Values(NumberCase{"1.5+3", 1, 1500.0f},
                                         NumberCase{"12", 12, 12.0f}, NumberCase{" 7x", 7, 7.0f},
                                         NumberCase{"abc", 0, 0.0f}, NumberCase{"-1.5", -1, -1.5f},
                                         NumberCase{"1e-3", 1, 0.001f}, NumberCase{"2 -3", 2, 2.0f},
                                         NumberCase{"4.21", 4, 4.21f},
                                         NumberCase{"12-3", 12, 0.012f}, NumberCase{"+5", 5, 5.0f},
                                         NumberCase{"99999999999", 2147483647, 1e11f},
                                         NumberCase{"-99999999999", -2147483647 - 1, -1e11f},
                                         // Only the first 32 characters count.
                                         NumberCase{std::string(31, ' ') + "98", 9, 9.0f},
                                         NumberCase{"", 0, 0.0f}));

TEST(TextTest, TrimsBlanksAtBothEnds) {
    EXPECT_EQ(TrimText(" \t a b \r\n"), "a b");
    EXPECT_EQ(TrimText("   "), "");
}

}  // namespace
}  // namespace kel::installer
