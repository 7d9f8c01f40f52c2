// ZvWindow::PaintPointEntity: a point with its style's block or label, then its symbol.
#include "engine/window/wnd_window.h"

#include "engine/base/yqlist.h"
#include "engine/database/db_block.h"
#include "engine/database/db_pntstyle.h"
#include "engine/entities/ent_point.h"
#include "engine/geometry/ge_regen.h"
#include "engine/geometry/ge_transform.h"
#include "engine/window/wnd_draw.h"
#include "engine/window/wnd_painters.h"
#include "engine/window/wnd_state.h"

#include <algorithm>

namespace {

// Marks a point style's block as being painted for the life of the scope; false when it already
// is (the block holds, directly or through references, points of its own style).
class StyleBlockScope {
public:
    StyleBlockScope(WndPaintState& paint, const ZvDbPntStyle& style) : list(paint.styleBlocks)
    {
        // Styles are compared by address. A style already in the list is not pushed again, and the
        // destructor then leaves the outer scope's entry alone.
        entered = std::find(list.begin(), list.end(), &style) == list.end();
        if (entered)
            list.push_back(&style);
    }
    ~StyleBlockScope()
    {
        // Removes the last entry, which is this scope's own as long as scopes end in the reverse
        // order of their start, as nested locals do.
        if (entered)
            list.pop_back();
    }
    StyleBlockScope(const StyleBlockScope&) = delete;
    StyleBlockScope& operator=(const StyleBlockScope&) = delete;
    bool Entered() const { return entered; }

private:
    std::vector<const ZvDbPntStyle*>& list;
    bool entered = false;
};

} // namespace

// Draws the style's block first, then its label, then the symbol on top. Block entities go through
// PaintEntity, which can lead back here for points inside the block; the style scope and the paint
// budget together end that recursion.
void ZvWindow::PaintPointEntity(ZvDbPoint& point, WndCanvas& canvas, int32_t mode, const CGeXform* xform)
{
    CGePoint at = point.Position();
    geXformPoint(at, xform);
    int32_t symbol = point.PointMode();
    double size = point.PointSize();
    if (const ZvDbPntStyle* style = point.Style()) {
        const ZvDbBlock* styleBlock = style->Block();
        // Past the paint's budget a chain of styles drawing one another's blocks ends here.
        if ((style->flags & kPStyleFlagBlock) != 0 && styleBlock && !wndPaintBudgetSpent(*this)) {
            const StyleBlockScope scope(paint, *style);
            if (scope.Entered()) {
                // Maps the block's base point onto the point's position, then through the outer
                // transform. The untransformed position is passed because xform is handed over
                // too; passing the already moved point would apply it twice. With base (0, 0),
                // position (10, 5), scale 2 and angle 0, block point (1, 1) lands at (12, 7)
                // before xform.
                CGeXform link = CGeXform::Make(styleBlock->BasePoint(), point.Position(), style->blockScale,
                                               style->blockScale, point.BlockAngle(), xform);
                // The style's block is not a reference itself, so its entities keep the enclosing
                // block reference, or none at the top level.
                link.blockRef = xform ? xform->blockRef : nullptr;
                // The budget is asked again before each entity, since painting the one before may
                // have used it up.
                for (CYqObject* item = styleBlock->Entities().First(); item && !wndPaintBudgetSpent(*this);
                     item = item->Next()) {
                    auto& entity = static_cast<ZvDbEntity&>(*item);
                    if (wndNestedEntityShown(entity, showHidden))
                        PaintEntity(canvas, entity, mode, &link);
                }
            }
        }
        if ((style->flags & kPStyleFlagTextStyle) != 0) {
            CYqList items;
            // The label's items are made with the transform already applied and live only until
            // the end of this block.
            point.Regen(items, xform, {.target = nullptr, .step = paint.step});
            StrokeItems(items, canvas, nullptr, mode, paint.selected);
        }
        // With a style, its symbol and size replace the point's own, whether or not a block or
        // label was drawn.
        symbol = style->pointMode;
        size = style->pointSize;
    }
    wndDrawPoint(*this, canvas, at, symbol, size);
}

void wndJoinPointPainter()
{
    wndRegisterTypePainter(kEntTypePoint, {[](ZvWindow& window, WndCanvas& canvas, ZvDbEntity& entity, int32_t mode,
                                              const CGeXform* xform) {
                                               auto* point = dynamic_cast<ZvDbPoint*>(&entity);
                                               if (!point)
                                                   return false;
                                               window.PaintPointEntity(*point, canvas, mode, xform);
                                               return true;
                                           },
                                           {}});
}
