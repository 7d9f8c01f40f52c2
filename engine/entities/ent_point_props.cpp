// ZvDbPoint's properties: the two row layouts (styled, and with the point's own mode and size
// whose frame bits have rows of their own), texts and edits, the typed get and put through the
// value registers, and the restorer of undone point properties.
#include "engine/entities/ent_point.h"

#include "engine/runtime/api_state.h"
#include "engine/base/yqlang.h"
#include "engine/base/yqprintf.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_entity_consts.h"
#include "engine/database/db_format.h"
#include "engine/database/db_kinds.h"
#include "engine/database/db_pntstyle.h"
#include "engine/database/db_prop_desc.h"
#include "engine/database/db_state.h"
#include "engine/database/db_tables.h"
#include "engine/database/db_undo_records.h"

#include <array>
#include <variant>

namespace {

struct PointRow {
    int32_t id;
    std::u16string_view key;
    int32_t editKind;
};

constexpr std::array<PointRow, 11> kPointStyledRows{{
    {0, u"PROP_PNT", kPropEditCaption},
    {kPointPropX, u"PROP_POSX", kPropEditField},
    {kPointPropY, u"PROP_POSY", kPropEditField},
    {kEntPropZ, u"PROP_Z", kPropEditField},
    {kPointPropStyle, u"PROP_PNTSTYLE", kPropEditList},
    {kPointPropBlockAngle, u"PROP_PNT_BLKANG", kPropEditField},
    {kPointPropTextDx, u"PROP_PNT_TDX", kPropEditField},
    {kPointPropTextDy, u"PROP_PNT_TDY", kPropEditField},
    {kPointPropTextAngle, u"PROP_PNT_TANG", kPropEditField},
    {kPointPropText, u"PROP_PNT_TEXT", kPropEditField},
    {kPointPropBlockPlaces, u"PROP_PNT_BPLACE", kPropEditTextBox},
}};

constexpr std::array<PointRow, 11> kPointPlainRows{{
    {0, u"PROP_PNT", kPropEditCaption},
    {kPointPropX, u"PROP_POSX", kPropEditField},
    {kPointPropY, u"PROP_POSY", kPropEditField},
    {kEntPropZ, u"PROP_Z", kPropEditField},
    {kPointPropSize, u"PROP_PNT_SIZE", kPropEditField},
    {kPointPropMode, u"PROP_PNT_MODE", kPropEditList},
    {kPointRowCircle, u"PROP_PNT_CIRCLE", kPropEditChoice},
    {kPointRowSquare, u"PROP_PNT_SQUARE", kPropEditChoice},
    {kPointRowRhomb, u"PROP_PNT_RHOMB", kPropEditChoice},
    {kPointRowFilled, u"PROP_PNT_FILLED", kPropEditChoice},
    {kPointPropBlockPlaces, u"PROP_PNT_BPLACE", kPropEditTextBox},
}};

// The mode bit of a frame row; 0 for any other id.
int32_t PointModeBitOf(int32_t rowId)
{
    switch (rowId) {
    case kPointRowCircle:
        return kPointModeCircle;
    case kPointRowSquare:
        return kPointModeSquare;
    case kPointRowRhomb:
        return kPointModeRhomb;
    case kPointRowFilled:
        return kPointModeFilled;
    default:
        return 0;
    }
}

// Identifiers served only with a style, and only without one.
bool PointStyledOnly(int32_t id)
{
    return id == kPointPropStyle || (id >= kPointPropBlockAngle && id <= kPointPropText);
}
bool PointPlainOnly(int32_t id)
{
    return id == kPointPropSize || id == kPointPropMode || PointModeBitOf(id) != 0;
}

} // namespace

int32_t ZvDbPoint::GetPropRowCount() const
{
    return HasNamedPairs() ? 11 : 10;
}

