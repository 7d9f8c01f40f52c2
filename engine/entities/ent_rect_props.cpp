// ZvDbRect's properties: the rows of the property grid, their texts and edits, the typed get and
// put through the value registers, and the restorer of undone rectangle properties.
#include "engine/entities/ent_rect.h"

#include "engine/runtime/api_state.h"
#include "engine/base/yqlang.h"
#include "engine/base/yqprintf.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_format.h"
#include "engine/database/db_prop_desc.h"
#include "engine/database/db_state.h"
#include "engine/database/db_undo_records.h"

#include <array>
#include <variant>

namespace {

struct RectRow {
    int32_t id;
    std::u16string_view key;
    int32_t editKind;
};

// Row 0 is the caption; the others in grid order.
constexpr std::array<RectRow, 18> kRectRows{{
    {0, u"PROP_RECT", kPropEditCaption},
    {kRectPropX, u"PROP_XCEN", kPropEditField},
    {kRectPropY, u"PROP_YCEN", kPropEditField},
    {kRectPropW, u"PROP_WIDTH", kPropEditField},
    {kRectPropH, u"PROP_HEIGHT", kPropEditField},
    {kRectPropAngle, u"PROP_ANGLE", kPropEditField},
    {kRectPropR, u"PROP_RECT_RAD", kPropEditField},
    {kRectPropChamfer, u"PROP_RECT_CHAMFER", kPropEditChoice},
    {kRectPropDirCw, u"PROP_CLOCKWISE", kPropEditChoice},
    {kRectPropStart, u"PROP_RECT_START", kPropEditList},
    {kRectPropLen, u"PROP_PERIM", kPropEditField},
    {kRectPropArea, u"PROP_AREA", kPropEditField},
    {kRectPropResol, u"PROP_ENT_RESOL", kPropEditList},
    {kRectPropGrid, u"PROP_RECT_GRID", kPropEditChoice},
    {kRectPropGrnW, u"PROP_RECT_GRNW", kPropEditField},
    {kRectPropGrnH, u"PROP_RECT_GRNH", kPropEditField},
    {kRectPropGrdW, u"PROP_RECT_GRDW", kPropEditField},
    {kRectPropGrdH, u"PROP_RECT_GRDH", kPropEditField},
}};

// The resolutions the grid offers (the setter also takes 512).
constexpr std::array<int32_t, 7> kRectResolutionItems{-1, 0, 16, 32, 64, 128, 256};

std::u16string RectIntText(int32_t value)
{
    return yqFormatPrintf(u"%d", {value});
}

} // namespace

int32_t ZvDbRect::GetPropRowCount() const
{
    return static_cast<int32_t>(kRectRows.size());
}

bool ZvDbRect::GetPropRow(int32_t n, ZvPropDesc& desc) const
{
    if (n < 0 || static_cast<size_t>(n) >= kRectRows.size())
        return false;
    const RectRow& row = kRectRows[static_cast<size_t>(n)];
    int32_t rowFlags = 0;
    switch (row.id) {
    case 0:
    case kRectPropLen:
    case kRectPropArea:
        rowFlags = kPropFlagReadOnly;
        break;
    case kRectPropResol:
        if (!(radius > 0.0) || chamfer)
            rowFlags = kPropFlagUnavailable;
        break;
    case kRectPropGrnW:
    case kRectPropGrnH:
    case kRectPropGrdW:
    case kRectPropGrdH:
        if (!grid)
            rowFlags = kPropFlagReadOnly;
        break;
    default:
        break;
    }
    desc.Set(row.id, row.editKind, yqLangText(row.key), rowFlags);
    if (row.editKind == kPropEditCaption)
        desc.SetValueText(u"");
    if (row.editKind == kPropEditChoice)
        desc.SetShortTexts(yqLangText(u"PROP_NO"), yqLangText(u"PROP_YES"), u"");
    if (row.id == kRectPropStart)
        for (int32_t corner = 0; corner < 4; ++corner)
            desc.AddItem(corner);
    if (row.id == kRectPropResol)
        for (const int32_t item : kRectResolutionItems)
            desc.AddItem(item);
    return true;
}

bool ZvDbRect::GetPropText(int32_t propId, std::u16string& buffer) const
{
    const ZvDrwSettings& settings = DrawingSettings();
    const auto length = [&](double x) {
        buffer = dbFormatLength(settings, x);
        return true;
    };
    const auto integer = [&](int32_t v) {
        buffer = RectIntText(v);
        return true;
    };
    switch (propId) {
    case kRectPropX:
        return length(centre.x);
    case kRectPropY:
        return length(centre.y);
    case kRectPropW:
        return length(width);
    case kRectPropH:
        return length(height);
    case kRectPropR:
        return length(radius);
    case kRectPropLen:
        return length(GetPerimeter());
    case kRectPropArea:
        return length(GetArea());
    case kRectPropGrdW:
        return length(CellWidth());
    case kRectPropGrdH:
        return length(CellHeight());
    case kRectPropAngle:
        buffer = dbFormatAngle(settings, kAngleUnitDrawing, angle, true);
        return true;
    case kRectPropChamfer:
        return integer(chamfer ? 1 : 0);
    case kRectPropDirCw:
        return integer(clockwise ? 1 : 0);
    case kRectPropStart:
        return integer(startCorner);
    case kRectPropResol:
        return integer(CurveResolution());
    case kRectPropGrid:
        return integer(grid ? 1 : 0);
    case kRectPropGrnW:
        return integer(gridColumns);
    case kRectPropGrnH:
        return integer(gridRows);
    default:
        return false;
    }
}

