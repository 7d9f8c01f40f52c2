// The settings file's key table, its writer and its reader.
#include "engine/api/api_settings.h"

#include "engine/api/api_folders.h"

#include "engine/base/yqcfile.h"
#include "engine/base/yqfileinfo.h"
#include "engine/base/yqutf8.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <vector>

namespace {

// Converts ApiSettings to and from lines of KEY=value. SettingKeys builds one ordered table that
// ties each key name to a member or to a slot of the dialog array; the writer walks it to emit
// lines, and the reader walks it to look up each key among the entries split from the file. Load
// and save wrap these two with file access. The order of the table fixes both the order of the
// lines and the dialog slots.
enum class SettingKind { Folder, Text, Int, Bool, DialogInt };

// The kind tells which of the following fields is valid: text for Folder and Text, integer for
// Int, flag for Bool, dialogIndex for DialogInt. The writer and reader follow the kind without
// testing the pointer, so the two must agree.
struct SettingKey {
    std::string name;
    SettingKind kind = SettingKind::Int;
    std::u16string ApiSettings::*text = nullptr;
    int32_t ApiSettings::*integer = nullptr;
    bool ApiSettings::*flag = nullptr;
    size_t dialogIndex = 0;
};

SettingKey SettingTextKey(std::string name, SettingKind kind, std::u16string ApiSettings::*member)
{
    SettingKey k;
    k.name = std::move(name);
    k.kind = kind;
    k.text = member;
    return k;
}

// The kind stays at its default, Int.
SettingKey SettingIntKey(std::string name, int32_t ApiSettings::*member)
{
    SettingKey k;
    k.name = std::move(name);
    k.integer = member;
    return k;
}

SettingKey SettingBoolKey(std::string name, bool ApiSettings::*member)
{
    SettingKey k;
    k.name = std::move(name);
    k.kind = SettingKind::Bool;
    k.flag = member;
    return k;
}

// The dialogs in the order of the file: prefix, whether the size has a further width, the number
// of column widths, and the sample-text member that follows them.
struct SettingDialogBlock {
    const char* prefix;
    bool position;
    bool furtherWidth;
    int columns;
    // Null when the dialog has no sample text.
    std::u16string ApiSettings::*sample;
};

// Each row adds 4 integers for the position, 1 for a further width and 1 per column: DGDPR gives 4
// + 1 + 2 = 7, and all rows together give 85. That sum must equal kSettingsDialogInts, or the
// slots would run past the dialog array.
constexpr std::array<SettingDialogBlock, 8> kSettingsDialogs{{
    {"DGAPER", true, false, 10, nullptr},
    {"DGLAY", true, false, 13, nullptr},
    {"LAYORD", true, false, 0, nullptr},
    {"DGIMG", true, false, 6, nullptr},
    {"DGTS", true, false, 11, &ApiSettings::textStyleSample},
    {"DGPS", true, false, 10, &ApiSettings::pointStyleSample},
    {"DGDPR", true, true, 2, nullptr},
    {"DGPLUG", false, false, 4, nullptr},
}};

std::string SettingsDecimal(int64_t value)
{
    const bool negative = value < 0;
    // Negating in unsigned arithmetic also works for the smallest int64_t, whose magnitude has no
    // signed form.
    uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    std::string digits;
    // Digits come out lowest first and go in at the front; the loop runs at least once, so 0 gives
    // "0".
    do {
        digits.insert(digits.begin(), static_cast<char>('0' + magnitude % 10));
        magnitude /= 10;
    } while (magnitude != 0);
    return negative ? "-" + digits : digits;
}

std::vector<SettingKey> BuildSettingKeys()
{
    std::vector<SettingKey> keys{
        SettingTextKey("LASTDIR", SettingKind::Folder, &ApiSettings::lastDir),
        SettingTextKey("PNTSDIR", SettingKind::Folder, &ApiSettings::pointsDir),
        SettingBoolKey("PRNRAS_ON", &ApiSettings::printRaster),
        SettingBoolKey("PRNRAS_SAVEFILE", &ApiSettings::printRasterSave),
        SettingTextKey("PRNRAS_FILENAME", SettingKind::Folder, &ApiSettings::printRasterFile),
        SettingTextKey("GBRBMPFILE", SettingKind::Folder, &ApiSettings::gerberBitmapFile),
        SettingTextKey("CBDIBFIL", SettingKind::Folder, &ApiSettings::clipDibFile),
        SettingIntKey("CBDIBNUM", &ApiSettings::clipDibNumber),
        SettingTextKey("CBDIBEXT", SettingKind::Text, &ApiSettings::clipDibExt),
        SettingIntKey("LTYPEVIEWMIN", &ApiSettings::ltViewMin),
        SettingIntKey("LTYPEVIEWMAX", &ApiSettings::ltViewMax),
        SettingBoolKey("ORDSEQ_AUTO", &ApiSettings::orderSeqAuto),
    };
    // Numbers the dialog integers in table order, skipping sample texts. DGAPER takes slots 0 to
    // 13, so DGLAY_X is 14 and DGLAY_COLW3 is 14 + 4 + 3 = 21.
    size_t index = 0;
    const auto addInt = [&](const std::string& name) {
        SettingKey key;
        key.name = name;
        key.kind = SettingKind::DialogInt;
        key.dialogIndex = index++;
        keys.push_back(key);
    };
    for (const SettingDialogBlock& d : kSettingsDialogs) {
        const std::string prefix = std::string(d.prefix) + "_";
        if (d.position)
            for (const char* part : {"X", "Y", "W", "H"})
                addInt(prefix + part);
        if (d.furtherWidth)
            addInt(prefix + "FW");
        for (int i = 0; i < d.columns; ++i)
            addInt(prefix + "COLW" + SettingsDecimal(i));
        if (d.sample)
            keys.push_back(SettingTextKey(prefix + "TEXT", SettingKind::Text, d.sample));
    }
    return keys;
}

// Built on first use and then unchanged, so references to its keys stay valid.
const std::vector<SettingKey>& SettingKeys()
{
    static const std::vector<SettingKey> keys = BuildSettingKeys();
    return keys;
}

// Recognises the three clipboard keys by the member they point to; an unset member pointer equals
// none of them.
bool SettingIsClipboardKey(const SettingKey& key)
{
    return key.text == &ApiSettings::clipDibFile || key.integer == &ApiSettings::clipDibNumber ||
           key.text == &ApiSettings::clipDibExt;
}

// At most max units, never ending inside a surrogate pair.
std::u16string_view SettingsCut(std::u16string_view text, size_t max)
{
    if (text.size() <= max)
        return text;
    size_t n = max;
    // A high surrogate in the last kept place would lose its partner, so it goes too: a limit of
    // 255 can leave 254 units.
    if (n > 0 && text[n - 1] >= 0xD800 && text[n - 1] <= 0xDBFF)
        --n;
    return text.substr(0, n);
}

// Changes ASCII letters only, so key matching does not depend on the locale.
char SettingsUpper(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool SettingsKeyEqual(std::string_view a, std::string_view b)
{
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return SettingsUpper(x) == SettingsUpper(y); });
}

