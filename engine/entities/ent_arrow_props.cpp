// ZvDbArrow's properties: the grid rows, their texts and edits, the typed get and put through
// the value registers, the restorer of undone arrow properties, and the arrow's part of the
// entity factory.
#include "engine/entities/ent_arrow.h"

#include "engine/runtime/api_state.h"
#include "engine/base/yqlang.h"
#include "engine/base/yqprintf.h"
#include "engine/database/db_block.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_factory.h"
#include "engine/database/db_factory_add.h"
#include "engine/database/db_format.h"
#include "engine/database/db_prop_desc.h"
#include "engine/database/db_state.h"
#include "engine/database/db_undo_records.h"
#include "engine/entities/ent_register.h"

#include <array>
#include <variant>

namespace {

struct ArrowRow {
    int32_t id;
    std::u16string_view key;
    int32_t editKind;
};

constexpr std::array<ArrowRow, 11> kArrowRows{{
    {0, u"PROP_ARROW", kPropEditCaption},
    {kArrowPropX0, u"PROP_XSTA", kPropEditField},
    {kArrowPropY0, u"PROP_YSTA", kPropEditField},
    {kArrowPropX1, u"PROP_XEND", kPropEditField},
    {kArrowPropY1, u"PROP_YEND", kPropEditField},
    {kArrowPropAngle, u"PROP_ANGLE", kPropEditField},
    {kArrowPropLength, u"PROP_LENGTH", kPropEditField},
    {kArrowPropWidth, u"PROP_ARR_W", kPropEditField},
    {kArrowPropHeadWidth, u"PROP_ARR_SW", kPropEditField},
    {kArrowPropHeadLength, u"PROP_ARR_SL", kPropEditField},
    {kArrowPropSharp, u"PROP_ARR_SHARP", kPropEditChoice},
}};

std::unique_ptr<ZvDbEntity> MakeArrow(ZvDbBlock& block)
{
    return ZvDbArrow::Create(&block);
}

} // namespace

int32_t ZvDbArrow::GetPropRowCount() const
{
    return static_cast<int32_t>(kArrowRows.size());
}

bool ZvDbArrow::GetPropRow(int32_t n, ZvPropDesc& desc) const
{
    if (n < 0 || static_cast<size_t>(n) >= kArrowRows.size())
        return false;
    const ArrowRow& row = kArrowRows[static_cast<size_t>(n)];
    desc.Set(row.id, row.editKind, yqLangText(row.key), row.editKind == kPropEditCaption ? kPropFlagReadOnly : 0);
    if (row.editKind == kPropEditCaption)
        desc.SetValueText(u"");
    if (row.editKind == kPropEditChoice)
        desc.SetShortTexts(yqLangText(u"PROP_NO"), yqLangText(u"PROP_YES"), u"");
    return true;
}

bool ZvDbArrow::GetPropText(int32_t propId, std::u16string& buffer) const
{
    const ZvDrwSettings& settings = DrawingSettings();
    const auto length = [&](double v) {
        buffer = dbFormatLength(settings, v);
        return true;
    };
    switch (propId) {
    case kArrowPropX0:
        return length(start.x);
    case kArrowPropY0:
        return length(start.y);
    case kArrowPropX1:
        return length(end.x);
    case kArrowPropY1:
        return length(end.y);
    case kArrowPropAngle:
        buffer = dbFormatAngle(settings, kAngleUnitDrawing, Angle(), true);
        return true;
    case kArrowPropLength:
        return length(Length());
    case kArrowPropWidth:
        return length(width);
    case kArrowPropHeadWidth:
        return length(headWidth);
    case kArrowPropHeadLength:
        return length(headLength);
    case kArrowPropTime:
        buffer = yqFormatPrintf(u"%d", {time});
        return true;
    case kArrowPropSharp:
        buffer = sharp ? u"1" : u"0";
        return true;
    default:
        return false;
    }
}

bool ZvDbArrow::PutPropText(int32_t propId, std::u16string_view text)
{
    double real = 0.0;
    int32_t integer = 0;
    switch (propId) {
    case kArrowPropX0:
    case kArrowPropY0:
    case kArrowPropX1:
    case kArrowPropY1:
    case kArrowPropLength:
    case kArrowPropWidth:
    case kArrowPropHeadWidth:
    case kArrowPropHeadLength:
        dbParseNumber(text, real);
        if (propId == kArrowPropX0)
            SetX0(real);
        else if (propId == kArrowPropY0)
            SetY0(real);
        else if (propId == kArrowPropX1)
            SetX1(real);
        else if (propId == kArrowPropY1)
            SetY1(real);
        else if (propId == kArrowPropLength)
            SetLength(real);
        else if (propId == kArrowPropWidth)
            SetWidth(real);
        else if (propId == kArrowPropHeadWidth)
            SetHeadWidth(real);
        else
            SetHeadLength(real);
        return true;
    case kArrowPropAngle:
        if (dbParseAngle(text, DrawingSettings(), real))
            SetAngle(real);
        return true;
    case kArrowPropTime:
    case kArrowPropSharp:
        if (dbParseInteger(text, integer)) {
            if (propId == kArrowPropTime)
                SetTime(integer);
            else
                SetSharpness(integer != 0);
        }
        return true;
    default:
        return false;
    }
}

