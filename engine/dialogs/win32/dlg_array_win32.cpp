// The Array and Circ Array dialogs on Win32, built in memory over the drawing window: the fields
// of the record as texts, the order pictures drawn by the dialog, the pick buttons, and the
// position each dialog was left at kept for its next opening.
#include "engine/dialogs/dlg_array.h"

#include "engine/base/win32/wide_cast.h"
#include "engine/base/yqlang.h"
#include "engine/dialogs/dlg_frame.h"
#include "engine/dialogs/win32/dlg_template_win32.h"
#include "engine/window/wnd_state.h"

#include <windows.h>

#include <algorithm>
#include <array>
#include <optional>
#include <span>
#include <string>
#include <utility>

namespace {

// The Array dialog's controls.
constexpr WORD kArrColumns = 103;
// The ids skipped in this list belong to the static labels made in dlgShowArray, such as 104, 106
// and 107. A new control needs a number free in both places.
constexpr WORD kArrRows = 105;
constexpr WORD kArrColumnSpacing = 108;
constexpr WORD kArrRowSpacing = 110;
constexpr WORD kArrPickSpacings = 111;
constexpr WORD kArrAngle = 113;
constexpr WORD kArrPickAngle = 114;
constexpr WORD kArrRotate = 115;
// The order buttons 121, 123, 125, 127, each with its picture one id above.
constexpr WORD kArrOrderFirst = 121;
// The Circ Array dialog's controls.
constexpr WORD kPolObjectX = 103;
// Several numbers are the same as in the Array dialog, which does no harm since each id is looked
// up within its own dialog. The gaps are again taken by labels.
constexpr WORD kPolObjectY = 105;
constexpr WORD kPolPickObject = 106;
constexpr WORD kPolCentreX = 109;
constexpr WORD kPolCentreY = 111;
constexpr WORD kPolPickCentre = 112;
constexpr WORD kPolMethod = 122;
constexpr WORD kPolItems = 124;
constexpr WORD kPolFill = 126;
constexpr WORD kPolPickFill = 127;
constexpr WORD kPolStep = 129;
constexpr WORD kPolPickStep = 130;
constexpr WORD kPolClockwise = 131;
constexpr WORD kPolRotate = 132;
// Texts are read with at most this many characters; the reading cuts them further.
constexpr int kFieldChars = 64;

// Where each dialog was left, for its next opening.
std::optional<POINT> arrayPlace;
std::optional<POINT> polarPlace;

// What a running dialog needs, handed over as one pointer. Everything in it is borrowed: the show
// functions keep it as a local variable, so it must outlive the modal run, and the data it points
// to is the caller's own record, changed in place.
template <class Data, class Accept>
struct Context {
    Data* data;
    const Accept* accept;
    std::optional<POINT>* place;
    CBaseWnd* window;
    int32_t templateId;
};

// Returns a string of its own, so that c_str() gives a terminated text to the Win32 calls.
std::u16string Text(std::u16string_view key)
{
    return std::u16string(yqLangText(key));
}

// The order picture: a 3 x 3 grid of items from the bottom-left one, joined in the order's path.
void DrawOrder(const DRAWITEMSTRUCT& item, int32_t order)
{
    const RECT& r = item.rcItem;
    FillRect(item.hDC, &r, GetSysColorBrush(COLOR_WINDOW));
    // A quarter of the shorter side puts the item centres one, two and three cells from the left
    // and bottom edges. In an 80 by 80 picture the cell is 20 and the centres lie 20, 40 and 60
    // from the left.
    const int cell = std::min(r.right - r.left, r.bottom - r.top) / 4;
    const auto at = [&](int column, int row) {
        // GDI's y grows downwards, so rows are subtracted from the bottom to make row 0 the
        // lowest.
        return POINT{r.left + cell / 2 + column * cell + cell / 2, r.bottom - cell / 2 - row * cell - cell / 2};
    };
    std::array<POINT, 9> path{};
    for (int i = 0; i < 9; ++i) {
        // The major number is the row or column being walked, the minor one the place along it.
        // For i = 5 they are 1 and 2; a serpentine order turns the 2 into 0, so the path goes back
        // along the second row instead of jumping to its start.
        int major = i / 3;
        int minor = i % 3;
        // The serpentine orders turn back on every second row or column.
        if ((order == kArrayRowsSerpentine || order == kArrayColumnsSerpentine) && major % 2 == 1)
            minor = 2 - minor;
        const bool byRows = order == kArrayRowsSerpentine || order == kArrayRowsRaster;
        // With i = 1 the path goes to the second column of the bottom row when walking by rows,
        // and to the second row of the first column otherwise.
        path[static_cast<size_t>(i)] = byRows ? at(minor, major) : at(major, minor);
    }
    HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_WINDOWTEXT));
    HGDIOBJ oldPen = SelectObject(item.hDC, pen);
    Polyline(item.hDC, path.data(), static_cast<int>(path.size()));
    // A system colour brush belongs to Windows and must not be deleted, unlike the pen made above.
    HGDIOBJ oldBrush = SelectObject(item.hDC, GetSysColorBrush(COLOR_HIGHLIGHT));
    for (size_t i = 0; i < path.size(); ++i) {
        // The first item is drawn larger to mark where the path starts. Rectangle leaves out its
        // right and bottom edges, hence the + 1: a half of 4 gives a square of 9 pixels, a half of
        // 2 one of 5.
        const int half = i == 0 ? 4 : 2;
        Rectangle(item.hDC, path[i].x - half, path[i].y - half, path[i].x + half + 1, path[i].y + half + 1);
    }
    SelectObject(item.hDC, oldBrush);
    // The old pen goes back before ours is deleted, because a pen must not be deleted while it is
    // selected into a device context.
    SelectObject(item.hDC, oldPen);
    DeleteObject(pen);
}

