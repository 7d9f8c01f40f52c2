// The emulator's start, stop, heads built from a block and the frames painted on the canvas.
#include "engine/features/emu_run.h"

#include "engine/base/yqanswer.h"
#include "engine/base/yqlang.h"
#include "engine/database/db_block.h"
#include "engine/database/db_blockref.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_entity.h"
#include "engine/database/db_entity_consts.h"
#include "engine/database/db_factory_codes.h"
#include "engine/database/db_filling.h"
#include "engine/database/db_layer.h"
#include "engine/entities/ent_point.h"
#include "engine/entities/ent_text.h"
#include "engine/entities/ent_textwin.h"
#include "engine/features/emu_path.h"
#include "engine/features/emu_settings.h"
#include "engine/features/ndl_plan.h"
#include "engine/features/ndl_window.h"
#include "engine/geometry/ge_distance.h"
#include "engine/geometry/ge_hatch.h"
#include "engine/geometry/ge_itempline.h"
#include "engine/geometry/ge_pointlist.h"
#include "engine/geometry/ge_regen.h"
#include "engine/geometry/ge_transform.h"
#include "engine/window/wnd_canvas.h"
#include "engine/window/wnd_draw.h"
#include "engine/window/wnd_entpen.h"
#include "engine/window/wnd_hooks.h"
#include "engine/window/wnd_platform.h"
#include "engine/window/wnd_window.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <memory>
#include <numbers>
#include <span>
#include <vector>

