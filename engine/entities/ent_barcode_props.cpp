// ZvDbBarcode's properties: the rows of each symbology, their texts and edits, the typed get and
// put through the value registers, and the restorer of undone barcode properties.
#include "engine/entities/ent_barcode.h"

#include "engine/runtime/api_state.h"
#include "engine/barcodes/bc_types.h"
#include "engine/base/yqlang.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_format.h"
#include "engine/database/db_prop_desc.h"
#include "engine/database/db_state.h"
#include "engine/database/db_tables.h"
#include "engine/database/db_textstyle.h"
#include "engine/database/db_undo_records.h"
#include "engine/fonts/yqfont.h"

#include <array>
#include <span>
#include <string>
#include <variant>

namespace {

enum class BarcRow : uint8_t { Header, Number, ReadOnly, YesNo, Type, Style, Align, Resolution, EcLevel, CodeText };

struct BarcodeRow {
    int32_t id;
    std::u16string_view key;
    BarcRow kind;
};

// The rows every list starts with.
#define BARC_POSITION_ROWS                                                                                           \
    {0, u"PROP_BARC_POS", BarcRow::Header}, {kBarcPropX, u"PROP_XCEN", BarcRow::Number},                          \
        {kBarcPropY, u"PROP_YCEN", BarcRow::Number}, {kBarcPropW, u"PROP_WIDTH", BarcRow::Number}

constexpr std::array<BarcodeRow, 25> kBarcRowsCode39{{
    BARC_POSITION_ROWS,
    {kBarcPropH, u"PROP_HEIGHT", BarcRow::Number},
    {kBarcPropAngle, u"PROP_ROTATION", BarcRow::Number},
    {0, u"PROP_BARC_PRM", BarcRow::Header},
    {kBarcPropType, u"PROP_BARC_TYPE", BarcRow::Type},
    {kBarcPropText, u"PROP_BARC_CODE", BarcRow::Number},
    {kBarcPropChecksum, u"PROP_BARC_CHECKSUM", BarcRow::YesNo},
    {kBarcPropNChars, u"PROP_BARC_NCHARS", BarcRow::ReadOnly},
    {kBarcPropNBars, u"PROP_BARC_NBARS", BarcRow::ReadOnly},
    {kBarcPropNarSize, u"PROP_BARC_NARSIZE", BarcRow::ReadOnly},
    {kBarcPropWideRatio, u"PROP_BARC_WIDERATIO", BarcRow::Number},
    {kBarcPropQZone, u"PROP_BARC_QZONE", BarcRow::Number},
    {kBarcPropOffset, u"PROP_BARC_OFFSET", BarcRow::Number},
    {kBarcPropInvert, u"PROP_BARC_INVERT", BarcRow::YesNo},
    {0, u"PROP_BARC_TEXT", BarcRow::Header},
    {kBarcPropHideText, u"PROP_BARC_SHOWTEXT", BarcRow::YesNo},
    {kBarcPropTStyle, u"PROP_TEXTSTYLE", BarcRow::Style},
    {kBarcPropTextH, u"PROP_HEIGHT", BarcRow::Number},
    {kBarcPropTextW, u"PROP_TEXT_W", BarcRow::Number},
    {kBarcPropTextCS, u"PROP_TEXT_CSPACE", BarcRow::Number},
    {kBarcPropTextAlign, u"PROP_TEXT_ALIGN", BarcRow::Align},
    {kBarcPropTextRes, u"PROP_ENT_RESOL", BarcRow::Resolution},
}};

constexpr std::array<BarcodeRow, 23> kBarcRowsCode128{{
    BARC_POSITION_ROWS,
    {kBarcPropH, u"PROP_HEIGHT", BarcRow::Number},
    {kBarcPropAngle, u"PROP_ROTATION", BarcRow::Number},
    {0, u"PROP_BARC_PRM", BarcRow::Header},
    {kBarcPropType, u"PROP_BARC_TYPE", BarcRow::Type},
    {kBarcPropText, u"PROP_BARC_CODE", BarcRow::Number},
    {kBarcPropNChars, u"PROP_BARC_NCHARS", BarcRow::ReadOnly},
    {kBarcPropNBars, u"PROP_BARC_NBARS", BarcRow::ReadOnly},
    {kBarcPropNarSize, u"PROP_BARC_NARSIZE", BarcRow::ReadOnly},
    {kBarcPropQZone, u"PROP_BARC_QZONE", BarcRow::Number},
    {kBarcPropOffset, u"PROP_BARC_OFFSET", BarcRow::Number},
    {kBarcPropInvert, u"PROP_BARC_INVERT", BarcRow::YesNo},
    {0, u"PROP_BARC_TEXT", BarcRow::Header},
    {kBarcPropHideText, u"PROP_BARC_SHOWTEXT", BarcRow::YesNo},
    {kBarcPropTStyle, u"PROP_TEXTSTYLE", BarcRow::Style},
    {kBarcPropTextH, u"PROP_HEIGHT", BarcRow::Number},
    {kBarcPropTextW, u"PROP_TEXT_W", BarcRow::Number},
    {kBarcPropTextCS, u"PROP_TEXT_CSPACE", BarcRow::Number},
    {kBarcPropTextAlign, u"PROP_TEXT_ALIGN", BarcRow::Align},
    {kBarcPropTextRes, u"PROP_ENT_RESOL", BarcRow::Resolution},
}};

constexpr std::array<BarcodeRow, 21> kBarcRowsEan{{
    BARC_POSITION_ROWS,
    {kBarcPropH, u"PROP_HEIGHT", BarcRow::Number},
    {kBarcPropAngle, u"PROP_ROTATION", BarcRow::Number},
    {0, u"PROP_BARC_PRM", BarcRow::Header},
    {kBarcPropType, u"PROP_BARC_TYPE", BarcRow::Type},
    {kBarcPropText, u"PROP_BARC_CODE", BarcRow::Number},
    {kBarcPropNChars, u"PROP_BARC_NCHARS", BarcRow::ReadOnly},
    {kBarcPropNBars, u"PROP_BARC_NBARS", BarcRow::ReadOnly},
    {kBarcPropNarSize, u"PROP_BARC_NARSIZE", BarcRow::ReadOnly},
    {kBarcPropQZone, u"PROP_BARC_QZONE", BarcRow::Number},
    {kBarcPropOffset, u"PROP_BARC_OFFSET", BarcRow::Number},
    {kBarcPropInvert, u"PROP_BARC_INVERT", BarcRow::YesNo},
    {0, u"PROP_BARC_TEXT", BarcRow::Header},
    {kBarcPropHideText, u"PROP_BARC_SHOWTEXT", BarcRow::YesNo},
    {kBarcPropTStyle, u"PROP_TEXTSTYLE", BarcRow::Style},
    {kBarcPropTextH, u"PROP_HEIGHT", BarcRow::Number},
    {kBarcPropTextCS, u"PROP_TEXT_CSPACE", BarcRow::Number},
    {kBarcPropTextRes, u"PROP_ENT_RESOL", BarcRow::Resolution},
}};

constexpr std::array<BarcodeRow, 24> kBarcRowsItf{{
    BARC_POSITION_ROWS,
    {kBarcPropH, u"PROP_HEIGHT", BarcRow::Number},
    {kBarcPropAngle, u"PROP_ROTATION", BarcRow::Number},
    {0, u"PROP_BARC_PRM", BarcRow::Header},
    {kBarcPropType, u"PROP_BARC_TYPE", BarcRow::Type},
    {kBarcPropText, u"PROP_BARC_CODE", BarcRow::Number},
    {kBarcPropNChars, u"PROP_BARC_NCHARS", BarcRow::ReadOnly},
    {kBarcPropNBars, u"PROP_BARC_NBARS", BarcRow::ReadOnly},
    {kBarcPropNarSize, u"PROP_BARC_NARSIZE", BarcRow::ReadOnly},
    {kBarcPropWideRatio, u"PROP_BARC_WIDERATIO", BarcRow::Number},
    {kBarcPropQZone, u"PROP_BARC_QZONE", BarcRow::Number},
    {kBarcPropOffset, u"PROP_BARC_OFFSET", BarcRow::Number},
    {kBarcPropInvert, u"PROP_BARC_INVERT", BarcRow::YesNo},
    {0, u"PROP_BARC_TEXT", BarcRow::Header},
    {kBarcPropHideText, u"PROP_BARC_SHOWTEXT", BarcRow::YesNo},
    {kBarcPropTStyle, u"PROP_TEXTSTYLE", BarcRow::Style},
    {kBarcPropTextH, u"PROP_HEIGHT", BarcRow::Number},
    {kBarcPropTextW, u"PROP_TEXT_W", BarcRow::Number},
    {kBarcPropTextCS, u"PROP_TEXT_CSPACE", BarcRow::Number},
    {kBarcPropTextAlign, u"PROP_TEXT_ALIGN", BarcRow::Align},
    {kBarcPropTextRes, u"PROP_ENT_RESOL", BarcRow::Resolution},
}};

#define BARC_MATRIX_TOP_ROWS                                                                                         \
    BARC_POSITION_ROWS, {kBarcPropH, u"PROP_HEIGHT", BarcRow::ReadOnly},                                          \
        {kBarcPropAngle, u"PROP_ROTATION", BarcRow::Number}, {0, u"PROP_BARC_PRM", BarcRow::Header},             \
        {kBarcPropType, u"PROP_BARC_TYPE", BarcRow::Type}, {kBarcPropText, u"PROP_BARC_CODE", BarcRow::CodeText}, \
        {kBarcPropNChars, u"PROP_BARC_NCHARS", BarcRow::ReadOnly}

constexpr std::array<BarcodeRow, 19> kBarcRowsQr{{
    BARC_MATRIX_TOP_ROWS,
    {kBarcPropEcLevel, u"PROP_BARC_ECLEVEL", BarcRow::EcLevel},
    {kBarcPropMaskPat, u"PROP_BARC_MASKPAT", BarcRow::ReadOnly},
    {kBarcPropDataType, u"PROP_BARC_DATATYPE", BarcRow::ReadOnly},
    {kBarcPropSize, u"PROP_BARC_SIZE", BarcRow::ReadOnly},
    {kBarcPropNUBits, u"PROP_BARC_NUBITS", BarcRow::ReadOnly},
    {kBarcPropNarSize, u"PROP_BARC_CELLSIZE", BarcRow::ReadOnly},
    {kBarcPropQZone, u"PROP_BARC_QZONE", BarcRow::Number},
    {kBarcPropOffset, u"PROP_BARC_OFFSET", BarcRow::Number},
    {kBarcPropInvert, u"PROP_BARC_INVERT", BarcRow::YesNo},
}};

constexpr std::array<BarcodeRow, 16> kBarcRowsDataMatrix{{
    BARC_MATRIX_TOP_ROWS,
    {kBarcPropSize, u"PROP_BARC_SIZE", BarcRow::ReadOnly},
    {kBarcPropNUBits, u"PROP_BARC_NUBITS", BarcRow::ReadOnly},
    {kBarcPropNarSize, u"PROP_BARC_CELLSIZE", BarcRow::ReadOnly},
    {kBarcPropQZone, u"PROP_BARC_QZONE", BarcRow::Number},
    {kBarcPropOffset, u"PROP_BARC_OFFSET", BarcRow::Number},
    {kBarcPropInvert, u"PROP_BARC_INVERT", BarcRow::YesNo},
}};

#undef BARC_MATRIX_TOP_ROWS
#undef BARC_POSITION_ROWS

std::span<const BarcodeRow> BarcodeRowsOf(int32_t code)
{
    switch (code) {
    case kBcCode39:
        return kBarcRowsCode39;
    case kBcCode93:
    case kBcCode128:
        return kBarcRowsCode128;
    case kBcEan13:
    case kBcEan8:
        return kBarcRowsEan;
    case kBcItf:
        return kBarcRowsItf;
    case kBcQr:
    case kBcMicroQr:
        return kBarcRowsQr;
    case kBcDataMatrix:
    case kBcDataMatrixRect:
        return kBarcRowsDataMatrix;
    default:
        return {};
    }
}

// The position of a code in the barcode type table, or -1.
int32_t BarcodeTypeIndex(int32_t code)
{
    for (size_t i = 0; i < bcTypeList.size(); ++i)
        if (bcTypeList[i].code == code)
            return static_cast<int32_t>(i);
    return -1;
}

std::u16string BarcodeDecimal(int64_t n)
{
    const std::string digits = std::to_string(n);
    return std::u16string(digits.begin(), digits.end());
}

// The property interfaces carry at most this many characters of the text.
inline constexpr size_t kBarcTextCarried = 8191;
inline constexpr int32_t kBarcEcLevelLast = 3;

} // namespace