bool ZvDbArrow::GetProp(int32_t propId)
{
    if (propId < kEntPropCommonEnd)
        return GetCommonProp(propId);
    ApiValueRegisters& regs = apiRegisters();
    switch (propId) {
    case kArrowPropX0:
        regs.real = start.x;
        return true;
    case kArrowPropY0:
        regs.real = start.y;
        return true;
    case kArrowPropX1:
        regs.real = end.x;
        return true;
    case kArrowPropY1:
        regs.real = end.y;
        return true;
    case kArrowPropAngle:
        regs.real = Angle();
        return true;
    case kArrowPropLength:
        regs.real = Length();
        return true;
    case kArrowPropWidth:
        regs.real = width;
        return true;
    case kArrowPropHeadWidth:
        regs.real = headWidth;
        return true;
    case kArrowPropHeadLength:
        regs.real = headLength;
        return true;
    case kArrowPropTime:
        regs.integer = time;
        return true;
    case kArrowPropSharp:
        apiSetBoolRegisters(sharp);
        return true;
    default:
        return false;
    }
}

bool ZvDbArrow::PutProp(int32_t propId, int32_t valueType)
{
    if (propId < kEntPropCommonEnd)
        return PutCommonProp(propId, valueType);
    const ApiValueRegisters& regs = apiRegisters();
    switch (propId) {
    case kArrowPropX0:
        SetX0(regs.real);
        return true;
    case kArrowPropY0:
        SetY0(regs.real);
        return true;
    case kArrowPropX1:
        SetX1(regs.real);
        return true;
    case kArrowPropY1:
        SetY1(regs.real);
        return true;
    case kArrowPropAngle:
        SetAngle(regs.real);
        return true;
    case kArrowPropLength:
        SetLength(regs.real);
        return true;
    case kArrowPropWidth:
        return SetWidth(regs.real);
    case kArrowPropHeadWidth:
        return SetHeadWidth(regs.real);
    case kArrowPropHeadLength:
        return SetHeadLength(regs.real);
    case kArrowPropTime:
        SetTime(regs.integer);
        return true;
    case kArrowPropSharp:
        SetSharpness(regs.boolean);
        return true;
    default:
        return false;
    }
}

void entApplyArrowProp(ZvDbEntity& entity, const CUndoEntPropVar& record, bool redo)
{
    auto* arrow = dynamic_cast<ZvDbArrow*>(&entity);
    if (!arrow)
        return;
    const UndoValue& value = redo ? record.newValue : record.oldValue;
    if (const bool* on = std::get_if<bool>(&value)) {
        if (record.propId == kArrowPropSharp)
            arrow->SetSharpness(*on);
    } else if (const int32_t* n = std::get_if<int32_t>(&value)) {
        if (record.propId == kArrowPropTime)
            arrow->SetTime(*n);
    } else if (const double* real = std::get_if<double>(&value)) {
        switch (record.propId) {
        case kArrowPropX0:
            arrow->SetX0(*real);
            break;
        case kArrowPropY0:
            arrow->SetY0(*real);
            break;
        case kArrowPropX1:
            arrow->SetX1(*real);
            break;
        case kArrowPropY1:
            arrow->SetY1(*real);
            break;
        case kArrowPropWidth:
            arrow->SetWidth(*real);
            break;
        case kArrowPropHeadWidth:
            arrow->SetHeadWidth(*real);
            break;
        case kArrowPropHeadLength:
            arrow->SetHeadLength(*real);
            break;
        default:
            return;
        }
    }
    arrow->Update();
}

ZvDbArrow* ZvDbBlock::NewArrow()
{
    return dbFactoryAdd<ZvDbArrow>(*this, kEntTypeArrow, [](ZvDbArrow&) {}, {.report = DbAddReport::Later});
}

void entRegisterArrow()
{
    dbSetEntityClass(kEntTypeArrow, {.make = MakeArrow});
    dbState().undoPropAppliers[kEntTypeArrow] = entApplyArrowProp;
}
