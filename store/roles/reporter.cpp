/*
 * Passes error reports to the message helpers with the folder and script position their log
 * entries use; notices and plain boxes go without either.
 */
#include "store/roles/reporter.h"

#include "store/message_log.h"
#include "store/roles/reader_folders.h"

namespace kel {

int StandardReporter::ShowMessage(int code, std::string_view text, std::string_view caption) {
    // Asked for at each report, so a folder that has changed is followed from the next report on.
    const std::string folder = folders_.DataFolder();
    ReportError(code, text, caption, LogOrigin{folder, CurrentScript()});
    return 0;
}

void StandardReporter::ShowDetailedMessage(int code, std::string_view text, std::string_view detail,
                                           std::string_view caption) {
    const std::string folder = folders_.DataFolder();
    ReportErrorWithDetail(code, text, detail, caption, LogOrigin{folder, CurrentScript()});
}

void StandardReporter::ShowNotice(std::u16string_view text) { ShowAmenMessage(text); }

int StandardReporter::ShowMessageBox(std::string_view text, std::string_view caption) {
    // The qualifier is needed: inside the class the bare name finds only the member, which wants a
    // code first.
    kel::ShowMessage(text, caption);
    return 0;
}

}  // namespace kel
