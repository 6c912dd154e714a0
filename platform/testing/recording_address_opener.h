// An address opener for tests: records each address it is asked to open and answers as told.
#pragma once

#include <string>
#include <vector>

#include "platform/address_opener.h"

namespace kel::platform {

class RecordingAddressOpener final : public AddressOpener {
public:
    // Installs itself as the process's opener and removes itself again when destroyed.
    RecordingAddressOpener() { SetAddressOpener(this); }
    ~RecordingAddressOpener() override { SetAddressOpener(nullptr); }
    RecordingAddressOpener(const RecordingAddressOpener&) = delete;
    RecordingAddressOpener& operator=(const RecordingAddressOpener&) = delete;

    bool Open(std::string_view address) override {
        opened.emplace_back(address);
        return succeed;
    }

    std::vector<std::string> opened;
    bool succeed = true;
};

}  // namespace kel::platform
