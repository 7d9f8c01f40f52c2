// The context menu's item builders: the grips of one selected line, arc or point, the vertices
// of a polyline or road plan, the selection, clip rectangles, the magnifier, markers, needles and
// the terrain model. A grip is hit when the click lies within the pick box of it, bounds included.
#include "engine/window/wnd_window.h"

#include "engine/annotations/ann_crect.h"
#include "engine/annotations/ann_rplan.h"
#include "engine/database/db_block.h"
#include "engine/database/db_block_table.h"
#include "engine/database/db_blockref.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_factory_codes.h"
#include "engine/database/db_grip.h"
#include "engine/database/db_needle_hooks.h"
#include "engine/database/db_selection.h"
#include "engine/entities/ent_arc.h"
#include "engine/entities/ent_edit.h"
#include "engine/entities/ent_line.h"
#include "engine/entities/ent_pline.h"
#include "engine/window/wnd_menu.h"
#include "engine/window/wnd_state.h"
#include "include/zorvik.h"

#include <array>
#include <cmath>

namespace {

// The grip and vertex menu's identifiers.
constexpr int32_t kMiPlineCurVertex = 32121;
// These values repeat those of wnd_menu_ids.h under other names, and the row handlers compare
// against that header, so a number changed here must change there too. wndMenuPlineRow takes the
// closed range 32121 to 32137.
constexpr int32_t kMiPlineInsBefore = 32122;
constexpr int32_t kMiPlineInsAfter = 32123;
constexpr int32_t kMiPlineContinue = 32124;
constexpr int32_t kMiPlineFirstVertex = 32125;
constexpr int32_t kMiPlineDelVertex = 32126;
constexpr int32_t kMiPlineFillet = 32127;
constexpr int32_t kMiPlineBulge = 32128;
constexpr int32_t kMiPlineReverse = 32129;
constexpr int32_t kMiPlineFix = 32131;
constexpr int32_t kMiPlineUnfix = 32132;
constexpr int32_t kMiPlineRadius = 32133;
constexpr int32_t kMiPlineRadiusAll = 32134;
constexpr int32_t kMiPlineUnclose = 32135;
constexpr int32_t kMiPlineClose = 32136;
constexpr int32_t kMiPlineFromFile = 32137;
constexpr int32_t kMiRPlanCurVertex = 32141;
constexpr int32_t kMiRPlanContinue = 32142;
constexpr int32_t kMiRPlanInsVertex = 32143;
constexpr int32_t kMiRPlanDelVertex = 32144;
constexpr int32_t kMiRPlanParams = 32146;
// wndMenuCurveRow takes the line rows as the range 32151 to 32157 and the arc rows as 32160 to
// 32163; a number outside both is not handled there.
constexpr int32_t kMiLineExtend = 32151;
constexpr int32_t kMiLineRotate = 32152;
constexpr int32_t kMiLineRot180 = 32153;
constexpr int32_t kMiLineRot90 = 32154;
constexpr int32_t kMiLineRot45 = 32155;
constexpr int32_t kMiLineContArc = 32156;
constexpr int32_t kMiLineContArc90 = 32157;
constexpr int32_t kMiArcReverse = 32160;
constexpr int32_t kMiArcInverse = 32161;
constexpr int32_t kMiArcContinue = 32162;
constexpr int32_t kMiArcRadius = 32163;
constexpr int32_t kMiPointPlace = 32170;
constexpr int32_t kMiTinTriangulate = 32180;
constexpr int32_t kMiTinDelTriangles = 32181;
constexpr int32_t kMiTinDelPoints = 32182;
constexpr int32_t kMiTinBoundClear = 32183;
constexpr int32_t kMiTinSave = 32184;
constexpr int32_t kMiEditBlock = 32191;
constexpr int32_t kMiEditShape = CAD_CMD_EDITSHAPE;
// From here the numbers lie past kWndMiLast, 32199, and so outside the grip and vertex menu's
// range.
constexpr int32_t kMiMarkerDelete = 32202;
constexpr int32_t kMiMarkerProps = 32203;
constexpr int32_t kMiClipDelete = 32204;
constexpr int32_t kMiClipCopy = 32205;
constexpr int32_t kMiClipBitmap = 32206;
constexpr int32_t kMiClipBitmaps = 32207;
constexpr int32_t kMiNeedlesOff = 32210;
constexpr int32_t kMiNeedlesOn = 32211;

// The menu's own grip numbers, which the row handlers read back from the drawing's targets. They
// stay the same whatever numbers a line or an arc gives its own grips.
constexpr int32_t kGripFirst = 0;
constexpr int32_t kGripMiddle = 1;
constexpr int32_t kGripLast = 2;

// Tests each axis by itself, so the hit area is a square reaching the aperture to every side. With
// an aperture of 5, a click 5 right and 5 above the grip hits, while one 5.1 to the right misses.
bool GripHit(const CGePoint& click, const CGePoint& grip, double aperture)
{
    return std::fabs(click.x - grip.x) <= aperture && std::fabs(click.y - grip.y) <= aperture;
}

// The first of the entity's start, middle and end grips under the click (0, 1, 2), given the
// entity's own numbers of those grips; -1 for none.
int32_t HitThreeGrips(const ZvDbEntity& entity, const CGePoint& click, double aperture,
                      const std::array<int32_t, 3>& own)
{
    // The order settles overlapping grips: on a line so short that all three lie under the click,
    // the start wins.
    for (int32_t n = kGripFirst; n <= kGripLast; ++n) {
        ZvGrip grip;
        if (entity.GetGrip(own[static_cast<size_t>(n)], grip) && GripHit(click, grip.position, aperture))
            return n;
    }
    return -1;
}

// Goes through the entity's block, so the entity must be in one. The line, arc, polyline and road
// plan builders test Block() first; the point and shape targets come from the block's selection.
ZvMenuTargets& Targets(ZvDbEntity& entity)
{
    return entity.Block()->Drawing().menuTargets;
}

// Records what was clicked for the handler that runs after a row is chosen. The identifier is kept
// instead of a pointer, and wndMenuCurveRow looks the entity up again by it and its type.
void SetGripTarget(ZvDbEntity& entity, int32_t grip)
{
    ZvMenuTargets& targets = Targets(entity);
    // Cleared first, so that a vertex or entity of an earlier menu does not stand beside the new
    // target.
    targets.Clear();
    targets.entity = entity.id;
    targets.grip = grip;
}

int32_t SelectedClipRectCount(const ZvDbBlock& block)
{
    int32_t count = 0;
    // Nodes without an entity are passed over.
    for (const ZvEntPtr* node = block.Selection().FirstNode(); node; node = node->NextNode())
        if (node->entity && node->entity->TypeCode() == kEntTypeClipRect)
            ++count;
    return count;
}

} // namespace

