// The named block places of a point: the layout in extended data of kind 10902, read within the
// data's own length, and the point's look-up, text form and typed replacement of them.
#include "engine/entities/ent_point.h"

#include "engine/base/yqprintf.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_entity_consts.h"
#include "engine/database/db_format.h"

#include <algorithm>
#include <cstring>

namespace {

// The count's offset is from the start of the data, the next two from the start of an entry. The
// second double ends at byte 80, so an entry can't be shorter than that.
inline constexpr size_t kPointPlacesCountAt = 2;
inline constexpr size_t kPointPlaceFirstAt = 64;
inline constexpr size_t kPointPlaceSecondAt = 72;

// Gives null both for no extended data and for data of another kind, so callers need one test
// before they read the bytes as places.
const ZvXData* PlacesData(const ZvDbEntity& e)
{
    const ZvXData* data = e.XData();
    return data && data->Kind() == kXDataKindPointBlocks ? data : nullptr;
}

double PlaceReal(std::span<const uint8_t> data, size_t at)
{
    double v = 0.0;
    // Copied bytewise because the offset need not be aligned for a double. The length is not
    // checked here; the caller passes a whole entry.
    std::memcpy(&v, data.data() + at, sizeof v);
    return v;
}

// One "<name;first;second>" group's text, split at ';'.
ZvPointPlace ParsePlaceGroup(std::u16string_view group)
{
    // Takes the group without its brackets: "A;1.5;2" gives the name A with 1.5 and 2.
    ZvPointPlace place;
    const size_t a = group.find(u';');
    // Without a ';' the position is npos, the largest value, so the minimum falls to the name
    // limit and the whole group serves as the name.
    place.name = std::u16string(group.substr(0, std::min(a, kPointPlaceNameMax)));
    if (a == std::u16string_view::npos)
        return place;
    std::u16string_view rest = group.substr(a + 1);
    const size_t b = rest.find(u';');
    // A number that does not parse becomes 0 and the group is still kept. A missing second ';'
    // leaves the second value as constructed.
    if (!dbParseNumber(rest.substr(0, b), place.first))
        place.first = 0.0;
    if (b != std::u16string_view::npos && !dbParseNumber(rest.substr(b + 1), place.second))
        place.second = 0.0;
    return place;
}

} // namespace

std::vector<ZvPointPlace> entReadPointPlaces(std::span<const uint8_t> data)
{
    std::vector<ZvPointPlace> places;
    // This must precede the subtraction below, which is unsigned and would wrap to a huge room for
    // shorter data.
    if (data.size() < kPointPlacesHead)
        return places;
    uint16_t count = 0;
    std::memcpy(&count, data.data() + kPointPlacesCountAt, sizeof count);
    const size_t room = (data.size() - kPointPlacesHead) / kPointPlaceSize;
    // The stored count is only an upper bound: a count of 5 over data with room for 3 whole
    // entries reads no more than 3.
    const size_t n = std::min({static_cast<size_t>(count), kPointPlacesMax, room});
    for (size_t k = 0; k < n; ++k) {
        const std::span<const uint8_t> entry = data.subspan(kPointPlacesHead + k * kPointPlaceSize, kPointPlaceSize);
        ZvPointPlace place;
        // A name ends at its first zero unit or at the end of its field, so one that fills the
        // field needs no terminator.
        for (size_t i = 0; i < kPointPlaceNameBytes / sizeof(char16_t); ++i) {
            char16_t c = 0;
            std::memcpy(&c, entry.data() + 2 * i, sizeof c);
            if (c == 0)
                break;
            place.name.push_back(c);
        }
        place.first = PlaceReal(entry, kPointPlaceFirstAt);
        place.second = PlaceReal(entry, kPointPlaceSecondAt);
        places.push_back(std::move(place));
    }
    return places;
}

