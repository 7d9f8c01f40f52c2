// The Spiral Parameters dialog through the answer seam.
#include "engine/dialogs/dlg_spiral.h"

#include "engine/base/yqanswer.h"
#include "engine/entities/ent_spiral.h"

#include <cmath>
#include <optional>

bool dlgSpiralValid(const CmdSpiralParams& params)
{
    return std::isfinite(params.radius) && std::isfinite(params.turns) && params.turns >= 0.0 &&
           params.turns <= kSpiralMaxTurns;
}

bool dlgSpiral(CBaseWnd& window, CmdSpiralParams& params)
{
    CmdSpiralParams data = params;
    const std::optional<intptr_t> answer = yqDialogAnswer(kDlgSpiralName, &data, 0);
    // A host's answer is checked as the dialog's own fields would be.
    if (!answer || *answer != kIdOk || !window.IsValid() || !dlgSpiralValid(data))
        return false;
    params = data;
    return true;
}
