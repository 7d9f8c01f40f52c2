// The needle data of an entity: its table of needle states and positions, made from the
// drawing's needle plan, and the reads and writes of single needles.
#include "engine/database/db_entity.h"

#include "engine/database/db_block.h"
#include "engine/database/db_block_table.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_factory.h"
#include "engine/database/db_file.h"
#include "engine/database/db_needle_hooks.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {
// ItemOffset does no check of its own, so GetNeedleItem and both single-needle setters pass their
// indices through this test before they touch the table.
bool InTable(int32_t a, int32_t b)
{
    return a >= 0 && a < kNeedleBarsMax && b >= 0 && b < kNeedlesPerBarMax;
}

// Bars lie 1200 bytes apart and needles 12 bytes apart, so needle (2, 5) starts at 2 * 1200 + 5 *
// 12 = 2460.
size_t ItemOffset(int32_t a, int32_t b)
{
    return static_cast<size_t>(a) * kNeedleBarBytes + static_cast<size_t>(b) * kNeedleItemBytes;
}

// The plan of the entity's drawing; no bars without a drawing or a plan.
DbNeedlePlan PlanOf(const ZvDbEntity& entity)
{
    DbNeedlePlan plan;
    if (const ZvDbDrawing* drawing = entity.GetDrawing())
        dbReadNeedlePlan(*drawing, plan);
    return plan;
}

// Whether the plan has needle (a, b) and marks it off.
bool PlanNeedleOff(const DbNeedlePlan& plan, int32_t a, int32_t b)
{
    // The sign is tested before the cast, because a negative index would turn into a huge size_t.
    // Bars may differ in length, so b is then checked against its own bar.
    if (a < 0 || static_cast<size_t>(a) >= plan.bars.size())
        return false;
    const std::vector<DbPlanNeedle>& needles = plan.bars[static_cast<size_t>(a)].needles;
    return b >= 0 && static_cast<size_t>(b) < needles.size() && needles[static_cast<size_t>(b)].off;
}

void PutFloat(uint8_t* at, double value)
{
    const float f = static_cast<float>(value);
    std::memcpy(at, &f, sizeof f);
}
} // namespace

void ZvDbEntity::InitNeedleData(bool on)
{
    if (!dbClassHas(TypeCode(), kDbClassNeedleData))
        return;
    // Without a plan nothing happens, not even for switching off: an existing table stays.
    const DbNeedlePlan plan = PlanOf(*this);
    if (plan.bars.empty())
        return;
    if (!on) {
        // Only the needle table goes; extended data the host gave the entity stays.
        if (XData() && XData()->Kind() == kXDataKindNeedle)
            FreeXData();
        return;
    }
    // The entity holds one block of extended data, so a block of another kind is left alone and no
    // table is made.
    if (XData() && XData()->Kind() != kXDataKindNeedle)
        return;
    if (!AllocXData(kNeedleTableBytes, kXDataKindNeedle, 0))
        return;
    uint8_t* table = XData()->Data();
    for (size_t a = 0; a < plan.bars.size(); ++a) {
        const DbPlanBar& bar = plan.bars[a];
        for (size_t b = 0; b < bar.needles.size(); ++b) {
            uint8_t* item = table + ItemOffset(static_cast<int32_t>(a), static_cast<int32_t>(b));
            // The item starts with the needle's position along the bar, then the bar's own
            // position as the second float, then the state byte, 1 for an active needle.
            PutFloat(item, bar.needles[b].position);
            PutFloat(item + 4, bar.position);
            item[kNeedleStateOffset] = bar.needles[b].notActive ? 0 : 1;
        }
    }
}

bool ZvDbEntity::HasNeedleData() const
{
    // A block of the kind that is too short for the table (from a file) is no needle data.
    return XData() && XData()->Kind() == kXDataKindNeedle && XData()->Size() >= kNeedleTableBytes;
}

bool ZvDbEntity::IsNeedleIndexValid(int32_t a, int32_t b) const
{
    if (!HasNeedleData() || a < 0 || b < 0)
        return false;
    const DbNeedlePlan plan = PlanOf(*this);
    if (static_cast<size_t>(a) >= plan.bars.size())
        return false;
    // The second index is measured against the longest bar, not against bar a. With bars of 3 and
    // 5 needles, (0, 4) counts as valid.
    size_t most = 0;
    for (const DbPlanBar& bar : plan.bars)
        most = std::max(most, bar.needles.size());
    return static_cast<size_t>(b) < most;
}

bool ZvDbEntity::GetNeedleState(int32_t a, int32_t b, uint8_t& state) const
{
    // Reading through GetNeedleItem lets a needle the plan marks off report 0 here too.
    std::array<uint8_t, kNeedleItemBytes> item{};
    if (!GetNeedleItem(a, b, item))
        return false;
    state = item[kNeedleStateOffset];
    return true;
}

bool ZvDbEntity::GetNeedleItem(int32_t a, int32_t b, std::span<uint8_t, 12> item) const
{
    if (!HasNeedleData() || !InTable(a, b))
        return false;
    std::memcpy(item.data(), XData()->Data() + ItemOffset(a, b), item.size());
    // The plan overrides the state in the copy only; the stored byte keeps its value and shows
    // again once the plan no longer marks the needle off.
    if (PlanNeedleOff(PlanOf(*this), a, b))
        item[kNeedleStateOffset] = 0;
    return true;
}

bool ZvDbEntity::SetNeedleState(int32_t a, int32_t b, uint8_t state)
{
    if (!HasNeedleData() || !InTable(a, b))
        return false;
    // This changes the stored byte only, so a needle that the plan marks off still reads as 0
    // afterwards.
    XData()->Data()[ItemOffset(a, b) + kNeedleStateOffset] = state;
    return true;
}

bool ZvDbEntity::SetNeedleItem(int32_t a, int32_t b, std::span<const uint8_t, 12> item)
{
    if (!HasNeedleData() || !InTable(a, b))
        return false;
    std::memcpy(XData()->Data() + ItemOffset(a, b), item.data(), item.size());
    return true;
}

void ZvDbEntity::SetAllNeedleStates(uint8_t v, int32_t a, int32_t b)
{
    if (!HasNeedleData())
        return;
    uint8_t* table = XData()->Data();
    for (int32_t i = 0; i < kNeedleTableBytes / kNeedleItemBytes; ++i)
        table[static_cast<size_t>(i) * kNeedleItemBytes + kNeedleStateOffset] = v;
    // With v = 0 this leaves needle (a, b) as the single one switched on. With v = 1 the indices
    // are not used, and indices outside the table leave every state at v.
    if (v != 1)
        SetNeedleState(a, b, 1);
}

void ZvDbDrawing::ClearNeedleData()
{
    if (ZvDbBlock* model = Blocks().FirstBlock())
        for (ZvDbEntity* e = model->FirstEntity(); e; e = e->NextEntity())
            e->InitNeedleData(false);
    // The plan goes last, since InitNeedleData returns early when the plan has no bars and would
    // leave the tables in place.
    ndlClearPlan(*this);
}
