// The docked toolbars of one dock laid out in rows, and a toolbar moved to a dock or floated.
#include "app/shell/ks_toolbar_docks.h"

#include <algorithm>
#include <tuple>

bool ksIsVerticalDock(std::u16string_view dock)
{
    return dock == u"TBDockLeft" || dock == u"TBDockRight";
}

KsDockArrangement ksArrangeDock(const KsToolbarLayout& layout, std::u16string_view dock,
                                std::span<const KsBarSize> sizes, int32_t length)
{
    // Indices are collected instead of places, since sizes and the result both refer to a toolbar
    // by its index. An entry of the layout without a size is left out.
    std::vector<size_t> docked;
    for (size_t i = 0; i < layout.size() && i < sizes.size(); ++i)
        if (!layout[i].floating && layout[i].dock == dock)
            docked.push_back(i);
    // The index as the last key keeps toolbars with equal row and position in layout order, which
    // std::sort alone does not promise.
    std::sort(docked.begin(), docked.end(), [&](size_t a, size_t b) {
        return std::tie(layout[a].row, layout[a].pos, a) < std::tie(layout[b].row, layout[b].pos, b);
    });
    KsDockArrangement arrangement;
    int32_t end = 0; // where the row's last toolbar ends
    for (const size_t i : docked) {
        if (arrangement.rows.empty() || arrangement.rows.back().row != layout[i].row) {
            // A new line starts at the thickness reached so far, the sum of the lines before it.
            arrangement.rows.push_back({layout[i].row, arrangement.thickness, 0});
            end = 0;
        }
        const KsBarSize size = sizes[i];
        // One that no longer fits behind the others starts a line of its own in the same row.
        if (end > 0 && std::max(layout[i].pos, end) + size.along > length) {
            arrangement.rows.push_back({layout[i].row, arrangement.thickness, 0});
            end = 0;
        }
        // Taken after the push_back calls above, which may move the vector's storage.
        KsDockRow& row = arrangement.rows.back();
        // In a dock 400 long, a bar 100 long stored at 350 behind one ending at 200 would reach
        // 450. It gets a new line, where end is 0 again, and is pulled back to 300.
        int32_t along = std::max(layout[i].pos, end);
        if (along + size.along > length)
            along = std::max(end, length - size.along);
        arrangement.bars.push_back({i, along, row.across});
        end = along + size.along;
        // The dock grows by the same difference as its line, so its thickness stays the sum of the
        // lines.
        if (size.across > row.thickness) {
            arrangement.thickness += size.across - row.thickness;
            row.thickness = size.across;
        }
    }
    return arrangement;
}

int32_t ksRowAtOffset(const KsDockArrangement& arrangement, int32_t across)
{
    if (arrangement.rows.empty())
        return 0;
    if (across < arrangement.rows.front().across)
        return arrangement.rows.front().row;
    for (const KsDockRow& row : arrangement.rows)
        if (across < row.across + row.thickness)
            return row.row;
    // A drop beyond row 32 stays on row 32, the highest that can be stored.
    return std::min(arrangement.rows.back().row + 1, kKsToolbarRowMax);
}

bool ksDockToolbar(KsToolbarLayout& layout, size_t toolbar, std::u16string_view dock, int32_t row, int32_t pos)
{
    if (toolbar >= layout.size() || !ksIsDockName(dock))
        return false;
    KsToolbarPlace& place = layout[toolbar];
    place.dock = dock;
    place.row = std::clamp(row, 0, kKsToolbarRowMax);
    place.pos = std::clamp(pos, 0, kKsToolbarPosMax);
    place.floating = false;
    return true;
}

bool ksFloatToolbar(KsToolbarLayout& layout, size_t toolbar)
{
    if (toolbar >= layout.size())
        return false;
    layout[toolbar].floating = true;
    return true;
}
