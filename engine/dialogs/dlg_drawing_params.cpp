// The Drawing's Parameters rows: what each shows and how a click or a typed text changes the
// drawing, and the view limits applied in order on OK.
#include "engine/dialogs/dlg_drawing_params.h"

#include "engine/base/yqanswer.h"
#include "engine/base/yqformat.h"
#include "engine/base/yqlang.h"
#include "engine/base/yqprintf.h"
#include "engine/database/db_block.h"
#include "engine/database/db_block_table.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_drawing_props.h"
#include "engine/database/db_record_edit.h"
#include "engine/database/db_table.h"
#include "engine/dialogs/dlg_fields.h"
#include "engine/dialogs/dlg_resize.h"
#include "engine/window/wnd_ltrange.h"
#include "engine/window/wnd_state.h"
#include "engine/window/wnd_window.h"

#include <algorithm>
#include <cmath>

namespace {

using DK = DlgDprKind;

// Of these rows SetText accepts only the description: it turns away the Info and Count kinds
// before it looks at the id.
constexpr auto kDprFileRows = std::to_array<DlgDprRow>({
    {1001, u"DG_DPR_DESCR", DK::Text},      {1002, u"DG_DPR_FILENAME", DK::Info},
    {1003, u"DG_DPR_PATH", DK::Info},       {1004, u"DG_DPR_UID", DK::Info},
    {1005, u"DG_DPR_ENTS", DK::Count},      {1006, u"DG_DPR_BLOCKS", DK::Count},
    {1007, u"DG_DPR_LAYOUTS", DK::Count},   {1008, u"DG_DPR_LAYERS", DK::Count},
    {1009, u"DG_DPR_LINETYPES", DK::Count}, {1010, u"DG_DPR_TEXTSTYLES", DK::Count},
    {1011, u"DG_DPR_DIMSTYLES", DK::Count}, {1012, u"DG_DPR_PNTSTYLES", DK::Count},
    {1013, u"DG_DPR_IMAGES", DK::Count},    {1014, u"DG_DPR_FILLINGS", DK::Count},
});
// Each id here needs its case in DprColour, which both Colour and SetColour go through.
constexpr auto kDprColourRows = std::to_array<DlgDprRow>({
    {2001, u"DG_DPR_COLORBACKM", DK::Colour}, {2002, u"DG_DPR_COLORFOREM", DK::Colour},
    {2003, u"DG_DPR_COLORCURSORM", DK::Colour}, {2004, u"DG_DPR_COLORBACKP", DK::Colour},
    {2005, u"DG_DPR_COLORPAPER", DK::Colour}, {2007, u"DG_DPR_COLORFOREP", DK::Colour},
    {2008, u"DG_DPR_COLORCURSORP", DK::Colour},
});
// The order here is that of the list; Text and SetText go by the id, so rows can be moved without
// touching them.
constexpr auto kDprResolutionRows = std::to_array<DlgDprRow>({
    {3002, u"DG_DPR_RESCIRC", DK::Integer},
    {3003, u"DG_DPR_RESSPLINE", DK::Integer},
    {3001, u"DG_DPR_RESTEXT", DK::Integer},
});
constexpr auto kDprExplodeRows = std::to_array<DlgDprRow>({
    {4001, u"DG_DPR_EXPLODEARC", DK::Switch}, {4002, u"DG_DPR_EXPPLINELA", DK::Switch},
    {4003, u"DG_DPR_EXPSIMPLINE", DK::Switch}, {4004, u"DG_DPR_EXPTEXTSPL", DK::Switch},
});
// Ids 5002 to 5005 must stay consecutive and in the order left, bottom, right, top: Text and
// SetText use the id less 5002 as the index into limits, so 5004 is limits[2], the right side.
constexpr auto kDprLimitRows = std::to_array<DlgDprRow>({
    {5001, u"DG_DPR_LIMPIX", DK::Fine}, {5002, u"DG_DPR_LIMXMIN", DK::Real}, {5003, u"DG_DPR_LIMYMIN", DK::Real},
    {5004, u"DG_DPR_LIMXMAX", DK::Real}, {5005, u"DG_DPR_LIMYMAX", DK::Real}, {5006, u"DG_DPR_LIMON", DK::Switch},
});
// Ids 6002 to 6005 index snap.rect in the same way, less 6002. The width and height rows, 6006 and
// 6007, have no value of their own and are worked out from the rectangle.
constexpr auto kDprSnapRows = std::to_array<DlgDprRow>({
    {6001, u"DG_DPR_RSON", DK::Switch},   {6002, u"DG_DPR_RSLEF", DK::Real},  {6003, u"DG_DPR_RSBOT", DK::Real},
    {6004, u"DG_DPR_RSRIG", DK::Real},    {6005, u"DG_DPR_RSTOP", DK::Real},  {6006, u"DG_DPR_RSW", DK::Real},
    {6007, u"DG_DPR_RSH", DK::Real},      {6008, u"DG_DPR_RSVIS", DK::Switch}, {6009, u"DG_DPR_RSCOLM", DK::Colour},
    {6010, u"DG_DPR_RSCOLP", DK::Colour},
});
constexpr auto kDprOtherRows = std::to_array<DlgDprRow>({
    {7001, u"DG_DPR_SOLIDBC", DK::Switch}, {7002, u"DG_DPR_BRGRIPS", DK::Integer},
    {7003, u"DG_DPR_LTVIEW", DK::Text},    {7004, u"DG_DPR_JLPT0", DK::Switch},
    {7005, u"DG_DPR_JLPT0X", DK::Real},    {7006, u"DG_DPR_JLPT0Y", DK::Real},
    {7007, u"DG_DPR_JLLAYER", DK::Switch}, {7008, u"DG_DPR_TINEXT", DK::Switch},
    {7009, u"DG_DPR_EXTOFFLAY", DK::Switch},
    {7011, u"DG_DPR_ORDSEQAUTO", DK::Switch},
});

// The id 1000 is also the starting value of dlgDprLastCategory, so it has to remain the id of an
// existing category.
constexpr auto kDprCategories = std::to_array<DlgDprCategory>({
    {1000, u"DG_DPR_FILE", kDprFileRows},
    {2000, u"DG_DPR_COLORS", kDprColourRows},
    {3000, u"DG_DPR_RESOL", kDprResolutionRows},
    {4000, u"DG_DPR_EXPLODE", kDprExplodeRows},
    {5000, u"DG_DPR_LIMITS", kDprLimitRows},
    {6000, u"DG_DPR_RSNAP", kDprSnapRows},
    {7000, u"DG_DPR_MISC", kDprOtherRows},
});

// The colour a colour row shows, as a reference into the drawing's settings.
uint32_t* DprColour(ZvDbDrawing& d, int32_t row)
{
    // The pointer leads straight into the drawing, so a write through it takes effect before OK.
    // Null means that the row is not a colour row, which Colour and SetColour use as their test.
    ZvDrwSettings& s = d.settings;
    switch (row) {
    case 2001: return &s.backColorModel;
    case 2002: return &s.foreColorModel;
    case 2003: return &s.cursorColorModel;
    case 2004: return &s.backColorPaper;
    case 2005: return &s.paperColor;
    case 2007: return &s.foreColorPaper;
    case 2008: return &s.cursorColorPaper;
    case 6009: return &d.limits.colorModel;
    case 6010: return &d.limits.colorPaper;
    default: return nullptr;
    }
}

// The switches stored as they are in the drawing or the engine.
bool* DprSwitch(ZvDbDrawing& d, int32_t row)
{
    // Holds the switches that are a plain bool and can be flipped through a pointer. Rows 5006,
    // 7001 and 7008 are switches too, but Switch and Click deal with them before they ask here.
    // Row 7011 belongs to wndState, so flipping it changes more than this drawing.
    switch (row) {
    case 4001: return &d.settings.explodeArcs;
    case 4002: return &d.settings.explodePlinesToLinesArcs;
    case 4003: return &d.settings.explodeToSimplePlines;
    case 4004: return &d.settings.explodeTextToSplines;
    case 6001: return &d.limits.snap;
    case 6008: return &d.limits.on;
    case 7004: return &d.jumpLineUseBase;
    case 7007: return &d.jumpLinePerLayer;
    case 7009: return &d.extentsIncludeOffLayers;
    case 7011: return &wndState().orderSeqAuto;
    default: return nullptr;
    }
}

int32_t DprLayoutCount(const ZvDbDrawing& d)
{
    int32_t count = 0;
    for (const ZvDbBlock* b = d.Blocks().FirstBlock(); b; b = b->NextBlock())
        count += b->IsLayout() && !b->IsDeleted() ? 1 : 0;
    // One layout block is left out of the number shown: three live ones give 2. With none the
    // result is 0, not -1.
    return std::max(count - 1, 0);
}

std::u16string DprCount(int32_t n)
{
    return yqFormatPrintf(u"%d", {n});
}

// A typed whole number, as "%d" reads it.
std::optional<int32_t> DprInteger(std::u16string_view text)
{
    double read = 0.0;
    // The limit is tested before the conversion, because casting a double that does not fit an
    // int32_t is undefined behaviour. The test is on the absolute value, so -2147483648 is refused
    // as well.
    if (!dlgReadNumber(text, kDlgCoordChars, read) || std::fabs(read) > 2147483647.0)
        return std::nullopt;
    // The fraction is dropped towards zero: 12.9 gives 12 and -3.7 gives -3.
    return static_cast<int32_t>(std::trunc(read));
}

std::optional<double> DprReal(std::u16string_view text)
{
    double read = 0.0;
    // No value when the text does not read as a number, so that SetText can leave the old value
    // alone and not store a 0.
    if (!dlgReadNumber(text, kDlgCoordChars, read))
        return std::nullopt;
    return read;
}

// Upper-case hexadecimal without leading zeros.
std::u16string DprHex(uint64_t value)
{
    std::u16string text;
    // The test comes after the body so that 0 still gives one digit, "0". Digits are found from
    // the lowest up and put in front: 0x2F gives "F", then "2F".
    do {
        text.insert(text.begin(), u"0123456789ABCDEF"[value & 0xF]);
        value >>= 4;
    } while (value != 0);
    return text;
}

std::u16string DprFileName(const std::u16string& path)
{
    const size_t slash = path.find_last_of(u"\\/");
    // Either kind of slash ends the folder part, so "plans/site.dat" gives "site.dat". A path with
    // no slash is returned whole, and one that ends in a slash gives an empty name.
    return slash == std::u16string::npos ? path : path.substr(slash + 1);
}

// The buttons from the right: Help, Cancel, OK (901, not the default button: Enter edits a cell).
constexpr auto kDprControls = std::to_array<DlgControl>({
    {kDlgIdGridOk, DlgKind::Button, 170, 230, 50, 14, u"DG_OK"},
    {kDlgIdCancel, DlgKind::Button, 225, 230, 50, 14, u"DG_CANCEL"},
    {kDlgIdHelp, DlgKind::Button, 280, 230, 50, 14, u"DG_HELP"},
});
constexpr DlgResize kDprResize{{399, 199}, {}};

} // namespace

