// ZvDbArc's properties: the rows of the property grid, their texts and edits, and the typed get
// and put through the value registers.
#include "engine/entities/ent_arc.h"

#include "engine/runtime/api_state.h"
#include "engine/base/yqlang.h"
#include "engine/base/yqprintf.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_format.h"
#include "engine/database/db_prop_desc.h"
#include "engine/database/db_state.h"

#include <array>

namespace {

struct ArcRow {
    int32_t id;
    std::u16string_view key;
    int32_t editKind;
    bool readOnly;
};

// Row 0 is the caption; the others in grid order.
constexpr std::array<ArcRow, 16> kArcRows{{
    {0, u"PROP_ARC", kPropEditCaption, true},
    {kArcPropX, u"PROP_XCEN", kPropEditField, false},
    {kArcPropY, u"PROP_YCEN", kPropEditField, false},
    {kArcPropX0, u"PROP_XSTA", kPropEditField, true},
    {kArcPropY0, u"PROP_YSTA", kPropEditField, true},
    {kArcPropXEnd, u"PROP_XEND", kPropEditField, true},
    {kArcPropYEnd, u"PROP_YEND", kPropEditField, true},
    {kArcPropR, u"PROP_RADIUS", kPropEditField, false},
    {kArcPropAng0, u"PROP_ANGSTA", kPropEditField, false},
    {kArcPropAngArc, u"PROP_ANGARC", kPropEditField, false},
    {kArcPropAngEnd, u"PROP_ANGEND", kPropEditField, true},
    {kArcPropLen, u"PROP_ARC_LEN", kPropEditField, true},
    {kArcPropChLen, u"PROP_ARC_CHLEN", kPropEditField, true},
    {kArcPropArea, u"PROP_AREA", kPropEditField, true},
    {kArcPropSector, u"PROP_SECTOR", kPropEditChoice, false},
    {kArcPropResol, u"PROP_ENT_RESOL", kPropEditList, false},
}};

constexpr std::array<int32_t, 8> kArcResolItems{-1, 0, 16, 32, 64, 128, 256, 512};

} // namespace

int32_t ZvDbArc::GetPropRowCount() const
{
    return static_cast<int32_t>(kArcRows.size());
}

bool ZvDbArc::GetPropRow(int32_t n, ZvPropDesc& desc) const
{
    if (n < 0 || static_cast<size_t>(n) >= kArcRows.size())
        return false;
    const ArcRow& row = kArcRows[static_cast<size_t>(n)];
    desc.Set(row.id, row.editKind, yqLangText(row.key), row.readOnly ? kPropFlagReadOnly : 0);
    if (row.editKind == kPropEditCaption)
        desc.SetValueText(u"");
    if (row.id == kArcPropSector)
        desc.SetShortTexts(yqLangText(u"PROP_NO"), yqLangText(u"PROP_YES"), u"");
    if (row.id == kArcPropResol)
        for (const int32_t item : kArcResolItems)
            desc.AddItem(item);
    return true;
}

bool ZvDbArc::GetPropText(int32_t propId, std::u16string& buffer) const
{
    const ZvDrwSettings& settings = DrawingSettings();
    const auto length = [&](double x) {
        buffer = dbFormatLength(settings, x);
        return true;
    };
    switch (propId) {
    case kArcPropX:
        return length(centre.x);
    case kArcPropY:
        return length(centre.y);
    case kArcPropR:
        return length(radius);
    case kArcPropX0:
        return length(GetStartPoint().x);
    case kArcPropY0:
        return length(GetStartPoint().y);
    case kArcPropXEnd:
        return length(GetEndPoint().x);
    case kArcPropYEnd:
        return length(GetEndPoint().y);
    case kArcPropLen:
        return length(Length());
    case kArcPropChLen:
        return length(GetChord());
    case kArcPropArea:
        return length(GetSegmentArea());
    case kArcPropAng0:
        buffer = dbFormatAngle(settings, kAngleUnitDrawing, startAngle, true);
        return true;
    case kArcPropAngEnd:
        buffer = dbFormatAngle(settings, kAngleUnitDrawing, GetEndAngle(), true);
        return true;
    case kArcPropAngArc:
        // Not normalised, so that a clockwise sweep shows as a negative angle.
        buffer = dbFormatAngle(settings, kAngleUnitDrawing, sweep, false);
        return true;
    case kArcPropSector:
        buffer = IsSector() ? u"1" : u"0";
        return true;
    case kArcPropResol:
        buffer = yqFormatPrintf(u"%d", {CurveResolution()});
        return true;
    default:
        return false;
    }
}