double ZvWindow::GripAperture() const
{
    // Turns the pick box from pixels into drawing units, which keeps the hit area the same on
    // screen at every zoom. A box of 10 at 0.5 units a pixel gives 5 units to each side of the
    // grip.
    return wndState().pickBoxSize * pixelSize;
}

bool ZvWindow::MenuLineGrips(const CGePoint& point, WndMenu& menu, ZvDbEntity& line)
{
    // A line outside a block counts as a miss. On a miss neither the menu nor the stored target is
    // touched.
    const int32_t grip = line.Block() ? HitThreeGrips(line, point, GripAperture(), {kLineGripStart, kLineGripMid, kLineGripEnd}) : -1;
    if (grip < 0)
        return false;
    SetGripTarget(line, grip);
    // WndMenuLineRow takes any grip but the start for the end when it continues an arc, so those
    // rows must not be offered at the middle.
    const bool atEnd = grip != kGripMiddle;
    menu.Add(kMiLineRotate, u"LMI_ROTATE");
    if (atEnd)
        menu.Add(kMiLineExtend, u"LMI_EXTEND");
    menu.Separator();
    menu.Add(kMiLineRot180, u"LMI_ROT180");
    menu.Add(kMiLineRot90, u"LMI_ROT90");
    menu.Add(kMiLineRot45, u"LMI_ROT45");
    if (atEnd) {
        menu.Separator();
        menu.Add(kMiLineContArc, u"LMI_CONTARC");
        menu.Add(kMiLineContArc90, u"LMI_CONTARC90");
    }
    return true;
}

