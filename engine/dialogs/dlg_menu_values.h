// The value dialogs of the grip menu: an arc's radius on the Input dialog, and the Vertex
// Parameters of a road-plan vertex, asked through the answer seam under its name.
#pragma once

#include "engine/geometry/ge_values.h"
#include "engine/window/wnd_basewnd.h"

#include <string>
#include <string_view>

class ZvDbRPlan;
class ZvRPlanRec;

// The Input dialog at the mouse position asks the new radius, again while the typed value is
// below half the chord; true with the arc through the same ends and with the new radius whose
// middle lies nearer the old middle. False, the arc unchanged, when cancelled or when no arc fits.
bool dlgArcRadius(CBaseWnd& window, CGeArc& arc);
// The prompt of the radius box from the language text of "DG_ARAD_PROMPT" when it takes the one
// text the built-in text takes, else from the built-in.
std::u16string dlgArcRadiusPrompt(std::u16string_view languageText, std::u16string_view smallest);

// What the Vertex Parameters dialog shows and, confirmed, gives back.
struct DlgRPlanVertexData {
    CGePoint position;
    double radius = 0.0;
    double length1 = 0.0;
    double length2 = 0.0;
};
inline constexpr std::u16string_view kDlgRPlanVertexName = u"dlgRPlanVertex";
// True when confirmed: a changed position moves the vertex, a changed radius or length sets the
// curve with all three values.
bool dlgRPlanVertex(CBaseWnd& window, ZvRPlanRec& vertex, ZvDbRPlan& plan);
// Its own window, shown when the answer seam lets it show: 1 when confirmed (the values in data),
// 0 when cancelled or when this system has no dialogs.
intptr_t dlgShowRPlanVertex(CBaseWnd& window, DlgRPlanVertexData& data);
