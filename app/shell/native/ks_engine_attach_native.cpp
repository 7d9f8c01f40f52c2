// Natively the program is linked with the engine's libraries and runs the engine's attach itself.
#include "app/shell/ks_engine_attach.h"

#include "include/zorvik_native_host.h"

#include <filesystem>
#include <system_error>

void ksAttachEngine()
{
    static const bool attached = [] {
        std::error_code error;
        const std::filesystem::path folder = std::filesystem::temp_directory_path(error);
        apiAttach(nullptr, folder.u16string(), u"");
        return true;
    }();
    (void)attached;
}
