// The editing operations of a block's entities: explode, split, reverse, tangent lines and the
// orientation of a pair (behind the block's selection edits and exports); chains of lines, arcs
// and open polylines for join and hatch boundaries, fillets of entity pairs, and the small entity
// helpers that offset, fillet, extend, trim and break share. The block-level operations themselves
// are members of ZvDbBlock (SelJoin, JoinAll, ExtendEntity, TrimEntity, BreakEntity ...), defined
// in the ent_edit_*.cpp files beside these.
#pragma once

#include "engine/database/db_block.h"
#include "engine/database/db_undo_subjects.h"
#include "engine/geometry/ge_values.h"

#include <cstdint>
#include <vector>

class CYqList;
class ZvDbEntity;
class ZvDbArc;
class ZvDbLine;

// The block's setters store silently while it lives: an entity being made is reported once,
// whole, when it is done.
class ZvQuietBlock {
public:
    explicit ZvQuietBlock(ZvDbBlock& home) : block(home), was(home.quiet) { block.quiet = true; }
    ~ZvQuietBlock() { block.quiet = was; }
    ZvQuietBlock(const ZvQuietBlock&) = delete;
    ZvQuietBlock& operator=(const ZvQuietBlock&) = delete;

private:
    ZvDbBlock& block;
    bool was;
};

// Join.
// An arc joins only while |bulge| stays at most this (arcs of nearly a full turn do not).
inline constexpr double kJoinMaxBulge = 100.0;
// Point mode tabulates arcs at this resolution.
inline constexpr int kChainArcResolution = 64;
// Line weights outside this range are not handed on to a joined polyline or rectangle.
inline constexpr int32_t kJoinLineweightMin = -3;
inline constexpr int32_t kJoinLineweightMax = 32500;

// One joinable entity of a chain: its vertices as the polyline will take them.
struct ZvChainPiece {
    std::vector<ZvUndoVertex> vertices;
    ZvDbEntity* entity = nullptr;
    bool unused = true;
};
using ZvChain = std::vector<ZvChainPiece>;

// A line, an open polyline of fit 0 or 101, or an arc of |bulge| at most kJoinMaxBulge.
bool editIsJoinable(const ZvDbEntity& entity);
// Gives the piece n fresh vertices in place of those it held.
void editChainAlloc(ZvChainPiece& piece, int32_t n);
// Reverses the travel: points backwards, each bulge negated and widths swapped with their
// segment; the new last vertex has no bulge and no widths.
void editChainReverse(ZvChainPiece& piece);
void editChainFree(ZvChain& chain);
// Both coordinates exactly equal.
bool editPointsEqual(const CGePoint& a, const CGePoint& b);
// Orders the joinable entities of a list of ZvEntPtr into one chain (arcs as bulges, or in point
// mode as points at kChainArcResolution); false, chain empty, for fewer than two joinable ones.
bool editChainEntities(const CYqList& entities, ZvChain& chain, int32_t& count, bool& closed, bool pointMode,
                       double tolerance);
// The chain of a boundary loop: editChainEntities in point mode, so that every vertex of the
// chain can be walked in order without bulges; released with editChainFree.
bool editChainSegments(const CYqList& entities, ZvChain& chain, int32_t& count, bool& closed, double tolerance);
// The same over the block's selection, in bulge mode.
bool editChainSelection(const ZvDbBlock& block, ZvChain& chain, int32_t& count, bool& closed, double tolerance);

// Small helpers of offset, fillet, extend and trim.
// The entity's offset copies; both outputs cleared first.
bool editOffsetEntity(ZvDbEntity& entity, double distance, int32_t* count, ZvDbEntity** first);
// Positive on the right of travel; false for a type without one and for a point on the entity.
bool editEntitySignedDistance(const ZvDbEntity& entity, const CGePoint& point, double& out);
// Line, polyline, circle, arc, construction line, ellipse and rectangle.
bool editIsEdgeType(const ZvDbEntity& entity);
// Line, open polyline, circle and an arc that is no sector; the type code is written always.
bool editIsFilletType(const ZvDbEntity& entity, uint16_t& typeCode);
// The sweep is not negative.
inline bool editArcIsCcw(const CGeArc& arc)
{
    return !arc.IsClockwise();
}

// Fillet of two entities (line, open polyline, circle, arc): a tangent arc of the radius joins
// them and both are cut back or lengthened to it; radius 0 brings them to their corner. All or
// nothing: on failure no arc is made and both entities keep their geometry. The out reference
// receives the arc when exactly one was made.
bool editFilletPair(ZvDbBlock& block, ZvDbEntity& first, ZvDbEntity& second, const CGePoint& pick1,
                    const CGePoint& pick2, ZvDbArc** arc, double radius);
// Two lines without pick points: each pick lies a tenth along its line from the nearer ends.
bool editFilletLinesAuto(ZvDbBlock& block, ZvDbEntity& first, ZvDbEntity& second, ZvDbArc** arc, double radius);
bool editFilletPickPoints(const ZvDbLine& first, const ZvDbLine& second, double fraction1, double fraction2,
                          CGePoint& out1, CGePoint& out2);
inline constexpr double kFilletAutoFraction = 0.1;

// Extend and trim.
// One intersection of the cut list: the point and its position along the edited entity.
struct ZvCutPos {
    double x = 0.0;
    double y = 0.0;
    double pos = 0.0;
};
// At most this many intersections are kept for one operation.
inline constexpr int32_t kCutListMax = 50;
// A smaller position first.
bool editCompareCutPos(const ZvCutPos& a, const ZvCutPos& b);
// New arcs and elliptical arcs reach this much further at both ends, so they overlap the edges.
inline constexpr double kCutProlong = 0.0001;
inline constexpr double kTrimEllipseProlong = 0.01;

// Break.
// At most this many break points are taken.
inline constexpr int32_t kBreakPointsMax = 100;
// The rectangle touches a selected entity of the block, hit at the step.
bool editSelHitRect(const ZvDbBlock& block, const CGeRect& rect, double step);

// Explode, split, reverse, tangent lines, orientation.
// The entity's explode; with selectPieces every piece from the first to the end of the list is
// selected (one selection event each). No undo, no erase. Count and first piece are 0 and null
// on failure.
bool editExplodeEntity(ZvDbBlock& block, ZvDbEntity& entity, bool selectPieces, int32_t* count, ZvDbEntity** first);
// A line, polyline, circle or arc split into 2 to 1000 equal parts, the pieces placed just after
// it in the list; the source erased only when asked. No undo.
bool editSplitEntity(int32_t parts, ZvDbEntity& entity, ZvDbBlock& block, bool eraseSource, int32_t* count,
                     ZvDbEntity** first);
// Reverses the direction of a line, polyline, circle, arc or rectangle; false for another type.
// No notification, no undo.
bool editReverseEntity(ZvDbEntity& entity);
// A common tangent of two circles or arcs (mode 0 and 1 the outer ones, 2 and 3 the inner ones
// when they exist); false otherwise.
bool editTangentLinePoints(const ZvDbEntity& a, const ZvDbEntity& b, int32_t mode, CGePoint& start, CGePoint& end);
// Turns two contours so that the second continues the first: the result of the last reversal
// made, true when the second already starts at the first's end, false when nothing could be
// done. With a reference point and no meeting ends, the second starts at its end nearer it.
bool editOrientPair(ZvDbEntity& a, const CGePoint* reference, bool firstFixed, double tolerance, ZvDbEntity& b);
// Makes the reversal the sequential ordering of a block uses.
void entRegisterEdits();
