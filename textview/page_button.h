// The push buttons a page's "button" tags place, as the layout sees them: a caption button
// control that the view holds as a child, whose taps reach the view as the button's command.
// The view makes them through a PageButtonMaker, so that it needs nothing of the button but what
// is here.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace kel {

class Listener;
class ToolkitApp;
class Widget;

class PageButton {
public:
    virtual ~PageButton() = default;
    // The control, a child of the view.
    virtual Widget& Control() = 0;
    // The caption, which is the hint as well.
    virtual void SetCaption(std::string_view caption) = 0;
    // The size the caption needs.
    virtual int NaturalWidth() = 0;
    virtual int NaturalHeight() = 0;
};

class PageButtonMaker {
public:
    virtual ~PageButtonMaker() = default;
    // A hidden button with the caption (and hint), sending command to listener when tapped:
    // latched, a one-pixel border, light grey (200, 200, 200) with the colour table's black
    // text, not the pane's colours, vertical padding 2, its caption centred and plain.
    virtual std::unique_ptr<PageButton> Make(ToolkitApp& app, std::string_view caption,
                                             std::uint32_t command, Listener& listener) = 0;
};

// One button of the view's pages, reused in list order by every pass.
struct EmbeddedButton {
    // Its command, the "cmd" text inside the button: at most this many characters.
    static constexpr std::size_t kMaxCommand = 95;
    // The first button's id; each next one's is one more.
    static constexpr std::uint32_t kFirstId = 100;

    std::unique_ptr<PageButton> button;
    std::uint32_t id = 0;
    std::string command;
    // Placed on the page by the last painting pass.
    bool shown = false;
};

}  // namespace kel