// Both views point into the file's bytes, which must outlive the entry.
struct SettingsEntry {
    std::string_view key;
    std::string_view value;
};

std::vector<SettingsEntry> SettingsEntries(std::span<const uint8_t> bytes)
{
    std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    // A UTF-8 byte order mark would otherwise become part of the first key and keep it from
    // matching.
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);
    std::vector<SettingsEntry> entries;
    // The limit counts entries kept, not lines read; skipped lines do not use it up.
    while (entries.size() < kSettingsMaxEntries) {
        const size_t end = text.find('\n');
        if (end == std::string_view::npos)
            break; // a last line without a line break is ignored
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end + 1);
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        // The first '=' splits the line, so a value may itself contain '='. The length test below
        // does not count the line break.
        const size_t eq = line.find('=');
        if (line.size() > kSettingsLineBytes || eq == std::string_view::npos)
            continue;
        entries.push_back({line.substr(0, eq), line.substr(eq + 1)});
    }
    return entries;
}

// With duplicate keys the first one in the file wins. The pointer is into the vector passed in.
const SettingsEntry* FindSettingsEntry(const std::vector<SettingsEntry>& entries, std::string_view key)
{
    for (const SettingsEntry& e : entries)
        if (SettingsKeyEqual(e.key, key))
            return &e;
    return nullptr;
}