const DlgLayout kDlgDprLayout{kDlgDprTemplate, u"DG_DRWPROPS", kDlgHelpDrawingParams, 336, 250, kDprControls,
                              &kDprResize};

int32_t dlgDprColumnWidth(int32_t column, int32_t kept)
{
    // A kept width outside 10 to 400 falls back to the default for the name column: 5 and 401 do,
    // 10 and 400 are taken as they are. The other column accepts any width above 0.
    if (column == 0)
        return kept >= 10 && kept <= 400 ? kept : kDlgDprNameWidth;
    return kept > 0 ? kept : kDlgDprValueWidth;
}

int32_t dlgDprSplitterAfter(int32_t position, int32_t dx, int32_t dialogWidth)
{
    const int32_t moved = position + dx;
    // Both bounds are exclusive, and a move past them is dropped, not clamped. In a dialog 400
    // wide, a splitter at 100 moved by 40 goes to 140, but moved by 100 it would reach 200 and so
    // stays at 100. At a width of 231 or less no position passes and the splitter stays where it
    // is.
    return moved > 30 && moved < dialogWidth - 200 ? moved : position;
}

std::span<const DlgDprCategory> dlgDprCategories()
{
    return kDprCategories;
}

const DlgDprCategory* dlgDprCategory(int32_t id)
{
    // The pointer returned leads into the constant table and stays valid for the whole run; null
    // means an unknown id.
    for (const DlgDprCategory& c : kDprCategories)
        if (c.id == id)
            return &c;
    return nullptr;
}

