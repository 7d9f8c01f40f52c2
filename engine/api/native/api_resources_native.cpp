// Systems other than Windows have none of the engine's window objects.
#include "engine/api/api_resources.h"

#include "engine/base/yqdib.h"

void* apiEngineCursor(int32_t)
{
    return nullptr;
}

void* apiEngineIcon(bool)
{
    return nullptr;
}

void* apiRulerCornerBitmap()
{
    return nullptr;
}

void* apiGreyBrush(int32_t)
{
    return nullptr;
}

const CYqDib& apiNeedlePicture(int32_t)
{
    static const CYqDib empty;
    return empty;
}

void apiFreeResources() {}

void* apiLoadPictureFile(ApiHostPicture, std::u16string_view)
{
    return nullptr;
}

void apiDestroyPicture(ApiHostPicture, void*) {}
