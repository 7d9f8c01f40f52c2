// What the managers of a drawing's table records share: their grid columns as a table, the
// message that tells how many of the selected records were not deleted.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// One column of a manager's grid: identifier, title key, default width, kind (kGridKind*) and
// whether a click on its header sorts.
struct DlgGridColumnDef {
    int32_t id;
    std::u16string_view titleKey;
    int32_t width;
    uint32_t kind;
    bool sortable;
};

// Texts of the refusal of a deletion: for one selected record, for several (a format of the
// refused and the selected count), and the list of what cannot be deleted that follows either.
struct DlgNotDeletedTexts {
    std::u16string_view oneKey;
    std::u16string_view manyKey;
    std::u16string_view listKey;
};
std::u16string dlgNotDeletedText(const DlgNotDeletedTexts& texts, int32_t refused, int32_t selected);

// How a deletion of the selected records went.
struct DlgDeleteCount {
    int32_t refused = 0;
    int32_t selected = 0;
};

// A manager's current-record line: the label's text (without a colon it may end with), " : ",
// the name and, when there is one, " : " and the description.
std::u16string dlgCurrentLine(std::u16string_view labelKey, std::u16string_view name,
                              std::u16string_view description);

// Sorting rows: the result for ascending order, negated for descending; values and texts (UTF-16
// code units) as -1, 0 or 1.
inline int32_t dlgRowOrder(int32_t r, bool ascending)
{
    return ascending ? r : -r;
}
template <class T>
int32_t dlgCompareValues(const T& a, const T& b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}
inline int32_t dlgCompareTexts(std::u16string_view a, std::u16string_view b)
{
    const int c = a.compare(b);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}