const DlgDprRow* dlgDprRow(int32_t id)
{
    // Searches the rows of every category, so a row id must be unique across all the tables: the
    // first match wins.
    for (const DlgDprCategory& c : kDprCategories)
        for (const DlgDprRow& r : c.rows)
            if (r.id == id)
                return &r;
    return nullptr;
}

int32_t& dlgDprLastCategory()
{
    // Returned by reference so that the caller can store the category as well as read it; the
    // value lasts as long as the process.
    static int32_t last = 1000;
    return last;
}

// The window must have a drawing, as it is dereferenced here; dlgDrawingInfo tests this first. The
// view limits and their switch are taken as working copies that reach the drawing in Ok, while
// most other rows write at once. The two "before" values let Ok tell whether the extents need
// computing again.
DlgDrawingParams::DlgDrawingParams(ZvWindow& shown)
    : window(shown), drawing(*shown.GetDrawing()), limits(drawing.maxView), limitsOn(drawing.maxViewOn),
      extentsOffLayersBefore(drawing.extentsIncludeOffLayers), terrainInExtentsBefore(shown.tinInExtents)
{
}

std::optional<bool> DlgDrawingParams::Switch(int32_t row) const
{
    // Shows the working copy, which can differ from drawing.maxViewOn until OK.
    if (row == 5006)
        return limitsOn;
    if (row == 7001)
        return drawing.BarcodeSolid();
    if (row == 7008)
        return window.tinInExtents;
    if (bool* on = DprSwitch(drawing, row))
        return *on;
    // No value tells Text that the row is not a switch.
    return std::nullopt;
}

