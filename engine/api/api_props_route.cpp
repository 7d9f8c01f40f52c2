// The table of property ranges and the routing through it.
#include "engine/api/api_props.h"

#include "engine/api/api_frame.h"
#include "engine/api/api_global_props.h"
#include "engine/api/api_ptbuf.h"
#include "engine/api/api_window.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_entity.h"
#include "engine/database/db_record.h"
#include "engine/features/tin_props.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace {

// Both ends of a range are inclusive. Ranges may overlap, and then the position in the table
// decides which is tried first.
struct PropRange {
    int32_t first;
    int32_t last;
    ApiPropBand band;
    ApiPropHandles handles;
    ApiPropHandler handler;
};

// Built at the first call, so it is ready even for code that registers a range during static
// initialisation.
std::vector<PropRange>& Ranges()
{
    static std::vector<PropRange> ranges;
    return ranges;
}

void Register(const PropRange& range)
{
    std::vector<PropRange>& ranges = Ranges();
    // Stable within a band: registered first is tested first.
    const auto at = std::upper_bound(ranges.begin(), ranges.end(), range,
                                     [](const PropRange& a, const PropRange& b) { return a.band < b.band; });
    // The table must stay sorted by band for the search above to work, and inserting at that place
    // keeps it so. With bands 10, 70 and 90 present, another 70 goes between the old 70 and the
    // 90.
    ranges.insert(at, range);
}

// The value type matters to writes only; on a read the drawing is given just the identifier.
bool DrawingProp(ApiHandle handle, int32_t id, int32_t valueType, bool put)
{
    ZvDbDrawing* drawing = apiFindDrawing(handle);
    if (!drawing)
        return false;
    return put ? drawing->PutProp(id, valueType) : drawing->GetProp(id);
}

bool RecordProp(ApiHandle handle, int32_t id, int32_t valueType, bool put)
{
    ZvDbTableRecord* record = apiFindRecord(handle);
    if (!record)
        return false;
    return put ? record->PutProp(id, valueType) : record->GetProp(id);
}

bool EntityProp(ApiHandle handle, int32_t id, int32_t valueType, bool put)
{
    ZvDbEntity* entity = apiFindEntity(handle);
    if (!entity)
        return false;
    return put ? entity->PutProp(id, valueType) : entity->GetProp(id);
}

// The terrain model answers its identifiers with any handle, 0 among them.
constexpr int32_t kGlobalTerrainFirst = 1801;
// Together these bounds cut a gap into the global ranges below, which end at 1800 and resume at
// 1861, so handle 0 does not reach apiGlobalProp for identifiers in between.
constexpr int32_t kGlobalTerrainLast = 1860;

bool& CoreRegistered()
{
    static bool registered = false;
    return registered;
}

} // namespace

// The flag makes later calls return at once, so the entries are not entered twice.
void apiRegisterCoreProps()
{
    if (CoreRegistered())
        return;
    CoreRegistered() = true;
    // The order of these lines counts only within a band. The window range 301 to 499 is listed
    // before the command range, yet it is tested later because its band is higher.
    Register({3001, 3299, ApiPropBand::Drawing, ApiPropHandles::NonZero, DrawingProp});
    Register({4000, 4999, ApiPropBand::TableRecord, ApiPropHandles::NonZero, RecordProp});
    Register({5001, 9998, ApiPropBand::Entity, ApiPropHandles::NonZero, EntityProp});
    Register({10001, 10040, ApiPropBand::Vertex, ApiPropHandles::NonZero, apiVertexProp});
    Register({10041, 10070, ApiPropBand::RoadPlanVertex, ApiPropHandles::NonZero, apiRPlanVertexProp});
    // The terrain model: its points and triangles by handle, the model itself with any handle.
    Register({kTinPointPropFirst, kTinPointPropLast, ApiPropBand::Small, ApiPropHandles::NonZero, tinPointProp});
    Register({kTinTrianPropFirst, kTinTrianPropLast, ApiPropBand::Small, ApiPropHandles::NonZero, tinTrianProp});
    Register({kTinModelPropFirst, kTinModelPropLast, ApiPropBand::Small, ApiPropHandles::Any, tinModelProp});
    Register({12001, 12999, ApiPropBand::EventRecord, ApiPropHandles::NonZero, apiEventProp});
    Register({10901, 10907, ApiPropBand::Small, ApiPropHandles::NonZero, apiXDataProp});
    // These identifiers also lie in the upper global range; the handle separates them, a non-zero
    // one leading to the grid and 0 to the engine-wide settings.
    Register({1862, 1869, ApiPropBand::Small, ApiPropHandles::NonZero, apiGridProp});
    Register({631, 649, ApiPropBand::Small, ApiPropHandles::NonZero, apiMpgonProp});
    Register({501, 507, ApiPropBand::Small, ApiPropHandles::NonZero, apiStatbarProp});
    Register({601, 629, ApiPropBand::Small, ApiPropHandles::NonZero, apiFontProp});
    Register({301, 499, ApiPropBand::Window, ApiPropHandles::NonZero, apiWindowProp});
    Register({2001, 2050, ApiPropBand::Small, ApiPropHandles::NonZero, apiCmdProp});
    Register({CAD_PROP_PROPWND_ENABLE, CAD_PROP_PROPWND_DIVCOEF, ApiPropBand::Small, ApiPropHandles::NonZero,
              apiPropWndProp});
    // Starts at 1, so identifiers of 0 and below match none of the ranges listed here.
    Register({1, kGlobalTerrainFirst - 1, ApiPropBand::Global, ApiPropHandles::ZeroOnly, apiGlobalProp});
    Register({kGlobalTerrainLast + 1, std::numeric_limits<int32_t>::max(), ApiPropBand::Global,
              ApiPropHandles::ZeroOnly, apiGlobalProp});
}

void apiRegisterPropRange(int32_t first, int32_t last, ApiPropBand band, ApiPropHandles handles,
                          ApiPropHandler handler)
{
    // Puts the core ranges in first, so that within the same band they are tested before the one
    // being added.
    apiRegisterCoreProps();
    Register({first, last, band, handles, handler});
}

bool apiDispatchProp(ApiHandle handle, int32_t id, int32_t valueType, bool put)
{
    apiRegisterCoreProps();
    // A handler must not register ranges: inserting into the vector would invalidate this loop.
    for (const PropRange& range : Ranges()) {
        if (id < range.first || id > range.last)
            continue;
        // For a range that is not Any, the two sides must agree. Handle 0 on a NonZero range
        // compares false with true and is skipped; handle 7 compares false with false and fits.
        const bool handleFits = range.handles == ApiPropHandles::Any ||
                                (range.handles == ApiPropHandles::ZeroOnly) == (handle == 0);
        if (!handleFits)
            continue;
        // Several kinds may share a range (table records and paint images): the first whose
        // handler takes the handle answers.
        if (range.handler(handle, id, valueType, put))
            return true;
    }
    // Reached when no range matched as well as when every matching handler refused; the caller
    // sees no difference.
    return false;
}
