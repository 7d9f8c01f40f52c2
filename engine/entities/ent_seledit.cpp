// The selection edits of a block that need the entity classes (explode, split) and the
// single-entity edits behind them: reverse, tangent lines and the orientation of a pair.
#include "engine/entities/ent_edit.h"

#include "engine/database/db_block.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_state.h"
#include "engine/database/db_undo.h"
#include "engine/entities/ent_arc.h"
#include "engine/entities/ent_circle.h"
#include "engine/entities/ent_line.h"
#include "engine/entities/ent_pline.h"
#include "engine/entities/ent_rect.h"
#include "engine/geometry/ge_pointlist.h"

#include <array>
#include <cmath>
#include <vector>

namespace {

// The pieces from the first to the end of the list.
std::vector<uint64_t> PieceIds(const ZvDbEntity* first)
{
    // This relies on the pieces having been appended, so that nothing foreign follows the first
    // one. It holds just after Explode, but not once pieces have been moved behind their source. A
    // null start gives an empty list.
    std::vector<uint64_t> ids;
    for (const ZvDbEntity* e = first; e; e = e->NextEntity())
        ids.push_back(e->id);
    return ids;
}

// One group is the source's id, the number of pieces and their ids: source 7 exploded into 8 and 9
// adds 7, 2, 8, 9. The count lets several groups stand in one sequence without separators, and a
// source without pieces adds 7, 0.
void AppendGroup(std::vector<uint64_t>& sequence, const ZvDbEntity& source, const std::vector<uint64_t>& pieces)
{
    sequence.push_back(source.id);
    sequence.push_back(pieces.size());
    sequence.insert(sequence.end(), pieces.begin(), pieces.end());
}

// The class's own split into n parts; false for a type that has none.
bool SplitOne(ZvDbEntity& e, int32_t parts, int32_t& count, ZvDbEntity*& first)
{
    // Cleared before the switch, so that a type without a split also leaves defined results.
    count = 0;
    first = nullptr;
    bool done = false;
    switch (e.TypeCode()) {
    case kEntTypeLine: {
        // The split wants a pointer to its own piece class, and a pointer to a ZvDbEntity pointer
        // does not convert to that, hence the typed local in each case.
        ZvDbLine* piece = nullptr;
        done = static_cast<ZvDbLine&>(e).SplitIntoParts(parts, &count, &piece);
        first = piece;
        break;
    }
    case kEntTypePolyline: {
        ZvDbPolyline* piece = nullptr;
        done = static_cast<ZvDbPolyline&>(e).SplitIntoParts(parts, &count, &piece);
        first = piece;
        break;
    }
    case kEntTypeCircle: {
        ZvDbArc* piece = nullptr;
        done = static_cast<ZvDbCircle&>(e).SplitIntoParts(parts, &count, &piece);
        first = piece;
        break;
    }
    case kEntTypeArc: {
        ZvDbArc* piece = nullptr;
        done = static_cast<ZvDbArc&>(e).SplitIntoParts(parts, &count, &piece);
        first = piece;
        break;
    }
    default:
        return false;
    }
    // Success also promises a first piece, which SplitInPlace hands on without a test of its own.
    return done && first;
}

// A split whose pieces stand just after the source in the list.
bool SplitInPlace(ZvDbBlock& block, ZvDbEntity& e, int32_t parts, int32_t& count, ZvDbEntity*& first)
{
    // The range is tested first, so a bad number of parts creates nothing. In that case count and
    // first are not written, and callers must have set them beforehand.
    if (parts < kSplitPartsMin || parts > kSplitPartsMax || !SplitOne(e, parts, count, first))
        return false;
    // Everything from the first piece to the end of the list moves, so no other entity may be
    // added between the split and this call.
    block.Entities().MoveTailAfter(first, &e);
    return true;
}

bool Near(const CGePoint& a, const CGePoint& b, double tolerance)
{
    return yqPointNear(a.x, a.y, b.x, b.y, tolerance);
}

double Distance(const CGePoint& a, const CGePoint& b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

// An arc counts as its full circle, so a tangent point may lie off the drawn part. A radius that
// is not positive, or is no number, is replaced by 1.
bool CircleOf(const ZvDbEntity& e, CGeCircle& out)
{
    if (e.TypeCode() == kEntTypeCircle) {
        const auto& c = static_cast<const ZvDbCircle&>(e);
        out.centre = c.centre;
        out.radius = c.radius;
    } else if (e.TypeCode() == kEntTypeArc) {
        const auto& a = static_cast<const ZvDbArc&>(e);
        out.centre = a.centre;
        out.radius = a.radius;
    } else {
        return false;
    }
    if (!(out.radius > 0.0))
        out.radius = 1.0;
    return true;
}

} // namespace

void ZvDbBlock::SelExplode()
{
    CUndoManager& undo = Drawing().UndoManager();
    // Read before the switch goes off, because it decides below whether the explode is recorded at
    // all.
    const bool undoOn = undo.IsRecording();
    // The pieces and deletions must not leave steps of their own; the whole selection becomes one
    // step at the end.
    const bool saved = undo.SetRecordingSwitch(false);
    std::vector<uint64_t> sequence;
    for (ZvDbEntity* e : dbSelectedEntities(*this)) {
        if (e->IsLocked())
            continue;
        int32_t count = 0;
        ZvDbEntity* first = nullptr;
        if (!e->Explode(&count, &first))
            continue;
        // An explode may succeed without a first piece. The source is still deleted, so its group
        // is recorded with a count of 0 and undo knows of it.
        AppendGroup(sequence, *e, first ? PieceIds(first) : std::vector<uint64_t>{});
        e->SetDeleted(true);
    }
    UpdateExtents();
    // The old switch comes back before AddExplode, which would otherwise meet a manager that is
    // not recording.
    undo.SetRecordingSwitch(saved);
    if (undoOn && !sequence.empty())
        undo.AddExplode(std::move(sequence));
    Unselect();
}

void ZvDbBlock::SelSplit(int32_t parts)
{
    if (parts < kSplitPartsMin || parts > kSplitPartsMax)
        return;
    CUndoManager& undo = Drawing().UndoManager();
    const bool undoOn = undo.IsRecording();
    const bool saved = undo.SetRecordingSwitch(false);
    std::vector<uint64_t> sequence;
    for (ZvDbEntity* e : dbSelectedEntities(*this)) {
        if (e->IsLocked())
            continue;
        int32_t count = 0;
        ZvDbEntity* first = nullptr;
        if (!SplitInPlace(*this, *e, parts, count, first))
            continue;
        std::vector<uint64_t> pieces;
        ZvDbEntity* piece = first;
        // The pieces now stand in the middle of the list, so the count ends the walk. With A, B, C
        // and B split in two, the list is A, B, b1, b2, C, and a walk to the end would take C for
        // a piece.
        for (int32_t i = 0; i < count && piece; ++i, piece = piece->NextEntity())
            pieces.push_back(piece->id);
        AppendGroup(sequence, *e, pieces);
        e->SetDeleted(true);
    }
    UpdateExtents();
    undo.SetRecordingSwitch(saved);
    // A split is recorded as an explode, since its groups have the same form.
    if (undoOn && !sequence.empty())
        undo.AddExplode(std::move(sequence));
    Unselect();
}

// The source is left in place and undo is not touched; both are the caller's affair. Either result
// pointer may be null, and on failure those given receive 0 and null.
bool editExplodeEntity(ZvDbBlock& block, ZvDbEntity& entity, bool selectPieces, int32_t* count, ZvDbEntity** first)
{
    int32_t n = 0;
    ZvDbEntity* piece = nullptr;
    const bool done = entity.Explode(&n, &piece);
    if (done && selectPieces)
        for (ZvDbEntity* e = piece; e; e = e->NextEntity())
            block.SelectEnt(*e, true);
    if (count)
        *count = done ? n : 0;
    if (first)
        *first = done ? piece : nullptr;
    return done;
}

bool editSplitEntity(int32_t parts, ZvDbEntity& entity, ZvDbBlock& block, bool eraseSource, int32_t* count,
                     ZvDbEntity** first)
{
    int32_t n = 0;
    ZvDbEntity* piece = nullptr;
    // The source must stand in this block's list, because the pieces are moved behind it there.
    const bool done = entity.Block() == &block && SplitInPlace(block, entity, parts, n, piece);
    if (done && eraseSource)
        entity.SetDeleted(true);
    if (count)
        *count = done ? n : 0;
    if (first)
        *first = done ? piece : nullptr;
    return done;
}

bool editReverseEntity(ZvDbEntity& entity)
{
    switch (entity.TypeCode()) {
    case kEntTypeLine: {
        auto& line = static_cast<ZvDbLine&>(entity);
        std::swap(line.start, line.end);
        break;
    }
    case kEntTypePolyline:
        static_cast<ZvDbPolyline&>(entity).Reverse();
        break;
    case kEntTypeCircle: {
        auto& circle = static_cast<ZvDbCircle&>(entity);
        circle.StoreClockwise(!circle.IsClockwise());
        break;
    }
    case kEntTypeArc:
        // The cast selects the Reverse of the geometry base; the shared Update below then
        // refreshes the entity.
        static_cast<CGeArc&>(static_cast<ZvDbArc&>(entity)).Reverse();
        break;
    case kEntTypeRect: {
        auto& rect = static_cast<ZvDbRect&>(entity);
        // The start corner stays and only the order turns: from corner 1 the outline ran 1, 2, 3,
        // 0 and now runs 1, 0, 3, 2.
        rect.StoreClockwise(!rect.IsClockwise());
        break;
    }
    default:
        return false;
    }
    entity.Update();
    return true;
}

bool editTangentLinePoints(const ZvDbEntity& a, const ZvDbEntity& b, int32_t mode, CGePoint& start, CGePoint& end)
{
    CGeCircle ca;
    CGeCircle cb;
    if (!CircleOf(a, ca) || !CircleOf(b, cb) || mode < 0 || mode > 3)
        return false;
    std::array<CGePoint, 8> points{};
    int count = 0;
    if (!ca.CommonTangents(cb, points, count))
        return false;
    const size_t line = static_cast<size_t>(mode);
    // Two points make one line, so modes 0 and 1 need four points and modes 2 and 3 need all
    // eight.
    if ((mode >= 2 && count < 8) || count < 4)
        return false;
    // The second point of a pair is the start: mode 3 starts at points[7] and ends at points[6].
    start = points[2 * line + 1];
    end = points[2 * line];
    return true;
}

// The aim is that A ends where B starts. True means that the pair already fits or that an entity
// was turned. With firstFixed A is never turned, so only B can be adapted.
bool editOrientPair(ZvDbEntity& a, const CGePoint* reference, bool firstFixed, double tolerance, ZvDbEntity& b)
{
    CGePoint a0;
    CGePoint a1;
    CGePoint b0;
    CGePoint b1;
    if (!dbPathEnds(a, a0, a1) || !dbPathEnds(b, b0, b1))
        return false;
    if (Near(b0, a1, tolerance))
        return true;
    if (Near(b1, a1, tolerance))
        return editReverseEntity(b);
    // B ends where A starts, so turning both chains them. With A fixed, B alone turns and the two
    // then start at the same point.
    if (Near(b1, a0, tolerance)) {
        if (!firstFixed)
            editReverseEntity(a);
        return editReverseEntity(b);
    }
    if (Near(b0, a0, tolerance))
        return !firstFixed && editReverseEntity(a);
    if (!reference)
        return false;
    bool result = false;
    // B is to start at its end nearer the reference, and a tie turns it. With the reference at (0,
    // 0), B from (10, 0) to (2, 0) is turned. The local ends are swapped too, because the test on
    // A below needs B's new start.
    if (Distance(b1, *reference) <= Distance(b0, *reference)) {
        result = editReverseEntity(b);
        std::swap(b0, b1);
    }
    if (firstFixed)
        return result;
    // A, ending where B starts, is turned when B's start lies nearer A's start.
    if (Distance(b0, a0) < Distance(b0, a1))
        result = editReverseEntity(a);
    return result;
}

void entRegisterEdits()
{
    // The database code reaches the reversal through this pointer and so needs no knowledge of the
    // entity classes.
    dbState().reverseEntity = editReverseEntity;
}
