// Block Definition, Insert Block, Select Block and Delete Block on the frame: each shows its block
// in a preview, keeps the place it was left at for the process and fills its name lists with the
// drawing's ordinary blocks, each row carrying the block's serial number.
#include "engine/base/win32/wide_cast.h"
#include "engine/base/yqformat.h"
#include "engine/database/db_block_table.h"
#include "engine/database/db_blockref.h"
#include "engine/database/db_consts.h"
#include "engine/database/db_drawing.h"
#include "engine/dialogs/dlg_block_dialogs.h"
#include "engine/dialogs/dlg_block_layouts.h"
#include "engine/dialogs/dlg_fields.h"
#include "engine/dialogs/win32/dlg_block_preview_win32.h"
#include "engine/dialogs/win32/dlg_frame_win32.h"

#include <windows.h>

#include <string>

namespace {

// Coordinates and lengths are read with at most this many characters: Block Definition's base
// point, Insert Block's fields and angle.
constexpr size_t kCreateBlockChars = 13;
constexpr size_t kInsertBlockChars = 12;
constexpr int kInsertDecimals = 6;

DlgKeptLayout& CreateBlockKept()
{
    // The record is made on the first call and lives until the process ends, so part.kept points
    // at the same object at every opening. Each dialog has a record of its own, which keeps one
    // dialog's layout from overwriting another's.
    static DlgKeptLayout kept;
    return kept;
}

DlgKeptLayout& InsertBlockKept()
{
    static DlgKeptLayout kept;
    return kept;
}

DlgKeptLayout& SelectBlockKept()
{
    static DlgKeptLayout kept;
    return kept;
}

// "%.4f", not trimmed.
std::u16string FourDecimals(double value)
{
    return yqFormatReal(value, 4, false, false, u'f', u'.');
}

// The value starts at 0.0 and the outcome of dlgReadNumber is not looked at, so a field for which
// it stores nothing reads as zero. The caller can't tell that apart from a typed 0.
double BlkReadReal(HWND dialog, int id, size_t chars)
{
    double value = 0.0;
    dlgReadNumber(dlgItemText(dialog, id), chars, value);
    return value;
}

// The combo box's row text.
std::u16string ComboRowText(HWND combo, LRESULT row)
{
    const LRESULT length = SendMessageW(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(row), 0);
    // CB_ERR is -1. Without this test the size below would come to 0 and the message would write
    // into a buffer with no room.
    if (length == CB_ERR)
        return {};
    // The reported length leaves out the terminator that CB_GETLBTEXT also writes, hence the extra
    // element. A row "Door" reports 4, is read into 5 characters and is cut back to 4.
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    SendMessageW(combo, CB_GETLBTEXT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<size_t>(length));
    return yqU(text.c_str());
}

// Rebuilds the list from nothing, so it can be called again after blocks were added, renamed or
// deleted. Emptying the combo also drops its selection, which the caller has to set again.
void FillBlockCombo(HWND combo, const ZvDbBlockTable& table)
{
    SendMessageW(combo, CB_RESETCONTENT, 0, 0);
    for (const ZvDbBlock* b : dlgBlockList(table)) {
        const std::u16string name = b->Name();
        // The index comes from the combo's answer and not from a counter, because a sorted combo
        // may put the row anywhere. CB_ERR and CB_ERRSPACE are both negative, and then there is no
        // row to carry the serial number.
        const LRESULT row = SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(yqW(name.c_str())));
        if (row >= 0)
            SendMessageW(combo, CB_SETITEMDATA, static_cast<WPARAM>(row), static_cast<LPARAM>(b->Serial()));
    }
}

void BlkEnable(HWND dialog, int id, bool on)
{
    EnableWindow(GetDlgItem(dialog, id), on ? TRUE : FALSE);
}

// Block Definition's fields read into the record.
void ReadCreateBlock(HWND dialog, ZvBlockParams& params, const ZvDbBlockTable& table)
{
    params.basePoint.x = BlkReadReal(dialog, kDlgCbXId, kCreateBlockChars);
    params.basePoint.y = BlkReadReal(dialog, kDlgCbYId, kCreateBlockChars);
    const std::u16string description = dlgItemText(dialog, kDlgCbDescriptionId);
    params.description = description.substr(0, kRecordDescriptionMax);
    const std::u16string name = dlgItemText(dialog, kDlgCbNameId);
    params.name = name.substr(0, kRecordNameMax);
    // The lookup uses the name after it was cut to kRecordNameMax, so params.existing and
    // params.name speak of the same block. It also replaces whatever an earlier choice in the list
    // had left in params.existing.
    params.existing = dlgFindBlock(table, params.name);
}

} // namespace

