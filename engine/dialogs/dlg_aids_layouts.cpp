// The layout tables of the drawing aids' settings dialogs.
#include "engine/dialogs/dlg_aids_layouts.h"

#include <array>

namespace {

using K = DlgKind;

// The grid's standard buttons keep the template's own texts in every language.
constexpr auto kGridControls = std::to_array<DlgControl>({
    {120, K::Group, 7, 7, 110, 46, u"DG_GRID_STEP"},
    {-1, K::Label, 14, 20, 12, 10, u"X:"},
    {kDlgGridStepXId, K::Edit, 28, 18, 82, 13, {}},
    {-1, K::Label, 14, 36, 12, 10, u"Y:"},
    {kDlgGridStepYId, K::Edit, 28, 34, 82, 13, {}},
    {130, K::Group, 124, 7, 105, 46, u"DG_GRID_STEPBOLD"},
    {-1, K::Label, 131, 20, 12, 10, u"X:"},
    {kDlgGridBoldXId, K::Edit, 145, 18, 77, 13, {}},
    {-1, K::Label, 131, 36, 12, 10, u"Y:"},
    {kDlgGridBoldYId, K::Edit, 145, 34, 77, 13, {}},
    {110, K::Group, 7, 57, 110, 46, u"DG_GRID_ORIGIN"},
    {-1, K::Label, 14, 70, 12, 10, u"X:"},
    {kDlgGridBaseXId, K::Edit, 28, 68, 82, 13, {}},
    {-1, K::Label, 14, 86, 12, 10, u"Y:"},
    {kDlgGridBaseYId, K::Edit, 28, 84, 82, 13, {}},
    {kDlgGridShowId, K::Check, 131, 67, 95, 10, u"DG_GRID_SHOW"},
    {kDlgGridSnapId, K::Check, 131, 83, 95, 10, u"DG_GRID_SNAP"},
    {141, K::Group, 7, 107, 110, 46, u"DG_GRID_LINE"},
    {144, K::Label, 14, 120, 40, 10, u"DG_GRID_COLOR"},
    {kDlgGridColorId, K::Swatch, 58, 118, 30, 12, {}},
    {kDlgGridColorButtonId, K::Button, 92, 118, 18, 12, u"..."},
    {kDlgGridDottedId, K::Check, 14, 136, 96, 10, u"DG_GRID_DOTTED"},
    {151, K::Group, 124, 107, 105, 46, u"DG_GRID_LINE2"},
    {154, K::Label, 131, 120, 40, 10, u"DG_GRID_COLOR"},
    {kDlgGridColor2Id, K::Swatch, 173, 118, 30, 12, {}},
    {kDlgGridColor2ButtonId, K::Button, 205, 118, 18, 12, u"..."},
    {kDlgGridDotted2Id, K::Check, 131, 136, 91, 10, u"DG_GRID_DOTTED"},
    {kDlgIdOk, K::DefButton, 69, 160, 50, 14, u"OK"},
    {kDlgIdCancel, K::Button, 124, 160, 50, 14, u"Cancel"},
    {kDlgIdHelp, K::Button, 179, 160, 50, 14, u"Help"},
});

// Identifiers are written as bare numbers for the mode rows, so the pairing rests on arithmetic:
// an icon's number is its check box's plus 20, such as 111 with 131 and 120 with 140. Rows step by
// 15 and each box sits 2 below its icon, so the five rows of a column run from 33 to 93. A new
// mode needs both of its entries and must keep this offset. std::to_array takes the length from
// the rows, so no count has to be updated.
constexpr auto kOsnapControls = std::to_array<DlgControl>({
    {kDlgOsnapOnId, K::Check, 7, 7, 150, 10, u"DG_OSNAP_ON"},
    {151, K::Group, 7, 21, 236, 96, u"DG_OSNAP_MODES"},
    {131, K::Picture, 14, 31, 12, 12, {}},
    {111, K::Check, 30, 33, 90, 10, u"DG_OSNAP_END"},
    {132, K::Picture, 14, 46, 12, 12, {}},
    {112, K::Check, 30, 48, 90, 10, u"DG_OSNAP_MID"},
    {133, K::Picture, 14, 61, 12, 12, {}},
    {113, K::Check, 30, 63, 90, 10, u"DG_OSNAP_CENTER"},
    {134, K::Picture, 14, 76, 12, 12, {}},
    {114, K::Check, 30, 78, 90, 10, u"DG_OSNAP_NODE"},
    {135, K::Picture, 14, 91, 12, 12, {}},
    {115, K::Check, 30, 93, 90, 10, u"DG_OSNAP_QUAD"},
    {136, K::Picture, 126, 31, 12, 12, {}},
    {116, K::Check, 142, 33, 95, 10, u"DG_OSNAP_INTER"},
    {137, K::Picture, 126, 46, 12, 12, {}},
    {117, K::Check, 142, 48, 95, 10, u"DG_OSNAP_INS"},
    {138, K::Picture, 126, 61, 12, 12, {}},
    {118, K::Check, 142, 63, 95, 10, u"DG_OSNAP_PERP"},
    {139, K::Picture, 126, 76, 12, 12, {}},
    {119, K::Check, 142, 78, 95, 10, u"DG_OSNAP_TANG"},
    {140, K::Picture, 126, 91, 12, 12, {}},
    {120, K::Check, 142, 93, 95, 10, u"DG_OSNAP_NEAR"},
    {kDlgOsnapSelAllId, K::Button, 7, 121, 60, 14, u"DG_OSNAP_SELALL"},
    {kDlgOsnapClearId, K::Button, 71, 121, 60, 14, u"DG_OSNAP_CLEAR"},
    {210, K::Label, 138, 123, 52, 10, u"DG_OSNAP_MARKCOL"},
    {kDlgOsnapMarkColorId, K::Swatch, 192, 121, 30, 12, {}},
    {kDlgOsnapMarkColorButtonId, K::Button, 225, 121, 18, 12, u"..."},
    {221, K::Group, 7, 140, 116, 36, u"DG_OSNAP_MARKSIZE"},
    {kDlgOsnapMarkPreviewId, K::Picture, 14, 151, 20, 20, {}},
    {kDlgOsnapMarkSizeId, K::TrackBar, 38, 153, 80, 14, {}},
    {231, K::Group, 127, 140, 116, 36, u"DG_OSNAP_APERSIZE"},
    {kDlgOsnapAperPreviewId, K::Picture, 134, 151, 20, 20, {}},
    {kDlgOsnapAperSizeId, K::TrackBar, 158, 153, 80, 14, {}},
    {kDlgIdOk, K::DefButton, 83, 181, 50, 14, u"DG_OK"},
    {kDlgIdCancel, K::Button, 138, 181, 50, 14, u"DG_CANCEL"},
    {kDlgIdHelp, K::Button, 193, 181, 50, 14, u"DG_HELP"},
});

// The numbers here are unique within this dialog only: 111 is a group box in this table and a mode
// check box in the snap table, so a number means nothing without its template. The two lower
// groups share the width of the upper one, 7 to 117 and 121 to 229, with a gap of 4 between them.
// The absolute and relative radio buttons follow each other directly and lie in the same group,
// which is how they read as one choice.
constexpr auto kPtrackControls = std::to_array<DlgControl>({
    {kDlgPtrackOnId, K::Check, 7, 7, 150, 10, u"DG_PSNAP_ON"},
    {102, K::Group, 7, 21, 222, 86, u"DG_PSNAP_SETS"},
    {103, K::Label, 14, 34, 72, 10, u"DG_PSNAP_ANGLE"},
    {kDlgPtrackStepId, K::Edit, 88, 32, 60, 13, {}},
    {kDlgPtrackExtraOnId, K::Check, 14, 50, 120, 10, u"DG_PSNAP_ADDANG"},
    {kDlgPtrackListId, K::ListBox, 14, 63, 100, 40, {}},
    {kDlgPtrackNewId, K::Button, 120, 63, 50, 14, u"DG_PSNAP_NEW"},
    {kDlgPtrackDeleteId, K::Button, 120, 81, 50, 14, u"DG_PSNAP_DELETE"},
    {111, K::Group, 7, 111, 110, 42, u"DG_PSNAP_MEASURE"},
    {kDlgPtrackAbsId, K::Radio, 14, 123, 98, 10, u"DG_PSNAP_ABS"},
    {kDlgPtrackRelId, K::Radio, 14, 137, 98, 10, u"DG_PSNAP_REL"},
    {114, K::Group, 121, 111, 108, 42, u"DG_PSNAP_DIST"},
    {kDlgPtrackDistId, K::Edit, 128, 122, 94, 13, {}},
    {kDlgPtrackDistOnId, K::Check, 128, 139, 94, 10, u"DG_PSNAP_DISTON"},
    {kDlgIdOk, K::DefButton, 69, 160, 50, 14, u"DG_OK"},
    {kDlgIdCancel, K::Button, 124, 160, 50, 14, u"DG_CANCEL"},
    {kDlgIdHelp, K::Button, 179, 160, 50, 14, u"DG_HELP"},
});

// The boxes 103 and 107 are in the template but hidden: nothing uses them.
constexpr auto kSelControls = std::to_array<DlgControl>({
    {101, K::Group, 7, 7, 186, 120, u"DG_SEL_MODES"},
    {kDlgSelEnableId, K::Check, 14, 19, 174, 10, u"DG_SEL_ENABLE"},
    {kDlgSelPickFirstId, K::Check, 14, 19, 174, 10, u"DG_SEL_PICKFIRST"},
    {kDlgSelUnselectId, K::Check, 14, 19, 174, 10, u"DG_SEL_UNSELECT"},
    {kDlgSelPickAutoId, K::Check, 14, 31, 174, 10, u"DG_SEL_PICKAUTO"},
    {kDlgSelPickDragId, K::Check, 24, 43, 164, 10, u"DG_SEL_PICKDRAG"},
    {kDlgSelPickAddId, K::Check, 14, 55, 174, 10, u"DG_SEL_PICKADD"},
    {kDlgSelCurLayerId, K::Check, 14, 67, 174, 10, u"DG_SEL_CURLAYER"},
    {kDlgSelInnerId, K::Check, 14, 79, 174, 10, u"DG_SEL_INNER"},
    {kDlgSelInnerFilledId, K::Check, 24, 91, 164, 10, u"DG_SEL_INNERF"},
    {kDlgSelImageInnerId, K::Check, 14, 103, 174, 10, u"DG_SEL_IMGINNER"},
    {112, K::Group, 7, 131, 186, 48, u"DG_SEL_ENTS"},
    {118, K::Label, 14, 144, 42, 10, u"DG_SEL_PENSTYLE"},
    {kDlgSelPenModeId, K::ComboList, 58, 142, 128, 60, {}},
    {kDlgSelColorLabelId, K::Label, 14, 162, 60, 10, u"DG_SEL_COLOR"},
    {kDlgSelColorId, K::Swatch, 76, 160, 30, 12, {}},
    {kDlgSelColorButtonId, K::Button, 108, 160, 18, 12, u"..."},
    {kDlgSelColor2Id, K::Swatch, 132, 160, 30, 12, {}},
    {kDlgSelColor2ButtonId, K::Button, 164, 160, 18, 12, u"..."},
    {121, K::Group, 199, 7, 110, 40, u"DG_SEL_BOXSIZE"},
    {kDlgSelBoxPreviewId, K::Picture, 206, 18, 24, 24, {}},
    {kDlgSelBoxSizeId, K::TrackBar, 234, 22, 70, 14, {}},
    {141, K::Group, 199, 51, 110, 40, u"DG_SEL_GRIPSIZE"},
    {kDlgSelGripPreviewId, K::Picture, 206, 62, 24, 24, {}},
    {kDlgSelGripSizeId, K::TrackBar, 234, 66, 70, 14, {}},
    {124, K::Group, 199, 95, 110, 84, u"DG_SEL_GRIPS"},
    {kDlgSelGripsId, K::Check, 206, 107, 98, 10, u"DG_SEL_SHOWGRIPS"},
    {132, K::Label, 206, 121, 98, 10, u"DG_SEL_GRIPCOLOR"},
    {kDlgSelGripColorId, K::Swatch, 206, 133, 30, 12, {}},
    {kDlgSelGripColorButtonId, K::Button, 238, 133, 18, 12, u"..."},
    {kDlgSelGripColor2Id, K::Swatch, 260, 133, 30, 12, {}},
    {kDlgSelGripColor2ButtonId, K::Button, 292, 133, 12, 12, u"..."},
    {151, K::Label, 206, 149, 98, 10, u"DG_SEL_GRIPLIM"},
    {kDlgSelGripLimitId, K::Edit, 206, 161, 40, 13, {}},
    {kDlgIdOk, K::DefButton, 149, 185, 50, 14, u"DG_OK"},
    {kDlgIdCancel, K::Button, 204, 185, 50, 14, u"DG_CANCEL"},
    {kDlgIdHelp, K::Button, 259, 185, 50, 14, u"DG_HELP"},
});

// The two boxes and the zoom label keep the template's own texts in every language.
constexpr auto kMagControls = std::to_array<DlgControl>({
    {kDlgMagShownId, K::Check, 7, 7, 156, 10, u"Display magnifier window"},
    {102, K::Label, 7, 24, 50, 10, u"DG_MAG_W"},
    {kDlgMagWidthId, K::Edit, 60, 22, 50, 13, {}},
    {104, K::Label, 7, 40, 50, 10, u"DG_MAG_H"},
    {kDlgMagHeightId, K::Edit, 60, 38, 50, 13, {}},
    {106, K::Label, 7, 56, 50, 10, u"Zoom"},
    {kDlgMagZoomId, K::ComboList, 60, 54, 50, 50, {}},
    {kDlgMagCentreId, K::Check, 7, 72, 156, 10, u"Display center marker"},
    {kDlgIdOk, K::DefButton, 59, 89, 50, 14, u"DG_OK"},
    {kDlgIdCancel, K::Button, 113, 89, 50, 14, u"DG_CANCEL"},
});

} // namespace