std::optional<uint32_t> DlgDrawingParams::Colour(int32_t row) const
{
    if (const uint32_t* colour = DprColour(drawing, row))
        return *colour;
    return std::nullopt;
}

std::u16string DlgDrawingParams::Text(int32_t row) const
{
    const ZvDrwSettings& s = drawing.settings;
    const ZvLimits& snap = drawing.limits;
    // Covers the rows that have a text or number of their own; switches fall through to the end of
    // the method.
    switch (row) {
    case 1001: return drawing.Description().value_or(std::u16string());
    case 1002: return DprFileName(drawing.FileName());
    case 1003: return drawing.FileName();
    case 1004: return DprHex(drawing.Id());
    case 1005: return DprCount(drawing.Blocks().CountLiveEntities());
    case 1006: return DprCount(drawing.Blocks().CountBlocks());
    case 1007: return DprCount(DprLayoutCount(drawing));
    case 1008: return DprCount(drawing.Layers().CountLive());
    case 1009: return DprCount(drawing.Linetypes().CountLive());
    case 1010: return DprCount(drawing.TextStyles().CountLive());
    case 1011: return DprCount(drawing.DimStyles().CountLive());
    case 1012: return DprCount(drawing.PntStyles().CountLive());
    case 1013: return DprCount(drawing.Images().CountLive());
    case 1014: return DprCount(drawing.Fillings().CountLive());
    case 3001: return DprCount(s.textResolution);
    case 3002: return DprCount(s.arcResolution);
    case 3003: return DprCount(s.splineResolution);
    case 5001: return dlgNumberText(drawing.minPixelSize, 7);
    case 5002: case 5003: case 5004: case 5005:
        // Shown from the working copy as typed, so a left side greater than the right one stays
        // visible that way until Ok puts the pair in order.
        return dlgNumberText(limits[static_cast<size_t>(row - 5002)]);
    case 6002: case 6003: case 6004: case 6005:
        return dlgNumberText(snap.rect[static_cast<size_t>(row - 6002)]);
    // Derived from the sides: with a rectangle of 10, 20, 110, 70 the width row shows 100 and the
    // height row 50.
    case 6006: return dlgNumberText(snap.rect[2] - snap.rect[0]);
    case 6007: return dlgNumberText(snap.rect[3] - snap.rect[1]);
    case 7002: return DprCount(drawing.blockRefGrips);
    case 7003: return wndLtRangeText(window.ltRange);
    case 7005: return dlgNumberText(drawing.jumpLineBaseX);
    case 7006: return dlgNumberText(drawing.jumpLineBaseY);
    default: break;
    }
    // Switch rows show the words for yes and no. What remains, such as the colour rows, gives an
    // empty text.
    if (const std::optional<bool> on = Switch(row))
        return std::u16string(yqLangText(*on ? u"PROP_YES" : u"PROP_NO"));
    return {};
}

