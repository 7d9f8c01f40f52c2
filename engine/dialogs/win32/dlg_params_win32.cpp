// The Spiral Parameters, Marker Parameters and Array of Lines dialogs on Win32, on the frame: the
// spiral at the cursor's screen point, the marker centred with its type list and field labels.
#include "engine/dialogs/dlg_marker.h"
#include "engine/dialogs/dlg_spiral.h"

#include "engine/base/win32/wide_cast.h"
#include "engine/dialogs/dlg_fields.h"
#include "engine/dialogs/dlg_params_layouts.h"
#include "engine/dialogs/win32/dlg_frame_win32.h"

#include <windows.h>

#include <array>

namespace {

// Shows the spiral, marker and mesh parameter dialogs on the shared frame. For the first two, a
// fill callback copies the caller's data into the controls and a read callback copies it back
// through captured references. The spiral can refuse a number and stay open, while the marker cuts
// its texts to length and accepts them. The marker's type is the exception to this path: it is
// stored as soon as it is chosen. The mesh dialog has no data and just reports how it closed.
void SetParamsCheck(HWND dialog, int id, bool on)
{
    CheckDlgButton(dialog, id, on ? BST_CHECKED : BST_UNCHECKED);
}

// An indeterminate box would count as not checked.
bool ParamsChecked(HWND dialog, int id)
{
    return IsDlgButtonChecked(dialog, id) == BST_CHECKED;
}

// The labels of the chosen type, each followed by " :".
void ShowMarkerType(HWND dialog, DlgMarkerData& data, const std::vector<DlgMarkerType>& types, int32_t index)
{
    // The sign is tested before the cast to size_t, where -1 would become a huge index. An index
    // out of range leaves type and labels alone.
    if (index < 0 || index >= static_cast<int32_t>(types.size()))
        return;
    const DlgMarkerType& type = types[static_cast<size_t>(index)];
    // Stored both at filling and at a new choice; the read callback does not touch the type.
    data.type = type.id;
    // The label ids must run consecutively: label 2 goes to the first id plus 2. Each type needs
    // at least kMarkFieldCount labels.
    for (int i = 0; i < kMarkFieldCount; ++i)
        dlgSetItemText(dialog, kDlgMarkerFirstLabelId + i, type.labels[static_cast<size_t>(i)] + u" :");
}

} // namespace

intptr_t dlgShowSpiral(CBaseWnd& window, CmdSpiralParams& params)
{
    DlgWindowPart part;
    part.window = &window;
    // Ignores the window and the two numbers passed in; the point comes from params alone.
    part.place = [&params](HWND, int, int) -> std::optional<POINT> { return POINT{params.x, params.y}; };
    part.fill = [&params](HWND dialog) {
        dlgSetItemText(dialog, kDlgSpiralRadiusId, dlgNumberText(params.radius));
        dlgSetItemText(dialog, kDlgSpiralTurnsId, dlgNumberText(params.turns));
        SetParamsCheck(dialog, kDlgSpiralPickRadiusId, params.pickRadius);
        SetParamsCheck(dialog, kDlgSpiralClockwiseId, params.clockwise);
        SetParamsCheck(dialog, kDlgSpiralClosedId, params.closed);
    };
    part.read = [&params](HWND dialog) {
        // Yields the key of the refused field, or nothing when both numbers were read.
        const std::optional<std::u16string_view> refused =
            dlgSpiralRead(params, dlgItemText(dialog, kDlgSpiralRadiusId), dlgItemText(dialog, kDlgSpiralTurnsId));
        if (refused) {
            dlgNameRefusedField(dialog, *refused == u"DG_SPIR_R" ? kDlgSpiralRadiusId : kDlgSpiralTurnsId, *refused);
            return false;
        }
        // Reached only after both numbers pass, so a refusal leaves these three switches
        // unchanged.
        params.pickRadius = ParamsChecked(dialog, kDlgSpiralPickRadiusId);
        params.clockwise = ParamsChecked(dialog, kDlgSpiralClockwiseId);
        params.closed = ParamsChecked(dialog, kDlgSpiralClosedId);
        return true;
    };
    return dlgShowFrame(kDlgSpiralLayout, dlgOwnerOf(window), part) == kDlgIdOk ? kIdOk : 0;
}

intptr_t dlgShowMarker(CBaseWnd& window, DlgMarkerData& data)
{
    // Taken once and shared by both callbacks, so a list index and a vector index mean the same
    // type while the dialog is open.
    const std::vector<DlgMarkerType> types = dlgMarkerTypes();
    DlgWindowPart part;
    part.window = &window;
    part.fill = [&](HWND dialog) {
        const HWND list = GetDlgItem(dialog, kDlgMarkerTypeId);
        for (const DlgMarkerType& type : types)
            SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(yqW(type.name.c_str())));
        const int32_t index = dlgMarkerTypeIndex(data.type);
        SendMessageW(list, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
        // CB_SETCURSEL sends no CBN_SELCHANGE, so the labels for the first type must be set by
        // hand.
        ShowMarkerType(dialog, data, types, index);
        SendDlgItemMessageW(dialog, kDlgMarkerCommentId, EM_LIMITTEXT, kDlgMarkerCommentMax, 0);
        dlgSetItemText(dialog, kDlgMarkerCommentId, data.comment);
        for (int i = 0; i < kMarkFieldCount; ++i) {
            SendDlgItemMessageW(dialog, kDlgMarkerFirstFieldId + i, EM_LIMITTEXT, kDlgMarkerFieldMax, 0);
            dlgSetItemText(dialog, kDlgMarkerFirstFieldId + i, data.fields[static_cast<size_t>(i)]);
        }
    };
    part.command = [&](HWND dialog, int id, int code) {
        if (id != kDlgMarkerTypeId || code != CBN_SELCHANGE)
            return false;
        // With nothing selected CB_GETCURSEL gives CB_ERR, which is -1 and is turned away by the
        // range test in ShowMarkerType.
        ShowMarkerType(dialog, data, types,
                       static_cast<int32_t>(SendDlgItemMessageW(dialog, kDlgMarkerTypeId, CB_GETCURSEL, 0, 0)));
        return true;
    };
    part.read = [&data](HWND dialog) {
        // EM_LIMITTEXT limits typing but not text set by code, so the length is cut again here. A
        // shorter or empty text passes through substr whole.
        data.comment = dlgItemText(dialog, kDlgMarkerCommentId).substr(0, kDlgMarkerCommentMax);
        for (int i = 0; i < kMarkFieldCount; ++i)
            data.fields[static_cast<size_t>(i)] =
                dlgItemText(dialog, kDlgMarkerFirstFieldId + i).substr(0, kDlgMarkerFieldMax);
        return true;
    };
    return dlgShowFrame(kDlgMarkerLayout, dlgOwnerOf(window), part) == kDlgIdOk ? kDlgIdOk : 0;
}

intptr_t dlgShowMesh(CBaseWnd& window)
{
    DlgWindowPart part;
    part.window = &window;
    // Without fill or read callbacks, the result tells just whether OK closed the dialog.
    return dlgShowFrame(kDlgMeshLayout, dlgOwnerOf(window), part) == kDlgIdOk ? kDlgIdOk : 0;
}
