// The layout tables of the block dialogs.
#include "engine/dialogs/dlg_block_layouts.h"

#include <array>

namespace {

using K = DlgKind;

// Describes six block dialogs as constant data, one table of controls for each and one DlgLayout
// tying that table to its template number, title key, help number and size. A control row gives
// identifier, kind, left, top, width, height and text key, with {} where the table supplies no
// text. Identifiers with a name come from the header and bare numbers mark fixed labels and
// groups, so an identifier has to be unique only within its own table. The value -1 is shared by
// several "X:" and "Y:" labels and therefore cannot pick out one of them.
constexpr auto kCreateBlockControls = std::to_array<DlgControl>({
    {151, K::Label, 7, 9, 36, 10, u"DG_BLK_NAME"},
    {kDlgCbNameId, K::ComboEdit, 45, 7, 160, 100, {}},
    {kDlgCbPreviewId, K::Picture, 213, 4, 80, 58, {}},
    {152, K::Group, 7, 24, 200, 40, u"DG_BLK_BASEPNT"},
    {kDlgCbPickId, K::Button, 14, 39, 52, 14, u"DG_BLK_PICKBASE"},
    {-1, K::Label, 72, 41, 10, 10, u"X:"},
    {kDlgCbXId, K::Edit, 82, 39, 52, 13, {}},
    {-1, K::Label, 140, 41, 10, 10, u"Y:"},
    {kDlgCbYId, K::Edit, 150, 39, 52, 13, {}},
    {153, K::Group, 7, 68, 286, 40, u"DG_BLK_OBJECTS"},
    {kDlgCbRetainId, K::Radio, 14, 80, 80, 10, u"DG_BLK_RETAIN"},
    {kDlgCbConvertId, K::Radio, 100, 80, 95, 10, u"DG_BLK_CONVERT"},
    {kDlgCbDeleteId, K::Radio, 200, 80, 88, 10, u"DG_BLK_DELETE"},
    {kDlgCbCountId, K::Label, 14, 93, 274, 10, {}},
    {155, K::Label, 7, 113, 100, 10, u"DG_BLK_DESCR"},
    {kDlgCbDescriptionId, K::EditLines, 7, 124, 286, 36, {}},
    {kDlgIdOk, K::DefButton, 133, 166, 50, 14, u"DG_OK"},
    {kDlgIdCancel, K::Button, 188, 166, 50, 14, u"DG_CANCEL"},
    {kDlgIdHelp, K::Button, 243, 166, 50, 14, u"DG_HELP"},
});

// The three groups are 82 wide and start 86 apart, at 7, 93 and 179, and what they hold moves with
// them: the on-screen checks stand at 14, 100 and 186. Moving one group means moving its rows by
// the same amount. The preview starts at 266, past the third group's right edge at 261.
constexpr auto kInsertBlockControls = std::to_array<DlgControl>({
    {136, K::Label, 7, 9, 36, 10, u"DG_INS_NAME"},
    {kDlgIbNameId, K::ComboSorted, 45, 7, 150, 100, {}},
    {kDlgIbBrowseId, K::Button, 200, 6, 60, 14, u"DG_INS_BROWSE"},
    {kDlgIbPreviewId, K::Picture, 266, 4, 87, 98, {}},
    {137, K::Group, 7, 26, 82, 76, u"DG_INS_INSPNT"},
    {kDlgIbPointOnScreenId, K::Check, 14, 38, 72, 10, u"DG_INS_ONSCR"},
    {-1, K::Label, 14, 54, 10, 10, u"X:"},
    {kDlgIbXId, K::Edit, 26, 52, 58, 13, {}},
    {-1, K::Label, 14, 70, 10, 10, u"Y:"},
    {kDlgIbYId, K::Edit, 26, 68, 58, 13, {}},
    {138, K::Group, 93, 26, 82, 76, u"DG_INS_SCALE"},
    {kDlgIbScaleOnScreenId, K::Check, 100, 38, 72, 10, u"DG_INS_ONSCR"},
    {-1, K::Label, 100, 54, 10, 10, u"X:"},
    {kDlgIbScaleXId, K::Edit, 112, 52, 58, 13, {}},
    {-1, K::Label, 100, 70, 10, 10, u"Y:"},
    {kDlgIbScaleYId, K::Edit, 112, 68, 58, 13, {}},
    {kDlgIbUniformId, K::Check, 100, 86, 72, 10, u"DG_INS_UNISCALE"},
    {139, K::Group, 179, 26, 82, 76, u"DG_INS_ROT"},
    {kDlgIbAngleOnScreenId, K::Check, 186, 38, 72, 10, u"DG_INS_ONSCR"},
    {140, K::Label, 186, 54, 60, 10, u"DG_INS_ANGLE"},
    {kDlgIbAngleId, K::Edit, 186, 66, 68, 13, {}},
    {kDlgIbExplodeId, K::Check, 7, 108, 80, 10, u"DG_INS_EXPLODE"},
    {kDlgIdOk, K::DefButton, 193, 122, 50, 14, u"DG_OK"},
    {kDlgIdCancel, K::Button, 248, 122, 50, 14, u"DG_CANCEL"},
    {kDlgIdHelp, K::Button, 303, 122, 50, 14, u"DG_HELP"},
});

// The Insert button measures 2 by 2 and lies within the comment box's area (150 to 373 across, 134
// to 166 down), so it is no part of the button row at 172. Close is the default button under an
// identifier of its own, and the table has neither kDlgIdOk nor kDlgIdCancel.
constexpr auto kBlocksControls = std::to_array<DlgControl>({
    {101, K::Label, 7, 5, 120, 10, u"DG_BLKS_NAME2"},
    {kDlgBmListId, K::ListBox, 7, 16, 136, 150, {}},
    {108, K::Group, 150, 5, 223, 100, u"DG_BLKS_VIEW"},
    {kDlgBmPreviewId, K::Picture, 157, 16, 209, 72, {}},
    {kDlgBmShowBaseId, K::Check, 157, 91, 150, 10, u"DG_BLKS_SHOWBASE"},
    {104, K::Label, 150, 110, 60, 10, u"DG_BLKS_NREFS"},
    {kDlgBmRefsId, K::Label, 212, 110, 40, 10, {}},
    {106, K::Label, 262, 110, 50, 10, u"DG_BLKS_NENTS"},
    {kDlgBmEntsId, K::Label, 314, 110, 50, 10, {}},
    {kDlgBmCommentLabelId, K::Label, 150, 123, 100, 10, u"DG_BLKS_COMMENT"},
    {kDlgBmCommentId, K::EditLines, 150, 134, 223, 32, {}},
    {kDlgBmRenameId, K::Button, 7, 172, 50, 14, u"DG_BLKS_RENAME"},
    {kDlgBmEditId, K::Button, 61, 172, 50, 14, u"DG_BLKS_EDIT"},
    {kDlgBmAddId, K::Button, 115, 172, 80, 14, u"DG_BLKS_ADD"},
    {kDlgBmDeleteId, K::Button, 199, 172, 50, 14, u"DG_DELETE"},
    {kDlgBmInsertId, K::Button, 199, 156, 2, 2, u"DG_BLKS_INSERT"},
    {kDlgBmCloseId, K::DefButton, 269, 172, 50, 14, u"DG_CLOSE"},
    {kDlgIdHelp, K::Button, 323, 172, 50, 14, u"DG_HELP"},
});

// The two check buttons span 149 to 293, exactly the width of the preview above them. The count
// and row labels start without text because their content depends on the file's rows.
constexpr auto kBlockFileControls = std::to_array<DlgControl>({
    {kDlgBfListId, K::ListBox, 7, 7, 136, 130, {}},
    {kDlgBfPreviewId, K::Picture, 149, 7, 144, 130, {}},
    {101, K::Label, 7, 143, 40, 10, u"DG_BLF_NSEL"},
    {kDlgBfCountId, K::Label, 49, 143, 30, 10, {}},
    {kDlgBfRowId, K::Label, 85, 143, 55, 10, {}},
    {kDlgBfAllId, K::Button, 149, 141, 70, 14, u"DG_BLF_SELALL"},
    {kDlgBfNoneId, K::Button, 223, 141, 70, 14, u"DG_BLF_UNSELALL"},
    {kDlgIdOk, K::DefButton, 188, 160, 50, 14, u"DG_OK"},
    {kDlgIdCancel, K::Button, 243, 160, 50, 14, u"DG_CANCEL"},
});

// The name has a label of its own below the question, so the question's text needs no place for
// it. The button reading Delete carries kDlgIdOk, so code must test for that identifier.
constexpr auto kDeleteBlockControls = std::to_array<DlgControl>({
    {101, K::Label, 7, 7, 206, 10, u"DG_BLKS_ASKDELETE"},
    {kDlgDbNameId, K::Label, 7, 19, 206, 10, {}},
    {kDlgDbUnusedId, K::Check, 7, 35, 206, 10, u"DG_BLKS_DELUNUSED"},
    {kDlgIdOk, K::DefButton, 109, 54, 50, 14, u"DG_DELETE"},
    {kDlgIdCancel, K::Button, 163, 54, 50, 14, u"DG_CANCEL"},
});

// List and group both end at 119 (7 + 112 and 4 + 115), and the picture keeps 6 units from the
// group's sides.
constexpr auto kSelectBlockControls = std::to_array<DlgControl>({
    {kDlgSbListId, K::ListPlain, 7, 7, 120, 112, {}},
    {103, K::Group, 133, 4, 120, 115, u"DG_SBL_PREVIEW"},
    {kDlgSbPreviewId, K::Picture, 139, 15, 108, 98, {}},
    {kDlgIdOk, K::DefButton, 93, 125, 50, 14, u"DG_OK"},
    {kDlgIdCancel, K::Button, 148, 125, 50, 14, u"DG_CANCEL"},
    {kDlgIdHelp, K::Button, 203, 125, 50, 14, u"DG_HELP"},
});

} // namespace

