// Chains of lines, arcs and open polylines whose ends meet, and the small entity helpers that
// offset, fillet, extend and trim share.
#include "engine/entities/ent_edit.h"

#include "engine/base/yqlist.h"
#include "engine/database/db_block.h"
#include "engine/database/db_factory_codes.h"
#include "engine/database/db_selection.h"
#include "engine/entities/ent_arc.h"
#include "engine/entities/ent_line.h"
#include "engine/entities/ent_pline.h"

#include <array>
#include <cmath>

namespace {

// Compares each axis by itself, so the reach is a square and not a circle: with t 1, the points
// (0, 0) and (1, 1) match although they lie 1.41 apart. With t 0 the coordinates must be equal.
bool Match(const CGePoint& a, const CGePoint& b, double t)
{
    return std::fabs(a.x - b.x) <= t && std::fabs(a.y - b.y) <= t;
}

// The piece of one joinable entity; false for any other.
bool BuildPiece(ZvDbEntity& entity, bool pointMode, ZvChainPiece& piece)
{
    // This check also confirms the class behind the type code, which the static casts below rely
    // on.
    if (!editIsJoinable(entity))
        return false;
    piece.entity = &entity;
    piece.unused = true;
    switch (entity.TypeCode()) {
    case kEntTypeLine: {
        const auto& line = static_cast<const ZvDbLine&>(entity);
        // Only the points and z are taken; the line's own widths are not handed to the chain.
        editChainAlloc(piece, 2);
        piece.vertices[0].point = line.start;
        piece.vertices[0].z = line.Z0();
        piece.vertices[1].point = line.end;
        piece.vertices[1].z = line.Z1();
        return true;
    }
    case kEntTypeArc: {
        const auto& arc = static_cast<const ZvDbArc&>(entity);
        const CGeArc& shape = arc;
        if (!pointMode) {
            editChainAlloc(piece, 2);
            piece.vertices[0].point = shape.GetStartPoint();
            // The bulge sits on the first vertex because a vertex describes the segment that
            // leaves it.
            piece.vertices[0].bulge = shape.GetBulge();
            piece.vertices[1].point = shape.GetEndPoint();
            return true;
        }
        std::array<CGePoint, kChainArcResolution + 2> points{};
        const int n = shape.GetPoints(kChainArcResolution, points, true);
        editChainAlloc(piece, n);
        for (int i = 0; i < n; ++i)
            piece.vertices[static_cast<size_t>(i)].point = points[static_cast<size_t>(i)];
        // A piece with fewer than two points is refused, because FirstPoint and LastPoint read the
        // ends without checking.
        return n >= 2;
    }
    case kEntTypePolyline: {
        const auto& pline = static_cast<const ZvDbPolyline&>(entity);
        piece.vertices = pline.GetUndoVertices();
        return piece.vertices.size() >= 2;
    }
    default:
        return false;
    }
}

const CGePoint& FirstPoint(const ZvChainPiece& p)
{
    return p.vertices.front().point;
}

const CGePoint& LastPoint(const ZvChainPiece& p)
{
    return p.vertices.back().point;
}

// Another piece has an end at the point.
bool OtherEndAt(const ZvChain& pieces, size_t self, const CGePoint& p, double t)
{
    // The piece itself is skipped, so its own two ends meeting does not count as a neighbour.
    for (size_t i = 0; i < pieces.size(); ++i)
        if (i != self && (Match(FirstPoint(pieces[i]), p, t) || Match(LastPoint(pieces[i]), p, t)))
            return true;
    return false;
}

} // namespace

