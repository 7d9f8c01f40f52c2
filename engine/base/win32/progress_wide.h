// The one cast of the engine's UTF-16 texts for the wide-character Win32 calls of the progress
// box and status-bar windows.
#pragma once

inline const wchar_t* yqWideText(const char16_t* text)
{
    static_assert(sizeof(wchar_t) == sizeof(char16_t), "Win32 wide characters are UTF-16 units");
    return reinterpret_cast<const wchar_t*>(text);
}
