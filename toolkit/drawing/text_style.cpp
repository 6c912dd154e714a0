/*
 * Each setter stores its value and raises marks, which add up until ClearChangeMarks lowers them
 * together. StyleEquals compares what is drawn and leaves the marks out.
 */
#include "toolkit/drawing/text_style.h"

namespace kel {

void TextStyle::SetFlags(std::uint32_t flags) {
    flags_ = flags;
    changed_ = true;
}

void TextStyle::SetSize(std::uint32_t height) {
    if (height != height_) {
        height_ = height;
        changed_ = true;
        sizeChanged_ = true;
    }
}

void TextStyle::SetFaceName(std::string_view face) {
    // The cut comes first, then the search for a terminator: 200 characters become 127, and a
    // padded "Arial" loses its zeros.
    face_ = std::string(face.substr(0, kMaxFaceName));
    // A face ends at its terminator, as stored names do.
    if (const auto end = face_.find('\0'); end != std::string::npos) {
        face_.resize(end);
    }
    changed_ = true;
    faceChanged_ = true;
}

void TextStyle::SetForeground(std::uint32_t colour) {
    foreground_ = colour;
    noForeground_ = false;
    changed_ = true;
}

void TextStyle::SetBackground(std::uint32_t colour) {
    background_ = colour;
    noBackground_ = false;
    changed_ = true;
}

void TextStyle::ClearChangeMarks() {
    changed_ = false;
    faceChanged_ = false;
    sizeChanged_ = false;
}

bool TextStyle::StyleEquals(const TextStyle& a, const TextStyle& b) {
    // A stored colour counts only without its no-colour mark: two styles marked as having no
    // foreground are equal even if one holds 10 and the other 255.
    return a.flags_ == b.flags_ && a.height_ == b.height_ && a.noForeground_ == b.noForeground_ &&
           (a.noForeground_ || a.foreground_ == b.foreground_) &&
           a.noBackground_ == b.noBackground_ && (a.noBackground_ || a.background_ == b.background_) &&
           a.face_ == b.face_;
}

}  // namespace kel
