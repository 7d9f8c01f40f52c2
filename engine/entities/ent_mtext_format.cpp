// ZvMText: the formatting language read into laid-out character records, the fonts of font codes,
// line breaking at paragraph codes and the wrap width, and the alignment of the lines.
#include "engine/entities/ent_mtext_format.h"

#include "engine/database/db_fonts.h"
#include "engine/database/db_names.h"
#include "engine/database/db_textstyle.h"
#include "engine/fonts/yqfont.h"
#include "engine/fonts/yqglyph.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <numbers>
#include <optional>
#include <string>

namespace {

// Lines are not wrapped below this limit.
constexpr double kMTextNoWrap = 1e46;

// The empty result marks the end of the digits for the character code, as zero is a digit itself.
std::optional<uint32_t> MTextHexDigit(char16_t c)
{
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    return std::nullopt;
}

bool MTextIsDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

// A number at the start of the argument, as a scan of one real reads it: leading blanks skipped,
// then a decimal number; nothing when none reads. The same in every build.
std::optional<double> MTextReadNumber(std::u16string_view arg)
{
    size_t i = 0;
    while (i < arg.size() && (arg[i] == u' ' || arg[i] == u'\t'))
        ++i;
    // std::from_chars works on char, so the characters a number can hold are copied over first.
    // Copying stops at the first other one: of "2.5x" it takes "2.5", and the caller looks at the
    // x itself.
    std::string ascii;
    for (; i < arg.size(); ++i) {
        const char16_t c = arg[i];
        if (!(MTextIsDigit(c) || c == u'.' || c == u'-' || c == u'+' || c == u'e' || c == u'E'))
            break;
        ascii.push_back(static_cast<char>(c));
    }
    // The longest prefix that reads.
    while (!ascii.empty()) {
        const char* first = ascii.data();
        const char* last = first + ascii.size();
        // std::from_chars accepts a leading minus but no plus.
        if (*first == '+')
            ++first;
        double value = 0.0;
        // Fails for a number beyond a double, and the loop then tries again one character shorter:
        // "1e999" becomes "1e99". That reads, but lies beyond the single-precision limit, so the
        // answer is still nothing.
        const auto [end, ec] = std::from_chars(first, last, value);
        if (ec == std::errc() && end != first) {
            // The layout keeps its sizes as single-precision reals.
            if (!(std::fabs(value) <= std::numeric_limits<float>::max()))
                return std::nullopt;
            return value;
        }
        ascii.pop_back();
    }
    return std::nullopt;
}

// A size as the records keep it, held within the single-precision range.
float MTextFloat(double value)
{
    // The clamp comes before the cast because converting a double outside the float range is
    // undefined. NaN would pass through the clamp unchanged and is turned into zero first.
    constexpr double top = std::numeric_limits<float>::max();
    if (std::isnan(value))
        return 0.0f;
    return static_cast<float>(std::clamp(value, -top, top));
}

// A font name that could reach outside the fonts folder.
bool MTextNameIsPath(std::u16string_view name)
{
    return name.find_first_of(u"/\\:") != std::u16string_view::npos || name.find(u"..") != std::u16string_view::npos;
}

// The laying-out state of one run over the string.
struct MTextState {
    // The height, width factor and slant in force; the slant is in radians.
    float h = 0.0f;
    float w = 0.0f;
    float o = 0.0f;
    // The height before the last height code. Stacks are aligned against it, so that a fraction
    // written small still sits on the larger text around it.
    float hP = 0.0f;
    CYqFont* font = nullptr;
    bool overline = false;
    bool underline = false;
    // There is one saved pair and no stack, so an inner opening brace overwrites what the outer
    // one saved.
    bool savedOverline = false;
    bool savedUnderline = false;
    int32_t stackAlign = 0;
    // Runs on over the whole text as if it were one endless line; BreakLines folds it into lines
    // later.
    double pen = 0.0;
    double upperOffset = 0.0;
    double lowerOffset = 0.0;
    double barOffset = 0.0;
};

} // namespace

ZvMText::ZvMText() = default;
ZvMText::~ZvMText() = default;

// The value is read as column value % 3, left to right, and row value / 3, bottom to top: 0 is
// bottom left, 4 the middle and 8 top right. A value outside 0 to 8 returns false and leaves the
// alignment as it was.
bool ZvMText::SetAlign(int32_t value)
{
    if (value < 0 || value > 8)
        return false;
    align = value;
    return true;
}

