// The Draw Polygon dialog through the answer seam, and its place in the commands' hooks.
#include "engine/dialogs/dlg_polygon.h"

#include "engine/base/yqanswer.h"

#include <cmath>
#include <optional>

bool dlgPolygonValid(const CmdPolygonParams& params)
{
    return params.sides >= kPolygonSidesMin && params.sides <= kPolygonSidesMax && std::isfinite(params.radius) &&
           params.radius > 0.0 && std::isfinite(params.angle) && std::isfinite(params.centre.x) &&
           std::isfinite(params.centre.y);
}

bool dlgPolygon(CBaseWnd& window, CmdPolygonParams& params)
{
    CmdPolygonParams data = params;
    const std::optional<intptr_t> answer = yqDialogAnswer(kDlgPolygonName, &data, 0);
    const intptr_t result = answer ? *answer : dlgShowPolygon(window, data);
    // A host's answer is checked as the dialog's own fields are.
    if (result == 0 || !window.IsValid() || !dlgPolygonValid(data))
        return false;
    params = data;
    return true;
}
