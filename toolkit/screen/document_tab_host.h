// DocumentTabHost: what the tab bar and the document list ask of the reader engine: its tab rules,
// whether tabs are shown, the current pane's file and place, opening a tab's document or a file.
// The engine implements it; a test records.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kel {

class DocumentRef;

class DocumentTabHost {
public:
    virtual ~DocumentTabHost() = default;

    virtual int TabCount() = 0;
    // Null when the rule cannot be read.
    virtual const DocumentRef* TabRule(int index) = 0;
    virtual bool ShowsTabs() = 0;
    // The current pane's file name (maybe a path); empty without one.
    virtual std::string CurrentFileName() = 0;
    // The current pane is the one directly above the tab bar (the last visible pane), or a pane
    // is maximised.
    virtual bool CurrentPaneAboveTabs() = 0;
    // Opens the document of the tab rule with the include mask.
    virtual void OpenCategoryTab(std::uint32_t mask) = 0;
    // Opens the file in a pane, keeping the verse shown when both documents have verses.
    virtual void OpenFileKeepingVerse(std::string_view file) = 0;
};

}  // namespace kel
