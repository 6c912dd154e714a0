/*
 * Turns a host path into a device path, made absolute first so that a bare file name has a folder
 * for the root.
 */
#include "tools/module_builder/host_file.h"

#include "platform/code_page.h"
#include "platform/device_root.h"
#include "store/text_helpers.h"

namespace kel::builder {

std::string UseHostFile(const std::filesystem::path& file) {
    const std::filesystem::path absolute = std::filesystem::absolute(file);
    platform::SetDeviceRoot(absolute.parent_path());
    return Concat({"\\", platform::Utf8ToCp1252(absolute.filename().string())});
}

}  // namespace kel::builder
