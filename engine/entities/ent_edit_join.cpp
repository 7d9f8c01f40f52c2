// Joining lines, arcs and open polylines into polylines: the selection along one chain
// (rectangular polylines become rectangles when there is none), and every joinable entity of a
// block with its nearest neighbours. Each run is one undo step of join records; nothing is freed.
#include "engine/entities/ent_edit.h"

#include "engine/base/yqlist.h"
#include "engine/database/db_block.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_factory.h"
#include "engine/database/db_factory_codes.h"
#include "engine/database/db_undo.h"
#include "engine/database/db_undo_records.h"
#include "engine/entities/ent_arc.h"
#include "engine/entities/ent_line.h"
#include "engine/entities/ent_pline.h"
#include "engine/entities/ent_rect.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <span>
#include <cstdint>

namespace {

// A chain of one piece joins nothing: the walk found no neighbour for the first piece.
constexpr int32_t kJoinChainMin = 2;

void AddId(CYqList& ids, uint64_t id)
{
    static_cast<void>(ids.Append(std::make_unique<CYqObject>(id, 0, 0)));
}

// Colour, fill colour, layer, linetype and a sensible line weight of the source, given silently
// to an entity not yet reported.
void TakeLook(ZvDbEntity& target, const ZvDbEntity& source)
{
    ZvQuietBlock quiet(*target.Block());
    target.SetColor(source.Color());
    target.SetFillColor(source.FillColor());
    target.SetLayer(source.Layer());
    target.SetLinetype(source.Linetype());
    if (source.Lineweight() >= kJoinLineweightMin && source.Lineweight() <= kJoinLineweightMax)
        target.SetLineweight(source.Lineweight());
}

void CopyXData(ZvDbEntity& target, const ZvDbEntity& source)
{
    if (const ZvXData* x = source.XData())
        target.CopyXDataFrom(*x);
}

ZvVertex* AddChainVertex(ZvDbPolyline& pline, const ZvUndoVertex& v)
{
    ZvVertex* made = pline.AddVertex(v.point, v.bulge, v.startWidth, v.endWidth);
    if (made)
        made->z = v.z;
    return made;
}

// The end points of a joinable entity.
bool EndsOf(const ZvDbEntity& e, CGePoint& start, CGePoint& end)
{
    switch (e.TypeCode()) {
    case kEntTypeLine: {
        const auto& line = static_cast<const ZvDbLine&>(e);
        start = line.start;
        end = line.end;
        return true;
    }
    case kEntTypeArc: {
        const CGeArc& arc = static_cast<const ZvDbArc&>(e);
        start = arc.GetStartPoint();
        end = arc.GetEndPoint();
        return true;
    }
    case kEntTypePolyline: {
        const auto& p = static_cast<const ZvDbPolyline&>(e);
        if (p.VertexCount() < 1)
            return false;
        start = p.FirstVertex()->point;
        end = p.LastVertex()->point;
        return true;
    }
    default:
        return false;
    }
}

// The nearest-candidate rule of JoinNearest over candidates given in list order: per candidate
// the first of its four end pairs that is at most the best so far wins; a distance of exactly 0
// ends the search.
struct JoinChoice {
    size_t other = 0;
    int which = 0; // 1 end-start, 2 end-end, 3 start-start, 4 start-end; 0 none
    double best = 0.0;
    bool done = false;

