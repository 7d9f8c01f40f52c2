// The Add Text Object, Add WinText Object and Add Arc Text Object dialogs on Win32, built in
// memory: one procedure for the three, each with its table of fields, "Specify on-screen" boxes
// and lists. The fields show the prototype's form; OK applies the form back (a refused string
// keeps the dialog open with a message); the Alignment and Style lists change the prototype at once.
#include "engine/base/win32/wide_cast.h"
#include "engine/base/yqanswer.h"
#include "engine/base/yqlang.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_format.h"
#include "engine/database/db_textstyle.h"
#include "engine/dialogs/dlg_text.h"
#include "engine/dialogs/win32/dlg_frame_win32.h"
#include "engine/dialogs/win32/dlg_template_win32.h"
#include "engine/entities/ent_arctext.h"
#include "engine/entities/ent_text.h"
#include "engine/entities/ent_textwin.h"
#include "engine/window/wnd_oneshot.h"
#include "engine/window/wnd_state.h"

#include <windows.h>

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace {

// Lets the user fill in a text, window text or arc text object through one modal dialog. The entry
// functions at the end each set one of the three object pointers in a DlgTextRun on their own
// stack; RunTextDialog adds the drawing, its settings and its styles, and the procedure finds the
// run again through DWLP_USER. Typed values reach the object at OK, by way of ReadForm,
// dlgTextBadSize and dlgTextApply. The two lists and the on-screen boxes write to the object and
// the caller's record as soon as they change, and Cancel does not put those back.
enum class DlgTextKind { Text, Win, Arc };

// One numbering serves the three dialogs, so the same helpers can address them. Layout gives 101,
// 103, 105, 107, 109, 111, 115 and 118 to captions and the group box, so a new identifier must
// avoid those too.
constexpr WORD kDlgTxString = 102;
constexpr WORD kDlgTxHeight = 104;
constexpr WORD kDlgTxWidth = 106;
constexpr WORD kDlgTxOblique = 108; // the radius in the arc text dialog
constexpr WORD kDlgTxRotation = 110;
constexpr WORD kDlgTxX = 112;
constexpr WORD kDlgTxY = 113;
constexpr WORD kDlgTxZ = 114;
constexpr WORD kDlgTxStyle = 116;
constexpr WORD kDlgTxStyles = 117;
constexpr WORD kDlgTxAlign = 119;
// Upside down in the text dialog, clockwise in the arc text dialog; the window text dialog has no
// such box.
constexpr WORD kDlgTxFlag1 = 120;
// Backward in the text dialog, but the on-screen box of the centre in the arc text dialog.
constexpr WORD kDlgTxFlag2 = 121;
// The on-screen box of the position for text and window text, of the radius for arc text.
constexpr WORD kDlgTxPick122 = 122;
constexpr WORD kDlgTxPick123 = 123;
constexpr WORD kDlgTxPick124 = 124;
// Characters, without the terminator: dlgControlText makes room for 17 units when asked for 16.
constexpr int kDlgTxNumberMax = 16;
// The help identifiers of the text and window text dialogs, and of the arc text dialog.
constexpr int32_t kDlgTxHelpText = 25;
constexpr int32_t kDlgTxHelpArc = 26;

// A "Specify on-screen" box, the edits it disables and its place in the record's boxes.
struct DlgPickBox {
    WORD box;
    // Unused places hold 0, which EnableFields skips, so 0 cannot stand for a real edit here.
    std::array<WORD, 3> edits;
    // An index into DlgTextRun::onScreen, used without a bounds check: the record's array must be
    // long enough for each slot in the table.
    size_t slot;
};
constexpr std::array<DlgPickBox, 3> kDlgTextPicks{{
    {kDlgTxPick122, {kDlgTxX, kDlgTxY, kDlgTxZ}, kTextPickPosition},
    {kDlgTxPick124, {kDlgTxHeight, 0, 0}, kTextPickHeight},
    {kDlgTxPick123, {kDlgTxRotation, 0, 0}, kTextPickRotation},
}};
constexpr std::array<DlgPickBox, 4> kDlgArcTextPicks{{
    {kDlgTxFlag2, {kDlgTxX, kDlgTxY, kDlgTxZ}, kArcTextPickCentre},
    {kDlgTxPick122, {kDlgTxOblique, 0, 0}, kArcTextPickRadius},
    {kDlgTxPick123, {kDlgTxRotation, 0, 0}, kArcTextPickAngle},
    {kDlgTxPick124, {kDlgTxHeight, 0, 0}, kArcTextPickHeight},
}};

// What the procedure works on: the prototype of one of the three kinds and the record's boxes.
struct DlgTextRun {
    // Must agree with the pointer that is set: the kind chooses tables, rows and captions, while
    // the pointers choose which object is read and written.
    DlgTextKind kind = DlgTextKind::Text;
    ZvDbText* text = nullptr;
    ZvDbTextWin* win = nullptr;
    // The fallback of Entity, Align and Style, which dereference it untested when text and win are
    // both null.
    ZvDbArcText* arc = nullptr;
    ZvDrwSettings settings;
    // A view of the caller's record, not a copy: a box clicked here is already changed there,
    // whichever way the dialog ends.
    std::span<bool> onScreen;
    // In the order of the Style list's rows, row 0 being styles[0]; TakeStyle relies on this.
    // Refill the list whenever this vector changes.
    std::vector<ZvDbTextStyle*> styles;
    CBaseWnd* window = nullptr;
    // Stays null when the object belongs to no drawing; OpenTextStyles then does nothing.
    ZvDbDrawing* drawing = nullptr;

    ZvDbEntity& Entity() const
    {
        if (text)
            return *text;
        if (win)
            return *win;
        return *arc;
    }
    std::span<const DlgPickBox> Picks() const
    {
        if (kind == DlgTextKind::Arc)
            return kDlgArcTextPicks;
        return kDlgTextPicks;
    }
    std::span<const DlgAlignItem> Aligns() const
    {
        if (kind == DlgTextKind::Arc)
            return kDlgArcTextAlignments;
        // Window text offers the leading part of the text table, so the order of that table
        // matters: an entry put among the first kDlgTextWinAlignCount appears in both dialogs.
        if (kind == DlgTextKind::Win)
            return std::span(kDlgTextAlignments).first(kDlgTextWinAlignCount);
        return kDlgTextAlignments;
    }
    int32_t Align() const
    {
        if (text)
            return text->Align();
        if (win)
            return win->Align();
        return arc->Align();
    }
    ZvDbTextStyle* Style() const
    {
        if (text)
            return text->Style();
        if (win)
            return win->Style();
        return arc->Style();
    }
};

// Kept for the life of the process, one for each kind, and empty until that dialog first gets a
// WM_MOVE with its run attached.
std::optional<POINT> dlgTextPlace;
std::optional<POINT> dlgTextWinPlace;
std::optional<POINT> dlgArcTextPlace;

std::optional<POINT>& PlaceOf(DlgTextKind kind)
{
    if (kind == DlgTextKind::Win)
        return dlgTextWinPlace;
    if (kind == DlgTextKind::Arc)
        return dlgArcTextPlace;
    return dlgTextPlace;
}

void Check(HWND dialog, WORD id, bool on)
{
    CheckDlgButton(dialog, id, on ? BST_CHECKED : BST_UNCHECKED);
}

bool Checked(HWND dialog, WORD id)
{
    return IsDlgButtonChecked(dialog, id) == BST_CHECKED;
}

// Each on-screen box enables the edits of the value it leaves to the mouse; then the alignment's
// own rule (aligned text takes its height from the two points, fit text its width factor).
void EnableFields(HWND dialog, const DlgTextRun& run)
{
    // A ticked position box, for example, greys X, Y and Z together. This pass sets each edit both
    // ways, so the alignment's rule has to come after it or it would be overwritten.
    for (const DlgPickBox& pick : run.Picks())
        for (const WORD edit : pick.edits)
            if (edit)
                EnableWindow(GetDlgItem(dialog, edit), !run.onScreen[pick.slot]);
    if (run.kind != DlgTextKind::Text)
        return;
    // No box governs the width factor, so it is switched both ways here; the height below is only
    // switched off, since the loop has already set it from its box.
    EnableWindow(GetDlgItem(dialog, kDlgTxWidth), run.Align() != kTextAlignFit);
    if (run.Align() == kTextAlignAligned)
        EnableWindow(GetDlgItem(dialog, kDlgTxHeight), FALSE);
}

void ShowForm(HWND dialog, const DlgTextRun& run)
{
    DlgTextForm form;
    // The overload is chosen by the pointer that is set; the form then carries ready text for the
    // edits.
    if (run.text)
        form = dlgTextFormOf(*run.text, run.settings);
    else if (run.win)
        form = dlgTextFormOf(*run.win, run.settings);
    else
        form = dlgTextFormOf(*run.arc, run.settings);
    dlgSetItemText(dialog, kDlgTxString, form.text);
    dlgSetItemText(dialog, kDlgTxX, form.x);
    dlgSetItemText(dialog, kDlgTxY, form.y);
    dlgSetItemText(dialog, kDlgTxZ, form.z);
    dlgSetItemText(dialog, kDlgTxHeight, form.height);
    dlgSetItemText(dialog, kDlgTxWidth, form.widthScale);
    dlgSetItemText(dialog, kDlgTxRotation, form.rotation);
    if (run.kind == DlgTextKind::Text) {
        dlgSetItemText(dialog, kDlgTxOblique, form.oblique);
        Check(dialog, kDlgTxFlag1, form.upsideDown);
        Check(dialog, kDlgTxFlag2, form.backward);
    } else if (run.kind == DlgTextKind::Arc) {
        // The radius goes into the edit that shows the oblique angle for plain text; ReadForm must
        // make the same split.
        dlgSetItemText(dialog, kDlgTxOblique, form.radius);
        Check(dialog, kDlgTxFlag1, form.clockwise);
    }
    // CheckDlgButton sends no BN_CLICKED, so showing the boxes does not come back through the
    // procedure as a click.
    for (const DlgPickBox& pick : run.Picks())
        Check(dialog, pick.box, run.onScreen[pick.slot]);
}

DlgTextForm ReadForm(HWND dialog, const DlgTextRun& run)
{
    // Values the kind has no control for keep the form's defaults, as the oblique angle, radius
    // and flags do for window text. Disabled edits are read like the others.
    DlgTextForm form;
    // One unit is held back for the terminator, so the text read fills at most kCmdTextBufferUnits
    // units.
    form.text = dlgControlText(dialog, kDlgTxString, static_cast<int>(kCmdTextBufferUnits - 1));
    form.x = dlgControlText(dialog, kDlgTxX, kDlgTxNumberMax);
    form.y = dlgControlText(dialog, kDlgTxY, kDlgTxNumberMax);
    form.z = dlgControlText(dialog, kDlgTxZ, kDlgTxNumberMax);
    form.height = dlgControlText(dialog, kDlgTxHeight, kDlgTxNumberMax);
    form.widthScale = dlgControlText(dialog, kDlgTxWidth, kDlgTxNumberMax);
    form.rotation = dlgControlText(dialog, kDlgTxRotation, static_cast<int>(kAngleTextMax));
    if (run.kind == DlgTextKind::Text) {
        form.oblique = dlgControlText(dialog, kDlgTxOblique, kDlgTxNumberMax);
        form.upsideDown = Checked(dialog, kDlgTxFlag1);
        form.backward = Checked(dialog, kDlgTxFlag2);
    } else if (run.kind == DlgTextKind::Arc) {
        form.radius = dlgControlText(dialog, kDlgTxOblique, kDlgTxNumberMax);
        form.clockwise = Checked(dialog, kDlgTxFlag1);
    }
    return form;
}

void FillLists(HWND dialog, DlgTextRun& run)
{
    const HWND aligns = GetDlgItem(dialog, kDlgTxAlign);
    // Rows are appended without clearing the list first, so a caller filling it a second time must
    // empty it, as OpenTextStyles does; otherwise each alignment would be listed twice.
    for (const DlgAlignItem& item : run.Aligns())
        SendMessageW(aligns, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(yqW(dlgLang(item.key).c_str())));
    // CB_SETCURSEL raises no CBN_SELCHANGE, so selecting the current values here does not write
    // them to the object again.
    SendMessageW(aligns, CB_SETCURSEL, static_cast<WPARAM>(dlgAlignIndex(run.Aligns(), run.Align())), 0);
    const HWND styles = GetDlgItem(dialog, kDlgTxStyle);
    SendMessageW(styles, CB_RESETCONTENT, 0, 0);
    // Row 0 is shown when the object's style is not among those listed; the object itself keeps
    // its style until the user picks a row.
    WPARAM selected = 0;
    for (size_t i = 0; i < run.styles.size(); ++i) {
        SendMessageW(styles, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(yqW(run.styles[i]->Name().c_str())));
        SendMessageW(styles, CB_SETITEMDATA, i, static_cast<LPARAM>(run.styles[i]->Serial()));
        if (run.styles[i] == run.Style())
            selected = i;
    }
    SendMessageW(styles, CB_SETCURSEL, selected, 0);
}

void TakeAlign(HWND dialog, DlgTextRun& run)
{
    const LRESULT row = SendDlgItemMessageW(dialog, kDlgTxAlign, CB_GETCURSEL, 0, 0);
    // CB_GETCURSEL gives CB_ERR, which is -1, when nothing is selected; the object is then left
    // alone.
    if (row < 0 || static_cast<size_t>(row) >= run.Aligns().size())
        return;
    // The row indexes the same table that filled the list. This holds because the list is made
    // without CBS_SORT; a sorted list would pair names with the wrong codes.
    const int32_t code = run.Aligns()[static_cast<size_t>(row)].code;
    if (run.text)
        run.text->SetAlign(code);
    else if (run.win)
        run.win->StoreAlign(code);
    else
        run.arc->SetAlign(code);
    // Aligned text gets its height from its two points, so a request to pick the height on screen
    // is dropped. The flag and the box are both cleared by hand, because unticking the box from
    // code sends no click.
    if (run.kind == DlgTextKind::Text && code == kTextAlignAligned) {
        run.onScreen[kTextPickHeight] = false;
        Check(dialog, kDlgTxPick124, false);
    }
    // Comes last because it reads both the alignment and the flag changed above.
    EnableFields(dialog, run);
}

void TakeStyle(HWND dialog, DlgTextRun& run)
{
    const LRESULT row = SendDlgItemMessageW(dialog, kDlgTxStyle, CB_GETCURSEL, 0, 0);
    if (row < 0 || static_cast<size_t>(row) >= run.styles.size())
        return;
    // The row is an index into the styles of the last filling, so the vector and the list must
    // always be renewed together.
    ZvDbTextStyle* style = run.styles[static_cast<size_t>(row)];
    if (run.text)
        run.text->SetStyle(style);
    else if (run.win)
        run.win->StoreStyle(style);
    else
        run.arc->SetStyle(style);
}

// The Text Styles manager over the dialog, then the style list again from the drawing.
void OpenTextStyles(HWND dialog, DlgTextRun& run)
{
    if (!run.window || !run.drawing)
        return;
    WndOneShotDialogRecord record{run.drawing, nullptr, nullptr, 0, nullptr};
    dlgTextStyles(*run.window, record);
    // The manager offers New and Delete, so the pointers gathered before it ran may no longer
    // match the drawing; they are fetched again before anything uses them.
    run.styles = dlgListedTextStyles(*run.drawing);
    // FillLists clears the Style list itself but not this one. The selection is not lost, since it
    // is set again from the object, where TakeAlign has already stored it.
    SendDlgItemMessageW(dialog, kDlgTxAlign, CB_RESETCONTENT, 0, 0);
    FillLists(dialog, run);
}

bool Apply(HWND dialog, DlgTextRun& run)
{
    const DlgTextForm form = ReadForm(dialog, run);
    const DlgTextSizes sizes =
        run.kind == DlgTextKind::Text ? DlgTextSizes::Text : (run.kind == DlgTextKind::Win ? DlgTextSizes::Win : DlgTextSizes::Arc);
    // Sizes are checked before the object is touched, so a refused size leaves it as it was. An
    // empty result means that no size was refused.
    if (const std::optional<std::u16string_view> bad = dlgTextBadSize(form, sizes)) {
        // The key returned picks the edit handed to dlgNameRefusedField: DG_TXT_HEIGHT and
        // DG_ATXT_HEIGHT both lead to kDlgTxHeight.
        const WORD field = *bad == u"DG_TXT_OBLIQUE" ? kDlgTxOblique
                           : (*bad == u"DG_TXT_HEIGHT" || *bad == u"DG_ATXT_HEIGHT") ? kDlgTxHeight
                                                                                     : kDlgTxWidth;
        dlgNameRefusedField(dialog, field, *bad);
        return false;
    }
    bool taken = false;
    if (run.text)
        taken = dlgTextApply(form, *run.text, run.settings);
    else if (run.win)
        taken = dlgTextApply(form, *run.win, run.settings);
    else
        taken = dlgTextApply(form, *run.arc, run.settings);
    if (!taken)
        yqMessageBox(reinterpret_cast<YqWindowRef>(dialog), yqLangText(u"DG_TXT_NOTEXT"),
                     yqLangText(run.kind == DlgTextKind::Win ? u"DG_TEXTWIN" : u"DG_TEXT"), kMbOk | kMbIconError);
    return taken;
}

INT_PTR CALLBACK DlgTextObjectProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Null for messages that arrive before WM_INITDIALOG, hence the tests of run in the cases
    // below.
    auto* run = reinterpret_cast<DlgTextRun*>(GetWindowLongPtrW(dialog, DWLP_USER));
    switch (message) {
    case WM_INITDIALOG:
        // Stored before the dialog is placed: SetWindowPos can send WM_MOVE at once, and that
        // nested call finds the run only here.
        SetWindowLongPtrW(dialog, DWLP_USER, lParam);
        run = reinterpret_cast<DlgTextRun*>(lParam);
        dlgPlaceDialog(dialog, PlaceOf(run->kind), true);
        ShowForm(dialog, *run);
        FillLists(dialog, *run);
        EnableFields(dialog, *run);
        return TRUE;
    case WM_MOVE:
        if (run)
            dlgRememberPlace(dialog, PlaceOf(run->kind));
        return FALSE;
    case WM_COMMAND:
        if (!run)
            return FALSE;
        if (HIWORD(wParam) == CBN_SELCHANGE && LOWORD(wParam) == kDlgTxAlign) {
            TakeAlign(dialog, *run);
            return TRUE;
        }
        if (HIWORD(wParam) == CBN_SELCHANGE && LOWORD(wParam) == kDlgTxStyle) {
            TakeStyle(dialog, *run);
            return TRUE;
        }
        // The table depends on the kind: a click on kDlgTxFlag2 is caught here for arc text, while
        // for plain text it falls through and the box is read at OK.
        for (const DlgPickBox& pick : run->Picks())
            if (LOWORD(wParam) == pick.box && HIWORD(wParam) == BN_CLICKED) {
                // An auto check box has already toggled when BN_CLICKED arrives, so this reads the
                // new state.
                run->onScreen[pick.slot] = Checked(dialog, pick.box);
                EnableFields(dialog, *run);
                return TRUE;
            }
        if (LOWORD(wParam) == kDlgTxStyles && HIWORD(wParam) == BN_CLICKED) {
            OpenTextStyles(dialog, *run);
            return TRUE;
        }
        if (LOWORD(wParam) == IDOK) {
            // The dialog ends only when the form was taken; otherwise it stays open with what the
            // user typed.
            if (Apply(dialog, *run))
                EndDialog(dialog, 1);
            return TRUE;
        }
        if (LOWORD(wParam) == kDlgIdHelp && HIWORD(wParam) == BN_CLICKED) {
            if (run->window)
                dlgFireHelp(*run->window, run->kind == DlgTextKind::Arc ? kDlgTxHelpArc : kDlgTxHelpText);
            return TRUE;
        }
        // Esc and the caption's close button arrive here as well, because the dialog manager turns
        // both into IDCANCEL.
        if (LOWORD(wParam) == IDCANCEL) {
            EndDialog(dialog, 0);
            return TRUE;
        }
        return FALSE;
    default:
        return FALSE;
    }
}