// Units below 32 are dropped before counting, so the limit applies to what is kept. The layout is
// not renewed here.
bool ZvMText::SetText(std::u16string_view value)
{
    std::u16string taken;
    taken.reserve(std::min(value.size(), kMTextStringMax));
    for (const char16_t c : value) {
        if (taken.size() >= kMTextStringMax)
            break;
        if (c >= 32)
            taken.push_back(c);
    }
    text = std::move(taken);
    return true;
}

// The records point into the fonts owned here, so both must go together. Layout clears the records
// alone, which lets fonts opened earlier serve the next run.
void ZvMText::ForgetLayout()
{
    chars.clear();
    fonts.clear();
    lineCount = 0;
    laidOutHeight = laidOutWidth = 0.0;
}

// A height of 0 stands for the style's height. Width factor and slant follow the same rule below,
// so an explicit 0 cannot be told from an unset value.
double ZvMText::BaseHeight() const
{
    return height == 0.0 && style ? style->height : height;
}

double ZvMText::BaseWidth() const
{
    return widthScale == 0.0 && style ? style->widthScale : widthScale;
}

double ZvMText::BaseOblique() const
{
    return oblique == 0.0 && style ? style->oblique : oblique;
}

// Finds a font by the name it was asked for or by its own name, and opens it on first need. The
// text owns it through a unique_ptr, so the returned pointer stays good when the list grows, until
// ForgetLayout.
CYqFont* ZvMText::GetFont(std::u16string_view fontName)
{
    for (const NamedFont& f : fonts)
        if (dbNameEqual(f.key, fontName) || dbNameEqual(f.font->Name(), fontName))
            return f.font.get();
    // Every name the fonts do not hold (paths among them) shares the one fallback font, kept under
    // the empty name: a text naming many unknown fonts holds one copy of it, not one per name.
    const bool known = !MTextNameIsPath(fontName) && dbFontKnown(fontName);
    if (!known)
        for (const NamedFont& f : fonts)
            if (f.key.empty())
                return f.font.get();
    auto font = std::make_unique<CYqFont>(0);
    const std::u16string_view key = known ? fontName : std::u16string_view{};
    dbFontOpen(key, *font, false);
    fonts.push_back({std::u16string(key), std::move(font)});
    return fonts.back().font.get();
}

// Reads from behind the code letter up to a semicolon. For "\H2.5x;" at i = 0 it returns 4 with
// "2.5x" and sets i to 7. A return of 0 means no usable argument, although arg may hold a partial
// one, so callers must go by the result. A backslash or brace ends the reading and is left for
// Layout to handle.
size_t ZvMText::ReadCodeArg(size_t& i, std::u16string& arg) const
{
    arg.clear();
    const size_t n = text.size();
    size_t j = i + 2;
    while (arg.size() < kMTextArgMax) {
        if (j >= n) {
            i = n;
            return 0;
        }
        const char16_t c = text[j];
        if (c < 32 || c == u'\\' || c == u'{' || c == u'}') {
            i = j;
            return 0;
        }
        if (c == u';') {
            i = j + 1;
            return arg.size();
        }
        arg.push_back(c);
        ++j;
    }
    // The argument filled the limit before a semicolon was seen, so the longest one accepted is a
    // unit shorter than kMTextArgMax. What follows is read as ordinary text.
    i = j;
    arg.clear();
    return 0;
}

// Splits a stack argument at its separator into the two parts. Unlike ReadCodeArg it takes
// backslashes and braces as plain characters, and a missing semicolon lets the argument run to the
// end of the text.
size_t ZvMText::ReadStackArg(size_t& i, std::u16string& upper, std::u16string& lower, int32_t& kind) const
{
    upper.clear();
    lower.clear();
    kind = kMTextStackNone;
    const size_t n = text.size();
    size_t j = i + 2;
    for (; j < n && text[j] != u';'; ++j) {
        const char16_t c = text[j];
        // Here -2 marks an ordinary character and has to differ from the stack kinds.
        const int32_t separator = c == u'^' ? kMTextStackCaret : c == u'/' ? kMTextStackSlash : c == u'#' ? kMTextStackHash : -2;
        if (separator != -2) {
            // A further separator starts the lower part anew and cuts the upper one to the length
            // the lower had: "123/45#6" ends as "12" over "6", with the hash as its kind.
            if (kind != kMTextStackNone) {
                upper.resize(std::min(upper.size(), lower.size()));
                lower.clear();
            }
            kind = separator;
            continue;
        }
        std::u16string& part = kind == kMTextStackNone ? upper : lower;
        // Characters over the limit are dropped, but reading goes on so that i still ends behind
        // the semicolon.
        if (part.size() < kMTextStackPartMax)
            part.push_back(c);
    }
    i = j < n ? j + 1 : n;
    return upper.size() + lower.size();
}

