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
    std::vector<uint64_t> ids;
    for (const ZvDbEntity* e = first; e; e = e->NextEntity())
        ids.push_back(e->id);
    return ids;
}

void AppendGroup(std::vector<uint64_t>& sequence, const ZvDbEntity& source, const std::vector<uint64_t>& pieces)
{
    sequence.push_back(source.id);
    sequence.push_back(pieces.size());
    sequence.insert(sequence.end(), pieces.begin(), pieces.end());
}

// The split of a source class whose pieces are of the piece class.
template <class Source, class Piece>
bool SplitAs(ZvDbEntity& e, int32_t parts, int32_t& count, ZvDbEntity*& first)
{
    Piece* piece = nullptr;
    const bool done = static_cast<Source&>(e).SplitIntoParts(parts, &count, &piece);
    first = piece;
    return done && first;
}

// The class's own split into n parts; false for a type that has none.
bool SplitOne(ZvDbEntity& e, int32_t parts, int32_t& count, ZvDbEntity*& first)
{
    count = 0;
    first = nullptr;
    switch (e.TypeCode()) {
    case kEntTypeLine:
        return SplitAs<ZvDbLine, ZvDbLine>(e, parts, count, first);
    case kEntTypePolyline:
        return SplitAs<ZvDbPolyline, ZvDbPolyline>(e, parts, count, first);
    case kEntTypeCircle:
        return SplitAs<ZvDbCircle, ZvDbArc>(e, parts, count, first);
    case kEntTypeArc:
        return SplitAs<ZvDbArc, ZvDbArc>(e, parts, count, first);
    default:
        return false;
    }
}

// A split whose pieces stand just after the source in the list.
bool SplitInPlace(ZvDbBlock& block, ZvDbEntity& e, int32_t parts, int32_t& count, ZvDbEntity*& first)
{
    if (parts < kSplitPartsMin || parts > kSplitPartsMax || !SplitOne(e, parts, count, first))
        return false;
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

namespace {

// Every unlocked selected entity that pieces() replaces (it answers the pieces' ids) is deleted;
// one explode record ties each to its pieces, and the selection is cleared.
template <class Pieces>
void ReplaceSelected(ZvDbBlock& block, Pieces&& pieces)
{
    CUndoManager& undo = block.Drawing().UndoManager();
    const bool undoOn = undo.IsRecording();
    const bool saved = undo.SetRecordingSwitch(false);
    std::vector<uint64_t> sequence;
    for (ZvDbEntity* e : dbSelectedEntities(block)) {
        if (e->IsLocked())
            continue;
        std::vector<uint64_t> ids;
        if (!pieces(*e, ids))
            continue;
        AppendGroup(sequence, *e, ids);
        e->SetDeleted(true);
    }
    block.UpdateExtents();
    undo.SetRecordingSwitch(saved);
    if (undoOn && !sequence.empty())
        undo.AddExplode(std::move(sequence));
    block.Unselect();
}

} // namespace

void ZvDbBlock::SelExplode()
{
    ReplaceSelected(*this, [](ZvDbEntity& e, std::vector<uint64_t>& ids) {
        int32_t count = 0;
        ZvDbEntity* first = nullptr;
        if (!e.Explode(&count, &first))
            return false;
        if (first)
            ids = PieceIds(first);
        return true;
    });
}

void ZvDbBlock::SelSplit(int32_t parts)
{
    if (parts < kSplitPartsMin || parts > kSplitPartsMax)
        return;
    ReplaceSelected(*this, [this, parts](ZvDbEntity& e, std::vector<uint64_t>& ids) {
        int32_t count = 0;
        ZvDbEntity* first = nullptr;
        if (!SplitInPlace(*this, e, parts, count, first))
            return false;
        ZvDbEntity* piece = first;
        for (int32_t i = 0; i < count && piece; ++i, piece = piece->NextEntity())
            ids.push_back(piece->id);
        return true;
    });
}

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
        static_cast<CGeArc&>(static_cast<ZvDbArc&>(entity)).Reverse();
        break;
    case kEntTypeRect: {
        auto& rect = static_cast<ZvDbRect&>(entity);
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
    if ((mode >= 2 && count < 8) || count < 4)
        return false;
    start = points[2 * line + 1];
    end = points[2 * line];
    return true;
}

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
    dbState().reverseEntity = editReverseEntity;
}
