// The path-ordering dialog: its layer lists and counts, the pattern layer kept between openings,
// and the asking through the answer seam before its own window.
#include "engine/features/tsp_dialog.h"

#include "engine/base/yqanswer.h"
#include "engine/database/db_block.h"
#include "engine/database/db_consts.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_entity.h"
#include "engine/database/db_layer_table.h"
#include "engine/database/db_table.h"
#include "engine/runtime/api_handles.h"
#include "engine/window/wnd_hooks.h"
#include "engine/window/wnd_window.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace {

// The pattern layer chosen last, by handle: a layer deleted since is simply gone.
ApiHandle rememberedPattern = 0;

ZvDbLayer* LayerOf(ApiHandle handle)
{
    return handle ? static_cast<ZvDbLayer*>(apiHandles().Get<ZvDbTableRecord>(handle, ZvDbTableRecord::kHandleKind,
                                                                             kDbKindLayer))
                  : nullptr;
}

} // namespace

bool tspDlg(CBaseWnd& window, ZvDbLayer*& layer, ZvDbLayer*& pattern)
{
    auto* drawingWindow = dynamic_cast<ZvWindow*>(&window);
    ZvDbDrawing* drawing = drawingWindow ? drawingWindow->GetDrawing() : nullptr;
    if (!drawing || !drawingWindow->Block())
        return false;
    TspDlgData data;
    for (ZvDbTableRecord* r = drawing->Layers().FirstRecord(); r; r = static_cast<ZvDbTableRecord*>(r->Next()))
        if (!r->IsDeleted())
            data.layers.push_back(static_cast<ZvDbLayer*>(r));
    std::stable_sort(data.layers.begin(), data.layers.end(),
                     [](const ZvDbLayer* a, const ZvDbLayer* b) { return dbRecordSortsBefore(*a, *b); });
    for (const ZvDbLayer* l : data.layers) {
        int32_t count = 0;
        for (const ZvDbEntity* e = drawingWindow->Block()->FirstEntity(); e; e = e->NextEntity())
            count += !e->IsDeleted() && e->Layer() == l ? 1 : 0;
        data.counts.push_back(count);
    }
    data.layer = drawing->Layers().CurrentLayer();
    ZvDbLayer* kept = LayerOf(rememberedPattern);
    data.pattern = std::find(data.layers.begin(), data.layers.end(), kept) != data.layers.end() ? kept : nullptr;

    std::vector<ApiHandle> handles;
    for (ZvDbLayer* l : data.layers)
        handles.push_back(l->Handle());

    const intptr_t result = wndModal(&window, [&] {
        const std::optional<intptr_t> answer = yqDialogAnswer(kTspDlgName, &data, 0);
        return answer ? *answer : tspShowDialog(window, data);
    });
    window.Focus();
    window.Redraw();
    // Only layers the dialog listed are taken (an answer cannot hand in another drawing's layer),
    // each looked up again by its handle: a layer deleted while the dialog was open is gone.
    const auto again = [&](const ZvDbLayer* chosen) -> ZvDbLayer* {
        const auto at = std::find(data.layers.begin(), data.layers.end(), chosen);
        return at != data.layers.end() ? LayerOf(handles[static_cast<size_t>(at - data.layers.begin())]) : nullptr;
    };
    ZvDbLayer* const chosenLayer = result == kIdOk ? again(data.layer) : nullptr;
    ZvDbLayer* const chosenPattern = data.pattern ? again(data.pattern) : nullptr;
    if (!chosenLayer || (data.pattern && !chosenPattern))
        return false;
    layer = chosenLayer;
    pattern = chosenPattern;
    rememberedPattern = pattern ? pattern->Handle() : 0;
    return true;
}

void tspInstallWindowHooks()
{
    wndDialogs().Register<CmdPathOrderRecord>(kCmdPathOrderDialog, [](CBaseWnd& window, CmdPathOrderRecord& record) {
        return tspDlg(window, record.layer, record.pattern) ? kIdOk : 0;
    });
}
