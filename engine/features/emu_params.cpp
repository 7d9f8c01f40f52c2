// The emulator's parameters dialog on the frame: the drawing's pen start and the window's speed,
// edited on a copy; X and Y are taken on OK, the speed only when it is above 0 and below 1000.
#include "engine/features/emu_run.h"

#include "engine/database/db_block.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_entity.h"
#include "engine/database/db_factory_codes.h"
#include "engine/dialogs/dlg_frame.h"
#include "engine/features/ndl_window.h"
#include "engine/window/wnd_window.h"

#include <cmath>

namespace {

// The first entity of the block that button 104 takes: shown, drawn by the emulator and with a path.
bool FirstObjectPoint(const ZvDbBlock& block, CGePoint& out)
{
    for (const ZvDbEntity* e = block.FirstEntity(); e; e = e->NextEntity()) {
        if (e->IsDeleted() || !e->IsVisible())
            continue;
        switch (e->TypeCode()) {
        case kEntTypeXline:
        case kEntTypeImageRef:
        case kEntTypeEcw:
        case kEntTypeCamera:
        case kEntTypePtArray:
            continue;
        default:
            break;
        }
        if (ndlFirstPathPoint(*e, out))
            return true;
    }
    return false;
}

} // namespace

bool emuDlgParams(ZvWindow& window)
{
    ZvDbDrawing* drawing = window.GetDrawing();
    if (!drawing)
        return false;
    EmuParams params{drawing->jumpLineBaseX, drawing->jumpLineBaseY, window.emuSpeed, false, {}};
    if (const ZvDbBlock* block = window.Block())
        params.hasFirst = FirstObjectPoint(*block, params.first);
    const DlgRunPlan plan{u"emuDlgParams", kDlgIdOk, false};
    const intptr_t result = dlgRun<EmuParams>(
        plan, window, params, [&window](CBaseWnd&, EmuParams& shown) { return emuShowParams(window, shown); },
        [&](const EmuParams& copy, EmuParams&) {
            // The drawing is looked up again: the dialog's loop may have let it go.
            ZvDbDrawing* live = window.GetDrawing();
            if (!live)
                return;
            if (std::isfinite(copy.x) && std::isfinite(copy.y)) {
                live->jumpLineBaseX = copy.x;
                live->jumpLineBaseY = copy.y;
            }
            if (copy.speed > 0.0 && copy.speed < kEmuSpeedMax)
                window.emuSpeed = copy.speed;
        });
    return result == kDlgIdOk;
}