bool ZvWindow::MenuArcGrips(const CGePoint& point, WndMenu& menu, ZvDbEntity& arc)
{
    const int32_t grip = arc.Block() ? HitThreeGrips(arc, point, GripAperture(), {kArcGripStart, kArcGripMiddle, kArcGripEnd}) : -1;
    if (grip < 0)
        return false;
    // wndMenuCurveRow reads this target when a row is chosen, and the grip decides from which end
    // the arc is continued.
    SetGripTarget(arc, grip);
    menu.Add(kMiArcReverse, u"LMI_REVERSE");
    menu.Add(kMiArcInverse, u"LMI_INVERSE");
    menu.Separator();
    // The continuation needs an end: WndMenuArcRow treats every grip other than 0 as the arc's end
    // point, so the middle grip gets the radius row instead.
    if (grip == kGripMiddle)
        menu.Add(kMiArcRadius, u"LMI_ARCRAD");
    else
        menu.Add(kMiArcContinue, u"LMI_CONTINUE");
    return true;
}

bool ZvWindow::MenuPointGrip(const CGePoint& point, WndMenu& menu)
{
    if (!block)
        return false;
    const double aperture = GripAperture();
    ZvDbEntity* hit = nullptr;
    // Only selected points are tried, and the walk stops at the first one hit, so of two points
    // under the click the earlier in the selection is taken.
    for (const ZvEntPtr* node = block->Selection().FirstNode(); node && !hit; node = node->NextNode()) {
        ZvDbEntity* entity = node->entity;
        if (!entity || entity->TypeCode() != kEntTypePoint)
            continue;
        ZvGrip grip;
        if (entity->GetGrip(0, grip) && GripHit(point, grip.position, aperture))
            hit = entity;
    }
    if (!hit)
        return false;
    SetGripTarget(*hit, kGripFirst);
    menu.Add(kMiPointPlace, u"LMI_BPLACE");
    return true;
}

