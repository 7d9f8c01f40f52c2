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
#include <unordered_map>

namespace {

void AddId(CYqList& ids, uint64_t id)
{
    static_cast<void>(ids.Append(std::make_unique<CYqObject>(id, 0, 0)));
}

// Colour, fill colour, layer, linetype and a sensible line weight of the source.
void TakeLook(ZvDbEntity& target, const ZvDbEntity& source)
{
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
    ZvDbEntity* other = nullptr;
    int which = 0; // 1 end-start, 2 end-end, 3 start-start, 4 start-end
    double best = 0.0;
    bool done = false;

    void Consider(ZvDbEntity& f, const CGePoint& eStart, const CGePoint& eEnd)
    {
        CGePoint s;
        CGePoint t;
        if (done || !EndsOf(f, s, t))
            return;
        const double d[4] = {geDistance(eEnd, s), geDistance(eEnd, t), geDistance(eStart, s), geDistance(eStart, t)};
        for (int i = 0; i < 4; ++i) {
            if (d[i] <= best) {
                other = &f;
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
    ZvDbPolyline* pline = block.AddPolyline(kPlineFitBulge, false, nullptr);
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
    void Join(const ZvDbEntity& made, const ZvDbEntity& e, const ZvDbEntity& f)
    {
        if (!record)
            return;
        CYqList ids;
        AddId(ids, made.id);
        AddId(ids, e.id);
        AddId(ids, f.id);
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

// End points hashed by grid cell, so that JoinAll finds the candidates near an end without a
// walk over the block.
class EndIndex {
public:
    explicit EndIndex(double tolerance) : cell(std::max(tolerance, kMinCell)) {}

    void Add(ZvDbEntity& e, size_t order)
    {
        CGePoint s;
        CGePoint t;
        if (!EndsOf(e, s, t))
            return;
        orderOf[&e] = order;
        cells[Key(s)].push_back(&e);
        cells[Key(t)].push_back(&e);
    }

    // The live candidates with an end in the cells around p.
    void Near(const CGePoint& p, std::vector<ZvDbEntity*>& out) const
    {
        const int64_t cx = Coord(p.x);
        const int64_t cy = Coord(p.y);
        for (int64_t dx = -1; dx <= 1; ++dx)
            for (int64_t dy = -1; dy <= 1; ++dy)
                if (auto it = cells.find(Pack(cx + dx, cy + dy)); it != cells.end())
                    for (ZvDbEntity* e : it->second)
                        if ((e->flags & kEntFlagWork2) != 0 && !e->IsDeleted())
                            out.push_back(e);
    }

    size_t OrderOf(const ZvDbEntity* e) const { return orderOf.at(e); }

private:
    static constexpr double kMinCell = 1e-9;
    static constexpr double kCoordLimit = 1e15;

    int64_t Coord(double v) const
    {
        const double c = std::floor(v / cell);
        return static_cast<int64_t>(std::clamp(std::isfinite(c) ? c : 0.0, -kCoordLimit, kCoordLimit));
    }
    static uint64_t Pack(int64_t x, int64_t y)
    {
        return static_cast<uint64_t>(x) * 0x9E3779B97F4A7C15ULL ^ static_cast<uint64_t>(y);
    }
    uint64_t Key(const CGePoint& p) const { return Pack(Coord(p.x), Coord(p.y)); }

    double cell;
    std::unordered_map<uint64_t, std::vector<ZvDbEntity*>> cells;
    std::unordered_map<const ZvDbEntity*, size_t> orderOf;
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
        if (editChainSelection(*this, chain, count, closed, tolerance) && count > 0) {
            ZvDbPolyline* pline = NewPolyline();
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
                ZvDbRect* rect = AddRect(centre, width, height, 0.0, angle, false);
                if (!rect)
                    continue;
                TakeLook(*rect, *pline);
                rect->SetFilling(pline->Filling());
                rect->Update();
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
    for (ZvDbEntity* f = FirstEntity(); f && !choice.done; f = f->NextEntity())
        if (f != &entity && (f->flags & kEntFlagWork2) != 0 && !f->IsDeleted())
            choice.Consider(*f, s, e);
    if (!choice.other)
        return false;
    JoinRecording recording(Drawing());
    ZvDbEntity& other = *choice.other;
    const ZvDbPolyline* pline = MakeJoin(*this, entity, other, choice.which, t);
    if (!pline)
        return false;
    recording.Join(*pline, entity, other);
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
        std::vector<ZvDbEntity*> order;
        for (ZvDbEntity* e = FirstEntity(); e; e = e->NextEntity()) {
            e->flags &= ~(kEntFlagMarked | kEntFlagWork2);
            if (!e->IsDeleted() && editIsJoinable(*e)) {
                e->flags |= kEntFlagWork2;
                order.push_back(e);
            }
        }
        EndIndex index(t);
        for (size_t i = 0; i < order.size(); ++i)
            index.Add(*order[i], i);
        // A new polyline goes to the end of the list and is walked in its turn; the entities
        // walked before it found no neighbour then and find none among its ends now.
        std::vector<ZvDbEntity*> near;
        for (size_t i = 0; i < order.size(); ++i) {
            ZvDbEntity& e = *order[i];
            if ((e.flags & kEntFlagWork2) == 0 || e.IsDeleted())
                continue;
            CGePoint s;
            CGePoint end;
            if (!EndsOf(e, s, end))
                continue;
            near.clear();
            index.Near(s, near);
            index.Near(end, near);
            std::erase(near, &e);
            std::sort(near.begin(), near.end(),
                      [&index](const ZvDbEntity* a, const ZvDbEntity* b) { return index.OrderOf(a) < index.OrderOf(b); });
            near.erase(std::unique(near.begin(), near.end()), near.end());
            JoinChoice choice{.best = t};
            for (ZvDbEntity* f : near)
                choice.Consider(*f, s, end);
            if (!choice.other)
                continue;
            ZvDbEntity& other = *choice.other;
            ZvDbPolyline* pline = MakeJoin(*this, e, other, choice.which, t);
            if (!pline)
                continue;
            recording.Join(*pline, e, other);
            if ((pline->flags & kEntFlagWork2) != 0) {
                index.Add(*pline, order.size());
                order.push_back(pline);
            }
        }
        UpdateExtents();
    }
    um.EndGroup();
    return true;
}
