// Hatch patterns: the pattern line record, the pattern-file reader, the definition-text parser
// and writer, and the pattern size the scale guard divides by.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Dash slots of a pattern line; a definition text fills at most six of them.
inline constexpr size_t kHatchDashSlots = 8;
inline constexpr size_t kHatchTextDashes = 6;
// Pattern lines from a definition text, and through PatLine.
inline constexpr size_t kHatchTextLinesMax = 300;
inline constexpr size_t kHatchPatLinesMax = 100;
// The reader's buffer: 64,000 bytes of UTF-16 units.
inline constexpr size_t kHatchPatternUnits = 32000;
// A pattern file is read in pieces of at most this many characters.
inline constexpr size_t kHatchFileLineUnits = 254;
// The written definition text stays below the shared text result's size.
inline constexpr size_t kHatchPatternTextUnits = 8192;
// Degrees of a radian, as the definition text writes angles.
inline constexpr double kHatchDegreesPerRadian = 57.29577951308232;
inline constexpr char16_t kHatchDefaultFile[] = u"hatches.pat";

// One pattern line: a family of parallel, possibly dashed lines.
struct ZvHatchLineDef {
    double angle = 0.0; // radians
    double originX = 0.0;
    double originY = 0.0;
    double offsetX = 0.0; // dash shift from one line of the family to the next
    double offsetY = 0.0; // distance between neighbouring lines
    uint16_t dashCount = 0;
    // Positive a dash, negative a gap, 0 a dot.
    std::array<double, kHatchDashSlots> dashes{};
    double length = 0.0; // the sum of the absolute dash lengths

    // Sums the used dash lengths into length.
    void ComputeLength();
    bool operator==(const ZvHatchLineDef&) const = default;
};

// Collects the lines of the pattern named `name` (case kept) from the pattern file into buffer,
// each with its line end; a bare file name is looked for in the engine's folder. True when more
// than 3 characters were collected. Lines that would pass the buffer's kHatchPatternUnits are
// left out.
bool entHatchReadPattern(std::u16string_view path, std::u16string_view name, std::u16string& buffer);
// The path of the engine's default pattern file.
std::u16string annHatchDefaultPatternFile();
// The engine-wide pattern file the hatch dialogs list and every later hatch and pattern choice
// reads: set by the engine's start (empty when its folder has no default file) and by the dialogs
// when the user picks another; never saved.
std::u16string& annHatchCurrentFile();
// The file a pattern named in a property is read from: the current pattern file, else the default.
std::u16string annHatchChoiceFile();

// The header lines of a pattern file, in file order: each line that begins with '*', without that
// '*' and its line end. A line longer than kHatchFileLineUnits characters gives one header cut to
// them; the rest of that line is skipped. None when the file cannot be opened (a bare file name
// is looked for in the engine's folder).
std::vector<std::u16string> annHatchPatternHeaders(std::u16string_view path);
std::vector<std::u16string> annHatchPatternHeadersOf(std::FILE* file);
// The pattern lines named `name` read from an open pattern file, as entHatchReadPattern does.
bool annHatchReadPatternOf(std::FILE* file, std::u16string_view name, std::u16string& buffer);

// The pattern lines of a definition text, at most kHatchTextLinesMax.
std::vector<ZvHatchLineDef> annHatchParseText(std::u16string_view text);
// The largest |offset| or |dash length| of the lines; 0 without lines.
double annHatchPatternSize(std::span<const ZvHatchLineDef> lines);
// The lines as definition text (eight decimals, trailing zeros trimmed); false when the text
// would reach kHatchPatternTextUnits, with the lines written before kept in out.
bool annHatchPatternText(std::span<const ZvHatchLineDef> lines, std::u16string& out);
