// Text helpers of the script engine.
#include "platform/scripter/scerror.h"

std::u16string ScAscii(std::string_view s)
{
    std::u16string r;
    r.reserve(s.size());
    for (const char c : s)
        r.push_back(static_cast<char16_t>(static_cast<unsigned char>(c)));
    return r;
}

std::string ScNarrow(std::u16string_view s)
{
    std::string r;
    r.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        uint32_t c = s[i];
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] < 0xE000) {
            c = 0x10000 + ((c - 0xD800) << 10) + (s[i + 1] - 0xDC00);
            ++i;
        }
        if (c < 0x80) {
            r.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            r.push_back(static_cast<char>(0xC0 | (c >> 6)));
            r.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            r.push_back(static_cast<char>(0xE0 | (c >> 12)));
            r.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            r.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            r.push_back(static_cast<char>(0xF0 | (c >> 18)));
            r.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            r.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            r.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return r;
}

char16_t ScLower(char16_t c)
{
    return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 32) : c;
}

bool ScSameText(std::u16string_view a, std::u16string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (ScLower(a[i]) != ScLower(b[i]))
            return false;
    return true;
}

std::u16string ScLowerText(std::u16string_view s)
{
    std::u16string r(s);
    for (char16_t& c : r)
        c = ScLower(c);
    return r;
}

std::u16string ScMessage(std::u16string_view pattern, std::u16string_view arg)
{
    std::u16string r(pattern);
    for (size_t i = 0; i + 1 < r.size(); ++i) {
        if (r[i] == u'%' && (r[i + 1] == u's' || r[i + 1] == u'd')) {
            r.replace(i, 2, arg);
            break;
        }
    }
    return r;
}
