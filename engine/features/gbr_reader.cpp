// Reading Gerber files: blocks collected in bounded buffers, parameter blocks (FS, MO, IN, LN, LP,
// AD, AM) and data blocks (G, D, X, Y, I, J fields) interpreted straight from them.
#include "engine/features/gbr_reader.h"

#include "engine/base/yqcfile.h"
#include "engine/base/yqenglish.h"
#include "engine/base/yqlang.h"
#include "engine/base/yqprintf.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <tuple>
#include <vector>

namespace {

// Millimetres in an inch: lengths from inch files are multiplied by this, so the image holds
// millimetres whatever the file's unit.
constexpr double kInch = 25.4;

// One byte becomes one code unit. The step through unsigned char keeps byte 0xE9 at U+00E9; a
// signed char would be extended to 0xFFE9.
std::u16string Widen(std::string_view bytes)
{
    std::u16string out;
    out.reserve(bytes.size());
    for (const char c : bytes)
        out.push_back(static_cast<char16_t>(static_cast<unsigned char>(c)));
    return out;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The character at a position counted from 1; '0' past the end, so that a short block reads as
// zero digits rather than past its text.
char At(std::string_view block, size_t position) { return position <= block.size() ? block[position - 1] : '0'; }

// The text after the command up to the first '*'.
std::string_view RestToStar(std::string_view block, size_t skip)
{
    // A block no longer than the command gives empty text; text without a '*' is returned whole.
    if (block.size() <= skip)
        return {};
    const std::string_view rest = block.substr(skip);
    return rest.substr(0, rest.find('*'));
}

// Spaces and plus signs are skipped first because from_chars accepts neither. Parsing stops at the
// first character that cannot belong to the number, so "3Y2" gives 3. Unreadable, out-of-range and
// non-finite text gives 0, and the rest is held within the coordinate limit.
double DecimalText(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '+'))
        text.remove_prefix(1);
    double value = 0.0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || !std::isfinite(value))
        return 0.0;
    return std::clamp(value, -kGbrCoordLimit, kGbrCoordLimit);
}

// Digits into 64 bits, held at the largest value instead of overflowing.
void AddDigit(uint64_t& value, char digit)
{
    const uint64_t d = static_cast<uint64_t>(digit - '0');
    constexpr uint64_t kMax = std::numeric_limits<uint64_t>::max();
    // The test comes before the multiplication, so nothing wraps. Once the largest value is
    // reached, further digits leave it there.
    value = value > (kMax - d) / 10 ? kMax : value * 10 + d;
}

double Divisor(int32_t decimals) { return std::pow(10.0, decimals); }

// The characters are taken by fixed position, counted from 1. "FSLAX24Y24*" has L at 3, A at 4,
// the X digits 2 and 4 at 6 and 7, and the Y digits at 9 and 10. Four decimals give a divisor of
// 10000.
void ParseFormat(std::string_view block, GbrFormat& f)
{
    f.leadingOmitted = At(block, 3) == 'L';
    f.absolute = At(block, 4) == 'A';
    f.xInteger = At(block, 6) - '0';
    f.xDecimals = At(block, 7) - '0';
    f.yInteger = At(block, 9) - '0';
    f.yDecimals = At(block, 10) - '0';
    f.xDivisor = Divisor(f.xDecimals);
    f.yDivisor = Divisor(f.yDecimals);
}

// Adjacent level commands share one level: "LPD*LNTOP*" makes a single dark level named TOP. The
// level is closed by any data block and by parameter commands that do not start with L, so the
// next LP or LN after drawing starts a new one.
void OpenLevel(CGbrImage& image)
{
    if (image.levelOpen)
        return;
    image.AddLevel();
    image.currentLevel = static_cast<int32_t>(image.levels.size()) - 1;
    image.levelOpen = true;
}

