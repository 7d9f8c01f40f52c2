// The settings file's reader and writer.
#include "app/shell/ks_inifile.h"

#include "app/shell/common_utils.h"
#include "app/shell/ks_platform.h"
#include "support/files/zv_replace_file.h"
#include "support/text/zv_utf8.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

namespace {

// Keeps a settings file in memory as a list of lines, each a section, a key or other text, so that
// comments, blank lines and order survive a save. The constructor decodes the bytes and Parse
// splits them; reads find a key's line and unescape its value. Writes change the list, mark it
// dirty and, outside a batch, have Flush replace the whole file. Values stay in their escaped form
// in the list, so escaping happens only in WriteString and unescaping only in ReadString.
constexpr char16_t kIniHexDigits[] = u"0123456789ABCDEF";

// The wider set, used once a value is being escaped: the percent sign must be coded so that
// decoding is unambiguous, and spaces so that trimming cannot remove them.
bool IniNeedsEscape(char16_t c)
{
    return c < 0x20 || c == 0x7F || c == u'%' || c == u' ';
}

bool IniIsControl(char16_t c)
{
    return c < 0x20 || c == 0x7F;
}

int IniHexValue(char16_t c)
{
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    return -1;
}

// Folds ASCII letters only, so names that differ in the case of other letters count as different.
char16_t IniFold(char16_t c)
{
    return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 32) : c;
}

bool IniSameName(std::u16string_view a, std::u16string_view b)
{
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char16_t x, char16_t y) { return IniFold(x) == IniFold(y); });
}

std::u16string_view IniTrim(std::u16string_view text)
{
    const size_t first = text.find_first_not_of(u" \t");
    if (first == std::u16string_view::npos)
        return {};
    const size_t last = text.find_last_not_of(u" \t");
    return text.substr(first, last - first + 1);
}

// Strict UTF-8 to UTF-16; none for bytes that are no UTF-8.
std::optional<std::u16string> IniFromUtf8(std::string_view bytes)
{
    size_t malformed = 0;
    std::u16string text = zvFromUtf8(bytes, &malformed);
    if (malformed != 0)
        return std::nullopt;
    return text;
}

// UTF-16 to UTF-8; a lone surrogate becomes U+FFFD.
void IniAppendUtf8(std::string& out, std::u16string_view text)
{
    zvAppendUtf8(out, text);
}

} // namespace

// A value is stored as it is unless reading would change it: a control character such as a line
// feed would split the line, outer blanks would be trimmed, and a leading marker would be taken
// for an escaped value. "50%" therefore stays plain, while "a", line feed, "b" becomes the marker
// followed by "a%0Ab".
std::u16string iniEscapeValue(std::u16string_view value)
{
    const bool plain = std::none_of(value.begin(), value.end(), IniIsControl) && !value.starts_with(kIniEscapeMarker) &&
                       (value.empty() || (value.front() != u' ' && value.back() != u' ' && value.front() != u'\t' &&
                                          value.back() != u'\t'));
    if (plain)
        return std::u16string(value);
    std::u16string stored(kIniEscapeMarker);
    for (const char16_t c : value) {
        if (IniNeedsEscape(c)) {
            stored += u'%';
            // Two digits are enough, as the characters escaped here go no higher than 0x7F.
            stored += kIniHexDigits[(c >> 4) & 0xF];
            stored += kIniHexDigits[c & 0xF];
        } else {
            stored += c;
        }
    }
    return stored;
}

std::u16string iniUnescapeValue(std::u16string_view stored)
{
    if (!stored.starts_with(kIniEscapeMarker))
        return std::u16string(stored);
    std::u16string value;
    for (size_t i = kIniEscapeMarker.size(); i < stored.size(); ++i) {
        // A percent sign without two hex digits after it is kept as ordinary text.
        if (stored[i] == u'%' && i + 2 < stored.size() && IniHexValue(stored[i + 1]) >= 0 &&
            IniHexValue(stored[i + 2]) >= 0) {
            // For "%0A" this gives 0 * 16 + 10 = 10, a line feed.
            value += static_cast<char16_t>(IniHexValue(stored[i + 1]) * 16 + IniHexValue(stored[i + 2]));
            i += 2;
        } else {
            value += stored[i];
        }
    }
    return value;
}

std::u16string iniDecodeBytes(std::string_view bytes)
{
    if (bytes.starts_with("\xEF\xBB\xBF"))
        bytes.remove_prefix(3);
    else if (bytes.starts_with("\xFF\xFE")) {
        std::u16string text;
        // Low byte first: 41 00 gives 0x0041. The casts to uint8_t keep bytes from 0x80 up from
        // being sign-extended, and an odd last byte is dropped.
        for (size_t i = 2; i + 1 < bytes.size(); i += 2)
            text.push_back(static_cast<char16_t>(static_cast<uint8_t>(bytes[i]) | (static_cast<uint8_t>(bytes[i + 1]) << 8)));
        return text;
    }
    // Strict UTF-8 is tried before the ANSI code page, because accented ANSI text seldom happens
    // to be valid UTF-8.
    if (std::optional<std::u16string> text = IniFromUtf8(bytes))
        return *std::move(text);
    return ksFromAnsi(bytes);
}

TKsIniFile::TKsIniFile(std::u16string name) : fileName(std::move(name))
{
    std::ifstream in(std::filesystem::path(fileName), std::ios::binary);
    // A file that cannot be opened leaves no lines, so reads give their defaults.
    if (!in)
        return;
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    Parse(iniDecodeBytes(bytes));
}

