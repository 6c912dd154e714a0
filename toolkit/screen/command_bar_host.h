// CommandBarHost: the shell's command bar as a screen panel changes it when it comes to the top
// (the Pocket PC frame's menus and buttons). The engine passes the calls on to its shell; a test
// passes a recording fake.
#pragma once

namespace kel {

class CommandBarHost {
public:
    // The document mode of a screen without a document.
    static constexpr int kNoDocumentMode = 8;

    virtual ~CommandBarHost() = default;

    // Unless the view is in full screen: the command bar is emptied of its buttons and menus and
    // the frame's document mode becomes kNoDocumentMode.
    virtual void ClearCommandBar() = 0;
    // The command bar shows the menus and buttons of the document mode; nothing when the mode is
    // unchanged or in full screen.
    virtual void SwitchCommandBar(int mode) = 0;
};

}  // namespace kel
