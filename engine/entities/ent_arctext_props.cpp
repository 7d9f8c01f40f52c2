// ZvDbArcText's properties: the fifteen rows of the property grid, their texts and edits, the typed
// get and put (also by the single-line text's identifiers) and the restorer of undone values.
#include "engine/entities/ent_arctext.h"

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

struct ATextRow {
    int32_t id;
    std::u16string_view key;
    int32_t editKind;
};

constexpr std::array<ATextRow, kATextRowCount> kATextRows{{
    {0, u"PROP_ATEXT", kPropEditCaption},
    {kATextPropStr, u"PROP_TEXT_TEXT", kPropEditTextBox},
    {kATextPropStyle, u"PROP_TEXTSTYLE", kPropEditList},
    {kATextPropX, u"PROP_XCEN", kPropEditField},
    {kATextPropY, u"PROP_YCEN", kPropEditField},
    {kATextPropH, u"PROP_HEIGHT", kPropEditField},
    {kATextPropR, u"PROP_RADIUS", kPropEditField},
    {kATextPropAngle, u"PROP_ANGLE", kPropEditField},
    {kATextPropAlign, u"PROP_TEXT_ALIGN", kPropEditList},
    {kATextPropCw, u"PROP_CLOCKWISE", kPropEditChoice},
    {kATextPropCharSpace, u"PROP_TEXT_CSPACE", kPropEditField},
    {kATextPropWScale, u"PROP_TEXT_W", kPropEditField},
    {kATextPropAngSta, u"PROP_ANGSTA", kPropEditField},
    {kATextPropAngEnd, u"PROP_ANGEND", kPropEditField},
    {kATextPropResol, u"PROP_ENT_RESOL", kPropEditList},
}};

const ZvDrwSettings& ATextSettings(const ZvDbEntity& e)
{
    const ZvDbDrawing* drw = e.GetDrawing();
    return drw ? drw->settings : dbState().settings;
}

std::u16string ATextIntText(int32_t value)
{
    return yqFormatPrintf(u"%d", {value});
}

// The single-line text's identifiers that the typed get and put also take.
int32_t ATextSynonym(int32_t propId)
{
    switch (propId) {
    case kTextPropStyle:
        return kATextPropStyle;
    case kTextPropStr:
        return kATextPropStr;
    case kTextPropLen:
        return kATextPropLen;
    case kTextPropAlign:
        return kATextPropAlign;
    case kTextPropH:
        return kATextPropH;
    case kTextPropX:
        return kATextPropX;
    case kTextPropY:
        return kATextPropY;
    case kTextPropWScale:
        return kATextPropWScale;
    case kTextPropAngle:
        return kATextPropAngle;
    case kTextPropCharSpace:
        return kATextPropCharSpace;
    case kTextPropResol:
        return kATextPropResol;
    default:
        return propId;
    }
}

} // namespace

bool ZvDbArcText::GetPropRow(int32_t n, ZvPropDesc& desc) const
{
    if (n < 0 || n >= kATextRowCount)
        return false;
    const ATextRow& row = kATextRows[static_cast<size_t>(n)];
    int32_t rowFlags = 0;
    if (row.id == 0 || row.id == kATextPropAngSta || row.id == kATextPropAngEnd)
        rowFlags = kPropFlagReadOnly;
    if (row.id == kATextPropResol && !(style && entFontOutlineCapable(style->Font())))
        rowFlags = kPropFlagUnavailable;
    desc.Set(row.id, row.editKind, yqLangText(row.key), rowFlags);
    if (row.editKind == kPropEditCaption)
        desc.SetValueText(u"");
    if (row.id == kATextPropCw)
        desc.SetShortTexts(yqLangText(u"PROP_NO"), yqLangText(u"PROP_YES"), u"");
    if (row.id == kATextPropAlign)
        for (int32_t a = 0; a <= kATextAlignLast; ++a)
            desc.AddItem(a);
    if (row.id == kATextPropResol)
        for (int32_t r = kTextResolutionMin; r <= kTextResolutionMax; ++r)
            desc.AddItem(r);
    if (row.id == kATextPropStyle) {
        if (ZvDbDrawing* drw = GetDrawing()) {
            for (const ZvDbTableRecord* r = drw->TextStyles().FirstRecord(); r; r = r->NextRecord())
                if (!r->IsDeleted())
                    desc.AddItem(r->Serial());
            desc.SortItems(*drw);
        }
    }
    return true;
}

