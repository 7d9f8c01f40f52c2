// ZvDbTextWin's properties: the nine rows of the property grid, their texts and edits, the typed
// get and put through the value registers, and the restorer of an undone height.
#include "engine/entities/ent_textwin.h"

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
#include "engine/database/db_undo_records.h"
#include "engine/entities/ent_text.h"

#include <array>
#include <variant>

namespace {

struct TextWinRow {
    int32_t id;
    std::u16string_view key;
    int32_t editKind;
};

constexpr std::array<TextWinRow, 9> kTextWinRows{{
    {0, u"PROP_TEXTWIN", kPropEditCaption},
    {kTextWinPropStr, u"PROP_TEXT_TEXT", kPropEditTextBox},
    {kTextWinPropStyle, u"PROP_TEXTSTYLE", kPropEditList},
    {kTextWinPropX, u"PROP_POSX", kPropEditField},
    {kTextWinPropY, u"PROP_POSY", kPropEditField},
    {kTextWinPropAlign, u"PROP_TEXT_ALIGN", kPropEditList},
    {kTextWinPropH, u"PROP_HEIGHT", kPropEditField},
    {kTextWinPropAngle, u"PROP_ROTATION", kPropEditField},
    {kTextWinPropWScale, u"PROP_TEXT_W", kPropEditField},
}};

const ZvDrwSettings& SettingsOfTextWin(const ZvDbEntity& e)
{
    const ZvDbDrawing* drw = e.GetDrawing();
    return drw ? drw->settings : dbState().settings;
}

} // namespace

int32_t ZvDbTextWin::GetPropRowCount() const
{
    return static_cast<int32_t>(kTextWinRows.size());
}

bool ZvDbTextWin::GetPropRow(int32_t n, ZvPropDesc& desc) const
{
    if (n < 0 || static_cast<size_t>(n) >= kTextWinRows.size())
        return false;
    const TextWinRow& row = kTextWinRows[static_cast<size_t>(n)];
    desc.Set(row.id, row.editKind, yqLangText(row.key), row.id == 0 ? kPropFlagReadOnly : 0);
    if (row.editKind == kPropEditCaption)
        desc.SetValueText(u"");
    if (row.id == kTextWinPropAlign)
        for (int32_t a = 0; a <= kTextWinAlignLast; ++a)
            desc.AddItem(a);
    if (row.id == kTextWinPropStyle) {
        if (ZvDbDrawing* drw = GetDrawing()) {
            for (const ZvDbTableRecord* r = drw->TextStyles().FirstRecord(); r; r = r->NextRecord())
                if (!r->IsDeleted())
                    desc.AddItem(r->Serial());
            desc.SortItems(*drw);
        }
    }
    return true;
}

bool ZvDbTextWin::GetPropText(int32_t propId, std::u16string& buffer) const
{
    const ZvDrwSettings& settings = SettingsOfTextWin(*this);
    const auto byStyle = [&](bool own, double x) {
        buffer = own ? dbFormatLength(settings, x) : std::u16string(yqLangText(u"PROP_BYSTYLE"));
        return true;
    };
    switch (propId) {
    case kTextWinPropStyle:
        buffer = style ? style->GetSerialText() : u"0";
        return true;
    case kTextWinPropStr:
        buffer = text.substr(0, kTextDisplayMax);
        return true;
    case kTextWinPropAlign:
        buffer = yqFormatPrintf(u"%d", {align});
        return true;
    case kTextWinPropX:
        buffer = dbFormatLength(settings, position.x);
        return true;
    case kTextWinPropY:
        buffer = dbFormatLength(settings, position.y);
        return true;
    case kTextWinPropH:
        return byStyle(height != 0.0, height);
    case kTextWinPropWScale:
        return byStyle(widthScale > 0.0, widthScale);
    case kTextWinPropAngle:
        buffer = dbFormatAngle(settings, kAngleUnitDrawing, angle, true);
        return true;
    default:
        return false;
    }
}

