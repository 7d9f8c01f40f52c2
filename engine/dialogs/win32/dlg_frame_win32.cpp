// The frame's window on Win32: templates from layout tables and the shared dialog procedure.
#include "engine/dialogs/win32/dlg_frame_win32.h"

#include "engine/base/win32/message_point.h"
#include "engine/base/win32/wide_cast.h"
#include "engine/base/win32/yqowner_win32.h"
#include "engine/base/yqanswer.h"
#include "engine/dialogs/dlg_fields.h"
#include "engine/base/yqdialogs.h"
#include "engine/dialogs/dlg_place.h"
#include "engine/dialogs/win32/dlg_resize_win32.h"
#include "engine/window/wnd_state.h"

#include <commctrl.h>

#include <vector>

namespace {

// The property that marks a window as a dialog of the frame, holding its template number.
constexpr wchar_t kTemplateProp[] = L"ZvDlgTemplate";

// An atom of 0 means the class goes by name instead; dlgBuildTemplate handles those kinds,
// ListView and TrackBar, itself.
struct ControlClass {
    WORD atom;
    DWORD style;
};

ControlClass ClassOf(DlgKind kind)
{
    switch (kind) {
    case DlgKind::Label:
        return {kDlgClassStatic, SS_LEFT};
    case DlgKind::Edit:
        return {kDlgClassEdit, WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL};
    case DlgKind::EditLines:
        return {kDlgClassEdit, WS_BORDER | WS_TABSTOP | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN};
    // Unlike EditLines this has no ES_WANTRETURN, so Enter presses the default button instead of
    // starting a new line.
    case DlgKind::EditNote:
        return {kDlgClassEdit, WS_BORDER | WS_TABSTOP | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL};
    case DlgKind::Button:
        return {kDlgClassButton, BS_PUSHBUTTON | WS_TABSTOP};
    case DlgKind::DefButton:
        return {kDlgClassButton, BS_DEFPUSHBUTTON | WS_TABSTOP};
    case DlgKind::Check:
        return {kDlgClassButton, BS_AUTOCHECKBOX | WS_TABSTOP};
    case DlgKind::ComboList:
        return {kDlgClassComboBox, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP};
    case DlgKind::ComboSorted:
        return {kDlgClassComboBox, CBS_DROPDOWNLIST | CBS_SORT | WS_VSCROLL | WS_TABSTOP};
    case DlgKind::ComboEdit:
        return {kDlgClassComboBox, CBS_DROPDOWN | CBS_SORT | CBS_AUTOHSCROLL | WS_VSCROLL | WS_TABSTOP};
    case DlgKind::Group:
        return {kDlgClassButton, BS_GROUPBOX};
    case DlgKind::Swatch:
        return {kDlgClassButton, BS_OWNERDRAW | WS_TABSTOP};
    case DlgKind::Radio:
        return {kDlgClassButton, BS_AUTORADIOBUTTON | WS_TABSTOP};
    case DlgKind::ListBox:
        return {kDlgClassListBox, LBS_OWNERDRAWFIXED | LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP};
    case DlgKind::ListPlain:
        return {kDlgClassListBox, LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP};
    case DlgKind::ListView:
        return {0, LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP};
    case DlgKind::Picture:
        return {kDlgClassStatic, SS_OWNERDRAW};
    case DlgKind::TrackBar:
        return {0, TBS_HORZ | TBS_AUTOTICKS | WS_TABSTOP};
    }
    // Reached only by a value outside the cases above, which then becomes a plain label.
    return {kDlgClassStatic, SS_LEFT};
}

// What one open dialog needs between messages. It lives on the stack of dlgShowFrame and the
// window holds only its address, so it is valid just as long as the modal call runs. The layout
// and part are borrowed, not owned.
struct FrameRun {
    const DlgLayout* layout;
    DlgWindowPart* part;
    DlgFrameState state;
    DlgSizing sizing;
};

// Null until OnInit has stored the address, so callers must test the result.
FrameRun* RunOf(HWND dialog)
{
    return reinterpret_cast<FrameRun*>(GetWindowLongPtrW(dialog, DWLP_USER));
}

// The window already has its created size here, so part.place gets the real width and height in
// pixels. Without a place callback the position is left empty for dlgOpenAt.
void Place(HWND dialog, FrameRun& run)
{
    const DlgWindowPart& part = *run.part;
    RECT own{};
    GetWindowRect(dialog, &own);
    const std::optional<POINT> at =
        part.place ? part.place(dialog, own.right - own.left, own.bottom - own.top) : std::nullopt;
    dlgOpenAt(dialog, *run.layout, part.kept, at, run.sizing, part.okCode);
}

BOOL OnInit(HWND dialog, FrameRun& run)
{
    // Must come first: placing and filling send messages back into FrameProc, which finds the run
    // only through this address.
    SetWindowLongPtrW(dialog, DWLP_USER, reinterpret_cast<LONG_PTR>(&run));
    SetPropW(dialog, kTemplateProp, reinterpret_cast<HANDLE>(static_cast<intptr_t>(run.layout->templateId)));
    Place(dialog, run);
    dlgSetIcons(dialog);
    if (run.part->fill) {
        // Lives exactly as long as the fill call, so notifications caused by filling the controls
        // are not taken for the user's own.
        const DlgFrameState::Fill filling(run.state);
        run.part->fill(dialog);
    }
    return TRUE;
}

bool IsSwatch(const DlgLayout& layout, int id)
{
    for (const DlgControl& c : layout.controls)
        if (c.id == id)
            return c.kind == DlgKind::Swatch;
    return false;
}

// The colour chooser over the dialog on the swatch's colour; a colour other than the shown one is
// the dialog's and the swatch is drawn again.
void ChooseSwatch(HWND dialog, const DlgWindowPart& part, int id)
{
    // With no colour shown the chooser starts at 0, and whatever is picked counts as a change,
    // even 0 itself.
    const std::optional<uint32_t> shown = part.swatch(id);
    uint32_t colour = shown.value_or(0);
    if (!yqChooseColor(nullptr, reinterpret_cast<YqWindowRef>(dialog), colour) || (shown && colour == *shown))
        return;
    part.swatchChosen(id, colour);
    InvalidateRect(GetDlgItem(dialog, id), nullptr, TRUE);
}

// The frame's state sorts the id first. Only an id it leaves to the dialog goes on, in order, to
// the swatches, to ownCommandsEnd and last to the part's command callback.
INT_PTR OnCommand(HWND dialog, FrameRun& run, WPARAM wParam)
{
    const int id = LOWORD(wParam);
    const int code = HIWORD(wParam);
    DlgWindowPart& part = *run.part;
    switch (run.state.Command(id)) {
    case DlgAction::Ignore:
        return TRUE;
    case DlgAction::Ok:
        // A read that returns false keeps the dialog open; a part without one closes at once.
        if (!part.read || part.read(dialog))
            EndDialog(dialog, part.okCode);
        return TRUE;
    case DlgAction::Cancel:
        // Called before EndDialog, while the window and its controls can still be read.
        if (part.closing)
            part.closing(dialog);
        EndDialog(dialog, part.cancelResult);
        return TRUE;
    case DlgAction::Help:
        if (part.window)
            dlgFireHelp(*part.window, run.layout->helpId);
        return TRUE;
    case DlgAction::Own:
        break;
    }
    // Tested before ownCommandsEnd, or a click on a swatch would end the dialog instead of opening
    // the chooser.
    if (code == BN_CLICKED && part.swatch && part.swatchChosen && IsSwatch(*run.layout, id)) {
        ChooseSwatch(dialog, part, id);
        return TRUE;
    }
    // The clicked control's id becomes the dialog's result.
    if (part.ownCommandsEnd && code == BN_CLICKED) {
        EndDialog(dialog, id);
        return TRUE;
    }
    return part.command && part.command(dialog, id, code) ? TRUE : FALSE;
}

// A swatch is filled whole with its colour; no text. A picture the dialog paints itself.
BOOL OnDrawItem(const DlgWindowPart& part, const DRAWITEMSTRUCT& item)
{
    // The part's own drawing gets the first chance at each item; the swatch and picture handling
    // below is for what it declines.
    if (part.drawItem && part.drawItem(item))
        return TRUE;
    if (item.CtlType == ODT_STATIC && part.paint) {
        part.paint(static_cast<int>(item.CtlID), item.hDC, item.rcItem);
        return TRUE;
    }
    if (!part.swatch || item.CtlType != ODT_BUTTON)
        return FALSE;
    const std::optional<uint32_t> colour = part.swatch(static_cast<int>(item.CtlID));
    const HBRUSH brush = colour ? CreateSolidBrush(*colour) : GetSysColorBrush(COLOR_BTNFACE);
    FillRect(item.hDC, &item.rcItem, brush);
    // Only the brush created above is deleted; the system colour brush belongs to Windows.
    if (colour)
        DeleteObject(brush);
    return TRUE;
}

// Routes messages to the part's optional callbacks, with sizing tried before everything except
// WM_INITDIALOG. The part's message hook sees what the switch does not name, plus WM_SIZE and
// WM_DESTROY, where its answer is dropped.
INT_PTR CALLBACK FrameProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG)
        return OnInit(dialog, *reinterpret_cast<FrameRun*>(lParam));
    FrameRun* run = RunOf(dialog);
    // Windows sends some messages, such as WM_SETFONT, before WM_INITDIALOG, when there is no run
    // yet.
    if (!run)
        return FALSE;
    if (dlgSizingMessage(dialog, message, wParam, lParam, *run->layout, run->part->kept, run->sizing)) {
        // Windows a dialog made itself (a grid) follow the controls the size laid out.
        if (message == WM_SIZE && run->part->message)
            run->part->message(dialog, message, wParam, lParam);
        return TRUE;
    }
    switch (message) {
    case WM_COMMAND:
        return OnCommand(dialog, *run, wParam);
    case WM_CLOSE:
        if (run->part->closing)
            run->part->closing(dialog);
        // The title bar's close has its own result, apart from cancelResult. Handling it here also
        // keeps the default procedure from turning it into an IDCANCEL command.
        EndDialog(dialog, run->part->closeResult);
        return TRUE;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
        return run->part->mouse && run->part->mouse(dialog, message, POINT{yqLParamX(lParam), yqLParamY(lParam)})
                   ? TRUE
                   : FALSE;
    case WM_DRAWITEM:
        return OnDrawItem(*run->part, *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
    case WM_NOTIFY:
        // Notifications raised while the controls are being filled are dropped here.
        if (run->part->notify && !run->state.Filling())
            return run->part->notify(dialog, *reinterpret_cast<const NMHDR*>(lParam)) ? TRUE : FALSE;
        return FALSE;
    case WM_DESTROY:
        // The children are still there: the grid's columns are read before they go.
        if (run->part->kept && run->part->keptGrid)
            dlgKeepColumnWidths(dialog, run->part->keptGrid, *run->part->kept);
        if (run->part->message)
            run->part->message(dialog, message, wParam, lParam);
        // Windows expects a window's properties to be removed before it is gone; from here on
        // dlgTemplateOf gives 0.
        RemovePropW(dialog, kTemplateProp);
        return FALSE;
    default:
        // An engaged answer is returned as it is, even when it holds 0; an empty one leaves the
        // message to the default handling.
        if (run->part->message)
            if (const std::optional<INT_PTR> handled = run->part->message(dialog, message, wParam, lParam))
                return *handled;
        return FALSE;
    }
}

} // namespace

