// Text helpers of the script engine.
#include "platform/scripter/scerror.h"

#include "support/text/zv_utf8.h"

// Converts, compares and fills in text for the engine. Letter case is folded for A to Z alone, so
// comparisons and lower-case keys agree and do not depend on a locale.
std::u16string ScAscii(std::string_view s)
{
    std::u16string r;
    r.reserve(s.size());
    // Through unsigned char, byte 0xE9 becomes U+00E9 and not a sign-extended 0xFFE9.
    for (const char c : s)
        r.push_back(static_cast<char16_t>(static_cast<unsigned char>(c)));
    return r;
}

std::string ScNarrow(std::u16string_view s)
{
    return zvToUtf8(s, TZvLoneSurrogate::Keep);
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
    // The bound also covers an empty pattern, and the inserted argument is not searched again.
    for (size_t i = 0; i + 1 < r.size(); ++i) {
        if (r[i] == u'%' && (r[i + 1] == u's' || r[i + 1] == u'd')) {
            r.replace(i, 2, arg);
            break;
        }
    }
    return r;
}
