// The layout tables of the print and raster export dialogs.
#include "engine/dialogs/dlg_print_layouts.h"

#include <array>

namespace {

using K = DlgKind;

// Each row gives a control's identifier, kind, left, top, width, height and text key. Positions
// are written out by hand, so moving one control moves no other: the two columns span 7 to 147 and
// 153 to 293, leaving a margin of 7 in the width of 300. Rows with an empty key name no text here;
// among them are the device values and the edit boxes, whose contents depend on the printer and
// the parameters. The area list's height of 70 reaches past its group because it includes the
// opened list.
constexpr auto kPrintControls = std::to_array<DlgControl>({
    {101, K::Group, 7, 4, 286, 82, u"DG_PRN_DEVICE"},
    {102, K::Label, 14, 17, 62, 9, u"DG_PRN_NAME"},
    {kDlgPrnNameId, K::Label, 78, 17, 144, 9, {}},
    {104, K::Label, 14, 29, 62, 9, u"DG_PRN_RES"},
    {kDlgPrnResId, K::Label, 78, 29, 144, 9, {}},
    {106, K::Label, 14, 41, 62, 9, u"DG_PRN_PAPERSIZE"},
    {kDlgPrnPaperId, K::Label, 78, 41, 144, 9, {}},
    {108, K::Label, 14, 53, 62, 9, u"DG_PRN_PRINTABLE"},
    {kDlgPrnPrintableId, K::Label, 78, 53, 144, 9, {}},
    {110, K::Label, 14, 65, 62, 9, u"DG_PRN_MARGINS"},
    {kDlgPrnMarginsId, K::Label, 78, 65, 144, 9, {}},
    {kDlgPrnChangeId, K::Button, 226, 15, 60, 14, u"DG_PRN_CHANGE"},
    {kDlgPrnRasterId, K::Button, 226, 33, 60, 14, u"DG_PRN_RASTER"},
    {120, K::Group, 7, 90, 140, 50, u"DG_PRN_AREA"},
    {kDlgPrnAreaId, K::ComboList, 14, 104, 78, 70, {}},
    {kDlgPrnPickId, K::Button, 98, 103, 42, 14, u"DG_PRN_PICK"},
    {141, K::Group, 153, 90, 140, 50, u"DG_PRN_SCALE"},
    {142, K::Label, 160, 104, 56, 9, u"DG_PRN_SCALE2"},
    {kDlgPrnScalePaperId, K::Edit, 217, 102, 30, 13, {}},
    {kDlgPrnColonId, K::Label, 249, 104, 5, 9, {}},
    {kDlgPrnScaleDrawingId, K::Edit, 256, 102, 30, 13, {}},
    {kDlgPrnFitId, K::Check, 160, 118, 126, 10, u"DG_PRN_SCALEFIT"},
    {kDlgPrnLineweightsId, K::Check, 160, 128, 126, 10, u"DG_PRN_SCALELW"},
    {151, K::Group, 7, 144, 140, 62, u"DG_PRN_OFFSET"},
    {kDlgPrnCentreId, K::Check, 14, 156, 126, 10, u"DG_PRN_CENTER"},
    {kDlgPrnXLabelId, K::Label, 14, 172, 12, 9, {}},
    {kDlgPrnOffsetXId, K::Edit, 28, 170, 60, 13, {}},
    {kDlgPrnMmXId, K::Label, 92, 172, 30, 9, u"DG_PRN_MM"},
    {kDlgPrnYLabelId, K::Label, 14, 188, 12, 9, {}},
    {kDlgPrnOffsetYId, K::Edit, 28, 186, 60, 13, {}},
    {kDlgPrnMmYId, K::Label, 92, 188, 30, 9, u"DG_PRN_MM"},
    {161, K::Label, 153, 150, 90, 9, u"DG_PRN_NCOPIES"},
    {kDlgPrnCopiesId, K::Edit, 250, 148, 36, 13, {}},
    {kDlgPrnBlackId, K::Check, 153, 166, 140, 10, u"DG_PRN_NOCOLOR"},
    {kDlgPrnPreviewId, K::Button, 7, 214, 62, 14, u"DG_PRN_PREVIEW"},
    {kDlgIdOk, K::DefButton, 125, 214, 54, 14, u"DG_OK"},
    {kDlgIdCancel, K::Button, 183, 214, 54, 14, u"DG_CANCEL"},
    {kDlgIdHelp, K::Button, 241, 214, 52, 14, u"DG_HELP"},
});

// The file option, name box and browse button start at 17 or further right, indented under the
// raster option at 7. The browse button ends at 173 + 20 = 193, in line with Cancel at 141 + 52.
constexpr auto kPrintRasterControls = std::to_array<DlgControl>({
    {kDlgPrrOnId, K::Check, 7, 7, 186, 10, u"DG_PRR_ON"},
    {kDlgPrrFileId, K::Check, 17, 22, 176, 10, u"DG_PRR_FILE"},
    {kDlgPrrNameId, K::Edit, 17, 36, 152, 13, {}},
    {kDlgPrrBrowseId, K::Button, 173, 36, 20, 13, {}},
    {kDlgIdOk, K::DefButton, 85, 58, 52, 14, u"DG_OK"},
    {kDlgIdCancel, K::Button, 141, 58, 52, 14, u"DG_CANCEL"},
});

// The three radio buttons are alternatives for the exported area, and the pick button sits on the
// row of the window choice. Labels beside edit boxes start 2 lower than the box, as with 9 against
// 7 and 90 against 88, so their texts line up.
constexpr auto kRasterControls = std::to_array<DlgControl>({
    {101, K::Label, 7, 9, 42, 9, u"DG_BMP_FILE"},
    {kDlgBmpFileId, K::Edit, 50, 7, 140, 13, {}},
    {kDlgBmpBrowseId, K::Button, 193, 7, 20, 13, {}},
    {104, K::Group, 7, 26, 206, 56, u"DG_BMP_AREA"},
    {kDlgBmpExtentsId, K::Radio, 14, 38, 110, 10, u"DG_BMP_ALL"},
    {kDlgBmpDisplayId, K::Radio, 14, 51, 110, 10, u"DG_BMP_DISP"},
    {kDlgBmpWindowId, K::Radio, 14, 64, 110, 10, u"DG_BMP_WIN"},
    {kDlgBmpPickId, K::Button, 146, 62, 60, 14, u"DG_BMP_PICK"},
    {124, K::Label, 7, 90, 80, 9, u"DG_BMP_RES"},
    {kDlgBmpResId, K::Edit, 90, 88, 60, 13, {}},
    {kDlgBmpSizeId, K::Label, 7, 107, 206, 9, {}},
    {kDlgIdOk, K::DefButton, 51, 126, 50, 14, u"DG_OK"},
    {kDlgIdCancel, K::Button, 107, 126, 50, 14, u"DG_CANCEL"},
    {kDlgIdHelp, K::Button, 163, 126, 50, 14, u"DG_HELP"},
});

} // namespace

// The width and height must cover the table's furthest controls: the bottom buttons end at 214 +
// 14 = 228, within 234. A row added below them needs a larger height here too.
const DlgLayout kDlgPrintLayout{kDlgPrintTemplate, u"DG_PRINT", kDlgPrintHelp, 300, 234, kPrintControls};
// The help number is 0 and the table has no Help button, unlike the other two dialogs.
const DlgLayout kDlgPrintRasterLayout{kDlgPrintRasterTemplate, u"DG_PRNRASTER", 0, 200, 79, kPrintRasterControls};
const DlgLayout kDlgRasterLayout{kDlgRasterTemplate, u"DG_BMPEXPORT", kDlgRasterHelp, 220, 147, kRasterControls};
