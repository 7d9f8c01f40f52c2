// The geometry export: an entity's display polylines (at the finest resolution when asked) and
// the fill lines of a line filling or a hatch's dashes, kept as plain points in the interface's
// state and read one polyline and one point at a time. The list keeps no link to the entity.
#include "engine/annotations/ann_hatch.h"
#include "engine/api/api_guard.h"
#include "engine/api/api_frame.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_entity.h"
#include "engine/database/db_filling.h"
#include "engine/database/db_settings.h"
#include "engine/geometry/ge_hatch.h"
#include "engine/geometry/ge_itempline.h"
#include "engine/geometry/ge_plinelist.h"
#include "engine/geometry/ge_pointlist.h"
#include "engine/runtime/api_state.h"
#include "engine/window/wnd_entpen.h"

#include <cmath>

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

extern "C" ZVAPI int32_t ZVCALL zvExpEntity(ZVHANDLE hEnt, int32_t Flags, int32_t)
{
    return apiGuard(0, [&] {
        ApiState& s = apiState();
        s.exportPlines.clear();
        s.exportPline = 0;
        s.exportVertex = 0;
        ZvDbEntity* entity = apiCheckEntity(hEnt);
        if (!entity || Flags == 0)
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
        if (fills.Count() == 0 || (Flags & kExpOutline)) {
            gePlineListCloseExplicit(outlines);
            Store(outlines);
        }
        Store(fills);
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
