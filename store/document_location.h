// DocumentLocation: a place (LinkTarget) together with the file name of the module it belongs
// to; the entry of the navigation history and of followed links.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "store/link_target.h"

namespace kel {

class DocumentLocation {
public:
    // The longest file name kept.
    static constexpr std::size_t kMaxFileName = 260;

    // An empty target (kind -1) and an empty file name.
    DocumentLocation() = default;

    LinkTarget& Target() { return target_; }
    const LinkTarget& Target() const { return target_; }

    // At most kMaxFileName characters, up to a NUL.
    void SetFileName(std::string_view name);
    void GetFileName(std::string& out) const { out = fileName_; }
    bool HasNoFileName() const { return fileName_.empty(); }

    // The same file name (exact case) and equal targets (LinkTarget::Equals, record positions
    // compared by record and offset).
    bool Equals(const DocumentLocation& other) const;

private:
    LinkTarget target_;
    std::string fileName_;
};

}  // namespace kel
