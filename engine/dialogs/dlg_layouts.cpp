// The layout tables of the value and question dialogs, and the list of every layout.
#include "engine/dialogs/dlg_layouts.h"

#include "engine/dialogs/dlg_aids_layouts.h"
#include "engine/dialogs/dlg_block_layouts.h"
#include "engine/dialogs/dlg_color.h"
#include "engine/dialogs/dlg_crect_bitmap.h"
#include "engine/dialogs/dlg_crects.h"
#include "engine/dialogs/dlg_dimstyle_layouts.h"
#include "engine/dialogs/dlg_drawing_params.h"
#include "engine/dialogs/dlg_file_layouts.h"
#include "engine/dialogs/dlg_hatch.h"
#include "engine/dialogs/dlg_hatch_styles.h"
#include "engine/dialogs/dlg_image_dialogs.h"
#include "engine/dialogs/dlg_image_manager.h"
#include "engine/dialogs/dlg_layers.h"
#include "engine/dialogs/dlg_layout_manager.h"
#include "engine/dialogs/dlg_linetypes.h"
#include "engine/dialogs/dlg_options.h"
#include "engine/dialogs/dlg_page.h"
#include "engine/dialogs/dlg_params_layouts.h"
#include "engine/dialogs/dlg_print_layouts.h"
#include "engine/dialogs/dlg_style_layouts.h"
#include "engine/dialogs/dlg_xrefs.h"

#include <array>

