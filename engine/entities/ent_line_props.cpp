// ZvDbLine's properties: the rows of the property grid, their texts and edits, the typed get and
// put through the value registers, and the restorer of undone line properties.
#include "engine/entities/ent_line.h"

#include "engine/runtime/api_state.h"
#include "engine/base/yqlang.h"
#include "engine/database/db_dimstyle.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_format.h"
#include "engine/database/db_kinds.h"
#include "engine/database/db_prop_desc.h"
#include "engine/database/db_state.h"
#include "engine/database/db_tables.h"
#include "engine/database/db_undo_records.h"
#include "engine/entities/ent_line_undo.h"

#include <array>
#include <numbers>
#include <variant>

namespace {

struct LineRow {
    int32_t id;
    std::u16string_view key;
    int32_t editKind;
};

// Row 0 is the caption; the others in grid order.
constexpr std::array<LineRow, 14> kLineRows{{
    {0, u"PROP_LINE", kPropEditCaption},
    {kLinePropX0, u"PROP_XSTA", kPropEditField},
    {kLinePropY0, u"PROP_YSTA", kPropEditField},
    {kLinePropX1, u"PROP_XEND", kPropEditField},
    {kLinePropY1, u"PROP_YEND", kPropEditField},
    {kLinePropDx, u"PROP_DX", kPropEditField},
    {kLinePropDy, u"PROP_DY", kPropEditField},
    {kLinePropLength, u"PROP_LENGTH", kPropEditField},
    {kLinePropAngle, u"PROP_ANGLE", kPropEditField},
    {kLinePropW0, u"PROP_LINE_W0", kPropEditField},
    {kLinePropW1, u"PROP_LINE_W1", kPropEditField},
    {kLinePropSolid, u"PROP_SOLID", kPropEditChoice},
    {kLinePropArrow0, u"PROP_DSARROW0", kPropEditList},
    {kLinePropArrow1, u"PROP_DSARROW1", kPropEditList},
}};

// Ids from here on that the line does not serve are refused rather than passed on.
inline constexpr int32_t kLinePropFirst = kLinePropX0;
inline constexpr int32_t kLinePropLast = kLinePropSolid;

int32_t ArrowEndOf(int32_t propId)
{
    return propId == kLinePropArrow0 ? kLineArrowStart : kLineArrowEnd;
}

} // namespace

int32_t ZvDbLine::GetPropRowCount() const
{
    return static_cast<int32_t>(kLineRows.size());
}

bool ZvDbLine::GetPropRow(int32_t n, ZvPropDesc& desc) const
{
    if (n < 0 || static_cast<size_t>(n) >= kLineRows.size())
        return false;
    const LineRow& row = kLineRows[static_cast<size_t>(n)];
    int32_t rowFlags = 0;
    if (row.editKind == kPropEditCaption)
        rowFlags = kPropFlagReadOnly;
    else if (row.id == kLinePropSolid && !HasWidth())
        rowFlags = kPropFlagUnavailable;
    desc.Set(row.id, row.editKind, yqLangText(row.key), rowFlags);
    if (row.editKind == kPropEditCaption)
        desc.SetValueText(u"");
    if (row.id == kLinePropSolid)
        desc.SetShortTexts(yqLangText(u"PROP_NO"), yqLangText(u"PROP_YES"), u"");
    if (row.editKind == kPropEditList) {
        // Item 0 removes the arrow; then every style of the drawing in table order, however many.
        desc.AddItem(0);
        if (ZvDbDrawing* drw = GetDrawing())
            for (const ZvDbTableRecord* r = drw->DimStyles().FirstRecord(); r; r = r->NextRecord())
                if (!r->IsDeleted())
                    desc.AddItem(r->Serial());
    }
    return true;
}

bool ZvDbLine::GetPropText(int32_t propId, std::u16string& buffer) const
{
    const ZvDrwSettings& settings = DrawingSettings();
    const auto length = [&](double x) {
        buffer = dbFormatLength(settings, x);
        return true;
    };
    switch (propId) {
    case kLinePropX0:
        return length(start.x);
    case kLinePropY0:
        return length(start.y);
    case kLinePropZ0:
        return length(z0);
    case kLinePropX1:
        return length(end.x);
    case kLinePropY1:
        return length(end.y);
    case kLinePropZ1:
        return length(z1);
    case kLinePropDx:
        return length(end.x - start.x);
    case kLinePropDy:
        return length(end.y - start.y);
    case kLinePropDz:
        return length(z1 - z0);
    case kLinePropLength:
        return length(Length());
    case kLinePropW0:
        return length(startWidth);
    case kLinePropW1:
        return length(endWidth);
    case kLinePropAngle:
        buffer = dbFormatAngle(settings, kAngleUnitDrawing, Angle(), true);
        return true;
    case kLinePropSolid:
        buffer = IsSolid() ? u"1" : u"0";
        return true;
    case kLinePropArrow0:
    case kLinePropArrow1: {
        const ZvDbDimStyle* style = ArrowStyle(ArrowEndOf(propId));
        buffer = style ? style->GetSerialText() : u"0";
        return true;
    }
    default:
        return false;
    }
}