// The context a dialog keeps with its window; taken and the dialog placed at WM_INITDIALOG.
template <class C>
C* ContextOf(HWND dialog, UINT message, LPARAM lParam)
{
    // Until WM_INITDIALOG has stored the pointer this gives null. Messages that arrive earlier,
    // such as WM_SETFONT, must therefore not touch the context.
    if (message != WM_INITDIALOG)
        return reinterpret_cast<C*>(GetWindowLongPtrW(dialog, DWLP_USER));
    SetWindowLongPtrW(dialog, DWLP_USER, lParam);
    auto* context = reinterpret_cast<C*>(lParam);
    // At the first opening the place is still empty; later it holds what EndRemembered stored.
    dlgPlaceDialog(dialog, *context->place, false);
    return context;
}

// Ends the dialog with the answer, its place kept for the next opening.
template <class C>
void EndRemembered(HWND dialog, C& context, INT_PTR answer)
{
    // The place is taken while the dialog is still shown, as EndDialog hides it and lets the modal
    // loop finish.
    dlgRememberPlace(dialog, *context.place);
    EndDialog(dialog, answer);
}

// Reads the fields and ends with the answer when they are accepted; refused, the dialog stays.
template <class C, class Read>
void EndWhenAccepted(HWND dialog, C& context, INT_PTR answer, const Read& read)
{
    // The texts go into the caller's record before they are judged. After a refusal, or a cancel
    // that follows one, they stay there, so the answer and not the data tells whether they were
    // accepted.
    read(dialog, *context.data);
    if ((*context.accept)(*context.data))
        EndRemembered(dialog, context, answer);
}

// What each dialog adds to the procedure both share: its fields shown at the start, its
// owner-drawn pictures, its own switches, the reading of its fields, and the buttons that end it
// with an answer once the fields are accepted.
template <class Data>
struct DialogKind {
    // Plain function pointers, so that the whole table can be a constant and serve as a template
    // argument. The procedure calls them without testing for null, so each must be filled.
    void (*init)(HWND dialog, const Data& data);
    bool (*drawItem)(const DRAWITEMSTRUCT& item);
    bool (*command)(HWND dialog, Data& data, WORD id);
    void (*read)(HWND dialog, Data& data);
    // A view of an array kept elsewhere; that array has to live as long as the program, as the
    // ones at namespace scope do.
    std::span<const std::pair<WORD, INT_PTR>> ends;
};

