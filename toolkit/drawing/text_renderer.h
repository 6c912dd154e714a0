// TextRenderer: how the text view measures and draws its runs of text and its pictures, in the
// font of a current TextStyle, on the context of the app's current graphics device.
//
// A run of module text is first converted (ConvertRunText) into the text that is drawn; the
// RunText it gives says which way it is measured and drawn, so a run is always measured and
// drawn as the text it was converted into, whatever run came before it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "toolkit/drawing/text_style.h"

namespace kel {

class EmbeddedImageTable;
class ToolkitApp;

// The text encodings of a module (ModuleDocument::TextEncoding) that change how its text is drawn.
inline constexpr std::uint16_t kUtf8TextEncoding = 3;
inline constexpr std::uint16_t kCodePage936TextEncoding = 4;

// A run of text as ConvertRunText made it.
struct RunText {
    enum class Form {
        // 8-bit program text (Windows-1252): measured byte by byte through the width cache and
        // drawn clipped.
        kBytes,
        // UTF-16 of a UTF-8 or code page 936 module: character by character; U+200B, a space
        // after it and the Arabic marks take no width, and a mark is drawn over the character
        // before it.
        kModuleWide,
        // Unicode of one of the program's Greek and Hebrew font encodings: a letter with its
        // marks at a time, drawn clipped.
        kFontText,
        // UTF-16 of code page 950 (Chinese faces): measured as one text, with the overhang.
        kWideWhole,
    };

    Form form = Form::kBytes;
    std::string bytes;    // kBytes
    std::u16string wide;  // the other forms

    bool IsWide() const { return form != Form::kBytes; }
    // Bytes or UTF-16 units.
    std::size_t Length() const { return IsWide() ? wide.size() : bytes.size(); }
};

class TextRenderer {
public:
    explicit TextRenderer(ToolkitApp& app) : app_(app) {}
    virtual ~TextRenderer() = default;
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    // Takes the drawing context of the app's current device.
    virtual void AttachDc() {}
    // The text of a run of module text, whose module has the text encoding given (none without
    // a module), in the current style's face. The base leaves it as 8-bit text.
    virtual RunText ConvertRunText(std::string_view text, std::optional<std::uint16_t> moduleEncoding);
    // The height of a line of the current font.
    virtual int LineHeight() const { return 0; }
    virtual int Measure(const RunText& /*run*/) { return 0; }
    // Makes the current style's font the one drawn with.
    virtual void SelectFont() {}
    // The run at (x, y), the top left of its line. Inverted: selected text, the text and back
    // colours exchanged. A clip offset other than 0 clips 8-bit and font text to a box of clip
    // height from y, running from x to x + clip width - offset for a positive offset, from
    // x - offset to x + clip width for a negative one.
    virtual void DrawText(int /*x*/, int /*y*/, const RunText& /*run*/, bool /*inverted*/,
                          int /*clipWidth*/, int /*clipHeight*/, int /*clipOffset*/) {}
    // The current picture of a text view's table at its place, panned; draw off only works out
    // the part shown.
    virtual void DrawImage(EmbeddedImageTable& /*pictures*/, bool /*draw*/) {}
    // Beyond the operations above: lets go of the drawing context (the graphics device asks
    // before it rebuilds its back buffer; the next SelectFont takes it again).
    virtual void DetachDc() {}

    TextStyle& CurrentStyle() { return current_; }
    const TextStyle& CurrentStyle() const { return current_; }

protected:
    ToolkitApp& app_;
    TextStyle current_;
};

}  // namespace kel
