/*
 * Builds the view, the pages and the token lists that the text view's tests compare. RecordingSink
 * turns each call into one string through Record, which also decides whether the pass goes on.
 * LayoutTest makes a default view in its constructor, and a test may replace it with MakeView or
 * put a module behind the source with UseModule. Paint and Measure then load the source and run
 * one pass, and LineBoxes gives the lines it left as text.
 */
#include "textview/tests/layout_fixture.h"

#include <algorithm>

#include "tools/module_builder/bible_builder.h"
#include "tools/module_builder/picture_builder.h"

namespace kel {

std::string Cat(std::initializer_list<std::string_view> pieces) {
    std::string joined;
    for (const std::string_view piece : pieces) {
        joined.append(piece);
    }
    return joined;
}

// ---- RecordingSink --------------------------------------------------------------------------

bool RecordingSink::Record(std::string token) {
    // Compared before the token is added, so the token that stops the pass is still recorded:
    // stopAt 0 leaves "begin" as the first token and returns false. The default -1 equals no size.
    const bool goOn = stopAt != static_cast<int>(tokens.size());
    tokens.push_back(std::move(token));
    return goOn;
}

bool RecordingSink::Begin(ContentSource&) { return Record("begin"); }

bool RecordingSink::OpenTag(std::string_view name, std::string_view argument,
                            std::int16_t nameLength, const LinkTarget&, std::uint16_t offset,
                            std::uint16_t, std::int16_t&) {
    std::string token("open ");
    token.append(name);
    if (!argument.empty()) {
        token.append("=").append(argument);
    }
    // The name "fc" with argument "255", length 2 and offset 4 gives "open fc=255 (2) @4".
    token.append(" (").append(std::to_string(nameLength)).append(") @");
    token.append(std::to_string(offset));
    return Record(std::move(token));
}

bool RecordingSink::Text(std::string_view run, const LinkTarget& position, std::uint16_t offset,
                         const HighlightMarks&, std::uint16_t&) {
    // Kept for text runs only, so an index here counts the "text" tokens, not all tokens.
    positions.push_back(position);
    std::string token("text ");
    token.append(run).append(" @").append(std::to_string(offset));
    return Record(std::move(token));
}

bool RecordingSink::CloseTag(std::string_view name, const LinkTarget&, std::uint16_t offset,
                             std::uint16_t) {
    std::string token("close ");
    token.append(name).append(" @").append(std::to_string(offset));
    return Record(std::move(token));
}

std::vector<std::string> RecordingSink::PageTokens() const {
    std::vector<std::string> page;
    // Skips up to and including the first "prefix 0": begin, prefix 1, open, prefix 0, text, end
    // leaves just the text. Without a "prefix 0" everything but "end" is kept, "begin" too.
    const auto prefixEnd = std::find(tokens.begin(), tokens.end(), "prefix 0");
    for (auto it = prefixEnd == tokens.end() ? tokens.begin() : prefixEnd + 1; it != tokens.end();
         ++it) {
        if (*it != "end") {
            page.push_back(*it);
        }
    }
    return page;
}

// ---- LayoutTest -----------------------------------------------------------------------------

LayoutTest::LayoutTest(TextViewLimits limits) {
    EXPECT_EQ(device.Resize(kHeight, kWidth), 0);
    renderer.CurrentStyle().SetSize(kLine);
    MakeView(host, limits);
}

void LayoutTest::MakeView(TextViewHost& viewHost, TextViewLimits limits, int height,
                          TextViewPane* pane, PageButtonMaker* buttons) {
    // The new view is built before the assignment destroys the old one, so both exist for a moment
    // unless the test sets view to null first.
    view = std::make_unique<TextView>(toolkit.app, viewHost, pane, buttons, limits);
    // Top, left, bottom, right: a view of 240 x 320 pixels ends at 239 and 319.
    view->SetBounds(0, 0, height - 1, kWidth - 1, true);
    view->SetBackColor(0xFFFFFF);
    // Set here and not in the constructor, so that a view a test makes later measures text the
    // same way.
    StyleSheet& styles = view->Styles();
    styles.SetDefaultRenderer(&renderer);
    styles.FindStyle("fr")->SetSize(kLine);
    styles.BaseStyle().SetAll(0, "Tahoma", kLine, 0, 0xFFFFFF, false, false);
    view->SetContentSource(&source);
}

LayoutTest::~LayoutTest() {
    // The view goes first, while the source, renderer and toolkit it uses still exist, whatever
    // order the members are declared in.
    view.reset();
}

std::vector<std::uint16_t> LayoutTest::UseModule(
    std::uint16_t scriptCode, const std::vector<std::vector<std::uint8_t>>& pictures) {
    builder::BibleBuilder bible;
    bible.header.name = "Layout";
    bible.header.scriptCode = scriptCode;
    bible.AddVerse(builder::BibleVerse{1, 1, 1, "In the beginning"});
    std::string error;
    auto pdb = bible.Build(error);
    std::vector<std::uint16_t> records;
    if (!pdb) {
        // The fatal ASSERT macros need a function returning void, so the failure is noted and an
        // empty list returned.
        ADD_FAILURE() << error;
        return records;
    }
    for (const auto& picture : pictures) {
        records.push_back(static_cast<std::uint16_t>(builder::AddPicture(*pdb, ByteSpan(picture))));
    }
    EXPECT_TRUE(pdb->Write("\\Layout.pdb"));
    document = std::make_unique<ModuleDocument>(services);
    EXPECT_TRUE(document->Open("\\Layout.pdb"));
    // The fixture keeps the document; the source gets a plain pointer to it.
    source.SetDocument(document.get());
    return records;
}

std::vector<std::uint8_t> LayoutTest::Jpeg(int width, int height) {
    return builder::EncodeJpeg(builder::TestPatternRows(width, height, 3), width, height, 3);
}

void LayoutTest::Paint(std::string_view markup) {
    // A given mark-up replaces all chunks with one at record 5. An empty one keeps the chunks the
    // test added and starts at the first of them.
    if (!markup.empty()) {
        source.Clear();
        source.Add(RecordPosition(5), std::string(markup));
    }
    // Calls reuse record 5 for different texts, so nothing cached from the page before may stand
    // in for the new one.
    source.ClearPageCache();
    view->SetPageStart(markup.empty() ? source.FirstPosition() : RecordPosition(5), 0);
    view->DrawContent();
}

void LayoutTest::Measure(std::string_view markup) {
    if (!markup.empty()) {
        source.Clear();
        source.Add(RecordPosition(5), std::string(markup));
    }
    source.ClearPageCache();
    // The start goes in as an argument here, where Paint sets it on the view with SetPageStart.
    view->MeasurePass(markup.empty() ? source.FirstPosition() : RecordPosition(5), 0, {},
                      TextView::kNeverStop, nullptr, nullptr);
}

std::vector<std::string> LayoutTest::LineBoxes() const {
    std::vector<std::string> boxes;
    for (const LineRecord& line : view->Lines()) {
        // The kind is written with its flag bits, not as BaseKind(): a text line is 0 on the page
        // and 8 inside a table cell. A one-character chunk at x 8 on the first line reads "0 8 0
        // 16 16 1".
        boxes.push_back(std::to_string(line.kind) + ' ' + std::to_string(line.left) + ' ' +
                        std::to_string(line.top) + ' ' + std::to_string(line.right) + ' ' +
                        std::to_string(line.bottom) + ' ' + std::to_string(line.count));
    }
    return boxes;
}

}  // namespace kel