    void Consider(size_t candidate, const CGePoint& s, const CGePoint& t, const CGePoint& eStart, const CGePoint& eEnd)
    {
        if (done)
            return;
        const double d[4] = {geDistance(eEnd, s), geDistance(eEnd, t), geDistance(eStart, s), geDistance(eStart, t)};
        for (int i = 0; i < 4; ++i) {
            if (d[i] <= best) {
                other = candidate;
                which = i + 1;
                best = d[i];
                done = d[i] == 0.0;
                return;
            }
        }
    }
};

// E and F joined into a new polyline by the matched ends; E and F are deleted. The join record
// (the polyline, E, F) goes to the list.
ZvDbPolyline* MakeJoin(ZvDbBlock& block, ZvDbEntity& e, ZvDbEntity& f, int which, double t)
{
    ZvDbPolyline* pline = entAddPolyline(block, kPlineFitBulge, false, nullptr);
    if (!pline)
        return nullptr;
    switch (which) {
    case 1:
        pline->AppendEntity(e, false);
        pline->AppendEntity(f, false);
        break;
    case 2:
        pline->AppendEntity(e, false);
        pline->AppendEntity(f, true);
        break;
    case 3:
        pline->AppendEntity(e, true);
        pline->AppendEntity(f, false);
        break;
    default:
        pline->AppendEntity(f, false);
        pline->AppendEntity(e, false);
        break;
    }
    if (pline->CloseIfEndsMeet(t)) {
        pline->Reverse();
        pline->flags &= ~kEntFlagWork2;
    } else {
        pline->flags |= kEntFlagWork2;
    }
    TakeLook(*pline, e);
    pline->DeleteDuplicateVertices(t);
    if (e.XData())
        CopyXData(*pline, e);
    else
        CopyXData(*pline, f);
    pline->EndConstruction();
    pline->Update();
    for (ZvDbEntity* gone : {&e, &f}) {
        gone->flags &= ~kEntFlagWork2;
        gone->SetDeleted(true);
    }
    return pline;
}

// Recording is switched off while the operation changes entities; it writes its own records.
class JoinRecording {
public:
    explicit JoinRecording(ZvDbDrawing& drw)
        : drawing(drw), record(drw.UndoManager().IsRecording()), off(drw)
    {
    }
    void Join(const ZvDbEntity& made, const std::vector<const ZvDbEntity*>& joined)
    {
        if (!record)
            return;
        CYqList ids;
        AddId(ids, made.id);
        for (const ZvDbEntity* e : joined)
            AddId(ids, e->id);
        // The switch is off for the run; the record is appended past it.
        drawing.UndoManager().SetRecordingSwitch(true);
        drawing.UndoManager().AddJoin(ids, kUndoJoinOne);
        drawing.UndoManager().SetRecordingSwitch(false);
    }

private:
    ZvDbDrawing& drawing;
    bool record;
    DbUndoOff off;
};

// A polyline that JoinAll has assembled but not yet made: the joined entities in travel order,
// each with its own direction. The items are held as two stacks growing away from each other
// and read backwards while flipped, so that turning a run round costs nothing and a join moves
// only the shorter of the two runs.
struct JoinRun {
    using Item = std::pair<ZvDbEntity*, bool>;
    std::vector<Item> front; // from the middle towards the start
    std::vector<Item> back;  // from the middle towards the end
    bool flipped = false;
    CGePoint start;
    CGePoint end;
    // The end points as numbers of the joined entities' own ends: 2 k start, 2 k + 1 end of the
    // k-th; the ends of a run are always ends of the entities it joins.
    size_t startId = 0;
    size_t endId = 0;
    ZvDbEntity* look = nullptr;
    ZvDbEntity* xdata = nullptr;
    bool live = true; // neither joined into another nor closed
    bool closed = false;
    bool consumed = false;