bool ZvDbPoint::GetPropRow(int32_t n, ZvPropDesc& desc) const
{
    if (n < 0 || n >= GetPropRowCount())
        return false;
    const PointRow& row = (style ? kPointStyledRows : kPointPlainRows)[static_cast<size_t>(n)];
    desc.Set(row.id, row.editKind, yqLangText(row.key), row.editKind == kPropEditCaption ? kPropFlagReadOnly : 0);
    if (row.editKind == kPropEditCaption)
        desc.SetValueText(u"");
    if (row.editKind == kPropEditChoice)
        desc.SetShortTexts(yqLangText(u"PROP_NO"), yqLangText(u"PROP_YES"), u"");
    if (row.id == kPointPropMode)
        for (int32_t shape = kPointModePixel; shape <= kPointModeTick; ++shape)
            desc.AddItem(shape);
    if (row.id == kPointPropStyle) {
        if (ZvDbDrawing* drw = GetDrawing()) {
            for (const ZvDbTableRecord* r = drw->PntStyles().FirstRecord(); r; r = r->NextRecord())
                if (!r->IsDeleted())
                    desc.AddItem(r->Serial());
            desc.SortItems(*drw);
        }
    }
    return true;
}

bool ZvDbPoint::GetPropText(int32_t propId, std::u16string& buffer) const
{
    if ((style && PointPlainOnly(propId)) || (!style && PointStyledOnly(propId)))
        return false;
    const ZvDrwSettings& settings = DrawingSettings();
    const auto length = [&](double v) {
        buffer = dbFormatLength(settings, v);
        return true;
    };
    const auto angleText = [&](double v) {
        buffer = dbFormatAngle(settings, kAngleUnitDrawing, v, true);
        return true;
    };
    if (const int32_t bit = PointModeBitOf(propId)) {
        buffer = (pointMode & bit) ? u"1" : u"0";
        return true;
    }
    switch (propId) {
    case kEntPropZ:
        return length(Elevation());
    case kPointPropStyle:
        buffer = style->GetSerialText();
        return true;
    case kPointPropX:
        return length(x);
    case kPointPropY:
        return length(y);
    case kPointPropSize:
        return length(pointSize);
    case kPointPropMode:
        buffer = yqFormatPrintf(u"%d", {pointMode & kPointModeShapeMask});
        return true;
    case kPointPropBlockAngle:
        return angleText(blockAngle);
    case kPointPropTextDx:
        return length(textDx);
    case kPointPropTextDy:
        return length(textDy);
    case kPointPropTextAngle:
        return angleText(textAngle);
    case kPointPropText:
        buffer = text;
        return true;
    case kPointPropBlockPlaces:
        return FormatNamedPairs(buffer);
    default:
        return false;
    }
}

bool ZvDbPoint::PutPropText(int32_t propId, std::u16string_view typed)
{
    if ((style && PointPlainOnly(propId)) || (!style && PointStyledOnly(propId)))
        return false;
    if (propId == kPointPropText) {
        SetText(typed);
        return true;
    }
    if (propId == kPointPropBlockPlaces)
        return ParseNamedPairs(typed);
    if (propId == kPointPropStyle || propId == kPointPropMode || PointModeBitOf(propId) != 0) {
        int32_t value = 0;
        if (!dbParseInteger(typed, value))
            return true;
        if (propId == kPointPropStyle)
            SetStyleByKey(value);
        else if (propId == kPointPropMode)
            pointMode = (pointMode & ~kPointModeShapeMask) | (value & kPointModeShapeMask);
        else
            pointMode = value != 0 ? (pointMode | PointModeBitOf(propId)) : (pointMode & ~PointModeBitOf(propId));
        return true;
    }
    double value = 0.0;
    if (propId == kPointPropBlockAngle || propId == kPointPropTextAngle) {
        if (dbParseAngle(typed, DrawingSettings(), value))
            propId == kPointPropBlockAngle ? SetBlockAngle(value) : SetTextAngle(value);
        return true;
    }
    switch (propId) {
    case kEntPropZ:
    case kPointPropX:
    case kPointPropY:
    case kPointPropSize:
    case kPointPropTextDx:
    case kPointPropTextDy:
        break;
    default:
        return false;
    }
    if (!dbParseNumber(typed, value))
        return true;
    switch (propId) {
    case kEntPropZ:
        StoreElevation(value);
        break;
    case kPointPropX:
        SetX(value);
        break;
    case kPointPropY:
        SetY(value);
        break;
    case kPointPropSize:
        pointSize = value;
        break;
    case kPointPropTextDx:
        SetTextDx(value);
        break;
    default:
        SetTextDy(value);
        break;
    }
    return true;
}

