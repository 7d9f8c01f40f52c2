// ZvMText: the formatted-text block of multi-line texts: a string in a small formatting language
// (backslash codes with arguments ended by ";", braces, percent codes) with its base values, laid
// out into one ZvMTextChar per visible character, broken into lines and aligned.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CYqFont;
class ZvDbTextStyle;

// Codes of laid-out records besides characters: a fraction bar, a non-breaking space and, while
// the layout runs, a line break.
inline constexpr char16_t kMTextBarCode = 7;
inline constexpr char16_t kMTextNbspCode = 1;
inline constexpr char16_t kMTextBreakCode = 10;
// Line flags of a record.
inline constexpr uint8_t kMTextOverline = 1;
inline constexpr uint8_t kMTextUnderline = 2;
// A code's argument holds at most this many characters; a stacked part at most kMTextStackPartMax.
inline constexpr size_t kMTextArgMax = 80;
inline constexpr size_t kMTextStackPartMax = 30;
// The string holds at most this many units, as the drawing reader takes them.
inline constexpr size_t kMTextStringMax = 2045;
inline constexpr double kMTextLineSpaceMin = 0.25;
inline constexpr double kMTextLineSpaceMax = 4.0;
// Consecutive baselines of equal height h lie h / this apart at line spacing 1.
inline constexpr double kMTextLineGap = 0.6;
// Stacked parts lie this many heights apart.
inline constexpr double kMTextStackGap = 0.333;

struct ZvMTextChar {
    char16_t code = 0;
    double x = 0.0;
    double y = 0.0;
    double stackOffset = 0.0;
    CYqFont* font = nullptr;
    float height = 0.0f;
    float boxWidth = 0.0f;
    float advance = 0.0f;
    float widthFactor = 0.0f;
    float oblique = 0.0f;
    uint8_t lineFlags = 0;
    uint16_t line = 0;
};

// Separator kinds of a stacked code.
inline constexpr int32_t kMTextStackNone = -1;
inline constexpr int32_t kMTextStackCaret = 0;
inline constexpr int32_t kMTextStackSlash = 1;
inline constexpr int32_t kMTextStackHash = 2;

class ZvMText {
public:
    ZvMText();
    ~ZvMText();
    ZvMText(const ZvMText&) = delete;
    ZvMText& operator=(const ZvMText&) = delete;

    // 0 to 8; false for any other value, which changes nothing.
    bool SetAlign(int32_t value);
    // Drops characters below 32 and keeps at most kMTextStringMax; never lays out; always true.
    bool SetText(std::u16string_view value);
    // Recomputes the records, the line count and, when a record remains, the laid-out size.
    void Layout();

    // A code's argument from after its two characters up to ";" (at most 80 characters); the
    // argument's length, 0 for an empty or failed one. i is where the scan goes on.
    size_t ReadCodeArg(size_t& i, std::u16string& arg) const;
    // A stacking code's two parts and separator kind; the scan goes on after the ";" or at the
    // end of the string. Returns the characters stored in both parts.
    size_t ReadStackArg(size_t& i, std::u16string& upper, std::u16string& lower, int32_t& kind) const;
    // The font of that name, opened once and kept; a name that is a path (or climbs out of the
    // fonts folder) is never opened as one: it gives the fallback font, which every name the
    // fonts do not hold shares (one entry per distinct font).
    CYqFont* GetFont(std::u16string_view fontName);
    void BreakLines();
    void AlignLines();

    // The base values, the style's where the block's own is 0.
    double BaseHeight() const;
    double BaseWidth() const;
    double BaseOblique() const;

    const std::vector<ZvMTextChar>& Chars() const { return chars; }
    int32_t LineCount() const { return lineCount; }
    double LaidOutWidth() const { return laidOutWidth; }
    double LaidOutHeight() const { return laidOutHeight; }
    size_t FontCount() const { return fonts.size(); }

    ZvDbTextStyle* style = nullptr;
    double height = 1.0;
    double angle = 0.0;
    double widthScale = 1.0;
    double oblique = 0.0;
    int32_t align = 0;
    bool mirror = false;
    double wrapWidth = 0.0;
    double lineSpace = 1.0;
    double charSpace = 0.0;
    std::u16string text;

protected:
    // The records' memory and fonts are the block's; copies start with none.
    void ForgetLayout();

private:
    struct NamedFont {
        std::u16string key;
        std::unique_ptr<CYqFont> font;
    };
    std::vector<NamedFont> fonts;
    double laidOutHeight = 0.0;
    double laidOutWidth = 0.0;
    std::vector<ZvMTextChar> chars;
    int32_t lineCount = 0;
};
