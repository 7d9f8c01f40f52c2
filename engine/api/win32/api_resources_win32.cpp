// The engine's shared window objects on Windows, taken from the library's own resources on first
// use.
#include "engine/api/api_resources.h"

#include "engine/api/api_engine.h"
#include "engine/base/yqdib.h"
#include "engine/base/win32/window_class.h"

#include <windows.h>

#include <array>
#include <span>
#include <string>
#include <utility>

namespace {

// A cache filled on demand: a null handle means not loaded yet. The needle pictures carry a
// separate flag for that, so a picture that could not be loaded is not looked for again.
// apiFreeResources returns the set to its empty state, after which it can fill again.
struct ResourceSet {
    std::array<HCURSOR, kEngineCursorLast - kEngineCursorFirst + 1> cursors{};
    std::array<HICON, 2> icons{};
    HBITMAP rulerCorner = nullptr;
    std::array<HBRUSH, 256> greys{};
    std::array<CYqDib, 3> needles;
    std::array<bool, 3> needlesTried{};
};

ResourceSet& Resources()
{
    static ResourceSet set;
    return set;
}

HINSTANCE ResourceModule()
{
    return static_cast<HINSTANCE>(apiEngine().module);
}

} // namespace

void* apiEngineCursor(int32_t id)
{
    if (id < kEngineCursorFirst || id > kEngineCursorLast)
        return nullptr;
    // A reference to the slot, so the load below stores straight into the cache. A failed load
    // leaves null there and the next call tries again.
    HCURSOR& cursor = Resources().cursors[static_cast<size_t>(id - kEngineCursorFirst)];
    if (!cursor)
        cursor = static_cast<HCURSOR>(LoadImageW(ResourceModule(), MAKEINTRESOURCEW(id), IMAGE_CURSOR, 0, 0, LR_DEFAULTSIZE));
    return cursor;
}

void* apiEngineIcon(bool large)
{
    HICON& icon = Resources().icons[large ? 1 : 0];
    const int size = large ? 32 : 16;
    if (!icon)
        icon = static_cast<HICON>(LoadImageW(ResourceModule(), MAKEINTRESOURCEW(large ? 102 : 101), IMAGE_ICON, size, size, 0));
    return icon;
}

void* apiRulerCornerBitmap()
{
    HBITMAP& bitmap = Resources().rulerCorner;
    if (!bitmap)
        bitmap = static_cast<HBITMAP>(LoadImageW(ResourceModule(), MAKEINTRESOURCEW(101), IMAGE_BITMAP, 0, 0, 0));
    return bitmap;
}

void* apiGreyBrush(int32_t level)
{
    // The level is also the index into the 256 brushes, so it is checked before the array is
    // touched.
    if (level < 0 || level > 255)
        return nullptr;
    HBRUSH& brush = Resources().greys[static_cast<size_t>(level)];
    if (!brush) {
        const auto v = static_cast<BYTE>(level);
        brush = CreateSolidBrush(RGB(v, v, v));
    }
    return brush;
}

const CYqDib& apiNeedlePicture(int32_t state)
{
    ResourceSet& set = Resources();
    // A state outside the range shows picture 0 instead of indexing past the array.
    const size_t i = state >= kNeedlePictureOff && state <= kNeedlePictureMixed ? static_cast<size_t>(state) : 0;
    if (!set.needlesTried[i]) {
        // Set before the load, so a missing resource costs one search and not one at every call.
        set.needlesTried[i] = true;
        // A bitmap resource is a packed device-independent bitmap without its file header.
        const HRSRC found = FindResourceW(ResourceModule(), MAKEINTRESOURCEW(210 + static_cast<int>(i)), MAKEINTRESOURCEW(2));
        const HGLOBAL loaded = found ? LoadResource(ResourceModule(), found) : nullptr;
        const auto* bytes = loaded ? static_cast<const uint8_t*>(LockResource(loaded)) : nullptr;
        if (bytes)
            set.needles[i].LoadFromMemory(std::span(bytes, SizeofResource(ResourceModule(), found)), false, true);
    }
    return set.needles[i];
}

// Each handle is swapped for null as it is destroyed, so a second call frees nothing twice.
void apiFreeResources()
{
    ResourceSet& set = Resources();
    for (HCURSOR& c : set.cursors)
        if (c)
            DestroyCursor(std::exchange(c, nullptr));
    for (HICON& icon : set.icons)
        if (icon)
            DestroyIcon(std::exchange(icon, nullptr));
    if (set.rulerCorner)
        DeleteObject(std::exchange(set.rulerCorner, nullptr));
    for (HBRUSH& b : set.greys)
        if (b)
            DeleteObject(std::exchange(b, nullptr));
    for (size_t i = 0; i < set.needles.size(); ++i) {
        set.needles[i].Free();
        // Without this reset a picture freed here would stay empty for good, since the flag alone
        // decides whether to load.
        set.needlesTried[i] = false;
    }
    yqUnregisterWindowClasses();
}

// The result is not put into the cache: the caller owns it and hands it to apiDestroyPicture. Null
// when the name is empty or the file cannot be loaded.
void* apiLoadPictureFile(ApiHostPicture which, std::u16string_view file)
{
    if (file.empty())
        return nullptr;
    const std::wstring path(file.begin(), file.end());
    if (which == ApiHostPicture::RulerCorner)
        return LoadImageW(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE);
    const int size = which == ApiHostPicture::LargeIcon ? 32 : 16;
    return LoadImageW(nullptr, path.c_str(), IMAGE_ICON, size, size, LR_LOADFROMFILE);
}

// The kind must be the one the picture was loaded with, because bitmaps and icons are released by
// different Windows calls.
void apiDestroyPicture(ApiHostPicture which, void* picture)
{
    if (!picture)
        return;
    if (which == ApiHostPicture::RulerCorner)
        DeleteObject(static_cast<HBITMAP>(picture));
    else
        DestroyIcon(static_cast<HICON>(picture));
}