// The layout of the three dialogs: one template with the rows each kind has.
DlgTemplate Layout(DlgTextKind kind)
{
    const bool arc = kind == DlgTextKind::Arc;
    const bool plain = kind == DlgTextKind::Text;
    const std::u16string caption =
        dlgLang(arc ? u"DG_ARCTEXT" : (kind == DlgTextKind::Win ? u"DG_TEXTWIN" : u"DG_TEXT"));
    // Sizes are in dialog units, with 7 left free at either side: the text edit ends at 7 + 322 =
    // 329, as does the Help button at 279 + 50. Controls are created in the order they are added,
    // which is also the Tab order.
    DlgTemplate form(caption, 336, 186);
    // Window text shares the plain text captions; only arc text has keys of its own.
    const auto key = [arc](std::u16string_view text, std::u16string_view arcText) {
        return dlgLang(arc ? arcText : text);
    };
    const auto label = [&form](WORD id, short x, short y, short w, const std::u16string& text) {
        // Moved down 2 so that a caption 10 high sits midway beside an edit 13 high: in the row at
        // 42 the edit spans 42 to 55 and the caption 44 to 54.
        form.Control(kDlgClassStatic, id, SS_LEFT, x, static_cast<short>(y + 2), w, 10, text);
    };
    const auto edit = [&form](WORD id, short x, short y, short w) {
        // ES_AUTOHSCROLL lets the user type past the visible width, which the narrow number fields
        // need.
        form.Control(kDlgClassEdit, id, WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, x, y, w, 13, u"");
    };
    const auto check = [&form](WORD id, short x, short y, short w, const std::u16string& text) {
        form.Control(kDlgClassButton, id, BS_AUTOCHECKBOX | WS_TABSTOP, x, static_cast<short>(y + 2), w, 10, text);
    };
    const std::u16string onScreen = dlgLang(u"DG_ONSCREEN");
    label(101, 7, 5, 300, key(u"DG_TXT_TEXT", u"DG_ATXT_TEXT"));
    edit(kDlgTxString, 7, 18, 322);
    form.Control(kDlgClassButton, 111, BS_GROUPBOX, 7, 38, 118, 82, key(u"DG_TXT_XYZ", u"DG_ATXT_XYZ"));
    // Arc text uses kDlgTxPick122 in its radius row, so its centre box takes the other identifier;
    // this must match kDlgArcTextPicks.
    check(arc ? kDlgTxFlag2 : kDlgTxPick122, 14, 48, 100, onScreen);
    // 0xFFFF marks captions that no code addresses, so several controls can share it.
    label(0xFFFF, 14, 64, 12, u"X:");
    edit(kDlgTxX, 30, 64, 88);
    label(0xFFFF, 14, 82, 12, u"Y:");
    edit(kDlgTxY, 30, 82, 88);
    label(0xFFFF, 14, 100, 12, u"Z:");
    edit(kDlgTxZ, 30, 100, 88);
    label(103, 134, 42, 62, key(u"DG_TXT_HEIGHT", u"DG_ATXT_HEIGHT"));
    edit(kDlgTxHeight, 198, 42, 48);
    check(kDlgTxPick124, 250, 42, 80, onScreen);
    label(109, 134, 60, 62, key(u"DG_TXT_ANGLE", u"DG_ATXT_ANGLE"));
    edit(kDlgTxRotation, 198, 60, 48);
    check(kDlgTxPick123, 250, 60, 80, onScreen);
    label(105, 134, 78, 62, key(u"DG_TXT_WSCALE", u"DG_ATXT_WSCALE"));
    edit(kDlgTxWidth, 198, 78, 48);
    // Window text has neither an oblique angle nor a radius, so the row is left out, and ShowForm
    // and ReadForm skip it too.
    if (plain || arc) {
        label(107, 134, 96, 62, key(u"DG_TXT_OBLIQUE", u"DG_ATXT_RADIUS"));
        edit(kDlgTxOblique, 198, 96, 48);
    }
    if (arc)
        check(kDlgTxPick122, 250, 96, 80, onScreen);
    label(118, 7, 128, 50, key(u"DG_TXT_ALIGN", u"DG_ATXT_ALIGN"));
    // For a drop-down list the height of 120 includes the opened list, not just the closed box.
    form.Control(kDlgClassComboBox, kDlgTxAlign, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 60, 128, 100, 120, u"");
    label(115, 170, 128, 48, key(u"DG_TXT_STYLE", u"DG_ATXT_STYLE"));
    form.Control(kDlgClassComboBox, kDlgTxStyle, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 220, 128, 89, 120, u"");
    form.Control(kDlgClassButton, kDlgTxStyles, BS_PUSHBUTTON | WS_TABSTOP, 311, 127, 18, 14, u"<<");
    if (plain) {
        check(kDlgTxFlag1, 7, 146, 90, dlgLang(u"DG_TXT_UPDOWN"));
        check(kDlgTxFlag2, 100, 146, 90, dlgLang(u"DG_TXT_BACKWARD"));
    }
    if (arc)
        check(kDlgTxFlag1, 7, 146, 120, dlgLang(u"DG_ATXT_CLOCKWISE"));
    form.Control(kDlgClassButton, IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 171, 166, 50, 14, dlgLang(u"DG_OK"));
    form.Control(kDlgClassButton, IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, 225, 166, 50, 14, dlgLang(u"DG_CANCEL"));
    form.Control(kDlgClassButton, kDlgIdHelp, BS_PUSHBUTTON | WS_TABSTOP, 279, 166, 50, 14, dlgLang(u"DG_HELP"));
    return form;
}

