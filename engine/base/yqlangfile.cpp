// The language file: its one reader and writer, the table written out and texts of known keys read
// back in.
#include "engine/base/yqlangfile.h"

#include "engine/base/yqcfile.h"
#include "engine/base/yqfileutil.h"
#include "support/files/zv_replace_file.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr std::u16string_view kLangMagic = u"ZVLNG";
constexpr size_t kLangHeaderUnits = 8; // 16 bytes
constexpr int32_t kLangMaxNumber = 999; // the header has room for three digits

class LangWriter {
public:
    void Count(size_t value)
    {
        bytes.push_back(static_cast<uint8_t>(value & 0xFF));
        bytes.push_back(static_cast<uint8_t>((value >> 8) & 0xFF));
    }
    void Units(std::u16string_view text)
    {
        for (const char16_t unit : text)
            Count(unit);
    }
    // A length and the text's units.
    void Text(std::u16string_view text)
    {
        Count(text.size());
        Units(text);
    }
    const std::vector<uint8_t>& Bytes() const { return bytes; }

private:
    std::vector<uint8_t> bytes;
};

class LangReader {
public:
    explicit LangReader(const std::vector<uint8_t>& data) : bytes(data) {}
    bool Count(uint16_t& value)
    {
        if (bytes.size() - pos < 2)
            return false;
        value = static_cast<uint16_t>(bytes[pos] | (bytes[pos + 1] << 8));
        pos += 2;
        return true;
    }
    bool Units(size_t count, std::u16string& text)
    {
        if ((bytes.size() - pos) / 2 < count)
            return false;
        text.resize(count);
        for (char16_t& unit : text) {
            unit = static_cast<char16_t>(bytes[pos] | (bytes[pos + 1] << 8));
            pos += 2;
        }
        return true;
    }
    // A length and that many units.
    bool Text(std::u16string& text)
    {
        uint16_t count = 0;
        return Count(count) && Units(count, text);
    }

private:
    const std::vector<uint8_t>& bytes;
    size_t pos = 0;
};

// "ZVLNG" and the number with at least two digits, padded with zero units to 8 units.
std::u16string LangHeader(int32_t number)
{
    std::u16string digits;
    do {
        digits.insert(digits.begin(), static_cast<char16_t>(u'0' + number % 10));
        number /= 10;
    } while (number > 0);
    if (digits.size() < 2)
        digits.insert(digits.begin(), u'0');
    std::u16string header(kLangMagic);
    header += digits;
    header.resize(kLangHeaderUnits, u'\0');
    return header;
}

// The text cut to what a 16-bit count can carry, without leaving half a surrogate pair.
std::u16string_view FittedText(std::u16string_view text)
{
    if (text.size() <= kLangCountUnits)
        return text;
    text = text.substr(0, kLangCountUnits);
    if (text.back() >= 0xD800 && text.back() <= 0xDBFF)
        text.remove_suffix(1);
    return text;
}

bool ReadWholeFile(std::u16string_view path, std::vector<uint8_t>& bytes)
{
    const YqCFile file = yqOpenCFile(path, false);
    if (!file)
        return false;
    constexpr size_t kChunk = 64 * 1024;
    // No language file comes near this; a device that never ends must not read forever.
    constexpr size_t kMaxFileBytes = size_t{256} << 20;
    while (bytes.size() < kMaxFileBytes) {
        const size_t had = bytes.size();
        bytes.resize(had + kChunk);
        const size_t got = std::fread(bytes.data() + had, 1, kChunk, file.get());
        bytes.resize(had + got);
        if (got < kChunk)
            return std::ferror(file.get()) == 0;
    }
    return false;
}

} // namespace

void YqLangList::Add(std::u16string_view key, std::u16string_view text)
{
    (void)entries.Append(std::make_unique<CYqLangStr>(key, text));
}

bool yqLangReadFile(std::u16string_view path, YqLangList& list, const YqLangLimits& limits)
{
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(path, bytes))
        return false;

    LangReader r(bytes);
    std::u16string header;
    if (!r.Units(kLangHeaderUnits, header) || !header.starts_with(kLangMagic))
        return false;
    int32_t number = 0;
    for (size_t i = kLangMagic.size(); i < kLangHeaderUnits && header[i] >= u'0' && header[i] <= u'9'; ++i)
        number = number * 10 + (header[i] - u'0');

    // The name is read within its own length, whatever that is, and kept cut.
    std::u16string name;
    if (!r.Text(name))
        return false;
    if (name.size() > kLangNameKept)
        name.resize(kLangNameKept);

    YqLangList read;
    std::u16string key, text;
    for (;;) {
        uint16_t keyUnits = 0;
        if (!r.Count(keyUnits))
            return false;
        if (keyUnits == kLangEndMarker)
            break;
        uint16_t textUnits = 0;
        if (keyUnits > limits.keyUnits || !r.Units(keyUnits, key) || !r.Count(textUnits) ||
            textUnits > limits.textUnits || !r.Units(textUnits, text))
            return false;
        read.Add(key, text);
    }
    list.number = number;
    list.name = std::move(name);
    list.entries.Clear();
    for (auto& entry : read.entries.DetachAll())
        (void)list.entries.Append(std::move(entry));
    return true;
}

bool yqLangWriteFile(std::u16string_view path, int32_t number, std::u16string_view name, const CYqList& entries,
                     const YqLangLimits& limits)
{
    if (number < 0 || number > kLangMaxNumber)
        return false;
    LangWriter w;
    w.Units(LangHeader(number));
    w.Text(name.substr(0, kLangNameKept));
    for (const CYqObject* item = entries.First(); item; item = item->Next()) {
        const auto* e = static_cast<const CYqLangStr*>(item);
        const size_t keyUnits = e->Key().size();
        // Bounds narrower than a count refuse; the widest ones cut and skip as below.
        if ((limits.keyUnits < kLangCountUnits && keyUnits > limits.keyUnits) ||
            (limits.textUnits < kLangCountUnits && e->Text().size() > limits.textUnits))
            return false;
        // A key whose length is the end marker, or that no count can carry, could not be read
        // back as itself: its entry stays out of the file.
        if (keyUnits == kLangEndMarker || keyUnits > kLangCountUnits)
            continue;
        w.Text(e->Key());
        w.Text(FittedText(e->Text()));
    }
    w.Count(kLangEndMarker);
    return zvReplaceFile(std::filesystem::path(std::u16string(path)), w.Bytes()).empty();
}

bool yqLangSave(std::u16string_view path)
{
    LangState& s = langState();
    s.languageFile.clear();
    if (!yqLangWriteFile(path, s.languageNumber, s.languageName, s.table))
        return false;
    s.languageFile = path;
    return true;
}

bool yqLangLoad(std::u16string_view path)
{
    LangState& s = langState();
    s.languageFile.clear();
    YqLangList read;
    if (!yqLangReadFile(path, read))
        return false;
    s.languageNumber = read.number;
    s.languageName = std::move(read.name);
    for (const CYqObject* item = read.entries.First(); item; item = item->Next()) {
        const auto* e = static_cast<const CYqLangStr*>(item);
        if (e->Text().empty())
            continue;
        if (CYqLangStr* entry = yqLangFind(e->Key()))
            entry->SetText(e->Text());
    }
    s.languageFile = path;
    return true;
}
