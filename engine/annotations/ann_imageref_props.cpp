// ZvDbImageRef's property table: the 20 rows of the property grid, the typed get and put, the
// texts and the undo restorer, one descriptor per property. A row's put by text answers what its
// setter answers, so a refused value answers false.
#include "engine/annotations/ann_imageref.h"

#include "engine/base/yqformat.h"
#include "engine/base/yqlang.h"
#include "engine/base/yqprintf.h"
#include "engine/database/db_format.h"
#include "engine/database/db_image.h"
#include "engine/database/db_kinds.h"
#include "engine/database/db_prop_table.h"

#include <array>
#include <string>

namespace {

using R = ZvDbImageRef;

// Scales are shown with this many decimals, trailing zeros cut.
inline constexpr int kImgRefScaleDecimals = 7;

// Stands in for the size and scale texts as long as there is no display bitmap to take them from.
std::u16string ImgRefUnknownText()
{
    return std::u16string(yqLangText(u"PROP_UNKNOWN"));
}

std::u16string ImgRefScaleText(const R& r, double side, int32_t pixels)
{
    // The pixel count is tested before the division. A side of 8 over 400 pixels is shown as 0.02.
    return r.DisplayDib() && pixels > 0 ? yqFormatRealTrim(side / pixels, kImgRefScaleDecimals) : ImgRefUnknownText();
}

// The put of a value of the property's type by text: the setter's answer, false for a text that
// holds no value.
template <size_t Type, bool (*Put)(R&, const DbPropValue&), DbPropForm Form = DbPropForm::Own>
bool ImgRefByText(R& r, std::u16string_view text)
{
    DbPropValue value;
    // The order matters: Put runs only after the text was read, so a text without a value never
    // reaches the setter and the reference stays unchanged.
    return dbPropFromText(r, Type, Form, 0, false, text, value) && Put(r, value);
}

bool ImgRefPutImage(R& r, const DbPropValue& v)
{
    auto* record = std::get<ZvDbTableRecord*>(v);
    // The kind has to be tested before the cast below, because the value only says that it is some
    // table record. A null record is refused as well, so this put can't take the image away.
    if (!record || record->kind != kDbKindImage)
        return false;
    r.SetImage(static_cast<ZvDbImage*>(record), true);
    return true;
}
// The setter has no answer of its own, so the put reports success; puts whose setter can refuse,
// such as the width's, hand its answer on.
bool ImgRefPutXc(R& r, const DbPropValue& v)
{
    r.SetCenterX(dbReal(v));
    return true;
}
bool ImgRefPutYc(R& r, const DbPropValue& v)
{
    r.SetCenterY(dbReal(v));
    return true;
}
bool ImgRefPutW(R& r, const DbPropValue& v)
{
    // The setter's refusal passes through ImgRefByText to whoever put the text.
    return r.SetWidth(dbReal(v));
}
bool ImgRefPutH(R& r, const DbPropValue& v)
{
    return r.SetHeight(dbReal(v));
}
bool ImgRefPutPixelSize(R& r, const DbPropValue& v)
{
    // Serves the property without a grid row that reads GetPixelSizeX; the two scale rows have
    // their own setters.
    return r.SetPixelSize(dbReal(v));
}
bool ImgRefPutScaleX(R& r, const DbPropValue& v)
{
    return r.SetScaleX(dbReal(v));
}
bool ImgRefPutScaleY(R& r, const DbPropValue& v)
{
    return r.SetScaleY(dbReal(v));
}
bool ImgRefPutSqPix(R& r, const DbPropValue& v)
{
    r.SetSquarePixels(dbBool(v));
    return true;
}
bool ImgRefPutAngle(R& r, const DbPropValue& v)
{
    r.SetAngle(dbReal(v));
    return true;
}
bool ImgRefPutBorder(R& r, const DbPropValue& v)
{
    r.SetBorder(dbBool(v));
    return true;
}
bool ImgRefPutTransp(R& r, const DbPropValue& v)
{
    return r.SetTransparency(dbInt(v));
}
bool ImgRefPutTrColor(R& r, const DbPropValue& v)
{
    // The colour travels as a signed integer in the property value, as the row's get casts it the
    // other way; the cast back restores the same bits.
    r.SetTransparentColor(static_cast<uint32_t>(dbInt(v)));
    return true;
}
bool ImgRefPutTrAlpha(R& r, const DbPropValue& v)
{
    return r.SetTransparentAlpha(dbInt(v));
}
bool ImgRefPutGrey(R& r, const DbPropValue& v)
{
    r.SetGrey(dbBool(v));
    return true;
}
bool ImgRefPutFlipHor(R& r, const DbPropValue& v)
{
    r.SetFlipHor(dbBool(v));
    return true;
}
bool ImgRefPutFlipVer(R& r, const DbPropValue& v)
{
    r.SetFlipVer(dbBool(v));
    return true;
}
bool ImgRefPutGreyQuery(R& r, const DbPropValue& v)
{
    // Changes nothing in the picture: it selects whether the last queried colour or the last
    // queried grey is answered by kImgRefPropGpColor.
    r.StoreGreyQuery(dbBool(v));
    return true;
}

// Undone values go back through the setter and the display follows.
template <bool (*Put)(R&, const DbPropValue&)>
void ImgRefRestore(R& r, const DbPropValue& v)
{
    // The put's answer is not looked at, and Update follows either way, so the display bitmap, the
    // extents and the block's markers are made anew from whatever values the reference then holds.
    Put(r, v);
    r.Update();
}

std::u16string ImgRefDimensionsText(const R& r)
{
    const CYqDib* dib = r.DisplayDib();
    if (!dib)
        return ImgRefUnknownText();
    // Columns and rows come from the reference and not from the display bitmap, whose sides may
    // differ once it is turned. The bit depth is the display bitmap's, so it can differ from the
    // record's picture after a conversion to grey.
    return yqFormatPrintf(u"%d x %d x %d", {r.GetColumns(), r.GetRows(), static_cast<int32_t>(dib->Bits())});
}

std::u16string ImgRefTrColorText(const R& r)
{
    const uint32_t c = r.TransparentColor();
    // Red is the lowest byte, so 0x0080FF is shown as "255, 128, 0", the same form that
    // ImgRefPutTrColorText reads.
    return yqFormatPrintf(u"%d, %d, %d", {static_cast<int32_t>(c & 0xFF), static_cast<int32_t>((c >> 8) & 0xFF),
                                          static_cast<int32_t>((c >> 16) & 0xFF)});
}

// "red, green, blue", each at most 255; anything else is refused.
bool ImgRefPutTrColorText(R& r, std::u16string_view text)
{
    std::array<int32_t, 3> parts{};
    size_t at = 0;
    for (size_t i = 0; i < parts.size(); ++i) {
        // The first two parts end at a comma, the last takes the rest of the text. A third comma
        // therefore ends up inside the last part and is left to dbParseInteger.
        const size_t comma = i + 1 < parts.size() ? text.find(u',', at) : text.size();
        // Fewer than two commas, so a part is missing.
        if (comma == std::u16string_view::npos)
            return false;
        std::u16string_view part = text.substr(at, comma - at);
        // Only the space character is cut at both ends; a tab stays in the part and goes to the
        // parser.
        while (!part.empty() && part.front() == u' ')
            part.remove_prefix(1);
        while (!part.empty() && part.back() == u' ')
            part.remove_suffix(1);
        // The limits keep each part within one byte, so the shifts below can't let one part run
        // into the next.
        if (!dbParseInteger(part, parts[i]) || parts[i] < 0 || parts[i] > 255)
            return false;
        // Steps over the comma. After the last part this lies beyond the text, but the loop ends
        // before it is used.
        at = comma + 1;
    }
    // The colour is set only after all three parts were read, so a text refused halfway leaves the
    // old one. "255, 128, 0" becomes 0x0080FF.
    r.SetTransparentColor(static_cast<uint32_t>(parts[0]) | static_cast<uint32_t>(parts[1]) << 8 |
                          static_cast<uint32_t>(parts[2]) << 16);
    return true;
}

void ImgRefTransparencyRow(const R&, ZvPropDesc& d)
{
    d.SetShortTexts(yqLangText(u"PROP_IMAGE_TRANSP_0"), yqLangText(u"PROP_IMAGE_TRANSP_1"),
                    yqLangText(u"PROP_IMAGE_TRANSP_2"));
}

// The size is written out: a new property needs it raised, since a surplus entry doesn't compile
// and a missing one leaves an empty descriptor at the end. Twenty entries have a key and make the
// grid, captions included; the last seven have only an id. The row callbacks join their condition
// to d.unavailable with "or", so a row already marked unavailable stays so. Colour and alpha are
// open only in their own transparency mode.
constexpr std::array<DbProp<R>, 27> kImgRefProps{{
    {.key = u"PROP_IMAGE", .edit = kPropEditCaption},
    {.id = kImgRefPropImage, .key = u"PROP_IMAGE_NAME",
     .get = [](const R& r) -> DbPropValue { return static_cast<ZvDbTableRecord*>(r.Image()); }, .put = ImgRefPutImage,
     .flags = kPropFlagReadOnly, .recordKind = kDbKindImage,
     .text = [](const R& r) { return r.Image() ? r.Image()->Name() : std::u16string(); },
     .putText = [](R& r, std::u16string_view t) { return r.SetImageByName(t); }, .restore = ImgRefRestore<ImgRefPutImage>},
    {.id = kImgRefPropPath, .key = u"PROP_IMAGE_PATH", .flags = kPropFlagReadOnly,
     .text = [](const R& r) { return r.Image() ? r.Image()->FileName() : std::u16string(); }},
    {.id = kImgRefRowDimensions, .key = u"PROP_IMAGE_SIZE", .flags = kPropFlagReadOnly, .text = ImgRefDimensionsText},
    {.id = kImgRefPropBorder, .key = u"PROP_IMAGE_BORDER", .edit = kPropEditChoice,
     .get = [](const R& r) -> DbPropValue { return r.HasBorder(); }, .put = ImgRefPutBorder, .shorts = DbPropShorts::NoYes,
     .putText = ImgRefByText<kDbPropBool, ImgRefPutBorder>, .restore = ImgRefRestore<ImgRefPutBorder>},
    {.id = kImgRefPropTransp, .key = u"PROP_IMAGE_TRANSP", .edit = kPropEditChoice,
     .get = [](const R& r) -> DbPropValue { return r.Transparency(); }, .put = ImgRefPutTransp, .row = ImgRefTransparencyRow,
     .putText = ImgRefByText<kDbPropInt, ImgRefPutTransp>, .restore = ImgRefRestore<ImgRefPutTransp>},
    {.id = kImgRefPropTrColor, .key = u"PROP_IMAGE_TRCOLOR",
     .get = [](const R& r) -> DbPropValue { return static_cast<int32_t>(r.TransparentColor()); }, .put = ImgRefPutTrColor,
     .row = [](const R& r, ZvPropDesc& d) { d.unavailable = d.unavailable || r.Transparency() != kImgRefTranspColor; },
     .text = ImgRefTrColorText, .putText = ImgRefPutTrColorText, .restore = ImgRefRestore<ImgRefPutTrColor>},
    {.id = kImgRefPropTrAlpha, .key = u"PROP_IMAGE_TRALPHA",
     .get = [](const R& r) -> DbPropValue { return r.TransparentAlpha(); }, .put = ImgRefPutTrAlpha,
     .row = [](const R& r, ZvPropDesc& d) { d.unavailable = d.unavailable || r.Transparency() != kImgRefTranspAlpha; },
     .putText = ImgRefByText<kDbPropInt, ImgRefPutTrAlpha>, .restore = ImgRefRestore<ImgRefPutTrAlpha>},
    {.key = u"PROP_GEOM", .edit = kPropEditCaption},
    {.id = kImgRefPropXc, .key = u"PROP_XCEN", .get = [](const R& r) -> DbPropValue { return r.Centre().x; }, .put = ImgRefPutXc,
     .putText = ImgRefByText<kDbPropReal, ImgRefPutXc>, .restore = ImgRefRestore<ImgRefPutXc>},
    {.id = kImgRefPropYc, .key = u"PROP_YCEN", .get = [](const R& r) -> DbPropValue { return r.Centre().y; }, .put = ImgRefPutYc,
     .putText = ImgRefByText<kDbPropReal, ImgRefPutYc>, .restore = ImgRefRestore<ImgRefPutYc>},
    {.id = kImgRefPropW, .key = u"PROP_WIDTH", .get = [](const R& r) -> DbPropValue { return r.Width(); }, .put = ImgRefPutW,
     .putText = ImgRefByText<kDbPropReal, ImgRefPutW>, .restore = ImgRefRestore<ImgRefPutW>},
    {.id = kImgRefPropH, .key = u"PROP_HEIGHT", .get = [](const R& r) -> DbPropValue { return r.Height(); }, .put = ImgRefPutH,
     .putText = ImgRefByText<kDbPropReal, ImgRefPutH>, .restore = ImgRefRestore<ImgRefPutH>},
    {.id = kImgRefPropSqPix, .key = u"PROP_IMAGE_SQPIX", .edit = kPropEditChoice,
     .get = [](const R& r) -> DbPropValue { return r.HasSquarePixels(); }, .put = ImgRefPutSqPix, .shorts = DbPropShorts::NoYes,
     .putText = ImgRefByText<kDbPropBool, ImgRefPutSqPix>, .undo = DbPropUndo::Silent},
    {.id = kImgRefPropScaleX, .key = u"PROP_IMAGE_SCALE",
     .get = [](const R& r) -> DbPropValue { return r.GetPixelSizeX(); }, .put = ImgRefPutScaleX,
     .row = [](const R& r, ZvPropDesc& d) {
         // With square pixels one scale speaks for both directions and keeps the plain caption.
         // Otherwise this row is named as the X scale, and the Y row below becomes available
         // beside it.
         if (!r.HasSquarePixels())
             d.SetCaption(yqLangText(u"PROP_IMAGE_SCALEX"));
     },
     .text = [](const R& r) { return ImgRefScaleText(r, r.Width(), r.GetColumns()); },
     .putText = ImgRefByText<kDbPropReal, ImgRefPutScaleX>, .undo = DbPropUndo::Others},
    {.id = kImgRefPropScaleY, .key = u"PROP_IMAGE_SCALEY",
     .get = [](const R& r) -> DbPropValue { return r.GetPixelSizeY(); }, .put = ImgRefPutScaleY,
     .row = [](const R& r, ZvPropDesc& d) { d.unavailable = d.unavailable || r.HasSquarePixels(); },
     .text = [](const R& r) { return ImgRefScaleText(r, r.Height(), r.GetRows()); },
     .putText = ImgRefByText<kDbPropReal, ImgRefPutScaleY>, .undo = DbPropUndo::Others},
    {.id = kImgRefPropAngle, .key = u"PROP_ROTATION", .get = [](const R& r) -> DbPropValue { return r.Angle(); },
     .put = ImgRefPutAngle, .form = DbPropForm::Angle, .putText = ImgRefByText<kDbPropReal, ImgRefPutAngle, DbPropForm::Angle>,
     .restore = ImgRefRestore<ImgRefPutAngle>},
    {.id = kImgRefPropGrey, .key = u"PROP_IMAGE_GREY", .edit = kPropEditChoice,
     .get = [](const R& r) -> DbPropValue { return r.IsGrey(); }, .put = ImgRefPutGrey, .shorts = DbPropShorts::NoYes,
     .putText = ImgRefByText<kDbPropBool, ImgRefPutGrey>, .restore = ImgRefRestore<ImgRefPutGrey>},
    {.id = kImgRefPropFlipHor, .key = u"PROP_IMAGE_FLIPHOR", .edit = kPropEditChoice,
     .get = [](const R& r) -> DbPropValue { return r.IsFlippedHor(); }, .put = ImgRefPutFlipHor, .shorts = DbPropShorts::NoYes,
     .putText = ImgRefByText<kDbPropBool, ImgRefPutFlipHor>, .restore = ImgRefRestore<ImgRefPutFlipHor>},
    {.id = kImgRefPropFlipVer, .key = u"PROP_IMAGE_FLIPVER", .edit = kPropEditChoice,
     .get = [](const R& r) -> DbPropValue { return r.IsFlippedVer(); }, .put = ImgRefPutFlipVer, .shorts = DbPropShorts::NoYes,
     .putText = ImgRefByText<kDbPropBool, ImgRefPutFlipVer>, .restore = ImgRefRestore<ImgRefPutFlipVer>},
    // Without a grid row.
    {.id = kImgRefPropWPix, .get = [](const R& r) -> DbPropValue { return r.GetColumns(); }},
    {.id = kImgRefPropHPix, .get = [](const R& r) -> DbPropValue { return r.GetRows(); }},
    {.id = kImgRefPropScale, .get = [](const R& r) -> DbPropValue { return r.GetPixelSizeX(); }, .put = ImgRefPutPixelSize,
     .undo = DbPropUndo::Others},
    {.id = kImgRefPropGpX, .get = [](const R& r) -> DbPropValue { return r.LastPixelX(); }},
    {.id = kImgRefPropGpY, .get = [](const R& r) -> DbPropValue { return r.LastPixelY(); }},
    {.id = kImgRefPropGpColor,
     .get = [](const R& r) -> DbPropValue {
         // The braces widen the grey to uint32_t so that both choices have one type. A colour from
         // GetPixelColor uses 24 bits at most and fits the signed value.
         return static_cast<int32_t>(r.GreyQuery() ? uint32_t{r.LastGrey()} : r.LastColour());
     }},
    {.id = kImgRefPropGpGray, .get = [](const R& r) -> DbPropValue { return r.GreyQuery(); }, .put = ImgRefPutGreyQuery,
     .undo = DbPropUndo::Silent},
}};

// One table serves all references. PropClass hands out its address, so it has to live as long as
// the program, and nothing in it may depend on a single reference.
const DbPropTable kImgRefTable{kImgRefProps};

} // namespace

const DbPropClass* ZvDbImageRef::PropClass() const
{
    return &kImgRefTable;
}