// Reads the codes in one pass, emitting records along a single endless line, then lets BreakLines
// fold it and AlignLines place the result. The order matters: the lines must be known before their
// heights and widths can be. Without a style, or with nothing to show, there are no records and no
// lines.
void ZvMText::Layout()
{
    chars.clear();
    lineCount = 0;
    if (!style)
        return;
    const size_t n = text.size();
    chars.reserve(n + 2);
    CYqFont* const styleFont = &style->Font();
    const float hB = MTextFloat(BaseHeight());
    const float wB = MTextFloat(BaseWidth());
    const float oB = MTextFloat(BaseOblique());
    MTextState st;
    st.h = st.hP = hB;
    st.w = wB;
    st.o = oB;
    st.font = styleFont;

    // Glyph measures are multiplied by width factor times height, and the extra spacing is added
    // before that. With an advance of 0.6, a spacing of 0.1, factor 1 and height 2, the pen moves
    // by 1.4. The box width leaves the spacing out. A character without a glyph keeps its record
    // but takes no room.
    const auto addChar = [&](char16_t code, double stackOffset, uint8_t lineFlags) {
        const CYqGlyph* glyph = st.font->GetGlyph(code, true);
        const double s = static_cast<double>(st.w) * st.h;
        ZvMTextChar r;
        r.code = code;
        r.x = st.pen;
        r.stackOffset = stackOffset;
        r.font = st.font;
        r.height = st.h;
        r.boxWidth = glyph ? MTextFloat(glyph->width * s) : 0.0f;
        r.advance = glyph ? MTextFloat((glyph->advance + charSpace) * s) : 0.0f;
        r.widthFactor = st.w;
        r.oblique = st.o;
        r.lineFlags = lineFlags;
        chars.push_back(r);
        st.pen += r.advance;
        return r;
    };
    const auto lineFlagsNow = [&]() {
        return static_cast<uint8_t>((st.overline ? kMTextOverline : 0) | (st.underline ? kMTextUnderline : 0));
    };
    // The break takes no width; its x tells BreakLines where the next line begins on the endless
    // line.
    const auto addBreak = [&]() {
        ZvMTextChar r;
        r.code = kMTextBreakCode;
        r.x = st.pen;
        r.height = st.h;
        chars.push_back(r);
    };

    std::u16string arg;
    size_t i = 0;
    while (i < n) {
        const char16_t c = text[i];
        const bool escaped = i > 0 && text[i - 1] == u'\\';
        // The opening brace saves the line marks; the closing one brings them back and returns
        // font, height and width factor to the base values.
        if (c == u'{' && !escaped) {
            st.savedOverline = st.overline;
            st.savedUnderline = st.underline;
            ++i;
            continue;
        }
        if (c == u'}' && !escaped) {
            st.font = styleFont;
            st.h = hB;
            st.w = wB;
            st.overline = st.savedOverline;
            st.underline = st.savedUnderline;
            ++i;
            continue;
        }
        if (c == u'%' && i + 2 < n && text[i + 1] == u'%') {
            const char16_t k = text[i + 2];
            char16_t out = 0;
            if (k == u'd' || k == u'D')
                out = 0x00B0;
            else if (k == u'p' || k == u'P')
                out = 0x00B1;
            else if (k == u'c' || k == u'C')
                out = 0x2205;
            else if (k == u'%')
                out = u'%';
            if (out != 0) {
                addChar(out, 0.0, lineFlagsNow());
                i += 3;
                continue;
            }
            // Three digits give a character by number: "%%065" is 65, the letter A. The first
            // digit is at most 2, and 000 or a value above 255 is no code, so the percent sign is
            // then shown as text.
            if ((k == u'0' || k == u'1' || k == u'2') && i + 4 < n && MTextIsDigit(text[i + 3]) && MTextIsDigit(text[i + 4])) {
                const int v = (k - u'0') * 100 + (text[i + 3] - u'0') * 10 + (text[i + 4] - u'0');
                if (v >= 1 && v <= 255) {
                    addChar(static_cast<char16_t>(v), 0.0, lineFlagsNow());
                    i += 5;
                    continue;
                }
            }
        }
        if (c != u'\\') {
            addChar(c, 0.0, lineFlagsNow());
            ++i;
            continue;
        }
        // A backslash code.
        if (i + 1 >= n) {
            // A lone backslash at the end of the text is dropped.
            ++i;
            continue;
        }
        const char16_t code = text[i + 1];
        switch (code) {
        case u'O':
        case u'o':
            st.overline = !st.overline;
            i += 2;
            break;
        case u'L':
        case u'l':
            st.underline = !st.underline;
            i += 2;
            break;
        case u'~':
            addChar(kMTextNbspCode, 0.0, lineFlagsNow());
            i += 2;
            break;
        case u'\\':
        case u'{':
        case u'}':
            addChar(code, 0.0, lineFlagsNow());
            i += 2;
            break;
        case u'P':
            addBreak();
            i += 2;
            break;
        case u'p':
            // With an argument the code is consumed without effect; without one it breaks the
            // paragraph like the capital form.
            if (ReadCodeArg(i, arg) == 0)
                addBreak();
            break;
        case u'H':
        case u'h':
            if (ReadCodeArg(i, arg) > 0) {
                if (const std::optional<double> v = MTextReadNumber(arg)) {
                    // The old height is kept for the stacks. A trailing x makes the number a
                    // factor: at height 2, "\H0.5x;" gives height 1 with 2 remembered. A result
                    // beyond single precision leaves the height as it is.
                    st.hP = st.h;
                    const bool relative = arg.back() == u'x' || arg.back() == u'X';
                    const double next = relative ? st.h * *v : *v;
                    if (std::fabs(next) <= std::numeric_limits<float>::max())
                        st.h = static_cast<float>(next);
                }
            }
            break;
        case u'W':
        case u'w':
            if (ReadCodeArg(i, arg) > 0)
                if (const std::optional<double> v = MTextReadNumber(arg))
                    st.w = MTextFloat(*v);
            break;
        case u'Q':
        case u'q': {
            const std::optional<double> v = ReadCodeArg(i, arg) > 0 ? MTextReadNumber(arg) : std::nullopt;
            // The code gives degrees and the records hold radians. An unreadable number returns to
            // the base slant, while the width code leaves its value alone in that case.
            st.o = v ? MTextFloat(*v * std::numbers::pi / 180.0) : oB;
            break;
        }
        case u'F':
        case u'f':
            if (ReadCodeArg(i, arg) > 0) {
                // Only the part before the first bar is the name: "simplex|b0" asks for "simplex".
                // Without a bar the whole argument is taken.
                CYqFont* f = GetFont(std::u16string_view(arg).substr(0, arg.find(u'|')));
                st.font = f ? f : styleFont;
            }
            break;
        case u'C':
        case u'c':
        case u'T':
        case u't':
            // Colours draw in the entity's own colour; tracking has no effect.
            ReadCodeArg(i, arg);
            break;
        case u'A':
        case u'a':
            if (ReadCodeArg(i, arg) > 0 && arg[0] >= u'0' && arg[0] <= u'2')
                st.stackAlign = arg[0] - u'0';
            break;
        case u'S':
        case u's': {
            std::u16string upper;
            std::u16string lower;
            int32_t kind = kMTextStackNone;
            ReadStackArg(i, upper, lower, kind);
            const double h = st.h;
            const double hP = st.hP;
            const double s3 = kMTextStackGap * h;
            switch (st.stackAlign) {
            case 0:
                st.upperOffset = s3;
                st.lowerOffset = 0.0;
                st.barOffset = s3 / 2;
                break;
            // Centres the stack on half the surrounding height. With h = 1, hP = 2 and a gap of
            // 0.2, the upper part stands at 1.1, the lower at -0.1 with its top at 0.9, and the
            // bar at 1.0.
            case 1:
                st.upperOffset = hP / 2 + s3 / 2;
                st.lowerOffset = hP / 2 - s3 / 2 - h;
                st.barOffset = hP / 2;
                break;
            // Lines the upper part's top up with the surrounding text's top. With the same numbers
            // the upper part stands at 1.0, the lower at -0.2 and the bar at 0.9.
            default:
                st.upperOffset = hP - h;
                st.lowerOffset = hP - 2 * h - s3;
                // Midway between the lower part's top and the upper part's baseline.
                st.barOffset = hP - h - s3 / 2;
                break;
            }
            const double x0 = st.pen;
            // Lays out one part with the current font and sizes but without line marks, and
            // returns the width the bar has to cover.
            const auto part = [&](const std::u16string& s, double offset) {
                double width = 0.0;
                for (const char16_t pc : s) {
                    const ZvMTextChar r = addChar(pc, offset, 0);
                    width += pc == u' ' ? r.advance : r.boxWidth;
                }
                return width;
            };
            const double wu = part(upper, st.upperOffset);
            const double upperEnd = st.pen;
            // Both parts start at the same x, so the pen goes back before the lower one and then
            // moves on behind the one that reaches further.
            st.pen = x0;
            const double wl = part(lower, st.lowerOffset);
            st.pen = std::max(upperEnd, st.pen);
            // A caret stack has no bar. The bar's record follows the parts and does not move the
            // pen.
            if (kind == kMTextStackSlash || kind == kMTextStackHash) {
                ZvMTextChar bar;
                bar.code = kMTextBarCode;
                bar.x = x0;
                bar.stackOffset = st.barOffset;
                bar.boxWidth = bar.advance = MTextFloat(std::max(wu, wl));
                bar.widthFactor = st.w;
                bar.oblique = st.o;
                chars.push_back(bar);
            }
            break;
        }
        case u'U':
        case u'u': {
            // Needs the plus sign and at least three units after it; otherwise the backslash alone
            // is dropped and the letter is shown as text.
            if (i + 6 > n || i + 2 >= n || text[i + 2] != u'+') {
                ++i;
                break;
            }
            uint32_t value = 0;
            size_t digits = 0;
            // At most four digits are read, so the value fits one char16_t: "\U+2205" gives
            // 0x2205.
            for (size_t k = i + 3; k < std::min(n, i + 7); ++k) {
                const std::optional<uint32_t> d = MTextHexDigit(text[k]);
                if (!d)
                    break;
                value = value * 16 + *d;
                ++digits;
            }
            if (digits == 0) {
                i += 2;
                break;
            }
            addChar(static_cast<char16_t>(value), 0.0, lineFlagsNow());
            i = std::min(n, i + 7);
            break;
        }
        default:
            // An unknown code: the backslash goes, the letter stays as text.
            ++i;
            break;
        }
    }
    // Breaks at the end would otherwise add empty lines below the text.
    while (!chars.empty() && chars.back().code == kMTextBreakCode)
        chars.pop_back();
    if (chars.empty())
        return;
    BreakLines();
    AlignLines();
}

