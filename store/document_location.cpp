/*
 * Keeps a module's file name within bounds and compares locations, reaching the targets only when
 * the names match.
 */
#include "store/document_location.h"

#include "store/text_helpers.h"

namespace kel {

void DocumentLocation::SetFileName(std::string_view name) {
    fileName_.assign(TextBeforeNul(name).substr(0, kMaxFileName));
}

bool DocumentLocation::Equals(const DocumentLocation& other) const {
    return fileName_ == other.fileName_ && target_.Equals(other.target_, false);
}

}  // namespace kel
