// ZvDbCircle's properties: the rows of the property grid, their texts and edits, and the typed
// get and put through the value registers.
#include "engine/entities/ent_circle.h"

#include "engine/runtime/api_state.h"
#include "engine/base/yqlang.h"
#include "engine/base/yqprintf.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_format.h"
#include "engine/database/db_prop_desc.h"
#include "engine/database/db_state.h"
#include "engine/geometry/ge_angle.h"

#include <array>

namespace {

struct CircleRow {
    int32_t id;
    std::u16string_view key;
    int32_t editKind;
};

// Row 0 is the caption; the others in grid order.
constexpr std::array<CircleRow, 10> kCircleRows{{
    {0, u"PROP_CIRCLE", kPropEditCaption},
    {kCirclePropX, u"PROP_XCEN", kPropEditField},
    {kCirclePropY, u"PROP_YCEN", kPropEditField},
    {kCirclePropR, u"PROP_RADIUS", kPropEditField},
    {kCirclePropDiam, u"PROP_DIAM", kPropEditField},
    {kCirclePropLen, u"PROP_LENGTH", kPropEditField},
    {kCirclePropArea, u"PROP_AREA", kPropEditField},
    {kCirclePropDirCw, u"PROP_CLOCKWISE", kPropEditChoice},
    {kCirclePropAng0, u"PROP_ANGSTA", kPropEditField},
    {kCirclePropResol, u"PROP_ENT_RESOL", kPropEditList},
}};

constexpr std::array<int32_t, 8> kCircleResolItems{-1, 0, 16, 32, 64, 128, 256, 512};

} // namespace

int32_t ZvDbCircle::GetPropRowCount() const
{
    return static_cast<int32_t>(kCircleRows.size());
}

bool ZvDbCircle::GetPropRow(int32_t n, ZvPropDesc& desc) const
{
    if (n < 0 || static_cast<size_t>(n) >= kCircleRows.size())
        return false;
    const CircleRow& row = kCircleRows[static_cast<size_t>(n)];
    desc.Set(row.id, row.editKind, yqLangText(row.key), row.editKind == kPropEditCaption ? kPropFlagReadOnly : 0);
    if (row.editKind == kPropEditCaption)
        desc.SetValueText(u"");
    if (row.id == kCirclePropDirCw)
        desc.SetShortTexts(yqLangText(u"PROP_NO"), yqLangText(u"PROP_YES"), u"");
    if (row.id == kCirclePropResol)
        for (const int32_t item : kCircleResolItems)
            desc.AddItem(item);
    return true;
}

bool ZvDbCircle::GetPropText(int32_t propId, std::u16string& buffer) const
{
    const ZvDrwSettings& settings = DrawingSettings();
    const auto length = [&](double x) {
        buffer = dbFormatLength(settings, x);
        return true;
    };
    switch (propId) {
    case kCirclePropX:
        return length(centre.x);
    case kCirclePropY:
        return length(centre.y);
    case kCirclePropR:
        return length(radius);
    case kCirclePropDiam:
        return length(2.0 * radius);
    case kCirclePropLen:
        return length(Length());
    case kCirclePropArea:
        return length(Area());
    case kCirclePropAng0:
        buffer = dbFormatAngle(settings, kAngleUnitDrawing, startAngle, true);
        return true;
    case kCirclePropDirCw:
        buffer = clockwise ? u"1" : u"0";
        return true;
    case kCirclePropResol:
        buffer = yqFormatPrintf(u"%d", {CurveResolution()});
        return true;
    default:
        return false;
    }
}

bool ZvDbCircle::PutPropText(int32_t propId, std::u16string_view text)
{
    switch (propId) {
    case kCirclePropX:
    case kCirclePropY:
    case kCirclePropR:
    case kCirclePropDiam:
    case kCirclePropLen:
    case kCirclePropArea: {
        // A text that holds no number changes nothing.
        double value = 0.0;
        if (!dbParseNumber(text, value))
            return true;
        switch (propId) {
        case kCirclePropX:
            SetCenterX(value);
            break;
        case kCirclePropY:
            SetCenterY(value);
            break;
        case kCirclePropR:
            SetRadius(value);
            break;
        case kCirclePropDiam:
            SetDiameter(value);
            break;
        case kCirclePropLen:
            SetLength(value);
            break;
        default:
            SetArea(value);
            break;
        }
        return true;
    }
    case kCirclePropAng0: {
        double value = 0.0;
        if (dbParseAngle(text, DrawingSettings(), value))
            startAngle = geNormAngle(value);
        return true;
    }
    case kCirclePropDirCw:
    case kCirclePropResol: {
        int32_t value = 0;
        if (!dbParseInteger(text, value))
            return true;
        if (propId == kCirclePropDirCw)
            clockwise = value != 0;
        else
            SetResolution(value);
        return true;
    }
    default:
        return false;
    }
}

bool ZvDbCircle::GetProp(int32_t propId)
{
    if (propId < kEntPropCommonEnd)
        return GetCommonProp(propId);
    ApiValueRegisters& regs = apiRegisters();
    const auto real = [&regs](double x) {
        regs.real = x;
        return true;
    };
    switch (propId) {
    case kCirclePropX:
        return real(centre.x);
    case kCirclePropY:
        return real(centre.y);
    case kCirclePropR:
        return real(radius);
    case kCirclePropDiam:
        return real(2.0 * radius);
    case kCirclePropLen:
        return real(Length());
    case kCirclePropArea:
        return real(Area());
    case kCirclePropAng0:
        return real(startAngle);
    case kCirclePropDirCw:
        regs.boolean = clockwise;
        return true;
    case kCirclePropResol:
        regs.integer = CurveResolution();
        return true;
    default:
        return false;
    }
}

bool ZvDbCircle::PutProp(int32_t propId, int32_t valueType)
{
    if (propId < kEntPropCommonEnd)
        return PutCommonProp(propId, valueType);
    const ApiValueRegisters& regs = apiRegisters();
    switch (propId) {
    case kCirclePropX:
        SetCenterX(regs.real);
        return true;
    case kCirclePropY:
        SetCenterY(regs.real);
        return true;
    case kCirclePropR:
        return SetRadius(regs.real);
    case kCirclePropDiam:
        return SetDiameter(regs.real);
    case kCirclePropLen:
        return SetLength(regs.real);
    case kCirclePropArea:
        return SetArea(regs.real);
    case kCirclePropAng0:
        startAngle = geNormAngle(regs.real);
        return true;
    case kCirclePropDirCw:
        clockwise = regs.boolean;
        return true;
    case kCirclePropResol:
        return SetResolution(regs.integer);
    default:
        return false;
    }
}