bool DlgDrawingParams::Click(int32_t row)
{
    // Flips the working copy alone; the drawing gets it in Ok.
    if (row == 5006) {
        limitsOn = !limitsOn;
        return true;
    }
    if (row == 7001) {
        drawing.SetBarcodeSolid(!drawing.BarcodeSolid());
        return true;
    }
    if (row == 7008) {
        window.tinInExtents = !window.tinInExtents;
        return true;
    }
    // Every other switch is flipped in place, with effect before OK. False tells the caller that
    // the row is not a switch and nothing was changed.
    bool* on = DprSwitch(drawing, row);
    if (!on)
        return false;
    *on = !*on;
    return true;
}

void DlgDrawingParams::SetColour(int32_t row, uint32_t colour)
{
    // A row that is not a colour row is ignored.
    if (uint32_t* into = DprColour(drawing, row))
        *into = colour;
}

// Stores a typed text if it reads and lies in the row's range; otherwise the old value stays and
// nothing is reported, so the caller has to read Text again to see what was kept.
void DlgDrawingParams::SetText(int32_t row, std::u16string_view text)
{
    const DlgDprRow* shown = dlgDprRow(row);
    if (!shown || shown->kind == DK::Info || shown->kind == DK::Count)
        return;
    ZvDrwSettings& s = drawing.settings;
    ZvLimits& snap = drawing.limits;
    // Both readings are tried for every row, and each case picks the one it needs. A text that is
    // no number leaves them empty, which does no harm to the rows that take text, 1001 and 7003.
    const std::optional<int32_t> whole = DprInteger(text);
    const std::optional<double> real = DprReal(text);
    switch (row) {
    case 1001:
        drawing.SetDescription(text);
        break;
    case 3002:
        if (whole && dbIsArcResolution(*whole))
            s.arcResolution = *whole;
        break;
    case 3003:
        if (whole && *whole >= kDlgDprSplineMin && *whole <= kDlgDprSplineMax)
            s.splineResolution = *whole;
        break;
    case 3001:
        if (whole && *whole >= kDlgDprTextMin && *whole <= kDlgDprTextMax)
            s.textResolution = *whole;
        break;
    case 5001:
        // The minimum itself is refused, unlike the bounds of the integer rows, which are
        // accepted.
        if (real && *real > kDlgDprPixelSizeMin)
            drawing.minPixelSize = *real;
        break;
    case 5002: case 5003: case 5004: case 5005:
        // Kept in the working copy until OK.
        if (real)
            limits[static_cast<size_t>(row - 5002)] = *real;
        return;
    case 6002: if (real) snap.SetLeft(*real); break;
    case 6003: if (real) snap.SetBottom(*real); break;
    case 6004: if (real) snap.SetRight(*real); break;
    case 6005: if (real) snap.SetTop(*real); break;
    case 6006: if (real) snap.SetWidth(*real); break;
    case 6007: if (real) snap.SetHeight(*real); break;
    case 7002:
        if (whole && *whole >= 0 && *whole <= kDlgDprGripsModeMax)
            drawing.blockRefGrips = *whole;
        break;
    case 7003:
        // A range that parses is set for this window and also as the default in wndState, so its
        // effect is not limited to the drawing shown.
        if (const std::optional<WndLtRange> range = wndLtRangeParse(text)) {
            window.ltRange = *range;
            wndState().ltRangeDefault = *range;
        }
        return;
    case 7005: if (real) drawing.jumpLineBaseX = *real; break;
    case 7006: if (real) drawing.jumpLineBaseY = *real; break;
    // Switch and colour rows end here unchanged: they are altered through Click and SetColour.
    default:
        return;
    }
}

