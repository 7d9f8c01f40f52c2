// The fitted curve ZvDbPolyline keeps between its Update and its next edit: made at Update, served
// to the readers whose request makes the same points, dropped by the edits.
#include "engine/entities/ent_pline_fit_cache.h"

#include "engine/entities/ent_pline.h"
#include "engine/geometry/ge_state.h"

#include <memory>

namespace {

// The kinds whose curve costs more than reading it: the spline solves a system, the curve-fit
// kinds evaluate every piece. The Bezier kind's geometry curve takes its count from its last
// generation, so its curve is always made anew.
bool PlineKeepsCurveOfKind(int32_t fit)
{
    return fit == kPlineFitSpline || fit == kPlineFitQuad || fit == kPlineFitCubic || fit == kPlineFitLinQuad;
}

// The flags the generators read.
inline constexpr uint32_t kPlineFitShapeFlags = kPlineClosed | kPlineHasStartAngle | kPlineHasEndAngle;
// Fewer vertices give a curve as cheap as its copy.
inline constexpr size_t kPlineKeptCurveMinVertices = 3;

} // namespace

bool ZvDbPolyline::KeepsFitCurve() const
{
    return fitCurveKept && dynamic_cast<const ZvPlineFitCache*>(ClassSide()) != nullptr;
}

void ZvDbPolyline::DropFitCurve()
{
    if (!fitCurveKept)
        return;
    fitCurveKept = false;
    SetClassSide(nullptr);
}

bool ZvDbPolyline::FitCurveMadeFromNow(const ZvPlineFitCache& kept) const
{
    if (kept.fit != fit || kept.shapeFlags != (plineFlags & kPlineFitShapeFlags) || kept.startAngle != startAngle ||
        kept.endAngle != endAngle || kept.mergeVertices != geState().geMergeVertices ||
        kept.controls.size() != vertices.size())
        return false;
    for (size_t i = 0; i < vertices.size(); ++i)
        if (!(kept.controls[i] == ZvPlineFitCache::Control{vertices[i]->point, vertices[i]->value}))
            return false;
    return true;
}

const ZvPlineFitCache* ZvDbPolyline::KeptFitCurve(const ZvFitRequest& request) const
{
    // The piece lengths are not kept: the contour that asks for them makes its curve.
    if (!fitCurveKept || request.lengths)
        return nullptr;
    const auto* kept = dynamic_cast<const ZvPlineFitCache*>(ClassSide());
    if (!kept || UniformSteps(request) != kept->steps || !FitCurveMadeFromNow(*kept))
        return nullptr;
    return kept;
}

void ZvDbPolyline::KeepFitCurve()
{
    DropFitCurve();
    if (!PlineKeepsCurveOfKind(fit) || vertices.size() < kPlineKeptCurveMinVertices)
        return;
    // The curve outside painting: what snaps, hit tests and explosions ask for.
    const ZvFitRequest rest{};
    const std::optional<int32_t> steps = UniformSteps(rest);
    if (!steps)
        return;
    auto kept = std::make_unique<ZvPlineFitCache>();
    GenerateFreshCurve(kept->points, rest);
    if (kept->points.empty())
        return;
    kept->points.shrink_to_fit();
    kept->controls.reserve(vertices.size());
    for (const auto& v : vertices)
        kept->controls.push_back({v->point, v->value});
    kept->fit = fit;
    kept->shapeFlags = plineFlags & kPlineFitShapeFlags;
    kept->startAngle = startAngle;
    kept->endAngle = endAngle;
    kept->steps = *steps;
    kept->mergeVertices = geState().geMergeVertices;
    SetClassSide(std::move(kept));
    fitCurveKept = true;
}

void ZvDbPolyline::KeepFitCurveOf(const ZvDbPolyline& source)
{
    DropFitCurve();
    if (!source.fitCurveKept)
        return;
    if (const auto* kept = dynamic_cast<const ZvPlineFitCache*>(source.ClassSide())) {
        SetClassSide(std::make_unique<ZvPlineFitCache>(*kept));
        fitCurveKept = true;
    }
}
