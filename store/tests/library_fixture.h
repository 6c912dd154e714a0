// A device root with module folders and database files for the library tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/system_info.h"
#include "platform/testing/temp_device_root.h"
#include "store/file_enumerator.h"
#include "store/module_category.h"
#include "store/module_file_enumerator.h"
#include "store/module_folder_list.h"
#include "store/module_path_list.h"
#include "store/testing/fake_services.h"
#include "tools/module_builder/pdb_builder.h"

namespace kel {

inline constexpr std::uint32_t kBibleCreator = FourCharCode("KB00");
inline constexpr std::uint32_t kCommentaryCreator = FourCharCode("J101");
inline constexpr std::uint32_t kResultsCreator = FourCharCode("BIR0");

// Gives each test an empty device root and empty folder lists. The lists are singletons that
// outlive a test, so they are cleared before and after it.
class LibraryTest : public ::testing::Test {
protected:
    LibraryTest() {
        ModuleFolderList::Instance().Clear();
        ModulePathList::Instance().Clear();
    }
    ~LibraryTest() override {
        ModuleFolderList::Instance().Clear();
        ModulePathList::Instance().Clear();
        // Removes a memory size set by a test; otherwise later tests would run with the low-memory
        // list.
        platform::SetAvailablePhysicalMemory(std::nullopt);
    }

    // An empty database (device-relative path with '/') of the type and creator.
    void WritePdb(std::string_view path, std::uint32_t creator, std::uint32_t type = 0) const {
        const std::string devicePath(path);
        // Keeps the path up to and including the last '/': "Bible/Gen.pdb" gives "Bible/". Without
        // a '/' npos + 1 wraps to 0 and the folder is the empty text.
        root.MakeFolder(devicePath.substr(0, devicePath.rfind('/') + 1));
        // A failed assertion here leaves only WritePdb; the calling test goes on.
        ASSERT_TRUE(builder::PdbBuilder(type, creator).Write(devicePath)) << devicePath;
    }
    void WriteFile(std::string_view path, std::string_view bytes = "content") const {
        root.WriteFile(path, bytes);
    }

    static void AddFolder(std::string_view folder) { ModuleFolderList::Instance().Add(folder); }

    // Every entry, read as the program reads the library.
    static std::vector<FileEntry> ReadAll(FileEnumerator& library) {
        std::vector<FileEntry> entries;
        // Starts from an empty list, so files written since the last read are included.
        library.Clear();
        while (const FileEntry* entry = library.NextEntry()) {
            entries.push_back(*entry);
        }
        return entries;
    }
    static std::vector<std::string> Names(const std::vector<FileEntry>& entries) {
        std::vector<std::string> names;
        for (const FileEntry& entry : entries) {
            names.push_back(entry.name);
        }
        return names;
    }

    // Declared before the services, so it is made first and removed last.
    platform::TempDeviceRoot root;
    FakeServices services;
};

}  // namespace kel
