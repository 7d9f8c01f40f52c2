// Painting grips: the handles of the selection and of the host, the vertex numbers of the one
// selected line, polyline, face or road plan, and the preview of a grip drag with its cursor text.
#include "engine/window/wnd_window.h"

#include "engine/annotations/ann_rplan.h"
#include "engine/base/yqformat.h"
#include "engine/base/yqkeep.h"
#include "engine/database/db_block.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_entity.h"
#include "engine/database/db_format.h"
#include "engine/database/db_grip.h"
#include "engine/database/db_selection.h"
#include "engine/entities/ent_circle.h"
#include "engine/entities/ent_face.h"
#include "engine/entities/ent_line.h"
#include "engine/entities/ent_pline.h"
#include "engine/window/wnd_block.h"
#include "engine/window/wnd_draw.h"
#include "engine/window/wnd_hooks.h"
#include "engine/window/wnd_paint_objects.h"
#include "engine/window/wnd_state.h"

#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace {

// The largest entity snapshot, in bytes, that a drag preview takes. An entity of exactly 32500
// still passes; a larger one is left out of the preview by PaintGripDrag.
constexpr int32_t kGripSnapshotMax = 32500;
// The arrow of the radius grips: its tip ahead of the handle, its base behind it and its half width.
constexpr double kGripArrowTip = 8.0;
constexpr double kGripArrowBack = 2.0;
constexpr double kGripArrowHalf = 4.0;
// The whole selection's frame grips that preview a transform: 0 moves, 1 turns, 2 to 9 scale.
constexpr int32_t kGripFrameLast = 9;
// Decimals asked for in the "S=" cursor text of a scaling frame grip.
constexpr int32_t kGripScaleDecimals = 5;

// The pens and brush of both grip painters.
struct GripPens {
    std::shared_ptr<WndPen> border;
    // Two pixels wide in the fill colour, for the spoke of a kGripCenRot grip.
    std::shared_ptr<WndPen> wide;
    // Used for the spokes of the two angle grips and for the frame round a whole selection.
    std::shared_ptr<WndPen> dotted;
    std::shared_ptr<WndBrush> fill;
};

// The colours are read from the window state on each call, so a changed grip colour shows at the
// next paint. The initialisers follow the field order of GripPens; reordering the fields would
// silently swap the pens.
GripPens GripMakePens(WndCanvas& canvas)
{
    const WndBlockState& colours = wndState().block;
    return {canvas.MakePen({kWndPsSolid, 1, colours.gripColorBorder}),
            canvas.MakePen({kWndPsSolid, 2, colours.gripColorFill}),
            canvas.MakePen({kWndPsDot, 1, colours.gripColorFill}), canvas.MakeBrush({kWndBrushSolid, colours.gripColorFill})};
}

// Steps from a pixel along an angle of the drawing (ahead) and across it (aside), rounded to whole
// pixels. With angle 0, ahead 8 moves 8 pixels right; with a quarter turn, c is 0 and s is -1, so
// the same step moves 8 pixels up the screen.
WndPixel GripOffset(const WndPixel& at, double angle, double ahead, double aside)
{
    // Pixels grow downwards: the drawing's angle turns the other way on the screen.
    const double c = std::cos(angle);
    const double s = -std::sin(angle);
    return {at.x + static_cast<int32_t>(std::lround(c * ahead - s * aside)),
            at.y + static_cast<int32_t>(std::lround(s * ahead + c * aside))};
}

void GripOctagon(WndCanvas& canvas, const GripPens& pens, const WndPixel& at)
{
    const int32_t x = at.x;
    const int32_t y = at.y;
    // The ring reaches 3 pixels to each side whatever the grip size is. Its ninth point repeats
    // the first: the polygon takes the eight distinct corners, while the polyline needs the repeat
    // to close the outline.
    const std::array<WndPixel, 9> ring{WndPixel{x - 3, y - 1}, WndPixel{x - 1, y - 3}, WndPixel{x + 1, y - 3},
                                       WndPixel{x + 3, y - 1}, WndPixel{x + 3, y + 1}, WndPixel{x + 1, y + 3},
                                       WndPixel{x - 1, y + 3}, WndPixel{x - 3, y + 1}, WndPixel{x - 3, y - 1}};
    canvas.SelectPen(pens.border);
    canvas.SelectBrush(pens.fill);
    canvas.Polygon(std::span(ring).first(8));
    canvas.Polyline(ring);
}

