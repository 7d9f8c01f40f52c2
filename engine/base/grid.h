// The grid's rows and columns without a window: the abstract row (CYqTRow) the dialogs derive from,
// typed columns, the rules of the multi-row mark, sorting by header clicks, row colours and the
// header's sort arrows.
#pragma once

#include "engine/base/yqlist.h"
#include "engine/base/yqpixel.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class YqGridWnd;

inline constexpr int32_t kGridColumnCapacity = 100;
inline constexpr size_t kGridCellTextLength = 2047;
inline constexpr uint32_t kGridKindLeft = 0;
inline constexpr uint32_t kGridKindRight = 1;
inline constexpr uint32_t kGridKindChoice = 2;
inline constexpr uint32_t kGridKindPainted = 3;
inline constexpr uint32_t kGridKindMask = 0xFF;
// A plain click on a marked row keeps the other marks; Ctrl-clicks are the list view's own.
inline constexpr uint32_t kGridKindKeepMarks = 0x100;
inline constexpr int32_t kGridRowHeight = 18;
inline constexpr int32_t kGridComboItemHeight = 15;
inline constexpr YqColour kGridSelectedBack = yqRgb(10, 36, 106);
inline constexpr YqColour kGridMarkedBack = yqRgb(20, 46, 116);
inline constexpr YqColour kGridLineColour = yqRgb(191, 192, 193);
inline constexpr YqColour kGridWhite = yqRgb(255, 255, 255);
inline constexpr YqColour kGridBlack = yqRgb(0, 0, 0);
inline constexpr uint32_t kGridDefaultColour = 0xFFFFFFFF;

// One row of a grid; its class supplies the cell texts, takes edited text back and sorts.
class CYqTRow : public CYqObject {
public:
    // Writes the text of the column's cell, at most 2047 characters.
    virtual bool GetCellText(YqGridWnd* grid, int32_t columnId, std::u16string& text) = 0;
    virtual bool SetCellText(YqGridWnd* grid, int32_t columnId, std::u16string_view text) = 0;
    // Below 0, 0 or above 0 to sort this row before, with or after the other in that column.
    virtual int32_t Compare(const CYqTRow& other, int32_t columnId, bool ascending) const = 0;

    CYqTRow* NextRow() const { return static_cast<CYqTRow*>(Next()); }

    bool marked = false;
    uint32_t backColour = kGridDefaultColour; // white
    uint32_t textColour = kGridDefaultColour; // black
    bool readOnly = false;
};

struct YqGridColumn {
    int32_t id = 0;
    std::u16string title;
    int32_t width = 1;
    uint32_t kind = kGridKindLeft;
    bool sortable = false;

    void SetTitle(std::u16string_view value) { title = std::u16string(value); }
    uint32_t Shape() const { return kind & kGridKindMask; }
    bool KeepsMarks() const { return (kind & kGridKindKeepMarks) != 0; }
};

class YqGridColumns {
public:
    // False when the capacity is reached; a kind whose low byte is not 0 to 3 gives kind 0.
    bool AddColumn(uint32_t kind, int32_t id, std::u16string_view title, int32_t width, bool sortable);
    int32_t Count() const { return count; }
    YqGridColumn& At(int32_t index) { return columns[static_cast<size_t>(index)]; }
    const YqGridColumn& At(int32_t index) const { return columns[static_cast<size_t>(index)]; }
    bool Valid(int32_t index) const { return index >= 0 && index < count; }
    void Free();

private:
    std::array<YqGridColumn, kGridColumnCapacity> columns{};
    int32_t count = 0;
};

struct YqGridColours {
    YqColour back;
    YqColour text;
};
// A selected item, else a marked row, else the row's own colours.
YqGridColours yqGridRowColours(const CYqTRow& row, bool selected);

// The marks after the focus moved to row index `focused` (rows in list order), the previous current
// row being `previous` (-1 for none): Ctrl alone marks nothing more; Shift marks the range; neither
// clears the others (unless keepMarks and the row is marked already) and marks the row.
void yqGridMarkOnFocus(std::vector<CYqTRow*>& rows, int32_t focused, int32_t previous, bool ctrl, bool shift,
                       bool keepMarks);

// The sort column and order after a header click; false when the column does not sort.
struct YqGridSortOrder {
    int32_t column = -1;
    bool ascending = true;
    bool HeaderClick(int32_t clicked, bool sortable);
};

// The 8 x 8 sort arrows: 0 the face colour, 1 black, 2 grey.
uint8_t yqGridArrowPixel(bool up, int32_t column, int32_t row);
