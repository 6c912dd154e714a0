/*
 * Keeps the clipboard's text in memory and notes calls made out of order; misused_ stays set once
 * raised, but the call still goes ahead.
 */
#include "platform/testing/recording_clipboard.h"

namespace kel::platform {

bool RecordingClipboard::Open() {
    // A refused opening is not counted and leaves the open state alone.
    if (failOpen) {
        return false;
    }
    misused_ = misused_ || open_;
    open_ = true;
    ++opens_;
    return true;
}

bool RecordingClipboard::Empty() {
    misused_ = misused_ || !open_;
    if (failEmpty) {
        return false;
    }
    text_.clear();
    return true;
}

bool RecordingClipboard::SetUnicodeText(std::u16string_view text) {
    misused_ = misused_ || !open_;
    if (failSet) {
        return false;
    }
    text_ = text;
    return true;
}

void RecordingClipboard::Close() {
    misused_ = misused_ || !open_;
    open_ = false;
    ++closes_;
}

}  // namespace kel::platform