    size_t Size() const { return front.size() + back.size(); }
    void Flip()
    {
        flipped = !flipped;
        std::swap(start, end);
        std::swap(startId, endId);
    }
    // Item i in travel order, its direction as travelled.
    Item At(size_t i) const
    {
        const size_t j = flipped ? Size() - 1 - i : i;
        const Item& item = j < front.size() ? front[front.size() - 1 - j] : back[j - front.size()];
        return {item.first, item.second != flipped};
    }
    void PushBack(Item item)
    {
        item.second = item.second != flipped;
        (flipped ? front : back).push_back(item);
    }
    void PushFront(Item item)
    {
        item.second = item.second != flipped;
        (flipped ? back : front).push_back(item);
    }
    void Release()
    {
        std::vector<Item>().swap(front);
        std::vector<Item>().swap(back);
    }
};

// a followed by b, into whichever of the two is longer; the other is left empty.
JoinRun Concat(JoinRun& a, JoinRun& b)
{
    if (a.Size() >= b.Size()) {
        for (size_t i = 0; i < b.Size(); ++i)
            a.PushBack(b.At(i));
        a.end = b.end;
        a.endId = b.endId;
        b.Release();
        return std::move(a);
    }
    for (size_t i = a.Size(); i-- > 0;)
        b.PushFront(a.At(i));
    b.start = a.start;
    b.startId = a.startId;
    a.Release();
    return std::move(b);
}

// For every end point of the joinable entities, the end points in the grid cells that the square
// of the tolerance around it meets, found once by sorting the points by cell and searching from
// each in sorted order, so that the searches stay close together in memory. Cells are at least
// twice the tolerance wide: the square meets at most two of them each way, mostly one.
class EndNeighbours {
public:
    EndNeighbours(double tolerance, const std::vector<CGePoint>& points)
        : reach(tolerance), cell(std::max(2.0 * tolerance, kMinCell))
    {
        std::vector<Entry> sorted;
        sorted.reserve(points.size());
        for (size_t id = 0; id < points.size(); ++id)
            sorted.push_back({Coord(points[id].x), Coord(points[id].y), id});
        std::sort(sorted.begin(), sorted.end());
        std::vector<std::vector<size_t>> lists(points.size());
        for (const Entry& e : sorted) {
            const CGePoint& p = points[e.id];
            const int64_t x1 = Coord(p.x + reach);
            const int64_t y1 = Coord(p.y + reach);
            for (int64_t cx = Coord(p.x - reach); cx <= x1; ++cx)
                for (int64_t cy = Coord(p.y - reach); cy <= y1; ++cy)
                    for (auto it = std::lower_bound(sorted.begin(), sorted.end(), Entry{cx, cy, 0});
                         it != sorted.end() && it->x == cx && it->y == cy; ++it)
                        if (it->id != e.id)
                            lists[e.id].push_back(it->id);
        }
        first.reserve(points.size() + 1);
        for (const std::vector<size_t>& list : lists) {
            first.push_back(all.size());
            all.insert(all.end(), list.begin(), list.end());
        }
        first.push_back(all.size());
    }

    std::span<const size_t> Of(size_t id) const { return {all.data() + first[id], first[id + 1] - first[id]}; }

private:
    struct Entry {
        int64_t x;
        int64_t y;
        size_t id;
        bool operator<(const Entry& o) const { return x != o.x ? x < o.x : y < o.y; }
    };
    static constexpr double kMinCell = 1e-9;
    static constexpr double kCoordLimit = 1e15;

    int64_t Coord(double v) const
    {
        const double c = std::floor(v / cell);
        return static_cast<int64_t>(std::clamp(std::isfinite(c) ? c : 0.0, -kCoordLimit, kCoordLimit));
    }

    double reach;
    double cell;
    std::vector<size_t> first;
    std::vector<size_t> all;
};

} // namespace