int32_t ZvDbBarcode::GetPropRowCount() const
{
    return static_cast<int32_t>(BarcodeRowsOf(Symbology()).size());
}

bool ZvDbBarcode::GetPropRow(int32_t n, ZvPropDesc& desc) const
{
    const std::span<const BarcodeRow> rows = BarcodeRowsOf(Symbology());
    if (n < 0 || static_cast<size_t>(n) >= rows.size())
        return false;
    const BarcodeRow& row = rows[static_cast<size_t>(n)];
    const std::u16string_view text = yqLangText(row.key);
    switch (row.kind) {
    case BarcRow::Header:
        desc.Set(0, kPropEditCaption, text, kPropFlagReadOnly);
        desc.SetValueText(u"");
        break;
    case BarcRow::Number:
        desc.Set(row.id, kPropEditField, text, 0);
        break;
    case BarcRow::ReadOnly:
        desc.Set(row.id, kPropEditField, text, kPropFlagReadOnly);
        break;
    case BarcRow::YesNo:
        desc.Set(row.id, kPropEditChoice, text, 0);
        desc.SetShortTexts(yqLangText(u"PROP_NO"), yqLangText(u"PROP_YES"), u"");
        break;
    case BarcRow::Type:
        desc.Set(row.id, kPropEditList, text, kPropFlagSecondOption);
        for (size_t i = 0; i < bcTypeList.size(); ++i)
            desc.AddItem(static_cast<int32_t>(i));
        break;
    case BarcRow::Style:
        desc.Set(row.id, kPropEditList, text, 0);
        if (ZvDbDrawing* drw = GetDrawing()) {
            for (const ZvDbTableRecord* r = drw->TextStyles().FirstRecord(); r; r = r->NextRecord())
                if (!r->IsDeleted())
                    desc.AddItem(r->Serial());
            desc.SortItems(*drw);
        }
        break;
    case BarcRow::Align:
        desc.Set(row.id, kPropEditChoice, text, 0);
        desc.SetShortTexts(yqLangText(u"PROP_LEFT"), yqLangText(u"PROP_CENTER"), yqLangText(u"PROP_RIGHT"));
        break;
    case BarcRow::Resolution: {
        const bool curved =
            style && (style->FontKind() == kTStyleKindTrueType || style->Font().IsTrueType() || style->Font().PointFlags());
        desc.Set(row.id, kPropEditList, text, curved ? 0 : kPropFlagUnavailable);
        for (int32_t r = kBarcResolutionMin; r <= kBarcResolutionMax; ++r)
            desc.AddItem(r);
        break;
    }
    case BarcRow::EcLevel:
        desc.Set(row.id, kPropEditList, text, 0);
        for (int32_t level = 0; level <= kBarcEcLevelLast; ++level)
            desc.AddItem(level);
        break;
    case BarcRow::CodeText:
        desc.Set(row.id, kPropEditTextBox, text, 0);
        break;
    }
    return true;
}