// A const object at namespace scope is private to its source file in C++, and it is the extern
// declaration in the included header that gives these layouts external linkage. Without that
// include the definitions would still compile here, but other files could not link to them. The
// size must follow the table: the right-hand groups end at 124 + 105 = 229 and the buttons at 160
// + 14 = 174, and a margin of 7 gives 236 by 181.
const DlgLayout kDlgGridLayout{kDlgGridTemplate, u"DG_GRID", kDlgHelpGrid, 236, 181, kGridControls};
// The size is written by hand and nothing computes it from the rows. The buttons end at 193 + 50 =
// 243 and 181 + 14 = 195, which with the margin of 7 makes 250 by 202. A sixth mode row would end
// at 118, below the group's edge at 117, so the group would have to grow by 15, everything under
// it move down by 15, and the height here become 217.
const DlgLayout kDlgOsnapLayout{kDlgOsnapTemplate, u"DG_OSNAP", kDlgHelpOsnap, 250, 202, kOsnapControls};
// The size equals the grid dialog's because the outermost edges are the same, 229 across and 174
// down, plus 7. The three buttons also stand at the same places in both tables, so a change to one
// dialog's size does not carry over to the other and has to be made in each.
const DlgLayout kDlgPtrackLayout{kDlgPtrackTemplate, u"DG_PSNAP", kDlgHelpPtrack, 236, 181, kPtrackControls};
// Boxes 102, 103 and 107 have the same rectangle in the table, at 14, 19, so no two of them can be
// visible together without covering each other. The pen style list is given a height of 60 from
// 142 and so reaches 202, across the colour row at 160; such an overlap is expected of a drop-down
// list and is no sign of a misplaced row. The right column ends at 199 + 110 = 309, which with 7
// gives 316.
const DlgLayout kDlgSelLayout{kDlgSelTemplate, u"DG_OPTSEL", kDlgHelpSelection, 316, 206, kSelControls};
// The help topic is 0 and the table has no Help button; the two belong together, so adding the
// button calls for a topic here as well. With only OK and Cancel the row ends at 113 + 50 = 163,
// in line with the check boxes at 7 + 156, and the margin of 7 makes the width 170.
const DlgLayout kDlgMagLayout{kDlgMagTemplate, u"DG_MAGPRM", 0, 170, 110, kMagControls};
