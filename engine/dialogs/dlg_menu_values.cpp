/*
 * Puts the values a user types for an arc or a road-plan vertex back into the object, leaving it
 * as it was on cancel. The arc path shows an input box until the number is usable, then builds the
 * two arcs that fit and keeps the one that resembles the old arc. The vertex path runs a dialog on
 * a copy of the values and hands the plan just the groups that differ. Both report true on
 * confirmation, even when the values are the same as before.
 */
#include "engine/dialogs/dlg_menu_values.h"

#include "engine/annotations/ann_rplan.h"
#include "engine/base/yqanswer.h"
#include "engine/base/yqenglish.h"
#include "engine/base/yqlang.h"
#include "engine/base/yqprintf.h"
#include "engine/dialogs/dlg_frame.h"
#include "engine/dialogs/dlg_values.h"
#include "engine/geometry/ge_transform.h"
#include "engine/window/wnd_menu_boxes.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

constexpr int kArcRadiusDecimals = 5;

// Half the signed sweep added to the start angle stays on the arc for either direction: start 0
// with sweep -π gives the angle -π/2.
CGePoint ArcMiddle(const CGeArc& arc)
{
    CGePoint middle;
    gePolarPoint(arc.centre, arc.startAngle + arc.sweep / 2.0, arc.radius, middle);
    return middle;
}

double Distance(const CGePoint& a, const CGePoint& b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

} // namespace

std::u16string dlgArcRadiusPrompt(std::u16string_view languageText, std::u16string_view smallest)
{
    const std::u16string_view format = yqFormatTakesOne(languageText, u"s") ? languageText : yqEnglishText(u"DG_ARAD_PROMPT");
    return yqFormatPrintf(format, {smallest});
}

bool dlgArcRadius(CBaseWnd& window, CGeArc& arc)
{
    const CGePoint start = arc.GetStartPoint();
    const CGePoint end = arc.GetEndPoint();
    const CGePoint middle = ArcMiddle(arc);
    // No circle through both ends has a radius below half the chord: ends 10 apart need at least
    // 5.
    const double smallest = Distance(start, end) / 2.0;
    const bool clockwise = arc.sweep < 0.0;
    const std::u16string title(yqLangText(u"DG_ARAD_TITLE"));
    const std::u16string smallestText = wndValueBoxText(smallest, kArcRadiusDecimals);
    const std::u16string prompt = dlgArcRadiusPrompt(yqLangText(u"DG_ARAD_PROMPT"), smallestText);
    // The least as the prompt shows it may be rounded below the true one: typed, it is taken as
    // the true least (a half circle), never asked again.
    const double least = std::min(smallest, wndValueBoxRead(smallestText, kArcRadiusDecimals).value_or(smallest));
    std::u16string text = wndValueBoxText(arc.radius, kArcRadiusDecimals);
    double radius = 0.0;
    for (;;) {
        if (!dlgInputValue(window, window.MousePos().x, window.MousePos().y, title, prompt, text, kWndValueBoxChars))
            return false;
        const std::optional<double> typed = wndValueBoxRead(text, kArcRadiusDecimals);
        if (typed && *typed >= least) {
            // Lifts an accepted value that lies under the true least, because SetSER gets this
            // radius for both arcs and half the chord is its lower limit.
            radius = std::max(*typed, smallest);
            break;
        }
    }
    CGeArc smaller;
    CGeArc larger;
    // Same ends, direction and radius leave two arcs, one on each side of the half circle. Both
    // are built before arc is assigned, so a failure leaves the caller's arc as it was.
    if (!smaller.SetSER(start, end, clockwise, false, radius) || !larger.SetSER(start, end, clockwise, true, radius))
        return false;
    arc = Distance(ArcMiddle(smaller), middle) < Distance(ArcMiddle(larger), middle) ? smaller : larger;
    return true;
}

bool dlgRPlanVertex(CBaseWnd& window, ZvRPlanRec& vertex, ZvDbRPlan& plan)
{
    if (!plan.Holds(&vertex))
        return false;
    DlgRPlanVertexData data{vertex.point, vertex.radius, vertex.entryLength, vertex.exitLength};
    const intptr_t result = dlgRun<DlgRPlanVertexData>({kDlgRPlanVertexName}, window, data, dlgShowRPlanVertex);
    // The vertex is a reference into the plan, so its membership is tested again after the dialog
    // has run and before its fields are read.
    if (result != kDlgIdOk || !plan.Holds(&vertex))
        return false;
    // Exact comparison works here because data began as a copy: an untouched value is still equal.
    if (data.position.x != vertex.point.x || data.position.y != vertex.point.y)
        plan.SetVertexPos(&vertex, data.position);
    if (data.radius != vertex.radius || data.length1 != vertex.entryLength || data.length2 != vertex.exitLength)
        plan.SetCurve(&vertex, data.radius, data.length1, data.length2);
    return true;
}