std::u16string SettingsText(std::string_view value, size_t max)
{
    // A zero byte ends the value, as it would end the text in a line buffer, and so does a
    // carriage return, at which the writer ends every value; also when the decoder makes one of
    // them from an overlong sequence.
    constexpr std::string_view kEnds("\0\r", 2);
    std::u16string wide = yqUtf8ToWide(value.substr(0, value.find_first_of(kEnds)));
    // The second search runs on the decoded text, where a line feed also ends the value. When
    // nothing is found the position is npos, and min keeps the full size.
    wide.resize(std::min(wide.size(), wide.find_first_of(std::u16string_view(u"\0\r\n", 3))));
    return std::u16string(SettingsCut(wide, max));
}

} // namespace

int32_t apiSettingsParseInt(std::string_view text)
{
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        negative = text[i++] == '-';
    int64_t value = 0;
    // One above the largest int32_t, so that -2147483648 can still be reached. Holding the value
    // at this limit after each digit keeps long digit strings from overflowing: 99999999999 stays
    // at 2147483648 and is clamped to 2147483647 at the end.
    constexpr int64_t limit = int64_t{std::numeric_limits<int32_t>::max()} + 1;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        value = std::min(value * 10 + (text[i] - '0'), limit);
    if (negative)
        value = -value;
    return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                     std::numeric_limits<int32_t>::max()));
}

// Unlike the file reader, this compares keys with exact case. The result points into settings and
// lives only as long as it does.
int32_t* apiSettingsDialogValue(ApiSettings& settings, std::u16string_view key)
{
    for (const SettingKey& k : SettingKeys()) {
        if (k.kind != SettingKind::DialogInt || k.name.size() != key.size())
            continue;
        if (std::equal(k.name.begin(), k.name.end(), key.begin(),
                       [](char a, char16_t b) { return static_cast<char16_t>(a) == b; }))
            return &settings.dialog[k.dialogIndex];
    }
    return nullptr;
}

std::string apiSettingsWrite(const ApiSettings& settings)
{
    std::string out;
    // Without a positive number the three clipboard keys are left out together, and reading such a
    // file sets the number to 0.
    const bool clipboard = settings.clipDibNumber > 0;
    for (const SettingKey& k : SettingKeys()) {
        if (SettingIsClipboardKey(k) && !clipboard)
            continue;
        out += k.name;
        out += '=';
        switch (k.kind) {
        case SettingKind::Folder:
        case SettingKind::Text: {
            const size_t max = k.text == &ApiSettings::clipDibExt ? kSettingsDibExtMax : kSettingsTextMax;
            std::u16string_view value = SettingsCut(settings.*k.text, max);
            // A line break inside a value would start a new line of the file, so the text ends
            // before it.
            value = value.substr(0, value.find_first_of(u"\r\n"));
            out += yqWideToUtf8(value);
            break;
        }
        case SettingKind::Int: out += SettingsDecimal(settings.*k.integer); break;
        case SettingKind::Bool: out += settings.*k.flag ? '1' : '0'; break;
        case SettingKind::DialogInt: out += SettingsDecimal(settings.dialog[k.dialogIndex]); break;
        }
        out += "\r\n";
    }
    return out;
}

