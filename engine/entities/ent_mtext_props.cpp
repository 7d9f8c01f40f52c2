// ZvDbMText's properties: the nineteen rows with the row-local character count and line distance,
// their texts and edits, typed access under both the multi-line and the single-line identifiers,
// and the restorer of undone multi-line text properties.
#include "engine/entities/ent_mtext.h"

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
#include "engine/entities/ent_text.h"

#include <array>
#include <numbers>
#include <utility>
#include <variant>

namespace {

struct MTextRow {
    int32_t id;
    std::u16string_view key;
    int32_t editKind;
};

constexpr std::array<MTextRow, 19> kMTextRows{{
    {0, u"PROP_MTEXT", kPropEditCaption},
    {kMTextPropStr, u"PROP_TEXT_TEXT", kPropEditTextBox},
    {kMTextRowChars, u"PROP_TEXT_NCHARS", kPropEditField},
    {kMTextPropStyle, u"PROP_TEXTSTYLE", kPropEditList},
    {kMTextPropX, u"PROP_POSX", kPropEditField},
    {kMTextPropY, u"PROP_POSY", kPropEditField},
    {kMTextPropAlign, u"PROP_TEXT_ALIGN", kPropEditList},
    {kMTextPropWrapWidth, u"PROP_MTEXT_WW", kPropEditField},
    {kMTextPropH, u"PROP_MTEXT_CH", kPropEditField},
    {kMTextPropAngle, u"PROP_ROTATION", kPropEditField},
    {kMTextPropLineSpace, u"PROP_MTEXT_LINESPACE", kPropEditField},
    {kMTextRowLineDist, u"PROP_MTEXT_LSDIST", kPropEditField},
    {kMTextPropCharSpace, u"PROP_TEXT_CSPACE", kPropEditField},
    {kMTextPropWScale, u"PROP_TEXT_W", kPropEditField},
    {kMTextPropOblique, u"PROP_TEXT_OBL", kPropEditField},
    {kMTextPropHRect, u"PROP_MTEXT_AH", kPropEditField},
    {kMTextPropWRect, u"PROP_MTEXT_AW", kPropEditField},
    {kMTextPropMirror, u"PROP_MTEXT_MIRROR", kPropEditChoice},
    {kMTextPropResol, u"PROP_ENT_RESOL", kPropEditList},
}};

// The single-line text identifiers that typed access also serves, with their multi-line twins.
constexpr std::array<std::pair<int32_t, int32_t>, 11> kMTextAliases{{
    {kTextPropStyle, kMTextPropStyle},
    {kTextPropStr, kMTextPropStr},
    {kTextPropLen, kMTextPropLen},
    {kTextPropAlign, kMTextPropAlign},
    {kTextPropX, kMTextPropX},
    {kTextPropY, kMTextPropY},
    {kTextPropH, kMTextPropH},
    {kTextPropWScale, kMTextPropWScale},
    {kTextPropAngle, kMTextPropAngle},
    {kTextPropCharSpace, kMTextPropCharSpace},
    {kTextPropResol, kMTextPropResol},
}};

int32_t MTextTwin(int32_t propId)
{
    for (const auto& [single, multi] : kMTextAliases)
        if (single == propId)
            return multi;
    return propId;
}

} // namespace

int32_t ZvDbMText::GetPropRowCount() const
{
    return static_cast<int32_t>(kMTextRows.size());
}

bool ZvDbMText::GetPropRow(int32_t n, ZvPropDesc& desc) const
{
    if (n < 0 || static_cast<size_t>(n) >= kMTextRows.size())
        return false;
    const MTextRow& row = kMTextRows[static_cast<size_t>(n)];
    int32_t rowFlags = 0;
    if (row.id == 0 || row.id == kMTextRowChars || row.id == kMTextPropHRect || row.id == kMTextPropWRect)
        rowFlags = kPropFlagReadOnly;
    if (row.id == kMTextPropResol && !(style && entFontOutlineCapable(style->Font())))
        rowFlags = kPropFlagUnavailable;
    desc.Set(row.id, row.editKind, yqLangText(row.key), rowFlags);
    if (row.editKind == kPropEditCaption)
        desc.SetValueText(u"");
    if (row.editKind == kPropEditChoice)
        desc.SetShortTexts(yqLangText(u"PROP_NO"), yqLangText(u"PROP_YES"), u"");
    if (row.id == kMTextPropAlign)
        for (int32_t a = 0; a <= 8; ++a)
            desc.AddItem(a);
    if (row.id == kMTextPropResol)
        for (int32_t r = kTextResolutionMin; r <= kTextResolutionMax; ++r)
            desc.AddItem(r);
    if (row.id == kMTextPropStyle) {
        if (ZvDbDrawing* drw = GetDrawing()) {
            for (const ZvDbTableRecord* r = drw->TextStyles().FirstRecord(); r; r = r->NextRecord())
                if (!r->IsDeleted())
                    desc.AddItem(r->Serial());
            desc.SortItems(*drw);
        }
    }
    return true;
}

