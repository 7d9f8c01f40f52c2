// The drawing's list of used colours: the colours offered first wherever a colour is chosen.
#include "engine/database/db_block.h"
#include "engine/database/db_block_table.h"
#include "engine/database/db_color.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_entity.h"
#include "engine/database/db_read_notes.h"

#include <algorithm>
#include <array>

// Maintains a fixed-capacity array of colour values of which the first usedColorCount entries
// count. A rebuild puts the defaults back, then walks the blocks and offers their colours one at a
// time to AddUsedColor, which refuses a value already listed and anything beyond the capacity. The
// defaults therefore come first, and when space runs out the colours met earliest stay.
void ZvDbDrawing::ResetUsedColors()
{
    static constexpr std::array<uint32_t, 10> kDefaults{kDbColorByLayer, kDbColorByBlock, 0x80000001u, 0x80000002u,
                                                        0x80000003u,   0x80000004u,   0x80000005u, 0x80000006u,
                                                        0x80000007u,   kDbColorBackground};
    std::copy(kDefaults.begin(), kDefaults.end(), usedColors.begin());
    // Setting the count is what drops the earlier colours: slots past it may keep old values,
    // which the search skips and the next append overwrites.
    usedColorCount = kDefaults.size();
}

bool ZvDbDrawing::FindUsedColor(uint32_t value, size_t& index) const
{
    // Testing before the decrement lets the unsigned index stop at 0 without wrapping: a count of
    // 10 visits 9 down to 0, a count of 0 visits nothing.
    for (size_t i = usedColorCount; i-- > 0;)
        if (usedColors[i] == value) {
            index = i;
            return true;
        }
    return false;
}

bool ZvDbDrawing::AddUsedColor(uint32_t value)
{
    size_t ignored = 0;
    if (usedColorCount >= usedColors.size() || FindUsedColor(value, ignored))
        return false;
    usedColors[usedColorCount++] = value;
    return true;
}

void ZvDbDrawing::RebuildUsedColors()
{
    ResetUsedColors();
    // Right after a read, each block noted its colours in the order of its entities.
    if (dbDrawingReadWhole(*this)) {
        for (const ZvDbBlock* b = Blocks().FirstBlock(); b; b = b->NextBlock())
            for (const uint32_t value : b->ReadNotes().colors)
                AddUsedColor(value);
        return;
    }
    for (const ZvDbBlock* b = Blocks().FirstBlock(); b; b = b->NextBlock())
        for (const ZvDbEntity* e = b->FirstEntity(); e; e = e->NextEntity())
            for (const uint32_t value : {e->Color(), e->FillColor()})
                if (dbColorListedFromEntities(value))
                    AddUsedColor(value);
}
