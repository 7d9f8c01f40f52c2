// 8-bit text in a code page to UTF-16, through the generated tables of codepage_tables.cpp.
#include "engine/base/yqcodepage.h"

#include "engine/base/base_state.h"
#include "engine/base/codepage_tables.h"
#include "engine/base/yqcompress.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <vector>

namespace {

// Converts 8-bit text to UTF-16 by table number. yqMultiByteToWide cuts the text at its first zero
// byte and then picks the platform's ANSI conversion, the Hebrew key map, a single-byte table or a
// double-byte table. The converters implemented here put their units through a Writer, which
// limits and terminates the output. Double-byte tables are stored as compressed base64 text; they
// are unpacked on first use and kept in the base state for later calls.
constexpr int32_t kTableAnsi = 0;
constexpr int32_t kTableHebrewKeys = 10;

// Latin keyboard letters typed on a Hebrew layout; other bytes below 0x80 stay as they are.
constexpr std::array<std::pair<char, char16_t>, 27> kHebrewKeys{{
    {',', 0x05EA}, {'.', 0x05E5}, {';', 0x05E3}, {'a', 0x05E9}, {'b', 0x05E0}, {'c', 0x05D1}, {'d', 0x05D2},
    {'e', 0x05E7}, {'f', 0x05DB}, {'g', 0x05E2}, {'h', 0x05D9}, {'i', 0x05DF}, {'j', 0x05D7}, {'k', 0x05DC},
    {'l', 0x05DA}, {'m', 0x05E6}, {'n', 0x05DE}, {'o', 0x05DD}, {'p', 0x05E4}, {'r', 0x05E8}, {'s', 0x05D3},
    {'t', 0x05D0}, {'u', 0x05D5}, {'v', 0x05D4}, {'x', 0x05E1}, {'y', 0x05D8}, {'z', 0x05D6},
}};

// Collects units into dest, keeping room for the terminator.
class Writer {
public:
    explicit Writer(std::span<char16_t> d) : dest(d) {}
    bool Put(char16_t c)
    {
        // One place is held back for the terminator: a dest of 4 takes 3 units, and a dest of 0 or
        // 1 takes none.
        if (count + 1 >= dest.size())
            return false;
        dest[count++] = c;
        return true;
    }
    size_t Finish()
    {
        if (!dest.empty())
            dest[count] = 0;
        return count;
    }

private:
    std::span<char16_t> dest;
    size_t count = 0;
};

std::string_view UpToZero(std::string_view text)
{
    // find gives npos, the largest size_t, when there is no zero byte, so the minimum is then the
    // whole length.
    return text.substr(0, std::min(text.size(), text.find('\0')));
}

uint8_t AsByte(char c)
{
    return static_cast<uint8_t>(c);
}

size_t SingleByte(std::string_view text, const SingleByteTable& table, std::span<char16_t> dest)
{
    Writer out(dest);
    // Bytes below 0x80 are ASCII and map to themselves; the table holds only the upper half, so
    // 0x80 is its entry 0.
    for (const char c : text)
        if (!out.Put(AsByte(c) < 0x80 ? AsByte(c) : table.chars[AsByte(c) - 0x80]))
            break;
    return out.Finish();
}

size_t HebrewKeys(std::string_view text, std::span<char16_t> dest)
{
    Writer out(dest);
    for (const char c : text) {
        char16_t u = AsByte(c);
        // Capital letters have no entry and so pass through unchanged.
        for (const auto& [key, letter] : kHebrewKeys)
            if (key == c)
                u = letter;
        if (!out.Put(u))
            break;
    }
    return out.Finish();
}

int Base64Value(char c)
{
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    return -1;
}

std::vector<uint8_t> Base64Decode(std::string_view text)
{
    std::vector<uint8_t> bytes;
    uint32_t bits = 0;
    int held = 0;
    for (const char c : text) {
        const int v = Base64Value(c);
        if (v < 0)
            break; // the padding ends the data
        // Six bits join per character and a byte leaves once eight are held: 'T' (19) and 'W' (22)
        // give 1238 with 12 bits held, so 1238 >> 4 = 77 is pushed and 4 bits wait. Older bits
        // shift out of the unsigned value or are cut by the cast.
        bits = (bits << 6) | static_cast<uint32_t>(v);
        held += 6;
        if (held >= 8) {
            held -= 8;
            bytes.push_back(static_cast<uint8_t>(bits >> held));
        }
    }
    return bytes;
}

// The unpacked words of a double-byte table; empty when it cannot be unpacked.
const std::vector<uint16_t>& DoubleByteWords(size_t index)
{
    BaseState& state = baseState();
    std::vector<uint16_t>& words = state.doubleByteTables[index];
    if (state.doubleByteTried[index])
        return words;
    // Set before unpacking, so a table that fails is not tried again and its words stay empty,
    // which callers take as the sign of failure.
    state.doubleByteTried[index] = true;
    const DoubleBytePacked& packed = kDoubleByteTables[index];
    const std::vector<uint8_t> zipped = Base64Decode(std::string_view(packed.base64, packed.base64Length));
    std::vector<uint8_t> raw(packed.words * 2);
    // The unpacked size must match exactly, and the header must be complete because DoubleByte
    // indexes it without a bounds check.
    if (yqUncompress(zipped, raw) != static_cast<int64_t>(raw.size()) || packed.words < kDbcsHeaderWords)
        return words;
    words.resize(packed.words);
    // Words are stored low byte first: 0x34, 0x12 gives 0x1234.
    for (size_t i = 0; i < packed.words; ++i)
        words[i] = static_cast<uint16_t>(raw[2 * i] | (raw[2 * i + 1] << 8));
    return words;
}

size_t DoubleByte(std::string_view text, size_t index, std::span<char16_t> dest)
{
    Writer out(dest);
    const std::vector<uint16_t>& words = DoubleByteWords(index);
    if (words.empty())
        return out.Finish();
    for (size_t i = 0; i < text.size(); ++i) {
        const uint8_t b = AsByte(text[i]);
        if (b < 0x80) {
            if (!out.Put(b))
                break;
            continue;
        }
        // A nonzero entry is the finished character; zero means the byte may be a lead byte, which
        // the row entry decides.
        if (const uint16_t single = words[kDbcsSingleAt + b]) {
            if (!out.Put(single))
                break;
            continue;
        }
        // The row entry is the index in words where the characters of this lead byte start.
        const size_t row = words[kDbcsRowAt + b];
        if (row == 0)
            continue; // neither a single byte nor a lead byte: dropped
        // A lead byte with no trail byte after it ends the text and writes nothing.
        if (i + 1 >= text.size())
            break;
        const uint8_t trail = AsByte(text[++i]);
        // One word packs the valid trail bytes, lowest in the low byte and highest in the high
        // byte: 0xFE40 allows 0x40 to 0xFE, and trail 0x42 then reads words[row + 2].
        const uint8_t lo = static_cast<uint8_t>(words[kDbcsRangeAt + b] & 0xFF);
        const uint8_t hi = static_cast<uint8_t>(words[kDbcsRangeAt + b] >> 8);
        uint16_t value = 0;
        if (trail >= lo && trail <= hi && row + (trail - lo) < words.size())
            value = words[row + (trail - lo)];
        if (value == 0 || !out.Put(value))
            break; // a pair the code page lacks ends the text
    }
    return out.Finish();
}

} // namespace

size_t yqMultiByteToWide(std::string_view text, int32_t table, std::span<char16_t> dest)
{
    text = UpToZero(text);
    if (table == kTableAnsi)
        return yqAnsiToWide(text, dest);
    if (table == kTableHebrewKeys)
        return HebrewKeys(text, dest);
    for (const SingleByteTable& t : kSingleByteTables)
        if (t.number == table)
            return SingleByte(text, t, dest);
    for (size_t i = 0; i < kDoubleByteTables.size(); ++i)
        if (kDoubleByteTables[i].number == table)
            return DoubleByte(text, i, dest);
    // An unknown table still terminates a non-empty dest, so the caller gets an empty string and
    // 0.
    return Writer(dest).Finish();
}
