// ZvDbEllipse's properties: the rows of the property grid, their texts and edits, and the typed
// get and put through the value registers.
#include "engine/entities/ent_ellipse.h"

#include "engine/runtime/api_state.h"
#include "engine/base/yqlang.h"
#include "engine/base/yqprintf.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_format.h"
#include "engine/database/db_prop_desc.h"
#include "engine/database/db_state.h"
#include "engine/entities/ent_shared.h"

#include <array>

namespace {

struct EllipseRow {
    int32_t id;
    std::u16string_view key;
    int32_t editKind;
    bool readOnly;
};

// Row 0 is the caption; the others in grid order.
constexpr std::array<EllipseRow, 18> kEllipseRows{{
    {0, u"PROP_ELLIPSE", kPropEditCaption, true},
    {kEllPropX, u"PROP_XCEN", kPropEditField, false},
    {kEllPropY, u"PROP_YCEN", kPropEditField, false},
    {kEllPropX0, u"PROP_XSTA", kPropEditField, true},
    {kEllPropY0, u"PROP_YSTA", kPropEditField, true},
    {kEllPropXEnd, u"PROP_XEND", kPropEditField, true},
    {kEllPropYEnd, u"PROP_YEND", kPropEditField, true},
    {kEllPropR1, u"PROP_ELL_R1", kPropEditField, false},
    {kEllPropR2, u"PROP_ELL_R2", kPropEditField, false},
    {kEllPropRatio, u"PROP_ELL_RATIO", kPropEditField, false},
    {kEllPropAngle, u"PROP_ROTATION", kPropEditField, false},
    {kEllPropAng0, u"PROP_ANGSTA", kPropEditField, false},
    {kEllPropAngArc, u"PROP_ANGARC", kPropEditField, false},
    {kEllPropAngEnd, u"PROP_ANGEND", kPropEditField, true},
    {kEllPropLength, u"PROP_LENGTH", kPropEditField, true},
    {kEllPropArea, u"PROP_AREA", kPropEditField, true},
    {kEllPropSector, u"PROP_SECTOR", kPropEditChoice, false},
    {kEllPropResol, u"PROP_ENT_RESOL", kPropEditList, false},
}};

// The choices of the resolution row.
constexpr std::array<int32_t, 8> kEllipseResolutionItems{-1, 0, 16, 32, 64, 128, 256, 512};

} // namespace

int32_t ZvDbEllipse::GetPropRowCount() const
{
    return static_cast<int32_t>(kEllipseRows.size());
}

bool ZvDbEllipse::GetPropRow(int32_t n, ZvPropDesc& desc) const
{
    if (n < 0 || static_cast<size_t>(n) >= kEllipseRows.size())
        return false;
    const EllipseRow& row = kEllipseRows[static_cast<size_t>(n)];
    // The sector flag means nothing to a full ellipse.
    const bool readOnly = row.readOnly || (row.id == kEllPropSector && IsFull());
    desc.Set(row.id, row.editKind, yqLangText(row.key), readOnly ? kPropFlagReadOnly : 0);
    if (row.editKind == kPropEditCaption)
        desc.SetValueText(u"");
    if (row.id == kEllPropSector)
        desc.SetShortTexts(yqLangText(u"PROP_NO"), yqLangText(u"PROP_YES"), u"");
    if (row.id == kEllPropResol)
        for (const int32_t item : kEllipseResolutionItems)
            desc.AddItem(item);
    return true;
}

bool ZvDbEllipse::GetPropText(int32_t propId, std::u16string& buffer) const
{
    const ZvDrwSettings& settings = DrawingSettings();
    const auto length = [&](double x) {
        buffer = dbFormatLength(settings, x);
        return true;
    };
    const auto angle = [&](double a, bool normalise) {
        buffer = dbFormatAngle(settings, kAngleUnitDrawing, a, normalise);
        return true;
    };
    CGePoint p;
    switch (propId) {
    case kEllPropX:
        return length(centre.x);
    case kEllPropY:
        return length(centre.y);
    case kEllPropX0:
    case kEllPropY0:
        StartPoint(p);
        return length(propId == kEllPropX0 ? p.x : p.y);
    case kEllPropXEnd:
    case kEllPropYEnd:
        EndPoint(p);
        return length(propId == kEllPropXEnd ? p.x : p.y);
    case kEllPropR1:
        return length(radius1);
    case kEllPropR2:
        return length(radius2);
    case kEllPropRatio:
        return length(Ratio());
    case kEllPropAngle:
        return angle(rotation, true);
    case kEllPropAng0:
        return angle(startAngle, true);
    case kEllPropAngArc:
        // A clockwise sweep shows as a negative angle.
        return angle(sweep, false);
    case kEllPropAngEnd:
        return angle(GetEndAngle(), true);
    case kEllPropLength:
        return length(GetLength());
    case kEllPropArea:
        return length(GetArea());
    case kEllPropSector:
        buffer = closed != 0 ? u"1" : u"0";
        return true;
    case kEllPropResol:
        buffer = yqFormatPrintf(u"%d", {CurveResolution()});
        return true;
    default:
        return false;
    }
}