// The kind is a reference fixed at compile time, so each dialog gets a procedure of its own and
// just the context travels through the window. TRUE means the message was handled; FALSE leaves it
// to the dialog manager.
template <class Data, class Accept, const DialogKind<Data>& kind>
INT_PTR CALLBACK ArrayDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* context = ContextOf<Context<Data, Accept>>(dialog, message, lParam);
    switch (message) {
    case WM_INITDIALOG:
        kind.init(dialog, *context->data);
        // TRUE lets Windows put the focus on the first control that can take it.
        return TRUE;
    case WM_DRAWITEM:
        return kind.drawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam)) ? TRUE : FALSE;
    case WM_CLOSE:
        // The window's close box ends with 0 and the Cancel button with IDCANCEL, so a caller can
        // tell them apart. Neither reads the text fields.
        EndRemembered(dialog, *context, 0);
        return TRUE;
    case WM_COMMAND: {
        // Only the id is looked at, not the notification code, so the branches below must stand
        // being run for any notification of their control.
        const WORD id = LOWORD(wParam);
        if (id == IDCANCEL) {
            EndRemembered(dialog, *context, IDCANCEL);
            return TRUE;
        }
        if (id == kDlgIdHelp) {
            // Help leaves the dialog open with its fields as they are.
            dlgFireHelp(*context->window, dlgHelpIdOf(context->templateId));
            return TRUE;
        }
        // OK and the pick buttons share this path: a pick button also closes the dialog, after
        // reading and checking the fields, and its own answer tells the caller what is to be
        // picked.
        for (const auto& [button, answer] : kind.ends) {
            if (id == button) {
                EndWhenAccepted(dialog, *context, answer, kind.read);
                return TRUE;
            }
        }
        return kind.command(dialog, *context->data, id) ? TRUE : FALSE;
    }
    default:
        return FALSE;
    }
}

// The Array dialog.

constexpr std::array<DlgTextField<DlgArrayData>, 5> kArrayTexts{{{kArrColumns, &DlgArrayData::columns},
                                                                 {kArrRows, &DlgArrayData::rows},
                                                                 {kArrColumnSpacing, &DlgArrayData::columnSpacing},
                                                                 {kArrRowSpacing, &DlgArrayData::rowSpacing},
                                                                 {kArrAngle, &DlgArrayData::angle}}};

void InitArray(HWND dialog, const DlgArrayData& data)
{
    dlgShowTextFields<DlgArrayData>(dialog, data, kArrayTexts);
    CheckDlgButton(dialog, kArrRotate, data.rotateItems ? BST_CHECKED : BST_UNCHECKED);
    // Relies on the four orders being numbered 0 to 3 without gaps: order 2 lands on button 125.
    // With a value outside that range no button is checked.
    for (int32_t order = kArrayRowsSerpentine; order <= kArrayColumnsRaster; ++order)
        CheckDlgButton(dialog, kArrOrderFirst + 2 * order, order == data.order ? BST_CHECKED : BST_UNCHECKED);
}

bool DrawArrayItem(const DRAWITEMSTRUCT& item)
{
    // Pictures have the odd distances 1, 3, 5 and 7 from the first button. Id 124 is 3 away, and 3
    // / 2 gives order 1, the same as its button 123.
    if (item.CtlID <= kArrOrderFirst || item.CtlID > kArrOrderFirst + 7 || (item.CtlID - kArrOrderFirst) % 2 != 1)
        return false;
    DrawOrder(item, static_cast<int32_t>((item.CtlID - kArrOrderFirst) / 2));
    return true;
}

// The check box and the order go into the record at the click, whereas the texts wait for
// ReadArray. A cancelled dialog may thus leave these switches changed in the data.
bool ArrayCommand(HWND dialog, DlgArrayData& data, WORD id)
{
    if (id == kArrRotate) {
        data.rotateItems = IsDlgButtonChecked(dialog, kArrRotate) == BST_CHECKED;
        return true;
    }
    // Buttons have the even distances 0, 2, 4 and 6, so 127 gives order 3. The odd ids between
    // them are the pictures and fall through as not handled.
    if (id >= kArrOrderFirst && id <= kArrOrderFirst + 6 && (id - kArrOrderFirst) % 2 == 0) {
        // An automatic radio button has already checked itself when its click arrives. The test
        // skips notifications from a button that is not the chosen one.
        if (IsDlgButtonChecked(dialog, id) == BST_CHECKED)
            data.order = (id - kArrOrderFirst) / 2;
        return true;
    }
    return false;
}

void ReadArray(HWND dialog, DlgArrayData& data)
{
    dlgReadTextFields<DlgArrayData>(dialog, data, kArrayTexts, kFieldChars);
}

constexpr std::array<std::pair<WORD, INT_PTR>, 3> kArrayEnds{
    {{IDOK, IDOK}, {kArrPickSpacings, kDlgArrayPickSpacings}, {kArrPickAngle, kDlgArrayPickAngle}}};
// The entries follow the member order of DialogKind, from the filling of the fields to the buttons
// that end the dialog.
constexpr DialogKind<DlgArrayData> kArrayKind{InitArray, DrawArrayItem, ArrayCommand, ReadArray, kArrayEnds};