bool ZvDbMText::GetPropText(int32_t propId, std::u16string& buffer) const
{
    const ZvDrwSettings& settings = DrawingSettings();
    const auto length = [&](double x) {
        buffer = dbFormatLength(settings, x);
        return true;
    };
    const auto byStyle = [&](double x) {
        buffer = x > 0.0 ? dbFormatLength(settings, x) : std::u16string(yqLangText(u"PROP_BYSTYLE"));
        return true;
    };
    switch (propId) {
    case kMTextRowChars:
        buffer = yqFormatPrintf(u"%d", {static_cast<int32_t>(Chars().size())});
        return true;
    case kMTextRowLineDist:
        return length(height * lineSpace / kMTextLineGap);
    case kMTextPropStyle:
        buffer = style ? style->GetSerialText() : u"0";
        return true;
    case kMTextPropStr:
        buffer = text;
        return true;
    case kMTextPropAlign:
        buffer = yqFormatPrintf(u"%d", {align});
        return true;
    case kMTextPropX:
        return length(position.x);
    case kMTextPropY:
        return length(position.y);
    case kMTextPropH:
        return byStyle(height);
    case kMTextPropWScale:
        return byStyle(widthScale);
    case kMTextPropAngle:
        buffer = dbFormatAngle(settings, kAngleUnitDrawing, angle, true);
        return true;
    case kMTextPropOblique:
        buffer = oblique != 0.0 ? yqFormatRealTrim(oblique * 180.0 / std::numbers::pi, 2)
                                : std::u16string(yqLangText(u"PROP_BYSTYLE"));
        return true;
    case kMTextPropWRect:
        return length(LaidOutWidth());
    case kMTextPropHRect:
        return length(LaidOutHeight());
    case kMTextPropWrapWidth:
        return length(wrapWidth);
    case kMTextPropLineSpace:
        return length(lineSpace);
    case kMTextPropCharSpace:
        return length(charSpace);
    case kMTextPropMirror:
        buffer = mirror ? u"1" : u"0";
        return true;
    case kMTextPropResol:
        buffer = yqFormatPrintf(u"%d", {CurveResolution()});
        return true;
    default:
        return false;
    }
}

bool ZvDbMText::PutPropText(int32_t propId, std::u16string_view typed)
{
    int32_t integer = 0;
    double real = 0.0;
    switch (propId) {
    case kMTextPropStyle:
        if (dbParseInteger(typed, integer))
            SetStyleBySerial(integer);
        return true;
    case kMTextPropStr:
        SetText(typed);
        return true;
    case kMTextPropAlign:
        if (dbParseInteger(typed, integer))
            SetAlign(integer);
        return true;
    case kMTextPropMirror:
        if (dbParseInteger(typed, integer))
            SetMirror(integer != 0);
        return true;
    case kMTextPropResol:
        if (dbParseInteger(typed, integer))
            SetResolution(integer);
        return true;
    case kMTextPropAngle:
        if (dbParseAngle(typed, DrawingSettings(), real))
            SetAngle(real);
        return true;
    case kMTextRowLineDist:
    case kMTextPropX:
    case kMTextPropY:
    case kMTextPropH:
    case kMTextPropWScale:
    case kMTextPropOblique:
    case kMTextPropWrapWidth:
    case kMTextPropLineSpace:
    case kMTextPropCharSpace:
        break;
    default:
        return false;
    }
    dbParseNumber(typed, real);
    switch (propId) {
    case kMTextRowLineDist:
        SetLineSpaceDist(real);
        break;
    case kMTextPropX:
        SetX(real);
        break;
    case kMTextPropY:
        SetY(real);
        break;
    case kMTextPropH:
        SetHeight(real);
        break;
    case kMTextPropWScale:
        SetWidthScale(real);
        break;
    case kMTextPropOblique:
        SetOblique(real * std::numbers::pi / 180.0);
        break;
    case kMTextPropWrapWidth:
        SetWrapWidth(real);
        break;
    case kMTextPropLineSpace:
        SetLineSpace(real);
        break;
    default:
        SetCharSpace(real);
        break;
    }
    return true;
}

