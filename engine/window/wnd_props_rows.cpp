// The drawing rows of the property window as one table of descriptors: what every block shows,
// then the placement switch of an ordinary block or the resolutions and needle switches of model
// space and layouts. The rows of the window and the block are the window's own; where a group
// lists the drawing's properties, the drawing's table gives their rows, texts and edits.
#include "engine/window/wnd_props_rows.h"

#include "engine/base/yqformat.h"
#include "engine/database/db_block.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_drawing_props.h"
#include "engine/database/db_entity.h"
#include "engine/database/db_needle_hooks.h"
#include "engine/database/db_prop_table.h"
#include "engine/database/db_selection.h"
#include "engine/window/wnd_window.h"

#include <array>
#include <cmath>
#include <string>

// What a drawing row reads and edits: the window and the block it shows, with its drawing.
struct WndPropView {
    // Both are references, so a view must not outlive the window or the block. It stays with the
    // block it was built from even if the window turns to another one.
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

// The drawing does the formatting, so the same number may read differently in another drawing.
std::u16string wndPropLength(const WndView& v, double x)
{
    std::u16string text;
    v.Drawing().FormatLength(text, x);
    return text;
}

// "right  (+width)": a side of a rectangle with the length it lies from the opposite one.
std::u16string wndPropFarSide(const WndView& v, double low, double high)
{
    // With low 10 and high 25 the text gives 25, then 15 in the brackets, each in the drawing's
    // length format.
    return wndPropLength(v, high) + u"  (+" + wndPropLength(v, high - low) + u")";
}

// A read-only length.
template <double (*Of)(const WndView&)>
constexpr WndRow wndPropLengthRow(int32_t id, std::u16string_view key)
{
    // The getter is a template argument, so the lambda captures nothing and the row can be built
    // as a constant. No putText is given, in keeping with the read-only flag.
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
                // The row answers true whatever was typed; turning a value down is left to the
                // setter, as SetBaseX does with a number that is not finite.
                Set(v, dbPropTypedNumber(text));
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
            .text = [](const WndView& v) { return dbPropDecimal(Of(v) ? 1 : 0); },
            .putText = [](WndView& v, std::u16string_view text) {
                // As with the typed lengths, the answer is true without asking the setter whether
                // anything changed.
                Set(v, dbPropTypedSwitch(text));
                return true;
            }};
}

// Where a group lists the drawing's rows (kPropGroup*): they are shown with the group.
template <bool (*When)(const WndView&) = nullptr>
constexpr WndRow wndPropDrawingRows(int32_t group)
{
    // The entry has a group but neither key nor id, and that is how wndPropIsDrawingRows tells it
    // from a row of the window.
    return {.shows = When, .group = group};
}

