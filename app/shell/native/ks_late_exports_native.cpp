// Natively the engine is linked in: the exports not declared yet are weak references, null while
// the engine does not define them.
#include "app/shell/ks_late_exports.h"

#include <cstring>
#include <filesystem>
#include <string_view>
#include <system_error>

extern "C" {
__attribute__((weak)) int32_t zvWndSetProps(ZVHANDLE, ZVHANDLE);
__attribute__((weak)) int32_t zvProgressCreate(uintptr_t, int32_t, int32_t, const ZVCHAR*);
__attribute__((weak)) int32_t zvProgressSetText(const ZVCHAR*);
__attribute__((weak)) int32_t zvProgressStart(int32_t, int32_t);
__attribute__((weak)) int32_t zvProgressInc();
__attribute__((weak)) int32_t zvProgressDelete();
}

void* ksFindEngineExport(const char* name)
{
    struct Entry {
        const char* name;
        void* proc;
    };
    const Entry entries[] = {
        {"zvWndSetProps", reinterpret_cast<void*>(&zvWndSetProps)},
        {"zvProgressCreate", reinterpret_cast<void*>(&zvProgressCreate)},
        {"zvProgressSetText", reinterpret_cast<void*>(&zvProgressSetText)},
        {"zvProgressStart", reinterpret_cast<void*>(&zvProgressStart)},
        {"zvProgressInc", reinterpret_cast<void*>(&zvProgressInc)},
        {"zvProgressDelete", reinterpret_cast<void*>(&zvProgressDelete)},
    };
    for (const Entry& entry : entries)
        if (std::strcmp(entry.name, name) == 0)
            return entry.proc;
    return nullptr;
}

// The engine's own attach, which the DLL's entry runs on Windows; natively the program is linked
// with the engine and runs it itself.
void apiAttach(void* module, std::u16string_view engineFolder, std::u16string_view versionText);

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