bool ZvDbPoint::GetProp(int32_t propId)
{
    if (propId < kEntPropCommonEnd)
        return GetCommonProp(propId);
    ApiValueRegisters& regs = apiRegisters();
    switch (propId) {
    case kPointPropStyle:
        regs.handle = style ? style->Handle() : 0;
        if (style)
            apiSetResultText(style->Name());
        return true;
    case kPointPropX:
        regs.real = x;
        return true;
    case kPointPropY:
        regs.real = y;
        return true;
    case kPointPropSize:
        regs.real = pointSize;
        return true;
    case kPointPropMode:
        regs.integer = pointMode;
        return true;
    case kPointPropBlockAngle:
        regs.real = blockAngle;
        return true;
    case kPointPropTextDx:
        regs.real = textDx;
        return true;
    case kPointPropTextDy:
        regs.real = textDy;
        return true;
    case kPointPropTextAngle:
        regs.real = textAngle;
        return true;
    case kPointPropText:
        apiSetResultText(text);
        return true;
    default:
        return false;
    }
}

bool ZvDbPoint::PutProp(int32_t propId, int32_t valueType)
{
    if (propId < kEntPropCommonEnd)
        return PutCommonProp(propId, valueType);
    const ApiValueRegisters& regs = apiRegisters();
    switch (propId) {
    case kPointPropStyle: {
        if (valueType == kApiTypeText)
            return SetStyleByName();
        ZvDbDrawing* drw = GetDrawing();
        if (valueType != kApiTypeHandle || !drw)
            return false;
        if (regs.handle == 0) {
            SetStyle(nullptr);
            return true;
        }
        ZvDbTableRecord* found = drw->RecordFromHandle(regs.handle, kDbKindPntStyle);
        if (!found)
            return false;
        SetStyle(static_cast<ZvDbPntStyle*>(found));
        return true;
    }
    case kPointPropX:
        SetX(regs.real);
        return true;
    case kPointPropY:
        SetY(regs.real);
        return true;
    case kPointPropSize:
        pointSize = regs.real;
        return true;
    case kPointPropMode:
        pointMode = regs.integer;
        return true;
    case kPointPropBlockAngle:
        SetBlockAngle(regs.real);
        return true;
    case kPointPropTextDx:
        SetTextDx(regs.real);
        return true;
    case kPointPropTextDy:
        SetTextDy(regs.real);
        return true;
    case kPointPropTextAngle:
        SetTextAngle(regs.real);
        return true;
    case kPointPropText:
        SetText(apiResultText());
        return true;
    default:
        return false;
    }
}

void entApplyPointProp(ZvDbEntity& entity, const CUndoEntPropVar& record, bool redo)
{
    auto* point = dynamic_cast<ZvDbPoint*>(&entity);
    if (!point)
        return;
    const UndoValue& value = redo ? record.newValue : record.oldValue;
    if (record.propId == kPointPropStyle) {
        const uint64_t* id = std::get_if<uint64_t>(&value);
        ZvDbDrawing* drw = point->GetDrawing();
        if (!id || !drw)
            return;
        ZvDbTableRecord* found = *id ? drw->PntStyles().FindById(*id) : nullptr;
        if (*id && !found)
            return;
        point->SetStyle(static_cast<ZvDbPntStyle*>(found));
        return;
    }
    if (record.propId == kPointPropText) {
        if (const auto* s = std::get_if<std::u16string>(&value))
            point->SetText(*s);
        return;
    }
    const double* real = std::get_if<double>(&value);
    if (!real)
        return;
    switch (record.propId) {
    case kPointPropX:
        point->SetX(*real);
        break;
    case kPointPropY:
        point->SetY(*real);
        break;
    case kPointPropBlockAngle:
        point->SetBlockAngle(*real);
        break;
    case kPointPropTextDx:
        point->SetTextDx(*real);
        break;
    case kPointPropTextDy:
        point->SetTextDy(*real);
        break;
    case kPointPropTextAngle:
        point->SetTextAngle(*real);
        break;
    default:
        break;
    }
}
