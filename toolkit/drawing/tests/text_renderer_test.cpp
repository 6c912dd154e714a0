#include "toolkit/drawing/gdi_text_renderer.h"

#include <gtest/gtest.h>

#include <QFontInfo>
#include <QImage>
#include <QRawFont>
#include <string>
#include <string_view>

#include "content/pictures/embedded_image_table.h"
#include "platform/code_page.h"
#include "platform/testing/temp_device_root.h"
#include "store/module_category.h"
#include "store/pdb_file.h"
#include "toolkit/drawing/device_context.h"
#include "toolkit/drawing/gdi_graphics_device.h"
#include "toolkit/drawing/window_surface.h"
#include "toolkit/testing/pixels.h"
#include "toolkit/testing/test_toolkit.h"
#include "tools/module_builder/pdb_builder.h"
#include "tools/module_builder/picture_builder.h"

namespace kel {
namespace {

constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::uint32_t kRed = 0x0000FF;
constexpr std::uint32_t kBlue = 0xFF0000;

// Sample words: the Greek of John 1:1 in the Greek font's bytes, "shalom" as Hebrew modules store
// it (right to left), the opening of the Arabic basmala in UTF-8, and "In the beginning was the
// Word" in Chinese, in code page 936 and (the first four characters) in 950.
constexpr std::string_view kGreekWords = "e\xCEn a\xCErch\xDA\xB0 h\xA5n o\xEF lo\x93go\xA7";
constexpr std::string_view kHebrewWord = "Mw\xB3lv\xAA";
constexpr std::string_view kArabicWords = "بسم الله الرحمن الرحيم";
constexpr std::string_view kChinese936 = "\xCC\xAB\xB3\xF5\xD3\xD0\xB5\xC0 \xB5\xC0\xD3\xEB\xC9\xF1\xCD\xAC\xD4\xDA";
constexpr std::string_view kChinese950 = "\xA4\xD3\xAA\xEC\xA6\xB3\xB9\x44";

class RendererTest : public ::testing::Test {
protected:
    RendererTest() {
        toolkit.host.quality = ToolkitHost::kQualityNonAntialiased;  // every pixel all or nothing
        EXPECT_EQ(device.Resize(80, 6000), 0);
        Clear();
        device.SetTextColor(kRed);
        device.SetBackColor(kWhite);
    }

    void Clear() {
        device.SetForeColor(kWhite);
        device.FillRect(0, 0, 5999, 79);
    }
    void Use(std::string_view face, std::uint32_t size = 16, std::uint32_t flags = 0) {
        TextStyle& style = renderer.CurrentStyle();
        style.SetFaceName(face);
        style.SetSize(size);
        style.SetFlags(flags);
        renderer.SelectFont();
    }
    const QImage& Buffer() const { return *device.BackBuffer(); }
    // The pixels in the box that are not white, and the box around all of them.
    int InkIn(const QRect& box) const {
        const QRect inside = box & Buffer().rect();
        return inside.width() * inside.height() - CountColour(Buffer(), inside, kWhite);
    }
    QRect InkBox() const { return InkNotOf(Buffer(), kWhite).box; }

