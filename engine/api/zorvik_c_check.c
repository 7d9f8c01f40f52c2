/* Compiled as C so that the public header stays plain C. */
#include "include/zorvik.h"

int32_t zvHeaderIsPlainC(void)
{
    return (int32_t)sizeof(ZVCHAR) + (int32_t)sizeof(ZVHANDLE);
}
