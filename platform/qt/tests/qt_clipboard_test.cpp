// The window system's clipboard through Qt, on the offscreen platform.
#include "platform/qt/qt_clipboard.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>

namespace kel::platform {
namespace {

TEST(QtClipboardTest, PutsUnicodeTextOnTheSystemClipboard) {
    QtClipboard clipboard;
    // Nothing before it is open.
    EXPECT_FALSE(clipboard.SetUnicodeText(u"early"));
    ASSERT_TRUE(clipboard.Open());
    EXPECT_TRUE(clipboard.Empty());
    // Greek, a Hebrew letter and ASCII together: a conversion through an 8-bit Latin encoding
    // would lose characters and fail the comparison below.
    const std::u16string text = u"\u1F00\u03B3\u03B1\u03C0\u03B7 \u05D0 and ASCII";
    EXPECT_TRUE(clipboard.SetUnicodeText(text));
    clipboard.Close();
    // Read back through Qt itself and after Close, so the text has to reach the shared clipboard
    // and outlast the closing.
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdU16String(), text);
    EXPECT_FALSE(clipboard.Empty());
}

TEST(QtClipboardTest, AClipboardThatGoesIsNoLongerTheProcesss) {
    {
        // Destroyed while still set as the current clipboard, which must not leave a dangling
        // pointer behind.
        QtClipboard clipboard;
        SetClipboard(&clipboard);
        EXPECT_EQ(CurrentClipboard(), &clipboard);
    }
    EXPECT_EQ(CurrentClipboard(), nullptr);
}

}  // namespace
}  // namespace kel::platform
