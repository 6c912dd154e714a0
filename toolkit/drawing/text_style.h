// TextStyle: how a run of text is drawn: the bold, italic and underline bits, the font height,
// the face name and the colours, with marks that tell the text renderer what changed since its
// font was last made. Colours are device colours (0x00BBGGRR).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace kel {

class TextStyle {
public:
    static constexpr std::uint32_t kItalic = 2;
    static constexpr std::uint32_t kBold = 4;
    static constexpr std::uint32_t kUnderline = 8;
    // A face name holds at most this many characters; the rest is cut.
    static constexpr std::size_t kMaxFaceName = 127;
    // The foreground a new style starts with (it has none of its own).
    static constexpr std::uint32_t kInitialForeground = 10;

    // Every setter marks the style changed; flags always, the size only when it differs.
    void SetFlags(std::uint32_t flags);
    std::uint32_t GetFlags() const { return flags_; }
    void SetSize(std::uint32_t height);
    // The height given to the font; 0 = not set.
    std::uint32_t GetSize() const { return height_; }
    void SetFaceName(std::string_view face);
    std::string_view FaceName() const { return face_; }
    // 0 when there is no face.
    char FirstFaceChar() const { return face_.empty() ? '\0' : face_.front(); }
    // A colour of its own: the no-foreground (no-background) mark is cleared.
    void SetForeground(std::uint32_t colour);
    std::uint32_t GetForeground() const { return foreground_; }
    void SetBackground(std::uint32_t colour);
    std::uint32_t GetBackground() const { return background_; }
    // The style has no colour of its own.
    bool IsForegroundDefault() const { return noForeground_; }
    bool IsBackgroundDefault() const { return noBackground_; }
    // The marks only.
    void SetNoForeground(bool none) { noForeground_ = none; }
    void SetNoBackground(bool none) { noBackground_ = none; }

    bool IsChanged() const { return changed_; }
    bool FaceChanged() const { return faceChanged_; }
    bool SizeChanged() const { return sizeChanged_; }
    void ClearChangeMarks();

    // Equal flags, heights, faces and no-colour marks, and equal colours where a style has its
    // own: what makes two styles draw with the same font and colours.
    static bool StyleEquals(const TextStyle& a, const TextStyle& b);
    bool Equals(const TextStyle& other) const { return StyleEquals(*this, other); }

private:
    bool changed_ = true;
    std::uint32_t flags_ = 0;
    std::uint32_t height_ = 0;
    bool noBackground_ = true;
    bool noForeground_ = true;
    bool faceChanged_ = true;
    bool sizeChanged_ = true;
    std::string face_;
    std::uint32_t background_ = 0;
    std::uint32_t foreground_ = kInitialForeground;
};

}  // namespace kel
