// A library of the entries a test gives, which writes down the names it is asked to look up, and
// host services that serve it and show popup menus through a test's menu host.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "store/file_enumerator.h"
#include "toolkit/controls/popup_menu.h"
#include "toolkit/host/host_services.h"

namespace kel {

class ListLibrary final : public FileEnumerator {
public:
    std::optional<FileEntry> LookupEntry(std::string_view name,
                                         std::span<const PaneFileCategory> panes) override;
    // An entry of the name (also its short name) and the category flags.
    void Add(std::string name, std::uint32_t flags);

    std::vector<FileEntry> entries;
    std::vector<std::string> lookedUp;

protected:
    bool NextFile(FileEntry& out) override;
    void RestartScan() override { next_ = 0; }

private:
    std::size_t next_ = 0;
};

class LibraryServices final : public HostServices {
public:
    LibraryServices(ToolkitApp& app, ListLibrary& library, PopupMenuHost& menus)
        : HostServices(nullptr, app), library_(library), menus_(menus) {}
    FileEnumerator* GetFileEnumerator() override { return &library_; }
    std::unique_ptr<PopupMenu> CreatePopupMenu() override {
        return std::make_unique<PopupMenu>(&menus_);
    }

private:
    ListLibrary& library_;
    PopupMenuHost& menus_;
};

}  // namespace kel