namespace {

// Runs the emulator on a window: starting it saves the window's state, builds the heads' paths
// from the block and asks for a redraw, and each painted frame advances the heads by the elapsed
// time and asks for the next. Without a needle plan one pen head follows every entity; with one,
// each needle gets a head that follows the same entities through its own needle records. The
// EmuRun held by the window carries heads, view and clock between frames. Its visible area and
// pixel size must be set before the heads are built, and stopping puts the saved state back.
constexpr double kViewMargin = 0.05;
constexpr double kStartMarkPart = 0.02;
constexpr int32_t kArcResolution = 32;
constexpr int32_t kSplineResolution = 15;
constexpr int32_t kTextResolution = 3;

// An entity without a layer counts as printable.
bool Emulated(const ZvDbEntity& e)
{
    if (e.IsDeleted() || !e.IsVisible())
        return false;
    return !e.Layer() || e.Layer()->IsPrintable();
}

// Where a head's path stood before a block reference added to it.
struct EmuHeadMark {
    // Only what adding to a path changes is kept; the start and the place in the plan stay as they
    // are. A count is enough for the elements, since paths only grow at their end.
    size_t elements;
    double travelled;
    CGePoint last;
    bool lowered;
    double lineWidth;
};

// Calls add(entity, link) for every shown entity the reference places. When the walk gives up (too
// many cells) the reference adds nothing, as the window paints nothing of it: the heads' paths
// are taken back to where they stood, and the run is marked cut.
template <typename Add>
void AddReferenceContents(const ZvDbBlockRef& ref, const CGeXform* xform, std::span<EmuHead> heads, bool& cut,
                          Add&& add)
{
    std::vector<EmuHeadMark> marks;
    marks.reserve(heads.size());
    for (const EmuHead& head : heads)
        marks.push_back({head.path.size(), head.travelled, head.last, head.lowered, head.lineWidth});
    // The entities are added while the walk is still going, so a walk that fails midway has
    // already lengthened the paths and has to be undone below.
    if (ref.ForEachShownEntity(xform, [&](const ZvDbEntity& e, const CGeXform& link) { add(e, link); }))
        return;
    cut = true;
    for (size_t k = 0; k < heads.size(); ++k) {
        EmuHead& head = heads[k];
        // Cuts off the elements added since the mark. The running length and last point must go
        // back with them, or the next element would be measured from a point no longer on the
        // path.
        head.path.resize(marks[k].elements);
        head.travelled = marks[k].travelled;
        head.last = marks[k].last;
        head.lowered = marks[k].lowered;
        head.lineWidth = marks[k].lineWidth;
    }
}

// The drawing's resolutions set for building the paths and put back where they were valid.
class ResolutionScope {
public:
    // The old values are copied by the initialisers before the body overwrites them. The scope
    // keeps a reference, so the settings must outlive it.
    explicit ResolutionScope(ZvDrwSettings& scoped)
        : settings(scoped), arc(scoped.arcResolution), spline(scoped.splineResolution), text(scoped.textResolution)
    {
        settings.arcResolution = kArcResolution;
        settings.splineResolution = kSplineResolution;
        settings.textResolution = kTextResolution;
    }
    ~ResolutionScope()
    {
        // An old value outside the accepted ones is dropped and the emulator's own stays: an arc
        // resolution of 100 leaves 32 behind, a spline resolution of 2 leaves 15.
        for (const int32_t allowed : {16, 32, 64, 128, 256, 512})
            if (arc == allowed)
                settings.arcResolution = arc;
        if (spline >= 3 && spline <= 50)
            settings.splineResolution = spline;
        if (text >= 1 && text <= 10)
            settings.textResolution = text;
    }
    ResolutionScope(const ResolutionScope&) = delete;
    ResolutionScope& operator=(const ResolutionScope&) = delete;

private:
    ZvDrwSettings& settings;
    int32_t arc;
    int32_t spline;
    int32_t text;
};

// Looks the record up by the head's bar and needle, so one carrier can place and switch every head
// differently.
NdlNeedleRecord ReadRecord(const ZvDbEntity& carrier, const EmuHead& head)
{
    NdlNeedleRecord r;
    ndlReadNeedleRecord(carrier, static_cast<int32_t>(head.bar), static_cast<int32_t>(head.needle), r);
    return r;
}

// Every head gets the same parts in the same order and so the same number of elements, whatever
// its record says. emuLockStep pairs elements by index and depends on this.
void AddNeedleParts(const ZvDbEntity& entity, const ZvDbEntity& carrier, const CGeXform* xform, EmuRun& run)
{
    const auto parts = ndlDisplayParts(entity, xform);
    if (parts.empty())
        return;
    // Taken from the first part only: all parts of the entity are mirrored about one common axis.
    // Both this and the loop below need parts with at least one point.
    const CGePoint first = parts.front().first.front();
    for (EmuHead& head : run.heads) {
        const NdlNeedleRecord r = ReadRecord(carrier, head);
        // The axis for state 2. With first.x 10, r.x 4 and masterPosition 0, m is 12: the first
        // point lands at 14, as it would unmirrored, while a point at 11 goes to 13 instead of 15.
        // Only x is mirrored; y is just shifted.
        const double m = first.x + (r.x - head.masterPosition) / 2.0;
        const auto moved = [&](const CGePoint& p) {
            return r.state == 2 ? CGePoint{2.0 * m - p.x, p.y + r.y} : CGePoint{p.x + r.x, p.y + r.y};
        };
        for (const auto& [points, closed] : parts) {
            const CGePoint start = moved(points.front());
            head.lowered = false;
            emuHeadLineTo(head, start.x, start.y);
            // In state 0 the head still travels the whole part, but raised, which keeps its path
            // as long in elements as the others.
            head.lowered = r.state != 0;
            for (size_t i = 1; i < points.size(); ++i) {
                const CGePoint p = moved(points[i]);
                emuHeadLineTo(head, p.x, p.y);
            }
            if (closed)
                emuHeadLineTo(head, start.x, start.y);
        }
    }
}

// A block reference adds its block's shown entities at every cell of its array, references
// nested in it with their own placement on top; every nested entity runs with the needle record
// of the reference, the carrier.
void AddEntityNeedles(const ZvDbEntity& entity, EmuRun& run)
{
    // An entity that is no reference is its own carrier and needs no placement.
    const ZvDbBlockRef* ref = dbAsBlockRef(&entity);
    if (!ref) {
        AddNeedleParts(entity, entity, nullptr, run);
        return;
    }
    // All heads are passed together, so a walk that gives up takes every one of them back and
    // their element counts stay equal.
    AddReferenceContents(*ref, nullptr, run.heads, run.cut,
                         [&](const ZvDbEntity& e, const CGeXform& link) { AddNeedleParts(e, entity, &link, run); });
}

bool DrawsNothing(uint16_t type)
{
    switch (type) {
    case kEntTypeXline:
    case kEntTypeImageRef:
    case kEntTypeClipRect:
    case kEntTypeEcw:
    case kEntTypeCamera:
    case kEntTypePtArray:
        return true;
    default:
        // True for 131 to 137 and for 141; 138, 139 and 140 are drawn.
        return type >= 131 && (type <= 137 || type == 141);
    }
}

// The lineweight the entity is drawn with: ByLayer through its layer, the default through the
// drawing; 0 (the thinnest pen) for anything else below 0.
int32_t EmuEffectiveLineweight(const ZvDbEntity& entity)
{
    int32_t lineweight = entity.Lineweight();
    // The layer is asked before the default is tested, because the layer's own lineweight may be
    // the default and then still has to go through the drawing. An entity ByLayer without a layer
    // gets 0.
    if (lineweight == kEmuLwByLayer)
        lineweight = entity.Layer() ? entity.Layer()->Lineweight() : 0;
    if (lineweight == kEmuLwDefault) {
        const ZvDbDrawing* drawing = entity.GetDrawing();
        lineweight = drawing ? drawing->LwDefault() : kDrwLwDefault;
    }
    return std::max(0, lineweight);
}

// Compares the segment's bounding box with the area, edges included. A slanted segment passing
// just outside a corner can therefore count as visible, and a segment that counts is added whole,
// not clipped.
bool EmuVisibleSegment(const CGeRect& visible, const CGePoint& a, const CGePoint& b)
{
    return std::min(a.x, b.x) <= visible.right && std::max(a.x, b.x) >= visible.left &&
           std::min(a.y, b.y) <= visible.top && std::max(a.y, b.y) >= visible.bottom;
}

bool EmuVisibleDot(const CGeRect& visible, const CGePoint& p)
{
    return p.x > visible.left && p.x < visible.right && p.y > visible.bottom && p.y < visible.top;
}

// A hatch-like entity's dashes and dots, placed, that the visible area shows: a dot strictly
// inside it, a dash that reaches into it.
void EmuAddHatchLines(const ZvDbEntity& entity, const CGeXform* xform, const CGeRect& visible, EmuHead& head)
{
    for (const auto& [points, closed] : ndlDisplayParts(entity, xform)) {
        if (points.size() == 1) {
            if (EmuVisibleDot(visible, points[0]))
                emuHeadDot(head, points[0].x, points[0].y);
            continue;
        }
        // Dashes that share an end join without a raised move, because emuHeadSegment adds one
        // only when the head is elsewhere.
        for (size_t i = 1; i < points.size(); ++i)
            if (EmuVisibleSegment(visible, points[i - 1], points[i]))
                emuHeadSegment(points[i - 1], head, points[i]);
    }
}

// The family's lines clipped to the outlines in the buffer, each drawn with the pen's width or,
// for a brush pattern, thin.
void EmuAddFamily(const CGeHatchFamily& family, const CRegenBuffer& buffer, bool thin, EmuHead& head)
{
    CYqList lines;
    geHatchRegenBuffer(family, buffer, lines);
    for (const CYqObject* item = lines.First(); item; item = item->Next()) {
        // The cast is unchecked and relies on geHatchRegenBuffer putting only CItemLine objects
        // into the list.
        const auto* line = static_cast<const CItemLine*>(item);
        if (thin)
            emuHeadSegmentThin(line->start, head, line->end);
        else
            emuHeadSegment(line->start, head, line->end);
    }
}

// The angles of a brush pattern's lines, as the window's brushes lay them; none for another kind.
std::vector<double> EmuBrushAngles(int32_t fillKind)
{
    constexpr double quarter = std::numbers::pi / 4.0;
    switch (fillKind) {
    case kFillBDiagonal:
        return {quarter};
    case kFillCross:
        return {0.0, 2.0 * quarter};
    case kFillDiagCross:
        return {quarter, 3.0 * quarter};
    case kFillFDiagonal:
        return {3.0 * quarter};
    case kFillHorizontal:
        return {0.0};
    case kFillVertical:
        return {2.0 * quarter};
    default:
        return {};
    }
}

// A closed entity's filling: the lines of a filling of kind 101 (up to two families), or a brush
// pattern's lines as far apart as the window shows them, thin; clipped to its outline.
void EmuAddFillLines(const ZvDbEntity& entity, const CRegenBuffer& buffer, double pixelSize, EmuHead& head)
{
    // An open entity is treated as having no filling, even if one is set.
    const ZvDbFilling* filling = entity.IsClosed() ? entity.Filling() : nullptr;
    if (!filling)
        return;
    if (filling->fillKind != kFillLines) {
        // Written as a negated test so that a pixel size that is not a number is refused along
        // with 0 and negative ones; the spacing below would be useless with any of them.
        if (!(pixelSize > 0.0))
            return;
        // Each angle is a family of its own, so a cross pattern lays all its lines at one angle
        // before it starts on the other. A kind without angles adds nothing.
        for (const double angle : EmuBrushAngles(filling->fillKind)) {
            CGeHatchFamily family;
            // Turns a distance in pixels into drawing units with the pixel size taken at the start
            // of the run. Painting does not rebuild the paths, so a later zoom leaves the spacing
            // in the drawing unchanged.
            family.spacing = kEmuBrushPixels * pixelSize;
            family.angle = angle;
            EmuAddFamily(family, buffer, true, head);
        }
        return;
    }
    double angle = 0.0;
    // The angle is set to 0 again because a failed GetAngle may have written to it.
    if (!filling->relativeAngle || !entity.GetAngle(angle))
        angle = 0.0;
    for (size_t f = 0; f < static_cast<size_t>(kFillFamilies); ++f) {
        CGeHatchFamily family;
        if (wndFillFamily(*filling, f, angle, family))
            EmuAddFamily(family, buffer, false, head);
    }
}

// Calls itself for the entities of a reference, handing down the link as their placement, until it
// reaches entities with an outline of their own.
void AddEntityPen(const ZvDbEntity& entity, const CGeXform* xform, EmuRun& run, EmuHead& head)
{
    if (const ZvDbBlockRef* ref = dbAsBlockRef(&entity)) {
        // The single head is wrapped in a span of one, so the undo covers just the pen's path.
        AddReferenceContents(*ref, xform, std::span<EmuHead>(&head, 1), run.cut,
                             [&](const ZvDbEntity& e, const CGeXform& link) { AddEntityPen(e, &link, run, head); });
        return;
    }
    const uint16_t type = entity.TypeCode();
    // A point becomes a dot directly from its position and needs no regeneration.
    if (type == kEntTypePoint) {
        CGePoint at = static_cast<const ZvDbPoint&>(entity).Position();
        if (xform)
            geXformPoint(at, xform);
        emuHeadDot(head, at.x, at.y);
        return;
    }
    if (DrawsNothing(type) || emuIsScreenText(entity))
        return;
    head.lineWidth = EmuEffectiveLineweight(entity) / kEmuLineweightPerUnit;
    CRegenBuffer buffer;
    buffer.Alloc();
    buffer.Reset();
    CYqList items;
    // The outline is read from the buffer; the item list is only there because the call wants one.
    entity.Regen(items, xform, {.target = &buffer, .step = -1.0});
    // Such entities are limited to the visible area, unlike the outlines below, which are added in
    // full.
    if (buffer.painterValue == kWndPaintOwnSegments) {
        EmuAddHatchLines(entity, xform, run.visible, head);
        return;
    }
    const auto addPart = [&](std::span<const CGePoint> points, bool closed) {
        if (points.empty())
            return;
        if (points.size() == 1) {
            emuHeadDot(head, points[0].x, points[0].y);
            return;
        }
        // The raised move is added even when the head already stands at the first point; it then
        // has length 0 and costs the animation no time.
        head.lowered = false;
        emuHeadLineTo(head, points[0].x, points[0].y);
        head.lowered = true;
        for (size_t i = 1; i < points.size(); ++i)
            emuHeadLineTo(head, points[i].x, points[i].y);
        if (closed)
            emuHeadLineTo(head, points[0].x, points[0].y);
    };
    if (buffer.polygonCount == 0) {
        // Entities that give their outline only as display items.
        for (const auto& [points, closed] : ndlDisplayParts(entity, xform))
            addPart(points, closed);
        return;
    }
    // Bit 0 of a polygon's flags marks it closed, which adds the stroke back to its first point.
    for (uint32_t i = 0; i < buffer.polygonCount; ++i)
        addPart(buffer.PolygonPoints(i), (buffer.polygonFlags[i] & 1) != 0);
    // Comes after the outlines and uses the same buffer, whose polygons are the edges the filling
    // is clipped to.
    EmuAddFillLines(entity, buffer, run.pixelSize, head);
}

// The distance of two segments: 0 where they cross, else the nearest of their ends to the other.
double SegmentDistance(const CGePoint& a, const CGePoint& b, const CGePoint& c, const CGePoint& d)
{
    const double d1 = geCross(a, b, c);
    const double d2 = geCross(a, b, d);
    const double d3 = geCross(c, d, a);
    const double d4 = geCross(c, d, b);
    // Each segment's ends must lie strictly on opposite sides of the other, as for (0,0)-(2,2) and
    // (0,2)-(2,0). Where a cross product is 0 the ends decide: if the segments do not cross, their
    // shortest distance is always at an end of one of them. (0,0)-(4,0) and (0,1)-(4,1) give 1.
    if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0)))
        return 0.0;
    return std::min({geDistPointToSegment({a, b}, c, nullptr), geDistPointToSegment({a, b}, d, nullptr),
                     geDistPointToSegment({c, d}, a, nullptr), geDistPointToSegment({c, d}, b, nullptr)});
}

