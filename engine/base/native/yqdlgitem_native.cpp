// Without windows there are no controls to read or write.
#include "engine/base/yqdlgitem.h"

bool yqGetDlgItemText(YqWindowRef, int32_t, std::u16string&)
{
    return false;
}

bool yqSetDlgItemText(YqWindowRef, int32_t, std::u16string_view)
{
    return false;
}