bool ZvWindow::MenuPlineVertex(const CGePoint& point, WndMenu& menu, ZvDbPolyline& pline)
{
    if (!pline.Block())
        return false;
    const double aperture = GripAperture();
    int32_t index = -1;
    // The lowest index wins where several vertices lie under the click.
    for (int32_t i = 0; i < pline.VertexCount(); ++i)
        if (GripHit(point, pline.Vertex(i)->point, aperture)) {
            index = i;
            break;
        }
    if (index < 0)
        return false;
    const ZvVertex& vertex = *pline.Vertex(index);
    ZvMenuTargets& targets = Targets(pline);
    targets.Clear();
    // A polyline goes into its own pair of fields, not into entity and grip, because
    // wndMenuPlineRow finds the vertex from them. The index holds only while the vertex list stays
    // as it is now.
    targets.pline = pline.id;
    targets.plineVertex = index;

    if (LinkedPropWindow()) {
        menu.Add(kMiPlineCurVertex, u"LMI_CURVER");
        menu.Separator();
    }
    // The meaning of a vertex's value depends on the fit: a bulge, a corner radius or the fixed
    // state. wndMenuPlineRow tests the fit again before it runs these rows, so a row added under
    // another fit would do nothing.
    switch (pline.Fit()) {
    case kPlineFitBulge:
        menu.Add(kMiPlineBulge, u"LMI_BULGE");
        if (pline.HasStraightSegmentsAt(vertex))
            menu.Add(kMiPlineFillet, u"LMI_FILLET");
        menu.Separator();
        break;
    case kPlineFitRound:
        menu.Add(kMiPlineRadius, u"LMI_RADIUS");
        menu.Add(kMiPlineRadiusAll, u"LMI_RADIUSALL");
        menu.Separator();
        break;
    case kPlineFitLinQuad:
        // A vertex is fixed while its value is 0, as the vertex-fix property reads it.
        if (vertex.value != 0.0)
            menu.Add(kMiPlineFix, u"LMI_FIXVER");
        else
            menu.Add(kMiPlineUnfix, u"LMI_UNFIXVER");
        menu.Separator();
        break;
    default:
        break;
    }
    // Deleting must leave at least two vertices, so the row needs three or more, the same bound
    // that wndMenuPlineRow checks.
    if (pline.VertexCount() > 2)
        menu.Add(kMiPlineDelVertex, u"LMI_DELVER");
    menu.Add(kMiPlineInsBefore, u"LMI_INSVER1");
    menu.Add(kMiPlineInsAfter, u"LMI_INSVER2");
    menu.Separator();
    menu.Add(kMiPlineFromFile, u"LMI_FROMFILE");
    const bool first = index == 0;
    // An open polyline is continued or closed from its ends only: with 5 vertices, at index 0 or
    // 4. Continuing from index 0 works because WndMenuContinue reverses the polyline first, which
    // puts the clicked end last.
    if (!pline.IsPlineClosed()) {
        if (first || index == pline.VertexCount() - 1) {
            menu.Add(kMiPlineContinue, u"LMI_CONTINUE");
            menu.Separator();
            menu.Add(kMiPlineClose, u"LMI_CLOSE");
        }
    } else {
        menu.Separator();
        menu.Add(kMiPlineUnclose, u"LMI_UNCLOSE");
        // The first vertex is the start already, and wndMenuPlineRow ignores the request for it.
        if (!first)
            menu.Add(kMiPlineFirstVertex, u"LMI_FIRSTVER");
    }
    menu.Separator();
    menu.Add(kMiPlineReverse, u"LMI_REVERS");
    return true;
}

bool ZvWindow::MenuRPlanVertex(const CGePoint& point, WndMenu& menu, ZvDbRPlan& plan)
{
    if (!plan.Block())
        return false;
    const double aperture = GripAperture();
    int32_t index = 0;
    const ZvRPlanRec* hit = nullptr;
    // The index advances together with the record, so at a hit it is that vertex's number, counted
    // from 0.
    for (const ZvRPlanRec* v = plan.FirstVertex(); v; v = v->NextRec(), ++index)
        if (GripHit(point, v->point, aperture)) {
            hit = v;
            break;
        }
    // Only a reference is taken here; the targets are cleared after a vertex or a straight is hit,
    // so a miss leaves them as they were.
    ZvMenuTargets& targets = Targets(plan);
    if (hit) {
        targets.Clear();
        targets.rplan = plan.id;
        targets.rplanVertex = index;
        menu.Add(kMiRPlanParams, u"LMI_RPVERPRM");
        if (LinkedPropWindow())
            menu.Add(kMiRPlanCurVertex, u"LMI_CURVER");
        menu.Separator();
        // Unlike an open polyline, a road plan is offered its continuation at the last vertex
        // only.
        if (hit == plan.LastVertex())
            menu.Add(kMiRPlanContinue, u"LMI_CONTINUE");
        menu.Add(kMiRPlanDelVertex, u"LMI_DELVER");
        return true;
    }
    CGePoint start;
    // With no vertex under the click, a straight there is looked for, to insert a vertex into it.
    // Vertices go first, since a click on a vertex may also lie on a straight.
    const ZvRPlanRec* straight = plan.FindStraightAt(point, aperture, start);
    if (!straight)
        return false;
    // Counts the records before the one found, which gives its index: the third record gives 2.
    int32_t first = 0;
    for (const ZvRPlanRec* v = plan.FirstVertex(); v && v != straight; v = v->NextRec())
        ++first;
    targets.Clear();
    targets.rplan = plan.id;
    targets.rplanVertex = first;
    // The click itself is kept with the straight's index, and the flag tells this target from a
    // clicked vertex.
    targets.segmentPoint = point;
    targets.hasSegmentPoint = true;
    menu.Add(kMiRPlanInsVertex, u"LMI_INSVER");
    return true;
}

