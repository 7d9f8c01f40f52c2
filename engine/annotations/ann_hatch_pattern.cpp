// Hatch patterns: reading a named pattern from a pattern file, parsing and writing definition
// texts.
#include "engine/annotations/ann_hatch_pattern.h"

#include "engine/base/yqcfile.h"
#include "engine/base/yqformat.h"
#include "engine/base/yqpath.h"
#include "engine/runtime/api_state.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

namespace {

// A definition line or a collected pattern counts only when it is longer than this.
inline constexpr size_t kPatternMinUnits = 3;
inline constexpr double kRadiansPerDegree = 3.14159265358979323846 / 180.0;

bool IsLineEnd(char16_t c)
{
    return c == u'\r' || c == u'\n';
}

// The next piece of a line of the file (at most kHatchFileLineUnits characters, its line end
// included when it fits), read as 8-bit characters; false at the end of the file.
bool ReadPiece(std::FILE* file, std::u16string& piece)
{
    piece.clear();
    while (piece.size() < kHatchFileLineUnits) {
        const int c = std::fgetc(file);
        if (c == EOF)
            break;
        piece.push_back(static_cast<char16_t>(static_cast<unsigned char>(c)));
        if (c == '\n')
            break;
    }
    // False only when nothing at all was read, so a last line without a line end is still
    // delivered, and callers may read piece[0] unchecked.
    return !piece.empty();
}

// A header "*NAME,description" names `name` when NAME equals the name up to its first ','.
bool HeaderMatches(std::u16string_view header, std::u16string_view name)
{
    while (!header.empty() && IsLineEnd(header.back()))
        header.remove_suffix(1);
    const size_t comma = header.find(u',');
    // A header without a comma matches no name.
    if (comma == std::u16string_view::npos)
        return false;
    // Position 0 is the '*', which the caller has checked. "*BRICK,Brick wall" matches "BRICK" and
    // also "BRICK,Brick wall", since the name is cut at its comma as well. Case and spaces must
    // agree.
    return header.substr(1, comma - 1) == name.substr(0, name.find(u','));
}

// One field of a definition line: a decimal real after leading white space, or 0.
double ParseField(std::u16string_view field)
{
    std::string narrow;
    for (const char16_t c : field) {
        // from_chars accepts neither leading white space nor a '+', so both are passed over by
        // hand.
        if (narrow.empty() && (c == u' ' || c == u'\t'))
            continue;
        if (c > 0x7f)
            break;
        narrow.push_back(static_cast<char>(c));
    }
    const char* begin = narrow.data();
    if (!narrow.empty() && narrow[0] == '+')
        ++begin;
    double value = 0.0;
    const auto result = std::from_chars(begin, narrow.data() + narrow.size(), value);
    // Text after the number is ignored, so "1.5x" gives 1.5. No number, one out of range or one
    // that is not finite gives 0.
    return result.ec == std::errc() && std::isfinite(value) ? value : 0.0;
}

// The first five fields are angle in degrees, origin x and y, offset x and y; the rest are dashes.
// "45, 0,0, 0,0.5" gives an angle of about 0.7854, an offset y of 0.5 and no dashes. Missing
// fields stay 0.
ZvHatchLineDef ParseLine(std::u16string_view line)
{
    std::array<double, 5> head{};
    ZvHatchLineDef def;
    size_t field = 0;
    size_t start = 0;
    while (start <= line.size()) {
        const size_t comma = std::min(line.find(u',', start), line.size());
        const std::u16string_view text = line.substr(start, comma - start);
        start = comma + 1;
        // An empty field is skipped without taking a place, while one holding just a space counts
        // as 0.
        if (text.empty())
            continue;
        const double value = ParseField(text);
        if (field < head.size())
            head[field] = value;
        else if (field < head.size() + kHatchTextDashes)
            def.dashes[def.dashCount++] = value;
        ++field;
    }
    def.angle = head[0] * kRadiansPerDegree;
    def.originX = head[1];
    def.originY = head[2];
    def.offsetX = head[3];
    def.offsetY = head[4];
    // Comes last, as it sums the dashes stored above.
    def.ComputeLength();
    return def;
}

std::u16string Number(double value)
{
    return yqFormatRealTrim(value, kFormatMaxDecimals);
}

} // namespace

void ZvHatchLineDef::ComputeLength()
{
    length = 0.0;
    // Gaps are negative and count by their size: 0.5 and -0.25 make a length of 0.75. The limit
    // keeps a dashCount above the slots from reading past the array.
    for (size_t i = 0; i < std::min<size_t>(dashCount, kHatchDashSlots); ++i)
        length += std::abs(dashes[i]);
}

namespace {

// A file of the engine's folder; '/' separates on every system.
std::u16string EngineFile(std::u16string_view fileName)
{
    std::u16string file(apiState().apiEngineFolder.data());
    // Adds a separator only when the folder lacks one; an empty folder leaves the bare file name.
    if (!file.empty() && !yqIsPathSeparator(file.back()))
        file += u'/';
    return file + std::u16string(fileName);
}

} // namespace

std::u16string annHatchDefaultPatternFile()
{
    return EngineFile(kHatchDefaultFile);
}

namespace {

YqCFile OpenPatternFile(std::u16string_view path)
{
    // A path without a folder part is looked for in the engine's folder; others are opened as
    // given.
    const std::u16string file = yqFileDir(path, false).empty() ? EngineFile(path) : std::u16string(path);
    return yqOpenCFile(file, false);
}

// Past the rest of a line whose first piece filled the piece without reaching its line end.
void SkipRestOfLine(std::FILE* file, const std::u16string& piece)
{
    // A piece ending in a line feed is a complete line; reading on would swallow the following
    // one.
    if (piece.empty() || piece.back() == u'\n')
        return;
    for (int c = std::fgetc(file); c != EOF && c != '\n'; c = std::fgetc(file)) {
    }
}

} // namespace

