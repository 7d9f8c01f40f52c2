// The Marker Parameters dialog's copy, its types and what OK takes back; the Array of Lines entry.
#include "engine/dialogs/dlg_marker.h"

#include "engine/base/yqlist.h"
#include "engine/database/db_block.h"
#include "engine/database/db_consts.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_record_edit.h"
#include "engine/dialogs/dlg_frame.h"
#include "engine/window/wnd_hooks.h"
#include "engine/window/wnd_window.h"

#include <optional>

std::vector<DlgMarkerType> dlgMarkerTypes()
{
    std::vector<DlgMarkerType> types;
    for (const CYqObject* o = dbMarkTypes().First(); o; o = o->Next()) {
        const auto& t = static_cast<const ZvMarkType&>(*o);
        types.push_back({static_cast<int16_t>(t.id), t.name, t.labels});
    }
    return types;
}

int32_t dlgMarkerTypeIndex(int16_t type)
{
    const std::vector<DlgMarkerType> types = dlgMarkerTypes();
    if (types.empty())
        return -1;
    for (size_t i = 0; i < types.size(); ++i)
        if (types[i].id == type)
            return static_cast<int32_t>(i);
    return 0;
}

intptr_t dlgMarker(CBaseWnd& window, WndOneShotDialogRecord& record)
{
    if (!record.marker)
        return 0;
    ZvMarker* const marker = record.marker;
    DlgMarkerData data{marker->Type(), marker->comment, marker->fields};
    const intptr_t result = dlgRun<DlgMarkerData>(
        {kWndMarkerDialog}, window, data, dlgShowMarker, [&window, marker](const DlgMarkerData& copy, DlgMarkerData&) {
            // The marker is taken only while it is still the window's: the dialog's loop may have
            // removed it.
            const auto* drawingWindow = dynamic_cast<const ZvWindow*>(&window);
            if (!drawingWindow || drawingWindow->curMarker != marker)
                return;
            // The block keeps its markers in the file: a changed one is a change of the drawing,
            // one step of undo.
            ZvDbDrawing* const drawing = marker->block ? &marker->block->Drawing() : drawingWindow->GetDrawing();
            std::optional<DbRecordEdit> edits;
            if (drawing)
                edits.emplace(*drawing, std::initializer_list<uint16_t>{kDbKindBlock});
            marker->SetType(copy.type);
            marker->comment = copy.comment.substr(0, kDlgMarkerCommentMax);
            for (size_t i = 0; i < copy.fields.size(); ++i)
                marker->fields[i] = copy.fields[i].substr(0, kDlgMarkerFieldMax);
            if (edits)
                edits->Commit();
        });
    return result == kDlgIdOk ? kIdOk : 0;
}

intptr_t dlgMesh(CBaseWnd& window, WndOneShotDialogRecord& /*record*/)
{
    return wndModal(&window, [&] { return dlgShowMesh(window); }) == kDlgIdOk ? kIdOk : 0;
}

void dlgInstallMarkerDialogs()
{
    WndDialogRegistry& dialogs = wndDialogs();
    dialogs.Register<WndOneShotDialogRecord>(kWndMarkerDialog, dlgMarker);
    dialogs.Register<WndOneShotDialogRecord>(kWndMeshDialog, dlgMesh);
}
