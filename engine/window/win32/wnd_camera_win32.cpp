// The packed default picture: resource "BINARY" 104 of the module this code is linked into (the
// engine library; a test program without the resource gets none).
#include "engine/window/wnd_camera.h"

#include <windows.h>

#include <vector>

std::vector<uint8_t> wndCameraPictureResource()
{
    HMODULE module = nullptr;
    if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            reinterpret_cast<LPCWSTR>(reinterpret_cast<const void*>(&wndCameraPictureResource)),
                            &module))
        return {};
    const HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(kCameraPictureResource), L"BINARY");
    const HGLOBAL loaded = found ? LoadResource(module, found) : nullptr;
    const auto* bytes = loaded ? static_cast<const uint8_t*>(LockResource(loaded)) : nullptr;
    if (!bytes)
        return {};
    return std::vector<uint8_t>(bytes, bytes + SizeofResource(module, found));
}
