// ZvDbXline's properties: the grid rows, their texts and edits, the typed get and put through
// the value registers, and the restorer of undone construction-line properties.
#include "engine/entities/ent_xline.h"

#include "engine/runtime/api_state.h"
#include "engine/base/yqlang.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_format.h"
#include "engine/database/db_prop_desc.h"
#include "engine/database/db_state.h"
#include "engine/database/db_undo_records.h"

#include <array>
#include <cmath>
#include <variant>

namespace {

struct XlineRow {
    int32_t id;
    std::u16string_view key;
    int32_t editKind;
    int32_t rowFlags;
};

constexpr std::array<XlineRow, 7> kXlineRows{{
    {0, u"PROP_XLINE", kPropEditCaption, kPropFlagReadOnly},
    {kXlinePropX0, u"PROP_XBASE", kPropEditField, 0},
    {kXlinePropY0, u"PROP_YBASE", kPropEditField, 0},
    {kXlinePropAngle, u"PROP_ANGLE", kPropEditField, 0},
    {kXlinePropDirX, u"PROP_XLINE_DIRX", kPropEditField, kPropFlagReadOnly},
    {kXlinePropDirY, u"PROP_XLINE_DIRY", kPropEditField, kPropFlagReadOnly},
    {kXlinePropRay, u"PROP_XLINE_RAY", kPropEditChoice, 0},
}};

} // namespace

int32_t ZvDbXline::GetPropRowCount() const
{
    return static_cast<int32_t>(kXlineRows.size());
}

bool ZvDbXline::GetPropRow(int32_t n, ZvPropDesc& desc) const
{
    if (n < 0 || static_cast<size_t>(n) >= kXlineRows.size())
        return false;
    const XlineRow& row = kXlineRows[static_cast<size_t>(n)];
    desc.Set(row.id, row.editKind, yqLangText(row.key), row.rowFlags);
    if (row.editKind == kPropEditCaption)
        desc.SetValueText(u"");
    if (row.id == kXlinePropRay)
        desc.SetShortTexts(yqLangText(u"PROP_NO"), yqLangText(u"PROP_YES"), u"");
    return true;
}

bool ZvDbXline::GetPropText(int32_t propId, std::u16string& buffer) const
{
    const ZvDrwSettings& settings = DrawingSettings();
    switch (propId) {
    case kXlinePropX0:
        buffer = dbFormatLength(settings, base.x);
        return true;
    case kXlinePropY0:
        buffer = dbFormatLength(settings, base.y);
        return true;
    case kXlinePropAngle:
        buffer = dbFormatAngle(settings, kAngleUnitDrawing, angle, true);
        return true;
    case kXlinePropDirX:
        buffer = dbFormatLength(settings, std::cos(angle));
        return true;
    case kXlinePropDirY:
        buffer = dbFormatLength(settings, std::sin(angle));
        return true;
    case kXlinePropRay:
        buffer = IsRay() ? u"1" : u"0";
        return true;
    default:
        return false;
    }
}

bool ZvDbXline::PutPropText(int32_t propId, std::u16string_view text)
{
    switch (propId) {
    case kXlinePropX0:
    case kXlinePropY0: {
        double value = 0.0;
        if (dbParseNumber(text, value))
            propId == kXlinePropX0 ? SetBaseX(value) : SetBaseY(value);
        return true;
    }
    case kXlinePropAngle: {
        double value = 0.0;
        if (dbParseAngle(text, DrawingSettings(), value))
            SetAngle(value);
        return true;
    }
    case kXlinePropRay: {
        int32_t value = 0;
        if (dbParseInteger(text, value))
            SetRay(value != 0);
        return true;
    }
    default:
        return false;
    }
}

bool ZvDbXline::GetProp(int32_t propId)
{
    if (propId < kEntPropCommonEnd)
        return GetCommonProp(propId);
    ApiValueRegisters& regs = apiRegisters();
    switch (propId) {
    case kXlinePropX0:
        regs.real = base.x;
        return true;
    case kXlinePropY0:
        regs.real = base.y;
        return true;
    case kXlinePropAngle:
        regs.real = angle;
        return true;
    case kXlinePropDirX:
        regs.real = std::cos(angle);
        return true;
    case kXlinePropDirY:
        regs.real = std::sin(angle);
        return true;
    case kXlinePropRay:
        apiSetBoolRegisters(IsRay());
        return true;
    default:
        return false;
    }
}

bool ZvDbXline::PutProp(int32_t propId, int32_t valueType)
{
    if (propId < kEntPropCommonEnd)
        return PutCommonProp(propId, valueType);
    const ApiValueRegisters& regs = apiRegisters();
    switch (propId) {
    case kXlinePropX0:
        SetBaseX(regs.real);
        return true;
    case kXlinePropY0:
        SetBaseY(regs.real);
        return true;
    case kXlinePropAngle:
        SetAngle(regs.real);
        return true;
    case kXlinePropRay:
        SetRay(regs.boolean);
        return true;
    default:
        return false;
    }
}

void entApplyXlineProp(ZvDbEntity& entity, const CUndoEntPropVar& record, bool redo)
{
    auto* xline = dynamic_cast<ZvDbXline*>(&entity);
    if (!xline)
        return;
    const UndoValue& value = redo ? record.newValue : record.oldValue;
    if (record.propId == kXlinePropRay) {
        if (const bool* on = std::get_if<bool>(&value))
            xline->SetRay(*on);
        return;
    }
    const double* real = std::get_if<double>(&value);
    if (!real)
        return;
    switch (record.propId) {
    case kXlinePropX0:
        xline->SetBaseX(*real);
        break;
    case kXlinePropY0:
        xline->SetBaseY(*real);
        break;
    case kXlinePropAngle:
        xline->SetAngle(*real);
        break;
    default:
        break;
    }
}
