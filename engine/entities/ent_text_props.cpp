// ZvDbText's properties: the sixteen rows of the property grid, their texts and edits, the typed
// get and put through the value registers, and the restorer of undone text properties.
#include "engine/entities/ent_text.h"

#include "engine/runtime/api_state.h"
#include "engine/base/yqformat.h"
#include "engine/base/yqlang.h"
#include "engine/base/yqprintf.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_format.h"
#include "engine/database/db_kinds.h"
#include "engine/database/db_prop_desc.h"
#include "engine/database/db_state.h"
#include "engine/database/db_tables.h"
#include "engine/database/db_undo_records.h"

#include <array>
#include <numbers>
#include <variant>

namespace {

struct TextRow {
    int32_t id;
    std::u16string_view key;
    int32_t editKind;
};

constexpr std::array<TextRow, 16> kTextRows{{
    {0, u"PROP_TEXT", kPropEditCaption},
    {kTextPropStr, u"PROP_TEXT_TEXT", kPropEditTextBox},
    {kTextPropStyle, u"PROP_TEXTSTYLE", kPropEditList},
    {kTextPropX, u"PROP_POSX", kPropEditField},
    {kTextPropY, u"PROP_POSY", kPropEditField},
    {kTextPropAlign, u"PROP_TEXT_ALIGN", kPropEditList},
    {kTextPropXFit, u"PROP_TEXT_ADX", kPropEditField},
    {kTextPropYFit, u"PROP_TEXT_ADY", kPropEditField},
    {kTextPropH, u"PROP_HEIGHT", kPropEditField},
    {kTextPropWScale, u"PROP_TEXT_W", kPropEditField},
    {kTextPropAngle, u"PROP_ROTATION", kPropEditField},
    {kTextPropOblique, u"PROP_TEXT_OBL", kPropEditField},
    {kTextPropUpDown, u"PROP_TEXT_UPDOWN", kPropEditChoice},
    {kTextPropBackward, u"PROP_TEXT_BACKWARD", kPropEditChoice},
    {kTextPropCharSpace, u"PROP_TEXT_CSPACE", kPropEditField},
    {kTextPropResol, u"PROP_ENT_RESOL", kPropEditList},
}};

constexpr std::array<int32_t, 11> kTextAlignItems{0, 1, 2, 3, 4, 5, 6, 7, 8, kTextAlignAligned, kTextAlignFit};

std::u16string TextIntText(int32_t value)
{
    return yqFormatPrintf(u"%d", {value});
}

} // namespace

int32_t ZvDbText::GetPropRowCount() const
{
    return static_cast<int32_t>(kTextRows.size());
}

bool ZvDbText::GetPropRow(int32_t n, ZvPropDesc& desc) const
{
    if (n < 0 || static_cast<size_t>(n) >= kTextRows.size())
        return false;
    const TextRow& row = kTextRows[static_cast<size_t>(n)];
    const bool fit = IsFitAligned();
    int32_t rowFlags = 0;
    switch (row.id) {
    case 0:
        rowFlags = kPropFlagReadOnly;
        break;
    case kTextPropXFit:
    case kTextPropYFit:
        rowFlags = fit ? 0 : kPropFlagUnavailable;
        break;
    case kTextPropH:
        rowFlags = align == kTextAlignAligned ? kPropFlagReadOnly : 0;
        break;
    case kTextPropWScale:
        rowFlags = align == kTextAlignFit ? kPropFlagReadOnly : 0;
        break;
    case kTextPropAngle:
        rowFlags = fit ? kPropFlagReadOnly : 0;
        break;
    case kTextPropBackward:
        rowFlags = fit ? kPropFlagUnavailable : 0;
        break;
    case kTextPropResol:
        rowFlags = style && entFontOutlineCapable(style->Font()) ? 0 : kPropFlagUnavailable;
        break;
    default:
        break;
    }
    desc.Set(row.id, row.editKind, yqLangText(row.key), rowFlags);
    if (row.editKind == kPropEditCaption)
        desc.SetValueText(u"");
    if (row.editKind == kPropEditChoice)
        desc.SetShortTexts(yqLangText(u"PROP_NO"), yqLangText(u"PROP_YES"), u"");
    if (row.id == kTextPropAlign)
        for (const int32_t a : kTextAlignItems)
            desc.AddItem(a);
    if (row.id == kTextPropResol)
        for (int32_t r = kTextResolutionMin; r <= kTextResolutionMax; ++r)
            desc.AddItem(r);
    if (row.id == kTextPropStyle) {
        // The styles without a none item: a text always has one.
        if (ZvDbDrawing* drw = GetDrawing()) {
            for (const ZvDbTableRecord* r = drw->TextStyles().FirstRecord(); r; r = r->NextRecord())
                if (!r->IsDeleted())
                    desc.AddItem(r->Serial());
            desc.SortItems(*drw);
        }
    }
    return true;
}

