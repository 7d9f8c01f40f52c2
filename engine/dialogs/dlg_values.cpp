// The typed-value and magnifier dialogs, and their place in the window's hooks.
#include "engine/dialogs/dlg_files.h"
#include "engine/dialogs/dlg_values.h"

#include "engine/base/yqanswer.h"
#include "engine/commands/cmd_dialogs.h"
#include "engine/dialogs/dlg_aids.h"
#include "engine/dialogs/dlg_array.h"
#include "engine/dialogs/dlg_blocks.h"
#include "engine/dialogs/dlg_color.h"
#include "engine/dialogs/dlg_layers.h"
#include "engine/dialogs/dlg_linetypes.h"
#include "engine/dialogs/dlg_drawing_params.h"
#include "engine/dialogs/dlg_crect_bitmap.h"
#include "engine/dialogs/dlg_frame.h"
#include "engine/dialogs/dlg_dimstyles.h"
#include "engine/dialogs/dlg_hatch_styles.h"
#include "engine/dialogs/dlg_kbmove.h"
#include "engine/dialogs/dlg_layout_manager.h"
#include "engine/dialogs/dlg_marker.h"
#include "engine/dialogs/dlg_options.h"
#include "engine/dialogs/dlg_polygon.h"
#include "engine/dialogs/dlg_print.h"
#include "engine/dialogs/dlg_spiral.h"
#include "engine/dialogs/dlg_styles.h"
#include "engine/dialogs/dlg_menu_values.h"
#include "engine/dialogs/dlg_text.h"
#include "engine/dialogs/dlg_xrefs.h"
#include "engine/window/wnd_hooks.h"
#include "engine/window/wnd_oneshot.h"
#include "engine/window/wnd_state.h"

#include <optional>

// Asks for a small value or for the magnifier's settings in a dialog, and tells the window's
// registry which function serves each dialog name. The two Input functions and the Value dialog
// edit a local record and move its text to the caller only after a confirm, while the magnifier
// has one step that fills a given record and another that reads the window and applies the result.
// The answer seam gets the record first, and the real dialog shows only when the seam gives no
// answer. The window reaches these functions through the registry, so the install function has to
// run before a lookup by name can succeed.
bool dlgInputValue(CBaseWnd& window, int32_t x, int32_t y, std::u16string_view title, std::u16string_view prompt,
                   std::u16string& text, size_t maxLength)
{
    DlgInputValueData data{x, y, std::u16string(title), std::u16string(prompt), text, maxLength};
    // The starting text is cut before it is shown: with maxLength 10, a 14-unit text starts as its
    // first 10 units.
    if (data.text.size() > maxLength)
        data.text.resize(maxLength);
    const intptr_t result = dlgRun<DlgInputValueData>({kDlgInputValueName}, window, data, dlgShowInputValue);
    if (result != kDlgIdOk)
        return false;
    // The limit is applied again because the record was open to change while the dialog ran.
    if (data.text.size() > maxLength)
        data.text.resize(maxLength);
    // This is the only write to the caller's string, so the cancel return above leaves it as it
    // was.
    text = std::move(data.text);
    return true;
}

// The owner here is a system window rather than a CBaseWnd, so this asks the answer seam itself
// instead of going through dlgRun. The limits and the copy back follow dlgInputValue.
bool dlgInputValueOver(YqWindowRef owner, int32_t x, int32_t y, std::u16string_view title, std::u16string_view prompt,
                       std::u16string& text, size_t maxLength)
{
    DlgInputValueData data{x, y, std::u16string(title), std::u16string(prompt), text, maxLength};
    if (data.text.size() > maxLength)
        data.text.resize(maxLength);
    const std::optional<intptr_t> answer = yqDialogAnswer(kDlgInputValueName, &data, 0);
    // An answer of 0 is still an answer: it counts as a cancel and the dialog is not shown. Only
    // an empty optional opens it.
    if ((answer ? *answer : dlgShowInputValueOver(owner, data)) != kDlgIdOk)
        return false;
    if (data.text.size() > maxLength)
        data.text.resize(maxLength);
    text = std::move(data.text);
    return true;
}

int32_t dlgTypedValue(CBaseWnd& window, int32_t x, int32_t y, std::u16string_view title, std::u16string& text)
{
    DlgTypedValueData data{x, y, std::u16string(title), text};
    const intptr_t result = dlgRun<DlgTypedValueData>({kDlgTypedValueName}, window, data, dlgShowTypedValue);
    if (result != kDlgIdOk)
        return 0;
    // Unlike the Input dialog, the text is limited only on the way out; the starting text goes in
    // at its full length.
    if (data.text.size() > kWndTypedValueMax)
        data.text.resize(kWndTypedValueMax);
    text = std::move(data.text);
    return 1;
}

