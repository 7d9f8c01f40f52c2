// Insert Image, Img Pos and Image Resolution: their layouts, what their fields take and the
// resampling arithmetic of Image Resolution.
#include "engine/dialogs/dlg_image_dialogs.h"

#include "engine/annotations/ann_imageref.h"
#include "engine/base/yqprintf.h"
#include "engine/database/db_block.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_image.h"
#include "engine/database/db_undo.h"
#include "engine/window/wnd_hooks.h"
#include "engine/window/wnd_window.h"

#include <array>
#include <cmath>

namespace {

using K = DlgKind;

// The X and Y labels have no language key: their text is the same in every language.
constexpr auto kInsertImageControls = std::to_array<DlgControl>({
    {101, K::Label, 7, 7, 40, 10, u"DG_IIM_NAME"},
    {kDlgIimNameId, K::Label, 50, 7, 173, 10, {}},
    {103, K::Label, 7, 20, 40, 10, u"DG_IIM_PATH"},
    {kDlgIimPathId, K::Label, 50, 20, 173, 10, {}},
    {105, K::Group, 7, 34, 105, 80, u"DG_IIM_POINT"},
    {kDlgIimPointScreenId, K::Check, 14, 47, 92, 10, u"DG_IIM_ONSCR"},
    {-1, K::Label, 14, 65, 12, 10, u"X:"},
    {kDlgIimXId, K::Edit, 30, 63, 75, 13, {}},
    {-1, K::Label, 14, 85, 12, 10, u"Y:"},
    {kDlgIimYId, K::Edit, 30, 83, 75, 13, {}},
    {109, K::Group, 118, 34, 105, 80, u"DG_IIM_SCALE"},
    {kDlgIimScaleScreenId, K::Check, 125, 47, 92, 10, u"DG_IIM_ONSCR"},
    {kDlgIimDpiId, K::Edit, 125, 63, 52, 13, {}},
    {113, K::Label, 180, 65, 40, 10, u"DG_IIM_UNIT1"},
    {kDlgIimPerMmId, K::Edit, 125, 83, 52, 13, {}},
    {114, K::Label, 180, 85, 40, 10, u"DG_IIM_UNIT2"},
    {kDlgIdOk, K::DefButton, 65, 122, 50, 14, u"DG_OK"},
    {kDlgIdCancel, K::Button, 119, 122, 50, 14, u"DG_CANCEL"},
    {kDlgIdHelp, K::Button, 173, 122, 50, 14, u"DG_HELP"},
});

// The edit ids here are the ones the rows of kImagePosFields bind to the record's coordinates, so
// an id changed in one table must change in the other.
constexpr auto kImagePosControls = std::to_array<DlgControl>({
    {101, K::Group, 7, 4, 90, 56, u"DG_IPOS_PT1"},
    {-1, K::Label, 14, 20, 12, 10, u"X:"},
    {kDlgIposX1Id, K::Edit, 28, 18, 62, 13, {}},
    {-1, K::Label, 14, 40, 12, 10, u"Y:"},
    {kDlgIposY1Id, K::Edit, 28, 38, 62, 13, {}},
    {104, K::Group, 103, 4, 90, 56, u"DG_IPOS_PT2"},
    {-1, K::Label, 110, 20, 12, 10, u"X:"},
    {kDlgIposX2Id, K::Edit, 124, 18, 62, 13, {}},
    {-1, K::Label, 110, 40, 12, 10, u"Y:"},
    {kDlgIposY2Id, K::Edit, 124, 38, 62, 13, {}},
    {kDlgIdOk, K::DefButton, 89, 68, 50, 14, u"DG_OK"},
    {kDlgIdCancel, K::Button, 143, 68, 50, 14, u"DG_CANCEL"},
});

constexpr auto kImageResControls = std::to_array<DlgControl>({
    {101, K::Group, 7, 4, 206, 28, u"DG_IRES_SRC"},
    {102, K::Label, 14, 16, 80, 10, u"DG_IRES_SRCSIZE"},
    {kDlgIresOwnSizeId, K::Label, 96, 16, 110, 10, {}},
    {111, K::Group, 7, 36, 206, 92, u"DG_IRES_DEST"},
    {112, K::Label, 14, 50, 80, 10, u"DG_IRES_PIXEL"},
    {kDlgIresPixelId, K::Edit, 96, 48, 55, 13, {}},
    {121, K::Label, 96, 66, 55, 10, u"DG_IRES_UNITPIX"},
    {122, K::Label, 155, 66, 52, 10, u"DG_IRES_UNITDRW"},
    {123, K::Label, 14, 80, 80, 10, u"DG_IRES_W"},
    {kDlgIresColumnsId, K::Edit, 96, 78, 55, 13, {}},
    {kDlgIresWidthId, K::Edit, 155, 78, 52, 13, {}},
    {126, K::Label, 14, 96, 80, 10, u"DG_IRES_H"},
    {kDlgIresRowsId, K::Edit, 96, 94, 55, 13, {}},
    {kDlgIresHeightId, K::Edit, 155, 94, 52, 13, {}},
    {kDlgIresConstrainId, K::Check, 14, 113, 192, 10, u"DG_IRES_SYNC"},
    {kDlgIresMethodLabelId, K::Label, 7, 138, 60, 10, u"DG_IRES_METHOD"},
    {kDlgIresMethodId, K::ComboList, 70, 136, 143, 44, {}},
    {kDlgIresOriginId, K::Button, 7, 162, 60, 14, u"DG_IRES_BUTSRC"},
    {kDlgIdOk, K::DefButton, 109, 162, 50, 14, u"DG_OK"},
    {kDlgIdCancel, K::Button, 163, 162, 50, 14, u"DG_CANCEL"},
});

// A key's position is its method number, the value dlgImageResApply hands to Resize, so reordering
// the keys would relabel the methods.
constexpr auto kImageResMethodKeys = std::to_array<std::u16string_view>(
    {u"DG_IRES_METHOD0", u"DG_IRES_METHOD1", u"DG_IRES_METHOD2", u"DG_IRES_METHOD3", u"DG_IRES_METHOD4",
     u"DG_IRES_METHOD5"});
// dlgImageResApply refuses methods from kDlgIresMethods up, so a key added without raising that
// constant stops the build here.
static_assert(kImageResMethodKeys.size() == kDlgIresMethods);

// Both conversion texts test a resolution here, in dots per inch. 0 and the limit itself are
// refused, and so is NaN, which fails both comparisons.
bool IimResolutionTaken(double dpi)
{
    return dpi > 0.0 && dpi < kDlgIimDpiLimit;
}

bool IimAboveZero(double value)
{
    return value > 0.0;
}

using IimField = DlgNumberField<DlgInsertImageData>;
// X and Y have no check and take negative values. The per-millimetre box has no row because only
// the dpi value is stored; the other box is the same resolution in another unit.
constexpr std::array<IimField, 3> kInsertImageFields{{
    {kDlgIimXId, u"X:", DlgFieldKind::Number, &DlgInsertImageData::x, kDlgCoordChars, nullptr},
    {kDlgIimYId, u"Y:", DlgFieldKind::Number, &DlgInsertImageData::y, kDlgCoordChars, nullptr},
    {kDlgIimDpiId, u"DG_IIM_UNIT1", DlgFieldKind::Number, &DlgInsertImageData::dpi, kDlgCoordChars, IimAboveZero},
}};

using IposField = DlgNumberField<DlgImagePosData>;
// Any number that reads is taken here, negative ones included; dlgImagePos tests that the four
// values are finite before it writes them back.
constexpr std::array<IposField, 4> kImagePosFields{{
    {kDlgIposX1Id, u"DG_IPOS_PT1", DlgFieldKind::Number, &DlgImagePosData::x1, kDlgCoordChars, nullptr},
    {kDlgIposY1Id, u"DG_IPOS_PT1", DlgFieldKind::Number, &DlgImagePosData::y1, kDlgCoordChars, nullptr},
    {kDlgIposX2Id, u"DG_IPOS_PT2", DlgFieldKind::Number, &DlgImagePosData::x2, kDlgCoordChars, nullptr},
    {kDlgIposY2Id, u"DG_IPOS_PT2", DlgFieldKind::Number, &DlgImagePosData::y2, kDlgCoordChars, nullptr},
}};

// Cuts the text to kDlgCoordChars, turns commas into points and reads the rest, so "0,5" and "0.5"
// give the same value. A text that does not read gives no value rather than 0.
std::optional<double> ImgDlgReadNumber(std::u16string_view text)
{
    const std::u16string typed = dlgImageDecimalPoint(text.substr(0, kDlgCoordChars));
    double value = 0.0;
    if (!dlgReadNumber(typed, typed.size(), value))
        return std::nullopt;
    return value;
}

// Takes a double so that the range is tested before the value is cast to an integer. NaN fails the
// comparisons, and so does the -1 that stands for a count that could not be computed.
bool IresCountFits(double count)
{
    return count >= 1.0 && count <= static_cast<double>(kDlgIresCountMax);
}

// Null when the window is not a drawing window, has no block, or the identifier no longer names an
// image reference in that block. Callers must expect null after a dialog.
ZvDbImageRef* IresFindReference(CBaseWnd& window, uint64_t id)
{
    auto* const drawingWindow = dynamic_cast<ZvWindow*>(&window);
    ZvDbBlock* const block = drawingWindow ? drawingWindow->Block() : nullptr;
    return block ? dynamic_cast<ZvDbImageRef*>(block->FindEntityById(id)) : nullptr;
}

} // namespace