bool ZvDbEllipse::PutPropText(int32_t propId, std::u16string_view text)
{
    switch (propId) {
    case kEllPropSector:
    case kEllPropResol: {
        int32_t value = 0;
        if (!dbParseInteger(text, value))
            return true;
        if (propId == kEllPropSector)
            SetSector(value != 0);
        else
            SetResolution(value);
        return true;
    }
    case kEllPropAngle:
    case kEllPropAng0:
    case kEllPropAngArc: {
        double value = 0.0;
        if (!dbParseAngle(text, DrawingSettings(), value))
            return true;
        if (propId == kEllPropAngle)
            SetAngle(value);
        else if (propId == kEllPropAng0)
            SetStartAngle(value);
        else
            SetArcAngle(value);
        return true;
    }
    case kEllPropX:
    case kEllPropY:
    case kEllPropR1:
    case kEllPropR2:
    case kEllPropRatio: {
        double value = 0.0;
        // A text that holds no number changes nothing.
        if (!dbParseNumber(text, value))
            return true;
        if (propId == kEllPropX)
            SetCenterX(value);
        else if (propId == kEllPropY)
            SetCenterY(value);
        else if (propId == kEllPropR1)
            SetRadius1(value);
        else if (propId == kEllPropR2)
            SetRadius2(value);
        else
            SetRatio(value);
        return true;
    }
    default:
        return false;
    }
}

bool ZvDbEllipse::GetProp(int32_t propId)
{
    if (propId < kEntPropCommonEnd)
        return GetCommonProp(propId);
    ApiValueRegisters& regs = apiRegisters();
    const auto real = [&](double x) {
        regs.real = x;
        return true;
    };
    CGePoint p;
    switch (propId) {
    case kEllPropX:
        return real(centre.x);
    case kEllPropY:
        return real(centre.y);
    case kEllPropX0:
    case kEllPropY0:
        StartPoint(p);
        return real(propId == kEllPropX0 ? p.x : p.y);
    case kEllPropXEnd:
    case kEllPropYEnd:
        EndPoint(p);
        return real(propId == kEllPropXEnd ? p.x : p.y);
    case kEllPropR1:
        return real(radius1);
    case kEllPropR2:
        return real(radius2);
    case kEllPropRatio:
        return real(Ratio());
    case kEllPropAngle:
        return real(rotation);
    case kEllPropAng0:
        return real(startAngle);
    case kEllPropAngArc:
        return real(sweep);
    case kEllPropAngEnd:
        return real(GetEndAngle());
    case kEllPropLength:
        return real(GetLength());
    case kEllPropArea:
        return real(GetArea());
    case kEllPropFull:
        apiSetBoolRegisters(IsFull());
        return true;
    case kEllPropCcw:
        apiSetBoolRegisters(editEllipseIsCcw(*this));
        return true;
    case kEllPropSector:
        apiSetBoolRegisters(closed != 0);
        return true;
    case kEllPropResol:
        regs.integer = CurveResolution();
        return true;
    default:
        return false;
    }
}

bool ZvDbEllipse::PutProp(int32_t propId, int32_t valueType)
{
    if (propId < kEntPropCommonEnd)
        return PutCommonProp(propId, valueType);
    const ApiValueRegisters& regs = apiRegisters();
    switch (propId) {
    case kEllPropX:
        SetCenterX(regs.real);
        return true;
    case kEllPropY:
        SetCenterY(regs.real);
        return true;
    case kEllPropR1:
        SetRadius1(regs.real);
        return true;
    case kEllPropR2:
        SetRadius2(regs.real);
        return true;
    case kEllPropRatio:
        SetRatio(regs.real);
        return true;
    case kEllPropAngle:
        SetAngle(regs.real);
        return true;
    case kEllPropAng0:
        SetStartAngle(regs.real);
        return true;
    case kEllPropAngArc:
        SetArcAngle(regs.real);
        return true;
    case kEllPropSector:
        SetSector(valueType == kApiTypeBool ? regs.boolean : regs.integer != 0);
        return true;
    case kEllPropResol:
        SetResolution(regs.integer);
        return true;
    default:
        return false;
    }
}