// Works directly on the caller's record and does not restore it, so the values in data count only
// when the result is 1.
intptr_t dlgAskMagnifier(CBaseWnd& window, DlgMagnifierData& data)
{
    const intptr_t result = wndModal(&window, [&] {
        const std::optional<intptr_t> answer = yqDialogAnswer(kDlgMagnifierName, &data, 0);
        return answer ? *answer : dlgShowMagnifier(window, data);
    });
    return result != 0 ? 1 : 0;
}

bool dlgMagnifier(CBaseWnd& window)
{
    const WndMagnifierWindow& now = window.magnifier;
    DlgMagnifierData data{now.shown, now.width, now.height, now.zoomIndex, now.flags};
    // A false result can also mean that the window is gone, so the window must not be touched on
    // this path.
    if (!dlgAskMagnifier(window, data))
        return false;
    window.SetMagnifier(data.shown, data.height, data.width, data.zoomIndex, data.flags);
    return true;
}

// Each entry ties a dialog name to a record type and a handler. Functions that already take the
// window and the record are registered as they are; the lambdas unpack a record or turn a bool
// into kIdOk or 0.
void dlgInstallWindowHooks()
{
    WndDialogRegistry& dialogs = wndDialogs();
    // The record comes by reference, so a confirmed text lands in r.text, where the opener reads
    // it.
    dialogs.Register<WndTypedValueRecord>(kWndTypedValueDialog, [](CBaseWnd& window, WndTypedValueRecord& r) {
        return dlgTypedValue(window, r.x, r.y, r.title, r.text);
    });
    // The asking step is registered, not dlgMagnifier: the opener supplies the record and applies
    // the values itself.
    dialogs.Register<WndMagnifierRecord>(kWndMagnifierDialog, dlgAskMagnifier);
    dialogs.Register<WndKbMove>(kWndKbMoveDialog, dlgKbMove);
    dialogs.Register<WndInputValueRecord>(kWndInputValueDialog, [](CBaseWnd& window, WndInputValueRecord& r) {
        return dlgInputValue(window, r.x, r.y, r.title, r.prompt, r.text, r.maxLength) ? kIdOk : 0;
    });
    dialogs.Register<CmdPolygonParams>(kCmdPolygonDialog, [](CBaseWnd& window, CmdPolygonParams& params) {
        return dlgPolygon(window, params) ? kIdOk : 0;
    });
    dialogs.Register<CmdSpiralParams>(kCmdSpiralDialog, [](CBaseWnd& window, CmdSpiralParams& params) {
        return dlgSpiral(window, params) ? kIdOk : 0;
    });
    // Both array dialogs share one record type, so only the name tells them apart.
    dialogs.Register<ZvArrayParams>(kCmdArrayDialog, dlgArray);
    dialogs.Register<ZvArrayParams>(kCmdPolarArrayDialog, dlgPolarArray);
    dialogs.Register<WndArcRadiusRecord>(kWndArcRadiusDialog, [](CBaseWnd& window, WndArcRadiusRecord& r) {
        return dlgArcRadius(window, r.arc) ? kIdOk : 0;
    });
    dialogs.Register<WndRPlanVertexRecord>(kWndRPlanVertexDialog, [](CBaseWnd& window, WndRPlanVertexRecord& r) {
        // Both pointers are tested before they are followed; if either is null, the result is 0
        // and no dialog opens.
        return r.plan && r.vertex && dlgRPlanVertex(window, *r.vertex, *r.plan) ? kIdOk : 0;
    });
    dlgInstallAidDialogs();
    dlgInstallMarkerDialogs();
    dialogs.Register<WndOneShotDialogRecord>(kWndDrawingInfoDialog, dlgDrawingInfo);
    dialogs.Register<WndOneShotDialogRecord>(kWndOptionsDialog, dlgOptions);
    dlgInstallTextDialogs();
    dlgInstallBlockDialogs();
    dlgInstallPrintDialogs();
    dlgInstallColorDialogs();
    dlgInstallLinetypeDialogs();
    dlgInstallLayerDialogs();
    dlgInstallFileDialogs();
    dlgInstallStyleDialogs();
    dlgInstallLayoutDialogs();
    dlgInstallHatchStyleDialogs();
    dlgInstallDimStyleDialogs();
    dlgInstallCRectBitmapDialogs();
    dlgInstallXrefDialogs();
}