    TestToolkit toolkit;
    ImageWindowSurface window{QSize(10, 10)};
    GdiGraphicsDevice device{&window, toolkit.app};
    GdiTextRenderer renderer{toolkit.app};
};

TEST_F(RendererTest, TheEleventhStyleReplacesTheLeastUsedFont) {
    for (std::uint32_t size = 10; size < 20; ++size) {
        Use("Arial", size);
    }
    EXPECT_EQ(renderer.FontsMade(), 10u);
    Use("Arial", 10);  // found: the first entry is now used once
    EXPECT_EQ(renderer.FontsMade(), 10u);
    Use("Arial", 20);  // replaces the least used, the lowest index among them: size 11
    EXPECT_EQ(renderer.FontsMade(), 11u);
    Use("Arial", 10);
    EXPECT_EQ(renderer.FontsMade(), 11u);
    Use("Arial", 11);
    EXPECT_EQ(renderer.FontsMade(), 12u);

    // Without the second use, the first style is the one replaced.
    GdiTextRenderer fresh(toolkit.app);
    for (std::uint32_t size = 10; size <= 20; ++size) {
        TextStyle& style = fresh.CurrentStyle();
        style.SetFaceName("Arial");
        style.SetSize(size);
        fresh.SelectFont();
    }
    fresh.CurrentStyle().SetSize(10);
    fresh.SelectFont();
    EXPECT_EQ(fresh.FontsMade(), 12u);
}

// A font used very often stays the most used: its count stops at its top rather than going
// round to 0.
TEST_F(RendererTest, AFontsUseCountStopsAtItsTop) {
    Use("Arial", 10);
    for (int i = 0; i < 65536; ++i) {
        renderer.SelectFont();
    }
    for (std::uint32_t size = 11; size < 20; ++size) {
        Use("Arial", size);
    }
    Use("Arial", 20);  // replaces size 11, the first of the least used
    Use("Arial", 10);
    EXPECT_EQ(renderer.FontsMade(), 11u);
}

TEST_F(RendererTest, ALineIsAsHighAsTheFontsCell) {
    Use("Arial", 16);
    EXPECT_NEAR(renderer.LineHeight(), 16, 1);
    Use("Arial", 32);
    EXPECT_NEAR(renderer.LineHeight(), 32, 1);
    Use("Arial", 0);  // no height of its own
    EXPECT_NEAR(renderer.LineHeight(), FontTable::kDefaultHeight, 1);
}

// With ClearType quality a bold italic run in a Chinese face measures a pixel wider for each; the
// overhang is the font's own, also when the font is found again in the cache.
TEST_F(RendererTest, ClearTypeBoldItalicChineseRunsMeasureTwoPixelsWider) {
    toolkit.host.quality = ToolkitHost::kQualityDefault;
    Use("MingLiU", 16, TextStyle::kBold | TextStyle::kItalic);
    const RunText run = renderer.ConvertRunText(kChinese950, 0);
    ASSERT_EQ(run.form, RunText::Form::kWideWhole);
    EXPECT_EQ(run.wide, u"太初有道");
    const int plain = renderer.Measure(run);
    EXPECT_EQ(renderer.Overhang(), 0);

    // Fonts are made at the quality of their time: a renderer of its own for ClearType.
    toolkit.host.quality = ToolkitHost::kQualityClearType;
    GdiTextRenderer clear(toolkit.app);
    const auto select = [&clear](std::uint32_t flags) {
        clear.CurrentStyle().SetFaceName("MingLiU");
        clear.CurrentStyle().SetSize(16);
        clear.CurrentStyle().SetFlags(flags);
        clear.SelectFont();
    };
    select(TextStyle::kBold | TextStyle::kItalic);
    EXPECT_EQ(clear.Overhang(), 2);
    EXPECT_EQ(clear.Measure(run), plain + 2);
    select(TextStyle::kBold);
    EXPECT_EQ(clear.Overhang(), 1);
    select(0);
    EXPECT_EQ(clear.Overhang(), 0);
    select(TextStyle::kBold | TextStyle::kItalic);  // found in the cache, with its own overhang
    EXPECT_EQ(clear.FontsMade(), 3u);
    EXPECT_EQ(clear.Overhang(), 2);
}

TEST_F(RendererTest, CodePage936TextLosesItsSpacesAndIsCutTo63Characters) {
    Use("Arial");
    const RunText run = renderer.ConvertRunText(kChinese936, kCodePage936TextEncoding);
    EXPECT_EQ(run.form, RunText::Form::kModuleWide);
    EXPECT_EQ(run.wide, u"太初有道道与神同在");
    std::string many;
    for (int i = 0; i < 40; ++i) {
        many += "\xB5\xC0 ";  // 40 characters and 40 spaces
    }
    many += many;
    const RunText cut = renderer.ConvertRunText(many, kCodePage936TextEncoding);
    EXPECT_EQ(cut.wide, std::u16string(GdiTextRenderer::kMaxCodePage936Characters, u'道'));
}

TEST_F(RendererTest, ZeroWidthCharactersOfModuleTextTakeNoRoom) {
    Use("Arial");
    const int a = renderer.Measure(renderer.ConvertRunText("a", kUtf8TextEncoding));
    EXPECT_GT(a, 0);
    EXPECT_EQ(renderer.Measure(renderer.ConvertRunText("a\u200B ", kUtf8TextEncoding)), a);
    EXPECT_EQ(renderer.Measure(renderer.ConvertRunText("\u200B a", kUtf8TextEncoding)), a);
    const int space = renderer.Measure(renderer.ConvertRunText(" ", kUtf8TextEncoding));
    EXPECT_EQ(renderer.Measure(renderer.ConvertRunText("a ", kUtf8TextEncoding)), a + space);
    // An Arabic mark over a letter adds nothing.
    Use("USAMA NASKH");
    const int beh = renderer.Measure(renderer.ConvertRunText("ب", kUtf8TextEncoding));
    EXPECT_EQ(renderer.Measure(renderer.ConvertRunText("بَ", kUtf8TextEncoding)), beh);
}

TEST_F(RendererTest, EachFaceConvertsItsTextItsOwnWay) {
    struct Case {
        std::string_view face;
        std::optional<std::uint16_t> encoding;
        std::string_view text;
        RunText::Form form;
        std::u16string_view wide;  // for the wide forms
    };
    const Case cases[] = {
        {"Arial", std::nullopt, "Caf\xE9", RunText::Form::kBytes, u""},
        // Transliteration stays 8-bit text, as it is.
        {"spTrans", 0, "sh\xE2l\xF4m", RunText::Form::kBytes, u""},
        {"spGreek", 0, kGreekWords, RunText::Form::kFontText, u"ἐν ἀρχῇ ἦν ὁ λόγος"},
        {"Greek", std::nullopt, "lo\x93gos", RunText::Form::kFontText, u"λόγοσ"},
        {"ezGreek", 0, "a\xA2n", RunText::Form::kFontText, u"ἅν"},
        {"spHebrew", 0, kHebrewWord, RunText::Form::kFontText, u"םוֹלשָׁ"},
        {"Hebrew", 0, kHebrewWord, RunText::Form::kFontText, u"םוֹלשָׁ"},
        {"ezHebrew", 0, "d\x9F", RunText::Form::kFontText, u"דּ"},
        {"MingLiU", 0, kChinese950, RunText::Form::kWideWhole, u"太初有道"},
        // A Chinese face without a module: the text is left as the 8-bit text it is.
        {"mingliu", std::nullopt, "abc", RunText::Form::kBytes, u""},
        {"Arial", kUtf8TextEncoding, "Caf\xC3\xA9", RunText::Form::kModuleWide, u"Café"},
        // UTF-8 modules come before the faces.
        {"spGreek", kUtf8TextEncoding, "abc", RunText::Form::kModuleWide, u"abc"},
    };
    for (const Case& c : cases) {
        Use(c.face);
        const RunText run = renderer.ConvertRunText(c.text, c.encoding);
        EXPECT_EQ(run.form, c.form) << c.face << " " << c.text;
        if (run.form == RunText::Form::kBytes) {
            EXPECT_EQ(run.bytes, c.text) << c.face;
        } else {
            EXPECT_EQ(run.wide, c.wide) << c.face << " " << c.text;
        }
    }
}

TEST_F(RendererTest, EveryByteIsMeasuredAndCachedLikeAnyOther) {
    Use("Arial");
    const RunText y = renderer.ConvertRunText("\xFF", std::nullopt);
    const int width = renderer.Measure(y);
    EXPECT_GT(width, 0);
    EXPECT_EQ(renderer.Measure(y), width);
    EXPECT_EQ(width, renderer.CurrentFont()->CharWidth(u'ÿ'));
    EXPECT_EQ(renderer.Measure(renderer.ConvertRunText("\xFF\xFF\xFF", std::nullopt)), 3 * width);
}

// Widths of 8-bit characters are cached whatever they are: in a large font a letter is wider than
// a byte can hold.
TEST_F(RendererTest, WideLettersOfLargeFontsAreCachedWhole) {
    Use("Arial", 400);
    const int w = renderer.CurrentFont()->CharWidth(u'W');
    ASSERT_GT(w, 255);
    const RunText run = renderer.ConvertRunText("WW", std::nullopt);
    EXPECT_EQ(renderer.Measure(run), 2 * w);
    EXPECT_EQ(renderer.Measure(run), 2 * w);
}

// A run is measured and drawn as what it was converted into, never as the text of the run
// converted before it.
TEST_F(RendererTest, ARunIsNeverMeasuredAsTheRunBeforeIt) {
    Use("MingLiU");
    std::string long950;
    for (int i = 0; i < 20; ++i) {
        long950 += kChinese950;
    }
    const RunText chinese = renderer.ConvertRunText(long950, 0);
    const int chineseWidth = renderer.Measure(chinese);
    const RunText plain = renderer.ConvertRunText("ab", std::nullopt);  // no module
    ASSERT_EQ(plain.form, RunText::Form::kBytes);
    const int plainWidth = renderer.Measure(plain);
    EXPECT_EQ(plainWidth, renderer.CurrentFont()->CharWidth(u'a') + renderer.CurrentFont()->CharWidth(u'b'));
    EXPECT_LT(plainWidth, chineseWidth / 10);
    renderer.DrawText(0, 0, plain, false, 0, 0, 0);
    EXPECT_LE(InkBox().right(), plainWidth);
}

// A long run is converted and drawn whole, whatever its form: ink reaches its last character.
TEST_F(RendererTest, ALongRunIsDrawnWhole) {
    struct Case {
        std::string_view face;
        std::optional<std::uint16_t> encoding;
        std::string text;
    };
    std::string greek;
    std::string arabic;
    std::string chinese;
    for (int i = 0; i < 100; ++i) {
        greek += "lo\x93go\xA7";  // 6 bytes, 5 letters
        arabic += "بسم ";
        chinese += kChinese950;
    }
    const Case cases[] = {
        {"Arial", std::nullopt, std::string(500, 'a')},
        {"spGreek", 0, greek},
        {"Arial", kUtf8TextEncoding, std::string(500, 'w')},
        {"USAMA NASKH", kUtf8TextEncoding, arabic},
        {"MingLiU", 0, chinese.substr(0, 500)},
    };
    for (const Case& c : cases) {
        Clear();
        Use(c.face, 8);
        const RunText run = renderer.ConvertRunText(c.text, c.encoding);
        EXPECT_GE(run.Length(), 250u) << c.face;
        const int width = renderer.Measure(run);
        ASSERT_LT(width, 6000) << c.face;
        renderer.DrawText(0, 0, run, false, 0, 0, 0);
        // The last character's ink lies in the last few pixels of the measured width.
        EXPECT_GT(InkIn(QRect(width - 12, 0, 12, renderer.LineHeight())), 0) << c.face;
        EXPECT_EQ(InkIn(QRect(width + 2, 0, 100, 80)), 0) << c.face;
    }
}

// What the program draws comes out as glyphs of the fonts, not as boxes: every character of each
// sample, converted, is in the font the table gives the face (code page 936 text in a Latin face
// in the Chinese font that stands in for it), and that font is installed.
TEST_F(RendererTest, EveryScriptIsDrawnWithGlyphsOfItsFont) {
    struct Case {
        std::string_view face;
        std::optional<std::uint16_t> encoding;
        std::string_view text;
        const char* family;   // the face's font
        const char* drawnBy;  // the font whose glyphs draw the text
    };
    const Case cases[] = {
        {"Arial", std::nullopt, "In the beginning was the Word", "Liberation Sans", "Liberation Sans"},
        {"Greek", 0, kGreekWords, "DejaVu Serif", "DejaVu Serif"},
        {"spGreek", 0, kGreekWords, "DejaVu Serif", "DejaVu Serif"},
        {"ezGreek", 0, kGreekWords, "DejaVu Serif", "DejaVu Serif"},
        {"Hebrew", 0, kHebrewWord, "Ezra SIL", "Ezra SIL"},
        {"spHebrew", 0, kHebrewWord, "Ezra SIL", "Ezra SIL"},
        {"ezHebrew", 0, "tyc)arB", "Ezra SIL", "Ezra SIL"},
        {"spTrans", 0, "sh\xE2l\xF4m \x80\x93\x9C", "Gentium Basic", "Gentium Basic"},
        {"USAMA NASKH", kUtf8TextEncoding, kArabicWords, "DejaVu Sans", "DejaVu Sans"},
        {"MingLiU", 0, kChinese950, "WenQuanYi Micro Hei", "WenQuanYi Micro Hei"},
        {"Arial", kCodePage936TextEncoding, kChinese936, "Liberation Sans", "WenQuanYi Micro Hei"},
    };
    for (const Case& c : cases) {
        Use(c.face);
        DrawingFont* font = renderer.CurrentFont();
        ASSERT_NE(font, nullptr);
        EXPECT_EQ(QFontInfo(font->Font()).family(), QString(c.family)) << c.face;
        const RunText run = renderer.ConvertRunText(c.text, c.encoding);
        const std::u16string wide = run.IsWide() ? run.wide : platform::CharToWide(run.bytes);
        ASSERT_FALSE(wide.empty()) << c.face;
        for (const char16_t ch : wide) {
            EXPECT_EQ(font->FamilyOf(ch), QString(c.drawnBy)) << c.face << " U+" << std::hex << int{ch};
        }
        Clear();
        renderer.DrawText(0, 0, run, false, 0, 0, 0);
        EXPECT_GT(InkIn(QRect(0, 0, renderer.Measure(run), renderer.LineHeight())), 20) << c.face;
    }
}

// A mark that takes no width is drawn over the character before it; the shadda 3 pixels lower.
TEST_F(RendererTest, TheShaddaIsDrawnOverItsLetterThreePixelsLower) {
    Use("USAMA NASKH", 24);
    const auto draw = [&](std::string_view text) {
        Clear();
        renderer.DrawText(10, 20, renderer.ConvertRunText(text, kUtf8TextEncoding), false, 0, 0, 0);
        return Buffer().copy();
    };
    const QImage both = draw("بّ");
    const QImage letter = draw("ب");
    const QImage mark = draw("ّ");  // a mark alone is drawn where the run starts
    EXPECT_EQ(renderer.Measure(renderer.ConvertRunText("بّ", kUtf8TextEncoding)),
              renderer.Measure(renderer.ConvertRunText("ب", kUtf8TextEncoding)));
    int markPixels = 0;
    for (int y = 0; y < 80; ++y) {
        for (int x = 0; x < 80; ++x) {
            const bool inBoth = DeviceColorAt(both, x, y) != kWhite;
            const bool inLetter = DeviceColorAt(letter, x, y) != kWhite;
            const bool inMark = DeviceColorAt(mark, x, y) != kWhite;
            EXPECT_EQ(inBoth, inLetter || inMark) << x << "," << y;
            markPixels += inMark ? 1 : 0;
        }
    }
    EXPECT_GT(markPixels, 3);
    // The mark alone, 3 pixels lower than a mark of no drop: compare with the fatha's place.
    Clear();
    const RunText shadda = renderer.ConvertRunText("ّ", kUtf8TextEncoding);
    renderer.DrawText(10, 20 - GdiTextRenderer::kShaddaDrop, shadda, false, 0, 0, 0);
    const QImage raised = Buffer().copy();
    for (int y = 0; y + 3 < 80; ++y) {
        for (int x = 0; x < 80; ++x) {
            EXPECT_EQ(DeviceColorAt(raised, x, y) != kWhite, DeviceColorAt(mark, x, y + 3) != kWhite)
                << x << "," << y;
        }
    }
}

TEST_F(RendererTest, SelectedTextIsDrawnInTheColoursExchanged) {
    Use("Arial");
    const RunText run = renderer.ConvertRunText("Word", std::nullopt);
    const int width = renderer.Measure(run);
    renderer.DrawText(0, 0, run, true, 0, 0, 0);
    const QRect box(0, 0, width, renderer.LineHeight());
    const int red = CountColour(Buffer(), box, kRed);
    const int white = CountColour(Buffer(), box, kWhite);
    EXPECT_GT(red, white);  // a red box with white letters
    EXPECT_GT(white, 10);
    // The context keeps its colours for the next run.
    EXPECT_EQ(device.CurrentDc(true)->textColour, kRed);

    // A style of its own colours gives them to the context.
    renderer.CurrentStyle().SetForeground(kBlue);
    renderer.SelectFont();
    EXPECT_EQ(device.CurrentDc(true)->textColour, kBlue);
}

TEST_F(RendererTest, EightBitTextIsClippedToTheBoxGiven) {
    Use("Arial");
    const RunText run = renderer.ConvertRunText("WWWWWWWW", std::nullopt);
    renderer.DrawText(0, 0, run, false, 30, 10, 10);  // from x to x + 30 - 10, 10 high
    const QRect ink = InkBox();
    EXPECT_FALSE(ink.isEmpty());
    EXPECT_LE(ink.right(), 19);
    EXPECT_LE(ink.bottom(), 9);
    Clear();
    renderer.DrawText(0, 0, run, false, 30, 40, -10);  // from x + 10 to x + 30
    EXPECT_GE(InkBox().left(), 10);
    EXPECT_LE(InkBox().right(), 29);
}

// The current picture of a text view is drawn at its place; a pan of -32768 centres it.
TEST_F(RendererTest, APictureIsCentredAndCutToItsBox) {
    platform::TempDeviceRoot root;
    builder::BmpImage bmp;
    bmp.width = 20;
    bmp.height = 10;
    for (int y = 0; y < bmp.height; ++y) {
        for (int x = 0; x < bmp.width; ++x) {
            bmp.pixels.push_back(x < 10 ? 0x0000FFu : 0xFF0000u);  // red, then blue
        }
    }
    builder::PdbBuilder pdb(FourCharCode("TEXT"), FourCharCode("BIBK"));
    const std::vector<std::uint8_t> head{'h'};
    pdb.AddRecord(ByteSpan(head));
    const std::vector<std::uint8_t> file = builder::WriteBmp(bmp);
    const std::size_t first = builder::AddPicture(pdb, ByteSpan(file));
    ASSERT_TRUE(pdb.Write("\\Pictures.pdb"));
    PdbFile db;
    ASSERT_TRUE(db.Open("\\Pictures.pdb", PdbMode::kRead));
    EmbeddedImageTable table;
    ASSERT_TRUE(table.FindOrAdd(&db, static_cast<std::uint16_t>(first), 0, 0));
    EmbeddedImage& image = *table.Current();
    image.format = kBmpImageFormat;
    image.left = 100;
    image.top = 5;
    image.shownWidth = 10;
    image.shownHeight = 30;
    renderer.DrawImage(table, true);
    // Centred: the middle ten columns, five red and five blue.
    EXPECT_EQ(image.panX, 5);
    EXPECT_EQ(image.shownWidth, 10);
    EXPECT_EQ(image.shownHeight, 10);
    EXPECT_EQ(InkBox(), QRect(100, 5, 10, 10));
    EXPECT_EQ(DeviceColorAt(Buffer(), 104, 5), 0x0000FFu);
    EXPECT_EQ(DeviceColorAt(Buffer(), 105, 5), 0xFF0000u);

    // A box wider than the picture: the picture whole, moved to the box's middle.
    Clear();
    image.panX = kCentrePan;
    image.shownWidth = 30;
    renderer.DrawImage(table, true);
    EXPECT_EQ(image.panX, -5);
    EXPECT_EQ(InkBox(), QRect(105, 5, 20, 10));

    // Panned past the picture: nothing shown.
    Clear();
    image.panX = 20;
    renderer.DrawImage(table, true);
    EXPECT_EQ(image.shownWidth, 0);
    EXPECT_TRUE(InkBox().isEmpty());
}

}  // namespace
}  // namespace kel