EmuRun* RunOf(ZvWindow& window)
{
    // The pointer is borrowed from the window and null whenever the emulator is off.
    return window.EmulatorMode() ? window.emuRun.get() : nullptr;
}

} // namespace

// A negative height is what marks such a text. AddEntityPen leaves these texts out of the pen's
// path.
bool emuIsScreenText(const ZvDbEntity& entity)
{
    if (const auto* text = dynamic_cast<const ZvDbText*>(&entity))
        return text->Height() < 0.0;
    if (const auto* text = dynamic_cast<const ZvDbTextWin*>(&entity))
        return text->Height() < 0.0;
    return false;
}

void emuBuildHeads(ZvDbBlock& block, const CGePoint& penStart, EmuRun& run)
{
    ZvDbDrawing& drawing = block.Drawing();
    // Lives until the function returns, so both the pen and the needle branch build with the
    // emulator's resolutions.
    const ResolutionScope resolutions(drawing.settings);
    const DbRegenBudget budget;
    run.heads.clear();
    run.cut = false;
    const ZvNeedlePlan* plan = ndlFindPlan(drawing);
    run.needleMode = plan && plan->HasPlan();
    // The plan may be null, and needleMode being tested first keeps it from being read then.
    run.twoNeedle = run.needleMode && plan->twoNeedle;
    if (!run.needleMode) {
        EmuHead& head = run.heads.emplace_back();
        emuHeadReset(head, penStart);
        for (const ZvDbEntity* e = block.FirstEntity(); e; e = e->NextEntity())
            if (Emulated(*e))
                AddEntityPen(*e, nullptr, run, head);
        const CGeRect extents = block.GetExtents();
        // Extents 200 wide give a margin of 10 on each side, so the bar line reaches a little past
        // the drawing.
        const double margin = (extents.right - extents.left) * kViewMargin;
        head.viewLeft = extents.left - margin;
        head.viewRight = extents.right + margin;
        emuHeadClose(head);
        return;
    }
    // Heads are stored bar by bar in needle order. emuPaint finds the first head of a bar by this
    // order, and the two-needle step takes the first two.
    for (uint32_t b = 0; b < plan->barCount; ++b)
        for (uint32_t n = 0; n < plan->bars[b].count; ++n) {
            // The reference holds only for this pass: the next emplace_back may move the heads.
            EmuHead& head = run.heads.emplace_back();
            head.bar = b;
            head.needle = n;
            head.needlePosition = plan->bars[b].needles[n].position;
            head.barPosition = plan->bars[b].position;
            head.lastOfBar = n + 1 == plan->bars[b].count;
            head.master = plan->IsMaster(static_cast<int32_t>(b), static_cast<int32_t>(n));
            head.masterPosition = plan->MasterPosition();
        }
    bool started = false;
    for (const ZvDbEntity* e = block.FirstEntity(); e; e = e->NextEntity()) {
        if (!Emulated(*e) || !e->HasNeedleData())
            continue;
        if (!started) {
            // The first entity with needle data sets the start for all heads, each shifted by its
            // own needle and bar position. The reset must come before anything is added, as it
            // clears the path.
            CGePoint p;
            ndlFirstPathPoint(*e, p);
            for (EmuHead& head : run.heads)
                emuHeadReset(head, {p.x + head.needlePosition, p.y + head.barPosition});
            started = true;
        }
        AddEntityNeedles(*e, run);
    }
    for (EmuHead& head : run.heads)
        emuHeadClose(head);
    // Done after closing, so the moves back to the start are paired as well and both needles
    // finish together.
    if (run.twoNeedle && run.heads.size() >= 2)
        emuLockStep(run.heads[0], run.heads[1]);
}

