// The leader's record: style id, flags, arrow and text points, landing distance, the elevation of
// files before version 54, the formatted string and the justification.
#include "engine/annotations/ann_leader.h"

#include "engine/base/yqstream.h"
#include "engine/database/db_dimstyle.h"
#include "engine/entities/ent_shared.h"

namespace {

inline constexpr int32_t kLeaderOwnElevationVersion = 54;

} // namespace

bool ZvDbLeader::Save(CYqStream& stream) const
{
    if (!SaveCommon(stream))
        return false;
    SaveHead(stream);
    for (const CGePoint* p : {&arrow, &textPoint}) {
        stream.WriteDouble(p->x);
        stream.WriteDouble(p->y);
    }
    stream.WriteDouble(landingDistance);
    stream.WriteString(ZvMText::text);
    stream.WriteU8(justification);
    return !stream.Error();
}

bool ZvDbLeader::Load(CYqStream& stream)
{
    if (!LoadCommon(stream) || !LoadHead(stream))
        return false;
    for (CGePoint* p : {&arrow, &textPoint}) {
        p->x = stream.ReadFinite();
        p->y = stream.ReadFinite();
    }
    const double landing = stream.ReadFinite();
    if (!entHasLayout(stream.FileVersion(), kLeaderOwnElevationVersion))
        StoreElevation(stream.ReadFinite());
    std::u16string content;
    if (stream.Error() || !stream.ReadString(content, kMTextStringMax + 1))
        return false;
    const uint8_t just = stream.ReadU8();
    if (stream.Error())
        return false;
    // A landing of no length and a justification outside the three read as their defaults.
    landingDistance = landing >= 0.0 ? landing : 0.0;
    justification = just <= kLeaderJustRight ? just : kLeaderJustCentre;
    ZvMText::SetText(content);
    if (Style())
        ZvMText::style = Style()->TextStyle();
    return FinishLoad(stream);
}