// Turns a layout table into a template, adding controls in table order, which is also their tab
// order. The passed title is used only when the layout has no caption key.
DlgTemplate dlgBuildTemplate(const DlgLayout& layout, std::u16string_view title)
{
    const std::u16string caption(layout.captionKey.empty() ? title : dlgKeyText(layout.captionKey));
    DlgTemplate built(caption, layout.width, layout.height);
    if (layout.resize)
        built.AddStyle(WS_THICKFRAME);
    for (const DlgControl& c : layout.controls) {
        const ControlClass cls = ClassOf(c.kind);
        const std::u16string text(c.key.empty() ? std::u16string_view() : dlgKeyText(c.key));
        if (c.kind == DlgKind::ListView)
            built.Control(kDlgClassListView, static_cast<WORD>(c.id), cls.style, c.x, c.y, c.width, c.height, text);
        else if (c.kind == DlgKind::TrackBar)
            built.Control(kDlgClassTrackBar, static_cast<WORD>(c.id), cls.style, c.x, c.y, c.width, c.height, text);
        else
            built.Control(cls.atom, static_cast<WORD>(c.id), cls.style, c.x, c.y, c.width, c.height, text);
    }
    return built;
}

// Blocks until EndDialog and returns the value given there, or what DialogBoxIndirectParamW
// reports when the dialog can't be made. The template and run are locals, which is enough because
// the call is modal.
intptr_t dlgShowFrame(const DlgLayout& layout, HWND owner, DlgWindowPart& part)
{
    // The common controls a layout may hold (lists, track bars) are registered first.
    INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_LISTVIEW_CLASSES | ICC_BAR_CLASSES};
    InitCommonControlsEx(&controls);
    const DlgTemplate built = dlgBuildTemplate(layout, part.title);
    FrameRun run{&layout, &part, DlgFrameState(layout, part.okCode), {}};
    const INT_PTR result = DialogBoxIndirectParamW(static_cast<HINSTANCE>(wndPlatform().EngineModule()), built.Get(),
                                                   yqDialogOwner(owner), FrameProc, reinterpret_cast<LPARAM>(&run));
    return result;
}