// Reads the number, then decides between a standard shape and a macro by a comma one character
// after the number. "ADD10C,0.05X0.02*" gives code 10, a circle and the modifiers 0.05 and 0.02;
// "ADD12DONUT*" has no comma there, so DONUT is looked up as a macro.
bool ParseAperture(std::string_view block, CGbrImage& image)
{
    uint64_t dcode = 0;
    size_t k = 3; // after "ADD"
    while (k < block.size() && IsDigit(block[k]))
        AddDigit(dcode, block[k++]);
    CAperture& ap = image.AddAperture(dcode);
    if (k + 1 < block.size() && block[k + 1] == ',') {
        switch (block[k]) {
        case 'C': ap.kind = kGbrApCircle; break;
        case 'R': ap.kind = kGbrApRectangle; break;
        case 'O': ap.kind = kGbrApOval; break;
        case 'P': ap.kind = kGbrApPolygon; break;
        default: ap.kind = kGbrApUnknown; break;
        }
        std::string_view rest = block.substr(k + 2);
        rest = rest.substr(0, rest.find('*'));
        while (!rest.empty()) {
            const size_t x = rest.find('X');
            // Modifiers past the array's size are passed over without failing the block.
            if (static_cast<size_t>(ap.modifierCount) < kGbrModifiersMax)
                ap.modifiers[static_cast<size_t>(ap.modifierCount++)] = DecimalText(rest.substr(0, x));
            if (x == std::string_view::npos)
                break;
            rest.remove_prefix(x + 1);
        }
    } else {
        ap.kind = kGbrApMacro;
        ap.macro = image.FindMacro(RestToStar(block, k));
        // A macro has to be defined before the aperture that uses it. An unknown name fails the
        // block, and with it the load.
        if (!ap.macro)
            return false;
        // Macro parts the viewer cannot show do not stop the load; they are noted on the image,
        // and CGbrLayerSet::Load shows the note text at the end.
        const GbrMacroGaps gaps = gbrMacroGaps(*ap.macro);
        if (gaps.primitives)
            image.Note(GbrNote::MacroPrimitive);
        if (gaps.variables)
            image.Note(GbrNote::MacroExpression);
    }
    // An unknown standard shape is accepted without an outline. For the others the outline is
    // scaled by the unit in force now, so the unit command has to come before the apertures.
    return ap.kind == kGbrApUnknown || ap.BuildOutline(image.format.inch ? kInch : 1.0);
}

bool ParseMacro(std::string_view block, CGbrImage& image)
{
    // The caller has matched "AM", so a '*' is found at index 2 or later and star - 2 is the
    // length of the name. In "AMDONUT*1,1,0.5,0,0*" the star is at 7, the name has 5 characters,
    // and the statements are "1,1,0.5,0,0*".
    const size_t star = block.find('*');
    if (star == std::string_view::npos || star - 2 >= kGbrMacroNameMax)
        return false;
    CAperMacro& macro = image.AddMacro(block.substr(2, star - 2));
    // Whole statements are kept; a last statement without its '*' fails the block.
    const std::string_view statements = block.substr(star + 1);
    const size_t last = statements.rfind('*');
    macro.statements.assign(statements.substr(0, last == std::string_view::npos ? 0 : last + 1));
    return macro.statements.size() == statements.size();
}

// The value of a letter's field in a parameter block ("SRX3Y2I5.0J4.0*": X 3), or the default
// when the letter is missing.
double ParamField(std::string_view block, char letter, double absent)
{
    // The two command letters are cut off first, so that they are not taken for field letters. The
    // first match wins, and the number ends where the next letter begins.
    const std::string_view fields = RestToStar(block, 2);
    for (size_t k = 0; k < fields.size(); ++k)
        if (fields[k] == letter)
            return DecimalText(fields.substr(k + 1));
    return absent;
}

// A count that is missing, zero or negative becomes 1, so a bare "SR*" returns to a single copy.
// In an inch file "SRX3Y2I5.0J4.0*" gives 3 by 2 copies with steps of 127 and 101.6 millimetres.
void ParseRepeat(std::string_view block, CGbrImage& image)
{
    const double unit = image.format.inch ? kInch : 1.0;
    GbrRepeat next;
    next.countX = std::max<int64_t>(1, static_cast<int64_t>(ParamField(block, 'X', 1.0)));
    next.countY = std::max<int64_t>(1, static_cast<int64_t>(ParamField(block, 'Y', 1.0)));
    next.stepX = ParamField(block, 'I', 0.0) * unit;
    next.stepY = ParamField(block, 'J', 0.0) * unit;
    image.Repeat(next);
}

