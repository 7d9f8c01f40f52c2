// Text handed to the interface's functions, which take the engine's UTF-16 character type.
#pragma once

#include "include/zorvik.h"

#include <string>

inline const ZVCHAR* Z(const char16_t* text)
{
    return reinterpret_cast<const ZVCHAR*>(text);
}

inline const ZVCHAR* Z(const std::u16string& text)
{
    return reinterpret_cast<const ZVCHAR*>(text.c_str());
}
