// ZvWindow::PaintEntities: one pass over the block's entities in list order: the filters of the
// pass, culling by the cached extents, tiny entities as one-pixel dots, and giving up a long pass
// when the user already asked for another view.
#include "engine/window/wnd_window.h"

#include "engine/database/db_block.h"
#include "engine/database/db_entity.h"
#include "engine/database/db_layer.h"
#include "engine/window/wnd_msg_input.h"
#include "engine/window/wnd_pump.h"
#include "engine/window/wnd_state.h"

#include <array>

namespace {

// A long pass looks at the queue after this many painted entities, at most every this many ms.
constexpr int32_t kEntitiesCheckEvery = 50000;
constexpr uint32_t kEntitiesCheckMs = 100;
// An entity of at most this many pixels is a one-pixel dot.
constexpr double kEntitiesTinyPixels = 3.0;

// The keys that move or zoom the view: the arrows, the digits and numeric-pad keys 2, 4, 6 and 8,
// the numeric-pad plus and minus, and A.
constexpr std::array<uint32_t, 15> kEntitiesViewKeys{kWndVkLeft, kWndVkUp,  kWndVkRight, kWndVkDown, 0x32,
                                                     0x34,       0x36,      0x38,        0x62,       0x64,
                                                     0x66,       0x68,      kWndVkAdd,   kWndVkSubtract, 0x41};

bool EntitiesViewInputWaits(const ZvWindow& window)
{
    return wndPump().ViewInputWaiting(window.view, [](uint32_t key) {
        return std::find(kEntitiesViewKeys.begin(), kEntitiesViewKeys.end(), key) != kEntitiesViewKeys.end();
    });
}

// Extents that touch the rectangle count as inside; extents that are not numbers never do.
bool EntitiesTouch(const CGeRect& extents, const CGeRect& view)
{
    return extents.right >= view.left && extents.left <= view.right && extents.bottom <= view.top &&
           extents.top >= view.bottom;
}

} // namespace

bool ZvWindow::PaintEntities(WndCanvas& canvas, int32_t pass, int32_t* selectedCount)
{
    if (!block)
        return true;
    const CGeRect shown = visible;
    const double pixel = pixelSize;
    const WndBkModeScope keptMode(canvas);
    if (pass == 1)
        canvas.SetBkTransparent(false);
    const bool filter = pass != 0 || selectedCount != nullptr;

    WndPlatform& platform = wndPlatform();
    uint32_t checkTick = platform.TickCount();
    int32_t painted = 0;
    int32_t selected = 0;
    bool whole = true;
    for (CYqObject* item = block->Entities().First(); item; item = item->Next()) {
        auto& entity = static_cast<ZvDbEntity&>(*item);
        if (entity.IsDeleted())
            continue;
        const ZvDbLayer* layer = entity.Layer();
        const bool layerOff = layer && !layer->IsVisible() && entity.TypeCode() != kEntTypeViewport;
        if ((entity.IsHidden() || layerOff) && !showHidden)
            continue;
        if (seqMode && layer && !layer->IsPrintable())
            continue;
        if (entity.TypeCode() == kEntTypeClipRect && (RasterMode() != kWndRasterScreen || pass == 0))
            continue;
        if (filter) {
            if (pass == 0 && entity.IsSelected()) {
                ++selected;
                continue;
            }
            if (pass == 1 && !entity.IsSelected())
                continue;
        }

        const double size = entity.ExtentsDiagonal();
        const ZvXData* xdata = entity.XData();
        if ((xdata && xdata->Kind() == kXDataKindNeedle) || size == 0.0) {
            PaintEntity(canvas, entity, 0, nullptr);
        } else {
            const CGeRect& box = entity.Extents();
            if (!EntitiesTouch(box, shown))
                continue;
            if (size / pixel > kEntitiesTinyPixels) {
                PaintEntity(canvas, entity, 0, nullptr);
            } else {
                if (pass == 0)
                    SelectTinyEntityPen(entity, canvas);
                const WndPixel c = DrwToPixel((box.left + box.right) / 2.0, (box.bottom + box.top) / 2.0);
                const std::array<WndPixel, 2> dot{c, WndPixel{c.x + 1, c.y + 1}};
                canvas.Polyline(dot);
            }
        }

        if (++painted > kEntitiesCheckEvery) {
            painted = 0;
            const uint32_t now = platform.TickCount();
            if (now - checkTick > kEntitiesCheckMs) {
                if (EntitiesViewInputWaits(*this)) {
                    whole = false;
                    break;
                }
                checkTick = now;
            }
        }
    }
    if (selectedCount)
        *selectedCount = selected;
    return whole;
}
