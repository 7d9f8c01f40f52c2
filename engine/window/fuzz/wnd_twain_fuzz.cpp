// libFuzzer target of the scanner steps under a manager whose every answer (return codes, event
// messages, pending counts, image handles) comes from the input: the scan ends, the flags nest,
// the manager's module is held exactly while it is open and every completed image is handed over.
#include "engine/window/tests/wnd_twain_drive.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (!twainDriveBytes(std::span<const uint8_t>(data, size)).empty())
        std::abort();
    return 0;
}
