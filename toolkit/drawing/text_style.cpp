#include "toolkit/drawing/text_style.h"

namespace kel {

void TextStyle::SetAll(std::uint32_t flags, const char* face, std::uint32_t height,
                       std::uint32_t foreground, std::uint32_t background, bool noForeground,
                       bool noBackground) {
    flags_ = flags;
    SetFaceName(face != nullptr ? std::string_view(face) : std::string_view());
    height_ = height;
    foreground_ = foreground;
    background_ = background;
    noForeground_ = noForeground;
    noBackground_ = noBackground;
    changed_ = true;
    faceChanged_ = true;
    sizeChanged_ = true;
}

void TextStyle::Assign(const TextStyle& source) {
    SetFlags(source.flags_);
    if (source.height_ != 0) {
        SetSize(source.height_);
    }
    if (!source.face_.empty()) {
        SetFaceName(source.face_);
    }
    SetForeground(source.foreground_);
    SetNoForeground(source.noForeground_);
    SetBackground(source.background_);
    SetNoBackground(source.noBackground_);
}

void TextStyle::Merge(const TextStyle& source) {
    if (source.flags_ != 0) {
        SetFlags(flags_ | source.flags_);
    }
    if (source.height_ != 0) {
        SetSize(source.height_);
    }
    if (!source.face_.empty()) {
        SetFaceName(source.face_);
    }
    if (!source.noForeground_) {
        SetForeground(source.foreground_);
    }
    if (!source.noBackground_) {
        SetBackground(source.background_);
    }
}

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
    return a.flags_ == b.flags_ && a.height_ == b.height_ && a.noForeground_ == b.noForeground_ &&
           (a.noForeground_ || a.foreground_ == b.foreground_) &&
           a.noBackground_ == b.noBackground_ && (a.noBackground_ || a.background_ == b.background_) &&
           a.face_ == b.face_;
}

}  // namespace kel