bool ZvDbTextWin::PutPropText(int32_t propId, std::u16string_view typed)
{
    int32_t integer = 0;
    double real = 0.0;
    switch (propId) {
    case kTextWinPropStyle:
        if (dbParseInteger(typed, integer))
            SetStyleBySerial(integer);
        return true;
    case kTextWinPropStr:
        SetText(typed);
        return true;
    case kTextWinPropAlign:
        if (dbParseInteger(typed, integer))
            SetAlign(integer);
        return true;
    case kTextWinPropAngle:
        if (dbParseAngle(typed, SettingsOfTextWin(*this), real))
            SetAngle(real);
        return true;
    case kTextWinPropX:
    case kTextWinPropY:
    case kTextWinPropH:
    case kTextWinPropWScale:
        break;
    default:
        return false;
    }
    dbParseNumber(typed, real);
    switch (propId) {
    case kTextWinPropX:
        position.x = real;
        break;
    case kTextWinPropY:
        position.y = real;
        break;
    case kTextWinPropH:
        SetHeight(real);
        break;
    default:
        SetWidthScale(real);
        break;
    }
    return true;
}

bool ZvDbTextWin::GetProp(int32_t propId)
{
    if (propId < kEntPropCommonEnd)
        return GetCommonProp(propId);
    ApiValueRegisters& regs = apiRegisters();
    const auto real = [&](double x) {
        regs.real = x;
        return true;
    };
    const auto integer = [&](int32_t x) {
        regs.integer = x;
        return true;
    };
    switch (propId) {
    case kTextWinPropStyle:
        regs.handle = style ? style->Handle() : 0;
        if (style)
            apiSetResultText(style->Name());
        return true;
    case kTextWinPropStr:
        apiSetResultText(text);
        return true;
    case kTextWinPropStrT:
        apiSetResultText(ExpandCodes());
        return true;
    case kTextWinPropLen:
        return integer(static_cast<int32_t>(text.size()));
    case kTextWinPropAlign:
        return integer(align);
    case kTextWinPropX:
        return real(position.x);
    case kTextWinPropY:
        return real(position.y);
    case kTextWinPropH:
        return real(height);
    case kTextWinPropDx:
        return integer(pixelDx);
    case kTextWinPropDy:
        return integer(pixelDy);
    case kTextWinPropWScale:
        return real(widthScale);
    case kTextWinPropAngle:
        return real(angle);
    default:
        return false;
    }
}

bool ZvDbTextWin::PutProp(int32_t propId, int32_t valueType)
{
    if (propId < kEntPropCommonEnd)
        return PutCommonProp(propId, valueType);
    const ApiValueRegisters& regs = apiRegisters();
    switch (propId) {
    case kTextWinPropStyle: {
        if (valueType == kApiTypeText)
            return SetStyleByName();
        ZvDbDrawing* drw = GetDrawing();
        if (valueType != kApiTypeHandle || !drw)
            return false;
        ZvDbTableRecord* found = drw->RecordFromHandle(regs.handle, kDbKindTextStyle);
        return found && SetStyle(static_cast<ZvDbTextStyle*>(found));
    }
    case kTextWinPropStr:
        return SetText(apiResultText());
    case kTextWinPropAlign:
        return SetAlign(regs.integer);
    case kTextWinPropX:
        position.x = regs.real;
        return true;
    case kTextWinPropY:
        position.y = regs.real;
        return true;
    case kTextWinPropH:
        return SetHeight(regs.real);
    case kTextWinPropDx:
        return SetPixelOffsetX(regs.integer);
    case kTextWinPropDy:
        return SetPixelOffsetY(regs.integer);
    case kTextWinPropWScale:
        return SetWidthScale(regs.real);
    case kTextWinPropAngle:
        SetAngle(regs.real);
        return true;
    default:
        return false;
    }
}

void entApplyTextWinProp(ZvDbEntity& entity, const CUndoEntPropVar& record, bool redo)
{
    auto* t = dynamic_cast<ZvDbTextWin*>(&entity);
    if (!t || record.propId != kTextWinPropH)
        return;
    const UndoValue& value = redo ? record.newValue : record.oldValue;
    if (const double* real = std::get_if<double>(&value))
        t->SetHeight(*real);
}