bool ZvDbLine::PutPropText(int32_t propId, std::u16string_view text)
{
    if (propId < kLinePropFirst || propId > kLinePropLast)
        return false;
    if (propId == kLinePropSolid || propId == kLinePropArrow0 || propId == kLinePropArrow1) {
        int32_t value = 0;
        if (!dbParseInteger(text, value))
            return true;
        if (propId == kLinePropSolid)
            SetSolid(value != 0);
        else
            SetArrowStyleByKey(value, ArrowEndOf(propId));
        return true;
    }
    double value = 0.0;
    if (propId == kLinePropAngle) {
        if (dbParseAngle(text, DrawingSettings(), value))
            SetAngle(value);
        return true;
    }
    // A text that holds no number changes nothing.
    if (!dbParseNumber(text, value))
        return true;
    switch (propId) {
    case kLinePropX0:
        SetX0(value);
        break;
    case kLinePropY0:
        SetY0(value);
        break;
    case kLinePropZ0:
        SetZ0(value);
        break;
    case kLinePropX1:
        SetX1(value);
        break;
    case kLinePropY1:
        SetY1(value);
        break;
    case kLinePropZ1:
        SetZ1(value);
        break;
    case kLinePropDx:
        SetX1(start.x + value);
        break;
    case kLinePropDy:
        SetY1(start.y + value);
        break;
    case kLinePropDz:
        SetZ1(z0 + value);
        break;
    case kLinePropLength:
        SetLength(value);
        break;
    case kLinePropW0:
        SetStartWidth(value);
        break;
    case kLinePropW1:
        SetEndWidth(value);
        break;
    default:
        break;
    }
    return true;
}

bool ZvDbLine::GetProp(int32_t propId)
{
    if (propId < kEntPropCommonEnd)
        return GetCommonProp(propId);
    ApiValueRegisters& regs = apiRegisters();
    switch (propId) {
    case kLinePropX0:
        regs.real = start.x;
        return true;
    case kLinePropY0:
        regs.real = start.y;
        return true;
    case kLinePropZ0:
        regs.real = z0;
        return true;
    case kLinePropX1:
        regs.real = end.x;
        return true;
    case kLinePropY1:
        regs.real = end.y;
        return true;
    case kLinePropZ1:
        regs.real = z1;
        return true;
    case kLinePropDx:
        regs.real = end.x - start.x;
        return true;
    case kLinePropDy:
        regs.real = end.y - start.y;
        return true;
    case kLinePropDz:
        regs.real = z1 - z0;
        return true;
    case kLinePropAngle:
        regs.real = Angle();
        return true;
    case kLinePropLength:
        regs.real = Length();
        return true;
    case kLinePropArrow0:
    case kLinePropArrow1: {
        const ZvDbDimStyle* style = ArrowStyle(ArrowEndOf(propId));
        regs.handle = style ? style->Handle() : 0;
        if (style)
            apiSetResultText(style->Name());
        return true;
    }
    default:
        return false;
    }
}

bool ZvDbLine::PutProp(int32_t propId, int32_t valueType)
{
    if (propId < kEntPropCommonEnd)
        return PutCommonProp(propId, valueType);
    const double real = apiRegisters().real;
    switch (propId) {
    case kLinePropX0:
        SetX0(real);
        return true;
    case kLinePropY0:
        SetY0(real);
        return true;
    case kLinePropZ0:
        SetZ0(real);
        return true;
    case kLinePropX1:
        SetX1(real);
        return true;
    case kLinePropY1:
        SetY1(real);
        return true;
    case kLinePropZ1:
        SetZ1(real);
        return true;
    case kLinePropAngle:
        SetAngle(real);
        return true;
    case kLinePropLength:
        if (!(real > 0.0))
            return false;
        SetLength(real);
        return true;
    case kLinePropArrow0:
    case kLinePropArrow1: {
        const int32_t which = ArrowEndOf(propId);
        if (valueType == kApiTypeText)
            return SetArrowStyleByName(which);
        ZvDbDrawing* drw = GetDrawing();
        if (valueType != kApiTypeHandle || !drw)
            return false;
        ZvDbTableRecord* found = drw->RecordFromHandle(apiRegisters().handle, kDbKindDimStyle);
        if (!found)
            return false;
        SetArrowStyle(static_cast<ZvDbDimStyle*>(found), which);
        return true;
    }
    default:
        return false;
    }
}

void entApplyLineProp(ZvDbEntity& entity, const CUndoEntPropVar& record, bool redo)
{
    auto* line = dynamic_cast<ZvDbLine*>(&entity);
    if (!line)
        return;
    const UndoValue& value = redo ? record.newValue : record.oldValue;
    if (record.propId == kLinePropArrow0 || record.propId == kLinePropArrow1) {
        const uint64_t* id = std::get_if<uint64_t>(&value);
        ZvDbDrawing* drw = line->GetDrawing();
        if (!id || !drw)
            return;
        ZvDbTableRecord* found = *id ? drw->DimStyles().FindById(*id) : nullptr;
        // A style that is gone since changes nothing.
        if (*id && !found)
            return;
        line->SetArrowStyle(static_cast<ZvDbDimStyle*>(found), ArrowEndOf(record.propId));
        return;
    }
    if (record.propId == kLinePropSolid) {
        if (const bool* on = std::get_if<bool>(&value))
            line->SetSolid(*on);
        return;
    }
    const double* real = std::get_if<double>(&value);
    if (!real)
        return;
    switch (record.propId) {
    case kLinePropX0:
        line->SetX0(*real);
        break;
    case kLinePropY0:
        line->SetY0(*real);
        break;
    case kLinePropZ0:
        line->SetZ0(*real);
        break;
    case kLinePropX1:
        line->SetX1(*real);
        break;
    case kLinePropY1:
        line->SetY1(*real);
        break;
    case kLinePropZ1:
        line->SetZ1(*real);
        break;
    case kLinePropW0:
        line->SetStartWidth(*real);
        break;
    case kLinePropW1:
        line->SetEndWidth(*real);
        break;
    default:
        break;
    }
}