// Each comma is replaced, not just the first: "1,234,5" becomes "1.234.5", and it is left to the
// number reader to take or refuse that.
std::u16string dlgImageDecimalPoint(std::u16string_view text)
{
    std::u16string typed(text);
    for (char16_t& c : typed)
        if (c == u',')
            c = u'.';
    return typed;
}

// The size is the controls' right and bottom edge plus a margin of 7: the Help button ends at 173
// + 50 = 223 and 122 + 14 = 136, which gives 230 by 143. The two layouts below follow the same
// sum, so moving their last buttons means changing the sizes too.
const DlgLayout kDlgInsertImageLayout{kDlgInsertImageTemplate, u"DG_INSIMAGE", kDlgHelpInsertImage, 230, 143,
                                      kInsertImageControls, nullptr};
const DlgLayout kDlgImagePosLayout{kDlgImagePosTemplate, u"DG_IMGPOS", 0, 200, 89, kImagePosControls, nullptr};
const DlgLayout kDlgImageResLayout{kDlgImageResTemplate, u"DG_IMAGERES", 0, 220, 183, kImageResControls, nullptr};

// 254 typed gives 254 / 25.4 = 10 pixels per millimetre.
std::u16string dlgInsertImagePerMmText(std::u16string_view dpiText)
{
    const std::optional<double> dpi = ImgDlgReadNumber(dpiText);
    if (!dpi || !IimResolutionTaken(*dpi))
        return std::u16string(kDlgIimOutOfRange);
    return dlgNumberText(*dpi / kDlgIimMmPerInch, 6);
}

