/* Compiled as C so that the public headers stay plain C. */
#include "include/zorvik.h"
#include "include/zorvik_plug.h"

int32_t zvHeaderIsPlainC(void)
{
    const ZvPlug_GetPreviewFn preview = 0;
    return (int32_t)sizeof(ZVCHAR) + (int32_t)sizeof(ZVHANDLE) + (int32_t)sizeof(preview);
}
