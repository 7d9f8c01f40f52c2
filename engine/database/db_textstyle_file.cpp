// The text style record of the drawing file, writer beside reader, and the text style
// properties 4175 to 4195.
#include "engine/runtime/api_state.h"
#include "engine/base/yqstream.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_state.h"
#include "engine/database/db_textstyle.h"

#include <algorithm>
#include <cmath>
#include <string>

// Writes the common part and then the style's own fields, in exactly the order in which Load takes
// them back; a field moved or added here must move in Load too. The single writes are not checked
// one by one, as the stream's error state is asked once at the end.
bool ZvDbTextStyle::Save(CYqStream& stream) const
{
    if (!SaveCommon(stream))
        return false;
    stream.WriteString(fontName);
    stream.WriteU8(fontKind);
    stream.WriteU8(solid ? 1 : 0);
    stream.WriteDouble(oblique);
    stream.WriteDouble(widthScale);
    stream.WriteDouble(height);
    stream.WriteDouble(rotation);
    // One byte is enough for the alignment codes, the highest of which is 12.
    stream.WriteU8(static_cast<uint8_t>(alignment));
    stream.WriteDouble(lineSpacing);
    stream.WriteDouble(charSpacing);
    return !stream.Error();
}

// Restores the fields but opens no font: after a load the style has a name and a kind, and its
// font object stays empty until BindFont is called. A false result can leave the record partly
// filled.
bool ZvDbTextStyle::Load(CYqStream& stream)
{
    fontObject->Clear();
    fontName.clear();
    // Ratios measured for an earlier font do not fit the one about to be named.
    ttHeightRatio = 1.0;
    ttWidthRatio = 1.0;
    if (!LoadCommon(stream))
        return false;
    ZvDbDrawing& drw = Drawing();
    // Raises the drawing's counter to this record's id and never lowers it, so the order of the
    // records does not matter.
    drw.readCounter = std::max(drw.readCounter, id);
    const int32_t version = stream.FileVersion();
    stream.ReadString(fontName, kTStyleFontNameMax + 1);
    // The version is tested first so that no byte is taken from a file that has none; a needless
    // read would shift every later field. A file of version 120 has the solid byte but no kind
    // byte and gives a vector font, and one of version 110 has neither and gives a solid vector
    // font.
    fontKind = version >= kTStyleKindVersion && stream.ReadU8() != 0 ? kTStyleKindTrueType : kTStyleKindVector;
    solid = version >= kTStyleSolidVersion ? stream.ReadU8() != 0 : true;
    oblique = stream.ReadDouble();
    widthScale = stream.ReadDouble();
    height = stream.ReadDouble();
    rotation = stream.ReadDouble();
    alignment = stream.ReadU8();
    lineSpacing = stream.ReadDouble();
    charSpacing = stream.ReadDouble();
    return !stream.Error();
}

// True means that the value now lies in the API registers or the result text; false means an
// unknown property or no value to give.
bool ZvDbTextStyle::GetProp(int32_t propId)
{
    if (propId < kRecPropCommonEnd)
        return GetCommonProp(propId);
    ApiValueRegisters& regs = apiRegisters();
    switch (propId) {
    case kTStylePropFont:
        apiSetResultText(fontName);
        return true;
    case kTStylePropHFont:
        regs.handle = fontObject->Handle();
        // A zero handle counts as no value.
        return regs.handle != 0;
    case kTStylePropHeight:
        regs.real = height;
        return true;
    case kTStylePropWScale:
        regs.real = widthScale;
        return true;
    case kTStylePropOblique:
        regs.real = oblique;
        return true;
    case kTStylePropAngle:
        regs.real = rotation;
        return true;
    case kTStylePropAlign:
        regs.integer = alignment;
        return true;
    case kTStylePropLineSpace:
        regs.real = lineSpacing;
        return true;
    case kTStylePropCharSpace:
        regs.real = charSpacing;
        return true;
    case kTStylePropUpDown:
        apiSetBoolRegisters((flags & kTStyleBitUpDown) != 0);
        return true;
    case kTStylePropBackward:
        apiSetBoolRegisters((flags & kTStyleBitBackward) != 0);
        return true;
    case kTStylePropStandard:
        apiSetBoolRegisters((flags & kRecFlagStandard) != 0);
        return true;
    case kTStylePropShapes:
        apiSetBoolRegisters((flags & kTStyleBitShapes) != 0);
        return true;
    case kTStylePropWinFont:
        // Reading tells the kind of this style's bound font, while writing the same property sets
        // a switch shared by all styles, so the value read need not be the one last put.
        apiSetBoolRegisters(fontObject->IsTrueType());
        return true;
    case kTStylePropSolid:
        apiSetBoolRegisters(solid);
        return true;
    case kTStylePropClosed:
        apiSetBoolRegisters(closed);
        return true;
    case kTStylePropHollow:
        // A font with open strokes is not hollow either.
        apiSetBoolRegisters(closed && !solid);
        return true;
    case kTStylePropBold:
    case kTStylePropItalic:
    case kTStylePropUnderline:
    case kTStylePropStrikeOut:
        // The four property ids and the four flag bits run in the same order, so the distance from
        // bold gives the shift: underline is 4194 - 4192 = 2, and 0x1000 shifted by 2 is 0x4000.
        apiSetBoolRegisters((flags & (kTStyleBitBold << (propId - kTStylePropBold))) != 0);
        return true;
    default:
        return false;
    }
}