void ZvWindow::MenuTin(WndMenu& menu)
{
    menu.Add(kMiTinTriangulate, u"LMI_TIN_TRANG");
    menu.Separator();
    menu.Add(kMiTinDelTriangles, u"CMD_TIN_DELTR");
    menu.Add(kMiTinDelPoints, u"CMD_TIN_DELPT");
    menu.Separator();
    menu.Add(kMiTinBoundClear, u"CMD_TIN_BNDCLR");
    menu.Add(kMiTinSave, u"CMD_TIN_BNDSAVE");
}

void ZvWindow::MenuSelection(WndMenu& menu)
{
    if (!block)
        return;
    ZvDbDrawing& drawing = block->Drawing();
    if (dbHasNeedlePlan(drawing)) {
        menu.Add(CAD_CMD_NDL, u"CMD_NDLSET", needle.mode ? kMfChecked : 0);
        menu.Separator();
    }
    menu.Add(CAD_CMD_RESET, u"LMI_UNSELALL");
    menu.Separator();
    menu.Add(CAD_CMD_COPY, u"LMI_COPY");
    menu.Add(CAD_CMD_CBCOPY, u"LMI_CBCOPY");
    menu.Add(CAD_CMD_MOVE, u"LMI_MOVE");
    menu.Add(CAD_CMD_ROTATE, u"LMI_ROTATE");
    menu.Add(CAD_CMD_SCALE, u"LMI_SCALE");
    menu.Add(CAD_CMD_MIRROR, u"LMI_MIRROR");
    menu.Add(CAD_CMD_EXPLODE, u"LMI_EXPLODE");
    menu.Add(CAD_CMD_SPLIT, u"LMI_SPLIT");
    menu.Add(CAD_CMD_JOIN, u"LMI_JOIN");
    // Stays null for an empty or multiple selection, so the rows that need exactly one entity test
    // this pointer alone.
    ZvDbEntity* single = nullptr;
    if (block->CountSelectedEntities() == 1)
        if (const ZvEntPtr* node = block->Selection().FirstNode())
            single = node->entity;
    // The entities that offset takes: lines, polylines, circles, arcs, construction lines,
    // ellipses and rectangles.
    if (single && editIsEdgeType(*single))
        menu.Add(CAD_CMD_OFFSET, u"LMI_OFFSET");
    menu.Add(CAD_CMD_ALIGN, u"LMI_ALIGN");
    menu.Separator();
    menu.Add(CAD_CMD_ERASE, u"LMI_ERASE");
    // The order of these cases matters: a single block reference comes before the shown block, so
    // it gets its edit row even there, while a single shape gets its own only when no block is
    // shown.
    if (single && single->TypeCode() == kEntTypeBlockRef) {
        // Runs while the menu is being built, before any row is chosen. The type code tested above
        // is what makes the cast valid.
        drawing.Blocks().SetCurrent(static_cast<ZvDbBlockRef*>(single)->RefBlock());
        menu.Add(kMiEditBlock, u"LMI_EDITBLOCK");
    } else if (IsBlockShown()) {
        menu.Add(CAD_CMD_BASEPOINT, u"LMI_BLOCKBASE");
    } else if (single && single->TypeCode() == kEntTypeShape) {
        // The shape is stored as the target by its identifier; the grip number is just 0, as no
        // grip was clicked.
        SetGripTarget(*single, kGripFirst);
        menu.Add(kMiEditShape, u"LMI_EDITSHAPE");
    } else {
        menu.Add(CAD_CMD_CREBLOCK, u"LMI_CREBLOCK");
        if (annSelectionIsCurvesOnly(*block))
            menu.Add(CAD_CMD_SHAPE, u"LMI_CRESHAPE");
    }
}

