// The layout tables of the font, text style and point style dialogs.
#include "engine/dialogs/dlg_style_layouts.h"

#include "engine/dialogs/dlg_fontlist.h"
#include "engine/dialogs/dlg_resize.h"
#include "engine/dialogs/dlg_styles.h"

#include <array>

namespace {

using K = DlgKind;

// Describes five dialogs as constant data. Each control table gives ids, kinds, positions, sizes
// and text keys; the anchor tables say which controls follow a change of the window's size; the
// layout objects at the end tie a template, a title key and a size to these tables. The three
// resizable dialogs also point to a resize record with their minimum size. Both managers share one
// anchor table, which works because they use the same control ids.
constexpr auto kSelectFontControls = std::to_array<DlgControl>({
    {kDlgSelectFontGridId, K::Label, 4, 4, 358, 262, {}},
    {kDlgSelectFontSeparateId, K::Check, 4, 274, 200, 10, u"DG_SF_SEPARATE"},
    {kDlgIdGridOk, K::DefButton, 200, 288, 50, 14, u"DG_OK"},
    {kDlgIdCancel, K::Button, 254, 288, 50, 14, u"DG_CANCEL"},
    {kDlgIdHelp, K::Button, 308, 288, 50, 14, u"DG_HELP"},
});
// The grid takes up all the growth and the check box keeps its distance from the bottom edge. OK,
// Cancel and Help have no entry because the button row places them separately.
constexpr auto kSelectFontAnchors = std::to_array<DlgAnchor>({
    {kDlgSelectFontGridId, kDlgGrowWidth | kDlgGrowHeight},
    {kDlgSelectFontSeparateId, kDlgFollowBottom},
});
// The resize record only views the anchors, so the array must live as long as it does; at
// namespace scope it does.
const DlgResize kSelectFontResize{{299, 299}, kSelectFontAnchors};

// The managers: the tool buttons and the current line above the grid, the preview below it.
constexpr auto kTextStylesControls = std::to_array<DlgControl>({
    {kDlgStyNewId, K::Button, 4, 4, 64, 14, u"DG_TS_TT_NEW"},
    {kDlgStyDeleteId, K::Button, 70, 4, 64, 14, u"DG_TS_TT_DELETE"},
    {kDlgStyCurrentId, K::Button, 136, 4, 50, 14, u"DG_TS_TT_CURRENT"},
    {kDlgStyCurrentLineId, K::Label, 192, 7, 204, 10, {}},
    {kDlgStyGridId, K::Label, 4, 22, 392, 146, {}},
    {kDlgStyPreviewGroupId, K::Group, 4, 172, 392, 62, u"DG_TS_PREVIEW"},
    {kDlgStyPreviewTextId, K::Edit, 10, 184, 90, 13, {}},
    {kDlgStyUpdateId, K::Button, 10, 202, 50, 14, u"DG_TS_BTNPREVIEW"},
    {kDlgStyPreviewId, K::Picture, 106, 182, 284, 46, {}},
    {kDlgIdGridOk, K::DefButton, 238, 240, 50, 14, u"DG_OK"},
    {kDlgIdCancel, K::Button, 292, 240, 50, 14, u"DG_CANCEL"},
    {kDlgIdHelp, K::Button, 346, 240, 50, 14, u"DG_HELP"},
});
// The controls shared with the text styles manager keep their ids and places. The Point Type
// button is the addition: it ends at 184 + 50 = 234, leaving the same gap of 4 before OK at 238 as
// between the other buttons.
constexpr auto kPointStylesControls = std::to_array<DlgControl>({
    {kDlgStyNewId, K::Button, 4, 4, 64, 14, u"DG_PS_TT_NEW"},
    {kDlgStyDeleteId, K::Button, 70, 4, 64, 14, u"DG_PS_TT_DELETE"},
    {kDlgStyCurrentId, K::Button, 136, 4, 50, 14, u"DG_PS_TT_CURRENT"},
    {kDlgStyCurrentLineId, K::Label, 192, 7, 204, 10, {}},
    {kDlgStyGridId, K::Label, 4, 22, 392, 146, {}},
    {kDlgStyPreviewGroupId, K::Group, 4, 172, 392, 62, {}},
    {kDlgStyPreviewTextId, K::Edit, 10, 184, 90, 13, {}},
    {kDlgStyUpdateId, K::Button, 10, 202, 50, 14, {}},
    {kDlgStyPreviewId, K::Picture, 106, 182, 284, 46, {}},
    {kDlgStyPointTypeId, K::Button, 184, 240, 50, 14, {}},
    {kDlgIdGridOk, K::DefButton, 238, 240, 50, 14, u"DG_OK"},
    {kDlgIdCancel, K::Button, 292, 240, 50, 14, u"DG_CANCEL"},
    {kDlgIdHelp, K::Button, 346, 240, 50, 14, u"DG_HELP"},
});
// The Point Type button of the point styles manager last: the text styles manager has the others.
constexpr auto kManagerAnchors = std::to_array<DlgAnchor>({
    {kDlgStyCurrentLineId, kDlgGrowWidth},
    {kDlgStyGridId, kDlgGrowWidth | kDlgGrowHeight},
    {kDlgStyPreviewGroupId, kDlgGrowWidth | kDlgFollowBottom},
    {kDlgStyPreviewTextId, kDlgFollowBottom},
    {kDlgStyUpdateId, kDlgFollowBottom},
    {kDlgStyPreviewId, kDlgGrowWidth | kDlgFollowBottom},
    {kDlgStyPointTypeId, kDlgFollowBottom | kDlgFollowRight},
});
// Takes the first six of the seven anchors, leaving out the Point Type button that this dialog
// lacks. An anchor added at the end of the table would be dropped here instead, and the button's
// would come in, so new entries belong before the last.
const DlgResize kTextStylesResize{{399, 299}, std::span(kManagerAnchors).first(kManagerAnchors.size() - 1)};
// Uses the whole table, so the Point Type button moves with the right and bottom edges.
const DlgResize kPointStylesResize{{399, 299}, kManagerAnchors};

// No anchors go with this table, as the dialog has a fixed size. The group's bare 103 falls
// between the list's 102 and the preview's 104.
constexpr auto kSelTextStyleControls = std::to_array<DlgControl>({
    {kDlgStsListId, K::ListPlain, 7, 7, 110, 122, {}},
    {103, K::Group, 124, 4, 130, 125, u"DG_STS_PREVIEW"},
    {kDlgStsPreviewId, K::Picture, 130, 16, 118, 107, {}},
    {kDlgIdOk, K::DefButton, 96, 136, 50, 14, u"DG_OK"},
    {kDlgIdCancel, K::Button, 150, 136, 50, 14, u"DG_CANCEL"},
    {kDlgIdHelp, K::Button, 204, 136, 50, 14, u"DG_HELP"},
});

// The bare ids 101, 103 and 109 belong to labels and a group and fill the gaps between the named
// constants of the header. Together they use 101 to 113 without a break, so a further control
// needs an id outside that range.
constexpr auto kPointTypeControls = std::to_array<DlgControl>({
    {101, K::Label, 7, 7, 120, 10, u"DG_SPT_POINT"},
    {kDlgSptSymbolId, K::ComboList, 7, 19, 120, 80, {}},
    {103, K::Group, 7, 37, 120, 64, u"DG_SPT_OPTIONS"},
    {kDlgSptCircleId, K::Check, 14, 49, 100, 10, u"DG_SPT_CIRCLE"},
    {kDlgSptSquareId, K::Check, 14, 61, 100, 10, u"DG_SPT_SQUARE"},
    {kDlgSptRhombId, K::Check, 14, 73, 100, 10, u"DG_SPT_RHOMB"},
    {kDlgSptFilledId, K::Check, 14, 85, 100, 10, u"DG_SPT_FILLED"},
    {109, K::Label, 7, 108, 50, 10, u"DG_SPT_SIZE"},
    {kDlgSptSizeId, K::Edit, 60, 106, 67, 13, {}},
    {kDlgSptUnitId, K::ComboList, 7, 123, 120, 40, {}},
    {kDlgSptPreviewGroupId, K::Group, 134, 4, 100, 135, {}},
    {kDlgSptPreviewId, K::Picture, 140, 16, 88, 117, {}},
    {kDlgIdOk, K::DefButton, 76, 145, 50, 14, u"DG_OK"},
    {kDlgIdCancel, K::Button, 130, 145, 50, 14, u"DG_CANCEL"},
    {kDlgIdHelp, K::Button, 184, 145, 50, 14, u"DG_HELP"},
});

} // namespace