bool ZvDbBarcode::GetPropText(int32_t propId, std::u16string& buffer) const
{
    const ZvDrwSettings& settings = DrawingSettings();
    const auto length = [&](double x) {
        buffer = dbFormatLength(settings, x);
        return true;
    };
    const auto integer = [&](int64_t n) {
        buffer = BarcodeDecimal(n);
        return true;
    };
    switch (propId) {
    case kBarcPropX:
        return length(Centre().x);
    case kBarcPropY:
        return length(Centre().y);
    case kBarcPropW:
        return length(width);
    case kBarcPropH:
        return length(height);
    case kBarcPropNarSize:
        return length(moduleWidth);
    case kBarcPropWideRatio:
        return length(wideRatio);
    case kBarcPropQZone:
        return length(quietZone);
    case kBarcPropOffset:
        return length(reduction);
    case kBarcPropTextH:
        return length(textHeight);
    case kBarcPropTextW:
        return length(textWidth);
    case kBarcPropTextCS:
        return length(charSpace);
    case kBarcPropAngle:
        buffer = dbFormatAngle(settings, kAngleUnitDrawing, rotation, true);
        return true;
    case kBarcPropType:
        return integer(std::max(0, BarcodeTypeIndex(Symbology())));
    case kBarcPropText:
        buffer = Data().substr(0, kBarcTextCarried);
        return true;
    case kBarcPropChecksum:
        buffer = checksum ? u"1" : u"0";
        return true;
    case kBarcPropInvert:
        buffer = invert ? u"1" : u"0";
        return true;
    case kBarcPropHideText:
        buffer = hideText ? u"0" : u"1";
        return true;
    case kBarcPropTStyle:
        buffer = style ? style->GetSerialText() : u"0";
        return true;
    case kBarcPropNChars:
        return integer(static_cast<int64_t>(Data().size()));
    case kBarcPropNUBits:
        return integer(unusedBits);
    case kBarcPropTextAlign:
        return integer(textAlign);
    case kBarcPropTextRes:
        return integer(CurveResolution());
    case kBarcPropEcLevel:
        return integer(ecLevel);
    case kBarcPropNBars:
        return integer(modulesAcross);
    case kBarcPropMaskPat:
        FormatMaskPattern(buffer, maskPattern, Symbology());
        return true;
    case kBarcPropDataType:
        FormatDataType(buffer, dataEncoding, Symbology());
        return true;
    case kBarcPropSize:
        bcFormatSymbolSize(buffer, symbolSize, Symbology());
        return true;
    default:
        return false;
    }
}

