// The drawing rows of the property window as one table of descriptors: what every block shows,
// then the placement switch of an ordinary block or the resolutions and needle switches of model
// space and layouts; each row's caption, kind, items, text and edit come from it.
#include "engine/window/wnd_props_rows.h"

#include "engine/base/yqformat.h"
#include "engine/base/yqlang.h"
#include "engine/database/db_block.h"
#include "engine/database/db_consts.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_drawing_props.h"
#include "engine/database/db_entity.h"
#include "engine/database/db_filling.h"
#include "engine/database/db_format.h"
#include "engine/database/db_needle_hooks.h"
#include "engine/database/db_prop_table.h"
#include "engine/database/db_selection.h"
#include "engine/database/db_table.h"
#include "engine/window/wnd_window.h"

#include <array>
#include <charconv>
#include <climits>
#include <cmath>
#include <string>

// What a drawing row reads and edits: the window and the block it shows, with its drawing.
struct WndPropView {
    ZvWindow& window;
    ZvDbBlock& block;
    ZvDbDrawing& Drawing() const { return block.Drawing(); }
};

ZvDbDrawing* dbPropDrawing(const WndPropView& view)
{
    return &view.Drawing();
}

namespace {

using WndRow = DbProp<WndPropView>;
using WndView = WndPropView;

std::u16string wndPropInt(int64_t value)
{
    std::array<char, 24> digits{};
    const auto result = std::to_chars(digits.data(), digits.data() + digits.size(), value);
    return std::u16string(digits.data(), result.ptr);
}

std::u16string wndPropLength(const WndView& v, double x)
{
    std::u16string text;
    v.Drawing().FormatLength(text, x);
    return text;
}

// "right  (+width)": a side of a rectangle with the length it lies from the opposite one.
std::u16string wndPropFarSide(const WndView& v, double low, double high)
{
    return wndPropLength(v, high) + u"  (+" + wndPropLength(v, high - low) + u")";
}

// A typed number; a text that holds none reads as 0.
double wndPropNumber(std::u16string_view text)
{
    double value = 0.0;
    return dbParseNumber(text, value) ? value : 0.0;
}

// A typed whole number (the fraction dropped); false for a text that holds no number and for a
// number that no 32-bit value holds.
bool wndPropWhole(std::u16string_view text, int32_t& out)
{
    double value = 0.0;
    if (!dbParseNumber(text, value))
        return false;
    value = std::trunc(value);
    if (!(value >= INT32_MIN && value <= INT32_MAX))
        return false;
    out = static_cast<int32_t>(value);
    return true;
}

// A switch typed as a whole number: on for any but 0.
bool wndPropOn(std::u16string_view text)
{
    int32_t whole = 0;
    return wndPropWhole(text, whole) && whole != 0;
}

bool wndPropIsArcResolution(int32_t value)
{
    for (int32_t n = kDrwArcResolutionMin; n <= kDrwArcResolutionMax; n *= 2)
        if (n == value)
            return true;
    return false;
}

// The positions of the drawing's colour list, then the colour dialog.
void wndPropColourItems(const WndView& v, ZvPropDesc& desc)
{
    const ZvDbDrawing& drawing = v.Drawing();
    for (size_t i = 0; i < drawing.UsedColors().size(); ++i)
        desc.AddItem(static_cast<int32_t>(i));
    desc.AddItem(kWndPropItemSelectColor);
}

// The current colour or fill colour as its position in the drawing's colour list (-1 when it is
// not listed); the positions, then the colour dialog, are the items. A typed position of the
// list makes that colour the field's value; a position outside the list changes nothing.
template <uint32_t ZvDbDrawingValues::*Field>
constexpr WndRow wndPropColourRow(int32_t id, std::u16string_view key)
{
    return {.id = id,
            .key = key,
            .edit = kPropEditList,
            .row = wndPropColourItems,
            .text =
                [](const WndView& v) {
                    size_t index = 0;
                    return wndPropInt(v.Drawing().FindUsedColor(v.Drawing().*Field, index)
                                          ? static_cast<int64_t>(index)
                                          : -1);
                },
            .putText = [](WndView& v, std::u16string_view text) {
                ZvDbDrawing& drawing = v.Drawing();
                int32_t index = 0;
                if (wndPropWhole(text, index) && index >= 0 && static_cast<size_t>(index) < drawing.UsedColors().size())
                    drawing.*Field = drawing.UsedColors()[static_cast<size_t>(index)];
                return true;
            }};
}

// The current record of a table by its serial number (-1 without one); a typed serial of a live
// record makes it current.
template <uint16_t Kind>
constexpr WndRow wndPropCurrentRow(int32_t id, std::u16string_view key)
{
    return {.id = id,
            .key = key,
            .edit = kPropEditList,
            .recordKind = Kind,
            .text =
                [](const WndView& v) {
                    const ZvDbTableRecord* current = v.Drawing().TableOf(Kind)->CurrentRecord();
                    return wndPropInt(current ? current->Serial() : -1);
                },
            .putText = [](WndView& v, std::u16string_view text) {
                ZvDbSymbolTable& table = *v.Drawing().TableOf(Kind);
                int32_t whole = 0;
                if (!wndPropWhole(text, whole))
                    return true;
                for (ZvDbTableRecord* r = table.FirstRecord(); r; r = r->NextRecord())
                    if (r->Serial() == whole && !r->IsDeleted()) {
                        table.SetCurrent(r);
                        break;
                    }
                return true;
            }};
}

// A read-only length.
template <double (*Of)(const WndView&)>
constexpr WndRow wndPropLengthRow(int32_t id, std::u16string_view key)
{
    return {.id = id,
            .key = key,
            .flags = kPropFlagReadOnly,
            .text = [](const WndView& v) { return wndPropLength(v, Of(v)); }};
}

// A length typed as a number.
template <double (*Of)(const WndView&), void (*Set)(WndView&, double)>
constexpr WndRow wndPropEditRow(int32_t id, std::u16string_view key)
{
    return {.id = id,
            .key = key,
            .text = [](const WndView& v) { return wndPropLength(v, Of(v)); },
            .putText = [](WndView& v, std::u16string_view text) {
                Set(v, wndPropNumber(text));
                return true;
            }};
}

// A switch shown as a choice of no and yes, typed as 0 or 1.
template <bool (*Of)(const WndView&), void (*Set)(WndView&, bool)>
constexpr WndRow wndPropSwitchRow(int32_t id, std::u16string_view key)
{
    return {.id = id,
            .key = key,
            .edit = kPropEditChoice,
            .shorts = DbPropShorts::NoYes,
            .text = [](const WndView& v) { return wndPropInt(Of(v) ? 1 : 0); },
            .putText = [](WndView& v, std::u16string_view text) {
                Set(v, wndPropOn(text));
                return true;
            }};
}

// A whole number within [Low, High] (the arc resolution: a power of two within them).
template <int32_t ZvDrwSettings::*Field, int32_t Low, int32_t High>
constexpr WndRow wndPropResolutionRow(int32_t id, std::u16string_view key, int32_t edit,
                                      std::span<const int32_t> items)
{
    return {.id = id,
            .key = key,
            .edit = edit,
            .items = items,
            .text = [](const WndView& v) { return wndPropInt(v.Drawing().settings.*Field); },
            .putText = [](WndView& v, std::u16string_view text) {
                int32_t whole = 0;
                if (wndPropWhole(text, whole) && whole >= Low && whole <= High &&
                    (Field != &ZvDrwSettings::arcResolution || wndPropIsArcResolution(whole)))
                    v.Drawing().settings.*Field = whole;
                return true;
            }};
}

constexpr std::array<int32_t, 6> kWndArcResolutions{16, 32, 64, 128, 256, 512};
constexpr std::array<int32_t, 10> kWndTextResolutions{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
static_assert(kWndArcResolutions.front() == kDrwArcResolutionMin && kWndArcResolutions.back() == kDrwArcResolutionMax);
static_assert(kWndTextResolutions.front() == kDrwTextResolutionMin &&
              kWndTextResolutions.back() == kDrwTextResolutionMax);

} // namespace

// The table; a friend of the window, so its rows read the view it keeps to itself.
struct WndPropRows {
    static double ViewLeft(const WndView& v) { return v.window.visible.left; }
    static double ViewBottom(const WndView& v) { return v.window.visible.bottom; }
    static double ViewRight(const WndView& v) { return v.window.visible.right; }
    static double ViewTop(const WndView& v) { return v.window.visible.top; }
    static double CentreX(const WndView& v) { return (v.window.visible.left + v.window.visible.right) / 2.0; }
    static double CentreY(const WndView& v) { return (v.window.visible.bottom + v.window.visible.top) / 2.0; }
    static double ViewWidth(const WndView& v) { return v.window.visible.right - v.window.visible.left; }
    static double ViewHeight(const WndView& v) { return v.window.visible.top - v.window.visible.bottom; }
    static void SetCentreX(WndView& v, double x) { v.window.PanToCentre({x, CentreY(v)}); }
    static void SetCentreY(WndView& v, double y) { v.window.PanToCentre({CentreX(v), y}); }
    static void SetViewWidth(WndView& v, double x) { v.window.SetViewWidth(x); }
    static void SetViewHeight(WndView& v, double x) { v.window.SetViewHeight(x); }
    static double ExtLeft(const WndView& v) { return v.block.extents.left; }
    static double ExtBottom(const WndView& v) { return v.block.extents.bottom; }
    static double BaseX(const WndView& v) { return v.block.BasePoint().x; }
    static double BaseY(const WndView& v) { return v.block.BasePoint().y; }
    static void SetBaseX(WndView& v, double x)
    {
        if (std::isfinite(x))
            v.block.SetBasePoint({x, v.block.BasePoint().y});
    }
    static void SetBaseY(WndView& v, double y)
    {
        if (std::isfinite(y))
            v.block.SetBasePoint({v.block.BasePoint().x, y});
    }
    static double LtScale(const WndView& v) { return v.Drawing().LtScale(); }
    static void SetLtScale(WndView& v, double x) { v.Drawing().SetLtScale(x); }
    static bool Rulers(const WndView& v) { return v.window.rulers; }
    static void SetRulers(WndView& v, bool on) { v.window.SetRulers(on); }
    static bool BreakPoints(const WndView& v) { return v.window.BreakPoints(); }
    static void SetBreakPoints(WndView& v, bool on) { v.window.SetBreakPoints(on); }
    static bool BreakPointNums(const WndView& v) { return v.window.BreakPointNums(); }
    static void SetBreakPointNums(WndView& v, bool on) { v.window.SetBreakPointNums(on); }
    static bool NeedleMode(const WndView& v) { return v.window.needle.mode; }
    static void SetNeedleMode(WndView& v, bool on) { v.window.needle.mode = on; }
    static bool NeedleNew(const WndView& v) { return v.Drawing().needleDataForNew; }
    static void SetNeedleNew(WndView& v, bool on) { v.Drawing().needleDataForNew = on; }
    static bool Placement(const WndView& v) { return v.block.placement; }
    static void SetPlacement(WndView& v, bool on) { v.block.placement = on; }
    static bool IsLayout(const WndView& v) { return v.block.IsLayout(); }
    static bool HasNeedles(const WndView& v) { return v.block.IsLayout() && dbHasNeedlePlan(v.Drawing()); }
    static bool IsOrdinary(const WndView& v) { return !v.block.IsLayout() && !v.block.ShapeSource(); }
    static WndView ViewOf(const ZvWindow& window)
    {
        auto& w = const_cast<ZvWindow&>(window);
        return {w, *w.block};
    }

