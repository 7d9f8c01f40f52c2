// ZvDbPtArray: reading the points file with its grid, the frame shown while no points are in
// memory, the hit test, and the limit setters with their order rule.
#include "engine/annotations/ann_ptarray.h"

#include "engine/base/progressbox.h"
#include "engine/base/yqlang.h"
#include "engine/database/db_block.h"
#include "engine/database/db_image.h"
#include "engine/geometry/ge_plinelist.h"
#include "engine/geometry/ge_pointgrid.h"
#include "engine/geometry/ge_pointsfile.h"
#include "engine/geometry/ge_polyline.h"
#include "engine/geometry/ge_rect.h"

#include <array>
#include <cmath>

namespace {

// Holds a point set that is read from a text file and can be missing. LoadFile fills a separate
// grid and swaps it in only after every check, and the loaded flag then steers the rest: while it
// is off, Regen draws the stored extents as a crossed frame; while it is on, Regen draws nothing,
// and GetPath and HitRect work from the points. Update must follow a change of that flag, because
// it picks which extents are published. The grid pointer is never null, only its list may be
// empty.
void PtArrAddPolyline(CYqList& items, std::span<const CGePoint> corners, bool closed, const CGeXform* xform)
{
    CGePolyline outline;
    outline.SetPoints(corners, closed);
    outline.Transform(xform);
    gePlineListAdd(items, outline, 0);
}

} // namespace

ZvDbPtArray::ZvDbPtArray(ZvDbBlock* ownerBlock, uint64_t entityId)
    : ZvDbEntity(kEntTypePtArray, ownerBlock, entityId), points(std::make_unique<CGePointGrid>())
{
}

ZvDbPtArray::~ZvDbPtArray() = default;

ZvDbPtArray* annAsPtArray(ZvDbEntity* entity)
{
    return entity && entity->TypeCode() == kEntTypePtArray ? dynamic_cast<ZvDbPtArray*>(entity) : nullptr;
}

ZvDbEntity* ZvDbPtArray::Clone(ZvDbBlock& target) const
{
    // Members are set directly, so nothing is reported; the copy starts with its own empty grid
    // and needs LoadFile to get points.
    auto made = std::make_unique<ZvDbPtArray>(&target);
    made->path = path;
    made->markKind = markKind;
    made->markSize = markSize;
    return target.AddEntity(std::move(made));
}

std::u16string ZvDbPtArray::FileName() const
{
    // Both separators count: "a\b/c.txt" gives "c.txt", and a path ending in a separator gives an
    // empty name.
    const size_t slash = path.find_last_of(u"\\/");
    return slash == std::u16string::npos ? path : path.substr(slash + 1);
}

int32_t ZvDbPtArray::PointCount() const
{
    return loaded ? static_cast<int32_t>(points->points.Count()) : 0;
}

void ZvDbPtArray::StoreMarks(int32_t mode, double size)
{
    markKind = mode;
    markSize = size;
}

bool ZvDbPtArray::LoadFile(std::u16string_view fileName, ProgressBox* progress)
{
    // An own copy, taken before path can be assigned further down. The early refusal below leaves
    // points, path and flag as they were.
    const std::u16string from(fileName.empty() ? std::u16string_view(path) : fileName);
    if (from.empty() || from.size() > kImageFileNameMax)
        return false;
    GePointsFileStep step;
    if (progress) {
        progress->SetText(yqLangText(u"PTARR_LOADING"));
        // Equal ends: a counter that goes up by the step size.
        progress->SetRange(kPointsFileStepPoints, kPointsFileStepPoints);
        step = [progress](int32_t) { progress->Step(); };
    }
    auto read = std::make_unique<CGePointGrid>();
    // The file is only read; a failure keeps the stored extents, so the frame stays in place.
    // Points no grid can be built over (beyond any survey's reach, or spanning more than a
    // number holds) fail the same way: the record stays, not loaded.
    if (yqLoadPointsFile(from, *read, step) <= 0 || read->points.Empty() || !read->ExtentsUsable()) {
        // Points from an earlier successful read are dropped too, so the flag and the list agree.
        points = std::make_unique<CGePointGrid>();
        loaded = false;
        return false;
    }
    points = std::move(read);
    if (!fileName.empty())
        path = from;
    // Set before Update, which would otherwise publish the old stored extents instead of those of
    // the new points.
    loaded = true;
    Update();
    // False here still leaves the points loaded, which is why annAddPtArray asks PointCount and
    // not this result.
    return points->BuildFitted(kPtArrCellsAcross);
}

void ZvDbPtArray::Update()
{
    if (loaded)
        stored = points->extents;
    SetExtents(stored);
}

void ZvDbPtArray::Regen(CYqList& items, const CGeXform* xform, const CRegenContext&) const
{
    if (loaded || yqRectIsZero(stored))
        return;
    const CGeRect& r = stored;
    // Going round the rectangle puts opposite corners two apart, so 0-2 and 1-3 are the diagonals.
    const std::array<CGePoint, 4> corners{{{r.left, r.bottom}, {r.left, r.top}, {r.right, r.top}, {r.right, r.bottom}}};
    PtArrAddPolyline(items, corners, true, xform);
    PtArrAddPolyline(items, std::array<CGePoint, 2>{corners[0], corners[2]}, false, xform);
    PtArrAddPolyline(items, std::array<CGePoint, 2>{corners[1], corners[3]}, false, xform);
}

int32_t ZvDbPtArray::GetPath(CYqList& items, CYqList*, const CGeXform* xform)
{
    const auto* first = static_cast<const CItemPoint*>(points->points.First());
    const auto* last = static_cast<const CItemPoint*>(points->points.Last());
    if (!loaded || !first || !last)
        return 0;
    // One straight segment from the first to the last point of the list; the points between do not
    // shape it.
    PtArrAddPolyline(items, std::array<CGePoint, 2>{CGePoint(*first), CGePoint(*last)}, false, xform);
    return 1;
}

bool ZvDbPtArray::HitRect(const CGeRect& rect, bool crossing, bool, double step) const
{
    if (!loaded)
        return HitRectByItems(rect, crossing, step);
    if (geRectInsideRect(rect, Extents()))
        return true;
    if (!crossing)
        return false;
    // The search distance is half the width: a rectangle from (2,3) to (6,7) looks within 2 of
    // (4,5).
    const CGePoint centre{(rect.left + rect.right) / 2, (rect.bottom + rect.top) / 2};
    return points->FindNear((rect.right - rect.left) / 2, centre) != nullptr;
}

// Limits.

bool ZvDbPtArray::SetTextViewLimit(double v)
{
    // The negated comparison also refuses NaN; infinity passes it and needs the second test.
    if (!(v >= 0.0) || !std::isfinite(v))
        return false;
    return ChangeDouble(textViewLimit, v, kPtArrPropTextVLim);
}

bool ZvDbPtArray::SetViewLimit10(double v)
{
    // The order is checked only when both limits are on: with viewLimit100 at 50, 49 and 0 pass
    // and 50 is refused.
    if (!(v >= 0.0) || !std::isfinite(v) || (v > 0.0 && viewLimit100 > 0.0 && !(viewLimit100 > v)))
        return false;
    return ChangeDouble(viewLimit10, v, kPtArrPropVLim10);
}

bool ZvDbPtArray::SetViewLimit100(double v)
{
    // To raise both limits from 10 and 20 to 30 and 40, set this one first; to lower both, set the
    // other first.
    if (!(v >= 0.0) || !std::isfinite(v) || (v > 0.0 && !(v > viewLimit10)))
        return false;
    return ChangeDouble(viewLimit100, v, kPtArrPropVLim100);
}
