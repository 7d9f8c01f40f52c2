// ZvDbBlock::GetPlines: the display polylines of a block, whole or cut at a clipping rectangle
// that may be turned, for the clipboard and for cutting outlines.
#include "engine/database/db_block.h"
#include "engine/database/db_blockref.h"

#include "engine/database/db_entity.h"
#include "engine/database/db_factory_codes.h"
#include "engine/geometry/ge_clip.h"
#include "engine/geometry/ge_itempline.h"
#include "engine/geometry/ge_plinelist.h"
#include "engine/geometry/ge_rect.h"
#include "engine/geometry/ge_tolerances.h"

#include <algorithm>
#include <span>
#include <vector>

namespace {

// Vertices handed to the clipper at once. The clip buffer holds a bounded number of entries and a
// longer polyline would lose its tail, so longer ones are clipped piece by piece, each piece
// starting at the last vertex of the one before. A segment writes at most three entries.
constexpr size_t kPlineClipPiece = kGeClipBound / 4;

// The polyline's extents lie within the rectangle, its boundary included.
bool PlineWithinRect(const CGePolyline& pline, const CGeRect& rect)
{
    const CGeVertex* v = pline.FirstVertex();
    if (!v)
        return false;
    for (; v; v = v->NextVertex())
        if (v->point.x < rect.left || v->point.x > rect.right || v->point.y < rect.bottom || v->point.y > rect.top)
            return false;
    return true;
}

bool SamePoint(const CGePoint& a, const CGePoint& b)
{
    return a.x == b.x && a.y == b.y;
}

// The runs of one polyline inside the rectangle, in order of travel; a closed polyline is walked
// with its closing segment, and a run through its first vertex is one run.
std::vector<std::vector<CGePoint>> PlineRunsInRect(const CGePolyline& pline, const CGeRect& rect)
{
    std::vector<CGePoint> points;
    points.reserve(static_cast<size_t>(pline.Count()) + 1);
    for (const CGeVertex* v = pline.FirstVertex(); v; v = v->NextVertex())
        points.push_back(v->point);
    if (pline.IsClosed() && points.size() > 1)
        points.push_back(points.front());

    std::vector<std::vector<CGePoint>> runs;
    if (points.empty())
        return runs;
    // The last run reaches the end of the piece before and goes on in this piece.
    bool open = false;
    size_t start = 0;
    do {
        const size_t end = std::min(points.size(), start + kPlineClipPiece);
        const std::span<const CGePoint> piece(points.data() + start, end - start);
        geClipPolylineToRect(rect, piece, false);
        bool first = true;
        int count = 0;
        while (const CGeClipEntry* run = geClipNextRun(count, first)) {
            const std::span<const CGeClipEntry> entries(run, static_cast<size_t>(count));
            const bool continues =
                first && open && entries.front().flag == kGeClipVertex && SamePoint(entries.front().point, piece.front());
            if (!continues)
                runs.emplace_back();
            for (size_t i = continues ? 1 : 0; i < entries.size(); ++i)
                runs.back().push_back(entries[i].point);
            open = entries.back().flag == kGeClipVertex && SamePoint(entries.back().point, piece.back());
            first = false;
        }
        if (first)
            open = false;
        start = end - 1;
    } while (start + 1 < points.size());

    // A closed polyline whose first vertex lies inside: the last run goes on into the first.
    if (pline.IsClosed() && runs.size() > 1 && open && SamePoint(runs.front().front(), points.front())) {
        runs.back().insert(runs.back().end(), runs.front().begin() + 1, runs.front().end());
        runs.erase(runs.begin());
    }
    return runs;
}

} // namespace

int32_t ZvDbBlock::GetPlines(CYqList& out, const CGeRect* clip, double angle) const
{
    out.Clear();
    const DbRegenBudget budget;
    if (!clip) {
        for (const ZvDbEntity* e = FirstEntity(); e; e = e->NextEntity())
            if (!e->IsDeleted() && e->TypeCode() != kEntTypeClipRect)
                e->RegenPlines(out);
        gePlineListCloseExplicit(out);
        return static_cast<int32_t>(out.Count());
    }

    CGeRect test = *clip;
    if (angle != 0.0)
        geRectRotate(test, angle);
    CYqList work;
    for (const ZvDbEntity* e = FirstEntity(); e; e = e->NextEntity()) {
        CGeRect common;
        if (!e->IsDeleted() && e->TypeCode() != kEntTypeClipRect && geRectIntersect(e->Extents(), test, common))
            e->RegenPlines(work);
    }
    if (angle != 0.0)
        gePlineListRotate(work, {(clip->left + clip->right) / 2.0, (clip->bottom + clip->top) / 2.0}, -angle);

    dbClipPlines(work, *clip, out);
    gePlineListCloseExplicit(out);
    return static_cast<int32_t>(out.Count());
}

void dbClipPlines(const CYqList& plines, const CGeRect& clip, CYqList& out)
{
    for (const CYqObject* item = plines.First(); item; item = item->Next()) {
        const auto& pline = *static_cast<const CItemPline*>(item);
        if (PlineWithinRect(pline, clip)) {
            gePlineListAddCopy(out, pline);
            continue;
        }
        // A run that only touches the rectangle in one point draws nothing.
        for (const std::vector<CGePoint>& run : PlineRunsInRect(pline, clip))
            if (gePlineListAddPoints(out, run, false, pline.tag)->Count() < 2)
                out.DeleteLast();
    }
}
