// The table of entity type painters.
#include "engine/window/wnd_painters.h"

#include "engine/database/db_entity.h"
#include "engine/database/db_factory_codes.h"
#include "engine/database/db_layer.h"
#include "engine/window/wnd_coordspace.h"
#include "engine/window/wnd_state.h"
#include "engine/window/wnd_window.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Degrees in a radian, tenths of a degree in a turn.
constexpr double kFontDegrees = 57.29577951308232;
constexpr double kFontTenthsPerTurn = 3600.0;

} // namespace

WndTypePainterTable& wndTypePainters()
{
    // Built on the first call, so a painter can register before anything else has touched the
    // table.
    static WndTypePainterTable painters;
    return painters;
}

void wndRegisterTypePainter(uint16_t typeCode, WndTypePainter painter)
{
    // Map nodes stay put, so a pointer from wndFindTypePainter outlives registrations of other
    // codes; registering its own code again changes the painter behind it.
    wndTypePainters()[typeCode] = std::move(painter);
}

const WndTypePainter* wndFindTypePainter(uint16_t typeCode)
{
    const WndTypePainterTable& painters = wndTypePainters();
    const auto found = painters.find(typeCode);
    return found == painters.end() ? nullptr : &found->second;
}

void wndJoinEntityPainters()
{
    wndJoinBlockRefPainter();
    wndJoinPointPainter();
    wndJoinRectGridPainter();
    wndJoinXlinePainter();
    wndJoinPixelTextPainter();
    wndJoinTextWinPainter();
    wndJoinImageRefPainter();
    wndJoinHatchPainter();
    wndJoinPtArrayPainter();
    wndJoinCameraPainter();
    wndJoinEcwPainter();
    wndJoinViewportPainters();
}

bool wndPaintBudgetSpent(const ZvWindow& window)
{
    // PaintEntity adds one per entity and PaintGeneric a whole batch of segments, so the count can
    // jump past the budget without ever equalling it.
    return window.paint.painted >= window.paint.budget;
}

bool wndNestedEntityShown(const ZvDbEntity& entity, bool showHidden)
{
    if (entity.IsDeleted())
        return false;
    const ZvDbLayer* layer = entity.Layer();
    // An entity without a layer counts as being on a visible one.
    const bool layerOff = layer && !layer->IsVisible() && entity.TypeCode() != kEntTypeViewport;
    return showHidden || !(entity.IsHidden() || layerOff);
}

int32_t wndFontPixels(double value)
{
    // This must precede the clamp, which lets NaN through to a cast that is undefined for it.
    // Infinities give 0 too, not the limit.
    if (!std::isfinite(value))
        return 0;
    const double limit = kWndPixelLimit;
    return static_cast<int32_t>(std::trunc(std::clamp(value, -limit, limit)));
}

int32_t wndFontEscapement(double angle)
{
    // The half rounds a positive angle to the nearest tenth: a quarter turn gives 900.5, cut to
    // 900.
    const double tenths = angle * kFontDegrees * 10.0 + 0.5;
    if (!std::isfinite(tenths))
        return 0;
    // The remainder keeps the sign of the angle and brings it within one turn before the cast: 450
    // degrees gives 4500.5, then 900.5, then 900.
    return static_cast<int32_t>(std::trunc(std::fmod(tenths, kFontTenthsPerTurn)));
}
