#include "store/document_location.h"

namespace kel {

void DocumentLocation::SetFileName(std::string_view name) {
    const std::size_t end = name.find('\0');
    if (end != std::string_view::npos) {
        name = name.substr(0, end);
    }
    fileName_.assign(name.substr(0, kMaxFileName));
}

bool DocumentLocation::Equals(const DocumentLocation& other) const {
    return fileName_ == other.fileName_ && target_.Equals(other.target_, false);
}

}  // namespace kel
