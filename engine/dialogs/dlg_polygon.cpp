// The Draw Polygon dialog through the answer seam, and its place in the commands' hooks.
#include "engine/dialogs/dlg_polygon.h"

#include "engine/base/yqanswer.h"
#include "engine/dialogs/dlg_fields.h"
#include "engine/dialogs/dlg_params_layouts.h"

#include <cmath>
#include <optional>

// Runs the polygon dialog on a copy of the caller's record and hands the copy back only when the
// dialog was confirmed and its values can build a polygon. The answer seam is asked first, and the
// dialog's own window shows only when that gives no answer. A separate reader turns the box texts
// into record values, leaving the old value wherever a text is refused.
bool dlgPolygonValid(const CmdPolygonParams& params)
{
    return params.sides >= kPolygonSidesMin && params.sides <= kPolygonSidesMax && std::isfinite(params.radius) &&
           params.radius > 0.0 && std::isfinite(params.angle) && std::isfinite(params.centre.x) &&
           std::isfinite(params.centre.y);
}

bool dlgPolygon(CBaseWnd& window, CmdPolygonParams& params)
{
    CmdPolygonParams data = params;
    const intptr_t result = wndModal(&window, [&] {
        const std::optional<intptr_t> answer = yqDialogAnswer(kDlgPolygonName, &data, 0);
        return answer ? *answer : dlgShowPolygon(window, data);
    });
    // A host's answer is checked as the dialog's own fields are.
    if (result == 0 || !dlgPolygonValid(data))
        return false;
    params = data;
    return true;
}

std::optional<std::u16string_view> dlgPolygonRead(CmdPolygonParams& params,
                                                  const std::function<std::u16string(int32_t id)>& textOf)
{
    std::optional<std::u16string_view> refused;
    const auto read = [&](int32_t id, size_t chars, std::u16string_view label, double& out) {
        if (dlgReadNumber(textOf(id), chars, out))
            return true;
        // Later failures don't replace the first label, and the remaining boxes are still read.
        if (!refused)
            refused = label;
        return false;
    };
    double sides = 0.0;
    if (read(kDlgPolySidesId, kDlgIntegerChars, u"DG_PGON_NVERS", sides)) {
        // The fraction is dropped before the range test, so 60.9 is taken as 60 and 2.9 is
        // refused; testing the double keeps the cast within int32_t.
        const double whole = std::trunc(sides);
        if (whole >= kDlgPolygonSidesMin && whole <= kDlgPolygonSidesMax)
            params.sides = static_cast<int32_t>(whole);
    }
    double x = 0.0;
    if (read(kDlgPolyCentreXId, kDlgCoordChars, u"DG_PGON_CENTER", x))
        params.centre.x = x;
    double y = 0.0;
    if (read(kDlgPolyCentreYId, kDlgCoordChars, u"DG_PGON_CENTER", y))
        params.centre.y = y;
    double radius = 0.0;
    // A number below the minimum keeps the old radius without reporting a label.
    if (read(kDlgPolyRadiusId, kDlgCoordChars, u"DG_PGON_RADIUS", radius) && radius >= kDlgPolygonRadiusMin)
        params.radius = radius;
    double degrees = 0.0;
    // The box holds degrees and the record radians: 90 is stored as about 1.5708.
    if (read(kDlgPolyAngleId, kDlgCoordChars, u"DG_PGON_ANGLE", degrees))
        params.angle = degrees * kDlgPolygonToRadians;
    return refused;
}
