// ZvDbDrawing::ExplodeAll: every live entity of model space replaced by the polylines, or the
// lines, arcs and circles, of its display items.
#include "engine/database/db_drawing_passes.h"

#include "engine/database/db_factory.h"
#include "engine/database/db_state.h"
#include "engine/geometry/ge_itempline.h"
#include "engine/geometry/ge_regen.h"

namespace {
// The explode switches are set for the length of the pass.
class ExplodeSwitches {
public:
    explicit ExplodeSwitches(int32_t mode)
    {
        dbState().explodeToArcs = mode == kDrwExplodeLinesArcs || mode == kDrwExplodeLinesCirclesArcs;
        dbState().explodeToCircles = mode == kDrwExplodeLinesCirclesArcs;
    }
    ~ExplodeSwitches()
    {
        dbState().explodeToArcs = false;
        dbState().explodeToCircles = false;
    }
    ExplodeSwitches(const ExplodeSwitches&) = delete;
    ExplodeSwitches& operator=(const ExplodeSwitches&) = delete;
};

class Exploder {
public:
    Exploder(ZvDbBlock& target, const ZvDbEntity& replaced)
        : block(target), source(replaced), pieces(dbExplodePieces())
    {
    }

    void Polyline(const CItemPline& item)
    {
        if (pieces.polyline)
            Take(Make([&] { return pieces.polyline(block, item, item.IsClosed()); }));
    }

    void Walk(const CItemPline& item)
    {
        if (item.tag == kDbItemTagCircle) {
            const CGeVertex* c = item.FirstVertex();
            if (c && c->NextVertex() && pieces.circle)
                Take(Make([&] { return pieces.circle(block, c->point, c->NextVertex()->point.x); }));
            return;
        }
        if (item.tag == kDbItemTagArc) {
            ArcRecord(item.FirstVertex(), false);
            return;
        }
        for (const CGeVertex* v = item.FirstVertex(); v;) {
            if (ArcRecord(v, true)) {
                v = v->NextVertex()->NextVertex()->NextVertex();
                continue;
            }
            const CGeVertex* next = v->NextVertex();
            if (!next && item.IsClosed() && v != item.FirstVertex())
                next = item.FirstVertex();
            if (next && IsPlain(*v) && IsPlain(*next) && pieces.line)
                Take(Make([&] { return pieces.line(block, v->point, next->point); }));
            v = v->NextVertex();
        }
    }

    int32_t Count() const { return made; }

private:
    static bool IsPlain(const CGeVertex& v) { return v.real1 >= 0.0 && v.value == 0; }

    // Three vertices from v: centre, radius in x, start angle and sweep in x and y. Inside a
    // walked item each of the three carries a negative first real.
    bool ArcRecord(const CGeVertex* v, bool signed3)
    {
        if (!v || !v->NextVertex() || !v->NextVertex()->NextVertex())
            return false;
        const CGeVertex* r = v->NextVertex();
        const CGeVertex* a = r->NextVertex();
        if (signed3 && !(v->real1 < 0.0 && r->real1 < 0.0 && a->real1 < 0.0))
            return false;
        if (pieces.arc)
            Take(Make([&] { return pieces.arc(block, v->point, r->point.x, a->point.x, a->point.y); }));
        return true;
    }

    template <class Fn> ZvDbEntity* Make(Fn&& fn)
    {
        DbEventsOff events;
        DbUndoOff undo(block.Drawing());
        return fn();
    }

    // The piece takes the common properties of the entity it replaces and is reported.
    void Take(ZvDbEntity* piece)
    {
        if (!piece)
            return;
        const uint32_t own = piece->flags & kEntFlagClosed;
        piece->CopyCommon(source, true);
        // Extended data and boundary membership belong to the original alone.
        piece->flags = (piece->flags & ~(kEntFlagClosed | kEntFlagXData | kEntFlagHatchBoundary | kEntFlagDeleted)) | own;
        block.Drawing().OnEntityAdded(*piece, false);
        ++made;
    }

    ZvDbBlock& block;
    const ZvDbEntity& source;
    const DbExplodePieces pieces;
    int32_t made = 0;
};
} // namespace

bool ZvDbDrawing::ExplodeAll(int32_t mode)
{
    ZvDbBlock* model = blocks.FirstBlock();
    if (!model)
        return true;
    const ExplodeSwitches switches(mode);
    // One undo step takes the pieces away and brings the originals back; inside a caller's open
    // group the pass joins that group. A drawing with nothing to explode makes no step.
    bool grouped = false;
    ZvDbEntity* const lastBefore = static_cast<ZvDbEntity*>(model->Entities().Last());
    for (ZvDbEntity* e = model->FirstEntity(); e;) {
        ZvDbEntity* const following = e == lastBefore ? nullptr : e->NextEntity();
        if (!e->IsDeleted()) {
            CYqList items;
            e->Regen(items, nullptr, {});
            if (!items.Empty() && !grouped) {
                undoManager.BeginGroup();
                grouped = true;
            }
            Exploder exploder(*model, *e);
            for (auto* item = static_cast<CItemPline*>(items.First()); item; item = item->NextPline()) {
                if (mode == kDrwExplodePlines)
                    exploder.Polyline(*item);
                else
                    exploder.Walk(*item);
            }
            // An entity that gave no piece stays: deleting it would lose it from the drawing.
            if (exploder.Count() > 0)
                e->SetDeleted(true);
        }
        e = following;
    }
    if (grouped)
        undoManager.EndGroup();
    model->Update();
    return true;
}
