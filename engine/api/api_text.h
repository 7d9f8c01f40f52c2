// Texts crossing the exported interface: ZVCHAR strings seen as UTF-16.
#pragma once

#include "include/zorvik.h"

#include <string_view>

static_assert(sizeof(ZVCHAR) == sizeof(char16_t), "interface texts are UTF-16");

// A null pointer reads as the empty text.
inline std::u16string_view apiText(const ZVCHAR* s)
{
    return s ? std::u16string_view(reinterpret_cast<const char16_t*>(s)) : std::u16string_view();
}

inline const ZVCHAR* apiOut(const char16_t* s)
{
    return reinterpret_cast<const ZVCHAR*>(s);
}