// Runs Block Definition on params, which carries the starting values in and the user's values out.
// Without a shown drawing, or when the frame answers with a negative number, the result is 0.
// Other results pass through as they are, among them kCmdCreateBlockPick, on which the caller
// finds the fields already read into params.
intptr_t dlgShowCreateBlock(CBaseWnd& window, ZvBlockParams& params, ZvDbBlock& previewBlock, int32_t selectionCount)
{
    const ZvDbDrawing* const drawing = window.ShownDrawing();
    if (!drawing)
        return 0;
    const ZvDbBlockTable& table = drawing->Blocks();
    DlgBlockPreview preview;
    DlgWindowPart part;
    part.window = &window;
    part.kept = &CreateBlockKept();
    // The callbacks hold params, previewBlock, preview and table by reference, so these have to
    // stay alive until dlgShowFrame returns. The preview control is created before the first Show.
    part.fill = [&](HWND dialog) {
        preview.Create(dialog, kDlgCbPreviewId, true, false);
        preview.Show(&previewBlock);
        const HWND combo = GetDlgItem(dialog, kDlgCbNameId);
        FillBlockCombo(combo, table);
        if (SendMessageW(combo, CB_GETCOUNT, 0, 0) > 0)
            SendMessageW(combo, CB_SETCURSEL, 0, 0);
        dlgSetItemText(dialog, kDlgCbXId, FourDecimals(params.basePoint.x));
        dlgSetItemText(dialog, kDlgCbYId, FourDecimals(params.basePoint.y));
        dlgSetItemText(dialog, kDlgCbDescriptionId, params.description);
        dlgSetItemText(dialog, kDlgCbCountId, dlgSelectionCountText(selectionCount));
        // The radio buttons are addressed as kDlgCbRetainId plus the mode, so their ids must run
        // on without gaps in the order of the modes. A mode outside the range checks no button.
        if (params.mode >= kBlkEntRetain && params.mode <= kBlkEntDelete)
            CheckRadioButton(dialog, kDlgCbRetainId, kDlgCbDeleteId, kDlgCbRetainId + params.mode);
        // Written last on purpose: selecting row 0 above puts that row's name in the combo's text,
        // and this line replaces it with the name from the record. CB_SETCURSEL sends no
        // CBN_SELCHANGE, so the selection does not touch the description or base point.
        dlgSetItemText(dialog, kDlgCbNameId, params.name);
    };
    part.command = [&](HWND dialog, int id, int code) {
        if (id == kDlgCbNameId && code == CBN_SELCHANGE) {
            const HWND combo = GetDlgItem(dialog, kDlgCbNameId);
            const LRESULT row = SendMessageW(combo, CB_GETCURSEL, 0, 0);
            // The name is taken from the list row and not from the combo's text, because
            // CBN_SELCHANGE arrives before the edit part shows the new choice. dlgItemText would
            // still give the old name here.
            ZvDbBlock* const found = row >= 0 ? dlgFindBlock(table, ComboRowText(combo, row)) : nullptr;
            if (!found)
                return true;
            params.existing = found;
            dlgSetItemText(dialog, kDlgCbDescriptionId, found->Description());
            // Only with nothing selected does the base point follow the chosen block, and then the
            // record, both fields and the preview change together. With objects selected, the base
            // point already entered stays.
            if (selectionCount == 0) {
                params.basePoint = found->BasePoint();
                dlgSetItemText(dialog, kDlgCbXId, FourDecimals(params.basePoint.x));
                dlgSetItemText(dialog, kDlgCbYId, FourDecimals(params.basePoint.y));
                previewBlock.SetBasePoint(params.basePoint);
                preview.Redraw();
            }
            return true;
        }
        if (id >= kDlgCbRetainId && id <= kDlgCbDeleteId && code == BN_CLICKED) {
            // The reverse of the sum used when filling: the button two ids after kDlgCbRetainId
            // gives mode 2.
            params.mode = id - kDlgCbRetainId;
            return true;
        }
        if (id == kDlgCbPickId && code == BN_CLICKED) {
            // The fields are read before the dialog closes, since their controls are gone
            // afterwards. This way out skips dlgCreateBlockAccept, so params may hold values that
            // were not put through it.
            ReadCreateBlock(dialog, params, table);
            EndDialog(dialog, kCmdCreateBlockPick);
            return true;
        }
        return false;
    };
    part.read = [&](HWND dialog) {
        ReadCreateBlock(dialog, params, table);
        return dlgCreateBlockAccept(window, params, selectionCount);
    };
    part.drawItem = [&](const DRAWITEMSTRUCT& item) { return preview.Draw(item); };
    const intptr_t result = dlgShowFrame(kDlgCreateBlockLayout, dlgOwnerOf(window), part);
    preview.Destroy();
    return result < 0 ? 0 : result;
}