bool ZvDbBarcode::PutPropText(int32_t propId, std::u16string_view text)
{
    switch (propId) {
    case kBarcPropText:
        SetText(text);
        return true;
    case kBarcPropAngle: {
        double angle = 0.0;
        if (dbParseAngle(text, DrawingSettings(), angle))
            SetAngle(angle);
        return true;
    }
    case kBarcPropX:
    case kBarcPropY:
    case kBarcPropW:
    case kBarcPropH:
    case kBarcPropWideRatio:
    case kBarcPropQZone:
    case kBarcPropOffset:
    case kBarcPropTextH:
    case kBarcPropTextW:
    case kBarcPropTextCS: {
        double value = 0.0;
        // A text that holds no number changes nothing.
        if (!dbParseNumber(text, value))
            return true;
        apiRegisters().real = value;
        PutProp(propId, kApiTypeReal);
        return true;
    }
    case kBarcPropType:
    case kBarcPropChecksum:
    case kBarcPropInvert:
    case kBarcPropHideText:
    case kBarcPropTStyle:
    case kBarcPropTextAlign:
    case kBarcPropTextRes:
    case kBarcPropEcLevel: {
        int32_t value = 0;
        if (!dbParseInteger(text, value))
            return true;
        switch (propId) {
        case kBarcPropType:
            if (value >= 0 && static_cast<size_t>(value) < bcTypeList.size())
                SetType(bcTypeList[static_cast<size_t>(value)].code);
            break;
        case kBarcPropChecksum:
            SetChecksum(value != 0);
            break;
        case kBarcPropInvert:
            SetInvert(value != 0);
            break;
        case kBarcPropHideText:
            SetHideText(value == 0);
            break;
        case kBarcPropTStyle:
            SetStyleBySerial(value);
            break;
        case kBarcPropTextAlign:
            SetTextAlign(value);
            break;
        case kBarcPropTextRes:
            SetTextResolution(value);
            break;
        default:
            SetEcLevel(value);
            break;
        }
        return true;
    }
    default:
        return false;
    }
}

