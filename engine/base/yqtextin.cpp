// Text-mode reading of a file, decoded as UTF-8, identical in both builds.
#include "engine/base/yqtextin.h"

namespace {

// File bytes pass through block reading, text-mode translation and a look-ahead queue before they
// are decoded into UTF-16 units. Each stage pulls from the one before it on demand, and kEnd marks
// the end throughout. A 0x1A byte ends the text until the next Open, even if more bytes follow.
constexpr size_t kRawBlock = 65536;
constexpr int kCr = 0x0D;
constexpr int kLf = 0x0A;
constexpr int kEndOfText = 0x1A;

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
        // A count of zero can mean end of file or a failed read; only the file's error flag tells
        // them apart.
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
    // The peek may load the next block, so a pair split across two blocks still becomes one line
    // feed. A lone carriage return passes unchanged.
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
    // On a mismatch the peeked bytes stay queued and are read as text.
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
    // The low half waits for the next call: 0x1F600 returns 0xD83D now and 0xDE00 next.
    pushed.push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
    return 0xD800 + static_cast<int>((c - 0x10000) >> 10);
}
