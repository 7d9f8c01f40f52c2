// What a list row of the property window shows for a value: the name of a table record by its
// serial number, or the language text of an enumerated value.
#include "engine/barcodes/bc_types.h"
#include "engine/base/yqlang.h"
#include "engine/base/yqprintf.h"
#include "engine/database/db_block_table.h"
#include "engine/database/db_color.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_record.h"
#include "engine/dialogs/dlg_propwnd.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <span>

namespace {

// Characters of a painted value.
constexpr size_t kPropListTextMax = 30;

bool PropIdIn(int32_t propId, std::initializer_list<int32_t> ids)
{
    return std::find(ids.begin(), ids.end(), propId) != ids.end();
}

// Walks the table for the record with the serial number, which need not be the record's position.
// No value means no such record, which a caller can tell apart from a record with an empty name.
std::optional<std::u16string> PropRecordName(const ZvDbSymbolTable& table, int32_t serial)
{
    for (const ZvDbTableRecord* r = table.FirstRecord(); r; r = r->NextRecord())
        if (r->Serial() == serial)
            return std::u16string(r->Name());
    return std::nullopt;
}

// The key of the value in a list of keys by value; an empty key shows nothing.
std::optional<std::u16string> PropKeyText(std::span<const std::u16string_view> keys, int32_t value)
{
    // Outside the list there is no value at all; a gap inside the list gives an empty text
    // instead.
    if (value < 0 || static_cast<size_t>(value) >= keys.size())
        return std::nullopt;
    const std::u16string_view key = keys[static_cast<size_t>(value)];
    return key.empty() ? std::u16string() : std::u16string(yqLangText(key));
}

// The position in the list is the stored value, so the order must stay and the gaps at 9 and 10
// must be kept: 11 shows the aligned text and 12 the fit text, while 10 shows an empty text and 13
// none.
constexpr std::array<std::u16string_view, 13> kPropAlignKeys{
    u"PROP_TEXT_LEFBOT", u"PROP_TEXT_CENBOT", u"PROP_TEXT_RIGBOT", u"PROP_TEXT_LEFCEN", u"PROP_TEXT_CENTER",
    u"PROP_TEXT_RIGCEN", u"PROP_TEXT_LEFTOP", u"PROP_TEXT_CENTOP", u"PROP_TEXT_RIGTOP", u"",
    u"",                 u"PROP_TEXT_ALIGNED", u"PROP_TEXT_FIT"};
// Again looked up by position: the value 4 takes IU_MILLI and 20, the last, IU_PARS. Inserting a
// key in the middle would rename each unit after it.
constexpr std::array<std::u16string_view, 21> kPropUnitKeys{
    u"IU_UNDEF", u"IU_INCH",  u"IU_FEET",  u"IU_MILE",  u"IU_MILLI",     u"IU_CENTI", u"IU_METER",
    u"IU_KILOM", u"IU_MICROINCH", u"IU_MILS", u"IU_YARDS", u"IU_ANGST", u"IU_NANOM", u"IU_MICRON",
    u"IU_DECIM", u"IU_DEKAM", u"IU_HECTOM", u"IU_GIGAM", u"IU_ASTRO", u"IU_LIGHT", u"IU_PARS"};
constexpr std::array<std::u16string_view, 5> kPropPointModeKeys{u"DG_SPT_PIXEL", u"DG_SPT_NONE", u"DG_SPT_PLUS",
                                                                u"DG_SPT_X", u"DG_SPT_TICK"};
constexpr std::array<std::u16string_view, 4> kPropRectStartKeys{u"PROP_RECT_S_LB", u"PROP_RECT_S_LT",
                                                                u"PROP_RECT_S_RT", u"PROP_RECT_S_RB"};
// Not translated.
constexpr std::array<std::u16string_view, 4> kPropQrLevels{u"Low (7%)", u"Medium (15%)", u"Quartile (23%)",
                                                           u"High (30%)"};

// The text of a fit value. The values are too sparse for a list by position, so they are searched:
// 5 finds its key, 50 lies in the range but has no entry and gives an empty text, and 103 gives no
// value.
std::optional<std::u16string> PropFitText(int32_t value)
{
    struct Fit {
        int32_t value;
        std::u16string_view key;
    };
    constexpr std::array<Fit, 7> fits{{{0, u"PROP_PLINE_F_BULGE"},
                                       {5, u"PROP_PLINE_F_QUAD"},
                                       {6, u"PROP_PLINE_F_CUBIC"},
                                       {7, u"PROP_PLINE_F_BEZIER"},
                                       {99, u"PROP_PLINE_F_SPLINE"},
                                       {101, u"PROP_PLINE_F_ROUND"},
                                       {102, u"PROP_PLINE_F_LINQUAD"}}};
    // The upper bound is the largest value in the table; an entry beyond 102 would need it raised,
    // or it would never be reached.
    if (value < 0 || value > 102)
        return std::nullopt;
    for (const Fit& fit : fits)
        if (fit.value == value)
            return std::u16string(yqLangText(fit.key));
    return std::u16string();
}

// Finds the text by property id, and reports through the last argument whether the id belongs to a
// known kind of list. The tests run from special items to colours, tables of the drawing and fixed
// lists; whatever is left is shown as a plain number, so 42 becomes "42" with the flag off.
std::optional<std::u16string> PropValueText(ZvDbDrawing* drawing, int32_t propId, int32_t value, bool& painted)
{
    painted = true;
    // Tested before the property id, because in a colour row the value would otherwise be taken as
    // an index into the used colours.
    if (dlgPropIsColourCommandItem(value))
        return std::u16string(yqLangText(u"PROP_ENT_SELCOLOR"));
    if (dlgPropIsColourRow(propId)) {
        // Without a drawing the span is empty, so each index falls out of range and no text is
        // returned.
        const std::span<const uint32_t> used = drawing ? drawing->UsedColors() : std::span<const uint32_t>{};
        if (value < 0 || static_cast<size_t>(value) >= used.size())
            return std::nullopt;
        return std::u16string(dbColorToDisplayText(used[static_cast<size_t>(value)]));
    }
    // Without a drawing the table properties match none of the later lists either, and end as
    // plain numbers with the flag off.
    if (drawing) {
        if (PropIdIn(propId, {3051, 5020}))
            return PropRecordName(drawing->Layers(), value);
        if (PropIdIn(propId, {3052, 5021}))
            return PropRecordName(drawing->Linetypes(), value);
        if (PropIdIn(propId, {3054, 3734, 5401, 5431, 5451, 5481, 5767}))
            return PropRecordName(drawing->TextStyles(), value);
        if (PropIdIn(propId, {3055, 5142, 5143, 6001, 6202})) {
            const std::optional<std::u16string> name = PropRecordName(drawing->DimStyles(), value);
            // Dimension styles differ from the other tables: a serial with no record shows NONE
            // instead of giving no value.
            return name ? name : std::u16string(u"NONE");
        }
        if (PropIdIn(propId, {3056, 5101}))
            return PropRecordName(drawing->PntStyles(), value);
        if (PropIdIn(propId, {3058, 5008}))
            return PropRecordName(drawing->Fillings(), value);
        if (propId == 5531)
            return PropRecordName(drawing->Blocks(), value);
    }
    // Two values have words, -1 and 0; the rest are shown as they are, 35 as "35".
    if (PropIdIn(propId, {3171, 3173, 5210, 5251, 5283, 5312, 5383, 5423, 5468, 5496, 5772, 5832})) {
        if (value == -1)
            return std::u16string(yqLangText(u"PROP_ADAPTIVE"));
        if (value == 0)
            return std::u16string(yqLangText(u"PROP_DEFAULT"));
        return yqFormatPrintf(u"%d", {value});
    }
    if (PropIdIn(propId, {3735, 5405, 5435, 5454}))
        return PropKeyText(kPropAlignKeys, value);
    if (propId == 4804)
        return PropKeyText(kPropUnitKeys, value);
    if (propId == 5105)
        return PropKeyText(kPropPointModeKeys, value);
    if (PropIdIn(propId, {5301, 5356}))
        return PropFitText(value);
    if (propId == 5380)
        return PropKeyText(kPropRectStartKeys, value);
    if (PropIdIn(propId, {3061, 5756})) {
        // The value is a position in the list of barcode types, so the names follow that list when
        // it changes.
        if (value < 0 || static_cast<size_t>(value) >= bcTypeList.size())
            return std::nullopt;
        return std::u16string(bcTypeList[static_cast<size_t>(value)].name);
    }
    if (propId == 5773) {
        if (value < 0 || static_cast<size_t>(value) >= kPropQrLevels.size())
            return std::nullopt;
        return std::u16string(kPropQrLevels[static_cast<size_t>(value)]);
    }
    painted = false;
    return yqFormatPrintf(u"%d", {value});
}

} // namespace