// Places beyond the limit or the available room are dropped silently, and data shorter than the
// head is left untouched.
void entWritePointPlaces(std::span<uint8_t> data, std::span<const ZvPointPlace> places)
{
    if (data.size() < kPointPlacesHead)
        return;
    const size_t room = (data.size() - kPointPlacesHead) / kPointPlaceSize;
    const size_t n = std::min({places.size(), kPointPlacesMax, room});
    // Clearing has to come before the entries are written: the zeros end the shorter names and
    // wipe entries left from a longer list.
    std::fill(data.begin(), data.end(), uint8_t{0});
    const auto count = static_cast<uint16_t>(n);
    std::memcpy(data.data() + kPointPlacesCountAt, &count, sizeof count);
    for (size_t k = 0; k < n; ++k) {
        uint8_t* entry = data.data() + kPointPlacesHead + k * kPointPlaceSize;
        const std::u16string& name = places[k].name;
        const size_t units = std::min(name.size(), kPointPlaceNameMax);
        std::memcpy(entry, name.data(), units * sizeof(char16_t));
        std::memcpy(entry + kPointPlaceFirstAt, &places[k].first, sizeof(double));
        std::memcpy(entry + kPointPlaceSecondAt, &places[k].second, sizeof(double));
    }
}

bool ZvDbPoint::HasNamedPairs() const
{
    return PlacesData(*this) != nullptr;
}

// The comparison is exact and the first of several equal names wins. On false, both outputs keep
// their earlier values.
bool ZvDbPoint::GetNamedPair(std::u16string_view name, double& first, double& second) const
{
    const ZvXData* data = PlacesData(*this);
    if (!data)
        return false;
    for (const ZvPointPlace& place : entReadPointPlaces(data->Bytes())) {
        if (place.name == name) {
            first = place.first;
            second = place.second;
            return true;
        }
    }
    return false;
}

// Data with no entries gives an empty text and true; false leaves the buffer as it was. Values are
// rounded to three decimals, so 1.23456 becomes 1.235 and is stored that way if the text is put
// back through ParseNamedPairs.
bool ZvDbPoint::FormatNamedPairs(std::u16string& buffer) const
{
    const ZvXData* data = PlacesData(*this);
    if (!data)
        return false;
    buffer.clear();
    for (const ZvPointPlace& place : entReadPointPlaces(data->Bytes()))
        buffer += yqFormatPrintf(u"<%s;%.3f;%.3f>", {place.name, place.first, place.second});
    return true;
}

// Replaces the whole list inside the existing data and never allocates it; ClearNamedPairs does
// that. Text without a usable group therefore empties the list and still returns true.
bool ZvDbPoint::ParseNamedPairs(std::u16string_view typed)
{
    ZvXData* data = XData();
    if (!data || data->Kind() != kXDataKindPointBlocks)
        return false;
    std::vector<ZvPointPlace> places;
    size_t at = 0;
    while (places.size() < kPointPlacesMax) {
        // Anything between groups is ignored. An unclosed '<' ends the scan, but the groups before
        // it are kept.
        const size_t open = typed.find(u'<', at);
        if (open == std::u16string_view::npos)
            break;
        const size_t close = typed.find(u'>', open + 1);
        if (close == std::u16string_view::npos)
            break;
        const std::u16string_view group = typed.substr(open + 1, close - open - 1);
        // Groups of up to three characters are dropped, so "<;;>" and "<A;1>" add nothing while
        // "<A;1;2>" does.
        if (group.size() > 3)
            places.push_back(ParsePlaceGroup(group));
        at = close + 1;
    }
    entWritePointPlaces(data->Bytes(), places);
    return true;
}

bool ZvDbPoint::ClearNamedPairs()
{
    // Extended data of another kind is refused, not overwritten. The drawing is marked modified
    // only once the allocation has succeeded.
    if (XData() && !PlacesData(*this))
        return false;
    if (!AllocXData(static_cast<int32_t>(kPointPlacesBytes), kXDataKindPointBlocks, 0))
        return false;
    if (ZvDbDrawing* drawing = GetDrawing())
        drawing->modified = true;
    return true;
}