bool ZvDbBlock::SelJoin(ZvDbPolyline** made, double tolerance)
{
    ZvDbDrawing& drw = Drawing();
    const bool record = drw.UndoManager().IsRecording();
    CYqList ids;
    bool result = false;
    int32_t mode = kUndoJoinOne;
    {
        DbUndoOff off(drw);
        ZvChain chain;
        int32_t count = 0;
        bool closed = false;
        if (editChainSelection(*this, chain, count, closed, tolerance) && count >= kJoinChainMin) {
            ZvDbPolyline* pline = entNewPolyline(*this);
            if (!pline)
                return false;
            const ZvDbEntity& lead = *chain.front().entity;
            TakeLook(*pline, lead);
            pline->SetFit(lead.TypeCode() == kEntTypePolyline ? static_cast<const ZvDbPolyline&>(lead).Fit()
                                                               : kPlineFitBulge);
            AddId(ids, pline->id);
            bool xdataTaken = false;
            for (const ZvChainPiece& piece : chain) {
                for (size_t i = 0; i + 1 < piece.vertices.size(); ++i)
                    AddChainVertex(*pline, piece.vertices[i]);
                if (!xdataTaken && piece.entity->XData()) {
                    CopyXData(*pline, *piece.entity);
                    xdataTaken = true;
                }
                piece.entity->SetDeleted(true);
                AddId(ids, piece.entity->id);
            }
            pline->SetClosed(closed);
            if (!closed)
                AddChainVertex(*pline, chain.back().vertices.back());
            if (made)
                *made = pline;
            Unselect();
            pline->Update();
            UpdateExtents();
            drw.OnEntityAdded(*pline, false);
            result = true;
        } else {
            for (const ZvEntPtr* node = Selection().FirstNode(); node; node = node->NextNode()) {
                auto* pline = dynamic_cast<ZvDbPolyline*>(node->entity);
                CGePoint centre;
                double width = 0.0;
                double height = 0.0;
                double angle = 0.0;
                double radius = 0.0;
                int32_t flag = 0;
                if (!pline || pline->IsDeleted() ||
                    !pline->GetRectangle(centre, width, height, angle, radius, flag))
                    continue;
                // Reported once, below, with the polyline's look.
                skipNextReport = true;
                ZvDbRect* rect = entAddRect(*this, centre, width, height, 0.0, angle, false);
                skipNextReport = false;
                if (!rect)
                    continue;
                TakeLook(*rect, *pline);
                {
                    ZvQuietBlock silent(*this);
                    rect->SetFilling(pline->Filling());
                }
                rect->Update();
                drw.OnEntityAdded(*rect, false);
                pline->SetDeleted(true);
                AddId(ids, rect->id);
                AddId(ids, pline->id);
                result = true;
            }
            mode = kUndoJoinPairs;
            if (result) {
                Unselect();
                UpdateExtents();
            }
        }
    }
    if (result && record)
        drw.UndoManager().AddJoin(ids, mode);
    return result;
}

bool ZvDbBlock::JoinNearest(ZvDbEntity& entity, double tolerance)
{
    const double t = tolerance > 0.0 ? tolerance : 0.0;
    CGePoint s;
    CGePoint e;
    if (!EndsOf(entity, s, e))
        return false;
    JoinChoice choice{.best = t};
    std::vector<ZvDbEntity*> seen;
    for (ZvDbEntity* f = FirstEntity(); f && !choice.done; f = f->NextEntity()) {
        CGePoint fs;
        CGePoint ft;
        if (f != &entity && (f->flags & kEntFlagWork2) != 0 && !f->IsDeleted() && EndsOf(*f, fs, ft)) {
            seen.push_back(f);
            choice.Consider(seen.size() - 1, fs, ft, s, e);
        }
    }
    if (choice.which == 0)
        return false;
    JoinRecording recording(Drawing());
    ZvDbEntity& other = *seen[choice.other];
    const ZvDbPolyline* pline = MakeJoin(*this, entity, other, choice.which, t);
    if (!pline)
        return false;
    recording.Join(*pline, {&entity, &other});
    return true;
}

