// Text-mode reading of a file and UTF-8 decoding, identical in both builds.
#include "engine/base/yqtextin.h"

namespace {

constexpr size_t kRawBlock = 65536;
constexpr int kCr = 0x0D;
constexpr int kLf = 0x0A;
constexpr int kEndOfText = 0x1A;

bool IsTrailByte(unsigned char b)
{
    return (b & 0xC0) == 0x80;
}

} // namespace

bool YqTextIn::Open(std::u16string_view path)
{
    file = yqOpenCFile(path, false);
    raw.assign(kRawBlock, 0);
    rawPos = rawLen = aheadCount = 0;
    rawEnd = stopped = readError = false;
    pushed.clear();
    return file != nullptr;
}

bool YqTextIn::FillRaw()
{
    if (rawEnd || !file)
        return false;
    rawPos = 0;
    rawLen = std::fread(raw.data(), 1, raw.size(), file.get());
    if (rawLen == 0) {
        rawEnd = true;
        readError = std::ferror(file.get()) != 0;
        return false;
    }
    return true;
}

int YqTextIn::PeekRaw()
{
    if (rawPos == rawLen && !FillRaw())
        return kEnd;
    return raw[rawPos];
}

int YqTextIn::RawByte()
{
    const int b = PeekRaw();
    if (b != kEnd)
        ++rawPos;
    return b;
}

int YqTextIn::TranslatedByte()
{
    if (stopped)
        return kEnd;
    int b = RawByte();
    if (b == kEndOfText) {
        stopped = true;
        return kEnd;
    }
    if (b == kCr && PeekRaw() == kLf)
        b = RawByte();
    return b;
}

int YqTextIn::PeekByte(size_t index)
{
    if (index >= ahead.size())
        return kEnd;
    while (aheadCount <= index)
        ahead[aheadCount++] = TranslatedByte();
    return ahead[index];
}

int YqTextIn::GetByte()
{
    if (aheadCount == 0)
        return TranslatedByte();
    const int b = ahead[0];
    for (size_t i = 1; i < aheadCount; ++i)
        ahead[i - 1] = ahead[i];
    --aheadCount;
    return b;
}

bool YqTextIn::SkipUtf8Bom()
{
    if (PeekByte(0) != 0xEF || PeekByte(1) != 0xBB || PeekByte(2) != 0xBF)
        return false;
    GetByte();
    GetByte();
    GetByte();
    return true;
}

int YqTextIn::GetUnit()
{
    if (!pushed.empty()) {
        const char16_t unit = pushed.back();
        pushed.pop_back();
        return unit;
    }
    if (PeekByte(0) == kEnd)
        return kEnd;
    std::array<unsigned char, 4> bytes{};
    size_t n = 0;
    for (; n < bytes.size() && PeekByte(n) != kEnd; ++n)
        bytes[n] = static_cast<unsigned char>(PeekByte(n));
    size_t used = 1;
    const char32_t c = yqUtf8Step(bytes.data(), n, used);
    for (size_t i = 0; i < used; ++i)
        GetByte();
    if (c < 0x10000)
        return static_cast<int>(c);
    pushed.push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
    return 0xD800 + static_cast<int>((c - 0x10000) >> 10);
}

char32_t yqUtf8Step(const unsigned char* p, size_t n, size_t& used)
{
    used = 1;
    const unsigned char b0 = p[0];
    if (b0 < 0x80)
        return b0;
    size_t length = 0;
    char32_t c = 0;
    unsigned char low = 0x80, high = 0xBF; // range of the second byte
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        length = 2, c = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        length = 3, c = b0 & 0x0F;
        if (b0 == 0xE0)
            low = 0xA0; // overlong
        else if (b0 == 0xED)
            high = 0x9F; // surrogates
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        length = 4, c = b0 & 0x07;
        if (b0 == 0xF0)
            low = 0x90; // overlong
        else if (b0 == 0xF4)
            high = 0x8F; // above U+10FFFF
    } else {
        return b0;
    }
    if (n < length || p[1] < low || p[1] > high)
        return b0;
    for (size_t i = 1; i < length; ++i) {
        if (!IsTrailByte(p[i]))
            return b0;
        c = (c << 6) | (p[i] & 0x3F);
    }
    used = length;
    return c;
}

void yqAppendCodePoint(std::u16string& text, char32_t c)
{
    if (c < 0x10000) {
        text += static_cast<char16_t>(c);
        return;
    }
    c -= 0x10000;
    text += static_cast<char16_t>(0xD800 + (c >> 10));
    text += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
}

std::u16string yqUtf8ToUtf16(std::string_view bytes)
{
    std::u16string out;
    out.reserve(bytes.size());
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    size_t i = 0;
    while (i < bytes.size()) {
        size_t used = 1;
        yqAppendCodePoint(out, yqUtf8Step(p + i, bytes.size() - i, used));
        i += used;
    }
    return out;
}