void GripArrow(WndCanvas& canvas, const GripPens& pens, const WndPixel& at, double angle)
{
    // For a handle at (100, 50) and angle 0 the tip is (108, 50) and the base corners are (98, 54)
    // and (98, 46). The fourth point is the tip again, for the closing stroke of the polyline.
    const std::array<WndPixel, 4> arrow{GripOffset(at, angle, kGripArrowTip, 0.0),
                                        GripOffset(at, angle, -kGripArrowBack, kGripArrowHalf),
                                        GripOffset(at, angle, -kGripArrowBack, -kGripArrowHalf),
                                        GripOffset(at, angle, kGripArrowTip, 0.0)};
    canvas.SelectPen(pens.border);
    canvas.SelectBrush(pens.fill);
    canvas.Polygon(std::span(arrow).first(3));
    canvas.Polyline(arrow);
}

// Half is the distance from the centre to each side, so a half of 2 spans at.x - 2 to at.x + 2.
void GripSquare(WndCanvas& canvas, const GripPens& pens, const WndPixel& at, int32_t half)
{
    const std::array<WndPixel, 4> square{WndPixel{at.x - half, at.y - half}, WndPixel{at.x + half, at.y - half},
                                         WndPixel{at.x + half, at.y + half}, WndPixel{at.x - half, at.y + half}};
    canvas.SelectPen(pens.border);
    canvas.SelectBrush(pens.fill);
    canvas.Polygon(square);
}

// One grip by its kind; kinds above 7 are not drawn.
void GripShape(ZvWindow& window, WndCanvas& canvas, const GripPens& pens, const ZvGrip& grip)
{
    const int32_t size = wndState().gripSize;
    const WndPixel h = window.DrwToPixel(grip.GetHandlePoint(size, window.View().pixelSize));
    // A locked grip shows only when it is a point grip, as a small square of fixed half size 2;
    // locked grips of the other kinds are not drawn.
    if (grip.locked) {
        if (grip.gripKind == kGripPoint)
            GripSquare(canvas, pens, h, 2);
        return;
    }
    switch (grip.gripKind) {
    case kGripPoint:
        GripSquare(canvas, pens, h, size);
        break;
    case kGripCenRot:
    case kGripAngle:
    case kGripAngle2: {
        // The spoke runs from the grip's base to its handle and is drawn first, so that the
        // octagon covers its end.
        const std::array<WndPixel, 2> spoke{window.DrwToPixel(grip.base), h};
        canvas.SelectPen(grip.gripKind == kGripCenRot ? pens.wide : pens.dotted);
        canvas.Polyline(spoke);
        GripOctagon(canvas, pens, h);
        break;
    }
    case kGripBezier:
    case kGripBezier0:
    case kGripArcRad:
    case kGripFar:
        GripArrow(canvas, pens, h, grip.angle);
        break;
    default:
        break;
    }
}

// The host's paint event of a grip: a non-zero code paints it itself.
bool GripHostPaints(ZvWindow& window, WndCanvas& canvas, const ZvGrip& grip)
{
    // Without an active receiver the payload is not filled and the answer is false, which makes
    // PaintHostGrips draw the built-in shape.
    ZvEventFiring firing(kEventGripPaint);
    if (!firing.Active())
        return false;
    ZvEventPayload& p = firing.Payload();
    p.window = window.Handle();
    p.deviceContext = static_cast<ApiHandle>(reinterpret_cast<uintptr_t>(canvas.NativeDc()));
    p.entity = grip.hostOwner;
    // The handle goes out in drawing units, not pixels, computed from the same grip size and pixel
    // size that GripShape uses, so the host paints where the built-in shape would be.
    const CGePoint h = grip.GetHandlePoint(wndState().gripSize, window.View().pixelSize);
    p.reals[0] = h.x;
    p.reals[1] = h.y;
    p.reals[2] = grip.base.x;
    p.reals[3] = grip.base.y;
    p.reals[4] = grip.angle;
    p.ints[0] = grip.index;
    p.ints[1] = grip.gripKind;
    return firing.Fire() != 0;
}