// Runs Insert Block on a reference that already belongs to a block, through which the drawing is
// found; without one the result is 0. Choosing a name or switching on uniform scale changes the
// reference at once, and the check boxes write straight into the shared insert choices. A result
// of 0 therefore does not mean that nothing was changed. Position, scale and angle typed by the
// user are taken over in part.read.
intptr_t dlgShowInsertBlock(CBaseWnd& window, ZvDbBlockRef& reference)
{
    if (!reference.Block())
        return 0;
    ZvDbDrawing& drawing = reference.Block()->Drawing();
    ZvDbBlockTable& table = drawing.Blocks();
    const ZvDrwSettings& settings = drawing.settings;
    CmdInsertChoices& choices = cmdInsertChoices();
    DlgBlockPreview preview;

    // A value that is to be given on screen has its field disabled. The Y scale has a second
    // condition: with the scale typed here and uniform scale on, X stays open and Y is closed,
    // because Y then follows X.
    const auto enable = [&](HWND dialog) {
        BlkEnable(dialog, kDlgIbXId, !choices.pointOnScreen);
        BlkEnable(dialog, kDlgIbYId, !choices.pointOnScreen);
        BlkEnable(dialog, kDlgIbAngleId, !choices.angleOnScreen);
        BlkEnable(dialog, kDlgIbScaleXId, !choices.scaleOnScreen);
        BlkEnable(dialog, kDlgIbUniformId, !choices.scaleOnScreen);
        BlkEnable(dialog, kDlgIbScaleYId, !choices.scaleOnScreen && !choices.uniformScale);
    };
    const auto showValues = [&](HWND dialog) {
        dlgSetItemText(dialog, kDlgIbXId, dlgNumberText(reference.Position().x, kInsertDecimals));
        dlgSetItemText(dialog, kDlgIbYId, dlgNumberText(reference.Position().y, kInsertDecimals));
        dlgSetItemText(dialog, kDlgIbScaleXId, dlgNumberText(reference.ScaleX(), kInsertDecimals));
        dlgSetItemText(dialog, kDlgIbScaleYId, dlgNumberText(reference.ScaleY(), kInsertDecimals));
        dlgSetItemText(dialog, kDlgIbAngleId, dlgFieldText(DlgFieldKind::Angle, reference.Angle(), settings));
        CheckDlgButton(dialog, kDlgIbPointOnScreenId, choices.pointOnScreen ? BST_CHECKED : BST_UNCHECKED);
        CheckDlgButton(dialog, kDlgIbScaleOnScreenId, choices.scaleOnScreen ? BST_CHECKED : BST_UNCHECKED);
        CheckDlgButton(dialog, kDlgIbAngleOnScreenId, choices.angleOnScreen ? BST_CHECKED : BST_UNCHECKED);
        CheckDlgButton(dialog, kDlgIbUniformId, choices.uniformScale ? BST_CHECKED : BST_UNCHECKED);
        CheckDlgButton(dialog, kDlgIbExplodeId, choices.explode ? BST_CHECKED : BST_UNCHECKED);
        enable(dialog);
    };
    // Makes the selected row the block of the reference. If no row is selected or its name finds
    // no block, the reference keeps the block it had, and the preview shows that one, so picture
    // and reference agree in either case.
    const auto applyRow = [&](HWND dialog) {
        const HWND combo = GetDlgItem(dialog, kDlgIbNameId);
        const LRESULT row = SendMessageW(combo, CB_GETCURSEL, 0, 0);
        if (ZvDbBlock* found = row >= 0 ? dlgFindBlock(table, ComboRowText(combo, row)) : nullptr)
            dlgChooseInsertBlock(reference, *found);
        preview.Show(reference.RefBlock());
    };
    const auto fillNames = [&](HWND dialog) {
        const HWND combo = GetDlgItem(dialog, kDlgIbNameId);
        FillBlockCombo(combo, table);
        // Row 0 is the fallback when the reference has no block or its name is not found. In an
        // empty combo selecting row 0 fails, CB_GETCURSEL then gives a negative row, and applyRow
        // leaves the reference alone.
        LRESULT row = 0;
        if (const ZvDbBlock* shown = reference.RefBlock()) {
            const std::u16string name = shown->Name();
            row = SendMessageW(combo, CB_FINDSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(yqW(name.c_str())));
            if (row < 0)
                row = 0;
        }
        SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(row), 0);
    };

    DlgWindowPart part;
    part.window = &window;
    part.kept = &InsertBlockKept();
    part.fill = [&](HWND dialog) {
        preview.Create(dialog, kDlgIbPreviewId, true, false);
        fillNames(dialog);
        showValues(dialog);
        // Has to come after fillNames, because it reads the selection made there, and after
        // preview.Create, because it shows a block in the preview.
        applyRow(dialog);
    };
    part.command = [&](HWND dialog, int id, int code) {
        if (id == kDlgIbNameId) {
            if (code == CBN_SELCHANGE)
                applyRow(dialog);
            return true;
        }
        if (code != BN_CLICKED)
            return false;
        switch (id) {
        case kDlgIbBrowseId: {
            // The manager starts on the table's current block, but only if that is one its list
            // can show. Otherwise it gets null and BlocksRun::FillList picks the first row.
            ZvDbBlock* chosen = table.CurrentBlock();
            if (chosen && (!chosen->IsOrdinary() || chosen->IsDeleted()))
                chosen = nullptr;
            dlgBlocksChange(drawing, chosen, [&] {
                // Passing this dialog as the owner makes dlgShowBlocks treat the call as coming
                // from a dialog, which closes its Edit and Insert commands.
                return dlgShowBlocks(window, reinterpret_cast<YqWindowRef>(dialog), drawing, chosen);
            });
            // Tested again because the manager writes through chosen and may have deleted that
            // block or left null.
            if (chosen && chosen->IsOrdinary() && !chosen->IsDeleted())
                dlgChooseInsertBlock(reference, *chosen);
            const DlgFrameFill filling(dialog);
            // Names may have been added, renamed or deleted in the manager, so the list is rebuilt
            // and the values and preview are brought into line with the reference.
            fillNames(dialog);
            showValues(dialog);
            applyRow(dialog);
            return true;
        }
        case kDlgIbPointOnScreenId:
            choices.pointOnScreen = !choices.pointOnScreen;
            break;
        case kDlgIbScaleOnScreenId:
            choices.scaleOnScreen = !choices.scaleOnScreen;
            break;
        case kDlgIbAngleOnScreenId:
            choices.angleOnScreen = !choices.angleOnScreen;
            break;
        case kDlgIbExplodeId:
            choices.explode = !choices.explode;
            break;
        case kDlgIbUniformId:
            choices.uniformScale = !choices.uniformScale;
            if (choices.uniformScale) {
                // Switching uniform scale on carries the X scale over to Y: a reference at 2 by 3
                // becomes 2 by 2, and the closed Y field is rewritten to show it. Switching it off
                // changes no value and only opens the Y field again.
                reference.SetScale(reference.ScaleX());
                dlgSetItemText(dialog, kDlgIbScaleYId, dlgNumberText(reference.ScaleY(), kInsertDecimals));
            }
            break;
        default:
            return false;
        }
        enable(dialog);
        return true;
    };
    part.read = [&](HWND dialog) {
        reference.SetPosition({BlkReadReal(dialog, kDlgIbXId, kInsertBlockChars), BlkReadReal(dialog, kDlgIbYId, kInsertBlockChars)},
                              true);
        const double scaleX = BlkReadReal(dialog, kDlgIbScaleXId, kInsertBlockChars);
        // With uniform scale the Y field is not read at all, and X sets the whole scale.
        if (choices.uniformScale)
            reference.SetScale(scaleX);
        else
            reference.SetScaleXY(scaleX, BlkReadReal(dialog, kDlgIbScaleYId, kInsertBlockChars));
        // An angle that yields no value sets 0.0 and does not stop the dialog from being accepted.
        if (const std::optional<double> angle = dlgFieldRead(DlgFieldKind::Angle, dlgItemText(dialog, kDlgIbAngleId),
                                                            kInsertBlockChars, nullptr, settings))
            reference.SetAngle(*angle);
        else
            reference.SetAngle(0.0);
        return true;
    };
    part.drawItem = [&](const DRAWITEMSTRUCT& item) { return preview.Draw(item); };
    const intptr_t result = dlgShowFrame(kDlgInsertBlockLayout, dlgOwnerOf(window), part);
    preview.Destroy();
    // Anything other than OK, including a negative failure of the frame, comes out as 0.
    return result == kDlgIdOk ? kDlgIdOk : 0;
}

