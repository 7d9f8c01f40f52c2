// Opens a file named by UTF-16 text through fopen with the name in UTF-8.
#include "engine/base/cfg_fileopen.h"

#include <string>

namespace {

// False for an unpaired surrogate or a zero unit, which no file name can hold.
bool ToUtf8(std::u16string_view text, std::string& out)
{
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c == 0)
            return false;
        if (c >= 0xD800 && c <= 0xDBFF) {
            if (i + 1 >= text.size() || text[i + 1] < 0xDC00 || text[i + 1] > 0xDFFF)
                return false;
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xDC00 && c <= 0xDFFF) {
            return false;
        }
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return true;
}

} // namespace

CfgFilePtr cfgOpenRead(std::u16string_view path)
{
    std::string name;
    if (path.empty() || !ToUtf8(path, name))
        return nullptr;
    return CfgFilePtr(std::fopen(name.c_str(), "rb"));
}