// The numbers of vertices: grip fill colour, baseline, transparent, the default GUI font; only
// vertices strictly inside the view.
class GripNumbers {
public:
    // The canvas state is captured in the initialiser list, before the body changes colour,
    // alignment and font, and it is held as long as this object lives. A painter therefore creates
    // one GripNumbers and puts all its numbers through it.
    GripNumbers(ZvWindow& w, WndCanvas& c) : window(w), canvas(c), kept(c)
    {
        canvas.SetTextColor(wndState().block.gripColorFill);
        canvas.SetTextAlign(kWndTaBaseline);
        canvas.SetBkTransparent(true);
        canvas.SelectFont(canvas.MakeFont({}));
    }
    void Put(const CGePoint& point, int32_t n)
    {
        const WndPixel at = window.DrwToPixel(point);
        // The view's sizes are widened to 64 bits so that they compare correctly with signed pixel
        // coordinates. A vertex on pixel 0 or on the pixel at the width or height is left out.
        if (at.x <= 0 || at.y <= 0 || at.x >= int64_t{window.View().viewWidth} ||
            at.y >= int64_t{window.View().viewHeight})
            return;
        // The number stands up and to the right of the grip, clear of its square: with a grip size
        // of 5, s is 7 and the text starts 9 pixels right of the vertex and 9 above it.
        const int32_t s = wndState().gripSize + 2;
        canvas.PutText(at.x + s + 2, at.y - s - 2, yqFormatReal(n, 0, false, false, u'f', u'.'));
    }

private:
    ZvWindow& window;
    WndCanvas& canvas;
    const WndCanvasStateScope kept;
};

// The cursor text of one dragged entity grip: the entity's own measure, else the offset from B.
std::u16string GripDragText(const ZvDbEntity& entity, const ZvGrip& grip, const CGePoint& point)
{
    std::u16string text;
    // The type code is tested before the static_cast, which checks nothing itself. A line that
    // cannot format a measure for this grip falls through to the offset.
    if (entity.TypeCode() == kEntTypeLine && static_cast<const ZvDbLine&>(entity).FormatLengthAngle(grip.index, text))
        return text;
    CGePoint centre;
    // The centre grip is excluded, so its text is the offset rather than the radius. The centre
    // that FormatRadius fills in is not used here.
    if (entity.TypeCode() == kEntTypeCircle && grip.index != kCircleGripCentre &&
        static_cast<const ZvDbCircle&>(entity).FormatRadius(text, centre))
        return text;
    const ZvDrwSettings& settings = entity.DrawingSettings();
    // The offset is measured from the grip's base: base (10, 20) and point (13, 18) give 3 and -2,
    // written in the drawing's length format.
    return u"@ " + dbFormatLength(settings, point.x - grip.base.x) + u", " +
           dbFormatLength(settings, point.y - grip.base.y);
}

// The rotation text of the frame's turn grip: not brought into one turn.
std::u16string GripRotationText(const ZvDrwSettings& settings, double angle)
{
    return u"A=" + dbFormatAngle(settings, kAngleUnitDrawing, angle, false);
}

} // namespace

void ZvWindow::PaintGrips(WndCanvas& canvas)
{
    if (!block)
        return;
    const WndCanvasStateScope kept(canvas);
    const GripPens gripPens = GripMakePens(canvas);
    const ZvDbSelection& selection = block->Selection();
    CGeRect frame;
    // The frame is drawn only for a whole-mode selection that has extents. It comes before the
    // grips so that they lie on top of it, and the hollow brush keeps it from covering the
    // drawing.
    if (selection.WholeMode() && block->GetSelExtents(frame)) {
        canvas.SelectPen(gripPens.dotted);
        canvas.SelectBrush(canvas.MakeBrush({kWndBrushHollow, 0}));
        wndDrawRect(frame, canvas, *this);
    }
    for (const ZvGrip* g = selection.FirstGrip(); g; g = g->NextGrip())
        GripShape(*this, canvas, gripPens, *g);
}

void ZvWindow::PaintHostGrips(WndCanvas& canvas)
{
    const WndCanvasStateScope kept(canvas);
    const GripPens gripPens = GripMakePens(canvas);
    // The epoch is read before the walk and compared after each host event. The comparison must
    // stay ahead of both GripShape and NextGrip, since g may no longer exist once the handler has
    // changed the list.
    const uint32_t epoch = hostGripEpoch;
    // A paint handler may clear the grips: the walk then ends before it steps on.
    for (const ZvGrip* g = static_cast<const ZvGrip*>(grips.First()); g;) {
        const bool hostPainted = GripHostPaints(*this, canvas, *g);
        if (epoch != hostGripEpoch)
            break;
        if (!hostPainted)
            GripShape(*this, canvas, gripPens, *g);
        g = g->NextGrip();
    }
}