bool ZvDbArc::PutPropText(int32_t propId, std::u16string_view text)
{
    switch (propId) {
    case kArcPropX:
    case kArcPropY:
    case kArcPropR: {
        // A text that holds no number changes nothing.
        double value = 0.0;
        if (!dbParseNumber(text, value))
            return true;
        if (propId == kArcPropX)
            SetCenterX(value);
        else if (propId == kArcPropY)
            SetCenterY(value);
        else
            SetRadius(value);
        return true;
    }
    case kArcPropAng0:
    case kArcPropAngArc: {
        double value = 0.0;
        if (!dbParseAngle(text, DrawingSettings(), value))
            return true;
        if (propId == kArcPropAng0)
            SetStartAngle(value);
        else
            SetArcAngle(value);
        return true;
    }
    case kArcPropSector:
    case kArcPropResol: {
        int32_t value = 0;
        if (!dbParseInteger(text, value))
            return true;
        if (propId == kArcPropSector)
            SetSector(value != 0);
        else
            SetResolution(value);
        return true;
    }
    default:
        return false;
    }
}

bool ZvDbArc::GetProp(int32_t propId)
{
    if (propId < kEntPropCommonEnd)
        return GetCommonProp(propId);
    ApiValueRegisters& regs = apiRegisters();
    const auto real = [&regs](double x) {
        regs.real = x;
        return true;
    };
    switch (propId) {
    case kArcPropX:
        return real(centre.x);
    case kArcPropY:
        return real(centre.y);
    case kArcPropX0:
        return real(GetStartPoint().x);
    case kArcPropY0:
        return real(GetStartPoint().y);
    case kArcPropXEnd:
        return real(GetEndPoint().x);
    case kArcPropYEnd:
        return real(GetEndPoint().y);
    case kArcPropXMid:
        return real(MiddlePoint().x);
    case kArcPropYMid:
        return real(MiddlePoint().y);
    case kArcPropR:
        return real(radius);
    case kArcPropAng0:
        return real(startAngle);
    case kArcPropAngArc:
        return real(sweep);
    case kArcPropAngEnd:
        return real(GetEndAngle());
    case kArcPropLen:
        return real(Length());
    case kArcPropChLen:
        return real(GetChord());
    case kArcPropArea:
        return real(GetSegmentArea());
    case kArcPropCcw:
        regs.boolean = sweep >= 0.0;
        return true;
    case kArcPropSector:
        regs.boolean = IsSector();
        return true;
    case kArcPropResol:
        regs.integer = CurveResolution();
        return true;
    default:
        return false;
    }
}

bool ZvDbArc::PutProp(int32_t propId, int32_t valueType)
{
    if (propId < kEntPropCommonEnd)
        return PutCommonProp(propId, valueType);
    const ApiValueRegisters& regs = apiRegisters();
    switch (propId) {
    case kArcPropX:
        SetCenterX(regs.real);
        return true;
    case kArcPropY:
        SetCenterY(regs.real);
        return true;
    case kArcPropR:
        return SetRadius(regs.real);
    case kArcPropAng0:
        SetStartAngle(regs.real);
        return true;
    case kArcPropAngArc:
        SetArcAngle(regs.real);
        return true;
    case kArcPropSector:
        SetSector(regs.boolean);
        return true;
    case kArcPropResol:
        return SetResolution(regs.integer);
    default:
        return false;
    }
}