// The Circ Array dialog.

// Items, fill and angle between with their pick buttons, as the method uses them.
void EnableByMethod(HWND dialog, int32_t method)
{
    // A disabled field keeps its text, and ReadPolar still reads it with the others, as all seven
    // are in kPolarTexts.
    const DlgPolarMethodFields takes = dlgPolarMethodFields(method);
    EnableWindow(GetDlgItem(dialog, kPolItems), takes.items);
    EnableWindow(GetDlgItem(dialog, kPolFill), takes.fill);
    EnableWindow(GetDlgItem(dialog, kPolPickFill), takes.fill);
    EnableWindow(GetDlgItem(dialog, kPolStep), takes.step);
    EnableWindow(GetDlgItem(dialog, kPolPickStep), takes.step);
}

constexpr std::array<DlgTextField<DlgPolarArrayData>, 7> kPolarTexts{{{kPolObjectX, &DlgPolarArrayData::objectX},
                                                                       {kPolObjectY, &DlgPolarArrayData::objectY},
                                                                       {kPolCentreX, &DlgPolarArrayData::centreX},
                                                                       {kPolCentreY, &DlgPolarArrayData::centreY},
                                                                       {kPolItems, &DlgPolarArrayData::items},
                                                                       {kPolFill, &DlgPolarArrayData::fillAngle},
                                                                       {kPolStep, &DlgPolarArrayData::stepAngle}}};

void InitPolar(HWND dialog, const DlgPolarArrayData& data)
{
    dlgShowTextFields<DlgPolarArrayData>(dialog, data, kPolarTexts);
    HWND methods = GetDlgItem(dialog, kPolMethod);
    // The rows are added in the order of the method numbers and the box does not sort them, so the
    // row index is the method. PolarCommand relies on this when it reads the choice back.
    for (const std::u16string_view key : {u"DG_ARR_METHOD0", u"DG_ARR_METHOD1", u"DG_ARR_METHOD2"})
        SendMessageW(methods, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(yqW(Text(key).c_str())));
    SendMessageW(methods, CB_SETCURSEL, static_cast<WPARAM>(data.method), 0);
    CheckDlgButton(dialog, kPolClockwise, data.clockwise ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(dialog, kPolRotate, data.rotateItems ? BST_CHECKED : BST_UNCHECKED);
    // Needed here because CB_SETCURSEL sends no notification, so PolarCommand would not run until
    // the user changed the method.
    EnableByMethod(dialog, data.method);
}

// This dialog has no owner-drawn control, but the shared procedure calls the entry without a null
// test, so it needs a function that declines.
bool DrawNoItem(const DRAWITEMSTRUCT&)
{
    return false;
}

bool PolarCommand(HWND dialog, DlgPolarArrayData& data, WORD id)
{
    switch (id) {
    case kPolMethod: {
        const LRESULT row = SendDlgItemMessageW(dialog, kPolMethod, CB_GETCURSEL, 0, 0);
        // CB_ERR means that no row is selected; the method and the enabled fields then stay as
        // they were.
        if (row != CB_ERR) {
            data.method = static_cast<int32_t>(row);
            EnableByMethod(dialog, data.method);
        }
        return true;
    }
    case kPolClockwise:
        data.clockwise = IsDlgButtonChecked(dialog, kPolClockwise) == BST_CHECKED;
        return true;
    case kPolRotate:
        data.rotateItems = IsDlgButtonChecked(dialog, kPolRotate) == BST_CHECKED;
        return true;
    default:
        return false;
    }
}

void ReadPolar(HWND dialog, DlgPolarArrayData& data)
{
    dlgReadTextFields<DlgPolarArrayData>(dialog, data, kPolarTexts, kFieldChars);
}

constexpr std::array<std::pair<WORD, INT_PTR>, 5> kPolarEnds{{{IDOK, IDOK},
                                                              {kPolPickObject, kDlgArrayPickObject},
                                                              {kPolPickCentre, kDlgArrayPickCentre},
                                                              {kPolPickFill, kDlgArrayPickFill},
                                                              {kPolPickStep, kDlgArrayPickStep}}};
constexpr DialogKind<DlgPolarArrayData> kPolarKind{InitPolar, DrawNoItem, PolarCommand, ReadPolar, kPolarEnds};

// Three buttons 50 wide, 4 apart, ending 8 from the right edge. A width of 296 puts them at 130,
// 184 and 238, the last one ending at 288. The width must be the one given to the template.
void Buttons(DlgTemplate& dialog, short width, short y)
{
    dialog.Control(kDlgClassButton, IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, static_cast<short>(width - 166), y, 50, 14,
                   Text(u"DG_OK"));
    dialog.Control(kDlgClassButton, IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, static_cast<short>(width - 112), y, 50, 14,
                   Text(u"DG_CANCEL"));
    dialog.Control(kDlgClassButton, kDlgIdHelp, BS_PUSHBUTTON | WS_TABSTOP, static_cast<short>(width - 58), y, 50,
                   14, Text(u"DG_HELP"));
}

} // namespace