// The entity must be a line, as the cast is unchecked; the vertexNumbers hook ensures this by its
// type code. The start is numbered 0 and the end 1.
void ZvWindow::PaintLineEndNumbers(WndCanvas& canvas, const ZvDbEntity& line)
{
    const auto& l = static_cast<const ZvDbLine&>(line);
    GripNumbers numbers(*this, canvas);
    numbers.Put(l.start, 0);
    numbers.Put(l.end, 1);
}

void ZvWindow::PaintPlineVertexNumbers(WndCanvas& canvas, const ZvDbEntity& pline)
{
    // A selection in whole mode shows the frame's grips instead of single vertices, so no numbers
    // are put.
    if (!block || block->Selection().WholeMode())
        return;
    GripNumbers numbers(*this, canvas);
    int32_t n = 0;
    // The count goes on for vertices that Put leaves out, so a number is the vertex's place in the
    // polyline and does not change when the view is panned.
    for (const ZvVertex* v = static_cast<const ZvDbPolyline&>(pline).FirstVertex(); v; v = v->Next())
        numbers.Put(v->point, n++);
}

void ZvWindow::PaintRPlanVertexNumbers(WndCanvas& canvas, const ZvDbEntity& entity)
{
    const ZvDbRPlan* plan = annAsRPlan(&entity);
    if (!plan)
        return;
    // The current vertex gets a frame around its grip, under the same strict view test as the
    // numbers. With a grip size of 5 the rectangle runs from x - 7 to x + 8.
    if (const ZvRPlanRec* current = plan->CurrentVertex()) {
        const WndPixel at = DrwToPixel(current->point);
        const int32_t s = wndState().gripSize + 2;
        if (at.x > 0 && at.y > 0 && at.x < int64_t{viewWidth} && at.y < int64_t{viewHeight})
            canvas.FrameRect({at.x - s, at.y - s, at.x + s + 1, at.y + s + 1}, wndState().block.gripColorFill, false);
    }
    GripNumbers numbers(*this, canvas);
    int32_t n = 0;
    for (const ZvRPlanRec* v = plan->FirstVertex(); v; v = v->NextRec())
        numbers.Put(v->point, n++);
}

void ZvWindow::PaintFaceCornerNumbers(WndCanvas& canvas, const ZvDbEntity& face)
{
    const auto& f = static_cast<const ZvDbFace&>(face);
    GripNumbers numbers(*this, canvas);
    // Corners are numbered from 0 by their index, placed by x and y alone.
    for (int32_t i = 0; i < f.CornerCount(); ++i)
        numbers.Put({f.Corner(i).x, f.Corner(i).y}, i);
}

