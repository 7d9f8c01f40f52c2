// The rows of the property window: the drawing rows while nothing is selected, and the rows of
// the first selected entity of a type.
#include "engine/window/wnd_props_rows.h"

#include "engine/base/yqlang.h"
#include "engine/database/db_block.h"
#include "engine/database/db_consts.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_drawing_props.h"
#include "engine/database/db_entity.h"
#include "engine/database/db_filling.h"
#include "engine/database/db_needle_hooks.h"
#include "engine/database/db_prop_desc.h"
#include "engine/database/db_selection.h"
#include "engine/window/wnd_window.h"

#include <array>
#include <span>

namespace {

constexpr int32_t kRo = kPropFlagReadOnly;

// Rows 0 to 36: what every block shows.
constexpr std::array<WndPropRow, 37> kWndPropCommonRows{{
    {0, u"PROP_GENERAL", kPropEditCaption, 0, 1},
    {kDrwPropFileName, u"PROP_FILENAME", kPropEditField, kRo},
    {kDrwPropColor, u"PROP_COLOR", kPropEditList},
    {kDrwPropLayer, u"PROP_LAYER", kPropEditList},
    {kDrwPropLinetype, u"PROP_LINETYPE", kPropEditList},
    {kDrwPropLtScale, u"PROP_LTSCALE", kPropEditField},
    {kDrwPropLineweight, u"PROP_LWIDTH", kPropEditField},
    {kDrwPropLwMode, u"PROP_LWDISPLAY", kPropEditChoice},
    {kDrwPropLwScale, u"PROP_LWSCALE", kPropEditField},
    {kDrwPropLwDefault, u"PROP_LWDEFAULT", kPropEditField},
    {kDrwPropTextStyle, u"PROP_TEXTSTYLE", kPropEditList},
    {kDrwPropDimStyle, u"PROP_DIMSTYLE", kPropEditList},
    {kDrwPropPntStyle, u"PROP_PNTSTYLE", kPropEditList},
    {kDrwPropFilling, u"PROP_FILLING", kPropEditList},
    {kDrwPropFillColor, u"PROP_FCOLOR", kPropEditList},
    {0, u"PROP_BLOCK", kPropEditCaption, 0, 2},
    {kWndRowBlockName, u"PROP_BLOCK_NAME", kPropEditField},
    {kWndRowExtXMin, u"PROP_XMIN", kPropEditField, kRo},
    {kWndRowExtYMin, u"PROP_YMIN", kPropEditField, kRo},
    {kWndRowExtXMax, u"PROP_XMAX", kPropEditField, kRo},
    {kWndRowExtYMax, u"PROP_YMAX", kPropEditField, kRo},
    {kWndRowBaseX, u"PROP_XBASE", kPropEditField},
    {kWndRowBaseY, u"PROP_YBASE", kPropEditField},
    {kWndRowEntityCount, u"PROP_BLOCK_NENTS", kPropEditField, kRo},
    {0, u"PROP_VIEW", kPropEditCaption, 0, 3},
    {kWndRowViewLeft, u"PROP_WND_XMIN", kPropEditField, kRo},
    {kWndRowViewBottom, u"PROP_WND_YMIN", kPropEditField, kRo},
    {kWndRowViewRight, u"PROP_WND_XMAX", kPropEditField, kRo},
    {kWndRowViewTop, u"PROP_WND_YMAX", kPropEditField, kRo},
    {kWndRowCentreX, u"PROP_XCEN", kPropEditField},
    {kWndRowCentreY, u"PROP_YCEN", kPropEditField},
    {kWndRowViewWidth, u"PROP_WIDTH", kPropEditField},
    {kWndRowViewHeight, u"PROP_HEIGHT", kPropEditField},
    {kWndRowClientSize, u"PROP_WND_SIZE", kPropEditField, kRo},
    {kWndRowPixelSize, u"PROP_WND_PIXELSIZE", kPropEditField},
    {kWndRowPaintTime, u"PROP_WND_DTIME", kPropEditField, kRo},
    {kWndRowRulers, u"PROP_WND_RULERS", kPropEditChoice},
}};

// Rows 37 and 38 of an ordinary block that is not a shape's.
constexpr std::array<WndPropRow, 2> kWndPropBlockRows{{
    {0, u"PROP_BLKATT", kPropEditCaption, 0, 4},
    {kWndRowBlockPlace, u"PROP_BLOCK_PLACE", kPropEditChoice},
}};

// Rows 37 to 42 of model space and layouts, then 43 to 45 with a needle plan.
constexpr std::array<WndPropRow, 9> kWndPropLayoutRows{{
    {0, u"PROP_RESOL", kPropEditCaption, 0, 7},
    {kDrwPropResolArc, u"PROP_RESOLARC", kPropEditList},
    {kDrwPropResolSpline, u"PROP_RESOLSPLINE", kPropEditField},
    {kDrwPropResolText, u"PROP_RESOLTEXT", kPropEditList},
    {kWndRowBreakPoints, u"PROP_BREAKPOINTS", kPropEditChoice},
    {kWndRowBreakPointNums, u"PROP_BREAKPTNUMS", kPropEditChoice},
    {0, u"PROP_NDL", kPropEditCaption, 0, 8},
    {kWndRowNeedleMode, u"PROP_NDLENT", kPropEditChoice},
    {kDrwPropNeedleNewEnt, u"PROP_NDLNEWENT", kPropEditChoice},
}};

// The row of the block's kind, or null past its rows.
const WndPropRow* wndPropRowAt(const ZvDbBlock& block, int32_t row)
{
    if (row < 0)
        return nullptr;
    const auto index = static_cast<size_t>(row);
    if (index < kWndPropCommonRows.size())
        return &kWndPropCommonRows[index];
    const size_t rest = index - kWndPropCommonRows.size();
    const std::span<const WndPropRow> tail = block.IsLayout() ? std::span<const WndPropRow>(kWndPropLayoutRows)
                                             : block.ShapeSource() ? std::span<const WndPropRow>()
                                                                   : std::span<const WndPropRow>(kWndPropBlockRows);
    return rest < tail.size() ? &tail[rest] : nullptr;
}

// The positions of the drawing's colour list, then the colour dialog.
void wndPropColourItems(const ZvDbDrawing& drawing, ZvPropDesc& desc)
{
    for (size_t i = 0; i < drawing.UsedColors().size(); ++i)
        desc.AddItem(static_cast<int32_t>(i));
    desc.AddItem(kWndPropItemSelectColor);
}

void wndPropRecordItems(ZvDbDrawing& drawing, uint16_t kind, ZvPropDesc& desc)
{
    for (const ZvDbTableRecord* r = drawing.TableOf(kind)->FirstRecord(); r; r = r->NextRecord())
        if (!r->IsDeleted())
            desc.AddItem(r->Serial());
    desc.SortItems(drawing);
}

bool wndPropNoFilling(ZvDbDrawing& drawing)
{
    const auto* filling = static_cast<const ZvDbFilling*>(drawing.Fillings().CurrentRecord());
    return filling && filling->fillKind == kFillNone;
}

void wndPropNoYes(ZvPropDesc& desc)
{
    desc.SetShortTexts(yqLangText(u"PROP_NO"), yqLangText(u"PROP_YES"), u"");
}

// The first selected entity of the filter's type, in selection order.
const ZvDbEntity* wndPropFirstOfType(const ZvDbBlock& block, int32_t typeFilter)
{
    for (const ZvEntPtr* node = block.Selection().FirstNode(); node; node = node->NextNode())
        if (typeFilter == kWndPropAllTypes || node->entity->TypeCode() == typeFilter)
            return node->entity;
    return nullptr;
}

} // namespace

