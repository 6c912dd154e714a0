// Reader services for tests: record every report and let the test set folders, the running
// script and the quiet flags. Installs itself while it lives.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "store/reader_services.h"

namespace kel {

class RecordingReaderServices : public ReaderServices {
public:
    struct Message {
        int code;
        std::string text;
        std::string caption;
    };

    RecordingReaderServices();
    ~RecordingReaderServices() override;

    int ShowMessage(int code, std::string_view text, std::string_view caption) override;
    void ShowDetailedMessage(int code, std::string_view text, std::string_view detail,
                             std::string_view caption) override;
    void ShowNotice(std::u16string_view text) override;
    int ShowMessageBox(std::string_view text, std::string_view caption) override;
    void CloseSearchProgressDialog() override { ++progressDialogCloses; }

    std::string DatabaseDir() const override { return databaseDir; }
    std::string DataFolder() const override { return dataFolder; }
    std::string DownloadAddress() const override { return downloadAddress; }
    std::optional<ScriptPosition> CurrentScript() const override { return script; }
    bool ScriptSuppressesMessages() const override { return scriptSuppresses; }
    bool LookupQuiet() const override { return lookupQuiet; }
    std::vector<PaneFileCategory> PaneFileCategories() const override { return paneFiles; }
    // The engine's rule over tabRules, in order.
    DocumentRef* FindTabForCategory(std::uint32_t category) override;
    std::string FindHomeScreenFile() const override { return homeScreenFile; }
    int CurrentPaneKind() const override { return currentPaneKind; }
    bool OriginalLanguageFontToggled() const override { return fontToggled; }
    bool OriginalLanguageFontsOff() const override { return fontsOff; }

    // What was reported, in order. Notices are kept as UTF-8.
    std::vector<Message> messages;
    std::vector<std::string> notices;
    std::vector<Message> boxes;
    int progressDialogCloses = 0;

    std::string databaseDir;
    std::string dataFolder = std::string(kDefaultDataFolder);
    std::string downloadAddress = "https://downloads.test/modules";
    std::optional<ScriptPosition> script;
    bool scriptSuppresses = false;
    bool lookupQuiet = false;
    std::vector<PaneFileCategory> paneFiles;
    std::vector<DocumentRef*> tabRules;  // not owned
    std::string homeScreenFile;
    int currentPaneKind = 0;
    bool fontToggled = false;
    bool fontsOff = false;

private:
    ReaderServices* previous_;
};

}  // namespace kel
