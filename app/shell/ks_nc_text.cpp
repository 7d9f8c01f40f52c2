// The NC program text of a file, read with a bound on its size.
#include "app/shell/ks_nc_text.h"

#include "app/shell/ks_platform.h"

#include <filesystem>
#include <fstream>

std::u16string ksNcTextFromBytes(std::string_view bytes)
{
    if (bytes.size() <= kKsNcTextMaxBytes)
        return ksFromAnsi(bytes);
    return ksFromAnsi(bytes.substr(0, kKsNcTextMaxBytes)) + kKsNcTextCutNote;
}

std::u16string ksReadNcText(std::u16string_view fileName)
{
    std::ifstream in(std::filesystem::path(std::u16string(fileName)), std::ios::binary);
    if (!in)
        return {};
    // One byte more than is shown tells a longer file from one of exactly the bound.
    std::string bytes(kKsNcTextMaxBytes + 1, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<size_t>(in.gcount()));
    return ksNcTextFromBytes(bytes);
}

std::u16string ksTextWithCrLf(std::u16string_view text)
{
    std::u16string out;
    out.reserve(text.size() + text.size() / 16);
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == u'\n' && (i == 0 || text[i - 1] != u'\r'))
            out += u'\r';
        out += text[i];
    }
    return out;
}
