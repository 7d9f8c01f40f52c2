// The row descriptor of the property grid and the order of its record lists.
#include "engine/database/db_prop_desc.h"

#include "engine/database/db_drawing.h"
#include "engine/database/db_entity.h"
#include "engine/database/db_format.h"
#include "engine/database/db_names.h"

#include <algorithm>
#include <unordered_map>

namespace {

// Fills one row of the property grid and puts its list items in order. Set starts the descriptor
// afresh, so short texts and items must be added after it, and SortItems comes last because it
// orders only the items present by then. The row's id decides which table the item serials are
// looked up in. The lineweight parser at the end works on an entity alone and uses no descriptor.
inline constexpr std::u16string_view kHintMark = u"//";

// The table whose records a list row of this id offers, or 0 when its items are no records.
uint16_t SortedKindOf(int32_t propId)
{
    switch (propId) {
    case 3051:
    case 5020:
        return kDbKindLayer;
    case 3052:
    case 5021:
        return kDbKindLinetype;
    case 3054:
    case 5401:
    case 5431:
    case 5451:
    case 5481:
    case 5767:
        return kDbKindTextStyle;
    case 3055:
    case 6001:
        return kDbKindDimStyle;
    case 3056:
    case 5101:
        return kDbKindPntStyle;
    case 3058:
    case 5008:
        return kDbKindFilling;
    default:
        return 0;
    }
}

// Fillings sort by class first: nothing, solid, then every other kind.
int32_t FillingClass(const ZvDbTableRecord& record)
{
    // The cast holds only for records of the fillings table; SortItems tests the kind before it
    // calls this.
    const int32_t kind = static_cast<const ZvDbFilling&>(record).fillKind;
    return kind == kFillNone ? 0 : kind == kFillSolid ? 1 : 2;
}

} // namespace

bool ZvPropDesc::Set(int32_t propId, int32_t kind, std::u16string_view text, int32_t flags)
{
    id = propId;
    editKind = kind;
    // The first mark ends the caption and the last one starts the hint: "Layer//old//Pick one"
    // gives "Layer" and "Pick one". Without a mark, npos is larger than the maximum, so min leaves
    // just the length limit.
    const size_t mark = text.find(kHintMark);
    caption = text.substr(0, std::min(mark, kPropCaptionMax));
    valueText.clear();
    if (mark != std::u16string_view::npos) {
        const size_t last = text.rfind(kHintMark);
        valueText = text.substr(last + kHintMark.size(), kPropValueTextMax);
    }
    unavailable = (flags & kPropFlagUnavailable) != 0;
    readOnly = (flags & kPropFlagReadOnly) != 0 || unavailable;
    secondOption = (flags & kPropFlagSecondOption) != 0;
    furtherValue = 0;
    for (std::u16string& shortText : shortTexts)
        shortText.clear();
    items.clear();
    return unavailable;
}

void ZvPropDesc::SetShortTexts(std::u16string_view a, std::u16string_view b, std::u16string_view c)
{
    shortTexts = {std::u16string(a.substr(0, kPropShortTextMax)), std::u16string(b.substr(0, kPropShortTextMax)),
                  std::u16string(c.substr(0, kPropShortTextMax))};
}

void ZvPropDesc::SortItems(ZvDbDrawing& drawing)
{
    const uint16_t kind = SortedKindOf(id);
    if (kind == 0)
        return;
    // Indexed once, so that the comparisons of the sort need not walk the table each time.
    std::unordered_map<int32_t, const ZvDbTableRecord*> bySerial;
    for (const ZvDbTableRecord* r = drawing.TableOf(kind)->FirstRecord(); r; r = r->NextRecord())
        bySerial.emplace(r->Serial(), r);
    const auto find = [&](int32_t serial) -> const ZvDbTableRecord* {
        const auto it = bySerial.find(serial);
        return it == bySerial.end() ? nullptr : it->second;
    };
    std::stable_sort(items.begin(), items.end(), [&](int32_t a, int32_t b) {
        const ZvDbTableRecord* ra = find(a);
        const ZvDbTableRecord* rb = find(b);
        // Two serials without a record compare as equal, which keeps the ordering consistent, and
        // the stable sort leaves them in the order they were added.
        if (!ra || !rb)
            return ra && !rb; // serials of no record go last
        if (kind == kDbKindFilling && FillingClass(*ra) != FillingClass(*rb))
            return FillingClass(*ra) < FillingClass(*rb);
        return dbNameCompare(ra->Name(), rb->Name()) < 0;
    });
}

bool dbParseEntityLineweight(std::u16string_view text, ZvDbEntity& entity)
{
    int32_t value = 0;
    if (!dbParseLineweight(text, value))
        return false;
    entity.SetLineweight(value);
    return true;
}
