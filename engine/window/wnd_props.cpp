// The property window's link: the texts of the drawing rows and of the selected entities (merged
// over the selection), and the edits typed into them, each one undo group of the drawing.
#include "engine/base/yqformat.h"
#include "engine/database/db_block.h"
#include "engine/database/db_consts.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_drawing_props.h"
#include "engine/database/db_entity.h"
#include "engine/database/db_format.h"
#include "engine/database/db_selection.h"
#include "engine/database/db_table.h"
#include "engine/database/db_undo.h"
#include "engine/window/wnd_hooks.h"
#include "engine/window/wnd_props_rows.h"
#include "engine/window/wnd_window.h"

#include <array>
#include <charconv>
#include <climits>
#include <cmath>
#include <string>

namespace {

std::u16string wndPropInt(int64_t value)
{
    std::array<char, 24> digits{};
    const auto result = std::to_chars(digits.data(), digits.data() + digits.size(), value);
    return std::u16string(digits.data(), result.ptr);
}

std::u16string wndPropLength(const ZvDbDrawing& drawing, double x)
{
    std::u16string text;
    drawing.FormatLength(text, x);
    return text;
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

// The position of the colour in the drawing's colour list, or -1.
int64_t wndPropColourIndex(const ZvDbDrawing& drawing, uint32_t value)
{
    size_t index = 0;
    return drawing.FindUsedColor(value, index) ? static_cast<int64_t>(index) : -1;
}

// A typed position of the colour list makes that colour the field's value; a position outside
// the list, or the colour already there, changes nothing.
void wndPropSetColourIndex(const ZvDbDrawing& drawing, std::u16string_view text, uint32_t& field)
{
    int32_t index = 0;
    if (!wndPropWhole(text, index) || index < 0 || static_cast<size_t>(index) >= drawing.UsedColors().size())
        return;
    field = drawing.UsedColors()[static_cast<size_t>(index)];
}

uint16_t wndPropTableKind(int32_t propId)
{
    switch (propId) {
    case kDrwPropLayer:
        return kDbKindLayer;
    case kDrwPropLinetype:
        return kDbKindLinetype;
    case kDrwPropTextStyle:
        return kDbKindTextStyle;
    case kDrwPropDimStyle:
        return kDbKindDimStyle;
    case kDrwPropPntStyle:
        return kDbKindPntStyle;
    case kDrwPropFilling:
        return kDbKindFilling;
    default:
        return 0;
    }
}

bool wndPropIsArcResolution(int32_t value)
{
    for (int32_t n = kDrwArcResolutionMin; n <= kDrwArcResolutionMax; n *= 2)
        if (n == value)
            return true;
    return false;
}

// The text of one entity for the identifier: its general rows first, then its class's rows.
bool wndPropEntityText(const ZvDbEntity& entity, int32_t propId, std::u16string& out)
{
    return entity.GetGeneralRowText(propId, out) || entity.GetPropText(propId, out);
}

bool wndPropMatches(const ZvDbEntity& entity, int32_t typeFilter)
{
    return typeFilter == kWndPropAllTypes || entity.TypeCode() == typeFilter;
}

} // namespace

void ZvWindow::LinkPropWindow(ZvPropWnd* linked)
{
    propWnd = linked;
    if (linked)
        if (const auto refresh = wndHooks().refreshPropWindow)
            refresh(*this, block != nullptr);
}

bool ZvWindow::PropRowGetText(int32_t propId, int32_t typeFilter, std::u16string& out) const
{
    if (!block)
        return false;
    if (typeFilter != 0) {
        bool found = false;
        std::u16string text;
        for (const ZvEntPtr* node = block->Selection().FirstNode(); node; node = node->NextNode()) {
            const ZvDbEntity& entity = *node->entity;
            if (!wndPropMatches(entity, typeFilter))
                continue;
            text.clear();
            if (!wndPropEntityText(entity, propId, text))
                continue;
            if (!found) {
                out = text;
                found = true;
            } else if (text != out) {
                out = kWndPropVaries;
                break;
            }
        }
        return found;
    }

    ZvDbDrawing& drawing = block->Drawing();
    const CGeRect& v = visible;
    switch (propId) {
    case kWndRowPixelSize:
        out = yqFormatReal(pixelSize, 5, true, false, u'f', u'.');
        return true;
    case kWndRowViewLeft:
        out = wndPropLength(drawing, v.left);
        return true;
    case kWndRowViewBottom:
        out = wndPropLength(drawing, v.bottom);
        return true;
    case kWndRowViewRight:
        out = wndPropLength(drawing, v.right);
        return true;
    case kWndRowViewTop:
        out = wndPropLength(drawing, v.top);
        return true;
    case kWndRowCentreX:
        out = wndPropLength(drawing, (v.left + v.right) / 2.0);
        return true;
    case kWndRowCentreY:
        out = wndPropLength(drawing, (v.bottom + v.top) / 2.0);
        return true;
    case kWndRowViewWidth:
        out = wndPropLength(drawing, v.right - v.left);
        return true;
    case kWndRowViewHeight:
        out = wndPropLength(drawing, v.top - v.bottom);
        return true;
    case kWndRowRulers:
        out = wndPropInt(rulers ? 1 : 0);
        return true;
    case kWndRowBlockName:
        out = block->GetDisplayName();
        return true;
    case kWndRowBreakPoints:
        out = wndPropInt(BreakPoints() ? 1 : 0);
        return true;
    case kWndRowBreakPointNums:
        out = wndPropInt(BreakPointNums() ? 1 : 0);
        return true;
    case kWndRowClientSize:
        out = wndPropInt(viewWidth) + u" x " + wndPropInt(viewHeight);
        return true;
    case kWndRowPaintTime:
        out = wndPropInt(paintDuration);
        return true;
    case kWndRowNeedleMode:
        out = wndPropInt(needle.mode ? 1 : 0);
        return true;
    case kDrwPropFileName: {
        const std::u16string& path = drawing.FileName();
        const size_t slash = path.find_last_of(u"\\/");
        out = slash == std::u16string::npos ? path : path.substr(slash + 1);
        return true;
    }
    case kDrwPropLayer:
    case kDrwPropLinetype:
    case kDrwPropTextStyle:
    case kDrwPropDimStyle:
    case kDrwPropPntStyle:
    case kDrwPropFilling: {
        const ZvDbTableRecord* current = drawing.TableOf(wndPropTableKind(propId))->CurrentRecord();
        out = wndPropInt(current ? current->Serial() : -1);
        return true;
    }
    case kDrwPropLtScale:
        out = wndPropLength(drawing, drawing.LtScale());
        return true;
    case kDrwPropLwMode:
        out = wndPropInt(drawing.LwMode());
        return true;
    case kDrwPropLwScale:
        out = wndPropLength(drawing, drawing.LwScale());
        return true;
    case kDrwPropLineweight:
        out.clear();
        drawing.FormatLineweight(out, drawing.Lineweight());
        return true;
    case kDrwPropLwDefault:
        out = wndPropLength(drawing, drawing.LwDefault() / 1000.0);
        return true;
    case kDrwPropColor:
        out = wndPropInt(wndPropColourIndex(drawing, drawing.color));
        return true;
    case kDrwPropFillColor:
        out = wndPropInt(wndPropColourIndex(drawing, drawing.fillColor));
        return true;
    case kDrwPropResolArc:
        out = wndPropInt(drawing.settings.arcResolution);
        return true;
    case kDrwPropResolSpline:
        out = wndPropInt(drawing.settings.splineResolution);
        return true;
    case kDrwPropResolText:
        out = wndPropInt(drawing.settings.textResolution);
        return true;
    case kDrwPropNeedleNewEnt:
        out = wndPropInt(drawing.needleDataForNew ? 1 : 0);
        return true;
    case kWndRowBaseX:
        out = wndPropLength(drawing, block->BasePoint().x);
        return true;
    case kWndRowBaseY:
        out = wndPropLength(drawing, block->BasePoint().y);
        return true;
    case kWndRowEntityCount:
        out = wndPropInt(block->CountLiveEntities());
        return true;
    case kWndRowBlockPlace:
        out = wndPropInt(block->placement ? 1 : 0);
        return true;
    case kWndRowExtXMin:
        out = wndPropLength(drawing, block->extents.left);
        return true;
    case kWndRowExtYMin:
        out = wndPropLength(drawing, block->extents.bottom);
        return true;
    case kWndRowExtXMax:
        out = wndPropLength(drawing, block->extents.right) + u"  (+" +
              wndPropLength(drawing, block->extents.right - block->extents.left) + u")";
        return true;
    case kWndRowExtYMax:
        out = wndPropLength(drawing, block->extents.top) + u"  (+" +
              wndPropLength(drawing, block->extents.top - block->extents.bottom) + u")";
        return true;
    default:
        return false;
    }
}

bool ZvWindow::PropRowSetText(std::u16string_view text, int32_t typeFilter, int32_t propId)
{
    if (!block)
        return false;
    ZvDbDrawing& drawing = block->Drawing();
    const DbUndoGroup group(drawing.UndoManager());

    if (typeFilter != 0) {
        const CYqList& records = drawing.UndoManager().Records();
        bool changed = false;
        std::u16string before;
        std::u16string after;
        for (const ZvEntPtr* node = block->Selection().FirstNode(); node; node = node->NextNode()) {
            ZvDbEntity& entity = *node->entity;
            if (!wndPropMatches(entity, typeFilter))
                continue;
            before.clear();
            after.clear();
            const bool known = wndPropEntityText(entity, propId, before);
            const size_t recorded = records.Count();
            if (!entity.PutPropTextAll(propId, text))
                continue;
            // A value changed when its text did, or when the change left an undo record (a
            // text may show fewer digits than the value holds).
            if (records.Count() != recorded || (known && wndPropEntityText(entity, propId, after) && after != before))
                changed = true;
        }
        ZvDbSelection& selection = block->Selection();
        if (selection.GripCount() > 0)
            selection.UpdateGrips(selection.WholeMode());
        return changed;
    }

    const double number = wndPropNumber(text);
    int32_t whole = 0;
    const bool isWhole = wndPropWhole(text, whole);
    const CGeRect& v = visible;
    switch (propId) {
    case kWndRowPixelSize:
        SetPixelSize(number);
        return true;
    case kWndRowCentreX:
        PanToCentre({number, (v.bottom + v.top) / 2.0});
        return true;
    case kWndRowCentreY:
        PanToCentre({(v.left + v.right) / 2.0, number});
        return true;
    case kWndRowViewWidth:
        SetViewWidth(number);
        return true;
    case kWndRowViewHeight:
        SetViewHeight(number);
        return true;
    case kWndRowRulers:
        SetRulers(isWhole && whole != 0);
        return true;
    case kWndRowBreakPoints:
        SetBreakPoints(isWhole && whole != 0);
        return true;
    case kWndRowBreakPointNums:
        SetBreakPointNums(isWhole && whole != 0);
        return true;
    case kWndRowNeedleMode:
        needle.mode = isWhole && whole != 0;
        return true;
    case kDrwPropLayer:
    case kDrwPropLinetype:
    case kDrwPropTextStyle:
    case kDrwPropDimStyle:
    case kDrwPropPntStyle:
    case kDrwPropFilling: {
        ZvDbSymbolTable& table = *drawing.TableOf(wndPropTableKind(propId));
        for (ZvDbTableRecord* r = table.FirstRecord(); r && isWhole; r = r->NextRecord())
            if (r->Serial() == whole && !r->IsDeleted()) {
                table.SetCurrent(r);
                break;
            }
        return true;
    }
    case kDrwPropLtScale:
        drawing.SetLtScale(number);
        return true;
    case kDrwPropLwMode:
        if (isWhole && drawing.SetLwMode(whole))
            SetLwMode(whole);
        return true;
    case kDrwPropLwScale:
        if (drawing.SetLwScale(number))
            SetLwScale(number);
        return true;
    case kDrwPropLineweight: {
        int32_t weight = 0;
        if (dbParseLineweight(text, weight))
            drawing.SetLineweight(weight);
        return true;
    }
    case kDrwPropLwDefault:
        // The drawing keeps 0 to 32,500 and refuses the rest, as it does on reading.
        if (number > 0.0 && number <= 32.75)
            drawing.SetLwDefault(static_cast<int32_t>(std::trunc(number * 1000.0 + 0.5)));
        return true;
    case kDrwPropColor:
        wndPropSetColourIndex(drawing, text, drawing.color);
        return true;
    case kDrwPropFillColor:
        wndPropSetColourIndex(drawing, text, drawing.fillColor);
        return true;
    case kDrwPropResolArc:
        if (isWhole && wndPropIsArcResolution(whole))
            drawing.settings.arcResolution = whole;
        return true;
    case kDrwPropResolSpline:
        if (isWhole && whole >= kDrwSplineResolutionMin && whole <= kDrwSplineResolutionMax)
            drawing.settings.splineResolution = whole;
        return true;
    case kDrwPropResolText:
        if (isWhole && whole >= kDrwTextResolutionMin && whole <= kDrwTextResolutionMax)
            drawing.settings.textResolution = whole;
        return true;
    case kDrwPropNeedleNewEnt:
        drawing.needleDataForNew = isWhole && whole != 0;
        return true;
    case kWndRowBaseX:
        if (std::isfinite(number))
            block->SetBasePoint({number, block->BasePoint().y});
        return true;
    case kWndRowBaseY:
        if (std::isfinite(number))
            block->SetBasePoint({block->BasePoint().x, number});
        return true;
    case kWndRowBlockPlace:
        block->placement = isWhole && whole != 0;
        return true;
    default:
        return false;
    }
}
