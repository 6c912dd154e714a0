// The programs' clipboard: the window system's, through QClipboard. It needs the program's
// QGuiApplication; without one it cannot be opened.
#pragma once

#include "platform/clipboard.h"

namespace kel::platform {

class QtClipboard final : public Clipboard {
public:
    QtClipboard() = default;
    // A clipboard that goes is no longer the process's.
    ~QtClipboard() override;
    QtClipboard(const QtClipboard&) = delete;
    QtClipboard& operator=(const QtClipboard&) = delete;

    bool Open() override;
    bool Empty() override;
    bool SetUnicodeText(std::u16string_view text) override;
    void Close() override { open_ = false; }

private:
    bool open_ = false;
};

}  // namespace kel::platform