// The image transforms the viewer does not apply: noted when they change anything.
void NoteTransform(std::string_view command, std::string_view block, CGbrImage& image)
{
    // The default passed for a missing letter is the neutral value of its command, 0 for offsets
    // and mirroring and 1 for scaling, so "SFA1B1*" leaves no note while "OFA0.5*" does. A command
    // not listed here passes without effect.
    bool changes = false;
    if (command == "OF" || command == "MI")
        changes = ParamField(block, 'A', 0.0) != 0.0 || ParamField(block, 'B', 0.0) != 0.0;
    else if (command == "SF")
        changes = ParamField(block, 'A', 1.0) != 1.0 || ParamField(block, 'B', 1.0) != 1.0;
    else if (command == "IR" || command == "LR")
        changes = DecimalText(RestToStar(block, 2)) != 0.0;
    else if (command == "LS")
        changes = DecimalText(RestToStar(block, 2)) != 1.0;
    else if (command == "AS")
        changes = RestToStar(block, 2) != "AXBY";
    else if (command == "LM")
        changes = RestToStar(block, 2) != "N";
    else if (command == "IJ" || command == "KO")
        changes = true;
    if (changes)
        image.Note(GbrNote::ImageTransform);
}

// The fields of a data block.
struct GbrFields {
    // These number the slots of the three parallel arrays; kCount serves ParseCoords as "no
    // field".
    static constexpr size_t kG = 0, kD = 1, kX = 2, kY = 3, kI = 4, kJ = 5, kCount = 6;
    std::array<uint64_t, kCount> value{};
    std::array<bool, kCount> present{};
    std::array<bool, kCount> negative{};

    // Turns the bare digits into millimetres: 15000 with a divisor of 10000 is 1.5, and in an inch
    // file 38.1. The result is held within the coordinate limit, and a non-finite one becomes 0.
    double Coord(size_t field, double divisor, bool inch) const
    {
        double v = static_cast<double>(value[field]) / divisor;
        if (negative[field])
            v = -v;
        if (inch)
            v *= kInch;
        return std::isfinite(v) ? std::clamp(v, -kGbrCoordLimit, kGbrCoordLimit) : 0.0;
    }
    // Held at the largest 32-bit value so that a long run of digits still fits lastG.
    int64_t Code(size_t field) const
    {
        return static_cast<int64_t>(std::min<uint64_t>(value[field], std::numeric_limits<int32_t>::max()));
    }
};

// A letter opens a field and the digits after it fill that field: "G01X100Y-250D02" gives G 1, X
// 100, Y -250 and D 2. A repeated letter starts its field again, so the last one counts. A field
// becomes present with its first digit, so a bare letter is treated as missing.
GbrFields ParseCoords(std::string_view block)
{
    GbrFields f;
    size_t field = GbrFields::kCount;
    for (const char c : block) {
        size_t next = GbrFields::kCount;
        switch (c) {
        case 'G': next = GbrFields::kG; break;
        case 'D': next = GbrFields::kD; break;
        case 'X': next = GbrFields::kX; break;
        case 'Y': next = GbrFields::kY; break;
        case 'I': next = GbrFields::kI; break;
        case 'J': next = GbrFields::kJ; break;
        default: break;
        }
        if (next != GbrFields::kCount) {
            field = next;
            f.value[field] = 0;
            f.negative[field] = false;
            f.present[field] = false;
        } else if (field == GbrFields::kCount) {
            continue;
        } else if (c == '-') {
            f.negative[field] = true;
        } else if (IsDigit(c)) {
            AddDigit(f.value[field], c);
            f.present[field] = true;
        }
    }
    return f;
}

} // namespace

