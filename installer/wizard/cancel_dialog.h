// The confirmation of a cancel: a question with Yes and No, asked through the message boxes of
// the context (a window in the program, scripted answers in tests).
#pragma once

namespace kel::installer {

struct InstallerContext;

class CCancelDialog {
public:
    static constexpr char kText[] = "Are you sure you want to cancel the installation?";
    // True when the user answers Yes.
    static bool Confirm(const InstallerContext& context);
};

}  // namespace kel::installer
