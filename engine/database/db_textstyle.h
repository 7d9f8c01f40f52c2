// ZvDbTextStyle: the table record that names a font and the defaults of the texts drawn with it,
// and owns the open font through which they are measured and drawn.
#pragma once

#include "engine/database/db_record.h"
#include "engine/fonts/yqfont.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

// Style flags in the record's flag word.
inline constexpr uint32_t kTStyleBitUpDown = 0x2;
inline constexpr uint32_t kTStyleBitBackward = 0x4;
inline constexpr uint32_t kTStyleBitShapes = 0x8;
inline constexpr uint32_t kTStyleBitBold = 0x1000;
inline constexpr uint32_t kTStyleBitItalic = 0x2000;
inline constexpr uint32_t kTStyleBitUnderline = 0x4000;
inline constexpr uint32_t kTStyleBitStrikeOut = 0x8000;

// The file keeps at most this many units of the font name, so no longer name is ever set.
inline constexpr size_t kTStyleFontNameMax = 31;
inline constexpr char16_t kTStyleDefaultFont[] = u"simplex";
inline constexpr uint8_t kTStyleKindVector = 0;
inline constexpr uint8_t kTStyleKindTrueType = 1;
// From these file versions a text style record holds its solid switch and its font kind.
inline constexpr int32_t kTStyleSolidVersion = 113;
inline constexpr int32_t kTStyleKindVersion = 123;

inline constexpr double kTStyleWidthMin = 0.05;
inline constexpr double kTStyleWidthMax = 20.0;
inline constexpr double kTStyleObliqueMax = 1.3962634015954636; // 80 degrees
inline constexpr double kTStyleSpacingMax = 3.0;

// Text alignment codes (CAD_TA_*).
inline constexpr int32_t kTextAlignAligned = 11;
inline constexpr int32_t kTextAlignFit = 12;
inline constexpr int32_t kTextAlignLastCorner = 8; // 0 to 8: left/centre/right by bottom/centre/top

// Text style properties (CAD_PROP_TSTYLE_*).
inline constexpr int32_t kTStylePropFont = 4175;
inline constexpr int32_t kTStylePropHFont = 4176;
inline constexpr int32_t kTStylePropHeight = 4177;
inline constexpr int32_t kTStylePropWScale = 4178;
inline constexpr int32_t kTStylePropOblique = 4179;
inline constexpr int32_t kTStylePropAngle = 4180;
inline constexpr int32_t kTStylePropAlign = 4181;
inline constexpr int32_t kTStylePropUpDown = 4182;
inline constexpr int32_t kTStylePropBackward = 4183;
inline constexpr int32_t kTStylePropLineSpace = 4184;
inline constexpr int32_t kTStylePropCharSpace = 4185;
inline constexpr int32_t kTStylePropStandard = 4186;
inline constexpr int32_t kTStylePropShapes = 4187;
inline constexpr int32_t kTStylePropWinFont = 4188;
inline constexpr int32_t kTStylePropSolid = 4189;
inline constexpr int32_t kTStylePropClosed = 4190;
inline constexpr int32_t kTStylePropHollow = 4191;
inline constexpr int32_t kTStylePropBold = 4192;
inline constexpr int32_t kTStylePropItalic = 4193;
inline constexpr int32_t kTStylePropUnderline = 4194;
inline constexpr int32_t kTStylePropStrikeOut = 4195;

// What a Windows font description of a style is made of; the Windows part turns it into its own
// structure.
struct ZvLogFont {
    int32_t height = 0;
    int32_t width = 0;
    int32_t weight = 400;
    uint8_t charSet = 1;
    std::u16string faceName;
};

// Reserved when named "Standard" (any letter case), through flag bit 7.
class ZvDbTextStyle : public ZvDbTableRecord {
public:
    // A non-empty font name is taken (cut to 31 characters) with the kind; none gives "simplex".
    explicit ZvDbTextStyle(ZvDbDrawing& drw, std::u16string_view font = {}, uint8_t fontKindWanted = kTStyleKindVector);
    ~ZvDbTextStyle() override;

    void OnNameSet() override;
    bool Save(CYqStream& stream) const override;
    bool Load(CYqStream& stream) override;
    bool GetProp(int32_t id) override;
    // A change of the style's own values updates the entities that draw with it.
    bool PutProp(int32_t id, int32_t valueType) override;

    // The extension decides the kind ("ttf" TrueType, "shx" and "xqf" vector) and the name becomes
    // the bare file name; other texts are kept as given with the kind. Then the font is bound.
    bool SetFontFile(std::u16string_view file, uint8_t wanted);
    // Opens the style's font through the font manager and takes the kind of the font it got.
    void BindFont();
    using ZvDbTableRecord::CopyFrom;
    void CopyFrom(const ZvDbTextStyle& source);
    // The height and width of a Windows font for a text of that height; false when the rounded
    // height is not positive.
    bool MakeLogFont(double textHeight, double widthFactor, ZvLogFont& out) const;

    const std::u16string& FontName() const { return fontName; }
    uint8_t FontKind() const { return fontKind; }
    bool Closed() const { return closed; }
    bool Solid() const { return solid; }
    // Solid only while the font has closed outlines.
    void SetSolid(bool on) { solid = closed && on; }
    CYqFont& Font() const { return *fontObject; }

    double height = 2.5;
    double widthScale = 1.0;
    double oblique = 0.0;
    double rotation = 0.0;
    int32_t alignment = 0;
    double lineSpacing = 1.0;
    double charSpacing = 0.0;
    // Measured on the display for TrueType fonts.
    double ttHeightRatio = 1.0;
    double ttWidthRatio = 1.0;

private:
    bool PutStyleProp(int32_t id, int32_t valueType);
    void SetFontName(std::u16string_view text, uint8_t wanted);
    void SetBit(uint32_t bit, bool on) { flags = on ? (flags | bit) : (flags & ~bit); }

    std::u16string fontName;
    uint8_t fontKind = kTStyleKindVector;
    bool closed = false;
    bool solid = true;
    std::unique_ptr<CYqFont> fontObject;
};

// Whether a value is one of the text alignment codes.
bool dbTextAlignValid(int32_t value);