// Lets a dialog mark its own later refills as filling, for as long as this object lives. On a
// dialog with no run stored yet it holds nothing and has no effect.
DlgFrameFill::DlgFrameFill(HWND dialog)
{
    if (FrameRun* run = RunOf(dialog))
        held = std::make_unique<DlgFrameState::Fill>(run->state);
}

DlgFrameFill::~DlgFrameFill() = default;

// Gives null when the view is not a live window, so a stale handle is not passed on.
HWND dlgOwnerOf(const CBaseWnd& window)
{
    return wndPlatform().IsWindow(window.view) ? static_cast<HWND>(window.view) : nullptr;
}

void dlgSetIcons(HWND dialog)
{
    const auto& source = dlgIconSource();
    if (!source)
        return;
    const DlgIcons icons = source();
    // The two icons are set independently; a missing one leaves the dialog's icon of that size
    // alone.
    if (icons.small)
        SendMessageW(dialog, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icons.small));
    if (icons.big)
        SendMessageW(dialog, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icons.big));
}

// The number was stored as a handle-sized value, so it is narrowed by way of intptr_t. A window
// without the property gives 0.
int32_t dlgTemplateOf(HWND dialog)
{
    return static_cast<int32_t>(reinterpret_cast<intptr_t>(GetPropW(dialog, kTemplateProp)));
}

