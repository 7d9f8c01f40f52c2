// Ordering by picking: the entity picked next turned to continue the previous one, and the
// entities connected to the chain's end pulled behind it.
#include "engine/database/db_block.h"
#include "engine/database/db_block_edit.h"
#include "engine/database/db_entity.h"
#include "engine/entities/ent_chain_order.h"
#include "engine/entities/ent_edit.h"

#include <cmath>
#include <utility>

namespace {

// Decides which way round neighbouring entities run, so that the end of one leads into the start
// of the next. editChainTurn compares the end points of two entities, leaves ends that touch to
// editOrientPair and otherwise turns by distance. editChainConnected checks that the entity
// belongs to the block and then lets the block follow the chain.
double ChainDistance(const CGePoint& a, const CGePoint& b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

} // namespace

bool editChainTurn(ZvDbEntity& previous, const CGePoint& click, bool notSecondPick, double pixelSize,
                   ZvDbEntity& entity)
{
    CGePoint a0;
    CGePoint a1;
    CGePoint b0;
    CGePoint b1;
    if (&previous == &entity || !dbPathEnds(previous, a0, a1) || !dbPathEnds(entity, b0, b1))
        return false;
    const auto meets = [pixelSize](const CGePoint& p, const CGePoint& q) {
        return yqPointNear(p.x, p.y, q.x, q.y, pixelSize);
    };
    // The new start already lies on the previous end, so nothing needs turning.
    if (meets(b0, a1))
        return false;
    if (meets(b1, a1) || meets(b0, a0) || meets(b1, a0))
        return editOrientPair(previous, nullptr, notSecondPick, pixelSize, entity);
    bool turned = false;
    if (!notSecondPick && ChainDistance(a0, click) < ChainDistance(a1, click) && editReverseEntity(previous)) {
        turned = true;
        // Keeps a1 the end of the previous entity after its reversal, since both gaps below are
        // measured from a1.
        std::swap(a0, a1);
    }
    const double startGap = ChainDistance(b0, a1);
    const double endGap = ChainDistance(b1, a1);
    // With a1 at 10, 0, b0 at 14, 0 and b1 at 12, 0 the gaps are 4 and 2, so the entity is
    // reversed and starts at 12, 0.
    const bool reverse = endGap < startGap || (endGap == startGap && ChainDistance(b1, click) < ChainDistance(b0, click));
    if (reverse && editReverseEntity(entity))
        turned = true;
    return turned;
}

ZvDbEntity* editChainConnected(double pixelSize, ZvDbEntity& entity, ZvDbBlock& block)
{
    if (entity.Block() != &block || !block.Entities().Contains(&entity))
        return &entity;
    return block.ChainFrom(pixelSize, entity);
}