// The limit is tested after the conversion to dpi, so both boxes refuse the same resolutions: 4000
// per millimetre is 101600 dpi and gives "*".
std::u16string dlgInsertImageDpiText(std::u16string_view perMmText)
{
    const std::optional<double> perMm = ImgDlgReadNumber(perMmText);
    if (!perMm || !IimResolutionTaken(*perMm * kDlgIimMmPerInch))
        return std::u16string(kDlgIimOutOfRange);
    return dlgNumberText(*perMm * kDlgIimMmPerInch, 6);
}

// The angle is tested too, although Insert Image does not edit it: it travels in the same record,
// and one bad value refuses the whole record.
bool dlgInsertImageValid(const ZvImageParams& params)
{
    return std::isfinite(params.dpi) && params.dpi > 0.0 && std::isfinite(params.position.x) &&
           std::isfinite(params.position.y) && std::isfinite(params.angle);
}

// The record notes what was given, the window what is picked on screen, so both flags are inverted
// here and inverted back in dlgInsertImage. Without an image the name and path stay empty.
DlgInsertImageData dlgInsertImageDataOf(const ZvImageParams& params)
{
    DlgInsertImageData data;
    if (params.image) {
        data.name = params.image->Name();
        data.path = params.image->FileName();
    }
    data.x = params.position.x;
    data.y = params.position.y;
    data.dpi = params.dpi;
    data.pointOnScreen = !params.positionGiven;
    data.scaleOnScreen = !params.sizeGiven;
    return data;
}

std::span<const DlgNumberField<DlgInsertImageData>> dlgInsertImageFields()
{
    return kInsertImageFields;
}

// One object for the life of the process, made on the first call; callers get a reference and
// change it in place.
DlgKeptLayout& dlgInsertImageKept()
{
    static DlgKeptLayout kept;
    return kept;
}

