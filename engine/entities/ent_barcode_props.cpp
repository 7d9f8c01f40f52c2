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

using Barc = ZvDbBarcode;

// The property interfaces carry at most this many characters of the text.
inline constexpr size_t kBarcTextCarried = 8191;
// The items offered by the ecLevel row, which shows for the two QR symbologies only.
constexpr std::array<int32_t, 4> kBarcEcLevels{0, 1, 2, 3};

// The position of a code in the barcode type table, or -1.
int32_t BarcodeTypeIndex(int32_t code)
{
    // The first entry with the code wins. The result is a position, not a code, and it is what the
    // type row shows as its text and offers as list items.
    for (size_t i = 0; i < bcTypeList.size(); ++i)
        if (bcTypeList[i].code == code)
            return static_cast<int32_t>(i);
    // BarcKnown turns this into false, which hides the rows that depend on it. The type row raises
    // it to 0 for its text, so the text is never a negative position.
    return -1;
}

// The symbology groups that show different rows; a code outside the table shows none.
bool BarcKnown(const Barc& b)
{
    return BarcodeTypeIndex(b.Symbology()) >= 0;
}
// Asks BarcKnown first, so a code outside the table counts as neither matrix nor linear.
bool BarcMatrix(const Barc& b)
{
    return BarcKnown(b) && bcIsMatrix(b.Symbology());
}
bool BarcLinear(const Barc& b)
{
    // Without the BarcKnown test, a code outside the table would pass as linear whenever
    // bcIsMatrix denies it, and the text rows would appear for it.
    return BarcKnown(b) && !bcIsMatrix(b.Symbology());
}
bool BarcQr(const Barc& b)
{
    return b.Symbology() == kBcQr || b.Symbology() == kBcMicroQr;
}
// These two are linear, but the rows for text width and text alignment leave them out.
bool BarcEan(const Barc& b)
{
    return b.Symbology() == kBcEan13 || b.Symbology() == kBcEan8;
}
// The symbologies that show the wide ratio row.
bool BarcWideNarrow(const Barc& b)
{
    return b.Symbology() == kBcCode39 || b.Symbology() == kBcItf;
}