bool editIsJoinable(const ZvDbEntity& entity)
{
    switch (entity.TypeCode()) {
    case kEntTypeLine:
        return dynamic_cast<const ZvDbLine*>(&entity) != nullptr;
    case kEntTypePolyline: {
        const auto* p = dynamic_cast<const ZvDbPolyline*>(&entity);
        return p && !p->IsPlineClosed() && (p->Fit() == kPlineFitBulge || p->Fit() == kPlineFitRound) &&
               p->VertexCount() >= 2;
    }
    case kEntTypeArc: {
        const auto* a = dynamic_cast<const ZvDbArc*>(&entity);
        // A bulge is the tangent of a quarter of the sweep, so the limit of 100 allows about 357.7
        // degrees. Towards a full turn the bulge grows without bound.
        return a && std::fabs(static_cast<const CGeArc&>(*a).GetBulge()) <= kJoinMaxBulge;
    }
    default:
        return false;
    }
}

void editChainAlloc(ZvChainPiece& piece, int32_t n)
{
    // A negative count would become a huge size after the cast, so it gives an empty piece
    // instead.
    piece.vertices.assign(static_cast<size_t>(n > 0 ? n : 0), ZvUndoVertex{});
}

void editChainReverse(ZvChainPiece& piece)
{
    const size_t n = piece.vertices.size();
    if (n < 2)
        return;
    // The copy is needed because the loop writes from the front while it still reads old values
    // from the back.
    const std::vector<ZvUndoVertex> old = piece.vertices;
    for (size_t i = 0; i < n; ++i) {
        ZvUndoVertex& v = piece.vertices[i];
        v.point = old[n - 1 - i].point;
        v.z = old[n - 1 - i].z;
        if (i + 1 < n) {
            // The segment leaving new vertex i is the old one that arrived at its point, stored
            // one vertex earlier. With vertices A, B, C and bulges b0 on A and b1 on B, the result
            // is C with -b1, B with -b0 and A with 0.
            const ZvUndoVertex& seg = old[n - 2 - i];
            v.bulge = -seg.bulge;
            v.startWidth = seg.endWidth;
            v.endWidth = seg.startWidth;
        } else {
            v.bulge = 0.0;
            v.startWidth = 0.0;
            v.endWidth = 0.0;
        }
    }
}

void editChainFree(ZvChain& chain)
{
    chain.clear();
    chain.shrink_to_fit();
}

bool editPointsEqual(const CGePoint& a, const CGePoint& b)
{
    return a.x == b.x && a.y == b.y;
}

bool editChainSegments(const CYqList& entities, ZvChain& chain, int32_t& count, bool& closed, double tolerance)
{
    return editChainEntities(entities, chain, count, closed, true, tolerance);
}

// Collects the joinable entities as pieces, finds a free end to start from, then walks from end to
// end, turning pieces as needed. Reversals act on the copied vertices, so the entities stay as
// they are. When it returns false, count and closed have not been written.
bool editChainEntities(const CYqList& entities, ZvChain& chain, int32_t& count, bool& closed, bool pointMode,
                       double tolerance)
{
    chain.clear();
    ZvChain pieces;
    for (const CYqObject* item = entities.First(); item; item = item->Next()) {
        // Items that are not entity pointers, hold none or are not joinable are passed over and do
        // not fail the call.
        const auto* node = dynamic_cast<const ZvEntPtr*>(item);
        ZvChainPiece piece;
        if (node && node->entity && BuildPiece(*node->entity, pointMode, piece))
            pieces.push_back(std::move(piece));
    }
    if (pieces.size() < 2)
        return false;
    const double t = tolerance > 0.0 ? tolerance : 0.0;

    // The start: the first piece with a free end, turned so that the free end leads.
    size_t start = pieces.size();
    // For example, a first line from (10, 0) to (0, 0) and a second from (10, 0) to (20, 0): the
    // first line's start is taken, its end is free, so it is reversed and the chain begins at (0,
    // 0).
    for (size_t q = 0; q < pieces.size() && start == pieces.size(); ++q) {
        if (!OtherEndAt(pieces, q, FirstPoint(pieces[q]), t)) {
            start = q;
        } else if (!OtherEndAt(pieces, q, LastPoint(pieces[q]), t)) {
            editChainReverse(pieces[q]);
            start = q;
        }
    }
    // No free end anywhere means the pieces form a loop, and the walk can begin at the first one.
    closed = start == pieces.size();
    if (closed)
        start = 0;

    size_t current = start;
    chain.reserve(pieces.size());
    for (;;) {
        // Marked before the search below, so the walk cannot return to this piece and must end.
        pieces[current].unused = false;
        // The copy is made after any reversal, so the chain holds the piece in its direction of
        // travel.
        chain.push_back(pieces[current]);
        const CGePoint end = LastPoint(pieces[current]);
        size_t next = pieces.size();
        // Where several pieces meet, the earliest in the list wins, not the nearest one.
        for (size_t i = 0; i < pieces.size() && next == pieces.size(); ++i) {
            if (!pieces[i].unused)
                continue;
            if (Match(FirstPoint(pieces[i]), end, t)) {
                next = i;
            } else if (Match(LastPoint(pieces[i]), end, t)) {
                editChainReverse(pieces[i]);
                next = i;
            }
        }
        // Pieces the walk did not reach are left out, so count can be lower than the number of
        // joinable entities, even 1, with a result of true. A caller that needs all of them has to
        // compare count.
        if (next == pieces.size())
            break;
        current = next;
    }
    count = static_cast<int32_t>(chain.size());
    return true;
}