bool ZvDbTextStyle::PutProp(int32_t propId, int32_t valueType)
{
    // The texts are updated after every accepted call, even one whose value was out of range and
    // changed nothing.
    if (!PutStyleProp(propId, valueType))
        return false;
    // The switch for new styles' fonts belongs to no style.
    if (propId >= kRecPropCommonEnd && propId != kTStylePropWinFont)
        Drawing().UpdateTexts(this);
    return true;
}

// The result tells whether the property takes a value of this type, not whether the value was
// used: a number out of range is ignored, the old one stays and the answer is still true.
bool ZvDbTextStyle::PutStyleProp(int32_t propId, int32_t valueType)
{
    if (propId == kRecPropName) {
        if (valueType != kApiTypeText)
            return false;
        const std::u16string text(apiResultText());
        // The name is changed through the table of styles, whose answer is passed on.
        return Drawing().TextStyles().RenameRecord(text, *this);
    }
    if (propId < kRecPropCommonEnd)
        return PutCommonProp(propId, valueType);
    const ApiValueRegisters& regs = apiRegisters();
    if (propId == kTStylePropFont) {
        if (valueType != kApiTypeText)
            return false;
        const std::u16string text(apiResultText());
        // The shared switch decides the kind only when the file extension does not.
        return SetFontFile(text, dbState().textStyleWinFont ? kTStyleKindTrueType : kTStyleKindVector);
    }
    if (valueType == kApiTypeReal) {
        const double v = regs.real;
        // Caught before the switch because the rotation has no range test of its own and would
        // take a NaN or an infinity.
        if (!std::isfinite(v))
            return propId >= kTStylePropHeight && propId <= kTStylePropCharSpace;
        switch (propId) {
        case kTStylePropHeight:
            if (v >= 0.0)
                height = v;
            return true;
        case kTStylePropWScale:
            // Zero stands for the normal width. A value of 0.03 is below the 0.05 limit and leaves
            // the width as it was.
            if (v == 0.0)
                widthScale = 1.0;
            else if (v >= kTStyleWidthMin && v <= kTStyleWidthMax)
                widthScale = v;
            return true;
        case kTStylePropOblique:
            if (std::fabs(v) <= kTStyleObliqueMax)
                oblique = v;
            return true;
        case kTStylePropAngle:
            rotation = v;
            return true;
        case kTStylePropLineSpace:
            if (v >= 0.0 && v <= kTStyleSpacingMax)
                lineSpacing = v;
            return true;
        case kTStylePropCharSpace:
            if (v >= 0.0 && v <= kTStyleSpacingMax)
                charSpacing = v;
            return true;
        default:
            return false;
        }
    }
    // From here on only integers count, so a height given as an integer reaches the default case
    // and is refused.
    if (!apiIsIntType(valueType))
        return false;
    const bool on = regs.integer != 0;
    switch (propId) {
    case kTStylePropAlign:
        if (dbTextAlignValid(regs.integer))
            alignment = regs.integer;
        return true;
    case kTStylePropUpDown:
        SetBit(kTStyleBitUpDown, on);
        return true;
    case kTStylePropBackward:
        SetBit(kTStyleBitBackward, on);
        return true;
    case kTStylePropWinFont:
        dbState().textStyleWinFont = on;
        return true;
    case kTStylePropSolid:
        // Switching on has no effect while the font is not closed.
        SetSolid(on);
        return true;
    case kTStylePropBold:
    case kTStylePropItalic:
    case kTStylePropUnderline:
    case kTStylePropStrikeOut:
        SetBit(kTStyleBitBold << (propId - kTStylePropBold), on);
        return true;
    default:
        return false;
    }
}
