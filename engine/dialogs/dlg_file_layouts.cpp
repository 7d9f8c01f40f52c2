// The layout tables of the Recent Files List and Plugins dialogs.
#include "engine/dialogs/dlg_file_layouts.h"

#include <array>

namespace {

using K = DlgKind;

// Each row gives identifier, kind, left, top, width, height and text key. The list fills the left
// column up to 137 and the rest starts at 143; each caption at 143 shares its top with the value
// label at 205, so both must move together.
constexpr auto kRecentControls = std::to_array<DlgControl>({
    {kDlgMruListId, K::ListBox, 7, 7, 130, 164, {}},
    {102, K::Group, 143, 4, 180, 112, u"MRU_DG_PREVIEW"},
    {kDlgMruPreviewId, K::Picture, 150, 16, 166, 94, {}},
    {kDlgMruNameId, K::Edit, 143, 120, 180, 13, {}},
    {105, K::Label, 143, 138, 60, 9, u"MRU_DG_SIZE"},
    {kDlgMruSizeId, K::Label, 205, 138, 118, 9, {}},
    {107, K::Label, 143, 150, 60, 9, u"MRU_DG_DATE"},
    {kDlgMruModifiedId, K::Label, 205, 150, 118, 9, {}},
    {109, K::Label, 143, 162, 60, 9, u"MRU_DG_DATE2"},
    {kDlgMruOpenedId, K::Label, 205, 162, 118, 9, {}},
    {kDlgIdOk, K::DefButton, 215, 177, 52, 14, u"DG_OK"},
    {kDlgIdCancel, K::Button, 271, 177, 52, 14, u"DG_CANCEL"},
});

// Captions at 14 and values at 80 go down in steps of 13, from 123 to 188. The last pair ends at
// 197, inside the group that ends at 111 + 94 = 205, so another pair needs a taller group, lower
// buttons and a larger layout height.
constexpr auto kPluginsControls = std::to_array<DlgControl>({
    {kDlgPlgListId, K::ListView, 7, 7, 346, 100, {}},
    {110, K::Group, 7, 111, 346, 94, u"DG_PLG_DETAILS"},
    {111, K::Label, 14, 123, 64, 9, u"DG_PLG_FILENAME"},
    {kDlgPlgFileId, K::Label, 80, 123, 266, 9, {}},
    {113, K::Label, 14, 136, 64, 9, u"DG_PLG_VER"},
    {kDlgPlgVersionId, K::Label, 80, 136, 266, 9, {}},
    {115, K::Label, 14, 149, 64, 9, u"DG_PLG_TIME"},
    {kDlgPlgTimeId, K::Label, 80, 149, 266, 9, {}},
    {117, K::Label, 14, 162, 64, 9, u"DG_PLG_DESC"},
    {kDlgPlgDescId, K::Label, 80, 162, 266, 9, {}},
    {119, K::Label, 14, 175, 64, 9, u"DG_PLG_AUTHOR"},
    {kDlgPlgAuthorId, K::Label, 80, 175, 266, 9, {}},
    {121, K::Label, 14, 188, 64, 9, u"DG_PLG_COPYRIGHT"},
    {kDlgPlgCopyrightId, K::Label, 80, 188, 266, 9, {}},
    {kDlgPlgEnableId, K::Button, 7, 211, 84, 14, u"DG_PLG_ENABLE"},
    {kDlgPlgOptionsId, K::Button, 97, 211, 84, 14, u"DG_PLG_OPTIONS"},
});

} // namespace

// The size follows from the table: Cancel ends at 271 + 52 = 323 and 177 + 14 = 191, which leaves
// 7 to the right and below.
const DlgLayout kDlgRecentLayout{kDlgRecentTemplate, u"MRU_DG_TITLE", 0, 330, 198, kRecentControls};
const DlgLayout kDlgPluginsLayout{kDlgPluginsTemplate, u"DG_PLUGINS", 0, 360, 232, kPluginsControls};
