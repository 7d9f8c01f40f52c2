// Casts between the engine's UTF-16 text (char16_t) and the wchar_t of Win32 calls.
#pragma once

static_assert(sizeof(wchar_t) == sizeof(char16_t), "Win32 text is UTF-16");

inline const wchar_t* yqW(const char16_t* s)
{
    return reinterpret_cast<const wchar_t*>(s);
}

inline wchar_t* yqW(char16_t* s)
{
    return reinterpret_cast<wchar_t*>(s);
}

inline const char16_t* yqU(const wchar_t* s)
{
    return reinterpret_cast<const char16_t*>(s);
}

inline char16_t* yqU(wchar_t* s)
{
    return reinterpret_cast<char16_t*>(s);
}
