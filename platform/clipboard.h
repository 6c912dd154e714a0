// The clipboard, as the handheld's system offered it: opened for the view window, emptied, given
// Unicode text and closed again, each step able to fail. The programs use the window system's
// clipboard; tests record what was put on it. One clipboard serves the process.
#pragma once

#include <string_view>

namespace kel::platform {

class Clipboard {
public:
    virtual ~Clipboard() = default;
    // Takes the clipboard for the program; false when another owner holds it.
    virtual bool Open() = 0;
    // Only while open: removes what is on it.
    virtual bool Empty() = 0;
    // Only while open: puts the UTF-16 text on it as its Unicode text.
    virtual bool SetUnicodeText(std::u16string_view text) = 0;
    virtual void Close() = 0;
};

// The clipboard of the process; null until one is set (a tool without a window has none). The
// caller keeps it alive while it is set; null removes it.
Clipboard* CurrentClipboard();
void SetClipboard(Clipboard* clipboard);

}  // namespace kel::platform