bool ZvDbBarcode::GetProp(int32_t propId)
{
    if (propId < kEntPropCommonEnd)
        return GetCommonProp(propId);
    ApiValueRegisters& regs = apiRegisters();
    const auto real = [&](double x) {
        regs.real = x;
        return true;
    };
    const auto integer = [&](int32_t n) {
        regs.integer = n;
        return true;
    };
    const auto boolean = [&](bool b) {
        regs.boolean = b;
        return true;
    };
    switch (propId) {
    case kBarcPropX:
        return real(Centre().x);
    case kBarcPropY:
        return real(Centre().y);
    case kBarcPropW:
        return real(width);
    case kBarcPropH:
        return real(height);
    case kBarcPropAngle:
        return real(rotation);
    case kBarcPropNarSize:
        return real(moduleWidth);
    case kBarcPropWideRatio:
        return real(wideRatio);
    case kBarcPropQZone:
        return real(quietZone);
    case kBarcPropOffset:
        return real(reduction);
    case kBarcPropTextH:
        return real(textHeight);
    case kBarcPropTextW:
        return real(textWidth);
    case kBarcPropTextCS:
        return real(charSpace);
    case kBarcPropType:
        return integer(Symbology());
    case kBarcPropNChars:
        return integer(static_cast<int32_t>(Data().size()));
    case kBarcPropNUBits:
        return integer(unusedBits);
    case kBarcPropTextAlign:
        return integer(textAlign);
    case kBarcPropTextRes:
        return integer(CurveResolution());
    case kBarcPropEcLevel:
        return integer(ecLevel);
    case kBarcPropMaskPat:
        return integer(maskPattern);
    case kBarcPropDataType:
        return integer(dataEncoding);
    case kBarcPropNBars:
        return integer(modulesAcross);
    case kBarcPropNModY:
        return integer(modulesDown);
    case kBarcPropSize: {
        // The number in the integer register, its text in the text register.
        std::u16string text;
        bcFormatSymbolSize(text, symbolSize, Symbology());
        apiSetResultText(text);
        return integer(symbolSize);
    }
    case kBarcPropChecksum:
        return boolean(checksum);
    case kBarcPropInvert:
        return boolean(invert);
    case kBarcPropHideText:
        return boolean(hideText);
    case kBarcPropText:
        apiSetResultText(std::u16string_view(Data()).substr(0, kBarcTextCarried));
        return true;
    case kBarcPropTStyle:
        regs.handle = style ? style->Handle() : 0;
        if (style)
            apiSetResultText(style->Name());
        return true;
    default:
        return false;
    }
}