// The caller gets the stored string itself and can assign to it. Empty means that no file was
// chosen, and annHatchChoiceFile then gives the default one.
std::u16string& annHatchCurrentFile()
{
    static std::u16string current;
    return current;
}

std::u16string annHatchChoiceFile()
{
    return annHatchCurrentFile().empty() ? annHatchDefaultPatternFile() : annHatchCurrentFile();
}

// Gives each header without its '*' and line end but with its description. Reads from the current
// position of the file and leaves closing it to the caller.
std::vector<std::u16string> annHatchPatternHeadersOf(std::FILE* file)
{
    std::vector<std::u16string> headers;
    if (!file)
        return headers;
    std::u16string piece;
    while (ReadPiece(file, piece)) {
        if (piece[0] == u'*') {
            std::u16string_view header(piece);
            while (!header.empty() && IsLineEnd(header.back()))
                header.remove_suffix(1);
            headers.emplace_back(header.substr(1));
        }
        // Without this, the rest of an overlong line would be read as a new line and a '*' at its
        // start taken for a header.
        SkipRestOfLine(file, piece);
    }
    return headers;
}

std::vector<std::u16string> annHatchPatternHeaders(std::u16string_view path)
{
    const YqCFile handle = OpenPatternFile(path);
    return handle ? annHatchPatternHeadersOf(handle.get()) : std::vector<std::u16string>{};
}

// Collects the definition lines below the matching header, line ends included, so that
// annHatchParseText can split them again. The header itself is not part of the buffer.
bool annHatchReadPatternOf(std::FILE* file, std::u16string_view name, std::u16string& buffer)
{
    buffer.clear();
    if (!file)
        return false;
    bool collecting = false;
    std::u16string line;
    while (ReadPiece(file, line)) {
        // Tested before anything else, so a comment line between the definition lines does not end
        // the pattern.
        if (line[0] == u';')
            continue;
        if (!collecting) {
            collecting = line[0] == u'*' && HeaderMatches(line, name);
            continue;
        }
        // The next header or an empty line ends the pattern.
        if (line[0] == u'*' || IsLineEnd(line[0]))
            break;
        // A line that would not fit ends the reading; the lines collected before it are kept
        // whole.
        if (buffer.size() + line.size() > kHatchPatternUnits)
            break;
        buffer += line;
    }
    return buffer.size() > kPatternMinUnits;
}

bool entHatchReadPattern(std::u16string_view path, std::u16string_view name, std::u16string& buffer)
{
    buffer.clear();
    const YqCFile handle = OpenPatternFile(path);
    return handle && annHatchReadPatternOf(handle.get(), name, buffer);
}

std::vector<ZvHatchLineDef> annHatchParseText(std::u16string_view text)
{
    std::vector<std::u16string_view> lines;
    size_t longLines = 0;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = start;
        while (end < text.size() && !IsLineEnd(text[end]))
            ++end;
        // A line end of "\r\n" leaves an empty run between its two characters, which is passed
        // over here.
        if (end > start) {
            lines.push_back(text.substr(start, end - start));
            if (end - start > kPatternMinUnits)
                ++longLines;
        }
        start = end + 1;
    }
    // The number of definitions is limited by the lines of more than kPatternMinUnits units and by
    // kHatchTextLinesMax. With no such line the result is empty.
    const size_t count = std::min(longLines, kHatchTextLinesMax);
    std::vector<ZvHatchLineDef> defs;
    defs.reserve(count);
    for (size_t i = 0; i < lines.size() && defs.size() < count; ++i)
        defs.push_back(ParseLine(lines[i]));
    return defs;
}

// The largest offset or dash by absolute value, origins left out: "45, 0,0, 0,0.5" gives 0.5. No
// lines give 0, at which annHatchGuardScale leaves the scale alone.
double annHatchPatternSize(std::span<const ZvHatchLineDef> lines)
{
    double size = 0.0;
    for (const ZvHatchLineDef& line : lines) {
        size = std::max({size, std::abs(line.offsetX), std::abs(line.offsetY)});
        for (size_t i = 0; i < std::min<size_t>(line.dashCount, kHatchDashSlots); ++i)
            size = std::max(size, std::abs(line.dashes[i]));
    }
    return size;
}

// Writes the layout annHatchParseText reads, with the angle turned back into degrees. The spaces
// after commas do no harm there, as ParseField skips them.
bool annHatchPatternText(std::span<const ZvHatchLineDef> lines, std::u16string& out)
{
    out.clear();
    for (const ZvHatchLineDef& line : lines) {
        std::u16string text = Number(line.angle * kHatchDegreesPerRadian) + u", " + Number(line.originX) + u"," +
                              Number(line.originY) + u", " + Number(line.offsetX) + u"," + Number(line.offsetY);
        const size_t dashes = std::min<size_t>(line.dashCount, kHatchDashSlots);
        for (size_t i = 0; i < dashes; ++i)
            text += (i == 0 ? u",  " : u",") + Number(line.dashes[i]);
        // Counts the line feed that will join this line to the earlier ones; the first line has
        // none.
        const size_t joined = out.size() + (out.empty() ? 0 : 1) + text.size();
        // The text must stay below the limit. On false, out keeps the lines that did fit, so the
        // caller has to look at the result before using it.
        if (joined >= kHatchPatternTextUnits)
            return false;
        if (!out.empty())
            out += u'\n';
        out += text;
    }
    return true;
}
