// Ordering by picking, beside the chains of ent_edit.h: the entity picked next turned to continue
// the previous one, and the entities connected to the chain's end pulled behind it.
#pragma once

#include "engine/geometry/ge_values.h"

class ZvDbBlock;
class ZvDbEntity;

// Turns the entity picked next so that it continues the previous one: ends that meet within one
// pixel decide, and on the second pick (notSecondPick false) the previous entity, the first of the
// order, may turn too. Ends that do not meet: on the second pick the first entity ends at its end
// nearer the click point, and the new one starts at its end nearer the previous one's end (its end
// nearer the click point where both are as near). True when an entity was turned.
bool editChainTurn(ZvDbEntity& previous, const CGePoint& click, bool notSecondPick, double pixelSize,
                   ZvDbEntity& entity);
// Pulls the unordered visible entities connected to the chain's end behind the entity one by one
// (each turned when needed, moved behind the chain and flagged ordered); the last of the chain.
// An entity that is not in the block pulls nothing and is its own last.
ZvDbEntity* editChainConnected(double pixelSize, ZvDbEntity& entity, ZvDbBlock& block);
