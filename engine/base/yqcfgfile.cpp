// CYqCfgFile: reading KEY=value lines and looking values up.
#include "engine/base/yqcfgfile.h"

#include "engine/base/yqtextin.h"

#include <algorithm>
#include <limits>

namespace {

// Loads a settings file into an entry list and answers lookups from it. Load reads through
// YqTextIn line by line, converts the text to UTF-16 and splits it at '='; Find scans the entries
// in file order, GetString copies a match into the caller's buffer and GetInt parses a number out
// of such a copy. Lookups see only what the last Load left, so Load has to come first.
constexpr int kLineFeed = 0x0A;

char16_t FoldAscii(char16_t c)
{
    return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - u'a' + u'A') : c;
}

bool EqualIgnoringCase(std::u16string_view a, std::u16string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (FoldAscii(a[i]) != FoldAscii(b[i]))
            return false;
    return true;
}

bool IsBlank(char16_t c)
{
    return c == u' ' || (c >= u'\t' && c <= u'\r');
}

// Reads one line without its line feed. False at the end of the input with nothing read. A
// line longer than kCfgLineBytes is read to its end and flagged.
bool ReadLine(YqTextIn& in, std::string& line, bool& tooLong)
{
    line.clear();
    tooLong = false;
    // The first byte is read apart so that an empty line (true, with empty text) differs from the
    // end of the input; a last line without a line feed still counts.
    int b = in.GetByte();
    if (b == YqTextIn::kEnd)
        return false;
    for (; b != YqTextIn::kEnd && b != kLineFeed; b = in.GetByte()) {
        if (line.size() < kCfgLineBytes)
            line += static_cast<char>(b);
        else
            tooLong = true;
    }
    return true;
}

} // namespace

void CYqCfgFile::SetName(std::u16string_view fileName)
{
    name = fileName.substr(0, kCfgNameUnits - 1);
}

bool CYqCfgFile::Load(std::u16string_view fileName)
{
    // Cleared before opening, so a failed open leaves no entries from an earlier file.
    entries.clear();
    YqTextIn in;
    if (!in.Open(fileName.empty() ? std::u16string_view(name) : fileName))
        return false;
    in.SkipUtf8Bom();
    std::string line;
    bool tooLong = false;
    while (entries.size() < kCfgMaxEntries && ReadLine(in, line, tooLong)) {
        if (tooLong)
            continue;
        // A zero byte ends the line's text, as it ends a C string.
        const std::u16string text = yqUtf8ToUtf16(line.substr(0, line.find('\0')));
        // Only the first '=' splits: A=B=C gives key A with value B=C. Blanks around it stay part
        // of key and value.
        const size_t equals = text.find(u'=');
        if (equals == std::u16string::npos)
            continue;
        entries.emplace_back().Set(std::u16string_view(text).substr(0, equals),
                                   std::u16string_view(text).substr(equals + 1));
    }
    // ReadLine reports a read error as the end of the input, so the partly filled list is dropped
    // here.
    if (in.Failed()) {
        entries.clear();
        return false;
    }
    return true;
}

const CYqCfgEntry* CYqCfgFile::Find(std::u16string_view key) const
{
    for (const CYqCfgEntry& entry : entries)
        if (EqualIgnoringCase(entry.Key(), key))
            return &entry;
    return nullptr;
}

bool CYqCfgFile::GetString(std::u16string_view key, char16_t* destination, size_t capacity) const
{
    if (!destination || capacity == 0)
        return false;
    const CYqCfgEntry* entry = capacity >= kCfgMinCapacity ? Find(key) : nullptr;
    if (!entry) {
        // With no entries loaded the destination keeps its contents.
        if (!entries.empty())
            destination[0] = 0;
        return false;
    }
    size_t n = std::min(entry->Value().size(), capacity - 1);
    // Never keep the first half of a surrogate pair without its second.
    if (n > 0 && n < entry->Value().size() && entry->Value()[n - 1] >= 0xD800 &&
        entry->Value()[n - 1] <= 0xDBFF)
        --n;
    entry->Value().copy(destination, n);
    destination[n] = 0;
    return true;
}

int32_t CYqCfgFile::GetInt(std::u16string_view key, int32_t defaultValue) const
{
    char16_t buffer[kCfgIntUnits];
    if (!GetString(key, buffer, kCfgIntUnits))
        return defaultValue;
    const char16_t* p = buffer;
    while (IsBlank(*p))
        ++p;
    const bool negative = *p == u'-';
    if (*p == u'-' || *p == u'+')
        ++p;
    constexpr int64_t kMax = std::numeric_limits<int32_t>::max();
    int64_t magnitude = 0;
    // Capped at 2147483648 on each digit, so a long number cannot overflow the 64-bit value. That
    // one step past the int32_t maximum lets -2147483648 come out exact, while a positive result
    // is cut to 2147483647 below.
    for (; *p >= u'0' && *p <= u'9'; ++p)
        magnitude = std::min<int64_t>(magnitude * 10 + (*p - u'0'), kMax + 1);
    if (negative)
        return static_cast<int32_t>(-magnitude);
    return static_cast<int32_t>(std::min(magnitude, kMax));
}
