// ZvDbXref: the properties 5841 to 5848 through the value registers, and its rows of the
// property grid with their texts and edits.
#include "engine/database/db_xref.h"

#include "engine/runtime/api_state.h"
#include "engine/base/yqlang.h"
#include "engine/base/yqpath.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_format.h"
#include "engine/database/db_prop_desc.h"
#include "engine/database/db_state.h"

#include <array>

namespace {
struct XrefRow {
    int32_t id;
    std::u16string_view key;
};

constexpr std::array<XrefRow, 8> kXrefRows{{
    {0, u"PROP_XREF"},
    {kXrefPropFName, u"PROP_XREF_FNAME"},
    {kXrefPropPath, u"PROP_XREF_PATH"},
    {kXrefPropX, u"PROP_POSX"},
    {kXrefPropY, u"PROP_POSY"},
    {kXrefPropScaleX, u"PROP_BLKREF_SCX"},
    {kXrefPropScaleY, u"PROP_BLKREF_SCY"},
    {kXrefPropAngle, u"PROP_ROTATION"},
}};

const ZvDrwSettings& XrefSettings(const ZvDbEntity& e)
{
    const ZvDbDrawing* drw = e.GetDrawing();
    return drw ? drw->settings : dbState().settings;
}
} // namespace

bool ZvDbXref::GetProp(int32_t propId)
{
    if (propId < kEntPropCommonEnd)
        return GetCommonProp(propId);
    ApiValueRegisters& regs = apiRegisters();
    switch (propId) {
    case kXrefPropFileName: apiSetResultText(fileName); return true;
    case kXrefPropFName: apiSetResultText(yqFileName(fileName, true)); return true;
    case kXrefPropPath: apiSetResultText(yqFileDir(fileName, true)); return true;
    case kXrefPropX: regs.real = position.x; return true;
    case kXrefPropY: regs.real = position.y; return true;
    case kXrefPropScaleX: regs.real = scaleX; return true;
    case kXrefPropScaleY: regs.real = scaleY; return true;
    case kXrefPropAngle: regs.real = angle; return true;
    default: return false;
    }
}

bool ZvDbXref::PutProp(int32_t propId, int32_t valueType)
{
    if (propId < kEntPropCommonEnd)
        return PutCommonProp(propId, valueType);
    if (propId < kXrefPropX || propId > kXrefPropAngle || valueType != kApiTypeReal)
        return false;
    const double v = apiRegisters().real;
    switch (propId) {
    case kXrefPropX: return SetX(v);
    case kXrefPropY: return SetY(v);
    case kXrefPropScaleX: return SetScaleX(v);
    case kXrefPropScaleY: return SetScaleY(v);
    default: return SetAngle(v);
    }
}

int32_t ZvDbXref::GetPropRowCount() const
{
    return static_cast<int32_t>(kXrefRows.size());
}

bool ZvDbXref::GetPropRow(int32_t n, ZvPropDesc& desc) const
{
    if (n < 0 || n >= GetPropRowCount())
        return false;
    const XrefRow& row = kXrefRows[static_cast<size_t>(n)];
    desc.Set(row.id, row.id == 0 ? kPropEditCaption : kPropEditField, yqLangText(row.key), 0);
    return true;
}

bool ZvDbXref::GetPropText(int32_t propId, std::u16string& buffer) const
{
    const ZvDrwSettings& settings = XrefSettings(*this);
    switch (propId) {
    case kXrefPropFName: buffer = yqFileName(fileName, true); return true;
    case kXrefPropPath: buffer = yqFileDir(fileName, true); return true;
    case kXrefPropX: buffer = dbFormatLength(settings, position.x); return true;
    case kXrefPropY: buffer = dbFormatLength(settings, position.y); return true;
    case kXrefPropScaleX: buffer = dbFormatLength(settings, scaleX); return true;
    case kXrefPropScaleY: buffer = dbFormatLength(settings, scaleY); return true;
    case kXrefPropAngle: buffer = dbFormatAngle(settings, kAngleUnitDrawing, angle, true); return true;
    default: return false;
    }
}

bool ZvDbXref::PutPropText(int32_t propId, std::u16string_view text)
{
    // A text that holds no number, or no angle in the drawing's unit, changes nothing.
    double value = 0.0;
    const bool isNumber = propId == kXrefPropAngle ? dbParseAngle(text, XrefSettings(*this), value)
                                                   : dbParseNumber(text, value);
    switch (propId) {
    case kXrefPropX: if (isNumber) SetX(value); return true;
    case kXrefPropY: if (isNumber) SetY(value); return true;
    case kXrefPropScaleX: if (isNumber) SetScaleX(value); return true;
    case kXrefPropScaleY: if (isNumber) SetScaleY(value); return true;
    case kXrefPropAngle: if (isNumber) SetAngle(value); return true;
    default: return false;
    }
}
