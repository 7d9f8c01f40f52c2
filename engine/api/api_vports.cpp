// The viewport exports: adding one to a paper layout, the view a viewport shows, and its own layer list with the mode in which
// layer properties edit a viewport's overrides, and the Layers dialog on them. The viewport handle is
// looked up quietly.
#include "engine/annotations/ann_vport.h"
#include "engine/api/api_block.h"
#include "engine/api/api_frame.h"
#include "engine/api/api_guard.h"
#include "engine/database/db_layer.h"
#include "engine/window/wnd_hooks.h"
#include "engine/window/wnd_oneshot.h"
#include "engine/window/wnd_window.h"

#include <algorithm>
#include <cstdint>

namespace {

// zvVportLayerCmd commands (CAD_VPL_*).
constexpr int32_t kVplClear = 1;
constexpr int32_t kVplAdd = 2;
constexpr int32_t kVplDelete = 3;
constexpr int32_t kVplPropBegin = 4;
constexpr int32_t kVplPropEnd = 5;

// Callers treat null as "no such viewport"; the kind is asked for in the lookup, and annAsViewport
// supplies the typed pointer.
ZvDbViewport* FindViewport(ZVHANDLE hVport)
{
    return annAsViewport(apiFindEntity(hVport, kEntTypeViewport));
}

} // namespace

extern "C" ZVAPI ZVHANDLE ZVCALL zvBlockAddViewport(ZVHANDLE hBlock, double Lef, double Bot, double Width,
                                                    double Height, double DrwPntX, double DrwPntY, double DrwScale,
                                                    double DrwAngle)
{
    return apiGuard(ZVHANDLE{0}, [&] {
        // The list has a name so that its backing array lives until apiAddTo has returned.
        const std::initializer_list<double> reals{Lef, Bot, Width, Height, DrwPntX, DrwPntY, DrwScale, DrwAngle};
        return apiAddTo(hBlock, reals, [&](ZvDbBlock& block) -> ZvDbEntity* {
            // Negative sizes are allowed: Lef 200 with Width -50 gives left 150 and right 200, so
            // the rectangle is ordered in both directions.
            const CGeRect paper{std::min(Lef, Lef + Width), std::min(Bot, Bot + Height), std::max(Lef, Lef + Width),
                                std::max(Bot, Bot + Height)};
            CGePoint centre{DrwPntX, DrwPntY};
            double scale = DrwScale;
            // No scale: the model space's extents fill the rectangle.
            const ZvDbBlock* model = block.Drawing().Blocks().FirstBlock();
            // The negated test catches NaN as well as zero and negative scales. The size checks
            // keep the divisions below away from zero. If any condition fails, the caller's centre
            // and scale go through unchanged.
            if (!(scale > 0.0) && model && paper.right > paper.left && paper.top > paper.bottom) {
                const CGeRect all = model->GetExtents();
                centre = {(all.left + all.right) / 2, (all.bottom + all.top) / 2};
                // The scale is drawing units per paper unit, and the larger ratio is taken so both
                // directions fit. Extents of 1000 by 400 on paper of 200 by 100 give 5 and 4; with
                // 5 they cover 200 by 80. The caller's centre is replaced too.
                scale = std::max((all.right - all.left) / (paper.right - paper.left),
                                 (all.top - all.bottom) / (paper.top - paper.bottom));
            }
            return annAddViewport(block, paper, centre, scale, DrwAngle);
        });
    });
}

extern "C" ZVAPI int32_t ZVCALL zvVportSetView(ZVHANDLE hVport, double Xcen, double Ycen, double Scal, double Angle)
{
    return apiGuard(0, [&] {
        ZvDbViewport* viewport = FindViewport(hVport);
        if (!viewport)
            return 0;
        viewport->SetView({Xcen, Ycen}, Scal, Angle);
        return 1;
    });
}

extern "C" ZVAPI int32_t ZVCALL zvVportLayerCmd(ZVHANDLE hVport, int32_t Cmd, ZVHANDLE hLayer)
{
    return apiGuard(0, [&] {
        ZvDbViewport* viewport = FindViewport(hVport);
        // A bad viewport or an out-of-range command leaves here before the property mode is
        // touched. Even kVplPropEnd therefore needs a viewport handle that resolves.
        if (!viewport || Cmd < kVplClear || Cmd > kVplPropEnd)
            return 0;
        if (Cmd == kVplPropBegin) {
            annSetLayerPropViewport(viewport);
            return 1;
        }
        // Any valid command other than kVplPropBegin ends the property mode, even one that then
        // fails, such as kVplAdd with an unknown layer.
        annSetLayerPropViewport(nullptr);
        auto* layer = static_cast<ZvDbLayer*>(apiFindRecord(hLayer, kDbKindLayer));
        // Only a layer of the viewport's own drawing is overridden.
        if (layer && &layer->Drawing() != viewport->GetDrawing())
            layer = nullptr;
        switch (Cmd) {
        case kVplClear:
            viewport->ClearVpLayers();
            return 1;
        case kVplAdd:
            if (!layer)
                return 0;
            viewport->AddVpLayer(*layer);
            return 1;
        case kVplDelete:
            return layer && viewport->RemoveVpLayer(*layer) ? 1 : 0;
        // Only kVplPropEnd arrives here, and its work was done by the reset above.
        default:
            return 1;
        }
    });
}

extern "C" ZVAPI int32_t ZVCALL zvVportLayerDlg(ZVHANDLE hVport, ZVHANDLE hZvWnd)
{
    return apiGuard(0, [&] {
        // The window is checked before the viewport, so the error code reflects the window even
        // when the viewport handle is bad as well.
        ZvWindow* window = apiCheckWindow(hZvWnd);
        if (!window)
            return 0;
        ZvDbViewport* viewport = FindViewport(hVport);
        ZvDbDrawing* drawing = viewport ? viewport->GetDrawing() : nullptr;
        if (!drawing)
            return 0;
        WndOneShotDialogRecord record{drawing, window->Block(), viewport, 0, nullptr};
        // Only closing with OK gives 1. Any other dialog result returns the same 0 as a bad window
        // or viewport.
        return wndDialogs().Open(kWndLayersDialog, *window, record, 0) == kIdOk ? 1 : 0;
    });
}
