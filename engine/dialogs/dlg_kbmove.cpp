// Move by keyboard on the frame: a working copy applied field by field.
#include "engine/dialogs/dlg_kbmove.h"

#include "engine/database/db_drawing.h"
#include "engine/dialogs/dlg_frame.h"
#include "engine/dialogs/dlg_layouts.h"

#include <array>

namespace {

// Edits the keyboard-move steps on a copy: dlgKbMove hands the record to dlgRun, and its callback
// writes the switch and the accepted steps back through the same field table that dlgKbMoveFields
// gives out.
constexpr auto kFields = std::to_array<DlgNumberField<WndKbMove>>({
    {kDlgKbMoveDistId, u"DG_KBM_DIST", DlgFieldKind::Length, &WndKbMove::distance, kDlgKbMoveChars, wndKbMoveStepOk},
    {kDlgKbMoveAngleId, u"DG_KBM_ANGLE", DlgFieldKind::Angle, &WndKbMove::angle, kDlgKbMoveChars, wndKbMoveAngleOk},
    {kDlgKbMoveScaleId, u"DG_KBM_SCALE", DlgFieldKind::Length, &WndKbMove::scale, kDlgKbMoveChars, wndKbMoveScaleOk},
});

} // namespace

std::span<const DlgNumberField<WndKbMove>> dlgKbMoveFields()
{
    return kFields;
}

ZvDrwSettings dlgKbMoveSettings(const CBaseWnd& window)
{
    const ZvDbDrawing* drawing = window.ShownDrawing();
    // Works on a copy, so zeroing the angle base below leaves the drawing's own settings alone;
    // without a drawing the defaults serve.
    ZvDrwSettings settings = drawing ? drawing->settings : ZvDrwSettings{};
    settings.baseAngle = 0.0;
    settings.clockwise = 0;
    return settings;
}

intptr_t dlgKbMove(CBaseWnd& window, WndKbMove& settings)
{
    const DlgRunPlan plan{u"dlgKbMove", kDlgIdOk, false};
    const intptr_t result = dlgRun<WndKbMove>(plan, window, settings, dlgShowKbMove,
                                              [](const WndKbMove& copy, WndKbMove& live) {
                                                  live.enabled = copy.enabled;
                                                  // Each step is judged alone: a refused angle does
                                                  // not hold back a good distance or scale.
                                                  for (const DlgNumberField<WndKbMove>& f : kFields)
                                                      if (f.check(copy.*f.value))
                                                          live.*f.value = copy.*f.value;
                                              });
    // Whatever is not the dialog's OK code counts as cancelled.
    return result == kDlgIdOk ? kIdOk : 0;
}