namespace {

using K = DlgKind;

// Entries read id, kind, x, y, width, height, text key. Prompt and edit have no key, so their text
// is not set by this table. The outer controls keep 7 units from the edge of the 200 by 62 layout:
// 143 + 50 + 7 = 200 and 41 + 14 + 7 = 62. Moving or resizing one means checking the size given in
// kDlgInputLayout.
constexpr auto kInputControls = std::to_array<DlgControl>({
    {kDlgInputPromptId, K::Label, 7, 7, 186, 10, {}},
    {kDlgInputEditId, K::Edit, 7, 20, 186, 14, {}},
    {kDlgIdOk, K::DefButton, 89, 41, 50, 14, u"DG_OK"},
    {kDlgIdCancel, K::Button, 143, 41, 50, 14, u"DG_CANCEL"},
});

// The edit is the only control, with 4 units around it: 4 + 112 + 4 = 120 wide and 4 + 14 + 4 = 22
// high. There is no OK or Cancel button here, so ending the dialog cannot rely on one.
constexpr auto kValueControls = std::to_array<DlgControl>({
    {kDlgValueEditId, K::Edit, 4, 4, 112, 14, {}},
});

// The buttons have their own ids, 902 to 905, in the order yes, yes to all, no, no to all, instead
// of the usual OK and Cancel ids. Code that reads the answer depends on these numbers. Each button
// starts 58 units after the one before, 53 for its width and 5 for the gap, and the last ends at
// 234, 7 short of the width of 241.
constexpr auto kYesNoAllControls = std::to_array<DlgControl>({
    {kDlgYesNoAllPromptId, K::Label, 7, 7, 227, 28, {}},
    {902, K::DefButton, 7, 42, 53, 14, u"DG_YES"},
    {903, K::Button, 65, 42, 53, 14, u"DG_YESTOALL"},
    {904, K::Button, 123, 42, 53, 14, u"DG_NO"},
    {905, K::Button, 181, 42, 53, 14, u"DG_NOTOALL"},
});

// Fixed labels and the group use plain numbers as ids, while the controls with values have named
// ones; the two sets share one number range, so a new id must not repeat either. Each label sits 2
// units below the top of its edit, as 34 against 32, to line up with the typed text. The rows are
// 16 apart and the last edit ends at 64 + 13 = 77, inside the group that ends at 21 + 62 = 83.
constexpr auto kKbMoveControls = std::to_array<DlgControl>({
    {kDlgKbMoveEnableId, K::Check, 7, 7, 150, 10, u"DG_KBM_ENABLE"},
    {102, K::Group, 7, 21, 150, 62, u"DG_KBM_STEP"},
    {103, K::Label, 14, 34, 60, 10, u"DG_KBM_DIST"},
    {kDlgKbMoveDistId, K::Edit, 78, 32, 72, 13, {}},
    {105, K::Label, 14, 50, 60, 10, u"DG_KBM_ANGLE"},
    {kDlgKbMoveAngleId, K::Edit, 78, 48, 72, 13, {}},
    {107, K::Label, 14, 66, 60, 10, u"DG_KBM_SCALE"},
    {kDlgKbMoveScaleId, K::Edit, 78, 64, 72, 13, {}},
    {kDlgIdOk, K::DefButton, 7, 90, 46, 14, u"DG_OK"},
    {kDlgIdCancel, K::Button, 59, 90, 46, 14, u"DG_CANCEL"},
    {kDlgIdHelp, K::Button, 111, 90, 46, 14, u"DG_HELP"},
});

// The two groups hold the position and the three parameters, with rows 15 units apart. The first
// group ends at 4 + 44 = 48 and the second starts at 52, so a further row in the position group
// would mean moving everything under it and raising the height of 139 in kDlgRPlanVertexLayout.
constexpr auto kRPlanVertexControls = std::to_array<DlgControl>({
    {101, K::Group, 7, 4, 170, 44, u"DG_RPVER_POS"},
    {102, K::Label, 14, 17, 70, 10, u"DG_RPVER_X"},
    {kDlgRPlanXId, K::Edit, 90, 15, 80, 13, {}},
    {104, K::Label, 14, 32, 70, 10, u"DG_RPVER_Y"},
    {kDlgRPlanYId, K::Edit, 90, 30, 80, 13, {}},
    {106, K::Group, 7, 52, 170, 60, u"DG_RPVER_PARAMS"},
    {107, K::Label, 14, 65, 70, 10, u"DG_RPVER_R"},
    {kDlgRPlanRadiusId, K::Edit, 90, 63, 80, 13, {}},
    {109, K::Label, 14, 80, 70, 10, u"DG_RPVER_L1"},
    {kDlgRPlanLength1Id, K::Edit, 90, 78, 80, 13, {}},
    {111, K::Label, 14, 95, 70, 10, u"DG_RPVER_L2"},
    {kDlgRPlanLength2Id, K::Edit, 90, 93, 80, 13, {}},
    {kDlgIdOk, K::DefButton, 73, 118, 50, 14, u"DG_OK"},
    {kDlgIdCancel, K::Button, 127, 118, 50, 14, u"DG_CANCEL"},
});

// The edit takes several lines and fills the layout down to y 123, with the buttons starting 6
// units lower. Its right edge, 7 + 246 = 253, is also that of Cancel, 203 + 50.
constexpr auto kTextEntryControls = std::to_array<DlgControl>({
    {kDlgTextEntryEditId, K::EditLines, 7, 7, 246, 116, {}},
    {kDlgIdOk, K::DefButton, 149, 129, 50, 14, u"DG_OK"},
    {kDlgIdCancel, K::Button, 203, 129, 50, 14, u"DG_CANCEL"},
});

// The X and Y labels have no language key: their text is the same in every language.
constexpr auto kInputCoordsControls = std::to_array<DlgControl>({
    {101, K::Label, 7, 9, 80, 10, u"DG_COORD_SYSTEM"},
    {kDlgCoordsModeId, K::ComboList, 90, 7, 145, 80, {}},
    {kDlgCoordsCartId, K::Group, 7, 26, 100, 54, u"DG_COORD_CART"},
    {-1, K::Label, 14, 42, 12, 10, u"X:"},
    {kDlgCoordsXId, K::Edit, 30, 40, 70, 13, {}},
    {-1, K::Label, 14, 60, 12, 10, u"Y:"},
    {kDlgCoordsYId, K::Edit, 30, 58, 70, 13, {}},
    {kDlgCoordsPolarId, K::Group, 113, 26, 122, 54, u"DG_COORD_POLAR"},
    {kDlgCoordsAngleLabelId, K::Label, 118, 42, 38, 10, u"DG_COORD_ANGLE"},
    {kDlgCoordsAngleId, K::Edit, 158, 40, 70, 13, {}},
    {kDlgCoordsDistLabelId, K::Label, 118, 60, 38, 10, u"DG_COORD_DIST"},
    {kDlgCoordsDistId, K::Edit, 158, 58, 70, 13, {}},
    {kDlgCoordsBaseId, K::Label, 7, 90, 228, 10, {}},
    {kDlgIdOk, K::DefButton, 77, 128, 50, 14, u"DG_OK"},
    {kDlgIdCancel, K::Button, 131, 128, 50, 14, u"DG_CANCEL"},
    {kDlgIdHelp, K::Button, 185, 128, 50, 14, u"DG_HELP"},
});

// The X and Y labels share their text keys with the vertex dialog above, so a changed translation
// shows in both. The button kDlgEmuFirstId lies inside the start group, ending at 47 + 14 = 61
// where the group ends at 66.
constexpr auto kEmuParamsControls = std::to_array<DlgControl>({
    {101, K::Group, 7, 4, 170, 62, u"DG_EMU_START"},
    {107, K::Label, 14, 17, 20, 10, u"DG_RPVER_X"},
    {kDlgEmuXId, K::Edit, 40, 15, 130, 13, {}},
    {108, K::Label, 14, 32, 20, 10, u"DG_RPVER_Y"},
    {kDlgEmuYId, K::Edit, 40, 30, 130, 13, {}},
    {kDlgEmuFirstId, K::Button, 40, 47, 130, 14, u"DG_EMU_ENT1"},
    {105, K::Label, 14, 74, 40, 10, u"DG_EMU_SPEED"},
    {kDlgEmuSpeedId, K::Edit, 60, 72, 110, 13, {}},
    {kDlgIdOk, K::DefButton, 73, 94, 50, 14, u"DG_OK"},
    {kDlgIdCancel, K::Button, 127, 94, 50, 14, u"DG_CANCEL"},
});

// The combo heights of 60 reach past the controls under them: 18 + 60 = 78, while the next label
// is at 36. Such a height counts the opened list, as in Win32 dialog templates, and the closed box
// takes just one line. Reducing it to the visible line would leave no room for the list.
constexpr auto kTspControls = std::to_array<DlgControl>({
    {101, K::Label, 7, 7, 186, 10, u"DG_TSP_LAYER"},
    {kDlgTspLayersId, K::ComboList, 7, 18, 186, 60, {}},
    {kDlgTspCountId, K::Label, 7, 36, 186, 10, {}},
    {112, K::Label, 7, 54, 186, 10, u"DG_TSP_LAYER2"},
    {kDlgTspPatternsId, K::ComboList, 7, 65, 186, 60, {}},
    {kDlgIdOk, K::DefButton, 33, 108, 50, 14, u"DG_OK"},
    {kDlgIdCancel, K::Button, 88, 108, 50, 14, u"DG_CANCEL"},
    {kDlgIdHelp, K::Button, 143, 108, 50, 14, u"DG_HELP"},
});

} // namespace