// A const object at namespace scope has internal linkage by default; the extern declarations in
// the included header are what let other sources link to these layouts.
const DlgLayout kDlgSelectFontLayout{kDlgSelectFontTemplate, u"DG_SELFONT", 24, 366, 306, kSelectFontControls,
                                     &kSelectFontResize};
// The size follows from the controls: the grid ends at 4 + 392 = 396 and the buttons at 240 + 14 =
// 254, which leaves a margin of 4 within 400 by 258.
const DlgLayout kDlgTextStylesLayout{kDlgTextStylesTemplate, u"DG_TEXTSTYLES", 11, 400, 258, kTextStylesControls,
                                     &kTextStylesResize};
// Without a resize pointer the layout stays fixed. The last button ends at 254 and 150, which
// leaves a margin of 7 on the right and at the bottom.
const DlgLayout kDlgSelTextStyleLayout{kDlgSelTextStyleTemplate, u"DG_SELTSTYLE", 16, 261, 157, kSelTextStyleControls};
const DlgLayout kDlgPointStylesLayout{kDlgPointStylesTemplate, u"DG_PNTSTYLES", 12, 400, 258, kPointStylesControls,
                                      &kPointStylesResize};
// The same margin of 7 applies here: Help ends at 184 + 50 = 234 and 145 + 14 = 159.
const DlgLayout kDlgPointTypeLayout{kDlgPointTypeTemplate, u"DG_SELPTYPE", 17, 241, 166, kPointTypeControls};
