// The system's ANSI code page, converted by Windows.
#include "engine/base/yqcodepage.h"

#include "engine/base/win32/wide_cast.h"

#include <windows.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

// Converts text between the ANSI code page and UTF-16, asking Windows first for the length and
// then for the text. One direction fills and terminates the caller's buffer, the other returns a
// string; failures give an empty result.
size_t yqAnsiToWide(std::string_view text, std::span<char16_t> dest)
{
    if (dest.empty())
        return 0;
    dest[0] = 0;
    // Without a zero byte, find returns npos and the minimum is the full size.
    text = text.substr(0, std::min(text.size(), text.find('\0')));
    if (text.empty() || text.size() > static_cast<size_t>(INT_MAX))
        return 0;
    const int length = static_cast<int>(text.size());
    const int needed = MultiByteToWideChar(CP_ACP, MB_PRECOMPOSED, text.data(), length, nullptr, 0);
    if (needed <= 0)
        return 0;
    std::vector<wchar_t> wide(static_cast<size_t>(needed));
    if (MultiByteToWideChar(CP_ACP, MB_PRECOMPOSED, text.data(), length, wide.data(), needed) != needed)
        return 0;
    // One unit is kept for the terminator: six converted units and room for four copy three and
    // return 3.
    const size_t count = std::min(wide.size(), dest.size() - 1);
    std::copy_n(yqU(wide.data()), count, dest.begin());
    dest[count] = 0;
    return count;
}

std::string yqWideToAnsi(std::u16string_view text, size_t maxBytes)
{
    if (text.empty() || text.size() > static_cast<size_t>(INT_MAX))
        return {};
    const int length = static_cast<int>(text.size());
    const int needed = WideCharToMultiByte(CP_ACP, 0, yqW(text.data()), length, nullptr, 0, nullptr, nullptr);
    if (needed <= 0)
        return {};
    std::string out(static_cast<size_t>(needed), '\0');
    if (WideCharToMultiByte(CP_ACP, 0, yqW(text.data()), length, out.data(), needed, nullptr, nullptr) != needed)
        return {};
    // The limit counts bytes, not characters.
    if (out.size() > maxBytes)
        out.resize(maxBytes);
    return out;
}