void DlgDrawingParams::Ok()
{
    // The sides may have been typed in any order, so each axis is sorted here: 100, 50, 0, 80 is
    // stored as 0, 50, 100, 80. This keeps the minimum from exceeding the maximum in maxView.
    drawing.maxView = {std::min(limits[0], limits[2]), std::min(limits[1], limits[3]), std::max(limits[0], limits[2]),
                       std::max(limits[1], limits[3])};
    drawing.maxViewOn = limitsOn;
    // Compared with the value at opening, so a switch clicked twice does not cost a new
    // computation of the extents.
    if (drawing.extentsIncludeOffLayers != extentsOffLayersBefore)
        if (ZvDbBlock* block = window.Block())
            block->UpdateExtents();
    if (window.tinInExtents != terrainInExtentsBefore)
        window.RecalcExtents();
    // Comes last, once the limits and the extents it may depend on are up to date.
    window.UpdateFromBlock(nullptr);
}

intptr_t dlgDrawingInfo(CBaseWnd& window, WndOneShotDialogRecord& /*record*/)
{
    // The result is 0, with no dialog opened, for a window of another class or one without a
    // drawing.
    auto* drawingWindow = dynamic_cast<ZvWindow*>(&window);
    if (!drawingWindow || !drawingWindow->GetDrawing())
        return 0;
    // The drawing is looked up again after the dialog: its loop may have shown another.
    ZvDbDrawing& drawing = *drawingWindow->GetDrawing();
    // The handle is kept as the drawing's identity, to be compared after the dialog.
    const ApiHandle before = drawing.Handle();
    DlgDrawingParams params(*drawingWindow);
    // The rows write the drawing's values at once; OK keeps them as one step of undo, anything
    // else puts them back.
    DbRecordEdit edits(drawing, {kDbEditDrawingValues});
    const intptr_t result = wndModal(&window, {&drawing}, [&] {
        const std::optional<intptr_t> answer = yqDialogAnswer(kWndDrawingInfoDialog, &params, 0);
        return answer ? *answer : dlgShowDrawingInfo(*drawingWindow, params);
    });
    const ZvDbDrawing* now = drawingWindow->GetDrawing();
    // All three conditions must hold: OK was pressed, the window still has a drawing, and it is
    // the one the dialog was opened on. If another drawing has taken its place, even an OK is
    // treated as a cancel, so that params.Ok does not apply these limits.
    const bool ok = result == kDlgIdGridOk && now && now->Handle() == before;
    // Must run before Finish, so that the view limits it writes belong to the same undo step as
    // the rows changed earlier.
    if (ok)
        params.Ok();
    edits.Finish(ok);
    // Needed after a cancel too, since rows such as the colours had already changed the drawing
    // while the dialog was open.
    window.Redraw();
    window.Focus();
    // The dialog's OK button has its own id, kDlgIdGridOk, so the result is translated to the
    // kIdOk that the caller of the record gets.
    return ok ? kIdOk : 0;
}