bool dlgShowSelectBlock(CBaseWnd& window, YqWindowRef owner, ZvDbDrawing& drawing, ZvDbBlock*& block)
{
    // The choice is held in a copy and written to the caller's pointer only after OK, so leaving
    // the dialog in another way keeps the caller's block.
    ZvDbBlock* chosen = block;
    DlgBlockPreview preview;
    const auto chooseRow = [&](HWND dialog) {
        const HWND list = GetDlgItem(dialog, kDlgSbListId);
        const LRESULT row = SendMessageW(list, LB_GETCURSEL, 0, 0);
        if (row < 0)
            return;
        const auto serial = static_cast<int32_t>(SendMessageW(list, LB_GETITEMDATA, static_cast<WPARAM>(row), 0));
        // Serial 0 marks the blank row and means no block, which is a valid choice here and sets
        // the caller's pointer to null on OK.
        chosen = serial == 0 ? nullptr : dlgBlockBySerial(drawing.Blocks(), serial);
        preview.Show(chosen);
    };
    DlgWindowPart part;
    part.window = &window;
    part.kept = &SelectBlockKept();
    part.fill = [&](HWND dialog) {
        preview.Create(dialog, kDlgSbPreviewId, true, false);
        const HWND list = GetDlgItem(dialog, kDlgSbListId);
        SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L" "));
        // Index 0 is right because the blank row is the first one added to the list.
        SendMessageW(list, LB_SETITEMDATA, 0, 0);
        // With no block given, the blank row is selected. With one given, the selection stays
        // LB_ERR until its row turns up. If it never does, no row is selected and the preview is
        // empty, but chosen still holds the given block, and OK returns it unchanged.
        LRESULT selected = block ? LB_ERR : 0;
        for (const ZvDbBlock* b : dlgBlockList(drawing.Blocks())) {
            const std::u16string name = b->Name();
            const LRESULT row = SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(yqW(name.c_str())));
            SendMessageW(list, LB_SETITEMDATA, static_cast<WPARAM>(row), static_cast<LPARAM>(b->Serial()));
            if (b == block)
                selected = row;
        }
        if (selected >= 0)
            SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(selected), 0);
        preview.Show(selected >= 0 ? block : nullptr);
    };
    part.command = [&](HWND dialog, int id, int code) {
        if (id != kDlgSbListId)
            return false;
        if (code == LBN_SELCHANGE)
            chooseRow(dialog);
        else if (code == LBN_DBLCLK) {
            // The row is read again so that chosen matches the row that was double-clicked before
            // the dialog ends as if by OK.
            chooseRow(dialog);
            EndDialog(dialog, kDlgIdOk);
        }
        return true;
    };
    part.drawItem = [&](const DRAWITEMSTRUCT& item) { return preview.Draw(item); };
    // A handle that no longer names a window is not used as owner; the owner belonging to the
    // frame window takes its place.
    const HWND ownerWindow = IsWindow(reinterpret_cast<HWND>(owner)) ? reinterpret_cast<HWND>(owner) : dlgOwnerOf(window);
    const intptr_t result = dlgShowFrame(kDlgSelectBlockLayout, ownerWindow, part);
    preview.Destroy();
    if (result != kDlgIdOk)
        return false;
    block = chosen;
    return true;
}
