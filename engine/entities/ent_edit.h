// The single-entity edits behind the explode, split, reverse, tangent-line and orientation
// operations of a block and its exports.
#pragma once

#include "engine/geometry/ge_values.h"

#include <cstdint>

class ZvDbBlock;
class ZvDbEntity;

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
