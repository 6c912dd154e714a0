// A device root with the data folder, recording services and message boxes, and the
// program's string table, for the tests of the user's databases.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "content/userdb/user_database_services.h"
#include "platform/device_file.h"
#include "platform/string_table.h"
#include "platform/testing/recording_message_box_host.h"
#include "platform/testing/temp_device_root.h"
#include "store/byte_io.h"
#include "store/module_folder_list.h"
#include "store/module_path_list.h"
#include "store/pdb_file.h"
#include "store/program_string_table.h"
#include "store/testing/fake_services.h"
#include "store/testing/test_bytes.h"

namespace kel {

inline constexpr std::string_view kDataFolder = "\\My Documents\\Bible\\";

class UserDatabaseTest : public ::testing::Test {
protected:
    UserDatabaseTest() {
        ModuleFolderList::Instance().Clear();
        ModulePathList::Instance().Clear();
        root.MakeFolder("My Documents/Bible");
        platform::SetStringTable(&ProgramStringTable());
    }
    ~UserDatabaseTest() override {
        platform::ClearFileFault();
        platform::SetStringTable(nullptr);
        ModuleFolderList::Instance().Clear();
        ModulePathList::Instance().Clear();
    }

    // The bytes of a file at a device path; none when it is missing.
    static std::optional<std::string> FileBytes(std::string_view devicePath) {
        if (!platform::FileExists(devicePath)) {
            return std::nullopt;
        }
        return platform::ReadFilePrefix(devicePath, 1 << 24);
    }
    // Puts the bytes back at the path, or removes the file for none.
    static void RestoreFile(std::string_view devicePath, const std::optional<std::string>& bytes) {
        if (!bytes) {
            platform::DeleteDeviceFile(devicePath);
            return;
        }
        platform::File file = platform::File::Create(devicePath);
        ASSERT_TRUE(file.WriteAt(0, AsBytes(*bytes)));
    }
    // Record i of a database file, read afresh.
    static std::optional<std::string> RecordOf(std::string_view devicePath, std::uint32_t i) {
        PdbFile db;
        if (!db.Open(devicePath, PdbMode::kRead)) {
            return std::nullopt;
        }
        const auto bytes = db.ReadRecord(0, i);
        return bytes ? std::optional<std::string>(AsString(*bytes)) : std::nullopt;
    }
    static std::uint32_t RecordCountOf(std::string_view devicePath) {
        PdbFile db;
        return db.Open(devicePath, PdbMode::kRead) ? db.RecordCount() : 0;
    }

    // What the user's databases of a test are made with.
    UserDatabaseServices Databases() { return UserDatabaseServices::Of(services); }

    // Pane 0 shows a module (paged: an e-book whose positions are records).
    void ShowModule(std::string_view fileName, bool paged = false, std::uint32_t records = 0,
                    std::uint32_t value = 0, int pane = 0) {
        services.panes.paneDocuments[static_cast<std::size_t>(pane)] =
            PaneDocumentFacts{std::string(fileName), paged, records, value};
    }

    platform::TempDeviceRoot root;
    FakeServices services;
    platform::RecordingMessageBoxHost boxes;
};

}  // namespace kel