// Works on a copy throughout. The caller's record is assigned in one step at the end, after both
// the OK and the validity test, so it never holds half of an edit.
intptr_t dlgInsertImage(CBaseWnd& window, ZvImageParams& params)
{
    ZvImageParams data = params;
    // Turns the record into the window's data and, on OK alone, back again. The record's other
    // members, such as the angle, pass through untouched.
    const auto show = [](CBaseWnd& owner, ZvImageParams& shown) -> intptr_t {
        // The image's texts are copied now: the record is not looked at while the window is open.
        DlgInsertImageData edited = dlgInsertImageDataOf(shown);
        const intptr_t result = dlgShowInsertImage(owner, edited);
        if (result == kDlgIdOk) {
            shown.position = {edited.x, edited.y};
            shown.dpi = edited.dpi;
            shown.positionGiven = !edited.pointOnScreen;
            shown.sizeGiven = !edited.scaleOnScreen;
        }
        return result;
    };
    // The validity test stands here and not in show, so it covers the record whichever way dlgRun
    // arrived at its OK.
    if (dlgRun<ZvImageParams>({kCmdInsertImageDialog}, window, data, show) != kDlgIdOk || !dlgInsertImageValid(data))
        return 0;
    params = data;
    return kDlgIdOk;
}

std::span<const DlgNumberField<DlgImagePosData>> dlgImagePosFields()
{
    return kImagePosFields;
}

// Edits a copy, as dlgInsertImage does; a cancel or a single value that is not finite leaves both
// points of the caller's record as they were.
intptr_t dlgImagePos(CBaseWnd& window, CmdImagePosRecord& record)
{
    CmdImagePosRecord data = record;
    if (dlgRun<CmdImagePosRecord>({kCmdImagePosDialog}, window, data, dlgShowImagePos) != kDlgIdOk)
        return 0;
    for (const double value : {data.first.x, data.first.y, data.second.x, data.second.y})
        if (!std::isfinite(value))
            return 0;
    record = data;
    return kDlgIdOk;
}

std::span<const std::u16string_view> dlgImageResMethodKeys()
{
    return kImageResMethodKeys;
}

// Fills the fields first and the start values from them last. The start values are what
// dlgImageResChanged compares with, so anything set after them would count as a change.
DlgImageResState dlgImageResStateOf(const ZvDbImageRef& reference)
{
    DlgImageResState state;
    const ZvDbImage* const image = reference.Image();
    // A loaded image gives the size of its picture, an unloaded one the size stored in its record.
    // With no image both stay 0, which makes dlgImageResOrigin refuse.
    if (image && image->IsLoaded()) {
        state.ownColumns = image->Dib()->Width();
        state.ownRows = image->Dib()->Height();
    } else if (image) {
        state.ownColumns = image->StoredWidth();
        state.ownRows = image->StoredHeight();
    }
    // A count of 0 or less on the reference means it has none of its own. A reference with 800
    // columns on an image of 1600 shows 800; with 0 it shows 1600.
    state.columns = reference.OwnColumns() > 0 ? reference.OwnColumns() : state.ownColumns;
    state.rows = reference.OwnRows() > 0 ? reference.OwnRows() : state.ownRows;
    state.width = reference.Width();
    state.height = reference.Height();
    // The state has a single pixel size for both directions, and it is taken from the horizontal
    // one.
    state.pixel = reference.GetPixelSizeX();
    state.method = reference.ResizeMode();
    state.constrain = dlgImageResConstrain();
    // Copied from the state, not from the reference, so counts that fell back to the image's own
    // do not look like a change.
    state.startColumns = state.columns;
    state.startRows = state.rows;
    state.startWidth = state.width;
    state.startHeight = state.height;
    state.startMethod = state.method;
    return state;
}