void emuStart(ZvWindow& window)
{
    ZvDbBlock* block = window.Block();
    ZvDbDrawing* drawing = window.GetDrawing();
    if (window.EmulatorMode() || !block || !drawing)
        return;
    // Checked before anything on the window is changed, so a refusal has nothing to undo.
    if (ndlCheckOverlap(*drawing)) {
        window.ShowMessage(kMbOk | kMbIconError, yqLangText(u"NDL_ERR_DIST"));
        window.Focus();
        return;
    }
    auto run = std::make_shared<EmuRun>();
    // These three must be read before selection is switched off below; emuStop hands them back.
    run->cursorArrow = window.CursorArrow();
    run->cursorCross = window.CursorCross();
    run->select = window.SelectEnabled();
    window.SetSelectEnabled(false);
    window.SetEmulatorMode(true);
    window.emuRunState = 1;
    window.Cancel(false);
    // The view is copied before emuBuildHeads, which needs it for hatch lines and brush spacing.
    run->visible = window.View().visible;
    run->pixelSize = window.View().pixelSize;
    emuBuildHeads(*block, window.travel.basePoint, *run);
    // Read after the heads are built, so that the time spent building does not count as travel in
    // the first frame.
    run->lastTick = wndPlatform().TickCount();
    // The window gets the run only once it is complete; until then RunOf gives null and emuPaint
    // draws nothing.
    window.emuRun = std::move(run);
    window.Redraw();
}

