// A marker type's picture put down beside its marker's point.
#include "engine/database/db_marker.h"

#include <algorithm>
#include <limits>

namespace {

// The offsets come from the host's type file: the sum is taken wide and held to the device's range.
int32_t MarkDeviceSum(int64_t a, int64_t b)
{
    return static_cast<int32_t>(
        std::clamp<int64_t>(a + b, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

} // namespace

void ZvMarkType::Draw(void* dc, int32_t x, int32_t y) const
{
    if (image.Empty() || image.Width() == 0 || image.Height() == 0)
        return;
    YqDibPlace place;
    place.dc = dc;
    place.x = MarkDeviceSum(x, offX);
    place.y = MarkDeviceSum(y, -int64_t{offY});
    place.corner = 1;
    image.Draw(place);
}
