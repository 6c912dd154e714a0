// StyleSheet: the styles of the mark-up's style names ("b", "i", the font tags, the link tags...),
// the renderer that draws the text now, and up to six saved levels that styled tags open and
// close. Each text view owns one, made by the host services; the reader core edits its base style
// (the pane's font and colours) and names the renderer a page starts with.
//
// A slot's style is merged into the renderer's current style when its tag opens; closing restores
// the most recently saved level, whatever name opened it: the names only decide whether anything
// happens and which flag the caller gets.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>

#include "toolkit/drawing/text_style.h"

namespace kel {

class TextRenderer;
class ToolkitApp;

class StyleSheet {
public:
    static constexpr int kSlotCount = 30;
    static constexpr int kMaxLevels = 6;
    // The style names in slot order; the last slot stays unnamed.
    static constexpr std::array<std::string_view, kSlotCount - 1> kStyleNames = {
        "xf",  "xs",  "xhs", "xc",  "b",  "i",  "fr",   "fg",  "fh", "fx",
        "h",   "xn",  "xb",  "ft",  "fru", "fcn", "fa", "v",   "ch", "xg",
        "xh",  "xm",  "j",   "xa",  "HighlightingUnderline", "xurl", "xmm", "xcmd", "xrco"};

    // Slots named, defaults built (BuildDefaults); no renderers yet, no levels saved.
    explicit StyleSheet(ToolkitApp& app);
    virtual ~StyleSheet();
    StyleSheet(const StyleSheet&) = delete;
    StyleSheet& operator=(const StyleSheet&) = delete;

    // The default styles: "b", "i" and "h" bold or italic in the app's colours (their colour
    // marks set, so merging them changes no colour), the link styles underlined, the font tags
    // plain, "fr" drawn by the host's text renderer. The flag byte says whether a tag of that
    // name does more than its style (1) or not (0).
    virtual void BuildDefaults();

    // The style of the slot named exactly so; null when there is none or it has no style.
    TextStyle* FindStyle(std::string_view name);
    // Fills the slot of that name (its renderer only when one is given); false when no slot has
    // the name.
    bool AddStyle(std::string_view name, std::uint8_t flag, std::unique_ptr<TextStyle> style,
                  TextRenderer* renderer);

    TextStyle& BaseStyle() { return base_; }
    const TextStyle& BaseStyle() const { return base_; }
    void SetDefaultRenderer(TextRenderer* renderer) { defaultRenderer_ = renderer; }
    TextRenderer* DefaultRenderer() const { return defaultRenderer_; }
    // The renderer drawing the text now; null before the first page or push.
    TextRenderer* CurrentRenderer() const { return current_; }

    // The start of a page: the default renderer takes the "fr" style, selects its font and
    // becomes current (null without one).
    TextRenderer* BeginPage();
    // After a page: the default renderer takes the base style again and becomes current.
    void ApplyBaseStyle();
    void ClearLevels() { depth_ = 0; }
    int Depth() const { return depth_; }

    // Opens the named style: saves a level (the oldest goes when six are saved), merges the
    // slot's style into its renderer's and makes that renderer current. An unknown name changes
    // nothing and leaves flag as it was. Returns the current renderer (null when there is none
    // to draw with).
    TextRenderer* PushStyle(std::string_view name, std::uint8_t& flag);
    // Restores the most recent level (or, with none, the base style in the default renderer)
    // when the name is a style's. Returns the current renderer.
    TextRenderer* PopStyle(std::string_view name, std::uint8_t& flag);
    // The background of every saved level in use.
    void SetBackgroundAll(std::uint32_t colour);
    // The style of the most recently saved level; null when none is saved.
    const TextStyle* TopLevelStyle() const;

private:
    struct Slot {
        std::string_view name;
        std::uint8_t flag = 0;
        TextRenderer* renderer = nullptr;  // null: the current renderer
        std::unique_ptr<TextStyle> style;
    };
    struct Level {
        TextStyle style;
        TextRenderer* renderer = nullptr;
    };

    Slot* FindSlot(std::string_view name);
    // Selects the renderer's font when its style changed (or always), clearing the marks.
    static void Reselect(TextRenderer& renderer, bool always);

    ToolkitApp& app_;
    std::array<Slot, kSlotCount> slots_;
    TextRenderer* current_ = nullptr;
    std::array<Level, kMaxLevels> levels_;
    int depth_ = 0;
    TextStyle base_;
    TextRenderer* defaultRenderer_ = nullptr;
};

}  // namespace kel