    static constexpr std::array<WndRow, 48> Rows()
    {
        return {{
            // What every block shows.
            {.key = u"PROP_GENERAL", .edit = kPropEditCaption, .group = 1},
            {.id = kDrwPropFileName,
             .key = u"PROP_FILENAME",
             .flags = kPropFlagReadOnly,
             .text = [](const WndView& v) {
                 const std::u16string& path = v.Drawing().FileName();
                 const size_t slash = path.find_last_of(u"\\/");
                 return slash == std::u16string::npos ? path : path.substr(slash + 1);
             }},
            wndPropColourRow<&ZvDbDrawingValues::color>(kDrwPropColor, u"PROP_COLOR"),
            wndPropCurrentRow<kDbKindLayer>(kDrwPropLayer, u"PROP_LAYER"),
            wndPropCurrentRow<kDbKindLinetype>(kDrwPropLinetype, u"PROP_LINETYPE"),
            wndPropEditRow<LtScale, SetLtScale>(kDrwPropLtScale, u"PROP_LTSCALE"),
            {.id = kDrwPropLineweight,
             .key = u"PROP_LWIDTH",
             .text = [](const WndView& v) {
                 std::u16string text;
                 v.Drawing().FormatLineweight(text, v.Drawing().Lineweight());
                 return text;
             },
             .putText = [](WndView& v, std::u16string_view text) {
                 int32_t weight = 0;
                 if (dbParseLineweight(text, weight))
                     v.Drawing().SetLineweight(weight);
                 return true;
             }},
            // The window follows the drawing's lineweight display.
            {.id = kDrwPropLwMode,
             .key = u"PROP_LWDISPLAY",
             .edit = kPropEditChoice,
             .row = [](const WndView&, ZvPropDesc& desc) {
                 desc.SetShortTexts(yqLangText(u"PROP_LW_THIN"), yqLangText(u"PROP_LW_REAL"),
                                    yqLangText(u"PROP_LW_PIXEL"));
             },
             .text = [](const WndView& v) { return wndPropInt(v.Drawing().LwMode()); },
             .putText = [](WndView& v, std::u16string_view text) {
                 int32_t whole = 0;
                 if (wndPropWhole(text, whole) && v.Drawing().SetLwMode(whole))
                     v.window.SetLwMode(whole);
                 return true;
             }},
            {.id = kDrwPropLwScale,
             .key = u"PROP_LWSCALE",
             .row = [](const WndView& v, ZvPropDesc& desc) {
                 if (v.Drawing().LwMode() != kLwModePixels) {
                     desc.unavailable = true;
                     desc.readOnly = true;
                 }
             },
             .text = [](const WndView& v) { return wndPropLength(v, v.Drawing().LwScale()); },
             .putText = [](WndView& v, std::u16string_view text) {
                 const double number = wndPropNumber(text);
                 if (v.Drawing().SetLwScale(number))
                     v.window.SetLwScale(number);
                 return true;
             }},
            // Millimetres: the drawing keeps 0 to 32,500 and refuses the rest, as it does on reading.
            {.id = kDrwPropLwDefault,
             .key = u"PROP_LWDEFAULT",
             .text = [](const WndView& v) { return wndPropLength(v, v.Drawing().LwDefault() / 1000.0); },
             .putText = [](WndView& v, std::u16string_view text) {
                 const double number = wndPropNumber(text);
                 if (number > 0.0 && number <= 32.75)
                     v.Drawing().SetLwDefault(static_cast<int32_t>(std::trunc(number * 1000.0 + 0.5)));
                 return true;
             }},
            wndPropCurrentRow<kDbKindTextStyle>(kDrwPropTextStyle, u"PROP_TEXTSTYLE"),
            wndPropCurrentRow<kDbKindDimStyle>(kDrwPropDimStyle, u"PROP_DIMSTYLE"),
            wndPropCurrentRow<kDbKindPntStyle>(kDrwPropPntStyle, u"PROP_PNTSTYLE"),
            wndPropCurrentRow<kDbKindFilling>(kDrwPropFilling, u"PROP_FILLING"),
            FillColourRow(),
            {.key = u"PROP_BLOCK", .edit = kPropEditCaption, .group = 2},
            // The name of model space or a layout has a button that opens the layouts dialog.
            {.id = kWndRowBlockName,
             .key = u"PROP_BLOCK_NAME",
             .row = [](const WndView& v, ZvPropDesc& desc) {
                 if (v.block.IsLayout())
                     desc.editKind = kPropEditTextBox;
             },
             .text = [](const WndView& v) { return std::u16string(v.block.GetDisplayName()); }},
            wndPropLengthRow<ExtLeft>(kWndRowExtXMin, u"PROP_XMIN"),
            wndPropLengthRow<ExtBottom>(kWndRowExtYMin, u"PROP_YMIN"),
            {.id = kWndRowExtXMax,
             .key = u"PROP_XMAX",
             .flags = kPropFlagReadOnly,
             .text = [](const WndView& v) { return wndPropFarSide(v, v.block.extents.left, v.block.extents.right); }},
            {.id = kWndRowExtYMax,
             .key = u"PROP_YMAX",
             .flags = kPropFlagReadOnly,
             .text = [](const WndView& v) { return wndPropFarSide(v, v.block.extents.bottom, v.block.extents.top); }},
            wndPropEditRow<BaseX, SetBaseX>(kWndRowBaseX, u"PROP_XBASE"),
            wndPropEditRow<BaseY, SetBaseY>(kWndRowBaseY, u"PROP_YBASE"),
            {.id = kWndRowEntityCount,
             .key = u"PROP_BLOCK_NENTS",
             .flags = kPropFlagReadOnly,
             .text = [](const WndView& v) { return wndPropInt(v.block.CountLiveEntities()); }},
            {.key = u"PROP_VIEW", .edit = kPropEditCaption, .group = 3},
            wndPropLengthRow<ViewLeft>(kWndRowViewLeft, u"PROP_WND_XMIN"),
            wndPropLengthRow<ViewBottom>(kWndRowViewBottom, u"PROP_WND_YMIN"),
            wndPropLengthRow<ViewRight>(kWndRowViewRight, u"PROP_WND_XMAX"),
            wndPropLengthRow<ViewTop>(kWndRowViewTop, u"PROP_WND_YMAX"),
            wndPropEditRow<CentreX, SetCentreX>(kWndRowCentreX, u"PROP_XCEN"),
            wndPropEditRow<CentreY, SetCentreY>(kWndRowCentreY, u"PROP_YCEN"),
            wndPropEditRow<ViewWidth, SetViewWidth>(kWndRowViewWidth, u"PROP_WIDTH"),
            wndPropEditRow<ViewHeight, SetViewHeight>(kWndRowViewHeight, u"PROP_HEIGHT"),
            {.id = kWndRowClientSize,
             .key = u"PROP_WND_SIZE",
             .flags = kPropFlagReadOnly,
             .text = [](const WndView& v) {
                 return wndPropInt(v.window.viewWidth) + u" x " + wndPropInt(v.window.viewHeight);
             }},
            {.id = kWndRowPixelSize,
             .key = u"PROP_WND_PIXELSIZE",
             .text = [](const WndView& v) { return yqFormatReal(v.window.pixelSize, 5, true, false, u'f', u'.'); },
             .putText = [](WndView& v, std::u16string_view text) {
                 v.window.SetPixelSize(wndPropNumber(text));
                 return true;
             }},
            {.id = kWndRowPaintTime,
             .key = u"PROP_WND_DTIME",
             .flags = kPropFlagReadOnly,
             .text = [](const WndView& v) { return wndPropInt(v.window.paintDuration); }},
            wndPropSwitchRow<Rulers, SetRulers>(kWndRowRulers, u"PROP_WND_RULERS"),
            // An ordinary block that is not a shape's.
            {.key = u"PROP_BLKATT", .edit = kPropEditCaption, .shows = IsOrdinary, .group = 4},
            Shown<IsOrdinary>(wndPropSwitchRow<Placement, SetPlacement>(kWndRowBlockPlace, u"PROP_BLOCK_PLACE")),
            // Model space and layouts, and their needle switches while the drawing has a needle plan.
            {.key = u"PROP_RESOL", .edit = kPropEditCaption, .shows = IsLayout, .group = 7},
            Shown<IsLayout>(wndPropResolutionRow<&ZvDrwSettings::arcResolution, kDrwArcResolutionMin,
                                                 kDrwArcResolutionMax>(kDrwPropResolArc, u"PROP_RESOLARC",
                                                                       kPropEditList, kWndArcResolutions)),
            Shown<IsLayout>(wndPropResolutionRow<&ZvDrwSettings::splineResolution, kDrwSplineResolutionMin,
                                                 kDrwSplineResolutionMax>(kDrwPropResolSpline, u"PROP_RESOLSPLINE",
                                                                          kPropEditField, {})),
            Shown<IsLayout>(wndPropResolutionRow<&ZvDrwSettings::textResolution, kDrwTextResolutionMin,
                                                 kDrwTextResolutionMax>(kDrwPropResolText, u"PROP_RESOLTEXT",
                                                                        kPropEditList, kWndTextResolutions)),
            Shown<IsLayout>(wndPropSwitchRow<BreakPoints, SetBreakPoints>(kWndRowBreakPoints, u"PROP_BREAKPOINTS")),
            Shown<IsLayout>(
                wndPropSwitchRow<BreakPointNums, SetBreakPointNums>(kWndRowBreakPointNums, u"PROP_BREAKPTNUMS")),
            {.key = u"PROP_NDL", .edit = kPropEditCaption, .shows = HasNeedles, .group = 8},
            Shown<HasNeedles>(wndPropSwitchRow<NeedleMode, SetNeedleMode>(kWndRowNeedleMode, u"PROP_NDLENT")),
            Shown<HasNeedles>(wndPropSwitchRow<NeedleNew, SetNeedleNew>(kDrwPropNeedleNewEnt, u"PROP_NDLNEWENT")),
        }};
    }

