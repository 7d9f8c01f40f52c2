// Polyline editing: joining lines, arcs and polylines on at the end, and splitting the curve
// into parts of equal length.
#include "engine/entities/ent_pline.h"

#include "engine/database/db_block.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_factory.h"
#include "engine/database/db_factory_codes.h"
#include "engine/entities/ent_arc.h"
#include "engine/entities/ent_line.h"
#include "engine/entities/ent_tolerances.h"
#include "engine/geometry/ge_itempline.h"

#include <cmath>

// Returns the net gain in vertices, not the number added: a vertex dropped at the join is
// subtracted, and 0 means the entity was refused and this polyline is unchanged.
int32_t ZvDbPolyline::AppendEntity(const ZvDbEntity& entity, bool reversed)
{
    if (&entity == this)
        return 0;
    // The source keeps its direction: a reversed join takes its ends the other way round.
    const auto joinAt = [this](const CGePoint& start) {
        // When the ends meet, the old last vertex goes and the caller's first new one takes its
        // place, so the join holds one vertex and the preceding segment now ends exactly on the
        // joined entity's start. An empty polyline has no last vertex and simply gains all the
        // points.
        if (ZvVertex* last = LastVertex(); last && entEndsMeet(last->point, start, kEntJoinComputed)) {
            DeleteVertex(last);
            return true;
        }
        return false;
    };
    switch (entity.TypeCode()) {
    case kEntTypeLine: {
        const auto* line = dynamic_cast<const ZvDbLine*>(&entity);
        if (!line)
            return 0;
        const CGePoint s = reversed ? line->end : line->start;
        const CGePoint e = reversed ? line->start : line->end;
        // joinAt must run before the AddVertex calls, since it looks at whatever vertex is last at
        // that moment.
        const int32_t gained = joinAt(s) ? 1 : 2;
        AddVertex(s, 0.0, 0.0, 0.0);
        AddVertex(e, 0.0, 0.0, 0.0);
        return gained;
    }
    case kEntTypeArc: {
        const auto* arcEntity = dynamic_cast<const ZvDbArc*>(&entity);
        if (!arcEntity)
            return 0;
        // Reversal works on a copy, and the bulge is read after it so that it matches the swapped
        // ends.
        CGeArc arc = *arcEntity;
        if (reversed)
            arc.Reverse();
        const CGePoint s = arc.GetStartPoint();
        const int32_t gained = joinAt(s) ? 1 : 2;
        AddVertex(s, arc.GetBulge(), 0.0, 0.0);
        AddVertex(arc.GetEndPoint(), 0.0, 0.0, 0.0);
        return gained;
    }
    case kEntTypePolyline: {
        const auto* source = dynamic_cast<const ZvDbPolyline*>(&entity);
        if (!source || source->vertices.empty())
            return 0;
        const std::vector<ZvUndoVertex> list = reversed ? source->ReversedVertices() : source->GetUndoVertices();
        // A source of 4 vertices gains 4 when apart and 3 when its first point meets the end.
        int32_t gained = static_cast<int32_t>(list.size());
        if (joinAt(list.front().point))
            --gained;
        for (const ZvUndoVertex& u : list)
            AddVertex(u.point, u.bulge, 0.0, 0.0);
        return gained;
    }
    default:
        return 0;
    }
}

// Splits the generated curve rather than the vertex list, and adds each part to this polyline's
// block as a new entity. This polyline itself stays as it is.
bool ZvDbPolyline::SplitIntoParts(int32_t n, int32_t* count, ZvDbPolyline** first) const
{
    // Cleared before any early return, so a failed call leaves 0 and null.
    if (count)
        *count = 0;
    if (first)
        *first = nullptr;
    ZvDbBlock* home = Block();
    if (!home)
        return false;
    CYqList curve;
    MakeCurvePline(curve);
    CYqList parts;
    for (const CYqObject* item = curve.First(); item; item = item->Next())
        if (const auto* pl = dynamic_cast<const CItemPline*>(item))
            pl->SplitEqual(n, parts);
    int32_t made = 0;
    for (const CYqObject* item = parts.First(); item; item = item->Next()) {
        const auto* part = dynamic_cast<const CItemPline*>(item);
        // Parts without a segment are skipped, so the count can fall below n: point counts of 5, 1
        // and 4 make two pieces.
        if (!part || part->Count() < 2)
            continue;
        auto fresh = Create(home);
        auto* piece = static_cast<ZvDbPolyline*>(home->AddEntity(std::move(fresh)));
        // Pieces already added stay in the block and are still counted.
        if (!piece)
            break;
        piece->CopyCommon(*this, true);
        piece->StoreElevation(Elevation());
        {
            // The part is reported whole below, not vertex by vertex.
            DbUndoOff undoOff(home->Drawing());
            piece->SetPoints(*part);
        }
        // Refreshes length, area and extents from the new points before the addition is reported.
        piece->Update();
        home->skipNextReport = false;
        home->Drawing().OnEntityAdded(*piece, false);
        if (made == 0 && first)
            *first = piece;
        ++made;
    }
    if (count)
        *count = made;
    return made > 0;
}