bool editChainSelection(const ZvDbBlock& block, ZvChain& chain, int32_t& count, bool& closed, double tolerance)
{
    CYqList list;
    // Builds a separate list of pointers to the same entities, so the selection itself is not
    // touched.
    for (const ZvEntPtr* node = block.Selection().FirstNode(); node; node = node->NextNode())
        if (node->entity)
            static_cast<void>(list.Append(std::make_unique<ZvEntPtr>(*node->entity)));
    return editChainEntities(list, chain, count, closed, false, tolerance);
}

bool editOffsetEntity(ZvDbEntity& entity, double distance, int32_t* count, ZvDbEntity** first)
{
    if (count)
        *count = 0;
    if (first)
        *first = nullptr;
    return entity.Offset(distance, count, first);
}

bool editEntitySignedDistance(const ZvDbEntity& entity, const CGePoint& point, double& out)
{
    // The type check comes first, so for another type SignedDistance is not called and out keeps
    // its value.
    return editIsEdgeType(entity) && entity.SignedDistance(point, out);
}

bool editIsEdgeType(const ZvDbEntity& entity)
{
    switch (entity.TypeCode()) {
    case kEntTypeLine:
    case kEntTypePolyline:
    case kEntTypeCircle:
    case kEntTypeArc:
    case kEntTypeXline:
    case kEntTypeEllipse:
    case kEntTypeRect:
        return true;
    default:
        return false;
    }
}

bool editIsFilletType(const ZvDbEntity& entity, uint16_t& typeCode)
{
    // Written before the checks, so a caller can read the code of a refused entity too.
    typeCode = entity.TypeCode();
    switch (typeCode) {
    case kEntTypeLine:
    case kEntTypeCircle:
        return true;
    case kEntTypePolyline: {
        const auto* p = dynamic_cast<const ZvDbPolyline*>(&entity);
        return p && !p->IsPlineClosed();
    }
    case kEntTypeArc: {
        const auto* a = dynamic_cast<const ZvDbArc*>(&entity);
        return a && !a->IsSector();
    }
    default:
        return false;
    }
}

bool editCompareCutPos(const ZvCutPos& a, const ZvCutPos& b)
{
    // Strictly less, as sorting requires: equal positions count as equivalent, in neither order
    // before the other.
    return a.pos < b.pos;
}

bool editSelHitRect(const ZvDbBlock& block, const CGeRect& rect, double step)
{
    // Stops at the first entity hit; an empty selection gives false.
    for (const ZvEntPtr* node = block.Selection().FirstNode(); node; node = node->NextNode())
        if (node->entity && node->entity->HitRect(rect, true, true, step))
            return true;
    return false;
}
