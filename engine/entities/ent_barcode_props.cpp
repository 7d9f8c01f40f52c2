// ZvDbBarcode's property table: one table of every property, whose rows each symbology filters
// (linear codes show the text rows, matrix codes their symbol figures), the typed get and put,
// the texts and the undo restorer.
#include "engine/entities/ent_barcode.h"

#include "engine/barcodes/bc_types.h"
#include "engine/database/db_kinds.h"
#include "engine/database/db_prop_table.h"
#include "engine/database/db_textstyle.h"
#include "engine/fonts/yqfont.h"
#include "engine/runtime/api_state.h"

#include <algorithm>
#include <array>
#include <string>

namespace {

using B = ZvDbBarcode;
using V = DbPropValue;
constexpr int32_t kRo = kPropFlagReadOnly;

// The property interfaces carry at most this many characters of the text.
inline constexpr size_t kBarcTextCarried = 8191;
constexpr std::array<int32_t, 4> kBarcEcLevels{0, 1, 2, 3};

// The position of a code in the barcode type table, or -1.
int32_t BarcodeTypeIndex(int32_t code)
{
    for (size_t i = 0; i < bcTypeList.size(); ++i)
        if (bcTypeList[i].code == code)
            return static_cast<int32_t>(i);
    return -1;
}

// The symbology groups that show different rows; a code outside the table shows none.
bool Known(const B& b)
{
    return BarcodeTypeIndex(b.Symbology()) >= 0;
}
bool Matrix(const B& b)
{
    return Known(b) && bcIsMatrix(b.Symbology());
}
bool Linear(const B& b)
{
    return Known(b) && !bcIsMatrix(b.Symbology());
}
bool Qr(const B& b)
{
    return b.Symbology() == kBcQr || b.Symbology() == kBcMicroQr;
}
bool Ean(const B& b)
{
    return b.Symbology() == kBcEan13 || b.Symbology() == kBcEan8;
}
bool WideNarrow(const B& b)
{
    return b.Symbology() == kBcCode39 || b.Symbology() == kBcItf;
}

constexpr std::array<DbProp<B>, 35> kBarcodeProps{{
    {.key = u"PROP_BARC_POS", .edit = kPropEditCaption, .shows = Known},
    {.id = kBarcPropX, .key = u"PROP_XCEN", .get = [](const B& b) -> V { return b.Centre().x; },
     .put = [](B& b, const V& v) { return b.SetCenterX(dbReal(v)); }, .shows = Known},
    {.id = kBarcPropY, .key = u"PROP_YCEN", .get = [](const B& b) -> V { return b.Centre().y; },
     .put = [](B& b, const V& v) { return b.SetCenterY(dbReal(v)); }, .shows = Known},
    {.id = kBarcPropW, .key = u"PROP_WIDTH", .get = [](const B& b) -> V { return b.Width(); },
     .put = [](B& b, const V& v) { return b.SetWidth(dbReal(v)); }, .shows = Known},
    // A matrix symbol is square or its rows follow from its width: its height is read-only.
    {.id = kBarcPropH, .key = u"PROP_HEIGHT", .get = [](const B& b) -> V { return b.Height(); },
     .put = [](B& b, const V& v) { return b.SetHeight(dbReal(v)); }, .shows = Known,
     .row = [](const B& b, ZvPropDesc& d) { d.readOnly = d.readOnly || Matrix(b); }},
    {.id = kBarcPropAngle, .key = u"PROP_ROTATION", .get = [](const B& b) -> V { return b.Angle(); },
     .put = [](B& b, const V& v) { return b.SetAngle(dbReal(v)); }, .form = DbPropForm::Angle, .shows = Known},
    {.key = u"PROP_BARC_PRM", .edit = kPropEditCaption, .shows = Known},
    // The typed value is the symbology's code; the text is its place in the type table.
    {.id = kBarcPropType, .key = u"PROP_BARC_TYPE", .edit = kPropEditList,
     .get = [](const B& b) -> V { return b.Symbology(); },
     .put = [](B& b, const V& v) { return b.SetType(dbInt(v)); }, .flags = kPropFlagSecondOption, .shows = Known,
     .row =
         [](const B&, ZvPropDesc& d) {
             for (size_t i = 0; i < bcTypeList.size(); ++i)
                 d.AddItem(static_cast<int32_t>(i));
         },
     .text = [](const B& b) { return dbPropToText(b, std::max(0, BarcodeTypeIndex(b.Symbology())), DbPropForm::Own); },
     .putText =
         [](B& b, std::u16string_view text) {
             int32_t index = 0;
             if (dbParseInteger(text, index) && index >= 0 && static_cast<size_t>(index) < bcTypeList.size())
                 b.SetType(bcTypeList[static_cast<size_t>(index)].code);
             return true;
         }},
    {.id = kBarcPropText, .key = u"PROP_BARC_CODE",
     .get = [](const B& b) -> V { return b.Data().substr(0, kBarcTextCarried); },
     .put = [](B& b, const V& v) { return b.SetText(std::get<std::u16string>(v)); }, .shows = Known,
     .row = [](const B& b, ZvPropDesc& d) { d.editKind = Matrix(b) ? kPropEditTextBox : kPropEditField; }},
    {.id = kBarcPropChecksum, .key = u"PROP_BARC_CHECKSUM", .edit = kPropEditChoice,
     .get = [](const B& b) -> V { return b.checksum; },
     .put = [](B& b, const V& v) { return b.SetChecksum(dbBool(v)); }, .shorts = DbPropShorts::NoYes,
     .shows = [](const B& b) { return b.Symbology() == kBcCode39; }},
    {.id = kBarcPropNChars, .key = u"PROP_BARC_NCHARS",
     .get = [](const B& b) -> V { return static_cast<int32_t>(b.Data().size()); }, .flags = kRo, .shows = Known},
    {.id = kBarcPropEcLevel, .key = u"PROP_BARC_ECLEVEL", .edit = kPropEditList,
     .get = [](const B& b) -> V { return b.ecLevel; }, .put = [](B& b, const V& v) { return b.SetEcLevel(dbInt(v)); },
     .items = kBarcEcLevels, .shows = Qr},
    {.id = kBarcPropMaskPat, .key = u"PROP_BARC_MASKPAT", .get = [](const B& b) -> V { return b.maskPattern; },
     .flags = kRo, .shows = Qr, .text = [](const B& b) {
         std::u16string text;
         CGeBarcode::FormatMaskPattern(text, b.maskPattern, b.Symbology());
         return text;
     }},
    {.id = kBarcPropDataType, .key = u"PROP_BARC_DATATYPE", .get = [](const B& b) -> V { return b.dataEncoding; },
     .flags = kRo, .shows = Qr, .text = [](const B& b) {
         std::u16string text;
         CGeBarcode::FormatDataType(text, b.dataEncoding, b.Symbology());
         return text;
     }},
    {.id = kBarcPropSize, .key = u"PROP_BARC_SIZE", .get = [](const B& b) -> V { return b.symbolSize; },
     .flags = kRo, .shows = Matrix, .text = [](const B& b) {
         std::u16string text;
         bcFormatSymbolSize(text, b.symbolSize, b.Symbology());
         return text;
     }},
    {.id = kBarcPropNUBits, .key = u"PROP_BARC_NUBITS", .get = [](const B& b) -> V { return b.unusedBits; },
     .flags = kRo, .shows = Matrix},
    {.id = kBarcPropNBars, .key = u"PROP_BARC_NBARS", .get = [](const B& b) -> V { return b.modulesAcross; },
     .flags = kRo, .shows = Linear},
    {.id = kBarcPropNarSize, .key = u"PROP_BARC_NARSIZE", .get = [](const B& b) -> V { return b.moduleWidth; },
     .flags = kRo, .shows = Linear},
    // The same value, named the cell size of a matrix symbol.
    {.id = kBarcPropNarSize, .key = u"PROP_BARC_CELLSIZE", .flags = kRo, .shows = Matrix},
    {.id = kBarcPropWideRatio, .key = u"PROP_BARC_WIDERATIO", .get = [](const B& b) -> V { return b.wideRatio; },
     .put = [](B& b, const V& v) { return b.SetWideRatio(dbReal(v)); }, .shows = WideNarrow},
    {.id = kBarcPropQZone, .key = u"PROP_BARC_QZONE", .get = [](const B& b) -> V { return b.quietZone; },
     .put = [](B& b, const V& v) { return b.SetQuietZone(dbReal(v)); }, .shows = Known},
    {.id = kBarcPropOffset, .key = u"PROP_BARC_OFFSET", .get = [](const B& b) -> V { return b.reduction; },
     .put = [](B& b, const V& v) { return b.SetOffset(dbReal(v)); }, .shows = Known},
    {.id = kBarcPropInvert, .key = u"PROP_BARC_INVERT", .edit = kPropEditChoice,
     .get = [](const B& b) -> V { return b.invert; }, .put = [](B& b, const V& v) { return b.SetInvert(dbBool(v)); },
     .shorts = DbPropShorts::NoYes, .shows = Known},
    {.key = u"PROP_BARC_TEXT", .edit = kPropEditCaption, .shows = Linear},
    // The row asks whether the text shows; the typed value is the hide flag.
    {.id = kBarcPropHideText, .key = u"PROP_BARC_SHOWTEXT", .edit = kPropEditChoice,
     .get = [](const B& b) -> V { return b.HideText(); },
     .put = [](B& b, const V& v) { return b.SetHideText(dbBool(v)); }, .shorts = DbPropShorts::NoYes,
     .shows = Linear, .text = [](const B& b) { return std::u16string(b.HideText() ? u"0" : u"1"); },
     .putText =
         [](B& b, std::u16string_view text) {
             int32_t n = 0;
             if (dbParseInteger(text, n))
                 b.SetHideText(n == 0);
             return true;
         }},
    // Another value kind, or a record that is not a text style of the drawing, changes nothing and
    // answers true all the same.
    {.id = kBarcPropTStyle, .key = u"PROP_TEXTSTYLE", .edit = kPropEditList,
     .get = [](const B& b) -> V { return static_cast<ZvDbTableRecord*>(b.TextStyle()); },
     .put = [](B& b, const V& v) {
         return b.SetTextStyle(static_cast<ZvDbTextStyle*>(std::get<ZvDbTableRecord*>(v)));
     },
     .recordKind = kDbKindTextStyle, .shows = Linear, .refusedAnswersTrue = true},
    {.id = kBarcPropTextH, .key = u"PROP_HEIGHT", .get = [](const B& b) -> V { return b.TextHeightFactor(); },
     .put = [](B& b, const V& v) { return b.SetTextHeight(dbReal(v)); }, .shows = Linear},
    {.id = kBarcPropTextW, .key = u"PROP_TEXT_W", .get = [](const B& b) -> V { return b.TextWidthFactor(); },
     .put = [](B& b, const V& v) { return b.SetTextWidth(dbReal(v)); },
     .shows = [](const B& b) { return Linear(b) && !Ean(b); }},
    {.id = kBarcPropTextCS, .key = u"PROP_TEXT_CSPACE", .get = [](const B& b) -> V { return b.CharSpace(); },
     .put = [](B& b, const V& v) { return b.SetTextCharSpace(dbReal(v)); }, .shows = Linear},
    {.id = kBarcPropTextAlign, .key = u"PROP_TEXT_ALIGN", .edit = kPropEditChoice,
     .get = [](const B& b) -> V { return b.TextAlign(); },
     .put = [](B& b, const V& v) { return b.SetTextAlign(dbInt(v)); }, .shorts = DbPropShorts::LeftCentreRight,
     .shows = [](const B& b) { return Linear(b) && !Ean(b); }},
    // The resolution applies to the curves of an outline or point font only.
    {.id = kBarcPropTextRes, .key = u"PROP_ENT_RESOL", .edit = kPropEditList,
     .get = [](const B& b) -> V { return b.CurveResolution(); },
     .put = [](B& b, const V& v) { return b.SetTextResolution(dbInt(v)); }, .shows = Linear,
     .row =
         [](const B& b, ZvPropDesc& d) {
             const ZvDbTextStyle* s = b.TextStyle();
             const bool curved =
                 s && (s->FontKind() == kTStyleKindTrueType || s->Font().IsTrueType() || s->Font().PointFlags());
             if (!curved) {
                 d.readOnly = true;
                 d.unavailable = true;
             }
             for (int32_t r = kBarcResolutionMin; r <= kBarcResolutionMax; ++r)
                 d.AddItem(r);
         }},
    {.id = kBarcPropNModY, .get = [](const B& b) -> V { return b.modulesDown; }},
}};

const DbPropTable kBarcodeTable{kBarcodeProps};

} // namespace

const DbPropClass* ZvDbBarcode::PropClass() const
{
    return &kBarcodeTable;
}

// The symbol size is the one typed get that fills two registers: the number and its text.
bool ZvDbBarcode::GetProp(int32_t propId)
{
    if (propId != kBarcPropSize)
        return ZvDbEntity::GetProp(propId);
    std::u16string text;
    bcFormatSymbolSize(text, symbolSize, Symbology());
    apiSetResultText(text);
    apiRegisters().integer = symbolSize;
    return true;
}