// Works out the whole result in next, with the counts kept apart as doubles, and assigns it at the
// very end, so each refusal on the way leaves the state untouched. The constrain switch decides
// whether a typed value carries the other direction along or affects its own direction alone.
bool dlgImageResTyped(DlgImageResState& state, DlgIresField field, double value)
{
    if (!std::isfinite(value))
        return false;
    DlgImageResState next = state;
    // Rounds to a whole count; in the default rounding mode halves go to the even number, so 2.5
    // gives 2. A quotient that is not finite becomes -1, which the range test further down
    // refuses.
    const auto nearest = [](double v) { return std::isfinite(v) ? std::nearbyint(v) : -1.0; };
    double columns = static_cast<double>(state.columns);
    double rows = static_cast<double>(state.rows);
    switch (field) {
    case DlgIresField::Pixel:
        if (!(value > 0.0))
            return false;
        // The sides stay and the counts follow, whatever the constrain switch says: sides of 100
        // by 50 with a pixel of 0.5 give 200 by 100.
        next.pixel = value;
        columns = nearest(state.width / value);
        rows = nearest(state.height / value);
        break;
    case DlgIresField::Columns:
        // Counts must be whole numbers: 12.5 differs from its floor and is refused rather than
        // rounded.
        if (!IresCountFits(value) || value != std::floor(value))
            return false;
        columns = value;
        // Constrained, the sides stay and the pixel size changes for both directions: with sides
        // of 200 by 100, typing 400 columns gives a pixel of 200 / 400 = 0.5 and 100 / 0.5 = 200
        // rows. Otherwise the pixel size stays and the width grows with the columns.
        if (state.constrain) {
            next.pixel = state.width / value;
            rows = nearest(state.height / next.pixel);
        } else {
            next.width = value * state.pixel;
        }
        break;
    case DlgIresField::Rows:
        if (!IresCountFits(value) || value != std::floor(value))
            return false;
        rows = value;
        // The mirror of Columns: here the height sets the pixel size and the columns are rounded
        // from the width.
        if (state.constrain) {
            next.pixel = state.height / value;
            columns = nearest(state.width / next.pixel);
        } else {
            next.height = value * state.pixel;
        }
        break;
    case DlgIresField::Width:
        if (!(value > 0.0))
            return false;
        next.width = value;
        if (state.constrain) {
            // The columns are the divisor of the new pixel size. Both counts stay and the other
            // side scales: 400 by 200 pixels with a width of 300 give a pixel of 0.75 and a height
            // of 150.
            if (state.columns <= 0)
                return false;
            next.pixel = value / columns;
            next.height = rows * next.pixel;
        } else {
            if (!(state.pixel > 0.0))
                return false;
            // The width stays as typed and need not be a whole number of pixels: 10.3 with a pixel
            // of 0.5 is 20.6, so 21 columns over a width of 10.3.
            columns = nearest(value / state.pixel);
        }
        break;
    case DlgIresField::Height:
        if (!(value > 0.0))
            return false;
        next.height = value;
        if (state.constrain) {
            // As for the width, with the rows as divisor; the width is then scaled from the
            // columns.
            if (state.rows <= 0)
                return false;
            next.pixel = value / rows;
            next.width = columns * next.pixel;
        } else {
            if (!(state.pixel > 0.0))
                return false;
            rows = nearest(value / state.pixel);
        }
        break;
    }
    // Both counts are tested, also the one the typed value did not touch, and before the casts
    // below, which are only defined for values that fit.
    if (!IresCountFits(columns) || !IresCountFits(rows))
        return false;
    for (const double v : {next.pixel, next.width, next.height})
        if (!std::isfinite(v) || !(v > 0.0))
            return false;
    next.columns = static_cast<int64_t>(columns);
    next.rows = static_cast<int64_t>(rows);
    state = next;
    return true;
}

// A text that does not read never reaches dlgImageResTyped, so the state keeps its last good
// values while something unfinished stands in the box.
bool dlgImageResTypedText(DlgImageResState& state, DlgIresField field, std::u16string_view text)
{
    const std::optional<double> value = ImgDlgReadNumber(text);
    return value && dlgImageResTyped(state, field, *value);
}

// Refuses when the image's own size is unknown, which also keeps the divisions below from dividing
// by 0.
bool dlgImageResOrigin(DlgImageResState& state)
{
    if (state.ownColumns <= 0 || state.ownRows <= 0)
        return false;
    state.columns = state.ownColumns;
    state.rows = state.ownRows;
    // The longer side of the image sets the pixel size, the width when they are equal. An image of
    // 400 by 300 on sides of 100 by 50 gives 100 / 400 = 0.25, although the height alone would
    // give another value.
    state.pixel = state.ownRows > state.ownColumns ? state.height / static_cast<double>(state.rows)
                                                   : state.width / static_cast<double>(state.columns);
    return true;
}

bool dlgImageResMethodEnabled(const DlgImageResState& state)
{
    return state.columns != state.ownColumns || state.rows != state.ownRows;
}