// The lambdas capture nothing and work on the barcode handed to them, so one constant table serves
// every barcode. The shows test is asked of the barcode's current symbology, so a change made
// through the type row also changes which other rows apply. The text row's get cuts the data at
// kBarcTextCarried while the character count row measures all of it: 9000 characters give a text
// of 8191 and a count of 9000.
constexpr std::array<DbProp<Barc>, 35> kBarcodeProps{{
    {.key = u"PROP_BARC_POS", .edit = kPropEditCaption, .shows = BarcKnown},
    {.id = kBarcPropX, .key = u"PROP_XCEN", .get = [](const Barc& b) -> DbPropValue { return b.Centre().x; },
     .put = [](Barc& b, const DbPropValue& v) { return b.SetCenterX(dbReal(v)); }, .shows = BarcKnown},
    {.id = kBarcPropY, .key = u"PROP_YCEN", .get = [](const Barc& b) -> DbPropValue { return b.Centre().y; },
     .put = [](Barc& b, const DbPropValue& v) { return b.SetCenterY(dbReal(v)); }, .shows = BarcKnown},
    {.id = kBarcPropW, .key = u"PROP_WIDTH", .get = [](const Barc& b) -> DbPropValue { return b.Width(); },
     .put = [](Barc& b, const DbPropValue& v) { return b.SetWidth(dbReal(v)); }, .shows = BarcKnown},
    // A matrix symbol is square or its rows follow from its width: its height is read-only.
    {.id = kBarcPropH, .key = u"PROP_HEIGHT", .get = [](const Barc& b) -> DbPropValue { return b.Height(); },
     .put = [](Barc& b, const DbPropValue& v) { return b.SetHeight(dbReal(v)); }, .shows = BarcKnown,
     .row = [](const Barc& b, ZvPropDesc& d) { d.readOnly = d.readOnly || BarcMatrix(b); }},
    {.id = kBarcPropAngle, .key = u"PROP_ROTATION", .get = [](const Barc& b) -> DbPropValue { return b.Angle(); },
     .put = [](Barc& b, const DbPropValue& v) { return b.SetAngle(dbReal(v)); }, .form = DbPropForm::Angle, .shows = BarcKnown},
    {.key = u"PROP_BARC_PRM", .edit = kPropEditCaption, .shows = BarcKnown},
    // The typed value is the symbology's code; the text is its place in the type table.
    {.id = kBarcPropType, .key = u"PROP_BARC_TYPE", .edit = kPropEditList,
     .get = [](const Barc& b) -> DbPropValue { return b.Symbology(); },
     .put = [](Barc& b, const DbPropValue& v) { return b.SetType(dbInt(v)); }, .flags = kPropFlagSecondOption, .shows = BarcKnown,
     .row =
         [](const Barc&, ZvPropDesc& d) {
             // The items are positions in bcTypeList. They have to stay in step with text and
             // putText of this row, which use positions too, while get and put use the code.
             for (size_t i = 0; i < bcTypeList.size(); ++i)
                 d.AddItem(static_cast<int32_t>(i));
         },
     .text = [](const Barc& b) { return dbPropToText(b, std::max(0, BarcodeTypeIndex(b.Symbology())), DbPropForm::Own); },
     .putText =
         [](Barc& b, std::u16string_view text) {
             // The incoming text is a position: "2" selects the code held by bcTypeList[2],
             // whatever its number is.
             int32_t index = 0;
             // The sign is tested before the cast to size_t, and the size test makes the last
             // valid position one less than the table's length. Text that is no number or lies
             // outside the table leaves the type alone.
             if (dbParseInteger(text, index) && index >= 0 && static_cast<size_t>(index) < bcTypeList.size())
                 b.SetType(bcTypeList[static_cast<size_t>(index)].code);
             // Answers true even when the text was not usable and nothing changed.
             return true;
         }},
    {.id = kBarcPropText, .key = u"PROP_BARC_CODE",
     .get = [](const Barc& b) -> DbPropValue { return b.Data().substr(0, kBarcTextCarried); },
     .put = [](Barc& b, const DbPropValue& v) { return b.SetText(std::get<std::u16string>(v)); }, .shows = BarcKnown,
     .row = [](const Barc& b, ZvPropDesc& d) { d.editKind = BarcMatrix(b) ? kPropEditTextBox : kPropEditField; }},
    {.id = kBarcPropChecksum, .key = u"PROP_BARC_CHECKSUM", .edit = kPropEditChoice,
     .get = [](const Barc& b) -> DbPropValue { return b.checksum; },
     .put = [](Barc& b, const DbPropValue& v) { return b.SetChecksum(dbBool(v)); }, .shorts = DbPropShorts::NoYes,
     .shows = [](const Barc& b) { return b.Symbology() == kBcCode39; }},
    {.id = kBarcPropNChars, .key = u"PROP_BARC_NCHARS",
     .get = [](const Barc& b) -> DbPropValue { return static_cast<int32_t>(b.Data().size()); }, .flags = kPropFlagReadOnly, .shows = BarcKnown},
    {.id = kBarcPropEcLevel, .key = u"PROP_BARC_ECLEVEL", .edit = kPropEditList,
     .get = [](const Barc& b) -> DbPropValue { return b.ecLevel; }, .put = [](Barc& b, const DbPropValue& v) { return b.SetEcLevel(dbInt(v)); },
     .items = kBarcEcLevels, .shows = BarcQr},
    {.id = kBarcPropMaskPat, .key = u"PROP_BARC_MASKPAT", .get = [](const Barc& b) -> DbPropValue { return b.maskPattern; },
     .flags = kPropFlagReadOnly, .shows = BarcQr, .text = [](const Barc& b) {
         // The text depends on the symbology as well as on the number, so the same pattern may
         // read differently for the two QR kinds; the typed get returns the bare number.
         std::u16string text;
         CGeBarcode::FormatMaskPattern(text, b.maskPattern, b.Symbology());
         return text;
     }},
    {.id = kBarcPropDataType, .key = u"PROP_BARC_DATATYPE", .get = [](const Barc& b) -> DbPropValue { return b.dataEncoding; },
     .flags = kPropFlagReadOnly, .shows = BarcQr, .text = [](const Barc& b) {
         // Worded per symbology like the mask pattern, with the bare number left to the typed get.
         std::u16string text;
         CGeBarcode::FormatDataType(text, b.dataEncoding, b.Symbology());
         return text;
     }},
    {.id = kBarcPropSize, .key = u"PROP_BARC_SIZE", .get = [](const Barc& b) -> DbPropValue { return b.symbolSize; },
     .flags = kPropFlagReadOnly, .shows = BarcMatrix, .text = [](const Barc& b) {
         // Uses the same formatter and arguments as GetProp, so the row and the typed get show the
         // same text.
         std::u16string text;
         bcFormatSymbolSize(text, b.symbolSize, b.Symbology());
         return text;
     }},
    {.id = kBarcPropNUBits, .key = u"PROP_BARC_NUBITS", .get = [](const Barc& b) -> DbPropValue { return b.unusedBits; },
     .flags = kPropFlagReadOnly, .shows = BarcMatrix},
    {.id = kBarcPropNBars, .key = u"PROP_BARC_NBARS", .get = [](const Barc& b) -> DbPropValue { return b.modulesAcross; },
     .flags = kPropFlagReadOnly, .shows = BarcLinear},
    {.id = kBarcPropNarSize, .key = u"PROP_BARC_NARSIZE", .get = [](const Barc& b) -> DbPropValue { return b.moduleWidth; },
     .flags = kPropFlagReadOnly, .shows = BarcLinear},
    // The same value, named the cell size of a matrix symbol.
    {.id = kBarcPropNarSize, .key = u"PROP_BARC_CELLSIZE", .flags = kPropFlagReadOnly, .shows = BarcMatrix},
    {.id = kBarcPropWideRatio, .key = u"PROP_BARC_WIDERATIO", .get = [](const Barc& b) -> DbPropValue { return b.wideRatio; },
     .put = [](Barc& b, const DbPropValue& v) { return b.SetWideRatio(dbReal(v)); }, .shows = BarcWideNarrow},
    {.id = kBarcPropQZone, .key = u"PROP_BARC_QZONE", .get = [](const Barc& b) -> DbPropValue { return b.quietZone; },
     .put = [](Barc& b, const DbPropValue& v) { return b.SetQuietZone(dbReal(v)); }, .shows = BarcKnown},
    {.id = kBarcPropOffset, .key = u"PROP_BARC_OFFSET", .get = [](const Barc& b) -> DbPropValue { return b.reduction; },
     .put = [](Barc& b, const DbPropValue& v) { return b.SetOffset(dbReal(v)); }, .shows = BarcKnown},
    {.id = kBarcPropInvert, .key = u"PROP_BARC_INVERT", .edit = kPropEditChoice,
     .get = [](const Barc& b) -> DbPropValue { return b.invert; }, .put = [](Barc& b, const DbPropValue& v) { return b.SetInvert(dbBool(v)); },
     .shorts = DbPropShorts::NoYes, .shows = BarcKnown},
    {.key = u"PROP_BARC_TEXT", .edit = kPropEditCaption, .shows = BarcLinear},
    // The row asks whether the text shows; the typed value is the hide flag.
    {.id = kBarcPropHideText, .key = u"PROP_BARC_SHOWTEXT", .edit = kPropEditChoice,
     .get = [](const Barc& b) -> DbPropValue { return b.HideText(); },
     .put = [](Barc& b, const DbPropValue& v) { return b.SetHideText(dbBool(v)); }, .shorts = DbPropShorts::NoYes,
     .shows = BarcLinear, .text = [](const Barc& b) { return std::u16string(b.HideText() ? u"0" : u"1"); },
     .putText =
         [](Barc& b, std::u16string_view text) {
             // The row's text is the opposite of the stored flag. "0" means the text is not shown
             // and sets the hide flag; "1", or another number that is not zero, clears it.
             int32_t n = 0;
             // The zero that n starts with counts only after a successful parse; otherwise
             // unreadable text would hide the text line.
             if (dbParseInteger(text, n))
                 b.SetHideText(n == 0);
             return true;
         }},
    // Another value kind, or a record that is not a text style of the drawing, changes nothing and
    // answers true all the same.
    {.id = kBarcPropTStyle, .key = u"PROP_TEXTSTYLE", .edit = kPropEditList,
     .get = [](const Barc& b) -> DbPropValue { return static_cast<ZvDbTableRecord*>(b.TextStyle()); },
     .put = [](Barc& b, const DbPropValue& v) {
         // The getter widens the style to a ZvDbTableRecord pointer because std::get asks for
         // exactly that alternative here. The cast back down depends on recordKind naming text
         // styles as the records this row takes.
         return b.SetTextStyle(static_cast<ZvDbTextStyle*>(std::get<ZvDbTableRecord*>(v)));
     },
     .recordKind = kDbKindTextStyle, .shows = BarcLinear, .kind = DbPropKind::Lenient},
    {.id = kBarcPropTextH, .key = u"PROP_HEIGHT", .get = [](const Barc& b) -> DbPropValue { return b.TextHeightFactor(); },
     .put = [](Barc& b, const DbPropValue& v) { return b.SetTextHeight(dbReal(v)); }, .shows = BarcLinear},
    {.id = kBarcPropTextW, .key = u"PROP_TEXT_W", .get = [](const Barc& b) -> DbPropValue { return b.TextWidthFactor(); },
     .put = [](Barc& b, const DbPropValue& v) { return b.SetTextWidth(dbReal(v)); },
     .shows = [](const Barc& b) { return BarcLinear(b) && !BarcEan(b); }},
    {.id = kBarcPropTextCS, .key = u"PROP_TEXT_CSPACE", .get = [](const Barc& b) -> DbPropValue { return b.CharSpace(); },
     .put = [](Barc& b, const DbPropValue& v) { return b.SetTextCharSpace(dbReal(v)); }, .shows = BarcLinear},
    {.id = kBarcPropTextAlign, .key = u"PROP_TEXT_ALIGN", .edit = kPropEditChoice,
     .get = [](const Barc& b) -> DbPropValue { return b.TextAlign(); },
     .put = [](Barc& b, const DbPropValue& v) { return b.SetTextAlign(dbInt(v)); }, .shorts = DbPropShorts::LeftCentreRight,
     .shows = [](const Barc& b) { return BarcLinear(b) && !BarcEan(b); }},
    // The resolution applies to the curves of an outline or point font only.
    {.id = kBarcPropTextRes, .key = u"PROP_ENT_RESOL", .edit = kPropEditList,
     .get = [](const Barc& b) -> DbPropValue { return b.CurveResolution(); },
     .put = [](Barc& b, const DbPropValue& v) { return b.SetTextResolution(dbInt(v)); }, .shows = BarcLinear,
     .row =
         [](const Barc& b, ZvPropDesc& d) {
             // May be null. The row then counts as not curved and is locked.
             const ZvDbTextStyle* s = b.TextStyle();
             // The null test comes first and guards the calls behind it. Any one of the three
             // signs is enough: the style's own kind, a TrueType font, or a font with point flags.
             const bool curved =
                 s && (s->FontKind() == kTStyleKindTrueType || s->Font().IsTrueType() || s->Font().PointFlags());
             // Locks the row but does not leave the function, so the list below is filled in
             // either case and the current value still has its item.
             if (!curved) {
                 d.readOnly = true;
                 d.unavailable = true;
             }
             // Both bounds are included, so the largest resolution can be picked too.
             for (int32_t r = kBarcResolutionMin; r <= kBarcResolutionMax; ++r)
                 d.AddItem(r);
         }},
    {.id = kBarcPropNModY, .get = [](const Barc& b) -> DbPropValue { return b.modulesDown; }},
}};

// Built over the array above, so a row added there is picked up without a change here.
const DbPropTable kBarcodeTable{kBarcodeProps};

} // namespace

// Points at the one table shared by all barcodes. It lives as long as the program, so the caller
// must not free it.
const DbPropClass* ZvDbBarcode::PropClass() const
{
    return &kBarcodeTable;
}

// The symbol size is the one typed get that fills two registers: the number and its text.
bool ZvDbBarcode::GetProp(int32_t propId)
{
    // Every other property takes the base class's way, which can work from the rows of PropClass.
    if (propId != kBarcPropSize)
        return ZvDbEntity::GetProp(propId);
    // The row's own get can return a single value, the number. That is why this property is
    // handled here, where the text goes out as well.
    std::u16string text;
    bcFormatSymbolSize(text, symbolSize, Symbology());
    apiSetResultText(text);
    // The number is the raw symbolSize, the same value the row's get returns.
    apiRegisters().integer = symbolSize;
    return true;
}