    // The fill colour is read-only while the current filling is the empty one.
    static constexpr WndRow FillColourRow()
    {
        WndRow row = wndPropColourRow<&ZvDbDrawingValues::fillColor>(kDrwPropFillColor, u"PROP_FCOLOR");
        row.row = [](const WndView& v, ZvPropDesc& desc) {
            const auto* filling = static_cast<const ZvDbFilling*>(v.Drawing().Fillings().CurrentRecord());
            if (filling && filling->fillKind == kFillNone)
                desc.readOnly = true;
            wndPropColourItems(v, desc);
        };
        return row;
    }

    template <bool (*When)(const WndView&)>
    static constexpr WndRow Shown(WndRow row)
    {
        row.shows = When;
        return row;
    }
};

namespace {

const DbPropTyped kWndPropTable{WndPropRows::Rows()};

} // namespace

int32_t ZvWindow::PropRowCount() const
{
    return block ? kWndPropTable.RowCountOf(WndPropRows::ViewOf(*this)) : 0;
}

bool ZvWindow::PropRowDefine(ZvPropDesc& desc, int32_t typeFilter, int32_t row) const
{
    if (!block)
        return false;
    if (typeFilter != 0) {
        // The rows of the first selected entity of the filter's type, in selection order.
        for (const ZvEntPtr* node = block->Selection().FirstNode(); node; node = node->NextNode())
            if (typeFilter == kWndPropAllTypes || node->entity->TypeCode() == typeFilter)
                return node->entity->GetPropRowAll(row, desc);
        return false;
    }
    return kWndPropTable.RowOf(WndPropRows::ViewOf(*this), row, desc);
}

bool wndDrawingRowText(const ZvWindow& window, int32_t propId, std::u16string& out)
{
    return kWndPropTable.TextOf(WndPropRows::ViewOf(window), propId, out);
}

bool wndDrawingRowSetText(ZvWindow& window, int32_t propId, std::u16string_view text)
{
    WndPropView view = WndPropRows::ViewOf(window);
    return kWndPropTable.PutTextOf(view, propId, text);
}
