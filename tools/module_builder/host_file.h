// The tools take files of the host: the device root is set to the file's folder and the file is
// reached as "\" + its name.
#pragma once

#include <filesystem>
#include <string>

namespace kel::builder {

// Sets the device root to the folder of a host file and returns the file's device path.
std::string UseHostFile(const std::filesystem::path& file);

}  // namespace kel::builder