// Previews a drag by changing the real entities for a moment: each hot grip's entity is saved,
// moved, painted and put back before the next grip is handled. Grips without an entity belong to
// the frame of a whole selection and preview a transform of all of it instead. The cursor text and
// the line to the cursor follow at the end.
void ZvWindow::PaintGripDrag(WndCanvas& canvas, const CGePoint& point, YqColour /*colour*/, bool shift, bool ctrl)
{
    if (!block)
        return;
    ResetPenCache();
    ZvDbDrawing& drawing = block->Drawing();
    // Both guards must outlive the loop: the entities are altered while quiet is set, and
    // everything painted here carries the preview flag.
    const YqKeep quiet(block->quiet, true);
    const YqKeep preview(paintFlags, paintFlags | kWndPaintFlagPreview);
    ZvDbSelection& selection = block->Selection();
    int32_t hotCount = 0;
    // The hot grips are counted beforehand because the loop below must know, already at the first
    // one, whether it is the only one.
    for (const ZvGrip* g = selection.FirstGrip(); g; g = g->NextGrip())
        hotCount += g->hot ? 1 : 0;
    std::u16string text;
    const ZvGrip* last = nullptr;
    std::vector<uint8_t> snapshot;
    for (ZvGrip* g = selection.FirstGrip(); g; g = g->NextGrip()) {
        if (!g->hot)
            continue;
        // Recorded before the checks that may skip the grip, so the closing line is drawn even
        // when no preview was.
        last = g;
        const CGePoint handle = g->GetHandlePoint(wndState().gripSize, pixelSize);
        if (!g->entity) {
            // Outside whole mode, or past index 9, the frame grip has no preview and the walk ends
            // with an empty text.
            if (!selection.WholeMode() || g->index > kGripFrameLast)
                break;
            const ZvGrip* first = selection.FirstGrip();
            if (g->index == 0) {
                // The move is the cursor's distance from the handle, not from the base: handle
                // (10, 10) and point (14, 7) move the selection by (4, -3).
                PaintSelTransformed(canvas, {kWndSelMove, {point.x - handle.x, point.y - handle.y}, {}, 0.0});
                text = dbFormatLength(drawing.settings, point.x - handle.x) + u", " +
                       dbFormatLength(drawing.settings, point.y - handle.y);
            } else if (g->index == 1) {
                // The angle is the cursor's direction from the base against the x axis, not the
                // change since the drag began. A cursor straight above the base gives a quarter
                // turn.
                const double angle = std::atan2(point.y - g->base.y, point.x - g->base.x);
                PaintSelTransformed(canvas, {kWndSelRotate, g->base, {}, angle});
                text = GripRotationText(drawing.settings, angle);
            } else {
                // Scaling keeps the handle of the selection's first grip fixed. The factor
                // compares distances from it: with c at (0, 0), a handle at (3, 4) and the cursor
                // at (6, 8), it is 10 / 5 = 2.
                const CGePoint c = first->GetHandlePoint(wndState().gripSize, pixelSize);
                const double from = std::hypot(handle.x - c.x, handle.y - c.y);
                // A handle that lies on the fixed point would divide by zero; the factor becomes 0
                // instead, which the next test keeps from being painted while the text still shows
                // it.
                const double factor = from > 0.0 ? std::hypot(point.x - c.x, point.y - c.y) / from : 0.0;
                if (factor > 0.0 && std::isfinite(factor))
                    PaintSelTransformed(canvas, {kWndSelScale, c, {}, factor});
                text = u"S=" + yqFormatReal(factor, kGripScaleDecimals, true, false, u'f', u'.');
            }
            // One frame grip already previews the whole selection, so further hot grips are not
            // looked at.
            break;
        }
        ZvDbEntity& e = *g->entity;
        CGePoint at = point;
        double value = std::atan2(point.y - g->base.y, point.x - g->base.x);
        // A result of 1 leaves this grip without the built-in preview. Otherwise the same point
        // and value go on to PutGrip.
        if (drawing.OnGripDrag(e, g->index, g->gripKind, at, value, shift, ctrl) == 1)
            continue;
        const int32_t size = e.GetSnapshotSize();
        // These tests must come before PutGrip: without a saved state the entity could not be
        // brought back after the preview.
        if (size <= 0 || size > kGripSnapshotMax)
            continue;
        snapshot.assign(static_cast<size_t>(size), 0);
        if (!e.SaveSnapshot(snapshot))
            continue;
        if (e.PutGrip(g->index, at, value, 1)) {
            // The update follows the change and precedes the painting, so that the entity is drawn
            // in its dragged shape.
            e.Update();
            // With several hot grips no single measure would describe the drag, so the text stays
            // empty.
            if (hotCount == 1)
                text = GripDragText(e, *g, at);
            PaintEntity(canvas, e, 1, nullptr);
        }
        // Restoring happens whether or not PutGrip succeeded, so a refused change leaves nothing
        // behind either. When two hot grips belong to one entity, each preview thus starts from
        // the stored shape and they do not add up. The second update matches the entity to its
        // restored data.
        e.RestoreSnapshot(snapshot);
        e.Update();
    }
    SetCursorText(text.empty() ? nullptr : text.c_str());
    // With several hot grips the line starts at the base of the last one reached. It ends at the
    // cursor's own point, not at the one handed to OnGripDrag.
    if (last)
        wndDrawLine(*this, canvas, last->base, point);
}

void wndInstallGripPainters(WndHooks& hooks)
{
    hooks.paint.grips = [](ZvWindow& window, WndCanvas& canvas) { window.PaintGrips(canvas); };
    hooks.paint.hostGrips = [](ZvWindow& window, WndCanvas& canvas) { window.PaintHostGrips(canvas); };
    // The switch on the type code is what makes the unchecked casts in the line, polyline and face
    // painters valid. A new case must send an entity only to the painter of its own type; types
    // not listed get no numbers.
    hooks.paint.vertexNumbers = [](ZvWindow& window, WndCanvas& canvas, ZvDbEntity& entity) {
        switch (entity.TypeCode()) {
        case kEntTypeLine: window.PaintLineEndNumbers(canvas, entity); break;
        case kEntTypePolyline: window.PaintPlineVertexNumbers(canvas, entity); break;
        case kEntTypeFace: window.PaintFaceCornerNumbers(canvas, entity); break;
        case kEntTypeRPlan: window.PaintRPlanVertexNumbers(canvas, entity); break;
        default: break;
        }
    };
}
