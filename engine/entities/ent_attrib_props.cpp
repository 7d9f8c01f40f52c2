// ZvDbAttrib's properties: the 23 rows of the property grid with their grid ids, their texts and
// edits, and the typed get and put through the value registers. Nothing here reports: the
// property window and the host's calls report the change.
#include "engine/entities/ent_attrib.h"

#include "engine/runtime/api_state.h"
#include "engine/base/yqlang.h"
#include "engine/base/yqprintf.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_format.h"
#include "engine/database/db_kinds.h"
#include "engine/database/db_prop_desc.h"
#include "engine/database/db_state.h"
#include "engine/database/db_tables.h"
#include "engine/database/db_textstyle.h"
#include "engine/entities/ent_text.h"

#include <array>
#include <numbers>

namespace {

struct AttribRow {
    int32_t id;
    std::u16string_view key;
    int32_t editKind;
};

constexpr std::array<AttribRow, kAttRowCount> kAttribRows{{
    {0, u"PROP_ATT", kPropEditCaption},
    {kAttRowTag, u"PROP_ATT_TAG", kPropEditField},
    {kAttRowPrompt, u"PROP_ATT_PROMPT", kPropEditField},
    {kAttRowValue, u"PROP_ATT_VALUE", kPropEditField},
    {kAttRowStyle, u"PROP_TEXTSTYLE", kPropEditList},
    {kAttRowAlign, u"PROP_TEXT_ALIGN", kPropEditList},
    {kAttRowHeight, u"PROP_HEIGHT", kPropEditField},
    {kAttRowAngle, u"PROP_ROTATION", kPropEditField},
    {kAttRowWidth, u"PROP_TEXT_W", kPropEditField},
    {kAttRowOblique, u"PROP_TEXT_OBL", kPropEditField},
    {kAttRowX, u"PROP_POSX", kPropEditField},
    {kAttRowY, u"PROP_POSY", kPropEditField},
    {kAttRowFitX, u"PROP_TEXT_ADX", kPropEditField},
    {kAttRowFitY, u"PROP_TEXT_ADY", kPropEditField},
    {0, u"PROP_ATTMISC", kPropEditCaption},
    {kAttRowUpDown, u"PROP_TEXT_UPDOWN", kPropEditChoice},
    {kAttRowBackward, u"PROP_TEXT_BACKWARD", kPropEditChoice},
    {kAttRowInvisible, u"PROP_ATT_INVIS", kPropEditChoice},
    {kAttRowConst, u"PROP_ATT_CONST", kPropEditChoice},
    {kAttRowVerify, u"PROP_ATT_VERIFY", kPropEditChoice},
    {kAttRowPreset, u"PROP_ATT_PRESET", kPropEditChoice},
    {kAttRowMText, u"PROP_ATT_MTEXT", kPropEditChoice},
    {kAttRowLock, u"PROP_ATT_LOCK", kPropEditChoice},
}};

constexpr std::array<int32_t, 11> kAttribAlignItems{0, 1, 2, 3, 4, 5, 6, 7, 8, kTextAlignAligned, kTextAlignFit};

// The mode bit of a yes/no row, or 0.
int32_t AttribModeBitOfRow(int32_t id)
{
    switch (id) {
    case kAttRowInvisible: return kAttribHidden;
    case kAttRowConst: return kAttribConst;
    case kAttRowVerify: return kAttribVerify;
    case kAttRowPreset: return kAttribPreset;
    case kAttRowLock: return kAttribLock;
    case kAttRowMText: return kAttribMText;
    default: return 0;
    }
}

const ZvDrwSettings& SettingsOfAttrib(const ZvDbEntity& e)
{
    const ZvDbDrawing* drw = e.GetDrawing();
    return drw ? drw->settings : dbState().settings;
}

} // namespace