// Each layout gives template number, title key, help number, width, height and controls. An empty
// title means this table supplies none. The help number is 0 exactly for the layouts here whose
// controls have no Help button, so adding such a button calls for a help number too.
const DlgLayout kDlgInputLayout{kDlgInputTemplate, {}, 0, 200, 62, kInputControls};
const DlgLayout kDlgValueLayout{kDlgValueTemplate, {}, 0, 120, 22, kValueControls};
const DlgLayout kDlgYesNoAllLayout{kDlgYesNoAllTemplate, {}, 0, 241, 63, kYesNoAllControls};
const DlgLayout kDlgKbMoveLayout{kDlgKbMoveTemplate, u"DG_KBMOVE", kDlgHelpKbMove, 164, 111, kKbMoveControls};
const DlgLayout kDlgRPlanVertexLayout{kDlgRPlanVertexTemplate, u"DG_INPUTRPVER", 0, 184, 139, kRPlanVertexControls};
const DlgLayout kDlgTextEntryLayout{kDlgTextEntryTemplate, {}, 0, 260, 150, kTextEntryControls};
// The height leaves 8 units under the buttons, 128 + 14 + 8 = 150, and the width 7 beside Help,
// 185 + 50 + 7 = 242.
const DlgLayout kDlgInputCoordsLayout{kDlgInputCoordsTemplate, u"DG_INPCOORD", kDlgHelpInputCoords, 242, 150,
                                      kInputCoordsControls};