namespace {

// One command of a parameter block, with its '*'.
bool ParseCommand(std::string_view block, CGbrImage& image)
{
    // Any command not starting with L ends the run of level commands, so a later LP or LN gets a
    // level of its own.
    if (block.empty() || block.front() != 'L')
        image.levelOpen = false;
    const std::string_view command = block.substr(0, 2);
    if (command == "FS") {
        ParseFormat(block, image.format);
    } else if (command == "MO") {
        // Any unit but inches is read as millimetres. Values already converted are not touched, so
        // the command applies to what follows it.
        image.format.inch = block.substr(0, 4) == "MOIN";
    } else if (command == "IN") {
        image.imageName = std::string(RestToStar(block, 2).substr(0, kGbrNameUnits));
    } else if (command == "LN") {
        OpenLevel(image);
        image.levels[static_cast<size_t>(image.currentLevel)].name =
            std::string(RestToStar(block, 2).substr(0, kGbrNameUnits));
    } else if (command == "LP") {
        // The level must exist before its polarity is set, because currentLevel indexes the list.
        OpenLevel(image);
        image.levels[static_cast<size_t>(image.currentLevel)].dark = At(block, 3) == 'D';
    } else if (command == "AD") {
        // Apertures and macros are the two commands that can fail a block; the rest return true.
        return ParseAperture(block, image);
    } else if (command == "AM") {
        return ParseMacro(block, image);
    } else if (command == "IP") {
        image.negative = block.substr(0, 5) == "IPNEG";
    } else if (command == "SR") {
        ParseRepeat(block, image);
    } else {
        NoteTransform(command, block, image);
    }
    return true;
}

} // namespace

bool gbrParseParam(std::string_view block, CGbrImage& image)
{
    // An empty block still goes through ParseCommand, which closes the open level.
    if (block.empty())
        return ParseCommand(block, image);
    // Every command of the block up to its '*' (a format and a unit often share one block); a
    // macro's statements fill the rest of its block.
    while (!block.empty()) {
        // "FSLAX24Y24*MOIN*" is handled as two commands, each with its '*'. Text without a '*' is
        // taken whole, so each turn removes at least one character and the loop ends.
        const size_t star = block.starts_with("AM") ? std::string_view::npos : block.find('*');
        const std::string_view command = block.substr(0, star == std::string_view::npos ? star : star + 1);
        if (!ParseCommand(command, image))
            return false;
        block.remove_prefix(command.size());
    }
    return true;
}

// Works in a fixed order: position, G code, D code, operation. The G code has to come before the
// operation because a block such as "G02X10Y10I5J0D01" draws in the mode it sets itself.
void gbrParseData(std::string_view block, CGbrImage& image)
{
    image.levelOpen = false;
    if (block.substr(0, 3) == "G04")
        return;
    const GbrFields f = ParseCoords(block);
    const GbrFormat& fmt = image.format;
    // Starts from the current point, so an axis missing from the block keeps its last value: at
    // (10, 5) in absolute mode an X of 20 aims at (20, 5). This is a working copy; the image's
    // point is left alone until an operation runs.
    CGePoint p = image.point;
    for (const auto& [field, divisor, target] :
         {std::tuple{GbrFields::kX, fmt.xDivisor, &CGePoint::x}, std::tuple{GbrFields::kY, fmt.yDivisor, &CGePoint::y}}) {
        if (!f.present[field])
            continue;
        const double v = f.Coord(field, divisor, fmt.inch);
        // Incremental coordinates are added to the current point, and the sum is held within the
        // limit so that many steps cannot run away.
        p.*target = fmt.absolute ? v : std::clamp(p.*target + v, -kGbrCoordLimit, kGbrCoordLimit);
    }
    if (f.present[GbrFields::kG]) {
        const int64_t g = f.Code(GbrFields::kG);
        image.lastG = static_cast<int32_t>(g);
        switch (g) {
        case 1: image.interpolation = kGbrLinear; break;
        case 2: image.interpolation = kGbrClockwise; break;
        case 3: image.interpolation = kGbrCounterClockwise; break;
        case 36: image.RegionBegin(); break;
        case 37: image.RegionEnd(); break;
        case 74:
            image.singleQuadrant = true;
            image.quadrantSet = true;
            break;
        case 75:
            image.singleQuadrant = false;
            image.quadrantSet = true;
            break;
        case 85: image.interpolation = kGbrFlashMode; break;
        default: break;
        }
    }
    if (f.present[GbrFields::kD]) {
        const uint64_t d = f.value[GbrFields::kD];
        // Codes from 10 up select an aperture. The operation is cleared as well, so coordinates
        // that follow do nothing until a new D01, D02 or D03.
        if (d >= 10) {
            image.currentAperture = image.FindAperture(d);
            image.dOperation = 0;
            return;
        }
        // The operation stays in force for later blocks: after "X100D01*" a plain "X200*" draws
        // another line.
        image.dOperation = static_cast<int32_t>(d);
    }
    // A block of G codes alone repeats no operation (a G36 after a flash would flash again).
    if (!f.present[GbrFields::kD] && !f.present[GbrFields::kX] && !f.present[GbrFields::kY] &&
        !f.present[GbrFields::kI] && !f.present[GbrFields::kJ])
        return;
    const double i = f.present[GbrFields::kI] ? f.Coord(GbrFields::kI, fmt.xDivisor, fmt.inch) : 0.0;
    const double j = f.present[GbrFields::kJ] ? f.Coord(GbrFields::kJ, fmt.yDivisor, fmt.inch) : 0.0;
    switch (image.dOperation) {
    case 1:
        switch (image.interpolation) {
        case kGbrLinear: image.DrawLine(p); break;
        case kGbrClockwise: image.DrawArc(p, i, j, true); break;
        case kGbrCounterClockwise: image.DrawArc(p, i, j, false); break;
        case kGbrFlashMode:
            // The point is moved first because FlashCurrent takes no position of its own.
            image.point = p;
            image.FlashCurrent();
            break;
        default: break;
        }
        break;
    case 2: image.MoveTo(p); break;
    case 3: image.FlashAt(p); break;
    default: break;
    }
}