bool ZvDbMText::GetProp(int32_t propId)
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
    switch (MTextTwin(propId)) {
    case kMTextPropStyle:
        regs.handle = style ? style->Handle() : 0;
        if (style)
            apiSetResultText(style->Name());
        return true;
    case kMTextPropStr:
        apiSetResultText(text);
        return true;
    case kMTextPropLen:
        return integer(static_cast<int32_t>(text.size()));
    case kMTextPropAlign:
        return integer(align);
    case kMTextPropX:
        return real(position.x);
    case kMTextPropY:
        return real(position.y);
    case kMTextPropH:
        return real(height);
    case kMTextPropWScale:
        return real(widthScale);
    case kMTextPropAngle:
        return real(angle);
    case kMTextPropOblique:
        return real(oblique);
    case kMTextPropWRect:
        return real(LaidOutWidth());
    case kMTextPropHRect:
        return real(LaidOutHeight());
    case kMTextPropWrapWidth:
        return real(wrapWidth);
    case kMTextPropLineSpace:
        return real(lineSpace);
    case kMTextPropCharSpace:
        return real(charSpace);
    case kMTextPropMirror:
        apiSetBoolRegisters(mirror);
        return true;
    case kMTextPropResol:
        return integer(CurveResolution());
    default:
        return false;
    }
}

bool ZvDbMText::PutProp(int32_t propId, int32_t valueType)
{
    if (propId < kEntPropCommonEnd)
        return PutCommonProp(propId, valueType);
    const ApiValueRegisters& regs = apiRegisters();
    const double real = regs.real;
    const int32_t served = propId == kTextPropOblique ? kMTextPropOblique : MTextTwin(propId);
    switch (served) {
    case kMTextPropStyle: {
        if (valueType == kApiTypeText)
            return SetStyleByName();
        ZvDbDrawing* drw = GetDrawing();
        if (valueType != kApiTypeHandle || !drw || regs.handle == 0)
            return false;
        ZvDbTableRecord* found = drw->RecordFromHandle(regs.handle, kDbKindTextStyle);
        return found && SetStyle(static_cast<ZvDbTextStyle*>(found));
    }
    case kMTextPropStr:
        return SetText(apiResultText());
    case kMTextPropAlign:
        return SetAlign(regs.integer);
    case kMTextPropX:
        SetX(real);
        return true;
    case kMTextPropY:
        SetY(real);
        return true;
    case kMTextPropH:
        return SetHeight(real);
    case kMTextPropWScale:
        return SetWidthScale(real);
    case kMTextPropAngle:
        SetAngle(real);
        return true;
    case kMTextPropOblique:
        return SetOblique(real);
    case kMTextPropCharSpace:
        return SetCharSpace(real);
    case kMTextPropResol:
        return SetResolution(regs.integer);
    case kMTextPropWrapWidth:
        return SetWrapWidth(real);
    case kMTextPropLineSpace:
        return SetLineSpace(real);
    case kMTextPropMirror:
        SetMirror(regs.integer != 0 || regs.boolean);
        return true;
    default:
        return false;
    }
}

void entApplyMTextProp(ZvDbEntity& entity, const CUndoEntPropVar& record, bool redo)
{
    auto* m = dynamic_cast<ZvDbMText*>(&entity);
    if (!m)
        return;
    const UndoValue& value = redo ? record.newValue : record.oldValue;
    if (record.propId == kMTextPropStyle) {
        const uint64_t* id = std::get_if<uint64_t>(&value);
        if (ZvDbTextStyle* found = id ? entTextStyleById(*m, *id) : nullptr)
            m->SetStyle(found);
        return;
    }
    if (const std::u16string* s = std::get_if<std::u16string>(&value)) {
        if (record.propId == kMTextPropStr)
            m->SetText(*s);
        return;
    }
    if (const bool* on = std::get_if<bool>(&value)) {
        if (record.propId == kMTextPropMirror)
            m->SetMirror(*on);
        return;
    }
    if (const int32_t* i = std::get_if<int32_t>(&value)) {
        if (record.propId == kMTextPropAlign)
            m->SetAlign(*i);
        else if (record.propId == kMTextPropResol)
            m->SetResolution(*i);
        return;
    }
    const double* real = std::get_if<double>(&value);
    if (!real)
        return;
    switch (record.propId) {
    case kMTextPropX:
        m->SetX(*real);
        break;
    case kMTextPropY:
        m->SetY(*real);
        break;
    case kMTextPropH:
        m->SetHeight(*real);
        break;
    case kMTextPropWScale:
        m->SetWidthScale(*real);
        break;
    case kMTextPropAngle:
        m->SetAngle(*real);
        break;
    case kMTextPropOblique:
        m->SetOblique(*real);
        break;
    case kMTextPropWrapWidth:
        m->SetWrapWidth(*real);
        break;
    case kMTextPropLineSpace:
        m->SetLineSpace(*real);
        break;
    case kMTextPropCharSpace:
        m->SetCharSpace(*real);
        break;
    default:
        break;
    }
}