void emuStop(ZvWindow& window)
{
    if (!window.EmulatorMode())
        return;
    // Moving the run out empties the window's pointer, while the local one keeps the saved state
    // alive to the end of this function.
    const std::shared_ptr<EmuRun> run = std::move(window.emuRun);
    window.SetEmulatorMode(false);
    window.emuRunState = 0;
    // The run can be null if the mode is on but emuStart has not yet handed it over.
    if (run) {
        window.SetCursorArrow(run->cursorArrow);
        window.SetCursorCross(run->cursorCross);
        window.SetSelectEnabled(run->select);
    }
    window.Cancel(false);
    window.Redraw();
}

void emuDlgParamsIfNoPlan(ZvWindow& window)
{
    ZvDbDrawing* drawing = window.GetDrawing();
    // Does nothing while the emulator runs or when the drawing has a needle plan, since the pen
    // start edited in the dialog serves the pen head only.
    if (window.EmulatorMode() || !drawing || dbHasNeedlePlan(*drawing))
        return;
    emuDlgParams(window);
}

void emuPaint(ZvWindow& window, WndCanvas& canvas)
{
    EmuRun* run = RunOf(window);
    if (!run)
        return;
    const uint32_t now = wndPlatform().TickCount();
    // Unsigned subtraction carries the clock's wrap-around.
    const uint32_t elapsed = now - run->lastTick;
    // Stored at once, so the next frame counts only the time since this one.
    run->lastTick = now;
    emuAdvance(run->heads, window.emuSpeed, elapsed);

    const auto px = [&](const CGePoint& p) { return window.DrwToPixel(p); };
    struct Done {
        CGePoint a;
        CGePoint b;
        size_t head;
    };
    // Collects the drawn moves, or the parts of them, that the heads have finished in this frame,
    // for the overlap check at the end.
    std::vector<Done> done;
    for (size_t h = 0; h < run->heads.size(); ++h) {
        EmuHead& head = run->heads[h];
        CGePoint from = head.start;
        double fromDistance = 0.0;
        for (const EmuElement& e : head.path) {
            const int32_t width = std::max(kEmuDonePenMin, window.DrwToPixelLength(e.width));
            head.penWidth = width;
            if (e.distance <= head.travelled) {
                if (e.lowered) {
                    const WndPixel a = px(from);
                    const WndPixel b = px(e.point);
                    // A dot has no length, so it is drawn one pixel to the right: at pixel (40,30)
                    // the line goes to (41,30).
                    canvas.Line(a, e.distance == fromDistance ? WndPixel{a.x + 1, a.y} : b, 0, width);
                    done.push_back({from, e.point, h});
                }
            } else if (fromDistance < head.travelled) {
                // The branch needs fromDistance < travelled < e.distance, so the divisor is above
                // 0 and t lies between 0 and 1. With travelled 15 between 10 and 20 the stroke is
                // split at its middle.
                const double t = (head.travelled - fromDistance) / (e.distance - fromDistance);
                const CGePoint at{from.x + t * (e.point.x - from.x), from.y + t * (e.point.y - from.y)};
                if (e.lowered) {
                    canvas.Line(px(from), px(at), 0, width);
                    canvas.Line(px(at), px(e.point), kEmuTodoColour, 1);
                    done.push_back({from, at, h});
                }
            } else if (e.lowered) {
                canvas.Line(px(from), px(e.point), kEmuTodoColour, 1);
            }
            // Raised elements move this on too, since the next stroke starts where they end.
            from = e.point;
            fromDistance = e.distance;
        }
        // A head past its end starts over. The strokes above were already painted complete, but
        // the head itself is drawn at its start below.
        if (head.path.empty() || head.travelled > head.path.back().distance)
            head.travelled = 0.0;
    }

    // The heads, the bar lines through them and their starts.
    const std::shared_ptr<WndPen> dotted = canvas.MakePen({kWndPsDot, 1, kEmuBarLineColour});
    // The earlier pen is kept and selected again once the bar lines are drawn.
    const std::shared_ptr<WndPen> kept = canvas.SelectPen(dotted);
    if (run->heads.size() == 1) {
        const EmuHead& head = run->heads.front();
        bool lowered = false;
        const CGePoint at = emuHeadPosition(head, lowered);
        canvas.Polyline(std::array<WndPixel, 2>{px({head.viewLeft, at.y}), px({head.viewRight, at.y})});
        wndDrawPoint(window, canvas, at, lowered ? kEmuHeadLowered : kEmuHeadRaised,
                     head.penWidth * window.View().pixelSize);
    } else {
        const EmuHead* barFirst = nullptr;
        for (const EmuHead& head : run->heads) {
            // A change of bar number marks a new bar, which works because the heads are stored bar
            // by bar.
            if (!barFirst || barFirst->bar != head.bar)
                barFirst = &head;
            bool lowered = false;
            const CGePoint at = emuHeadPosition(head, lowered);
            // The line is drawn once per bar, at its last head: from the x of the bar's first head
            // to the last one, at the last one's height.
            if (head.lastOfBar) {
                bool firstLowered = false;
                const CGePoint first = emuHeadPosition(*barFirst, firstLowered);
                canvas.Polyline(std::array<WndPixel, 2>{px({first.x, at.y}), px(at)});
            }
            wndDrawPoint(window, canvas, at, lowered ? kEmuHeadLowered : kEmuHeadRaised,
                         kEmuNeedleMarkSize * window.View().pixelSize);
        }
    }
    canvas.SelectPen(kept);
    const double startSize = kStartMarkPart * window.View().viewHeight * window.View().pixelSize;
    for (const EmuHead& head : run->heads) {
        const WndPixel s = px(head.start);
        // The pixel size cancels out, so the mark depends on the view's height alone: 800 gives 16
        // and a half length of 8. The minimum of 1 keeps the cross visible in a very low view.
        const int32_t half = std::max(1, static_cast<int32_t>(std::lround(startSize / window.View().pixelSize / 2.0)));
        canvas.Line({s.x - half, s.y}, {s.x + half, s.y}, kEmuStartColour, 1);
        canvas.Line({s.x, s.y - half}, {s.x, s.y + half}, kEmuStartColour, 1);
    }

    // Done moves of different heads closer than half the overlap distance.
    const EmuSettings& settings = emuSettings();
    // An overlapDist of 6 marks moves less than 3 apart. With 0 nothing is marked, not even
    // crossing moves, as no distance is below 0.
    const double near = settings.overlapDist / 2.0;
    for (size_t i = 0; i < done.size(); ++i)
        for (size_t j = i + 1; j < done.size(); ++j) {
            // A head's own moves often touch each other, so only moves of different heads are
            // compared.
            if (done[i].head == done[j].head)
                continue;
            if (SegmentDistance(done[i].a, done[i].b, done[j].a, done[j].b) < near) {
                canvas.Line(px(done[i].a), px(done[i].b), settings.overlapColour, kEmuOverlapPen);
                canvas.Line(px(done[j].a), px(done[j].b), settings.overlapColour, kEmuOverlapPen);
            }
        }
    // The next frame.
    window.Redraw();
}

// Gives the window its way to stop the emulator and to paint its frames; emuStart is not a hook
// and is called directly.
void emuInstallRunHooks()
{
    WndHooks& hooks = wndHooks();
    hooks.emulatorStop = emuStop;
    hooks.paint.emulatorScene = emuPaint;
}