// The message box is modal, so the focus moves only after it closes. All of the field's text is
// then selected, ready to be typed over. If the control is absent, only the message appears.
void dlgNameRefusedField(HWND dialog, int32_t controlId, std::u16string_view labelKey)
{
    yqMessageBox(reinterpret_cast<YqWindowRef>(dialog), dlgBadFieldMessage(labelKey), wndState().messageCaption,
                 kMbOk | kMbIconWarning);
    if (HWND field = GetDlgItem(dialog, controlId)) {
        SetFocus(field);
        SendMessageW(field, EM_SETSEL, 0, -1);
    }
}

std::u16string dlgItemText(HWND dialog, int id)
{
    HWND control = GetDlgItem(dialog, id);
    const int length = control ? GetWindowTextLengthW(control) : 0;
    // One more than the length, for the closing zero. A missing control has length 0 and gives an
    // empty string.
    std::vector<wchar_t> text(static_cast<size_t>(length) + 1, L'\0');
    if (control)
        GetWindowTextW(control, text.data(), length + 1);
    return yqU(text.data());
}

// Prepares a list row for drawing: background, font and text colours follow the selection, and the
// caller then only writes its text. The object must be destroyed before the device context is
// handed back, as the destructor restores the old font.
DlgListRowPaint::DlgListRowPaint(const DRAWITEMSTRUCT& item) : dc(item.hDC), box(item.rcItem)
{
    RECT client{};
    GetClientRect(item.hwndItem, &client);
    // A last row only partly in view is cut at the list's edge: a bottom of 105 in a client area
    // 100 high becomes 100.
    if (box.bottom > client.bottom)
        box.bottom = client.bottom;
    const bool selected = (item.itemState & ODS_SELECTED) != 0;
    FillRect(dc, &box, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    font = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
}

DlgListRowPaint::~DlgListRowPaint()
{
    SelectObject(dc, font);
}

void dlgSetItemText(HWND dialog, int id, std::u16string_view text)
{
    // A view need not end in a zero, which SetDlgItemTextW requires, so the text is copied into a
    // string first.
    const std::u16string held(text);
    SetDlgItemTextW(dialog, id, yqW(held.c_str()));
}