// Shows the dialog once and returns the answer that ended it: IDOK, a pick answer, IDCANCEL, or 0
// for the close box. The edit fields are made empty and get their texts from the record at
// WM_INITDIALOG.
intptr_t dlgShowArray(CBaseWnd& window, DlgArrayData& data, const DlgArrayAccept& accept)
{
    DlgTemplate d(Text(u"DG_ARRAY"), 296, 200);
    const DWORD edit = WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL;
    d.Control(kDlgClassStatic, 101, SS_LEFT, 7, 7, 100, 8, Text(u"DG_ARR_DIMS"));
    d.Control(kDlgClassStatic, 102, SS_LEFT, 14, 21, 50, 8, Text(u"DG_ARR_COLS"));
    d.Control(kDlgClassEdit, kArrColumns, edit, 66, 19, 40, 12, u"");
    d.Control(kDlgClassStatic, 104, SS_LEFT, 118, 21, 50, 8, Text(u"DG_ARR_ROWS"));
    d.Control(kDlgClassEdit, kArrRows, edit, 170, 19, 40, 12, u"");
    d.Control(kDlgClassStatic, 106, SS_LEFT, 7, 39, 100, 8, Text(u"DG_ARR_DIST"));
    d.Control(kDlgClassStatic, 107, SS_LEFT, 14, 53, 50, 8, Text(u"DG_ARR_COLS"));
    d.Control(kDlgClassEdit, kArrColumnSpacing, edit, 66, 51, 40, 12, u"");
    d.Control(kDlgClassStatic, 109, SS_LEFT, 118, 53, 50, 8, Text(u"DG_ARR_ROWS"));
    d.Control(kDlgClassEdit, kArrRowSpacing, edit, 170, 51, 40, 12, u"");
    d.Control(kDlgClassButton, kArrPickSpacings, BS_PUSHBUTTON | WS_TABSTOP, 212, 51, 14, 12, u"<<");
    d.Control(kDlgClassStatic, 112, SS_LEFT, 7, 71, 57, 8, Text(u"DG_ARR_ANG"));
    d.Control(kDlgClassEdit, kArrAngle, edit, 66, 69, 40, 12, u"");
    d.Control(kDlgClassButton, kArrPickAngle, BS_PUSHBUTTON | WS_TABSTOP, 108, 69, 14, 12, u"<<");
    d.Control(kDlgClassButton, kArrRotate, BS_AUTOCHECKBOX | WS_TABSTOP, 7, 87, 150, 10, Text(u"DG_ARR_ROT"));
    d.Control(kDlgClassStatic, 120, SS_LEFT, 7, 103, 150, 8, Text(u"DG_ARR_ORDER"));
    static constexpr std::array<std::u16string_view, 4> kOrderKeys{u"DG_ARR_ORD1", u"DG_ARR_ORD2", u"DG_ARR_ORD3",
                                                                   u"DG_ARR_ORD4"};
    for (short i = 0; i < 4; ++i) {
        // The four columns start at 7, 79, 151 and 223; the last button ends at 293, just inside
        // the width of 296.
        const short x = static_cast<short>(7 + i * 72);
        const WORD radio = static_cast<WORD>(kArrOrderFirst + 2 * i);
        // WS_GROUP on the first button alone makes the four one group, in which checking one
        // clears the others. On each of them it would let several orders be checked at once.
        d.Control(kDlgClassButton, radio, BS_AUTORADIOBUTTON | (i == 0 ? WS_GROUP : 0) | WS_TABSTOP, x, 115, 70, 10,
                  Text(kOrderKeys[static_cast<size_t>(i)]));
        // The picture's id must be its button's plus one, because DrawArrayItem works the order
        // out of that number.
        d.Control(kDlgClassStatic, static_cast<WORD>(radio + 1), SS_OWNERDRAW, x, 128, 60, 40, u"");
    }
    Buttons(d, 296, 178);
    // Lives on this function's stack, which is enough because the dialog has ended by the time
    // dlgRunModal returns.
    Context<DlgArrayData, DlgArrayAccept> context{&data, &accept, &arrayPlace, &window, kDlgArrayTemplate};
    return dlgRunModal(d, window, ArrayDialogProc<DlgArrayData, DlgArrayAccept, kArrayKind>, &context);
}

