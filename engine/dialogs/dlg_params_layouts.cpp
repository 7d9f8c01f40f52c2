// The layout tables of the drawing-parameter dialogs.
#include "engine/dialogs/dlg_params_layouts.h"

#include <array>

namespace {

using K = DlgKind;

// Each row gives an id, a kind, left, top, width, height and a text, which is a language key or,
// as with "X:", the literal itself. Labels with the id -1 cannot be told apart by id, so give a
// label its own id before code has to reach it. Centre, radius and rotation each have a group box
// with a pick check box above the edits it concerns.
constexpr auto kPolygonControls = std::to_array<DlgControl>({
    {131, K::Label, 7, 9, 80, 10, u"DG_PGON_NVERS"},
    {kDlgPolySidesId, K::Edit, 90, 7, 40, 13, {}},
    {kDlgPolyInscribedId, K::Radio, 7, 25, 160, 10, u"DG_PGON_IN"},
    {kDlgPolyCircumscribedId, K::Radio, 7, 38, 160, 10, u"DG_PGON_ABOUT"},
    {132, K::Group, 7, 52, 200, 46, u"DG_PGON_CENTER"},
    {kDlgPolyPickCentreId, K::Check, 14, 63, 150, 10, u"DG_PGON_ONSCR"},
    {-1, K::Label, 14, 80, 10, 10, u"X:"},
    {kDlgPolyCentreXId, K::Edit, 26, 78, 76, 13, {}},
    {-1, K::Label, 110, 80, 10, 10, u"Y:"},
    {kDlgPolyCentreYId, K::Edit, 122, 78, 78, 13, {}},
    {133, K::Group, 7, 102, 200, 46, u"DG_PGON_RADIUSGR"},
    {kDlgPolyPickRadiusId, K::Check, 14, 113, 150, 10, u"DG_PGON_ONSCR"},
    {134, K::Label, 14, 130, 60, 10, u"DG_PGON_RADIUS"},
    {kDlgPolyRadiusId, K::Edit, 80, 128, 120, 13, {}},
    {135, K::Group, 7, 152, 200, 46, u"DG_PGON_ROTATION"},
    {kDlgPolyPickAngleId, K::Check, 14, 163, 150, 10, u"DG_PGON_ONSCR"},
    {136, K::Label, 14, 180, 60, 10, u"DG_PGON_ANGLE"},
    {kDlgPolyAngleId, K::Edit, 80, 178, 120, 13, {}},
    {kDlgIdOk, K::DefButton, 47, 205, 50, 14, u"DG_OK"},
    {kDlgIdCancel, K::Button, 102, 205, 50, 14, u"DG_CANCEL"},
    {kDlgIdHelp, K::Button, 157, 205, 50, 14, u"DG_HELP"},
});

// Numbers such as 101 occur in several of these tables, so an id identifies a control only within
// its own dialog.
constexpr auto kSpiralControls = std::to_array<DlgControl>({
    {101, K::Label, 7, 9, 70, 10, u"DG_SPIR_R"},
    {kDlgSpiralRadiusId, K::Edit, 80, 7, 80, 13, {}},
    {kDlgSpiralPickRadiusId, K::Check, 7, 25, 153, 10, u"DG_SPIR_RSCR"},
    {104, K::Label, 7, 43, 70, 10, u"DG_SPIR_TURNS"},
    {kDlgSpiralTurnsId, K::Edit, 80, 41, 80, 13, {}},
    {kDlgSpiralClockwiseId, K::Check, 7, 60, 153, 10, u"DG_SPIR_DIRCW"},
    {kDlgSpiralClosedId, K::Check, 7, 74, 153, 10, u"DG_SPIR_CLOSED"},
    {kDlgIdOk, K::DefButton, 55, 92, 50, 14, u"DG_OK"},
    {kDlgIdCancel, K::Button, 110, 92, 50, 14, u"DG_CANCEL"},
});

// Field n has its label at id 130 + n and its edit at 110 + n, in rows 15 apart: field 3 is label
// 133 and edit 113 at top 75 + 2 * 15 = 105. Keep both runs unbroken and in step with
// kMarkFieldCount. The field labels are empty here because their names depend on the marker type.
// The group ends at 64 + 150 = 214 and the ninth edit at 208, so a tenth row at 210 would run into
// the buttons at 220; the group, the buttons and the layout's height would have to move with it.
constexpr auto kMarkerControls = std::to_array<DlgControl>({
    {101, K::Label, 7, 9, 50, 10, u"DG_MARK_TYPE"},
    {kDlgMarkerTypeId, K::ComboList, 60, 7, 153, 80, {}},
    {103, K::Label, 7, 26, 50, 10, u"DG_MARK_COMMENT"},
    {kDlgMarkerCommentId, K::EditLines, 60, 24, 153, 36, {}},
    {110, K::Group, 7, 64, 206, 150, u"DG_MARK_FIELDS"},
    {131, K::Label, 14, 77, 70, 10, {}},
    {111, K::Edit, 88, 75, 118, 13, {}},
    {132, K::Label, 14, 92, 70, 10, {}},
    {112, K::Edit, 88, 90, 118, 13, {}},
    {133, K::Label, 14, 107, 70, 10, {}},
    {113, K::Edit, 88, 105, 118, 13, {}},
    {134, K::Label, 14, 122, 70, 10, {}},
    {114, K::Edit, 88, 120, 118, 13, {}},
    {135, K::Label, 14, 137, 70, 10, {}},
    {115, K::Edit, 88, 135, 118, 13, {}},
    {136, K::Label, 14, 152, 70, 10, {}},
    {116, K::Edit, 88, 150, 118, 13, {}},
    {137, K::Label, 14, 167, 70, 10, {}},
    {117, K::Edit, 88, 165, 118, 13, {}},
    {138, K::Label, 14, 182, 70, 10, {}},
    {118, K::Edit, 88, 180, 118, 13, {}},
    {139, K::Label, 14, 197, 70, 10, {}},
    {119, K::Edit, 88, 195, 118, 13, {}},
    {kDlgIdOk, K::DefButton, 108, 220, 50, 14, u"DG_OK"},
    {kDlgIdCancel, K::Button, 163, 220, 50, 14, u"DG_CANCEL"},
});

// The form only: nothing fills or reads these boxes, and only the caption and the buttons take
// language texts.
constexpr auto kMeshControls = std::to_array<DlgControl>({
    {101, K::Group, 7, 4, 220, 78, u"Basic line"},
    {-1, K::Label, 14, 18, 20, 10, u"X1:"},
    {102, K::Edit, 36, 16, 76, 13, {}},
    {-1, K::Label, 118, 18, 20, 10, u"Y1:"},
    {103, K::Edit, 140, 16, 80, 13, {}},
    {-1, K::Label, 14, 34, 20, 10, u"X2:"},
    {104, K::Edit, 36, 32, 76, 13, {}},
    {-1, K::Label, 118, 34, 20, 10, u"Y2:"},
    {105, K::Edit, 140, 32, 80, 13, {}},
    {106, K::Label, 14, 50, 60, 10, u"Left offset:"},
    {107, K::Edit, 80, 48, 140, 13, {}},
    {108, K::Label, 14, 66, 60, 10, u"Right offset:"},
    {109, K::Edit, 80, 64, 140, 13, {}},
    {110, K::Group, 7, 86, 220, 62, u"Array"},
    {111, K::Label, 14, 100, 60, 10, u"Number of lines:"},
    {112, K::Edit, 80, 98, 140, 13, {}},
    {113, K::Label, 14, 116, 60, 10, u"Angle:"},
    {114, K::Edit, 80, 114, 140, 13, {}},
    {115, K::Label, 14, 132, 60, 10, u"Distance:"},
    {116, K::Edit, 80, 130, 140, 13, {}},
    {kDlgIdOk, K::DefButton, 67, 155, 50, 14, u"DG_OK"},
    {kDlgIdCancel, K::Button, 122, 155, 50, 14, u"DG_CANCEL"},
    {kDlgIdHelp, K::Button, 177, 155, 50, 14, u"DG_HELP"},
});

} // namespace

// The size leaves a margin of 7 beyond the outermost controls: the groups end at 7 + 200 = 207,
// giving 214, and the buttons at 205 + 14 = 219, giving 226. Adding or moving a control means
// working out both again.
const DlgLayout kDlgPolygonLayout{kDlgPolygonTemplate, u"DG_POLYGON", kDlgHelpPolygon, 214, 226, kPolygonControls};
// The help number is 0 because this table has no Help button; the same holds for the marker
// dialog. The margin of 7 is kept: 80 + 80 + 7 = 167 and 92 + 14 + 7 = 113.
const DlgLayout kDlgSpiralLayout{kDlgSpiralTemplate, u"DG_SPIRALPRM", 0, 167, 113, kSpiralControls};
const DlgLayout kDlgMarkerLayout{kDlgMarkerTemplate, u"DG_MARKER", 0, 220, 241, kMarkerControls};
// Has a Help button and so a help number. Its size follows the same margin: 7 + 220 + 7 = 234 and
// 155 + 14 + 7 = 176.
const DlgLayout kDlgMeshLayout{kDlgMeshTemplate, u"DG_LMESH", kDlgHelpMesh, 234, 176, kMeshControls};
