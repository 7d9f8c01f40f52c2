// The grid's columns, mark rules, sort order, row colours and sort arrows.
#include "engine/base/grid.h"

#include <algorithm>

namespace {

// Works on plain data and opens no window. Only the column list and the sort order keep state of
// their own; marks live in the rows, where yqGridMarkOnFocus writes them and yqGridRowColours
// later reads them. The arrow pixels come from one drawn table that serves both directions.
constexpr std::array<const char*, 8> kUpArrow{"...+....", "...#....", "..+#+...", "..###...",
                                              ".+###+..", ".#####..", "+#####+.", "#######."};

} // namespace

bool YqGridColumns::AddColumn(uint32_t kind, int32_t id, std::u16string_view title, int32_t width, bool sortable)
{
    if (count >= kGridColumnCapacity)
        return false;
    YqGridColumn& column = columns[static_cast<size_t>(count)];
    column = YqGridColumn{};
    column.id = id;
    column.SetTitle(title);
    column.width = width;
    // A low byte above 3 drops the whole value, flags included: 0x104 leaves kind 0 without
    // keep-marks.
    if ((kind & kGridKindMask) <= kGridKindPainted)
        column.kind = kind;
    column.sortable = sortable;
    ++count;
    return true;
}

void YqGridColumns::Free()
{
    columns.fill(YqGridColumn{});
    count = 0;
}

YqGridColours yqGridRowColours(const CYqTRow& row, bool selected)
{
    if (selected)
        return {kGridSelectedBack, kGridWhite};
    if (row.marked)
        return {kGridMarkedBack, kGridWhite};
    return {row.backColour == kGridDefaultColour ? kGridWhite : row.backColour,
            row.textColour == kGridDefaultColour ? kGridBlack : row.textColour};
}

void yqGridMarkOnFocus(std::vector<CYqTRow*>& rows, int32_t focused, int32_t previous, bool ctrl, bool shift,
                       bool keepMarks)
{
    const auto count = static_cast<int32_t>(rows.size());
    if (focused < 0 || focused >= count)
        return;
    if (shift) {
        // With no previous row the range is the focused row alone; moving from 5 to 2 marks 2 to
        // 5. Marks outside the range stay.
        const int32_t from = previous < 0 ? focused : std::min(focused, previous);
        const int32_t to = previous < 0 ? focused : std::max(focused, previous);
        for (int32_t i = from; i <= to && i < count; ++i)
            rows[static_cast<size_t>(i)]->marked = true;
        return;
    }
    if (ctrl)
        return;
    CYqTRow* const row = rows[static_cast<size_t>(focused)];
    // Clearing runs before the row is marked, since it also clears the focused row.
    if (!(keepMarks && row->marked))
        for (CYqTRow* other : rows)
            other->marked = false;
    row->marked = true;
}

bool YqGridSortOrder::HeaderClick(int32_t clicked, bool sortable)
{
    if (!sortable)
        return false;
    if (clicked == column) {
        ascending = !ascending;
    } else {
        column = clicked;
        ascending = true;
    }
    return true;
}

uint8_t yqGridArrowPixel(bool up, int32_t column, int32_t row)
{
    if (column < 0 || column >= 8 || row < 0 || row >= 8)
        return 0;
    // The down arrow is the same table read from the bottom, so its row 0 is table row 7.
    const char c = kUpArrow[static_cast<size_t>(up ? row : 7 - row)][column];
    return c == '#' ? 1 : c == '+' ? 2 : 0;
}