void TKsIniFile::Parse(std::u16string_view text)
{
    lines.clear();
    while (!text.empty()) {
        const size_t end = text.find(u'\n');
        std::u16string_view raw = text.substr(0, end);
        text = end == std::u16string_view::npos ? std::u16string_view() : text.substr(end + 1);
        if (!raw.empty() && raw.back() == u'\r')
            raw.remove_suffix(1);
        Line line;
        line.text = raw;
        const std::u16string_view trimmed = IniTrim(raw);
        // The first equals sign divides the line, so "a = b=c" is key "a" with value "b=c". The
        // section test comes first, which makes "[a=b]" a section.
        const size_t equals = raw.find(u'=');
        if (trimmed.starts_with(u"[") && trimmed.find(u']') != std::u16string_view::npos) {
            line.kind = Line::Kind::Section;
            line.name = IniTrim(trimmed.substr(1, trimmed.find(u']') - 1));
        } else if (equals != std::u16string_view::npos && !trimmed.starts_with(u";") &&
                   !IniTrim(raw.substr(0, equals)).empty()) {
            line.kind = Line::Kind::Key;
            line.name = IniTrim(raw.substr(0, equals));
            line.text = IniTrim(raw.substr(equals + 1));
        }
        lines.push_back(std::move(line));
    }
}

// Writes UTF-8 without a byte order mark and with CRLF ends, whatever the file read had; blanks
// around a key's equals sign are not kept.
std::string TKsIniFile::Serialise() const
{
    std::string out;
    for (const Line& line : lines) {
        if (line.kind == Line::Kind::Section) {
            out += '[';
            IniAppendUtf8(out, line.name);
            out += ']';
        } else if (line.kind == Line::Kind::Key) {
            IniAppendUtf8(out, line.name);
            out += '=';
            IniAppendUtf8(out, line.text);
        } else {
            IniAppendUtf8(out, line.text);
        }
        out += "\r\n";
    }
    return out;
}

// Gives the first match, or lines.size() when there is none. A section that occurs twice is
// searched in both places, and keys above the first section are not found.
size_t TKsIniFile::FindKey(std::u16string_view section, std::u16string_view key) const
{
    bool inSection = false;
    for (size_t i = 0; i < lines.size(); ++i) {
        const Line& line = lines[i];
        if (line.kind == Line::Kind::Section)
            inSection = IniSameName(line.name, section);
        else if (inSection && line.kind == Line::Kind::Key && IniSameName(line.name, key))
            return i;
    }
    return lines.size();
}

bool TKsIniFile::ValueExists(std::u16string_view section, std::u16string_view key) const
{
    return FindKey(section, key) < lines.size();
}

std::u16string TKsIniFile::ReadString(std::u16string_view section, std::u16string_view key,
                                      std::u16string_view defaultValue) const
{
    const size_t at = FindKey(section, key);
    // A key present with an empty value gives the empty text, not the default.
    return at < lines.size() ? iniUnescapeValue(lines[at].text) : std::u16string(defaultValue);
}

int32_t TKsIniFile::ReadInteger(std::u16string_view section, std::u16string_view key, int32_t defaultValue) const
{
    int32_t value = 0;
    return cuTryStrToInt(ReadString(section, key, u""), value) ? value : defaultValue;
}

bool TKsIniFile::ReadBool(std::u16string_view section, std::u16string_view key, bool defaultValue) const
{
    return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

void TKsIniFile::WriteString(std::u16string_view section, std::u16string_view key, std::u16string_view value)
{
    const std::u16string stored = iniEscapeValue(value);
    size_t at = FindKey(section, key);
    if (at < lines.size()) {
        lines[at].text = stored;
    } else {
        // After the section's last key, or a new section at the end.
        size_t insertAt = lines.size();
        bool found = false;
        // With [A], x=1, a blank line and [B], a new key for A goes to index 2: right after x=1
        // and before the blank line. The position is also moved by sections that do not match, but
        // it is used only when one was found.
        for (size_t i = 0; i < lines.size(); ++i) {
            if (lines[i].kind == Line::Kind::Section) {
                if (found)
                    break;
                found = IniSameName(lines[i].name, section);
                insertAt = i + 1;
            } else if (found && lines[i].kind == Line::Kind::Key) {
                insertAt = i + 1;
            }
        }
        Line line{Line::Kind::Key, std::u16string(key), stored};
        if (!found) {
            lines.push_back({Line::Kind::Section, std::u16string(section), {}});
            lines.push_back(std::move(line));
        } else {
            lines.insert(lines.begin() + static_cast<ptrdiff_t>(insertAt), std::move(line));
        }
    }
    dirty = true;
    // Inside a batch the change stays in memory, marked dirty for a later Flush.
    if (batchDepth == 0)
        Flush();
}

void TKsIniFile::WriteInteger(std::u16string_view section, std::u16string_view key, int32_t value)
{
    WriteString(section, key, cuIntToStr(value));
}

void TKsIniFile::WriteBool(std::u16string_view section, std::u16string_view key, bool value)
{
    WriteString(section, key, value ? u"1" : u"0");
}

bool TKsIniFile::Flush()
{
    if (!dirty)
        return true;
    // An empty result means success. After a failure dirty stays set, so the next Flush tries
    // again with everything changed since.
    lastError = zvReplaceFile(std::filesystem::path(fileName), Serialise());
    if (lastError.empty()) {
        dirty = false;
        failing = false;
        return true;
    }
    // Reports only the first of a run of failures, and a success ends the run: fail, fail,
    // success, fail reports twice.
    if (!failing && failureReport)
        failureReport(lastError);
    failing = true;
    return false;
}