bool ZvDbRect::PutPropText(int32_t propId, std::u16string_view text)
{
    switch (propId) {
    case kRectPropX:
    case kRectPropY:
    case kRectPropW:
    case kRectPropH:
    case kRectPropR:
    case kRectPropGrdW:
    case kRectPropGrdH: {
        double value = 0.0;
        // A text that holds no number changes nothing.
        if (!dbParseNumber(text, value))
            return true;
        if (propId == kRectPropX)
            SetCenterX(value);
        else if (propId == kRectPropY)
            SetCenterY(value);
        else if (propId == kRectPropW)
            SetWidth(value);
        else if (propId == kRectPropH)
            SetHeight(value);
        else if (propId == kRectPropR)
            SetRadius(value);
        else if (propId == kRectPropGrdW)
            SetCellWidth(value);
        else
            SetCellHeight(value);
        return true;
    }
    case kRectPropAngle: {
        double value = 0.0;
        if (dbParseAngle(text, DrawingSettings(), value))
            SetAngle(value);
        return true;
    }
    case kRectPropChamfer:
    case kRectPropDirCw:
    case kRectPropStart:
    case kRectPropResol:
    case kRectPropGrid:
    case kRectPropGrnW:
    case kRectPropGrnH: {
        int32_t value = 0;
        if (!dbParseInteger(text, value))
            return true;
        if (propId == kRectPropChamfer)
            SetChamfer(value != 0);
        else if (propId == kRectPropDirCw)
            StoreClockwise(value != 0);
        else if (propId == kRectPropStart)
            SetStartCorner(static_cast<uint32_t>(value));
        else if (propId == kRectPropResol)
            SetResolution(value);
        else if (propId == kRectPropGrid)
            StoreGrid(value != 0);
        else if (propId == kRectPropGrnW)
            StoreGridColumns(value);
        else
            StoreGridRows(value);
        return true;
    }
    default:
        return false;
    }
}

bool ZvDbRect::GetProp(int32_t propId)
{
    if (propId < kEntPropCommonEnd)
        return GetCommonProp(propId);
    ApiValueRegisters& regs = apiRegisters();
    const auto real = [&](double v) {
        regs.real = v;
        return true;
    };
    const auto boolean = [&](bool v) {
        regs.boolean = v;
        return true;
    };
    const auto integer = [&](int32_t v) {
        regs.integer = v;
        return true;
    };
    switch (propId) {
    case kRectPropX:
        return real(centre.x);
    case kRectPropY:
        return real(centre.y);
    case kRectPropW:
        return real(width);
    case kRectPropH:
        return real(height);
    case kRectPropAngle:
        return real(angle);
    case kRectPropR:
        return real(radius);
    case kRectPropLen:
        return real(GetPerimeter());
    case kRectPropArea:
        return real(GetArea());
    case kRectPropGrdW:
        return real(CellWidth());
    case kRectPropGrdH:
        return real(CellHeight());
    case kRectPropChamfer:
        return boolean(chamfer);
    case kRectPropDirCw:
        return boolean(clockwise);
    case kRectPropGrid:
        return boolean(grid);
    case kRectPropStart:
        return integer(startCorner);
    case kRectPropResol:
        return integer(CurveResolution());
    case kRectPropGrnW:
        return integer(gridColumns);
    case kRectPropGrnH:
        return integer(gridRows);
    default:
        return false;
    }
}

bool ZvDbRect::PutProp(int32_t propId, int32_t valueType)
{
    if (propId < kEntPropCommonEnd)
        return PutCommonProp(propId, valueType);
    const ApiValueRegisters& regs = apiRegisters();
    switch (propId) {
    case kRectPropX:
        SetCenterX(regs.real);
        return true;
    case kRectPropY:
        SetCenterY(regs.real);
        return true;
    case kRectPropAngle:
        SetAngle(regs.real);
        return true;
    case kRectPropR:
        SetRadius(regs.real);
        return true;
    case kRectPropW:
        return SetWidth(regs.real);
    case kRectPropH:
        return SetHeight(regs.real);
    case kRectPropGrdW:
        return SetCellWidth(regs.real);
    case kRectPropGrdH:
        return SetCellHeight(regs.real);
    case kRectPropChamfer:
        SetChamfer(regs.boolean);
        return true;
    case kRectPropDirCw:
        StoreClockwise(regs.boolean);
        return true;
    case kRectPropGrid:
        StoreGrid(regs.boolean);
        return true;
    case kRectPropStart:
        return SetStartCorner(static_cast<uint32_t>(regs.integer));
    case kRectPropResol:
        return SetResolution(regs.integer);
    case kRectPropGrnW:
        return StoreGridColumns(regs.integer);
    case kRectPropGrnH:
        return StoreGridRows(regs.integer);
    default:
        return false;
    }
}