bool ZvDbBarcode::PutProp(int32_t propId, int32_t valueType)
{
    if (propId < kEntPropCommonEnd)
        return PutCommonProp(propId, valueType);
    const ApiValueRegisters& regs = apiRegisters();
    switch (propId) {
    case kBarcPropX:
        SetCenterX(regs.real);
        return true;
    case kBarcPropY:
        SetCenterY(regs.real);
        return true;
    case kBarcPropW:
        SetWidth(regs.real);
        return true;
    case kBarcPropH:
        SetHeight(regs.real);
        return true;
    case kBarcPropAngle:
        SetAngle(regs.real);
        return true;
    case kBarcPropWideRatio:
        SetWideRatio(regs.real);
        return true;
    case kBarcPropQZone:
        SetQuietZone(regs.real);
        return true;
    case kBarcPropOffset:
        SetOffset(regs.real);
        return true;
    case kBarcPropTextH:
        SetTextHeight(regs.real);
        return true;
    case kBarcPropTextW:
        SetTextWidth(regs.real);
        return true;
    case kBarcPropTextCS:
        SetTextCharSpace(regs.real);
        return true;
    case kBarcPropType:
        SetType(regs.integer);
        return true;
    case kBarcPropText:
        SetText(apiResultText());
        return true;
    case kBarcPropChecksum:
        SetChecksum(regs.boolean);
        return true;
    case kBarcPropInvert:
        SetInvert(regs.boolean);
        return true;
    case kBarcPropHideText:
        SetHideText(regs.boolean);
        return true;
    case kBarcPropTextAlign:
        SetTextAlign(regs.integer);
        return true;
    case kBarcPropTextRes:
        SetTextResolution(regs.integer);
        return true;
    case kBarcPropEcLevel:
        SetEcLevel(regs.integer);
        return true;
    case kBarcPropTStyle:
        // Another kind or a record that is not found changes nothing; the id is served all the same.
        if (valueType == kApiTypeText) {
            SetStyleByName();
        } else if (valueType == kApiTypeHandle) {
            ZvDbDrawing* drw = GetDrawing();
            if (ZvDbTableRecord* found = drw ? drw->RecordFromHandle(regs.handle, kDbKindTextStyle) : nullptr)
                SetTextStyle(static_cast<ZvDbTextStyle*>(found));
        }
        return true;
    default:
        return false;
    }
}

void entApplyBarcodeProp(ZvDbEntity& entity, const CUndoEntPropVar& record, bool redo)
{
    auto* barcode = dynamic_cast<ZvDbBarcode*>(&entity);
    if (!barcode)
        return;
    const UndoValue& value = redo ? record.newValue : record.oldValue;
    if (const auto* text = std::get_if<std::u16string>(&value)) {
        if (record.propId == kBarcPropText)
            barcode->SetText(*text);
    } else if (const auto* id = std::get_if<uint64_t>(&value)) {
        ZvDbDrawing* drw = barcode->GetDrawing();
        ZvDbTableRecord* found = drw && record.propId == kBarcPropTStyle ? drw->TextStyles().FindById(*id) : nullptr;
        // A style that is gone since changes nothing.
        if (found)
            barcode->SetTextStyle(static_cast<ZvDbTextStyle*>(found));
    } else if (const auto* on = std::get_if<bool>(&value)) {
        apiRegisters().boolean = *on;
        barcode->PutProp(record.propId, kApiTypeBool);
    } else if (const auto* n = std::get_if<int32_t>(&value)) {
        apiRegisters().integer = *n;
        barcode->PutProp(record.propId, kApiTypeInt);
    } else if (const auto* real = std::get_if<double>(&value)) {
        apiRegisters().real = *real;
        barcode->PutProp(record.propId, kApiTypeReal);
    }
    barcode->Update();
}