bool wndPropIsDrawingRows(const WndRow& row)
{
    // Captions carry a group as well, so the group alone would not do: the empty key is what
    // separates the two.
    return row.key.empty() && row.group != 0;
}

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
    // Panning takes a whole point, so the coordinate that was not edited is read back from the
    // visible rectangle and passed on unchanged.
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
        // An infinity or a NaN is dropped and the base point stays as it was, though the row still
        // reports the edit as taken.
        if (std::isfinite(x))
            v.block.SetBasePoint({x, v.block.BasePoint().y});
    }
    static void SetBaseY(WndView& v, double y)
    {
        if (std::isfinite(y))
            v.block.SetBasePoint({v.block.BasePoint().x, y});
    }
    static bool Rulers(const WndView& v) { return v.window.rulers; }
    static void SetRulers(WndView& v, bool on) { v.window.SetRulers(on); }
    static bool BreakPoints(const WndView& v) { return v.window.BreakPoints(); }
    static void SetBreakPoints(WndView& v, bool on) { v.window.SetBreakPoints(on); }
    static bool BreakPointNums(const WndView& v) { return v.window.BreakPointNums(); }
    static void SetBreakPointNums(WndView& v, bool on) { v.window.SetBreakPointNums(on); }
    static bool NeedleMode(const WndView& v) { return v.window.needle.mode; }
    static void SetNeedleMode(WndView& v, bool on) { v.window.needle.mode = on; }
    static bool Placement(const WndView& v) { return v.block.placement; }
    static void SetPlacement(WndView& v, bool on) { v.block.placement = on; }
    static bool IsLayout(const WndView& v) { return v.block.IsLayout(); }
    // The block is tested first, so the drawing is asked for its needle plan only when a layout is
    // shown.
    static bool HasNeedles(const WndView& v) { return v.block.IsLayout() && dbHasNeedlePlan(v.Drawing()); }
    // This can never hold together with IsLayout, so the placement group and the resolution group
    // do not appear at once. A block with a shape source that is no layout shows neither.
    static bool IsOrdinary(const WndView& v) { return !v.block.IsLayout() && !v.block.ShapeSource(); }
    static WndView ViewOf(const ZvWindow& window)
    {
        // One view type serves both reading and editing, so the const is taken off here; the const
        // methods of the window must only read through the result. The block is dereferenced
        // unchecked, so callers make sure first that the window has one.
        auto& w = const_cast<ZvWindow&>(window);
        return {w, *w.block};
    }

    // The order of the entries is the order on screen, because PropRowCount and PropRowDefine both
    // walk them from the front. Entries beyond the array's size do not compile, so the size has to
    // grow with the table.
    static constexpr std::array<WndRow, 34> Rows()
    {
        return {{
            // What every block shows.
            {.key = u"PROP_GENERAL", .edit = kPropEditCaption, .group = kPropGroupGeneral},
            wndPropDrawingRows(kPropGroupGeneral),
            {.key = u"PROP_BLOCK", .edit = kPropEditCaption, .group = kPropGroupBlock},
            // The name of model space or a layout has a button that opens the layouts dialog.
            {.id = kWndRowBlockName,
             .key = u"PROP_BLOCK_NAME",
             .row = [](const WndView& v, ZvPropDesc& desc) {
                 // The edit kind depends on the block shown, so it cannot stand in the constant
                 // table and is set while the row is being described. Other blocks keep the
                 // default kind.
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
             .text = [](const WndView& v) { return dbPropDecimal(v.block.CountLiveEntities()); }},
            {.key = u"PROP_VIEW", .edit = kPropEditCaption, .group = kPropGroupView},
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
                 // A client area 800 wide and 600 high reads "800 x 600".
                 return dbPropDecimal(v.window.viewWidth) + u" x " + dbPropDecimal(v.window.viewHeight);
             }},
            {.id = kWndRowPixelSize,
             .key = u"PROP_WND_PIXELSIZE",
             .text = [](const WndView& v) { return yqFormatReal(v.window.pixelSize, 5, true, false, u'f', u'.'); },
             .putText = [](WndView& v, std::u16string_view text) {
                 // The typed number goes to the window as it is; any limit on it is the window's
                 // to apply.
                 v.window.SetPixelSize(dbPropTypedNumber(text));
                 return true;
             }},
            {.id = kWndRowPaintTime,
             .key = u"PROP_WND_DTIME",
             .flags = kPropFlagReadOnly,
             .text = [](const WndView& v) { return dbPropDecimal(v.window.paintDuration); }},
            wndPropSwitchRow<Rulers, SetRulers>(kWndRowRulers, u"PROP_WND_RULERS"),
            // An ordinary block that is not a shape's.
            {.key = u"PROP_BLKATT", .edit = kPropEditCaption, .shows = IsOrdinary, .group = kPropGroupBlockPlace},
            Shown<IsOrdinary>(wndPropSwitchRow<Placement, SetPlacement>(kWndRowBlockPlace, u"PROP_BLOCK_PLACE")),
            // Model space and layouts, and their needle switches while the drawing has a needle plan.
            {.key = u"PROP_RESOL", .edit = kPropEditCaption, .shows = IsLayout, .group = kPropGroupResolution},
            wndPropDrawingRows<IsLayout>(kPropGroupResolution),
            Shown<IsLayout>(wndPropSwitchRow<BreakPoints, SetBreakPoints>(kWndRowBreakPoints, u"PROP_BREAKPOINTS")),
            Shown<IsLayout>(
                wndPropSwitchRow<BreakPointNums, SetBreakPointNums>(kWndRowBreakPointNums, u"PROP_BREAKPTNUMS")),
            {.key = u"PROP_NDL", .edit = kPropEditCaption, .shows = HasNeedles, .group = kPropGroupNeedles},
            Shown<HasNeedles>(wndPropSwitchRow<NeedleMode, SetNeedleMode>(kWndRowNeedleMode, u"PROP_NDLENT")),
            wndPropDrawingRows<HasNeedles>(kPropGroupNeedles),
        }};
    }

    // The row helpers take no condition, so this one adds it afterwards. The row arrives by value,
    // and the changed copy is what goes into the table.
    template <bool (*When)(const WndView&)>
    static constexpr WndRow Shown(WndRow row)
    {
        row.shows = When;
        return row;
    }
};