namespace {

// The block collector, fed the file in pieces. Reports how a piece ended.
enum class GbrFeed { More, Done, Failed };

// Keeps its state between calls of Feed, so a block may start in one piece of the file and end in
// the next. A '%' switches between parameter and data text, each with its own buffer and size
// bound, and finished blocks go to gbrParseParam or gbrParseData. It holds references to the image
// and the error text, which must outlive it.
class GbrBlockReader {
public:
    GbrBlockReader(CGbrImage& target, std::u16string& errorText) : image(target), error(errorText) {}

    // Before the first character: the range and the first step.
    bool Start(int64_t total)
    {
        // Without a callback there is no range to set and no cancelling.
        if (!image.progress)
            return true;
        image.progress(0, total);
        return !Cancelled();
    }

    // Bytes below 32 are dropped, so line breaks inside a block leave no trace. Parameter text is
    // appended in runs, while data text and '%' go through Take one character at a time.
    GbrFeed Feed(std::span<const uint8_t> bytes)
    {
        const uint8_t* p = bytes.data();
        const uint8_t* const end = p + bytes.size();
        while (p < end) {
            // The text of a parameter block up to its next '%' or control byte goes in at once.
            const uint8_t* run = p;
            while (inParam && run < end && *run >= 32 && *run != '%')
                ++run;
            // At least one byte is consumed each turn; a '%', a control byte or data text gives a
            // run of length zero.
            const size_t taken = std::max<size_t>(static_cast<size_t>(run - p), 1);
            if (run > p) {
                if (!AppendParam({reinterpret_cast<const char*>(p), taken}))
                    return GbrFeed::Failed;
            } else if (*p >= 32) {
                const GbrFeed fed = Take(static_cast<char>(*p));
                if (fed != GbrFeed::More)
                    return fed;
            }
            p += taken;
            // One step per byte, to match the range set from the file size, even where a whole run
            // was taken at once. A cancel is noticed at the next byte.
            for (size_t k = 0; k < taken; ++k)
                if (image.progress && Cancelled())
                    return GbrFeed::Failed;
        }
        return GbrFeed::More;
    }

private:
    GbrFeed Take(char c)
    {
        // A comment runs to its '*' whatever it holds ('%' too); its text is not kept.
        if (!inParam && data.starts_with(kComment)) {
            // The buffer stays at the three characters "G04" while the comment runs, so its length
            // cannot reach the data block limit.
            if (c == '*') {
                gbrParseData(data, image);
                data.clear();
            }
            return GbrFeed::More;
        }
        if (c == '%') {
            // A parameter block is parsed as a whole at its closing '%'. If that fails, the error
            // quotes the block's text.
            if (inParam && !gbrParseParam(param, image)) {
                error = yqLangFormat(u"GBR_BADPARAM", {u"s"}, {Widen(param)});
                return GbrFeed::Failed;
            }
            inParam = !inParam;
            param.clear();
        } else if (inParam) {
            if (!AppendParam({&c, 1}))
                return GbrFeed::Failed;
        } else if (c == '*') {
            // M02 ends the image, and whatever follows it in the file is not interpreted.
            if (data.starts_with("M02"))
                return GbrFeed::Done;
            gbrParseData(data, image);
            data.clear();
        } else {
            // A full buffer is refused before the character is added, so a file without any '*'
            // cannot make it grow without bound.
            if (data.size() >= kGbrDataBlockMax) {
                error = yqLangText(u"GBR_LONGDATA");
                return GbrFeed::Failed;
            }
            data.push_back(c);
        }
        return GbrFeed::More;
    }