bool ZvDbBlock::JoinAll(double tolerance)
{
    const double t = tolerance > 0.0 ? tolerance : 0.0;
    ZvDbDrawing& drw = Drawing();
    CUndoManager& um = drw.UndoManager();
    um.BeginGroup();
    {
        JoinRecording recording(drw);
        Unselect();
        // Every joinable entity starts a run of its own, in list order; a join makes a new run at
        // the end, as the join of two entities appends its polyline to the block. The runs
        // walked before it found no neighbour then and find none among its ends now, so one
        // walk over the growing list joins what a walk restarted after every join would.
        std::vector<JoinRun> runs;
        // Every join adds one run; room for all of them keeps the runs in place.
        size_t count = 0;
        for (const ZvDbEntity* e = FirstEntity(); e; e = e->NextEntity())
            ++count;
        runs.reserve(2 * count);
        for (ZvDbEntity* e = FirstEntity(); e; e = e->NextEntity()) {
            e->flags &= ~(kEntFlagMarked | kEntFlagWork2);
            CGePoint s;
            CGePoint end;
            if (!e->IsDeleted() && editIsJoinable(*e) && EndsOf(*e, s, end)) {
                JoinRun run;
                run.back.push_back({e, false});
                run.start = s;
                run.end = end;
                run.startId = 2 * runs.size();
                run.endId = 2 * runs.size() + 1;
                run.look = e;
                run.xdata = e->XData() ? e : nullptr;
                runs.push_back(std::move(run));
            }
        }
        // Which live run has each end point as one of its ends.
        constexpr size_t kNone = SIZE_MAX;
        std::vector<CGePoint> points;
        std::vector<size_t> endOwner;
        points.reserve(2 * runs.size());
        endOwner.reserve(2 * runs.size());
        for (size_t i = 0; i < runs.size(); ++i) {
            points.push_back(runs[i].start);
            points.push_back(runs[i].end);
            endOwner.push_back(i);
            endOwner.push_back(i);
        }
        const EndNeighbours index(t, points);
        std::vector<size_t> near;
        for (size_t i = 0; i < runs.size(); ++i) {
            if (!runs[i].live)
                continue;
            const CGePoint s = runs[i].start;
            const CGePoint end = runs[i].end;
            near.clear();
            for (const size_t endPoint : {runs[i].startId, runs[i].endId})
                for (const size_t other : index.Of(endPoint))
                    if (const size_t r = endOwner[other]; r != kNone && r != i && runs[r].live)
                        near.push_back(r);
            std::sort(near.begin(), near.end());
            near.erase(std::unique(near.begin(), near.end()), near.end());
            JoinChoice choice{.best = t};
            for (const size_t f : near)
                if (f != i && runs[f].live)
                    choice.Consider(f, runs[f].start, runs[f].end, s, end);
            if (choice.which == 0)
                continue;
            JoinRun& e = runs[i];
            JoinRun& f = runs[choice.other];
            ZvDbEntity* look = e.look;
            ZvDbEntity* xdataFrom = e.xdata ? e.xdata : f.xdata;
            e.live = f.live = false;
            e.consumed = f.consumed = true;
            for (const size_t endPoint : {e.startId, e.endId, f.startId, f.endId})
                endOwner[endPoint] = kNone;
            JoinRun made;
            switch (choice.which) {
            case 1:
                made = Concat(e, f);
                break;
            case 2:
                f.Flip();
                made = Concat(e, f);
                break;
            case 3:
                e.Flip();
                made = Concat(e, f);
                break;
            default:
                made = Concat(f, e);
                break;
            }
            made.look = look;
            made.xdata = xdataFrom;
            made.consumed = false;
            made.closed = std::fabs(made.end.x - made.start.x) <= t && std::fabs(made.end.y - made.start.y) <= t;
            made.live = !made.closed;
            if (made.live)
                endOwner[made.startId] = endOwner[made.endId] = runs.size();
            runs.push_back(std::move(made));
        }
        // Only the runs that joined and were not joined further become polylines.
        for (JoinRun& run : runs) {
            if (run.consumed || run.Size() < 2)
                continue;
            ZvDbPolyline* pline = entAddPolyline(*this, kPlineFitBulge, false, nullptr);
            if (!pline)
                break;
            for (size_t k = 0; k < run.Size(); ++k) {
                const auto [e, reversed] = run.At(k);
                pline->AppendEntity(*e, reversed);
            }
            if (run.closed && pline->CloseIfEndsMeet(t))
                pline->Reverse();
            else
                pline->flags |= kEntFlagWork2;
            TakeLook(*pline, *run.look);
            pline->DeleteDuplicateVertices(t);
            if (run.xdata)
                CopyXData(*pline, *run.xdata);
            pline->EndConstruction();
            pline->Update();
            std::vector<const ZvDbEntity*> joined;
            for (size_t k = 0; k < run.Size(); ++k) {
                ZvDbEntity* e = run.At(k).first;
                e->flags &= ~kEntFlagWork2;
                e->SetDeleted(true);
                joined.push_back(e);
            }
            recording.Join(*pline, joined);
        }
        UpdateExtents();
    }
    um.EndGroup();
    return true;
}