intptr_t RunTextDialog(CBaseWnd& window, DlgTextRun& run)
{
    // May be null; the run then keeps default settings and an empty Style list.
    ZvDbDrawing* drawing = run.Entity().GetDrawing();
    run.window = &window;
    run.drawing = drawing;
    if (drawing) {
        run.settings = drawing->settings;
        run.styles = dlgListedTextStyles(*drawing);
    }
    // Held in a local for the whole modal call, because the template pointer passed to Windows
    // points into its storage.
    const DlgTemplate layout = Layout(run.kind);
    // Only OK gives 1. Cancel and a dialog that could not be made both give 0, so the caller
    // cannot tell them apart.
    return dlgRunModal(layout, window, DlgTextObjectProc, &run) == 1 ? 1 : 0;
}

} // namespace

intptr_t dlgShowText(CBaseWnd& window, CmdTextDialogRecord& record)
{
    // Members are set by position, so reordering DlgTextRun breaks the three entry functions;
    // window and drawing are left for RunTextDialog to fill.
    DlgTextRun run{DlgTextKind::Text, record.text, nullptr, nullptr, {}, record.onScreen, {}};
    return RunTextDialog(window, run);
}

intptr_t dlgShowTextWin(CBaseWnd& window, CmdTextWinDialogRecord& record)
{
    DlgTextRun run{DlgTextKind::Win, nullptr, record.text, nullptr, {}, record.onScreen, {}};
    return RunTextDialog(window, run);
}

intptr_t dlgShowArcText(CBaseWnd& window, CmdArcTextDialogRecord& record)
{
    DlgTextRun run{DlgTextKind::Arc, nullptr, nullptr, record.text, {}, record.onScreen, {}};
    return RunTextDialog(window, run);
}