void ZvWindow::MenuClipRects(WndMenu& menu)
{
    // Without a block the count is 0, which leads to the general clip rectangle rows.
    const int32_t selected = block ? SelectedClipRectCount(*block) : 0;
    if (selected > 0) {
        // Copying and the bitmap row are offered for exactly one rectangle; deleting, moving and
        // rotating for any number of them.
        if (selected == 1) {
            menu.Add(kMiClipCopy, u"LMI_CLRECT_CBCOPY");
            menu.Add(kMiClipBitmap, u"LMI_CLRECT_BITMAP");
            menu.Separator();
        }
        menu.Add(kMiClipDelete, u"LMI_CLRECT_DEL");
        menu.Add(CAD_CMD_MOVE, u"LMI_CLRECT_MOVE");
        menu.Add(CAD_CMD_ROTATE, u"LMI_CLRECT_ROTATE");
    } else {
        menu.Add(CAD_CMD_CLIPRECTS, u"LMI_CLRECTS");
        menu.Separator();
        menu.Add(kMiClipBitmaps, u"LMI_CLRECT_BITMAPS");
    }
    menu.Separator();
    menu.Add(CAD_CMD_ZOOM_EXT, u"LMI_ZOOMEXT");
    menu.Add(CAD_CMD_ZOOM_WIN, u"LMI_ZOOMWIN");
    // Greyed while the view history is empty.
    menu.Add(CAD_CMD_ZOOM_PREV, u"LMI_ZOOMPREV", historyCount == 0 ? kMfGrayed : 0);
}

void ZvWindow::MenuMagnifier(WndMenu& menu)
{
    // The order is binding: a key's position is both its offset from CAD_CMD_MAGZOOM4 and the
    // value compared with the magnifier's zoomIndex. The third key, for zoom 8, has position 2,
    // starts CAD_CMD_MAGZOOM4 + 2 and is checked while zoomIndex is 2. A key added or moved needs
    // the command numbers to follow.
    static constexpr std::u16string_view kZoomKeys[] = {u"LMI_MAG_ZOOM4",  u"LMI_MAG_ZOOM6",  u"LMI_MAG_ZOOM8",
                                                        u"LMI_MAG_ZOOM10", u"LMI_MAG_ZOOM12", u"LMI_MAG_ZOOM14"};
    menu.Add(CAD_CMD_MAGPRM, u"LMI_MAG_PRM");
    menu.Separator();
    int32_t index = 0;
    for (const std::u16string_view key : kZoomKeys) {
        menu.Add(CAD_CMD_MAGZOOM4 + index, key, index == magnifier.zoomIndex ? kMfChecked : 0);
        ++index;
    }
    menu.Separator();
    menu.Add(CAD_CMD_MAGOFF, u"LMI_MAG_OFF");
}

void ZvWindow::MenuMarker(WndMenu& menu)
{
    menu.Add(kMiMarkerProps, u"LMI_MARK_PRM");
    menu.Separator();
    menu.Add(kMiMarkerDelete, u"LMI_MARK_DEL");
}

void ZvWindow::MenuNeedles(WndMenu& menu)
{
    // The needle plan's rows and their mirror switch join with the needle subsystem; until then
    // the mirror item is not offered.
    menu.Add(kMiNeedlesOn, u"LMI_SETNDLON");
    menu.Separator();
    menu.Add(kMiNeedlesOff, u"LMI_SETNDLOFF");
}