int32_t ZvWindow::PropRowCount() const
{
    if (!block)
        return 0;
    if (block->IsLayout())
        return dbHasNeedlePlan(block->Drawing()) ? kWndPropRowsNeedles : kWndPropRowsLayout;
    return block->ShapeSource() ? kWndPropRowsShape : kWndPropRowsBlock;
}

bool ZvWindow::PropRowDefine(ZvPropDesc& desc, int32_t typeFilter, int32_t row) const
{
    if (!block)
        return false;
    if (typeFilter != 0) {
        const ZvDbEntity* first = wndPropFirstOfType(*block, typeFilter);
        return first && first->GetPropRowAll(row, desc);
    }
    if (row >= PropRowCount())
        return false;
    const WndPropRow* r = wndPropRowAt(*block, row);
    if (!r)
        return false;
    ZvDbDrawing& drawing = block->Drawing();
    int32_t flags = r->flags;
    if (r->id == kDrwPropLwScale && drawing.LwMode() != kLwModePixels)
        flags |= kPropFlagUnavailable;
    if (r->id == kDrwPropFillColor && wndPropNoFilling(drawing))
        flags |= kPropFlagReadOnly;
    // The name of model space or a layout has a button that opens the layouts dialog.
    int32_t kind = r->editKind;
    if (r->id == kWndRowBlockName)
        kind = block->IsLayout() ? kPropEditTextBox : kPropEditField;
    desc.Set(r->id, kind, yqLangText(r->key), flags);
    if (r->id == 0)
        desc.furtherValue = r->group;
    switch (r->id) {
    case kDrwPropColor:
    case kDrwPropFillColor:
        wndPropColourItems(drawing, desc);
        break;
    case kDrwPropLayer:
        wndPropRecordItems(drawing, kDbKindLayer, desc);
        break;
    case kDrwPropLinetype:
        wndPropRecordItems(drawing, kDbKindLinetype, desc);
        break;
    case kDrwPropTextStyle:
        wndPropRecordItems(drawing, kDbKindTextStyle, desc);
        break;
    case kDrwPropDimStyle:
        wndPropRecordItems(drawing, kDbKindDimStyle, desc);
        break;
    case kDrwPropPntStyle:
        wndPropRecordItems(drawing, kDbKindPntStyle, desc);
        break;
    case kDrwPropFilling:
        wndPropRecordItems(drawing, kDbKindFilling, desc);
        break;
    case kDrwPropLwMode:
        desc.SetShortTexts(yqLangText(u"PROP_LW_THIN"), yqLangText(u"PROP_LW_REAL"), yqLangText(u"PROP_LW_PIXEL"));
        break;
    case kDrwPropResolArc:
        for (int32_t n = kDrwArcResolutionMin; n <= kDrwArcResolutionMax; n *= 2)
            desc.AddItem(n);
        break;
    case kDrwPropResolText:
        for (int32_t n = kDrwTextResolutionMin; n <= kDrwTextResolutionMax; ++n)
            desc.AddItem(n);
        break;
    case kWndRowRulers:
    case kWndRowBlockPlace:
    case kWndRowBreakPoints:
    case kWndRowBreakPointNums:
    case kWndRowNeedleMode:
    case kDrwPropNeedleNewEnt:
        wndPropNoYes(desc);
        break;
    default:
        break;
    }
    return true;
}
