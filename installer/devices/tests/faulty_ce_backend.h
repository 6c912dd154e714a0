// A handheld as a folder whose store fails on purpose: writes stop after a given number of
// bytes (the first half of the piece that crosses it is written, as a full store does), files
// cannot be created, or the remote API fails at once. Everything else is the folder's own.
#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>

#include "installer/ce/folder_ce_backend.h"

namespace kel::installer::testing {

struct StoreFaults {
    // Bytes written before writes fall short; negative: never.
    std::int64_t writeLimit = -1;
    bool createFails = false;
    bool beginFails = false;
    // Counts the pieces written, so that a test can cancel part way.
    std::atomic<int> writes{0};
    // Called before each piece is written, with its number from 1 (on the writing thread).
    std::function<void(int)> beforeWrite;
};

class FaultyCeBackend final : public CeBackend {
public:
    FaultyCeBackend(std::unique_ptr<FolderCeBackend> folder, StoreFaults& faults)
        : folder_(std::move(folder)), faults_(faults) {}

    HResult BeginConnect() override {
        return faults_.beginFails ? kEAccessDenied : folder_->BeginConnect();
    }
    std::optional<HResult> ConnectionResult() override { return folder_->ConnectionResult(); }
    void EndConnection() override { folder_->EndConnection(); }
    CeError LastError() override { return folder_->LastError(); }
    CeError RapiError() override { return folder_->RapiError(); }
    std::vector<CeFindData> FindRootFolders() override { return folder_->FindRootFolders(); }
    std::uint32_t GetFileAttributes(std::string_view path) override {
        return folder_->GetFileAttributes(path);
    }
    bool CreateDirectory(std::string_view path) override { return folder_->CreateDirectory(path); }
    bool DeleteFile(std::string_view path) override { return folder_->DeleteFile(path); }
    std::unique_ptr<CeFile> CreateFile(std::string_view path) override {
        if (faults_.createFails) {
            return nullptr;
        }
        auto file = folder_->CreateFile(path);
        return file ? std::make_unique<File>(std::move(file), faults_) : nullptr;
    }
    bool CreateShortcut(std::string_view shortcutPath, std::string_view target) override {
        return folder_->CreateShortcut(shortcutPath, target);
    }
    bool GlobalMemoryStatus(CeMemoryStatus& status) override {
        return folder_->GlobalMemoryStatus(status);
    }
    std::string SpecialFolderPath(int folderId) override {
        return folder_->SpecialFolderPath(folderId);
    }
    bool GetVersion(CeVersion& version) override { return folder_->GetVersion(version); }
    CeSystemInfo GetSystemInfo() override { return folder_->GetSystemInfo(); }
    bool RegistryKeyExists(std::string_view keyPath) override {
        return folder_->RegistryKeyExists(keyPath);
    }
    std::optional<std::string> RegistryString(std::string_view keyPath,
                                              std::string_view valueName) override {
        return folder_->RegistryString(keyPath, valueName);
    }
    HResult Invoke(std::string_view library, std::string_view function,
                   std::span<const std::uint8_t> input) override {
        return folder_->Invoke(library, function, input);
    }

private:
    class File final : public CeFile {
    public:
        File(std::unique_ptr<CeFile> file, StoreFaults& faults)
            : file_(std::move(file)), faults_(faults) {}
        std::size_t Write(std::span<const std::uint8_t> bytes) override {
            const int number = ++faults_.writes;
            if (faults_.beforeWrite) {
                faults_.beforeWrite(number);
            }
            if (faults_.writeLimit >= 0 &&
                written_ + static_cast<std::int64_t>(bytes.size()) > faults_.writeLimit) {
                return file_->Write(bytes.first(bytes.size() / 2));
            }
            written_ += static_cast<std::int64_t>(bytes.size());
            return file_->Write(bytes);
        }
        bool Close() override { return file_->Close(); }

    private:
        std::unique_ptr<CeFile> file_;
        StoreFaults& faults_;
        std::int64_t written_ = 0;
    };

    std::unique_ptr<FolderCeBackend> folder_;
    StoreFaults& faults_;
};

}  // namespace kel::installer::testing
