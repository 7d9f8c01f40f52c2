// The layout tables of the Dimension Styles manager and its pages.
#include "engine/dialogs/dlg_dimstyle_layouts.h"

#include "engine/dialogs/dlg_dimstyle_pages.h"
#include "engine/dialogs/dlg_dimstyles.h"

#include <array>

namespace {

using K = DlgKind;

// Each entry gives a control's identifier, kind, left, top, width, height and caption key, the key
// left empty where the table supplies no text. The manager stands in two columns, 7 to 137 and 144
// to 346, with buttons 5 apart: New ends at 7 + 40 = 47 and Delete starts at 52. A combo's height
// is no guide to free space: the one at 20 reaches 20 + 80 = 100 although the preview starts at
// 36.
constexpr auto kDimStylesControls = std::to_array<DlgControl>({
    {kDlgDsListId, K::ListBox, 7, 7, 130, 150, {}},
    {105, K::Label, 144, 7, 100, 9, u"DG_DS_CURRENT"},
    {kDlgDsCurrentId, K::Label, 246, 7, 100, 9, {}},
    {kDlgDsKindId, K::ComboList, 144, 20, 120, 80, {}},
    {kDlgDsPreviewId, K::Picture, 144, 36, 202, 121, {}},
    {kDlgDsNewId, K::Button, 7, 162, 40, 14, u"DG_NEW"},
    {kDlgDsDeleteId, K::Button, 52, 162, 40, 14, u"DG_DELETE"},
    {kDlgDsRenameId, K::Button, 97, 162, 40, 14, u"DG_RENAME"},
    {kDlgDsSetCurrentId, K::Button, 7, 180, 130, 14, u"DG_DS_SETCUR"},
    {kDlgDsGeometryId, K::Button, 144, 162, 64, 14, u"DG_DS_CAPGEOM"},
    {kDlgDsTextId, K::Button, 213, 162, 64, 14, u"DG_DS_CAPTEXT"},
    {kDlgDsUnitsId, K::Button, 282, 162, 64, 14, u"DG_DS_CAPUNIT"},
    {kDlgIdOk, K::DefButton, 186, 180, 50, 14, u"DG_OK"},
    {kDlgIdCancel, K::Button, 241, 180, 50, 14, u"DG_CANCEL"},
    {kDlgIdHelp, K::Button, 296, 180, 50, 14, u"DG_HELP"},
});

// Labels and group boxes carry plain numbers, while the controls with values to fill or read have
// named identifiers from the header; a new entry needs a number not yet used in its table. A label
// sits 2 lower than its field so that their middles agree: 18 + 9 / 2 and 16 + 13 / 2 are both
// 22.5. The three arrow combos get shorter going down, 70, 50 and 35, which keeps their bottoms at
// 186, 181 and 181, inside the page's height of 208.
constexpr auto kGeometryControls = std::to_array<DlgControl>({
    {211, K::Group, 7, 4, 216, 46, u"DG_DS_EXT"},
    {216, K::Label, 14, 18, 110, 9, u"DG_DS_EXTEXT"},
    {kDlgDgBeyondId, K::Edit, 140, 16, 76, 13, {}},
    {218, K::Label, 14, 33, 110, 9, u"DG_DS_EXTOFF"},
    {kDlgDgOffsetId, K::Edit, 140, 31, 76, 13, {}},
    {231, K::Group, 7, 54, 216, 46, u"DG_DS_CMARK"},
    {232, K::Label, 14, 68, 110, 9, u"DG_DS_CMARKTYPE"},
    {kDlgDgCentreTypeId, K::ComboList, 140, 66, 76, 60, {}},
    {234, K::Label, 14, 83, 110, 9, u"DG_DS_CMARKSIZE"},
    {kDlgDgCentreSizeId, K::Edit, 140, 81, 76, 13, {}},
    {241, K::Group, 7, 104, 216, 78, u"DG_DS_ARROW"},
    {242, K::Label, 14, 118, 60, 9, u"DG_DS_ARR1"},
    {kDlgDgArrow1Id, K::ComboList, 80, 116, 136, 70, {}},
    {244, K::Label, 14, 133, 60, 9, u"DG_DS_ARR2"},
    {kDlgDgArrow2Id, K::ComboList, 80, 131, 136, 50, {}},
    {246, K::Label, 14, 148, 60, 9, u"DG_DS_ARRLEADER"},
    {kDlgDgLeaderId, K::ComboList, 80, 146, 136, 35, {}},
    {248, K::Label, 14, 165, 60, 9, u"DG_DS_ARRSIZE"},
    {kDlgDgArrowSizeId, K::Edit, 80, 163, 60, 13, {}},
    {kDlgIdOk, K::DefButton, 118, 188, 50, 14, u"DG_OK"},
    {kDlgIdCancel, K::Button, 173, 188, 50, 14, u"DG_CANCEL"},
});

// The groups end at 66 and 132 and the buttons at 152, 6 short of the page's height of 158. Adding
// a row means moving everything below it and raising that height in the layout at the end as well.
constexpr auto kTextControls = std::to_array<DlgControl>({
    {301, K::Group, 7, 4, 216, 62, u"DG_DS_TEXT"},
    {302, K::Label, 14, 18, 70, 9, u"DG_DS_TSTYLE"},
    {kDlgDtStyleId, K::ComboList, 90, 16, 126, 60, {}},
    {306, K::Label, 14, 34, 70, 9, u"DG_DS_TH"},
    {kDlgDtHeightId, K::Edit, 90, 32, 60, 13, {}},
    {kDlgDtFrameId, K::Check, 14, 50, 200, 10, u"DG_DS_TRECT"},
    {311, K::Group, 7, 70, 216, 62, u"DG_DS_TPLACE"},
    {312, K::Label, 14, 84, 70, 9, u"DG_DS_TVERT"},
    {kDlgDtVerticalId, K::ComboList, 90, 82, 126, 40, {}},
    {314, K::Label, 14, 100, 70, 9, u"DG_DS_TALIGN"},
    {kDlgDtAlignId, K::ComboList, 90, 98, 126, 30, {}},
    {316, K::Label, 14, 116, 74, 9, u"DG_DS_TOFF"},
    {kDlgDtOffsetId, K::Edit, 90, 114, 60, 13, {}},
    {kDlgIdOk, K::DefButton, 118, 138, 50, 14, u"DG_OK"},
    {kDlgIdCancel, K::Button, 173, 138, 50, 14, u"DG_CANCEL"},
});

// The linear group spans 7 to 157 and the angular one 163 to 313. The overall scale stands below
// the angular group and outside both, since it belongs to neither kind of unit. The two
// zero-suppression checks share one caption key, so only their identifiers tell them apart.
constexpr auto kUnitsControls = std::to_array<DlgControl>({
    {401, K::Group, 7, 4, 150, 150, u"DG_DS_LUNIT"},
    {402, K::Label, 14, 18, 60, 9, u"DG_DS_LUFMT"},
    {kDlgDuLinearId, K::ComboList, 76, 16, 74, 80, {}},
    {404, K::Label, 14, 34, 60, 9, u"DG_DS_LUPREC"},
    {kDlgDuLinearPrecId, K::ComboList, 76, 32, 74, 80, {}},
    {406, K::Label, 14, 50, 60, 9, u"DG_DS_LUDEC"},
    {kDlgDuSeparatorId, K::ComboList, 76, 48, 74, 50, {}},
    {408, K::Label, 14, 66, 60, 9, u"DG_DS_ROUND"},
    {kDlgDuRoundId, K::Edit, 76, 64, 74, 13, {}},
    {410, K::Label, 14, 82, 60, 9, u"DG_DS_PREFIX"},
    {kDlgDuPrefixId, K::Edit, 76, 80, 74, 13, {}},
    {412, K::Label, 14, 98, 60, 9, u"DG_DS_SUFFIX"},
    {kDlgDuSuffixId, K::Edit, 76, 96, 74, 13, {}},
    {414, K::Label, 14, 114, 60, 9, u"DG_DS_MSCALE"},
    {kDlgDuMeasureId, K::Edit, 76, 112, 74, 13, {}},
    {kDlgDuLinearZerosId, K::Check, 14, 132, 136, 10, u"DG_DS_SUPZERO"},
    {421, K::Group, 163, 4, 150, 70, u"DG_DS_AUNITS"},
    {422, K::Label, 170, 18, 60, 9, u"DG_DS_AUFMT"},
    {kDlgDuAngularId, K::ComboList, 232, 16, 74, 60, {}},
    {424, K::Label, 170, 34, 60, 9, u"DG_DS_AUPREC"},
    {kDlgDuAngularPrecId, K::ComboList, 232, 32, 74, 42, {}},
    {kDlgDuAngularZerosId, K::Check, 170, 54, 136, 10, u"DG_DS_SUPZERO"},
    {451, K::Label, 163, 84, 150, 9, u"DG_DS_SCALE"},
    {kDlgDuOverallId, K::Edit, 163, 96, 74, 13, {}},
    {kDlgIdOk, K::DefButton, 208, 160, 50, 14, u"DG_OK"},
    {kDlgIdCancel, K::Button, 263, 160, 50, 14, u"DG_CANCEL"},
});

} // namespace

// A layout takes the template number, title key, help topic, width, height and control table. The
// size is not worked out from the table: 353 by 201 is the furthest right edge, 346, and the
// lowest bottom, 194, plus a margin of 7.
const DlgLayout kDlgDimStylesLayout{kDlgDimStylesTemplate, u"DG_DIMSTYLE", kDlgDimStylesHelp, 353, 201,
                                    kDimStylesControls};
// The pages pass 0 for the help topic and have no Help button, unlike the manager. Their title
// keys are the same ones that caption the manager's buttons, so a changed text shows in both
// places.
const DlgLayout kDlgDimGeometryLayout{kDlgDimGeometryTemplate, u"DG_DS_CAPGEOM", 0, 230, 208, kGeometryControls};
const DlgLayout kDlgDimTextLayout{kDlgDimTextTemplate, u"DG_DS_CAPTEXT", 0, 230, 158, kTextControls};
const DlgLayout kDlgDimUnitsLayout{kDlgDimUnitsTemplate, u"DG_DS_CAPUNIT", 0, 320, 180, kUnitsControls};
