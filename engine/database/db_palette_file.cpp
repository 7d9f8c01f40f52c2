// The colour palette file's writer and reader.
#include "engine/database/db_palette_file.h"

#include "engine/base/yqcfile.h"
#include "engine/base/yqfileutil.h"
#include "engine/database/db_state.h"
#include "support/files/zv_replace_file.h"

#include <cstdio>
#include <limits>
#include <optional>
#include <string_view>
#include <vector>

namespace {

// Turns a palette into lines of text and back, and moves it between a file and the palette in the
// database state. Saving builds the whole text before the file is replaced. Loading collects a
// bounded number of bytes, splits them at line feeds and hands each line to TakeLine, which draws
// four integers from it with TakeInt. Indexes 0 and 7 are written as fixed text and refused on
// reading. A line that does not fit is passed over and does not make the load fail.
constexpr size_t kForegroundIndex = 7;

// "%3d": right-aligned in three places.
std::string Padded(int value)
{
    std::string text = std::to_string(value);
    return text.size() < 3 ? std::string(3 - text.size(), ' ') + text : text;
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

// A decimal integer after blanks: its value held within int32 (enough to tell an index) and its
// exact value modulo 256; none when no digit follows the blanks and the sign.
struct ReadInt {
    int64_t held;
    uint32_t low;
};
// On success the text is cut just behind the last digit, where the next call goes on; on failure
// it is left untouched.
std::optional<ReadInt> TakeInt(std::string_view& text)
{
    size_t i = 0;
    while (i < text.size() && IsBlank(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        negative = text[i++] == '-';
    const size_t digits = i;
    int64_t held = 0;
    uint32_t low = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        const int digit = text[i] - '0';
        // Held at 2147483648, one above the int32 maximum, so a long run of digits cannot overflow
        // and still counts as out of range.
        held = std::min<int64_t>(held * 10 + digit, int64_t{std::numeric_limits<int32_t>::max()} + 1);
        // Dropping the higher bits at each digit keeps the value exact modulo 256: 300 gives 44.
        low = (low * 10 + static_cast<uint32_t>(digit)) & 0xFFu;
    }
    if (i == digits)
        return std::nullopt;
    text.remove_prefix(i);
    // The outer mask matters for zero, where 0x100 - 0 would be 256; -1 gives 255.
    return ReadInt{negative ? -held : held, negative ? (0x100u - low) & 0xFFu : low};
}

bool TakeLine(std::string_view line, DbPalette& palette)
{
    std::optional<ReadInt> values[4];
    for (std::optional<ReadInt>& v : values)
        if (!(v = TakeInt(line)))
            return false;
    const int64_t index = values[0]->held;
    // Tests the held value, not the low one: 257 is 1 modulo 256 and would otherwise overwrite
    // entry 1.
    if (index < 1 || index >= static_cast<int64_t>(kDbPaletteSize) || index == static_cast<int64_t>(kForegroundIndex))
        return false;
    palette[static_cast<size_t>(index)] = dbRgb(values[1]->low, values[2]->low, values[3]->low);
    return true;
}

} // namespace

std::string dbPaletteFileText(const DbPalette& palette)
{
    std::string text;
    for (size_t i = 0; i < kDbPaletteSize; ++i) {
        if (i == 0) {
            text += "  0   0   0   0 ByBlock\r\n";
        } else if (i == kForegroundIndex) {
            text += "  0   0   0   0 Foreground\r\n";
        } else {
            // Red sits in the lowest byte, then green, then blue.
            const uint32_t c = palette[i];
            const int index = static_cast<int>(i);
            text += Padded(index) + ' ' + Padded(static_cast<int>(c & 0xFF)) + ' ' +
                    Padded(static_cast<int>((c >> 8) & 0xFF)) + ' ' + Padded(static_cast<int>((c >> 16) & 0xFF)) +
                    ' ' + std::to_string(index) + "\r\n";
        }
    }
    return text;
}

size_t dbPaletteFileRead(std::span<const uint8_t> bytes, DbPalette& palette)
{
    std::string_view rest(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    size_t taken = 0;
    // Skipped lines count towards the limit as well.
    for (size_t line = 0; line < kDbPaletteFileLines && !rest.empty(); ++line) {
        const size_t end = rest.find('\n');
        if (end == std::string_view::npos)
            break; // the last line has no line feed
        const std::string_view text = rest.substr(0, end);
        rest.remove_prefix(end + 1);
        // The 1 stands for the line feed already cut off, so at most 308 bytes may precede it.
        if (text.size() + 1 <= kDbPaletteLineBytes && TakeLine(text, palette))
            ++taken;
    }
    return taken;
}

bool dbPaletteSave(std::u16string_view path)
{
    const std::string text = dbPaletteFileText(dbState().palette);
    return zvReplaceFile(std::filesystem::path(std::u16string(path)), text).empty();
}

bool dbPaletteLoad(std::u16string_view path)
{
    if (path == kDbPaletteDefaultName) {
        dbPaletteSetDefault();
        return true;
    }
    YqCFile file = yqOpenCFile(path, false);
    if (!file)
        return false;
    // No more than the lines the reader takes.
    std::vector<uint8_t> bytes;
    // This comes to 316416 bytes; the last chunk may go past it by less than its own size.
    const size_t most = kDbPaletteFileLines * kDbPaletteLineBytes * 4;
    uint8_t chunk[4096];
    size_t got = 0;
    while (bytes.size() < most && (got = std::fread(chunk, 1, sizeof chunk, file.get())) > 0)
        bytes.insert(bytes.end(), chunk, chunk + got);
    // fread returns 0 both at the end and on an error, and only ferror tells them apart.
    if (std::ferror(file.get()))
        return false;
    // Starts from the current palette, so entries the file does not give keep their colours.
    DbPalette palette = dbState().palette;
    dbPaletteFileRead(bytes, palette);
    dbState().palette = palette;
    return true;
}