bool ZvDbArcText::GetPropText(int32_t propId, std::u16string& buffer) const
{
    const ZvDrwSettings& settings = ATextSettings(*this);
    const auto length = [&](double x) {
        buffer = dbFormatLength(settings, x);
        return true;
    };
    const auto byStyle = [&](double x) {
        buffer = x > 0.0 ? dbFormatLength(settings, x) : std::u16string(yqLangText(u"PROP_BYSTYLE"));
        return true;
    };
    const auto turn = [&](double a) {
        buffer = dbFormatAngle(settings, kAngleUnitDrawing, a, true);
        return true;
    };
    switch (propId) {
    case kATextPropStyle:
        buffer = style ? style->GetSerialText() : u"0";
        return true;
    case kATextPropStr:
        buffer = text.substr(0, kTextDisplayMax);
        return true;
    case kATextPropX:
        return length(centre.x);
    case kATextPropY:
        return length(centre.y);
    case kATextPropR:
        return length(radius);
    case kATextPropCharSpace:
        return length(charSpace);
    case kATextPropH:
        return byStyle(height);
    case kATextPropWScale:
        return byStyle(widthScale);
    case kATextPropAngle:
        return turn(angle);
    case kATextPropAngSta:
        return turn(GetStartAngle());
    case kATextPropAngEnd:
        return turn(GetEndAngle());
    case kATextPropCw:
        buffer = clockwise ? u"1" : u"0";
        return true;
    case kATextPropAlign:
        buffer = ATextIntText(align);
        return true;
    case kATextPropResol:
        buffer = ATextIntText(CurveResolution());
        return true;
    default:
        return false;
    }
}

bool ZvDbArcText::PutPropText(int32_t propId, std::u16string_view typed)
{
    int32_t integer = 0;
    double real = 0.0;
    switch (propId) {
    case kATextPropStyle:
        if (dbParseInteger(typed, integer))
            SetStyleBySerial(integer);
        return true;
    case kATextPropStr:
        SetText(typed);
        return true;
    case kATextPropCw:
        if (dbParseInteger(typed, integer))
            SetClockwise(integer != 0);
        return true;
    case kATextPropAlign:
        if (dbParseInteger(typed, integer))
            SetAlign(integer);
        return true;
    case kATextPropResol:
        if (dbParseInteger(typed, integer))
            SetResolution(integer);
        return true;
    case kATextPropAngle:
        if (dbParseAngle(typed, ATextSettings(*this), real))
            SetAngle(real);
        return true;
    case kATextPropX:
    case kATextPropY:
    case kATextPropR:
    case kATextPropH:
    case kATextPropWScale:
    case kATextPropCharSpace:
        break;
    default:
        return false;
    }
    dbParseNumber(typed, real);
    switch (propId) {
    case kATextPropX:
        SetCenterX(real);
        break;
    case kATextPropY:
        SetCenterY(real);
        break;
    case kATextPropR:
        SetRadius(real);
        break;
    case kATextPropH:
        SetHeight(real);
        break;
    case kATextPropWScale:
        SetWidthScale(real);
        break;
    default:
        SetCharSpace(real);
        break;
    }
    return true;
}

