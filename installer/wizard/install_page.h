// The install page of a device's install wizard: its worker thread asks a running reader to
// close (Pocket PC), installs the selected entries and their children in order, and says how it
// went; the page only shows what the worker reports.
#pragma once

#include "installer/wizard/device_work_page.h"

namespace kel::installer {

class CInstallPage : public DeviceWorkPage {
public:
    CInstallPage(InstallerContext& context, CDevice& device);

    void OnInitDialog() override;
    void OnSetActive() override;

    // Whether the worker has ended, and how.
    bool Done() const { return done_; }
    bool Succeeded() const { return succeeded_; }

private:
    void InstallThread();
    // The worker has ended; finish: the Finish button may go on.
    void Finished(bool finish, bool succeeded);
    void PostFinished(bool finish, bool succeeded);

    bool done_ = false;
    bool succeeded_ = false;
};

}  // namespace kel::installer
