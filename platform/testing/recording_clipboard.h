// A clipboard for tests: installs itself as the process's clipboard, keeps the text put on it and
// counts opens and closes; each step can be made to fail.
#pragma once

#include <string>

#include "platform/clipboard.h"

namespace kel::platform {

class RecordingClipboard final : public Clipboard {
public:
    RecordingClipboard() { SetClipboard(this); }
    ~RecordingClipboard() override { SetClipboard(nullptr); }
    RecordingClipboard(const RecordingClipboard&) = delete;
    RecordingClipboard& operator=(const RecordingClipboard&) = delete;

    bool Open() override;
    bool Empty() override;
    bool SetUnicodeText(std::u16string_view text) override;
    void Close() override;

    // The Unicode text on the clipboard (empty when none was put there since it was emptied).
    const std::u16string& Text() const { return text_; }
    bool IsOpen() const { return open_; }
    int Opens() const { return opens_; }
    int Closes() const { return closes_; }
    // Misuse seen: a step taken while closed, or an open while already open.
    bool Misused() const { return misused_; }

    bool failOpen = false;
    bool failEmpty = false;
    bool failSet = false;

private:
    std::u16string text_;
    bool open_ = false;
    int opens_ = 0;
    int closes_ = 0;
    bool misused_ = false;
};

}  // namespace kel::platform
