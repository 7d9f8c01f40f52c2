// ZvDbArrow's record in the drawing file, the writer and the reader side by side: the points and
// the time, the sharp flag from version 114 on, the three fractions from version 126 on.
#include "engine/entities/ent_arrow.h"
#include "engine/entities/ent_shared.h"

#include "engine/base/yqstream.h"

#include <cmath>

namespace {

inline constexpr int32_t kArrowSharpVersion = 114;
inline constexpr int32_t kArrowFractionsVersion = 126;

bool ArrowFractionIn(double v, double low, double high)
{
    return v >= low && v <= high;
}

} // namespace

bool ZvDbArrow::Save(CYqStream& stream) const
{
    if (!SaveCommon(stream))
        return false;
    stream.WriteDouble(start.x);
    stream.WriteDouble(start.y);
    stream.WriteDouble(end.x);
    stream.WriteDouble(end.y);
    stream.WriteI32(time);
    stream.WriteU8(sharp ? 1 : 0);
    stream.WriteDouble(width);
    stream.WriteDouble(headWidth);
    stream.WriteDouble(headLength);
    return !stream.Error();
}

bool ZvDbArrow::Load(CYqStream& stream)
{
    sharp = false;
    width = kArrowDefaultWidth;
    headWidth = kArrowDefaultHeadWidth;
    headLength = kArrowDefaultHeadLength;
    if (!LoadCommon(stream))
        return false;
    const int32_t version = stream.FileVersion();
    start.x = stream.ReadFinite();
    start.y = stream.ReadFinite();
    end.x = stream.ReadFinite();
    end.y = stream.ReadFinite();
    time = stream.ReadI32();
    if (entHasLayout(version, kArrowSharpVersion))
        sharp = stream.ReadU8() != 0;
    if (entHasLayout(version, kArrowFractionsVersion)) {
        width = stream.ReadFinite();
        headWidth = stream.ReadFinite();
        headLength = stream.ReadFinite();
    }
    if (stream.Error())
        return false;
    // Values the setters would refuse make no arrow.
    const bool finite = std::isfinite(start.x) && std::isfinite(start.y) && std::isfinite(end.x) && std::isfinite(end.y);
    if (!finite || time < 0 || !ArrowFractionIn(width, kArrowWidthMin, kArrowWidthMax) ||
        !ArrowFractionIn(headWidth, kArrowHeadWidthMin, kArrowHeadWidthMax) ||
        !ArrowFractionIn(headLength, kArrowHeadLengthMin, kArrowHeadLengthMax)) {
        stream.SetError();
        return false;
    }
    Update();
    return !stream.Error();
}
