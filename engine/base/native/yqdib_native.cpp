// CYqDib without Windows: there is no device context to draw into and no clipboard block.
#include "engine/base/yqdib.h"

bool CYqDib::LoadFromGlobal(void*)
{
    Free();
    return false;
}

void* CYqDib::MakeBitmap(void*) const
{
    return nullptr;
}

bool CYqDib::Draw(const YqDibPlace&) const
{
    return false;
}

bool CYqDib::StretchTo(void*, int32_t, int32_t) const
{
    return false;
}
