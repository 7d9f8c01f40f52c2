// Drawings made and destroyed through the interface; the interface owns them until they are deleted.
#include "engine/api/api_frame.h"
#include "engine/api/api_guard.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_event.h"
#include "engine/runtime/api_state.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

std::vector<std::unique_ptr<ZvDbDrawing>>& Drawings()
{
    // Drawings a host left undeleted are destroyed when the process ends; the event state they
    // may still report to is made first, so that it is destroyed after them.
    dbEventState();
    static std::vector<std::unique_ptr<ZvDbDrawing>> drawings;
    return drawings;
}

} // namespace

extern "C" ZVAPI ZVHANDLE ZVCALL zvCreateDrawing(void)
{
    return apiGuard(ZVHANDLE{0}, [] {
        ApiState& s = apiState();
        s.errorCode = 0;
        s.customErrorText.clear();
        auto drawing = std::make_unique<ZvDbDrawing>();
        drawing->InitNew();
        drawing->RebindFonts();
        const ZVHANDLE handle = drawing->Handle();
        if (handle == 0)
            return ZVHANDLE{0};
        Drawings().push_back(std::move(drawing));
        return handle;
    });
}

// A drawing in use is refused: the raiser of its event, or a busy window showing it, still works
// on it.
extern "C" ZVAPI int32_t ZVCALL zvDeleteDrawing(ZVHANDLE hDrw)
{
    return apiGuard(0, [&] {
        ZvDbDrawing* drawing = apiCheckDrawing(hDrw);
        if (!drawing || apiDrawingInUse(*drawing))
            return 0;
        auto& drawings = Drawings();
        const auto found = std::find_if(drawings.begin(), drawings.end(),
                                        [&](const auto& owned) { return owned.get() == drawing; });
        if (found == drawings.end())
            return 0;
        drawings.erase(found);
        return 1;
    });
}