bool ZvDbText::GetPropText(int32_t propId, std::u16string& buffer) const
{
    const ZvDrwSettings& settings = DrawingSettings();
    const auto length = [&](double x) {
        buffer = dbFormatLength(settings, x);
        return true;
    };
    const auto byStyle = [&](bool own, double x) {
        buffer = own ? dbFormatLength(settings, x) : std::u16string(yqLangText(u"PROP_BYSTYLE"));
        return true;
    };
    switch (propId) {
    case kTextPropStyle:
        buffer = style ? style->GetSerialText() : u"0";
        return true;
    case kTextPropStr:
        buffer = text.substr(0, kTextDisplayMax);
        return true;
    case kTextPropAlign:
        buffer = TextIntText(align);
        return true;
    case kTextPropH:
        return byStyle(height != 0.0, height);
    case kTextPropX:
        return length(position.x);
    case kTextPropY:
        return length(position.y);
    case kTextPropWScale:
        return byStyle(widthScale > 0.0, widthScale);
    case kTextPropAngle:
        buffer = dbFormatAngle(settings, kAngleUnitDrawing, angle, true);
        return true;
    case kTextPropOblique:
        buffer = oblique != 0.0 ? yqFormatRealTrim(oblique * 180.0 / std::numbers::pi, 2)
                                : std::u16string(yqLangText(u"PROP_BYSTYLE"));
        return true;
    case kTextPropCharSpace:
        return length(charSpace);
    case kTextPropXFit:
    case kTextPropYFit:
        if (!IsFitAligned()) {
            buffer.clear();
            return true;
        }
        return length(propId == kTextPropXFit ? secondPoint.x : secondPoint.y);
    case kTextPropUpDown:
        buffer = IsUpsideDown() ? u"1" : u"0";
        return true;
    case kTextPropBackward:
        buffer = IsBackward() ? u"1" : u"0";
        return true;
    case kTextPropResol:
        buffer = TextIntText(CurveResolution());
        return true;
    default:
        return false;
    }
}

bool ZvDbText::PutPropText(int32_t propId, std::u16string_view typed)
{
    int32_t integer = 0;
    double real = 0.0;
    switch (propId) {
    case kTextPropStyle:
        if (dbParseInteger(typed, integer))
            SetStyleBySerial(integer);
        return true;
    case kTextPropStr:
        SetText(typed);
        return true;
    case kTextPropAlign:
        if (dbParseInteger(typed, integer))
            SetAlign(integer);
        return true;
    case kTextPropUpDown:
    case kTextPropBackward:
        if (dbParseInteger(typed, integer)) {
            if (propId == kTextPropUpDown)
                SetUpsideDown(integer != 0);
            else
                SetBackward(integer != 0);
        }
        return true;
    case kTextPropResol:
        if (dbParseInteger(typed, integer))
            SetResolution(integer);
        return true;
    case kTextPropAngle:
        if (dbParseAngle(typed, DrawingSettings(), real))
            SetAngle(real);
        return true;
    case kTextPropH:
    case kTextPropX:
    case kTextPropY:
    case kTextPropWScale:
    case kTextPropOblique:
    case kTextPropCharSpace:
    case kTextPropXFit:
    case kTextPropYFit:
        break;
    default:
        return false;
    }
    dbParseNumber(typed, real);
    switch (propId) {
    case kTextPropH:
        SetHeight(real);
        break;
    case kTextPropX:
        SetX(real);
        break;
    case kTextPropY:
        SetY(real);
        break;
    case kTextPropWScale:
        SetWidthScale(real);
        break;
    case kTextPropOblique:
        SetOblique(real * std::numbers::pi / 180.0);
        break;
    case kTextPropCharSpace:
        SetCharSpace(real);
        break;
    case kTextPropXFit:
        SetFitX(real);
        break;
    default:
        SetFitY(real);
        break;
    }
    return true;
}

