// ZvDbRect's property table: the rows of the property grid, the typed get and put, the texts
// and the undo restorer, one descriptor per property.
#include "engine/entities/ent_rect.h"

#include "engine/database/db_prop_table.h"
#include "engine/entities/ent_shared.h"

#include <array>

namespace {

// The choices are the corner numbers that MakeOutline counts from: 0 is the lower left, and the
// others follow clockwise, so 2 is the upper right. The put casts to unsigned, which turns -1 into
// 4294967295, so the setter meets a negative choice as one that is far too high.
constexpr std::array<int32_t, 4> kRectCornerItems{0, 1, 2, 3};

// Undone geometry is put back through the setter and the extents follow.
template <bool (ZvDbRect::*set)(double)>
void RectRestore(ZvDbRect& r, const DbPropValue& v)
{
    (r.*set)(dbReal(v));
    r.Update();
}

// Sides and radius limit each other; the undo group restores all three, in either order.
template <int32_t id>
void RectRestoreShape(ZvDbRect& r, const DbPropValue& v)
{
    // The id tells RestoreShape which of the three values comes back. Take a 10 by 10 rectangle of
    // radius 4 that was narrowed to width 4, where the radius can be at most 2. If the radius came
    // back first through a setter that limits it, it would stay at 2 although the old width
    // follows.
    r.RestoreShape(id, dbReal(v));
    r.Update();
}

// Shared by the four rows of cell counts and cell sizes. They stay in the property grid while the
// cell grid is off, but cannot be edited. The or keeps a lock that was set on the row before this
// call.
void RectGridRow(const ZvDbRect& r, ZvPropDesc& d)
{
    d.readOnly = d.readOnly || !r.HasGrid();
}

// The array size must follow the number of rows: one too many does not compile, and one too few
// leaves an empty descriptor at the end. A put answers whether the value was taken, so a row whose
// setter may refuse passes that answer on. Position, angle, sides and radius name a restorer
// because their undo must also refresh the extents. Direction, start corner and the grid's switch
// and counts are marked Silent; they change the order of the outline's points or the inner nodes,
// not the area covered.
constexpr std::array<DbProp<ZvDbRect>, 18> kRectProps{{
    {.key = u"PROP_RECT", .edit = kPropEditCaption},
    {.id = kRectPropX, .key = u"PROP_XCEN", .get = [](const ZvDbRect& r) -> DbPropValue { return r.Centre().x; },
     .put = [](ZvDbRect& r, const DbPropValue& v) { return r.SetCenterX(dbReal(v)); },
     .restore = RectRestore<&ZvDbRect::SetCenterX>},
    {.id = kRectPropY, .key = u"PROP_YCEN", .get = [](const ZvDbRect& r) -> DbPropValue { return r.Centre().y; },
     .put = [](ZvDbRect& r, const DbPropValue& v) { return r.SetCenterY(dbReal(v)); },
     .restore = RectRestore<&ZvDbRect::SetCenterY>},
    {.id = kRectPropW, .key = u"PROP_WIDTH", .get = [](const ZvDbRect& r) -> DbPropValue { return r.Width(); },
     .put = [](ZvDbRect& r, const DbPropValue& v) { return r.SetWidth(dbReal(v)); }, .restore = RectRestoreShape<kRectPropW>},
    {.id = kRectPropH, .key = u"PROP_HEIGHT", .get = [](const ZvDbRect& r) -> DbPropValue { return r.Height(); },
     .put = [](ZvDbRect& r, const DbPropValue& v) { return r.SetHeight(dbReal(v)); }, .restore = RectRestoreShape<kRectPropH>},
    // The angle is normalised and the radius brought into range: either put answers true.
    {.id = kRectPropAngle, .key = u"PROP_ANGLE", .get = [](const ZvDbRect& r) -> DbPropValue { return r.Angle(); },
     .put = [](ZvDbRect& r, const DbPropValue& v) { r.SetAngle(dbReal(v)); return true; }, .form = DbPropForm::Angle,
     .restore = RectRestore<&ZvDbRect::SetAngle>},
    {.id = kRectPropR, .key = u"PROP_RECT_RAD", .get = [](const ZvDbRect& r) -> DbPropValue { return r.Radius(); },
     .put = [](ZvDbRect& r, const DbPropValue& v) { r.SetRadius(dbReal(v)); return true; },
     .restore = RectRestoreShape<kRectPropR>},
    {.id = kRectPropChamfer, .key = u"PROP_RECT_CHAMFER", .edit = kPropEditChoice,
     .get = [](const ZvDbRect& r) -> DbPropValue { return r.IsChamfered(); },
     .put = [](ZvDbRect& r, const DbPropValue& v) { return r.SetChamfer(dbBool(v)); }, .shorts = DbPropShorts::NoYes},
    {.id = kRectPropDirCw, .key = u"PROP_CLOCKWISE", .edit = kPropEditChoice,
     .get = [](const ZvDbRect& r) -> DbPropValue { return r.IsClockwise(); },
     .put = [](ZvDbRect& r, const DbPropValue& v) { r.StoreClockwise(dbBool(v)); return true; },
     .shorts = DbPropShorts::NoYes, .undo = DbPropUndo::Silent},
    {.id = kRectPropStart, .key = u"PROP_RECT_START", .edit = kPropEditList,
     .get = [](const ZvDbRect& r) -> DbPropValue { return static_cast<int32_t>(r.StartCorner()); },
     .put = [](ZvDbRect& r, const DbPropValue& v) { return r.SetStartCorner(static_cast<uint32_t>(dbInt(v))); },
     .items = kRectCornerItems, .undo = DbPropUndo::Silent},
    {.id = kRectPropLen, .key = u"PROP_PERIM", .get = [](const ZvDbRect& r) -> DbPropValue { return r.GetPerimeter(); },
     .flags = kPropFlagReadOnly},
    {.id = kRectPropArea, .key = u"PROP_AREA", .get = [](const ZvDbRect& r) -> DbPropValue { return r.GetArea(); },
     .flags = kPropFlagReadOnly},
    // Only rounded corners have a resolution.
    {.id = kRectPropResol, .key = u"PROP_ENT_RESOL", .edit = kPropEditList,
     .get = [](const ZvDbRect& r) -> DbPropValue { return r.CurveResolution(); },
     .put = [](ZvDbRect& r, const DbPropValue& v) { return r.SetResolution(dbInt(v)); }, .items = kEntCurveResolutionsTo256,
     .row = [](const ZvDbRect& r, ZvPropDesc& d) {
         // MakeOutline uses the resolution for arcs alone: without a radius it gives four corner
         // points, and with chamfers eight points joined by straight sides. The negated comparison
         // also catches a radius that is no number, which a plain test for zero or less would let
         // through.
         if (!(r.Radius() > 0.0) || r.IsChamfered())
             d.unavailable = d.readOnly = true;
     }},
    {.id = kRectPropGrid, .key = u"PROP_RECT_GRID", .edit = kPropEditChoice,
     .get = [](const ZvDbRect& r) -> DbPropValue { return r.HasGrid(); },
     .put = [](ZvDbRect& r, const DbPropValue& v) { r.StoreGrid(dbBool(v)); return true; }, .shorts = DbPropShorts::NoYes,
     .undo = DbPropUndo::Silent},
    {.id = kRectPropGrnW, .key = u"PROP_RECT_GRNW", .get = [](const ZvDbRect& r) -> DbPropValue { return r.GridColumns(); },
     .put = [](ZvDbRect& r, const DbPropValue& v) { return r.StoreGridColumns(dbInt(v)); }, .row = RectGridRow,
     .undo = DbPropUndo::Silent},
    {.id = kRectPropGrnH, .key = u"PROP_RECT_GRNH", .get = [](const ZvDbRect& r) -> DbPropValue { return r.GridRows(); },
     .put = [](ZvDbRect& r, const DbPropValue& v) { return r.StoreGridRows(dbInt(v)); }, .row = RectGridRow,
     .undo = DbPropUndo::Silent},
    {.id = kRectPropGrdW, .key = u"PROP_RECT_GRDW", .get = [](const ZvDbRect& r) -> DbPropValue { return r.CellWidth(); },
     .put = [](ZvDbRect& r, const DbPropValue& v) { return r.SetCellWidth(dbReal(v)); }, .row = RectGridRow},
    {.id = kRectPropGrdH, .key = u"PROP_RECT_GRDH", .get = [](const ZvDbRect& r) -> DbPropValue { return r.CellHeight(); },
     .put = [](ZvDbRect& r, const DbPropValue& v) { return r.SetCellHeight(dbReal(v)); }, .row = RectGridRow},
}};

// One table serves all rectangles, so no row may keep anything of a single one; the rectangle at
// hand comes in as an argument of the row's functions.
const DbPropTable kRectTable{kRectProps};

} // namespace

const DbPropClass* ZvDbRect::PropClass() const
{
    // The table lives as long as the program. Callers may keep the pointer and must not free it.
    return &kRectTable;
}