// For these properties a list value is an index into the drawing's used colours, not a colour
// itself.
bool dlgPropIsColourRow(int32_t propId)
{
    return PropIdIn(propId, {3081, 3086, 5003, 5012});
}

// Items that stand for an action instead of a stored value. The property window asks this before
// it treats a chosen value as a colour index.
bool dlgPropIsColourCommandItem(int32_t value)
{
    return value == kPropItemSelectColor || value == kPropItemMoreColors || value == kPropItemMoreFillColors;
}

// The colour to paint beside a list item, taken from the same index as the item's text in
// PropValueText, so the two always agree.
std::optional<uint32_t> dlgPropListColour(ZvDbDrawing* drawing, int32_t value)
{
    const std::span<const uint32_t> used = drawing ? drawing->UsedColors() : std::span<const uint32_t>{};
    if (value < 0 || static_cast<size_t>(value) >= used.size())
        return std::nullopt;
    // The drawing cannot be null here: without one the span is empty and the test above has
    // already returned.
    return dbColorToRgb(used[static_cast<size_t>(value)], drawing);
}

// The text for one list item, or no value when the item cannot be named. The last argument may be
// null if the caller does not need to know how the item is painted.
std::optional<std::u16string> dlgPropListText(ZvDbDrawing* drawing, int32_t propId, int32_t value, bool* ownPainter)
{
    bool painted = true;
    std::optional<std::u16string> text = PropValueText(drawing, propId, value, painted);
    if (ownPainter)
        *ownPainter = painted;
    // Cut for painting alone; the stored value is a number and is not affected.
    if (text && text->size() > kPropListTextMax)
        text->resize(kPropListTextMax);
    return text;
}
