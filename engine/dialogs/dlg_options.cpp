// The System Parameters rows and the profile files' choice.
#include "engine/dialogs/dlg_options.h"

#include "engine/base/yqanswer.h"
#include "engine/base/yqdialogs.h"
#include "engine/base/yqprintf.h"
#include "engine/dialogs/dlg_fields.h"
#include "engine/dialogs/dlg_resize.h"
#include "engine/window/wnd_state.h"
#include "engine/window/wnd_window.h"

#include <array>
#include <cmath>

namespace {

// The ids are what dlgOptCellText, dlgOptEditorText and dlgOptReadTyped switch on, so a renumbered
// row must change there too. They are not contiguous (1011 is absent), so an id cannot be turned
// into an index by subtraction. The three editable rows are the ones whose cells show a number.
constexpr auto kOptRows = std::to_array<DlgOptRow>({
    {1001, u"DG_OPT_CUR_SHOWARROW", false}, {1002, u"DG_OPT_CUR_SHOWCROSS", false},
    {1003, u"DG_OPT_CUR_SIZECROSS", false}, {1004, u"DG_OPT_CUR_SHOWPROMPT", false},
    {1005, u"DG_OPT_WND_RULERS", false},    {1006, u"DG_OPT_WND_ZOOMSTEP", true},
    {1007, u"DG_OPT_WND_PANHSTEP", true},   {1008, u"DG_OPT_WND_PANVSTER", true},
    {1009, u"DG_OPT_WND_RTSCROLLB", false}, {1010, u"DG_OPT_WND_PIXENT", false},
    {1012, u"DG_OPT_WND_RESDOTS", false},   {1013, u"DG_OPT_WND_RESDOTCOL", false},
    {1014, u"DG_OPT_WND_RESDOTFCOL", false},
});

// Help, Default, Save, Load, Cancel, OK from the right; OK is the default button.
constexpr auto kOptControls = std::to_array<DlgControl>({
    {kDlgIdGridOk, DlgKind::DefButton, 37, 230, 50, 14, u"DG_OK"},
    {kDlgIdCancel, DlgKind::Button, 90, 230, 50, 14, u"DG_CANCEL"},
    {kDlgOptLoadId, DlgKind::Button, 143, 230, 50, 14, u"DG_OPT_LOAD"},
    {kDlgOptSaveId, DlgKind::Button, 196, 230, 50, 14, u"DG_OPT_SAVE"},
    {kDlgOptDefaultId, DlgKind::Button, 249, 230, 50, 14, u"DG_OPT_DEFAULT"},
    {kDlgIdHelp, DlgKind::Button, 302, 230, 50, 14, u"DG_HELP"},
});
constexpr DlgResize kOptResize{{519, 199}, {}};

} // namespace

const DlgLayout kDlgOptLayout{kDlgOptTemplate, u"DG_OPTIONS", kDlgHelpOptions, 360, 250, kOptControls, &kOptResize};

std::span<const DlgOptRow> dlgOptRows()
{
    return kOptRows;
}

std::u16string dlgOptCellText(const ZvWindow& /*window*/, int32_t row)
{
    // The numbers come from the shared window state, not from the window passed in, so they are
    // the same for every window.
    const WndState& state = wndState();
    switch (row) {
    case 1006:
        return dlgNumberText(state.zoomFactor);
    case 1007:
        return dlgNumberText(state.panFraction);
    case 1008:
        // The up and down keys' step: the engine keeps one part of the view for both directions.
        return dlgNumberText(state.panFraction);
    default:
        return {};
    }
}

std::u16string dlgOptEditorText(const ZvWindow& window, int32_t row)
{
    // The crosshair row's cell is empty, but its editor starts with the size taken from the
    // window; other rows start with their cell text.
    if (row == 1003)
        return yqFormatPrintf(u"%d", {window.CursorSize()});
    return dlgOptCellText(window, row);
}

std::optional<double> dlgOptReadTyped(int32_t row, std::u16string_view text)
{
    double read = 0.0;
    if (!dlgReadNumber(text, kDlgCoordChars, read))
        return std::nullopt;
    // The crosshair size is a whole number, so the fraction is cut toward zero: 12.9 reads as 12.
    return row == 1003 ? std::trunc(read) : read;
}

std::function<std::u16string()>& dlgConfigFolderSource()
{
    // Holds an empty function until it is assigned. Calling an empty std::function throws, so test
    // it first, as dlgOptChooseProfile does.
    static std::function<std::u16string()> source;
    return source;
}

std::optional<std::u16string> dlgOptChooseProfile(YqWindowRef owner, bool save)
{
    // A copy: the dialog writes the chosen file's folder into it, never into the engine's.
    std::u16string folder = dlgConfigFolderSource() ? dlgConfigFolderSource()() : std::u16string();
    std::u16string fileName;
    int32_t filterIndex = 1;
    // The two calls take their arguments in different orders, and the filter index goes by pointer
    // to one and by value or reference to the other. The index is local and is dropped afterwards.
    const bool chosen = save ? yqSaveFileDialog(kDlgOptProfileFilter, folder, owner, kDlgOptProfileExt, fileName, &filterIndex)
                             : yqOpenFileDialog(folder, owner, kDlgOptProfileFilter, kDlgOptProfileExt, fileName, filterIndex);
    if (!chosen)
        return std::nullopt;
    return fileName;
}

intptr_t dlgOptions(CBaseWnd& window, WndOneShotDialogRecord& /*record*/)
{
    auto* drawingWindow = dynamic_cast<ZvWindow*>(&window);
    // Another kind of window ends here with 0, before anything modal starts, and is neither
    // redrawn nor focused.
    if (!drawingWindow)
        return 0;
    const intptr_t result = wndModal(&window, [&] {
        // An answer from the seam replaces the dialog; the real one is shown only when there is
        // none. Both run inside wndModal.
        const std::optional<intptr_t> answer = yqDialogAnswer(kWndOptionsDialog, drawingWindow, 0);
        return answer ? *answer : dlgShowOptions(*drawingWindow);
    });
    window.Redraw();
    window.Focus();
    // This dialog's OK button has its own id, kDlgIdGridOk, which is translated to the kIdOk that
    // callers expect. Any other result, from the dialog or the seam, becomes 0.
    return result == kDlgIdGridOk ? kIdOk : 0;
}