bool ZvDbText::GetProp(int32_t propId)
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
    case kTextPropStyle:
        regs.handle = style ? style->Handle() : 0;
        if (style)
            apiSetResultText(style->Name());
        return true;
    case kTextPropStr:
        apiSetResultText(text);
        return true;
    case kTextPropStrT:
        apiSetResultText(ExpandCodes());
        return true;
    case kTextPropLen:
        return integer(static_cast<int32_t>(text.size()));
    case kTextPropAlign:
        return integer(align);
    case kTextPropH:
        return real(height);
    case kTextPropX:
        return real(position.x);
    case kTextPropY:
        return real(position.y);
    case kTextPropDx:
        return integer(pixelDx);
    case kTextPropDy:
        return integer(pixelDy);
    case kTextPropWScale:
        return real(widthScale);
    case kTextPropAngle:
        return real(angle);
    case kTextPropOblique:
        return real(oblique);
    case kTextPropCharSpace:
        return real(charSpace);
    case kTextPropWRect:
        return real(laidOutWidth);
    case kTextPropX0:
        return real(startPoint.x);
    case kTextPropY0:
        return real(startPoint.y);
    case kTextPropXFit:
        return real(secondPoint.x);
    case kTextPropYFit:
        return real(secondPoint.y);
    case kTextPropUpDown:
        apiSetBoolRegisters(IsUpsideDown());
        return true;
    case kTextPropBackward:
        apiSetBoolRegisters(IsBackward());
        return true;
    case kTextPropResol:
        return integer(CurveResolution());
    default:
        return false;
    }
}

bool ZvDbText::PutProp(int32_t propId, int32_t valueType)
{
    if (propId < kEntPropCommonEnd)
        return PutCommonProp(propId, valueType);
    const ApiValueRegisters& regs = apiRegisters();
    const double real = regs.real;
    switch (propId) {
    case kTextPropStyle: {
        if (valueType == kApiTypeText)
            return SetStyleByName();
        ZvDbDrawing* drw = GetDrawing();
        if (valueType != kApiTypeHandle || !drw)
            return false;
        ZvDbTableRecord* found = drw->RecordFromHandle(regs.handle, kDbKindTextStyle);
        return found && SetStyle(static_cast<ZvDbTextStyle*>(found));
    }
    case kTextPropStr:
        return SetText(apiResultText());
    case kTextPropAlign:
        return SetAlign(regs.integer);
    case kTextPropH:
        return SetHeight(real);
    case kTextPropX:
        SetX(real);
        return true;
    case kTextPropY:
        SetY(real);
        return true;
    case kTextPropDx:
        return SetPixelOffsetX(regs.integer);
    case kTextPropDy:
        return SetPixelOffsetY(regs.integer);
    case kTextPropWScale:
        return SetWidthScale(real);
    case kTextPropAngle:
        SetAngle(real);
        return true;
    case kTextPropOblique:
        return SetOblique(real);
    case kTextPropCharSpace:
        return SetCharSpace(real);
    case kTextPropXFit:
        SetFitX(real);
        return true;
    case kTextPropYFit:
        SetFitY(real);
        return true;
    case kTextPropUpDown:
        SetUpsideDown(regs.integer != 0 || regs.boolean);
        return true;
    case kTextPropBackward:
        SetBackward(regs.integer != 0 || regs.boolean);
        return true;
    case kTextPropResol:
        return SetResolution(regs.integer);
    default:
        return false;
    }
}

void entApplyTextProp(ZvDbEntity& entity, const CUndoEntPropVar& record, bool redo)
{
    auto* t = dynamic_cast<ZvDbText*>(&entity);
    if (!t)
        return;
    const UndoValue& value = redo ? record.newValue : record.oldValue;
    if (record.propId == kTextPropStyle) {
        const uint64_t* id = std::get_if<uint64_t>(&value);
        if (ZvDbTextStyle* found = id ? entTextStyleById(*t, *id) : nullptr)
            t->SetStyle(found);
        return;
    }
    if (const std::u16string* s = std::get_if<std::u16string>(&value)) {
        if (record.propId == kTextPropStr)
            t->SetText(*s);
        return;
    }
    if (const bool* on = std::get_if<bool>(&value)) {
        if (record.propId == kTextPropUpDown)
            t->SetUpsideDown(*on);
        else if (record.propId == kTextPropBackward)
            t->SetBackward(*on);
        return;
    }
    if (const int32_t* i = std::get_if<int32_t>(&value)) {
        if (record.propId == kTextPropAlign)
            t->SetAlign(*i);
        else if (record.propId == kTextPropResol)
            t->SetResolution(*i);
        return;
    }
    const double* real = std::get_if<double>(&value);
    if (!real)
        return;
    switch (record.propId) {
    case kTextPropX:
        t->SetX(*real);
        break;
    case kTextPropY:
        t->SetY(*real);
        break;
    case kTextPropXFit:
        t->SetFitX(*real);
        break;
    case kTextPropYFit:
        t->SetFitY(*real);
        break;
    case kTextPropH:
        t->SetHeight(*real);
        break;
    case kTextPropWScale:
        t->SetWidthScale(*real);
        break;
    case kTextPropAngle:
        t->SetAngle(*real);
        break;
    case kTextPropOblique:
        t->SetOblique(*real);
        break;
    case kTextPropCharSpace:
        t->SetCharSpace(*real);
        break;
    default:
        break;
    }
}