namespace {

// One table serves all windows. Its rows hold no window data; the view is handed in with each
// call.
const DbPropTyped kWndPropTable{WndPropRows::Rows()};

// How many rows a descriptor of the window's table lists: one of its own, or the drawing's rows of
// its group.
int32_t WndListedRows(const WndRow& row, const WndView& v)
{
    // The condition comes first, so a hidden group counts nothing and the drawing is not asked for
    // its rows.
    if (row.shows && !row.shows(v))
        return 0;
    // One entry may stand for many rows here, or for none when the drawing has nothing in that
    // group.
    if (wndPropIsDrawingRows(row))
        return dbDrawingRowCount(v.Drawing(), row.group);
    // An entry with neither key nor group lists nothing.
    return row.key.empty() ? 0 : 1;
}

} // namespace

int32_t ZvWindow::PropRowCount() const
{
    if (!block)
        return 0;
    const WndView v = WndPropRows::ViewOf(*this);
    // The sum uses the same WndListedRows as PropRowDefine. The two must keep agreeing, or a row
    // number below this count would find no row there.
    int32_t n = 0;
    for (const WndRow& row : kWndPropTable.Rows())
        n += WndListedRows(row, v);
    return n;
}

bool ZvWindow::PropRowDefine(ZvPropDesc& desc, int32_t typeFilter, int32_t row) const
{
    if (!block)
        return false;
    // With a filter the rows belong to an entity, and the drawing's table is not consulted. The
    // first entity that matches decides: if it has no such row the answer is false, and later
    // entities are not tried.
    if (typeFilter != 0) {
        // The rows of the first selected entity of the filter's type, in selection order.
        for (const ZvEntPtr* node = block->Selection().FirstNode(); node; node = node->NextNode())
            if (typeFilter == kWndPropAllTypes || node->entity->TypeCode() == typeFilter)
                return node->entity->GetPropRowAll(row, desc);
        return false;
    }
    // A negative row would be below every count, even the 0 of a hidden entry, and so would pick
    // the first entry in the walk.
    if (row < 0)
        return false;
    const WndView v = WndPropRows::ViewOf(*this);
    // Counts only the window's own shown rows passed so far, which is the index RowOf is given.
    // Suppose the general caption is followed by 5 drawing rows: row 6 drops to 5 with own at 1,
    // then to 0 with own still at 1, and the block caption is asked for as own row 1.
    int32_t own = 0;
    for (const WndRow& listed : kWndPropTable.Rows()) {
        const int32_t count = WndListedRows(listed, v);
        if (row < count)
            return wndPropIsDrawingRows(listed) ? dbDrawingRow(v.Drawing(), listed.group, row, desc)
                                                : kWndPropTable.RowOf(v, own, desc);
        // After a miss the row number is made relative to the next entry, so inside a drawing
        // group it is already the index within that group.
        row -= count;
        if (!wndPropIsDrawingRows(listed))
            own += count;
    }
    // The row lies at or beyond the number PropRowCount gives.
    return false;
}

bool wndDrawingRowText(const ZvWindow& window, int32_t propId, std::u16string& out)
{
    // The window must show a block here; PropRowGetText checks that before it calls.
    const WndView v = WndPropRows::ViewOf(window);
    // The drawing's table is asked first, so an identifier known to both would be answered by the
    // drawing. False means that neither has a text for it.
    return dbDrawingRowText(v.Drawing(), propId, out) || kWndPropTable.TextOf(v, propId, out);
}

bool wndDrawingRowSetText(ZvWindow& window, int32_t propId, std::u16string_view text)
{
    // The view is built once, before the edit, and the drawing is taken from it. As above, the
    // window must have a block.
    WndPropView view = WndPropRows::ViewOf(window);
    ZvDbDrawing& drawing = view.Drawing();
    // Edits try the two tables in the same order as reads, so a text goes back to the table it
    // came from. When the drawing does not take it, the window's table alone decides the answer.
    if (!dbDrawingRowSetText(drawing, propId, text))
        return kWndPropTable.PutTextOf(view, propId, text);
    // The window's line-width display follows a value the drawing took.
    int32_t mode = 0;
    // Comparing with what the drawing now holds keeps the window in step only with a value that
    // really went in. If the drawing kept another mode than the one typed, the window is left
    // alone.
    if (propId == kDrwPropLwMode && dbPropTypedWhole(text, mode) && drawing.LwMode() == mode)
        window.SetLwMode(mode);
    // The comparison is exact on purpose of the same rule: typed 5 but held by the drawing at 2,
    // the scale is not passed to the window.
    const double scale = dbPropTypedNumber(text);
    if (propId == kDrwPropLwScale && drawing.LwScale() == scale)
        window.SetLwScale(scale);
    // The drawing took the text, so the edit counts as done whether or not the window had anything
    // to follow.
    return true;
}
