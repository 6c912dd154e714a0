/*
 * Turns the host's tab rules into buttons on a tab bar and uses the rules' masks to match files to
 * tabs. A tab's command is its rule's include mask, and excludes_ holds the exclude mask at the
 * same index as the tab. A file belongs to a tab when its flags share a bit with the include mask
 * and none with the exclude mask; SelectTabForFile and ListFiles both apply this test. A held tab
 * goes from DocumentTabListener to ShowFilesOfTab and on to ListFiles, which runs the menu and
 * opens the chosen file.
 */
#include "toolkit/screen/document_list.h"

#include <string>
#include <string_view>
#include <vector>

#include "store/document_ref.h"
#include "store/file_enumerator.h"
#include "store/roles/reporter.h"
#include "store/text_helpers.h"
#include "toolkit/controls/popup_menu.h"
#include "toolkit/host/host_services.h"
#include "toolkit/screen/document_tab_host.h"
#include "toolkit/toolkit_app.h"

namespace kel {
namespace {

constexpr int kTabFontSize = 12;

}  // namespace

DocumentList::DocumentList(ToolkitApp& app, TabBar& bar, int width, DocumentTabHost& host,
                           Reporter& reporter)
    : app_(app), bar_(bar), width_(width), host_(host), reporter_(reporter) {
    // Inside the constructor a virtual call would reach this class's version in any case; the
    // qualified name makes that plain. An override in a derived class is not run here.
    DocumentList::BuildTabButtons();
}

DocumentList::~DocumentList() {
    // The bar works with plain pointers to tabs that this object owns, so selection and buttons
    // are taken off before tabs_ is destroyed. The bar therefore has to outlive the list.
    if (bar_.GetSelectedTab() != nullptr) {
        bar_.SelectTab(nullptr);
    }
    bar_.RemoveAllButtons();
}

TabButton* DocumentList::Tab(int i) const {
    return i >= 0 && i < count_ ? tabs_[static_cast<std::size_t>(i)].get() : nullptr;
}

void DocumentList::BuildTabButtons() {
    // A row 240 wide gives (240 - 5) / 5 = 47 for each tab, so five tabs take 235.
    const int tabWidth = (width_ - 5) / 5;
    const int rules = host_.TabCount();
    for (int i = 0; i < rules && static_cast<std::size_t>(count_) < kMaxTabs; ++i) {
        const DocumentRef* rule = host_.TabRule(i);
        if (rule == nullptr) {
            continue;
        }
        auto tab = std::make_unique<TabButton>(app_, rule->Title(), rule->IncludeMask(), tabWidth);
        tab->SetScreenMetrics(kTabFontSize, 2, 0);
        tab->SetBorderWidth(0);
        tab->SetUsePaneColors(false);
        tab->SetFontStyle(0);
        tab->SetParent(&bar_);
        tab->SetTextAlign(kAlignCentre);
        tab->SetBackColor(app_.Colors().LightGrey());
        tab->SetForeColor(0);
        tab->SetSortIndex(count_);
        tab->SetLatched(true);
        bar_.AddButton(tab.get());
        // Indexed by count_, not by i: a skipped rule leaves no hole, so tab and rule numbers can
        // differ.
        excludes_[static_cast<std::size_t>(count_)] = rule->ExcludeMask();
        tabs_[static_cast<std::size_t>(count_)] = std::move(tab);
        ++count_;
    }
    SelectTabForFile();
}

void DocumentList::SelectTabForFile() {
    if (!host_.ShowsTabs()) {
        return;
    }
    const std::string file = host_.CurrentFileName();
    if (file.empty()) {
        return;
    }
    std::string_view name = file;
    if (const std::size_t slash = name.find_last_of("/\\"); slash != std::string_view::npos) {
        name = name.substr(slash + 1);
    }
    // The library is asked for the bare name: "docs/sample.pdb" becomes "sample". A name that is
    // nothing but the extension is left whole. The view points into file, which has to stay alive
    // until the lookup.
    if (name.size() > 4 && EndsWithNoCase(name, ".pdb")) {
        name = name.substr(0, name.size() - 4);
    }
    FileEnumerator* library =
        app_.Services() != nullptr ? app_.Services()->GetFileEnumerator() : nullptr;
    const std::optional<FileEntry> entry =
        library != nullptr ? library->LookupEntry(name) : std::nullopt;
    // A file the library does not know has no flags, so no tab matches and the selection is
    // cleared below.
    const std::uint32_t flags = entry ? entry->flags : 0;
    for (int i = 0; i < count_; ++i) {
        TabButton& tab = *tabs_[static_cast<std::size_t>(i)];
        if ((tab.GetCommand() & flags) != 0 &&
            (flags & excludes_[static_cast<std::size_t>(i)]) == 0) {
            bar_.SelectTab(&tab);
            return;
        }
    }
    bar_.SelectTab(nullptr);
}

void DocumentList::ShowFilesOfTab(ButtonControl& tab) {
    switch (ListFiles(tab.GetCommand(), tab.Left(), tab.Top())) {
        case Listed::kShown:
            tab.CancelPress();
            tab.RedrawNow(true);
            break;
        case Listed::kNothing:
            reporter_.ShowMessage(0, kNoFiles, "Error");
            break;
        case Listed::kNoMemory:
            // Already said.
            break;
    }
}

bool DocumentList::ShowFileList(std::uint32_t include, int x, int y) {
    return ListFiles(include, x, y) == Listed::kShown;
}

// Finds the exclude mask through the first rule with exactly this include mask; if no rule has it,
// nothing is excluded. Reports a missing library or list itself, but leaves an empty result to the
// caller, so ShowFileList returns false for it without a message.
DocumentList::Listed DocumentList::ListFiles(std::uint32_t include, int x, int y) {
    std::uint32_t exclude = 0;
    for (int i = 0; i < host_.TabCount(); ++i) {
        if (const DocumentRef* rule = host_.TabRule(i);
            rule != nullptr && rule->IncludeMask() == include) {
            exclude = rule->ExcludeMask();
            break;
        }
    }
    HostServices* services = app_.Services();
    FileEnumerator* library = services != nullptr ? services->GetFileEnumerator() : nullptr;
    if (library == nullptr || !library->HasFullList()) {
        reporter_.ShowMessage(0, kNoMemory, "Error ");
        return Listed::kNoMemory;
    }
    std::unique_ptr<PopupMenu> menu = services->CreatePopupMenu();
    std::vector<std::string> files;
    library->Clear();
    while (const FileEntry* entry = library->NextEntry()) {
        if ((entry->flags & include) != 0 && (entry->flags & exclude) == 0 &&
            (entry->flags & kFurtherPart) == 0) {
            files.push_back(entry->name);
            // The item's id is the count after the push, so ids start at 1 and id n stands for
            // files[n - 1]. The menu may show the short name, but the file is opened by its full
            // name.
            menu->AppendItem(entry->shortName.empty() ? entry->name : entry->shortName,
                             static_cast<int>(files.size()));
        }
    }
    if (files.empty()) {
        return Listed::kNothing;
    }
    // Set after the items are in, since the height is needed to end the menu at y: y = 300 and a
    // height of 80 put its top at 220.
    menu->SetPosition(x, y - menu->EstimatedHeight());
    const int chosen = menu->Track();
    // A result outside 1 to the number of files opens nothing, yet the list still counts as shown.
    if (chosen >= 1 && static_cast<std::size_t>(chosen) <= files.size()) {
        host_.OpenFileKeepingVerse(files[static_cast<std::size_t>(chosen) - 1]);
    }
    return Listed::kShown;
}

std::int32_t DocumentTabListener::OnNotify(std::uint16_t code, void* data) {
    auto* tab = static_cast<ButtonControl*>(data);
    if (code == kButtonHeld) {
        // list_ is a reference to the owner's pointer, so a list that is replaced or set to null
        // later is seen here. Choosing a tab needs no list and goes straight to the host.
        if (tab != nullptr && list_ != nullptr) {
            list_->ShowFilesOfTab(*tab);
        }
    } else if (code == kTabChosen && tab != nullptr) {
        host_.OpenCategoryTab(tab->GetCommand());
    }
    return 0;
}

}  // namespace kel