bool ZvDbArcText::GetProp(int32_t propId)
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
    switch (ATextSynonym(propId)) {
    case kATextPropStyle:
        regs.handle = style ? style->Handle() : 0;
        if (style)
            apiSetResultText(style->Name());
        return true;
    case kATextPropStr:
        apiSetResultText(text);
        return true;
    case kATextPropStrT:
        apiSetResultText(ExpandCodes());
        return true;
    case kATextPropLen:
        return integer(static_cast<int32_t>(text.size()));
    case kATextPropX:
        return real(centre.x);
    case kATextPropY:
        return real(centre.y);
    case kATextPropR:
        return real(radius);
    case kATextPropAngle:
        return real(angle);
    case kATextPropAngSta:
        return real(GetStartAngle());
    case kATextPropAngEnd:
        return real(GetEndAngle());
    case kATextPropCw:
        apiSetBoolRegisters(clockwise);
        return true;
    case kATextPropH:
        return real(height);
    case kATextPropWScale:
        return real(widthScale);
    case kATextPropCharSpace:
        return real(charSpace);
    case kATextPropAlign:
        return integer(align);
    case kATextPropResol:
        return integer(CurveResolution());
    default:
        return false;
    }
}

bool ZvDbArcText::PutProp(int32_t propId, int32_t valueType)
{
    if (propId < kEntPropCommonEnd)
        return PutCommonProp(propId, valueType);
    const ApiValueRegisters& regs = apiRegisters();
    const double real = regs.real;
    switch (ATextSynonym(propId)) {
    case kATextPropStyle: {
        if (valueType == kApiTypeText)
            return SetStyleByName();
        ZvDbDrawing* drw = GetDrawing();
        if (valueType != kApiTypeHandle || !drw)
            return false;
        ZvDbTableRecord* found = drw->RecordFromHandle(regs.handle, kDbKindTextStyle);
        if (!found)
            return false;
        SetStyle(static_cast<ZvDbTextStyle*>(found));
        return true;
    }
    case kATextPropStr:
        return SetText(apiResultText());
    case kATextPropX:
        SetCenterX(real);
        return true;
    case kATextPropY:
        SetCenterY(real);
        return true;
    case kATextPropR:
        return SetRadius(real);
    case kATextPropAngle:
        SetAngle(real);
        return true;
    case kATextPropCw:
        SetClockwise(regs.integer != 0 || regs.boolean);
        return true;
    case kATextPropH:
        return SetHeight(real);
    case kATextPropWScale:
        return SetWidthScale(real);
    case kATextPropCharSpace:
        return SetCharSpace(real);
    case kATextPropAlign:
        SetAlign(regs.integer);
        return true;
    case kATextPropResol:
        return SetResolution(regs.integer);
    default:
        return false;
    }
}

void entApplyArcTextProp(ZvDbEntity& entity, const CUndoEntPropVar& record, bool redo)
{
    auto* t = dynamic_cast<ZvDbArcText*>(&entity);
    if (!t)
        return;
    const UndoValue& value = redo ? record.newValue : record.oldValue;
    if (record.propId == kATextPropStyle) {
        const uint64_t* id = std::get_if<uint64_t>(&value);
        if (ZvDbTextStyle* found = id ? entTextStyleById(*t, *id) : nullptr)
            t->SetStyle(found);
        return;
    }
    if (const std::u16string* s = std::get_if<std::u16string>(&value)) {
        if (record.propId == kATextPropStr)
            t->SetText(*s);
        return;
    }
    if (const bool* on = std::get_if<bool>(&value)) {
        if (record.propId == kATextPropCw)
            t->SetClockwise(*on);
        return;
    }
    if (const int32_t* i = std::get_if<int32_t>(&value)) {
        if (record.propId == kATextPropAlign)
            t->SetAlign(*i);
        else if (record.propId == kATextPropResol)
            t->SetResolution(*i);
        return;
    }
    const double* real = std::get_if<double>(&value);
    if (!real)
        return;
    switch (record.propId) {
    case kATextPropX:
        t->SetCenterX(*real);
        break;
    case kATextPropY:
        t->SetCenterY(*real);
        break;
    case kATextPropR:
        t->SetRadius(*real);
        break;
    case kATextPropAngle:
        t->SetAngle(*real);
        break;
    case kATextPropH:
        t->SetHeight(*real);
        break;
    case kATextPropWScale:
        t->SetWidthScale(*real);
        break;
    case kATextPropCharSpace:
        t->SetCharSpace(*real);
        break;
    default:
        break;
    }
}
