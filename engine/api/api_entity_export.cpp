// The geometry export: an entity's display polylines (at the finest resolution when asked) and
// the fill lines of a line filling or a hatch's dashes, cut at the drawing's active clipping
// rectangle when it has one, kept as plain points in the interface's state and read one polyline
// and one point at a time. The list keeps no link to the entity.
#include "engine/annotations/ann_crect.h"
#include "engine/annotations/ann_hatch.h"
#include "engine/api/api_guard.h"
#include "engine/api/api_frame.h"
#include "engine/database/db_block.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_entity.h"
#include "engine/database/db_filling.h"
#include "engine/database/db_settings.h"
#include "engine/geometry/ge_hatch.h"
#include "engine/geometry/ge_itempline.h"
#include "engine/geometry/ge_plinelist.h"
#include "engine/geometry/ge_pointlist.h"
#include "engine/geometry/ge_rect.h"
#include "engine/runtime/api_state.h"
#include "engine/window/wnd_entpen.h"

#include <cmath>
#include <optional>

namespace {

constexpr int32_t kExpOutline = 1;
constexpr int32_t kExpHatch = 2;
constexpr int32_t kExpMaxResol = 4;
// The finest regeneration: arc, spline and text resolution.
constexpr int32_t kMaxArcResolution = 512;
constexpr int32_t kMaxSplineResolution = 50;
constexpr int32_t kMaxTextResolution = 10;
// A re-sampling that would give more points than this leaves the polyline as it is.
constexpr double kResamplePointsMax = 1000000.0;

// The drawing's regeneration settings and the entity's own resolution raised to the finest for
// the scope's lifetime, then put back as they were.
class FinestRegen {
public:
    FinestRegen(ZvDbEntity& e, bool on) : entity(e), drawing(on ? e.GetDrawing() : nullptr)
    {
        if (!drawing)
            return;
        ZvDrwSettings& s = drawing->settings;
        saved = {s.arcResolution, s.splineResolution, s.textResolution, e.CurveResolution()};
        s.arcResolution = kMaxArcResolution;
        s.splineResolution = kMaxSplineResolution;
        s.textResolution = kMaxTextResolution;
        e.StoreCurveResolution(-1);
    }
    ~FinestRegen()
    {
        if (!drawing)
            return;
        ZvDrwSettings& s = drawing->settings;
        s.arcResolution = saved[0];
        s.splineResolution = saved[1];
        s.textResolution = saved[2];
        entity.StoreCurveResolution(saved[3]);
    }
    FinestRegen(const FinestRegen&) = delete;
    FinestRegen& operator=(const FinestRegen&) = delete;

private:
    ZvDbEntity& entity;
    ZvDbDrawing* drawing;
    std::array<int32_t, 4> saved{};
};

// The fill-line segments of a line filling inside the outlines, as two-point polylines.
void AddFillLines(const ZvDbEntity& e, const CYqList& outlines, CYqList& out)
{
    const ZvDbFilling* filling = e.Filling();
    if (!filling || filling->fillKind != kFillLines)
        return;
    double angle = 0.0;
    if (!e.GetAngle(angle))
        angle = 0.0;
    for (size_t i = 0; i < kFillFamilies; ++i) {
        CGeHatchFamily family;
        if (!wndFillFamily(*filling, i, angle, family))
            continue;
        CYqList lines;
        geHatchPlines(family, outlines, lines, false);
        for (const CYqObject* item = lines.First(); item; item = item->Next()) {
            const auto& line = *static_cast<const CItemLine*>(item);
            gePlineListAddSegment(out, line.start, line.end);
        }
    }
}

// The drawing's active clipping rectangle: its box before turning and its angle.
struct ExportClip {
    CGeRect box;
    double angle = 0.0;
    CGePoint Centre() const { return {(box.left + box.right) / 2.0, (box.bottom + box.top) / 2.0}; }
};

std::optional<ExportClip> ActiveClip(const ZvDbEntity& e)
{
    const ZvDbDrawing* drawing = e.GetDrawing();
    const ZvDbClipRect* rect = drawing ? annAsClipRect(drawing->ActiveClipRect()) : nullptr;
    if (!rect)
        return std::nullopt;
    return ExportClip{rect->Box(), rect->Angle()};
}

// Whether the entity's extents meet the clip box turned by its angle (the extents of the turned
// corners).
bool MeetsClip(const ZvDbEntity& e, const ExportClip& clip)
{
    CGeRect turned = clip.box;
    if (clip.angle != 0.0)
        geRectRotate(turned, clip.angle);
    CGeRect common;
    return geRectIntersect(e.Extents(), turned, common);
}

void AppendCopies(CYqList& target, const CYqList& source)
{
    for (const CYqObject* item = source.First(); item; item = item->Next())
        gePlineListAddCopy(target, *static_cast<const CItemPline*>(item));
}

// The polylines turned into the clip box's axes and cut at it, then turned back unless the
// host keeps them in the box's axes.
void CutAtClip(CYqList& plines, const ExportClip& clip, bool unrotate)
{
    const CGePoint centre = clip.Centre();
    if (clip.angle != 0.0)
        gePlineListRotate(plines, centre, -clip.angle);
    CYqList cut;
    dbClipPlines(plines, clip.box, cut);
    if (clip.angle != 0.0 && !unrotate)
        gePlineListRotate(cut, centre, clip.angle);
    plines.Clear();
    AppendCopies(plines, cut);
}

void Store(const CYqList& plines)
{
    ApiState& s = apiState();
    for (const CYqObject* item = plines.First(); item; item = item->Next()) {
        const auto& pline = *static_cast<const CItemPline*>(item);
        ApiExportPline& kept = s.exportPlines.emplace_back();
        kept.tag = pline.tag;
        kept.points.reserve(static_cast<size_t>(pline.Count()));
        for (const CGeVertex* v = pline.FirstVertex(); v; v = v->NextVertex())
            kept.points.push_back({v->point.x, v->point.y});
    }
}

// The points delta apart along the polyline from its first point, and its last point.
void Resample(std::vector<std::array<double, 2>>& points, double delta)
{
    double length = 0.0;
    for (size_t i = 1; i < points.size(); ++i)
        length += std::hypot(points[i][0] - points[i - 1][0], points[i][1] - points[i - 1][1]);
    if (!(length > 0.0) || !(length / delta < kResamplePointsMax))
        return;
    std::vector<std::array<double, 2>> out;
    out.reserve(static_cast<size_t>(length / delta) + 2);
    out.push_back(points.front());
    double next = delta;  // the distance of the next point to place
    double before = 0.0;  // the distance at the start of segment i
    for (size_t i = 1; i < points.size(); ++i) {
        const auto& a = points[i - 1];
        const auto& b = points[i];
        const double segment = std::hypot(b[0] - a[0], b[1] - a[1]);
        while (segment > 0.0 && next <= before + segment) {
            const double t = (next - before) / segment;
            out.push_back({a[0] + t * (b[0] - a[0]), a[1] + t * (b[1] - a[1])});
            next += delta;
        }
        before += segment;
    }
    const auto& last = points.back();
    if (out.back()[0] != last[0] || out.back()[1] != last[1])
        out.push_back(last);
    points = std::move(out);
}

} // namespace