const DlgLayout kDlgTspLayout{kDlgTspTemplate, u"DG_TSP", kDlgHelpTsp, 200, 129, kTspControls};
const DlgLayout kDlgEmuParamsLayout{kDlgEmuParamsTemplate, u"DG_EMULPRM", 0, 184, 115, kEmuParamsControls};

// Shares its name with the function that opens the Layouts Manager, whose header is included here;
// the empty parameter list tells the two overloads apart. A new dialog's layout is found through
// this list only once it is named in it, which also needs its header included above.
std::span<const DlgLayout* const> dlgLayouts()
{
    // The array is static because the returned span does not own it and must stay valid after the
    // call. It holds only addresses and reads no layout, so it does not depend on the order in
    // which the files' layout objects are initialised.
    static const auto all = std::to_array<const DlgLayout*>(
        {&kDlgInputLayout, &kDlgValueLayout, &kDlgYesNoAllLayout, &kDlgKbMoveLayout, &kDlgRPlanVertexLayout,
         &kDlgTextEntryLayout, &kDlgInputCoordsLayout, &kDlgColorLayout,
         &kDlgPrintLayout, &kDlgPrintRasterLayout, &kDlgRasterLayout, &kDlgRecentLayout, &kDlgPluginsLayout,
         &kDlgEmuParamsLayout, &kDlgSelectFontLayout, &kDlgTextStylesLayout, &kDlgSelTextStyleLayout,
         &kDlgPointStylesLayout, &kDlgPointTypeLayout, &kDlgCreateBlockLayout, &kDlgInsertBlockLayout,
         &kDlgBlocksLayout, &kDlgBlockFileLayout, &kDlgDeleteBlockLayout, &kDlgSelectBlockLayout,
         &kDlgHatchLayout, &kDlgSelectPatternLayout, &kDlgLinetypesLayout, &kDlgLoadLtLayout, &kDlgSelLtLayout,
         &kDlgLayersLayout, &kDlgLayoutsLayout, &kDlgPageLayout, &kDlgHatchStylesLayout, &kDlgDimStylesLayout,
         &kDlgDimGeometryLayout, &kDlgDimTextLayout, &kDlgDimUnitsLayout, &kDlgGridLayout, &kDlgOsnapLayout,
         &kDlgPtrackLayout, &kDlgSelLayout, &kDlgMagLayout, &kDlgPolygonLayout, &kDlgSpiralLayout,
         &kDlgMarkerLayout, &kDlgMeshLayout, &kDlgTspLayout, &kDlgDprLayout, &kDlgOptLayout,
         &kDlgCRectBitmapLayout, &kDlgDivideLayout, &kDlgEditCRectLayout, &kDlgCRectsLayout,
         &kDlgImagesLayout, &kDlgInsertImageLayout, &kDlgImagePosLayout, &kDlgImageResLayout,
         &kDlgXrefsLayout});
    return all;
}