// Comparing doubles exactly works because untouched sides are plain copies of the start values.
// The pixel size is not compared: with sides of 100 by 50, going from 0.5 to 0.5001 still rounds
// to 200 by 100 and counts as no change.
bool dlgImageResChanged(const DlgImageResState& state)
{
    return state.columns != state.startColumns || state.rows != state.startRows || state.width != state.startWidth ||
           state.height != state.startHeight || state.method != state.startMethod;
}

// Tests the ranges again because not every state comes through dlgImageResTyped: dlgImageResOrigin
// and dlgImageResStateOf take over counts without a range test. All tests precede the first
// setter, so a refused state leaves the reference as it was.
bool dlgImageResApply(ZvDbImageRef& reference, const DlgImageResState& state)
{
    if (!dlgImageResChanged(state) || state.columns < 1 || state.rows < 1 || state.columns > kDlgIresCountMax ||
        state.rows > kDlgIresCountMax || state.method < 0 || state.method >= kDlgIresMethods ||
        !(state.width > 0.0) || !(state.height > 0.0) || !std::isfinite(state.width) || !std::isfinite(state.height))
        return false;
    // Both sides must be unchanged for the zeros; if only one of them changed, Resize is given
    // both.
    const bool sameSides = state.width == state.startWidth && state.height == state.startHeight;
    reference.SetSquarePixels(true);
    reference.SetWidth(state.width);
    reference.SetHeight(state.height);
    return reference.Resize(static_cast<int32_t>(state.rows), sameSides ? 0.0 : state.width,
                            sameSides ? 0.0 : state.height, state.method, static_cast<int32_t>(state.columns));
}

std::u16string dlgImageResFieldText(const DlgImageResState& state, DlgIresField field)
{
    switch (field) {
    case DlgIresField::Pixel:
        return dlgNumberText(state.pixel, 5);
    case DlgIresField::Columns:
        return yqFormatPrintf(u"%d", {static_cast<int32_t>(state.columns)});
    case DlgIresField::Rows:
        return yqFormatPrintf(u"%d", {static_cast<int32_t>(state.rows)});
    case DlgIresField::Width:
        return dlgNumberText(state.width, 5);
    case DlgIresField::Height:
        return dlgNumberText(state.height, 5);
    }
    return {};
}

std::u16string dlgImageResOwnSizeText(const DlgImageResState& state)
{
    return yqFormatPrintf(u"%d x %d", {static_cast<int32_t>(state.ownColumns), static_cast<int32_t>(state.ownRows)});
}

// Hands out a reference, so callers assign to the switch through the call. It starts switched on,
// and each new state takes its value from here.
bool& dlgImageResConstrain()
{
    static bool constrain = true;
    return constrain;
}

// Takes the identifier and a snapshot of the values before the window opens and does not touch the
// reference afterwards, since it may be gone by the time dlgRun returns.
intptr_t dlgImageResolution(CBaseWnd& window, ZvDbImageRef& reference)
{
    const uint64_t id = reference.id;
    DlgImageResState state = dlgImageResStateOf(reference);
    const DlgRunPlan plan{kDlgImageResName};
    // The window keeps its constrain switch whatever it ended with; an answer keeps it on OK.
    const auto show = [](CBaseWnd& owner, DlgImageResState& shown) {
        const intptr_t ended = dlgShowImageRes(owner, shown);
        dlgImageResConstrain() = shown.constrain;
        return ended;
    };
    const intptr_t result = dlgRun<DlgImageResState>(plan, window, state, show);
    if (result != kDlgIdOk)
        return 0;
    dlgImageResConstrain() = state.constrain;
    ZvDbImageRef* const shown = IresFindReference(window, id);
    if (!shown || !shown->GetDrawing())
        return 0;
    // The new size and pixels as one step of undo.
    const DbUndoGroup group(shown->GetDrawing()->UndoManager());
    // The undo group outlives this call, as its destructor runs after the return value is worked
    // out, so the setters and the resampling fall inside it.
    return dlgImageResApply(*shown, state) ? kDlgIdOk : 0;
}

// Each name is the one its function passes on to dlgRun, and each type is the record that function
// takes; the two must be kept in step.
void dlgInstallImageDialogs()
{
    WndDialogRegistry& dialogs = wndDialogs();
    dialogs.Register<ZvImageParams>(kCmdInsertImageDialog, dlgInsertImage);
    dialogs.Register<CmdImagePosRecord>(kCmdImagePosDialog, dlgImagePos);
    dialogs.Register<ZvDbImageRef>(kDlgImageResName, dlgImageResolution);
}