// Works as dlgShowArray does, with its own kind, its own remembered place and four pick buttons,
// each ending the dialog with a different answer.
intptr_t dlgShowPolarArray(CBaseWnd& window, DlgPolarArrayData& data, const DlgPolarArrayAccept& accept)
{
    DlgTemplate d(Text(u"DG_ARRAYARC"), 230, 190);
    const DWORD edit = WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL;
    const DWORD pick = BS_PUSHBUTTON | WS_TABSTOP;
    d.Control(kDlgClassStatic, 101, SS_LEFT, 7, 7, 100, 8, Text(u"DG_ARR_OBJPT"));
    d.Control(kDlgClassStatic, 102, SS_LEFT, 14, 21, 10, 8, u"X:");
    d.Control(kDlgClassEdit, kPolObjectX, edit, 26, 19, 60, 12, u"");
    d.Control(kDlgClassStatic, 104, SS_LEFT, 94, 21, 10, 8, u"Y:");
    d.Control(kDlgClassEdit, kPolObjectY, edit, 106, 19, 60, 12, u"");
    d.Control(kDlgClassButton, kPolPickObject, pick, 170, 19, 16, 12, u"<-");
    d.Control(kDlgClassStatic, 107, SS_LEFT, 7, 37, 100, 8, Text(u"DG_ARR_CENPT"));
    d.Control(kDlgClassStatic, 108, SS_LEFT, 14, 51, 10, 8, u"X:");
    d.Control(kDlgClassEdit, kPolCentreX, edit, 26, 49, 60, 12, u"");
    d.Control(kDlgClassStatic, 110, SS_LEFT, 94, 51, 10, 8, u"Y:");
    d.Control(kDlgClassEdit, kPolCentreY, edit, 106, 49, 60, 12, u"");
    d.Control(kDlgClassButton, kPolPickCentre, pick, 170, 49, 16, 12, u"<-");
    d.Control(kDlgClassStatic, 121, SS_LEFT, 7, 69, 60, 8, Text(u"DG_ARR_METHOD"));
    // For a drop-down list the height of 60 includes the opened list; closed, the box is one line
    // high and leaves the field below it free.
    d.Control(kDlgClassComboBox, kPolMethod, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 7, 80, 215, 60, u"");
    d.Control(kDlgClassStatic, 123, SS_LEFT, 7, 101, 100, 8, Text(u"DG_ARR_ITEMS"));
    d.Control(kDlgClassEdit, kPolItems, edit, 110, 99, 56, 12, u"");
    d.Control(kDlgClassStatic, 125, SS_LEFT, 7, 117, 100, 8, Text(u"DG_ARR_ANGFILL"));
    d.Control(kDlgClassEdit, kPolFill, edit, 110, 115, 56, 12, u"");
    d.Control(kDlgClassButton, kPolPickFill, pick, 170, 115, 16, 12, u"<-");
    d.Control(kDlgClassStatic, 128, SS_LEFT, 7, 133, 100, 8, Text(u"DG_ARR_ANGBET"));
    d.Control(kDlgClassEdit, kPolStep, edit, 110, 131, 56, 12, u"");
    d.Control(kDlgClassButton, kPolPickStep, pick, 170, 131, 16, 12, u"<-");
    d.Control(kDlgClassButton, kPolClockwise, BS_AUTOCHECKBOX | WS_TABSTOP, 7, 149, 100, 10, Text(u"DG_ARR_ANGCW"));
    d.Control(kDlgClassButton, kPolRotate, BS_AUTOCHECKBOX | WS_TABSTOP, 110, 149, 110, 10, Text(u"DG_ARR_ROT"));
    Buttons(d, 230, 168);
    // The template id in the context is used for finding the help page; the controls themselves
    // come from the template built above.
    Context<DlgPolarArrayData, DlgPolarArrayAccept> context{&data, &accept, &polarPlace, &window,
                                                            kDlgPolarArrayTemplate};
    return dlgRunModal(d, window, ArrayDialogProc<DlgPolarArrayData, DlgPolarArrayAccept, kPolarKind>, &context);
}