// The size follows from the table: the rightmost controls end at 293 and the buttons at 180, which
// leaves margins of 7 and 6 in 300 by 186. The layouts below keep the same margins, so a control
// moved outwards needs a larger size here.
const DlgLayout kDlgCreateBlockLayout{kDlgCreateBlockTemplate, u"DG_CREBLOCK", kDlgHelpCreateBlock, 300, 186,
                                      kCreateBlockControls};
const DlgLayout kDlgInsertBlockLayout{kDlgInsertBlockTemplate, u"DG_INSBLOCK", kDlgHelpInsertBlock, 360, 142,
                                      kInsertBlockControls};
// The empty title key means that this table supplies no caption.
const DlgLayout kDlgBlocksLayout{kDlgBlocksTemplate, {}, kDlgHelpBlocks, 380, 192, kBlocksControls};
// Neither a title key nor a help number is given; the 0 goes with a table that has no Help button.
const DlgLayout kDlgBlockFileLayout{kDlgBlockFileTemplate, {}, 0, 300, 180, kBlockFileControls};
const DlgLayout kDlgDeleteBlockLayout{kDlgDeleteBlockTemplate, u"DG_DELBLOCK", 0, 220, 74, kDeleteBlockControls};
const DlgLayout kDlgSelectBlockLayout{kDlgSelectBlockTemplate, u"DG_SELBLOCK", kDlgHelpSelectBlock, 260, 145,
                                      kSelectBlockControls};
