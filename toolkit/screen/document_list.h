// DocumentList: the tabs of the document-list row, one caption tab per tab rule of the engine. It
// selects the tab of the file in the current pane, and when a tab is held lists the library's
// files of that tab in a popup menu and opens the one chosen. DocumentTabListener is the engine's
// listener on the tab bar: a tapped tab opens its rule's document, a held one lists its files.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "toolkit/screen/tab_bar.h"
#include "toolkit/widgets/notifier.h"

namespace kel {

class DocumentTabHost;
class Reporter;
class ToolkitApp;

class DocumentList {
public:
    static constexpr std::size_t kMaxTabs = 16;
    // Further parts of an audio module already listed are not listed again.
    static constexpr std::uint32_t kFurtherPart = 131072;
    static constexpr std::string_view kNoFiles = "There are no files for the selected tab.";
    static constexpr std::string_view kNoMemory = "Not enough memory to open document list.";

    // Builds the tabs at once for a row of the width.
    DocumentList(ToolkitApp& app, TabBar& bar, int width, DocumentTabHost& host,
                 Reporter& reporter);
    virtual ~DocumentList();
    DocumentList(const DocumentList&) = delete;
    DocumentList& operator=(const DocumentList&) = delete;

    // The operations a document list may replace, in their order.
    // Selects the first tab whose rule takes the category of the current pane's file (none when
    // no rule does); only while tabs are shown and there is a current file.
    virtual void SelectTabForFile();
    // A tab of width (width - 5) / 5 for each readable tab rule, at most kMaxTabs.
    virtual void BuildTabButtons();

    // The files of the tab over it, or the message that there are none.
    void ShowFilesOfTab(ButtonControl& tab);
    // The library's files of the include mask (less the rule's exclusions) in a popup menu at x,
    // its height above y; the chosen one is opened. False when nothing was listed.
    bool ShowFileList(std::uint32_t include, int x, int y);

    int TabCount() const { return count_; }
    TabButton* Tab(int i) const;

private:
    enum class Listed { kShown, kNothing, kNoMemory };
    Listed ListFiles(std::uint32_t include, int x, int y);

    ToolkitApp& app_;
    TabBar& bar_;
    int width_;
    DocumentTabHost& host_;
    Reporter& reporter_;
    std::array<std::unique_ptr<TabButton>, kMaxTabs> tabs_;
    std::array<std::uint32_t, kMaxTabs> excludes_{};
    int count_ = 0;
};

class DocumentTabListener final : public Listener {
public:
    DocumentTabListener(DocumentTabHost& host, DocumentList*& list) : host_(host), list_(list) {}
    // 21, 22, 24 and 25 are the tabs' own events; 23 (held) lists the tab's files; a chosen tab
    // opens the document of its 32-bit category mask.
    std::int32_t OnNotify(std::uint16_t code, void* data) override;

private:
    DocumentTabHost& host_;
    DocumentList*& list_;
};

}  // namespace kel