// Folds the endless line in one pass. The offset is where the current line starts on it, and
// taking it from a record's x gives the position within the line. With a limit of 10, a character
// at 9.5 of width 1 in a word starting at 8 overflows: the word moves back by 8, the character to
// 1.5, and the offset grows by 8 for those that follow.
void ZvMText::BreakLines()
{
    const double limit = wrapWidth > 0.0 ? wrapWidth : kMTextNoWrap;
    int32_t c = 0;
    // Index of the current word's first character; blankStart is that of the blanks before it.
    // Together they tell what moves and what goes when a line wraps.
    size_t wordStart = 0;
    size_t blankStart = 0;
    bool previousBlank = true;
    double offset = 0.0;
    std::vector<bool> removed(chars.size(), false);
    for (size_t k = 0; k < chars.size(); ++k) {
        ZvMTextChar& r = chars[k];
        r.x -= offset;
        // The line number is held at the top of its 16 bits instead of starting again from 0.
        r.line = static_cast<uint16_t>(std::min<int32_t>(c, UINT16_MAX));
        if (r.code == kMTextBreakCode) {
            // The x is already relative to the line, so adding it makes the offset the break's
            // place on the endless line: pen 12 with offset 5 gives x 7, and 5 + 7 is 12 again.
            offset += r.x;
            r.x = 0.0;
            ++c;
            r.line = static_cast<uint16_t>(std::min<int32_t>(c, UINT16_MAX));
            removed[k] = true;
            // Keeps a later wrap from reaching back across the paragraph break.
            wordStart = blankStart = k;
            previousBlank = true;
            continue;
        }
        const bool blank = r.code == u' ';
        if (!blank && previousBlank)
            wordStart = k;
        if (blank && !previousBlank)
            blankStart = k;
        previousBlank = blank;
        // Measured with the box width, so spacing behind the last letter forces no wrap. Blanks
        // may stand past the limit.
        if (!blank && r.x + r.boxWidth > limit) {
            const double delta = chars[wordStart].x;
            for (size_t j = wordStart; j <= k; ++j) {
                chars[j].x -= delta;
                chars[j].line = static_cast<uint16_t>(std::min<int32_t>(c + 1, UINT16_MAX));
            }
            offset += delta;
            // The blanks between the previous word and the wrapped one go; a character that
            // only counts as a blank after an earlier overflow stays.
            if (blankStart < wordStart)
                for (size_t j = blankStart; j < wordStart; ++j)
                    if (chars[j].code == u' ')
                        removed[j] = true;
            // The next character counts as the start of a word even inside one, so a word longer
            // than the limit is broken within itself at the next overflow.
            wordStart = blankStart = k;
            ++c;
            previousBlank = true;
        }
    }
    lineCount = std::min<int32_t>(c, UINT16_MAX) + 1;
    // Closes the gaps in place. The write index never passes the read index, so no record is
    // overwritten before it is copied.
    size_t kept = 0;
    for (size_t k = 0; k < chars.size(); ++k)
        if (!removed[k])
            chars[kept++] = chars[k];
    chars.resize(kept);
}