extern "C" ZVAPI int32_t ZVCALL zvExpEntity(ZVHANDLE hEnt, int32_t Flags, int32_t bUnrotate)
{
    return apiGuard(0, [&] {
        ApiState& s = apiState();
        s.exportPlines.clear();
        s.exportPline = 0;
        s.exportVertex = 0;
        ZvDbEntity* entity = apiCheckEntity(hEnt);
        if (!entity || Flags == 0)
            return 0;
        const std::optional<ExportClip> clip = ActiveClip(*entity);
        if (clip && !MeetsClip(*entity, *clip))
            return 0;
        CYqList outlines;
        CYqList fills;
        if (const auto* hatch = dynamic_cast<const ZvDbHatch*>(entity)) {
            // A hatch's loops are its outlines and its dashes its fill lines, selected or not.
            CYqList unasked;
            hatch->ExportPlines(outlines, (Flags & kExpHatch) ? fills : unasked);
        } else {
            {
                const FinestRegen finest(*entity, (Flags & kExpMaxResol) != 0);
                entity->RegenPlines(outlines);
            }
            if (Flags & kExpHatch)
                AddFillLines(*entity, outlines, fills);
        }
        CYqList kept;
        if (fills.Count() == 0 || (Flags & kExpOutline))
            AppendCopies(kept, outlines);
        AppendCopies(kept, fills);
        if (clip)
            CutAtClip(kept, *clip, bUnrotate != 0);
        gePlineListCloseExplicit(kept);
        Store(kept);
        return static_cast<int32_t>(s.exportPlines.size());
    });
}

extern "C" ZVAPI int32_t ZVCALL zvExpGetPline(double Delta)
{
    return apiGuard(0, [&] {
        ApiState& s = apiState();
        if (s.exportPline >= s.exportPlines.size()) {
            s.exportPline = s.exportPlines.size() + 1;
            return 0;
        }
        ApiExportPline& pline = s.exportPlines[s.exportPline++];
        s.exportVertex = 0;
        if (Delta > 0.0 && pline.points.size() > 2)
            Resample(pline.points, Delta);
        return static_cast<int32_t>(pline.points.size());
    });
}

extern "C" ZVAPI int32_t ZVCALL zvExpGetVertex(double* pX, double* pY)
{
    return apiGuard(0, [&] {
        std::array<double, 2> point{};
        ApiState& s = apiState();
        const ApiExportPline* pline =
            s.exportPline > 0 && s.exportPline <= s.exportPlines.size() ? &s.exportPlines[s.exportPline - 1] : nullptr;
        const bool found = pline && s.exportVertex < pline->points.size();
        if (found)
            point = pline->points[s.exportVertex++];
        if (pX)
            *pX = point[0];
        if (pY)
            *pY = point[1];
        return found ? 1 : 0;
    });
}
