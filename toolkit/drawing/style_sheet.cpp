/*
 * Holds named text styles and a stack of saved ones, so that nested tags can change how text is
 * drawn and then undo it. BuildDefaults fills the slots from a table through AddStyle. PushStyle
 * saves the current renderer with its style as a level and merges the slot's style into the
 * renderer that is to draw it; PopStyle goes back to the saved pair. Reselect then has the
 * renderer choose its font again where needed. Renderers are held as plain pointers and not owned,
 * so they must live as long as a slot, a level or the sheet refers to them.
 */
#include "toolkit/drawing/style_sheet.h"

#include <algorithm>

#include "store/color_table.h"
#include "toolkit/drawing/text_renderer.h"
#include "toolkit/host/host_services.h"
#include "toolkit/toolkit_app.h"

namespace kel {
namespace {

// What a default style is made of.
enum class Kind { kPlain, kAppColours };
struct DefaultStyle {
    std::string_view name;
    Kind kind;
    std::uint32_t flags;
    std::uint8_t flag;
    bool hostRenderer;
};

constexpr std::uint32_t kNoFlags = 0;
constexpr DefaultStyle kDefaults[] = {
    {"b", Kind::kAppColours, TextStyle::kBold, 0, false},
    {"i", Kind::kAppColours, TextStyle::kItalic, 0, false},
    {"h", Kind::kAppColours, TextStyle::kBold, 1, false},
    {"v", Kind::kPlain, kNoFlags, 1, false},
    {"ch", Kind::kPlain, kNoFlags, 1, false},
    {"j", Kind::kAppColours, kNoFlags, 0, false},
    {"fr", Kind::kPlain, kNoFlags, 0, true},
    {"fg", Kind::kPlain, kNoFlags, 0, false},
    {"fh", Kind::kPlain, kNoFlags, 0, false},
    {"ft", Kind::kPlain, kNoFlags, 0, false},
    {"fru", Kind::kPlain, kNoFlags, 0, false},
    {"fa", Kind::kPlain, kNoFlags, 0, false},
    {"fcn", Kind::kPlain, kNoFlags, 0, false},
    {"fx", Kind::kPlain, kNoFlags, 0, false},
    {"HighlightingUnderline", Kind::kAppColours, TextStyle::kUnderline, 0, false},
    {"xn", Kind::kAppColours, TextStyle::kUnderline, 1, false},
    {"xb", Kind::kAppColours, TextStyle::kUnderline, 1, false},
    {"xs", Kind::kAppColours, TextStyle::kUnderline, 1, false},
    {"xhs", Kind::kAppColours, TextStyle::kUnderline, 1, false},
    {"xg", Kind::kAppColours, TextStyle::kUnderline, 1, false},
    {"xh", Kind::kAppColours, TextStyle::kUnderline, 1, false},
    {"xc", Kind::kAppColours, TextStyle::kUnderline, 1, false},
    {"xm", Kind::kAppColours, TextStyle::kUnderline, 1, false},
    {"xf", Kind::kAppColours, TextStyle::kUnderline, 1, false},
    {"xa", Kind::kAppColours, TextStyle::kUnderline, 1, false},
    {"xurl", Kind::kAppColours, TextStyle::kUnderline, 1, false},
    {"xmm", Kind::kAppColours, TextStyle::kUnderline, 1, false},
    {"xcmd", Kind::kAppColours, TextStyle::kUnderline, 1, false},
    {"xrco", Kind::kAppColours, TextStyle::kUnderline, 1, false},
};

}  // namespace

StyleSheet::StyleSheet(ToolkitApp& app) : app_(app) {
    for (std::size_t i = 0; i < kStyleNames.size(); ++i) {
        slots_[i].name = kStyleNames[i];
    }
    // A constructor calls its own class's BuildDefaults, whatever a derived sheet adds later.
    StyleSheet::BuildDefaults();
}

StyleSheet::~StyleSheet() = default;

void StyleSheet::BuildDefaults() {
    const ColorTable& colours = app_.Colors();
    TextRenderer* host =
        app_.Services() != nullptr ? app_.Services()->GetTextRenderer() : nullptr;
    for (const DefaultStyle& entry : kDefaults) {
        auto style = std::make_unique<TextStyle>();
        if (entry.kind == Kind::kAppColours) {
            style->SetAll(entry.flags, nullptr, 0, colours.Black(), colours.White(), true, true);
        }
        // Without host services the host is null, and AddStyle then leaves the slot's renderer
        // alone, so "fr" is drawn by whichever renderer is current.
        AddStyle(entry.name, entry.flag, std::move(style), entry.hostRenderer ? host : nullptr);
    }
}

StyleSheet::Slot* StyleSheet::FindSlot(std::string_view name) {
    for (Slot& slot : slots_) {
        // The unnamed last slot is passed over, so an empty name finds nothing.
        if (!slot.name.empty() && slot.name == name) {
            return &slot;
        }
    }
    return nullptr;
}

TextStyle* StyleSheet::FindStyle(std::string_view name) {
    Slot* slot = FindSlot(name);
    return slot != nullptr ? slot->style.get() : nullptr;
}

bool StyleSheet::AddStyle(std::string_view name, std::uint8_t flag,
                          std::unique_ptr<TextStyle> style, TextRenderer* renderer) {
    Slot* slot = FindSlot(name);
    if (slot == nullptr) {
        return false;
    }
    slot->flag = flag;
    // The style held before is destroyed here, and pointers to it from FindStyle become invalid.
    slot->style = std::move(style);
    // A null renderer keeps the one the slot has, so this method cannot take a renderer away from
    // a slot.
    if (renderer != nullptr) {
        slot->renderer = renderer;
    }
    return true;
}

void StyleSheet::Reselect(TextRenderer& renderer, bool always) {
    // Selecting a font is skipped when the style carries no change marks. The marks are cleared
    // after the selection, so the next call sees just what changed since.
    if (always || renderer.CurrentStyle().IsChanged()) {
        renderer.SelectFont();
        renderer.CurrentStyle().ClearChangeMarks();
    }
}

TextRenderer* StyleSheet::BeginPage() {
    if (defaultRenderer_ != nullptr) {
        if (const TextStyle* main = FindStyle("fr")) {
            defaultRenderer_->CurrentStyle().Assign(*main);
        }
        Reselect(*defaultRenderer_, true);
    }
    // With no default renderer the current one becomes null too. Levels saved earlier are left as
    // they are; dropping them is up to ClearLevels.
    current_ = defaultRenderer_;
    return current_;
}

void StyleSheet::ApplyBaseStyle() {
    current_ = defaultRenderer_;
    if (current_ != nullptr) {
        current_->CurrentStyle().Assign(base_);
        Reselect(*current_, true);
    }
}

TextRenderer* StyleSheet::PushStyle(std::string_view name, std::uint8_t& flag) {
    Slot* slot = FindSlot(name);
    if (slot == nullptr) {
        return current_;
    }
    TextRenderer* target = slot->renderer != nullptr ? slot->renderer : current_;
    // The first push may come before any page. The target then becomes current, so that the level
    // saved below has a renderer, which PopStyle uses without a null check.
    if (current_ == nullptr) {
        current_ = target;
    }
    if (target == nullptr) {
        return nullptr;
    }
    // With six levels saved, levels 1 to 5 move down to 0 to 4 and the new one goes into 5. After
    // seven pushes in a row, six pops restore levels and the seventh finds none and falls back to
    // the base style.
    if (depth_ == kMaxLevels) {
        std::move(levels_.begin() + 1, levels_.end(), levels_.begin());
        depth_ = kMaxLevels - 1;
    }
    // Saved before the merge, because the target is often the current renderer itself and the
    // merge would alter the very style to be restored.
    levels_[static_cast<std::size_t>(depth_)].style = current_->CurrentStyle();
    levels_[static_cast<std::size_t>(depth_)].renderer = current_;
    ++depth_;
    if (slot->style != nullptr) {
        // The merge goes into the target's own style as it stands; when the renderer changes, the
        // style of the one left behind is not carried over.
        target->CurrentStyle().Merge(*slot->style);
    }
    flag = slot->flag;
    // A renderer that was not current selects its font in any case. The comparison needs the old
    // current_, so it comes before the assignment.
    Reselect(*target, target != current_);
    current_ = target;
    return current_;
}

TextRenderer* StyleSheet::PopStyle(std::string_view name, std::uint8_t& flag) {
    Slot* slot = FindSlot(name);
    if (slot == nullptr) {
        return current_;
    }
    // The flag is given for any known name, even when no level is left to restore.
    flag = slot->flag;
    if (depth_ >= 1) {
        --depth_;
        Level& level = levels_[static_cast<std::size_t>(depth_)];
        current_ = level.renderer;
        current_->CurrentStyle().Assign(level.style);
    } else if (defaultRenderer_ != nullptr) {
        current_ = defaultRenderer_;
        current_->CurrentStyle().Assign(base_);
    } else {
        // No level and no default renderer: the current one stays as it is.
        return current_;
    }
    Reselect(*current_, false);
    return current_;
}

void StyleSheet::SetBackgroundAll(std::uint32_t colour) {
    // Levels from depth_ upwards are leftovers of earlier pushes and are not touched, nor are the
    // base style and the renderers' current styles.
    for (int i = 0; i < depth_; ++i) {
        levels_[static_cast<std::size_t>(i)].style.SetBackground(colour);
    }
}

// The pointer leads into levels_, so a later push or pop can change what it shows or which level
// it stands for.
const TextStyle* StyleSheet::TopLevelStyle() const {
    return depth_ > 0 ? &levels_[static_cast<std::size_t>(depth_ - 1)].style : nullptr;
}

}  // namespace kel
