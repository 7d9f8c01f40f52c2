// The Spiral Parameters dialog through the answer seam.
#include "engine/dialogs/dlg_spiral.h"

#include "engine/base/yqanswer.h"
#include "engine/dialogs/dlg_fields.h"
#include "engine/entities/ent_spiral.h"

#include <cmath>
#include <optional>

// Runs the spiral dialog on a working copy: the answer comes from the seam or, when there is none,
// from the dialog's own window, and reaches the caller's record only after dlgSpiralValid accepts
// it. dlgSpiralRead turns the texts of the two boxes into values.
bool dlgSpiralValid(const CmdSpiralParams& params)
{
    return std::isfinite(params.radius) && std::isfinite(params.turns) && params.turns >= 0.0 &&
           params.turns <= kSpiralMaxTurns;
}

bool dlgSpiral(CBaseWnd& window, CmdSpiralParams& params)
{
    // Whatever is written before a cancel or a refused answer stays in this copy.
    CmdSpiralParams data = params;
    const intptr_t result = wndModal(&window, [&] {
        const std::optional<intptr_t> answer = yqDialogAnswer(kDlgSpiralName, &data, 0);
        return answer ? *answer : dlgShowSpiral(window, data);
    });
    // A host's answer is checked as the dialog's own fields would be.
    if (result != kIdOk || !dlgSpiralValid(data))
        return false;
    params = data;
    return true;
}

std::optional<std::u16string_view> dlgSpiralRead(CmdSpiralParams& params, std::u16string_view radiusText,
                                                 std::u16string_view turnsText)
{
    std::optional<std::u16string_view> refused;
    double radius = 0.0;
    // A number of 0 or less is no refusal: the radius just stays as it was.
    if (!dlgReadNumber(radiusText, kDlgCoordChars, radius))
        refused = u"DG_SPIR_R";
    else if (radius > 0.0)
        params.radius = radius;
    double turns = 0.0;
    // The turns are read even after a refused radius, so they may change while the radius label is
    // returned; the first refusal is the one reported.
    if (!dlgReadNumber(turnsText, kDlgCoordChars, turns)) {
        if (!refused)
            refused = u"DG_SPIR_TURNS";
    } else if (turns >= 0.0 && turns <= kSpiralMaxTurns) {
        params.turns = turns;
    }
    return refused;
}