bool ZvDbAttrib::GetPropRow(int32_t n, ZvPropDesc& desc) const
{
    if (n < 0 || n >= kAttRowCount)
        return false;
    const AttribRow& row = kAttribRows[static_cast<size_t>(n)];
    const bool fit = IsFitAligned();
    int32_t rowFlags = 0;
    switch (row.id) {
    case 0: rowFlags = kPropFlagReadOnly; break;
    case kAttRowHeight: rowFlags = align == kTextAlignAligned ? kPropFlagReadOnly : 0; break;
    case kAttRowAngle: rowFlags = fit ? kPropFlagReadOnly : 0; break;
    case kAttRowWidth: rowFlags = align == kTextAlignFit ? kPropFlagReadOnly : 0; break;
    case kAttRowFitX:
    case kAttRowFitY: rowFlags = fit ? 0 : kPropFlagUnavailable; break;
    case kAttRowBackward: rowFlags = fit ? kPropFlagUnavailable : 0; break;
    default: break;
    }
    desc.Set(row.id, row.editKind, yqLangText(row.key), rowFlags);
    if (row.editKind == kPropEditCaption)
        desc.SetValueText(u"");
    if (row.editKind == kPropEditChoice)
        desc.SetShortTexts(yqLangText(u"PROP_NO"), yqLangText(u"PROP_YES"), u"");
    if (row.id == kAttRowAlign)
        for (const int32_t a : kAttribAlignItems)
            desc.AddItem(a);
    if (row.id == kAttRowStyle)
        if (ZvDbDrawing* drw = GetDrawing())
            for (const ZvDbTableRecord* r = drw->TextStyles().FirstRecord(); r; r = r->NextRecord())
                desc.AddItem(r->Serial());
    return true;
}

bool ZvDbAttrib::GetPropText(int32_t propId, std::u16string& buffer) const
{
    const ZvDrwSettings& settings = SettingsOfAttrib(*this);
    const auto length = [&](double x) {
        buffer = dbFormatLength(settings, x);
        return true;
    };
    const auto byStyle = [&](bool own, std::u16string text) {
        buffer = own ? std::move(text) : std::u16string(yqLangText(u"PROP_BYSTYLE"));
        return true;
    };
    if (const int32_t bit = AttribModeBitOfRow(propId)) {
        buffer = (mode & bit) != 0 ? u"1" : u"0";
        return true;
    }
    switch (propId) {
    case kAttRowTag: buffer = tag.substr(0, kTextDisplayMax); return true;
    case kAttRowPrompt: buffer = prompt.substr(0, kTextDisplayMax); return true;
    case kAttRowValue: buffer = value.substr(0, kTextDisplayMax); return true;
    case kAttRowStyle: buffer = style ? style->GetSerialText() : u"0"; return true;
    case kAttRowAlign: buffer = yqFormatPrintf(u"%d", {align}); return true;
    case kAttRowHeight: return byStyle(height > 0.0, dbFormatLength(settings, height));
    case kAttRowAngle: buffer = dbFormatAngle(settings, kAngleUnitDrawing, angle, true); return true;
    case kAttRowWidth: return byStyle(widthScale > 0.0, dbFormatLength(settings, widthScale));
    case kAttRowOblique: return byStyle(oblique != 0.0, dbFormatAngle(settings, kAngleUnitDrawing, oblique, true));
    case kAttRowX: return length(position.x);
    case kAttRowY: return length(position.y);
    case kAttRowFitX:
    case kAttRowFitY:
        if (!IsFitAligned()) {
            buffer.clear();
            return true;
        }
        return length(propId == kAttRowFitX ? secondPoint.x : secondPoint.y);
    case kAttRowUpDown: buffer = IsUpsideDown() ? u"1" : u"0"; return true;
    case kAttRowBackward: buffer = IsBackward() ? u"1" : u"0"; return true;
    case kEntPropZ: return length(Elevation());
    default: return false;
    }
}