    // Text of the parameter block, refused past the block's bound.
    bool AppendParam(std::string_view text)
    {
        if (param.size() + text.size() > kGbrParamBlockMax) {
            error = yqLangFormat(u"GBR_LONGPARAM", {u"u"}, {uint64_t{kGbrParamBlockMax}});
            return false;
        }
        param.append(text);
        return true;
    }

    // Asking also advances the progress by one step, so this must be called once per byte and with
    // a callback set. On a cancel the half-read image is emptied and the reader's text explains
    // the failure.
    bool Cancelled()
    {
        if (!image.progress(1, 0))
            return false;
        error = yqLangText(u"GBR_LOADCANCEL");
        image.Reset();
        return true;
    }

    static constexpr std::string_view kComment = "G04";

    CGbrImage& image;
    std::u16string& error;
    std::string param;
    std::string data;
    bool inParam = false;
};

// Blocks that cross the end of a chunk are joined by the reader's buffers, so the size does not
// affect the result.
constexpr size_t kGbrReadChunk = 1 << 16;

} // namespace

// Interprets bytes already in memory. Unlike gbrLoadFile it does not reset the image, so the
// caller passes an empty one. Input that stops without M02 is finished like input that has it.
bool gbrLoadBytes(std::span<const uint8_t> bytes, CGbrImage& image, std::u16string& error)
{
    error.clear();
    GbrBlockReader reader(image, error);
    if (!reader.Start(static_cast<int64_t>(bytes.size())))
        return false;
    if (reader.Feed(bytes) == GbrFeed::Failed)
        return false;
    image.Finish();
    return true;
}

// The image is emptied before the file is opened, so after a failure nothing of its earlier
// contents remains; a caller that wants to keep a shown image passes a fresh one, as
// CGbrLayerSet::Load does.
bool gbrLoadFile(std::u16string_view fileName, CGbrImage& image, std::u16string& error)
{
    error.clear();
    image.Reset();
    YqCFile file = yqOpenCFile(fileName, false);
    if (!file) {
        error = yqLangFormat(u"GBR_CANTLOAD", {u"s"}, {fileName});
        return false;
    }
    const int64_t size = yqCFileSize(file.get());
    GbrBlockReader reader(image, error);
    // An unknown size is passed as 0, which the progress box callback ignores when setting its
    // range.
    if (!reader.Start(size < 0 ? 0 : size))
        return false;
    image.fileName = std::u16string(fileName.substr(0, kGbrFileNameUnits));
    std::vector<uint8_t> chunk(kGbrReadChunk);
    for (;;) {
        const size_t got = std::fread(chunk.data(), 1, chunk.size(), file.get());
        // A read of zero bytes counts as the end, so a file without M02 is completed as well.
        const GbrFeed fed = got == 0 ? GbrFeed::Done : reader.Feed(std::span<const uint8_t>(chunk.data(), got));
        if (fed == GbrFeed::Failed)
            return false;
        if (fed == GbrFeed::Done) {
            // Finish runs once, on the normal end alone; the failing paths return before it with
            // the error text set.
            image.Finish();
            return true;
        }
    }
}
