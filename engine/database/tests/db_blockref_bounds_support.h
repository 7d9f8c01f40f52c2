// Drawings that reach the bounds of the walks over a block reference's contents: arrays of arrays
// past the cells one walk passes, and a chain of blocks deeper than the walks follow.
#pragma once

#include "engine/database/db_block.h"
#include "engine/database/db_block_table.h"
#include "engine/database/db_blockref.h"
#include "engine/database/db_drawing.h"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

// A block of the holder's drawing by name, made when missing.
inline ZvDbBlock* dbTestBoundsBlock(ZvDbBlock& holder, const std::string& name)
{
    ZvDbBlock* b = holder.Drawing().Blocks().AddBlock(std::u16string(name.begin(), name.end()));
    EXPECT_NE(b, nullptr) << name;
    return b;
}

// A 1000 x 1000 array in the holder of a block that fill gives its entities and that holds a
// 1000 x 1000 array of a block showing nothing (cells that cost little): a walk of it hands out
// the first cell's entities and gives up in the second cell. Null when it could not be made.
inline ZvDbBlockRef* dbTestAddArraysPastTheCells(ZvDbBlock& holder, const std::function<void(ZvDbBlock&)>& fill)
{
    ZvDbBlock* leaf = dbTestBoundsBlock(holder, "CellsLeaf");
    ZvDbBlock* grid = dbTestBoundsBlock(holder, "CellsGrid");
    if (!leaf || !grid)
        return nullptr;
    fill(*grid);
    ZvDbBlockRef* cells = grid->AddBlockRefUniform(leaf, {0.0, 0.0}, 1.0, 0.0);
    ZvDbBlockRef* arrays = cells ? holder.AddBlockRefUniform(grid, {0.0, 0.0}, 1.0, 0.0) : nullptr;
    if (!arrays)
        return nullptr;
    for (ZvDbBlockRef* ref : {cells, arrays}) {
        ref->SetArrayRows(kBlockRefArrayMax);
        ref->SetArrayColumns(kBlockRefArrayMax);
    }
    return arrays;
}

// A chain of kBlockRefNestingMax + 1 blocks in the holder, each given its entities by
// fill(block, level) and showing the next; the walks reach the levels below kBlockRefNestingMax.
// The holder's reference of the first, or null.
inline ZvDbBlockRef* dbTestAddChainPastTheBound(ZvDbBlock& holder, const std::function<void(ZvDbBlock&, int32_t)>& fill)
{
    std::vector<ZvDbBlock*> chain;
    for (int32_t level = 0; level <= kBlockRefNestingMax; ++level) {
        chain.push_back(dbTestBoundsBlock(holder, "Level" + std::to_string(level)));
        if (!chain.back())
            return nullptr;
        fill(*chain.back(), level);
    }
    // From the deepest up, so that each block shows the next when it is bound.
    for (size_t i = chain.size() - 1; i-- > 0;)
        if (!chain[i]->AddBlockRefUniform(chain[i + 1], {0.0, 0.0}, 1.0, 0.0))
            return nullptr;
    return holder.AddBlockRefUniform(chain[0], {0.0, 0.0}, 1.0, 0.0);
}