bool ZvDbAttrib::PutPropText(int32_t propId, std::u16string_view typed)
{
    int32_t integer = 0;
    double real = 0.0;
    if (const int32_t bit = AttribModeBitOfRow(propId)) {
        if (dbParseInteger(typed, integer))
            mode = integer != 0 ? (mode | bit) : (mode & ~bit);
        return true;
    }
    switch (propId) {
    case kAttRowTag: SetTag(typed); return true;
    case kAttRowPrompt: SetPrompt(typed); return true;
    case kAttRowValue: SetValue(typed); return true;
    case kAttRowStyle:
        if (dbParseInteger(typed, integer))
            SetStyleBySerial(integer);
        return true;
    case kAttRowAlign:
        if (dbParseInteger(typed, integer))
            SetAlign(integer);
        return true;
    case kAttRowUpDown:
    case kAttRowBackward:
        if (dbParseInteger(typed, integer)) {
            if (propId == kAttRowUpDown)
                SetUpsideDown(integer != 0);
            else
                SetBackward(integer != 0);
        }
        return true;
    case kAttRowAngle:
    case kAttRowOblique:
        if (dbParseAngle(typed, SettingsOfAttrib(*this), real)) {
            if (propId == kAttRowAngle)
                SetAngle(real);
            else
                // A slant typed to the right of the base reads as a turn short of a full one.
                SetOblique(real > std::numbers::pi ? real - 2 * std::numbers::pi : real);
        }
        return true;
    case kAttRowHeight:
    case kAttRowWidth:
    case kAttRowX:
    case kAttRowY:
    case kAttRowFitX:
    case kAttRowFitY:
    case kEntPropZ:
        break;
    default:
        return false;
    }
    dbParseNumber(typed, real);
    switch (propId) {
    case kAttRowHeight: SetHeight(real); break;
    case kAttRowWidth: SetWidthScale(real); break;
    case kAttRowX: SetX(real); break;
    case kAttRowY: SetY(real); break;
    case kAttRowFitX: secondPoint.x = real; break;
    case kAttRowFitY: secondPoint.y = real; break;
    default: StoreElevation(real); break;
    }
    return true;
}

bool ZvDbAttrib::GetProp(int32_t propId)
{
    if (propId < kEntPropCommonEnd)
        return GetCommonProp(propId);
    ApiValueRegisters& regs = apiRegisters();
    const auto real = [&](double x) {
        regs.real = x;
        return true;
    };
    switch (propId) {
    case kAttPropMode: regs.integer = mode; return true;
    case kAttPropStyle:
        regs.handle = style ? style->Handle() : 0;
        if (style)
            apiSetResultText(style->Name());
        return true;
    case kAttPropTag: apiSetResultText(tag); return true;
    case kAttPropPrompt: apiSetResultText(prompt); return true;
    case kAttPropValue: apiSetResultText(value); return true;
    case kAttPropAlign: regs.integer = align; return true;
    case kAttPropX: return real(position.x);
    case kAttPropY: return real(position.y);
    case kAttPropH: return real(height);
    case kAttPropWScale: return real(widthScale);
    case kAttPropAngle: return real(angle);
    case kAttPropOblique: return real(oblique);
    case kAttPropX0: return real(startPoint.x);
    case kAttPropY0: return real(startPoint.y);
    case kAttPropXFit: return real(secondPoint.x);
    case kAttPropYFit: return real(secondPoint.y);
    case kAttPropUpDown: apiSetBoolRegisters(IsUpsideDown()); return true;
    case kAttPropBackward: apiSetBoolRegisters(IsBackward()); return true;
    default: return false;
    }
}

bool ZvDbAttrib::PutProp(int32_t propId, int32_t valueType)
{
    if (propId < kEntPropCommonEnd)
        return PutCommonProp(propId, valueType);
    const ApiValueRegisters& regs = apiRegisters();
    const double real = regs.real;
    switch (propId) {
    case kAttPropMode: mode = regs.integer; return true;
    case kAttPropStyle: {
        if (valueType == kApiTypeText)
            return SetStyleByName();
        ZvDbDrawing* drw = GetDrawing();
        if (valueType != kApiTypeHandle || !drw)
            return false;
        ZvDbTableRecord* found = drw->RecordFromHandle(regs.handle, kDbKindTextStyle);
        return found && SetStyle(static_cast<ZvDbTextStyle*>(found));
    }
    case kAttPropValue: return SetValue(apiResultText());
    case kAttPropAlign: return SetAlign(regs.integer);
    case kAttPropX: SetX(real); return true;
    case kAttPropY: SetY(real); return true;
    case kAttPropH: return SetHeight(real);
    case kAttPropWScale: return SetWidthScale(real);
    case kAttPropAngle: SetAngle(real); return true;
    case kAttPropOblique: return SetOblique(real);
    case kAttPropXFit: secondPoint.x = real; return true;
    case kAttPropYFit: secondPoint.y = real; return true;
    case kAttPropUpDown: SetUpsideDown(regs.integer != 0 || regs.boolean); return true;
    case kAttPropBackward: SetBackward(regs.integer != 0 || regs.boolean); return true;
    // The tag, the prompt and the derived start point are not put through here.
    default: return false;
    }
}
