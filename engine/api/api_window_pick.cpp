// Entities of a drawing window through the interface: picks by pixel, cursor and drawing point,
// collections by point and rectangle, and lookups by identifier and key.
#include "engine/api/api_frame.h"
#include "engine/api/api_guard.h"
#include "engine/api/api_text.h"
#include "engine/base/yqid.h"
#include "engine/database/db_block.h"
#include "engine/database/db_entity.h"
#include "engine/database/db_factory.h"
#include "engine/geometry/ge_regen.h"
#include "engine/runtime/api_handles.h"
#include "engine/window/wnd_state.h"
#include "engine/window/wnd_window.h"
#include "include/zorvik.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// The last collection, shared by every window. It keeps handles, never addresses: an entity
// freed since reads as 0.
std::vector<ApiHandle>& Collection()
{
    static std::vector<ApiHandle> collected;
    return collected;
}

// The pick box about a pixel of the window, or about the cursor when both are negative.
CGeRect PickBoxAt(const ZvWindow& w, int32_t xWin, int32_t yWin)
{
    CGePoint centre;
    if (xWin < 0 && yWin < 0) {
        WndPixel pixel;
        w.GetCursorInfo(pixel, centre);
    } else {
        centre = w.PixelToDrw(xWin, yWin);
    }
    const double half = wndState().pickBoxSize * w.View().pixelSize;
    return {centre.x - half, centre.y - half, centre.x + half, centre.y + half};
}

ZVHANDLE PickIn(ZvWindow& w, const CGeRect& box)
{
    if (!w.Block())
        return 0;
    const DbEventsOff eventsOff;
    ZvDbEntity* e = w.Block()->PickEntity(box, false, kRegenStepNone);
    return e ? e->Handle() : 0;
}

// Marks what the box takes, copies the first entities marked (list order) into the collection
// and clears the marks; the number collected.
int32_t CollectIn(ZvWindow& w, const CGeRect& box, bool crossing, int32_t maxEnts)
{
    std::vector<ApiHandle>& collected = Collection();
    collected.clear();
    if (maxEnts < 1 || !w.Block())
        return 0;
    const DbEventsOff eventsOff;
    ZvDbBlock& block = *w.Block();
    block.ClearMarks();
    block.MarkEntitiesInBox(box, crossing, false, kRegenStepNone);
    for (ZvDbEntity* e = block.FirstEntity(); e && collected.size() < static_cast<size_t>(maxEnts);
         e = e->NextEntity())
        if (e->flags & kEntFlagMarked)
            collected.push_back(e->Handle());
    block.ClearMarks();
    return static_cast<int32_t>(collected.size());
}

// The window tested (code 1, result 0 on failure), then the action.
template <class Act> auto OnEntitiesOf(ZVHANDLE hZvWnd, Act act) -> decltype(act(std::declval<ZvWindow&>()))
{
    ZvWindow* window = apiCheckWindow(hZvWnd);
    return window ? act(*window) : 0;
}

ZVHANDLE HandleOf(const ZvDbEntity* e)
{
    return e ? e->Handle() : 0;
}

} // namespace

extern "C" ZVAPI ZVHANDLE ZVCALL zvWndGetEntByPoint(ZVHANDLE hZvWnd, int32_t Xwin, int32_t Ywin)
{
    return apiGuard(ZVHANDLE{0}, [&] { return OnEntitiesOf(hZvWnd, [&](ZvWindow& w) { return PickIn(w, PickBoxAt(w, Xwin, Ywin)); }); });
}

extern "C" ZVAPI ZVHANDLE ZVCALL zvWndGetEntByPoint2(ZVHANDLE hZvWnd, double X, double Y, double Delta)
{
    return apiGuard(ZVHANDLE{0}, [&] {
        return OnEntitiesOf(hZvWnd, [&](ZvWindow& w) { return PickIn(w, {X - Delta, Y - Delta, X + Delta, Y + Delta}); });
    });
}

extern "C" ZVAPI int32_t ZVCALL zvWndGetEntsByPoint(ZVHANDLE hZvWnd, int32_t Xwin, int32_t Ywin, int32_t nMaxEnts)
{
    return apiGuard(0, [&] {
        return OnEntitiesOf(hZvWnd, [&](ZvWindow& w) { return CollectIn(w, PickBoxAt(w, Xwin, Ywin), true, nMaxEnts); });
    });
}

extern "C" ZVAPI int32_t ZVCALL zvWndGetEntsByRect(ZVHANDLE hZvWnd, double Lef, double Bot, double Rig, double Top,
                                                   int32_t bCross, int32_t nMaxEnts)
{
    return apiGuard(0, [&] {
        return OnEntitiesOf(hZvWnd, [&](ZvWindow& w) {
            const CGeRect box{std::min(Lef, Rig), std::min(Bot, Top), std::max(Lef, Rig), std::max(Bot, Top)};
            return CollectIn(w, box, bCross != 0, nMaxEnts);
        });
    });
}

extern "C" ZVAPI ZVHANDLE ZVCALL zvWndGetEntity(int32_t iEnt)
{
    return apiGuard(ZVHANDLE{0}, [&]() -> ZVHANDLE {
        std::vector<ApiHandle>& collected = Collection();
        if (iEnt == -1) {
            collected.clear();
            collected.shrink_to_fit();
            return 0;
        }
        if (iEnt < 0 || static_cast<size_t>(iEnt) >= collected.size())
            return 0;
        const ApiHandle handle = collected[static_cast<size_t>(iEnt)];
        return apiHandles().Find(handle, ApiHandleKind::Entity) ? handle : 0;
    });
}

extern "C" ZVAPI ZVHANDLE ZVCALL zvWndGetEntByID(ZVHANDLE hZvWnd, int32_t Id)
{
    return apiGuard(ZVHANDLE{0}, [&] {
        return OnEntitiesOf(hZvWnd, [&](ZvWindow& w) -> ZVHANDLE {
            if (!w.Block())
                return 0;
            // The identifier is sign-extended, as hosts of 32-bit identifiers pass them.
            return HandleOf(w.Block()->FindEntityById(static_cast<uint64_t>(static_cast<int64_t>(Id))));
        });
    });
}

extern "C" ZVAPI ZVHANDLE ZVCALL zvWndGetEntByIDH(ZVHANDLE hZvWnd, const ZVCHAR* szId)
{
    return apiGuard(ZVHANDLE{0}, [&] {
        return OnEntitiesOf(hZvWnd, [&](ZvWindow& w) -> ZVHANDLE {
            const uint64_t id = yqHexToId64(apiText(szId));
            if (!w.Block() || id == 0)
                return 0;
            return HandleOf(w.Block()->FindEntityById(id));
        });
    });
}

extern "C" ZVAPI ZVHANDLE ZVCALL zvWndGetEntByKey(ZVHANDLE hZvWnd, int32_t Key)
{
    return apiGuard(ZVHANDLE{0}, [&] {
        return OnEntitiesOf(hZvWnd, [&](ZvWindow& w) -> ZVHANDLE {
            return w.Block() ? HandleOf(w.Block()->FindEntityByKey(Key)) : 0;
        });
    });
}