// Gives the records their final place relative to the insertion point: baselines downward from 0,
// then a shift by alignment, and the mirroring last. It relies on the records being in line order.
void ZvMText::AlignLines()
{
    double y0 = 0.0;
    double depth = 0.0;
    size_t k = 0;
    for (int32_t line = 0; line < lineCount; ++line) {
        const size_t first = k;
        double hk = 0.0;
        while (k < chars.size() && chars[k].line == line) {
            hk = std::max(hk, static_cast<double>(chars[k].height));
            ++k;
        }
        // The baseline lies below the line's top by its tallest character, so a line with mixed
        // heights does not run into the one above.
        y0 -= hk;
        for (size_t j = first; j < k; ++j)
            chars[j].y = y0;
        if (line == lineCount - 1)
            depth = std::fabs(y0);
        // Adds the spacing beyond the plain height. Two lines of height 2 with lineSpace at 1.5
        // times kMTextLineGap get baselines -2 and -2 - 1 - 2 = -5, so depth is 5.
        y0 -= hk * (lineSpace / kMTextLineGap - 1.0);
    }
    const int32_t row = align / 3;
    // The bottom row brings the last baseline to 0: the baselines -2 and -5 become 3 and 0. The
    // middle row shifts by half of that, and the top row leaves them.
    const double dy = row == 0 ? depth : row == 1 ? depth / 2 : 0.0;
    const int32_t column = align % 3;
    const double f = column == 1 ? 0.5 : column == 2 ? 1.0 : 0.0;
    for (size_t a = 0; a < chars.size();) {
        size_t b = a;
        while (b < chars.size() && chars[b].line == chars[a].line)
            ++b;
        const ZvMTextChar& last = chars[b - 1];
        // The line starts at 0, so its last record's right edge is its width. With that edge at
        // 10, centring shifts the line by 5 and right alignment by 10.
        const double dx = f * (last.x + last.boxWidth);
        for (size_t j = a; j < b; ++j) {
            chars[j].y += dy;
            chars[j].x -= dx;
        }
        a = b;
    }
    // The limits start reversed so that the first record replaces them; Layout does not come here
    // without records.
    double minX = std::numeric_limits<double>::max();
    double maxX = std::numeric_limits<double>::lowest();
    double minY = minX;
    double maxY = maxX;
    for (const ZvMTextChar& r : chars) {
        minX = std::min(minX, r.x);
        maxX = std::max(maxX, r.x + r.boxWidth);
        minY = std::min(minY, r.y);
        maxY = std::max(maxY, r.y + r.height);
    }
    laidOutWidth = maxX - minX;
    laidOutHeight = maxY - minY;
    // Done after measuring, which counts boxes to the right of x. PlaceOf turns the glyphs
    // themselves.
    if (mirror)
        for (ZvMTextChar& r : chars)
            r.x = -r.x;
}
