// Entry point of the engine library: records the library's folder, prepares the language table,
// registers the entity classes and loads the image library.
#include "engine/runtime/api_state.h"
#include "engine/base/win32/wide_cast.h"
#include "engine/base/yqimagelib.h"
#include "engine/base/yqlang.h"
#include "engine/entities/ent_register.h"

#include <windows.h>

#include <string>

namespace {

void RecordEngineFolder(HINSTANCE instance)
{
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = GetModuleFileNameW(instance, path.data(), static_cast<DWORD>(path.size()));
        if (n == 0)
            return;
        if (n < path.size()) {
            path.resize(n);
            break;
        }
        path.resize(path.size() * 2);
    }
    const size_t cut = path.find_last_of(L"\\/");
    const std::wstring folder = cut == std::wstring::npos ? std::wstring() : path.substr(0, cut);
    const std::u16string_view text(yqU(folder.data()), folder.size());
    apiSetEngineFolder(text);
    apiState().languageFolder = std::u16string(text);
}

} // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved)
{
    if (reason == DLL_PROCESS_ATTACH) {
        DisableThreadLibraryCalls(instance);
        RecordEngineFolder(instance);
        yqLangInit();
        // Before any drawing is read: the reader makes entities through their classes.
        entRegisterClasses();
        // FreeImage.dll from the engine's folder; without it the engine keeps to BMP files.
        yqLoadImageLibrary();
    } else if (reason == DLL_PROCESS_DETACH && reserved == nullptr) {
        // Freed only when the host unloads the engine; at process end the system does it.
        yqUnloadImageLibrary();
    }
    return TRUE;
}