void apiSettingsRead(std::span<const uint8_t> bytes, ApiSettings& settings)
{
    // The entries refer to bytes, so the texts are decoded into strings of their own before they
    // are stored.
    const std::vector<SettingsEntry> entries = SettingsEntries(bytes);
    // The running number of clipboard bitmaps counts only with a file base and an extension.
    settings.clipDibNumber = 0;
    // The table drives the lookup, so unknown keys in the file are ignored.
    for (const SettingKey& k : SettingKeys()) {
        const SettingsEntry* e = FindSettingsEntry(entries, k.name);
        if (!e)
            continue;
        switch (k.kind) {
        case SettingKind::Folder:
        case SettingKind::Text: {
            const size_t max = k.text == &ApiSettings::clipDibExt ? kSettingsDibExtMax : kSettingsTextMax;
            std::u16string value = SettingsText(e->value, max);
            // An empty text counts like a missing key and keeps the earlier setting.
            if (!value.empty())
                settings.*k.text = std::move(value);
            break;
        }
        case SettingKind::Int:
            // The clipboard number waits until the loop is done, because it depends on two other
            // keys.
            if (k.integer != &ApiSettings::clipDibNumber)
                settings.*k.integer = apiSettingsParseInt(e->value);
            break;
        // Any nonzero number means true; a word such as "yes" parses as 0 and means false.
        case SettingKind::Bool: settings.*k.flag = apiSettingsParseInt(e->value) != 0; break;
        case SettingKind::DialogInt: settings.dialog[k.dialogIndex] = apiSettingsParseInt(e->value); break;
        }
    }
    const SettingsEntry* file = FindSettingsEntry(entries, "CBDIBFIL");
    const SettingsEntry* ext = FindSettingsEntry(entries, "CBDIBEXT");
    const SettingsEntry* number = FindSettingsEntry(entries, "CBDIBNUM");
    // The texts are tested as the file gives them, not as settings holds them, so values from
    // before the read cannot make the number count. CBDIBNUM=5 with an empty CBDIBEXT leaves 0.
    if (file && ext && number && !SettingsText(file->value, kSettingsTextMax).empty() &&
        !SettingsText(ext->value, kSettingsDibExtMax).empty())
        settings.clipDibNumber = apiSettingsParseInt(number->value);
}

bool apiSettingsLoad(std::u16string_view path, std::u16string_view configFolder, ApiSettings& settings)
{
    YqCFile file = yqOpenCFile(path, false);
    if (!file)
        return false;
    // Far more than the reader keeps; a larger file is read only up to here.
    constexpr size_t kMaxBytes = kSettingsMaxEntries * (kSettingsLineBytes + 2) * 2;
    // The buffer is 1000 * 1026 * 2 = 2052000 bytes and is cut to the bytes actually read below.
    std::vector<uint8_t> bytes(kMaxBytes);
    const size_t n = std::fread(bytes.data(), 1, bytes.size(), file.get());
    // A short read is normal at the end of the file; only a read error fails, and it is tested
    // before settings is touched.
    if (std::ferror(file.get()))
        return false;
    bytes.resize(n);
    apiSettingsRead(bytes, settings);
    // This must follow the read, and it also covers a file that has no PRNRAS_FILENAME key.
    if (!yqIsExistingFile(settings.printRasterFile))
        settings.printRasterFile = std::u16string(configFolder) + kApiPathSep + u"Printer.bmp";
    return true;
}

bool apiSettingsSave(std::u16string_view path, const ApiSettings& settings)
{
    YqCFile file = yqOpenCFile(path, true);
    if (!file)
        return false;
    const std::string bytes = apiSettingsWrite(settings);
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file.get()) == bytes.size();
    // The close comes first in the condition so that the file is closed even after a short write,
    // and a failed close makes the save fail too.
    return yqCloseCFile(file) && written;
}
