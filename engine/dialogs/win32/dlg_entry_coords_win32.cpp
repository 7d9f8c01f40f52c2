// The text entry and Input Coordinates dialogs on Win32, built in memory. The text entry is one
// multi-line edit (Enter a new line in multi-line mode, OK otherwise) at the place it was left at;
// the coordinates dialog shows the point in the cartesian and the polar form of its mode and
// keeps the other form in step while one is typed.
#include "engine/base/win32/wide_cast.h"
#include "engine/base/yqformat.h"
#include "engine/base/yqlang.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_format.h"
#include "engine/dialogs/dlg_frame.h"
#include "engine/dialogs/dlg_text.h"
#include "engine/dialogs/win32/dlg_template_win32.h"
#include "engine/window/wnd_window.h"

#include <windows.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr WORD kDlgEntryEdit = 102;

constexpr WORD kDlgCoordsModeList = 102;
constexpr WORD kDlgCoordsCartGroup = 103;
constexpr WORD kDlgCoordsX = 104;
constexpr WORD kDlgCoordsY = 105;
constexpr WORD kDlgCoordsPolarGroup = 107;
constexpr WORD kDlgCoordsAngleLabel = 108;
constexpr WORD kDlgCoordsAngle = 109;
constexpr WORD kDlgCoordsDistLabel = 110;
constexpr WORD kDlgCoordsDist = 111;
constexpr WORD kDlgCoordsBase = 112;
constexpr int kDlgCoordsNumberMax = 12;

std::optional<POINT> dlgTextEntryPlace;

struct DlgEntryRun {
    CmdTextEntryRecord* record = nullptr;
};

INT_PTR CALLBACK DlgTextEntryProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* run = reinterpret_cast<DlgEntryRun*>(GetWindowLongPtrW(dialog, DWLP_USER));
    switch (message) {
    case WM_INITDIALOG: {
        SetWindowLongPtrW(dialog, DWLP_USER, lParam);
        run = reinterpret_cast<DlgEntryRun*>(lParam);
        dlgPlaceDialog(dialog, dlgTextEntryPlace, true);
        const HWND edit = GetDlgItem(dialog, kDlgEntryEdit);
        SendMessageW(edit, EM_LIMITTEXT, run->record->size - 1, 0);
        SetWindowTextW(edit, yqW(run->record->text.c_str()));
        SetFocus(edit);
        return FALSE;
    }
    case WM_MOVE:
        dlgRememberPlace(dialog, dlgTextEntryPlace);
        return FALSE;
    case WM_COMMAND:
        return dlgOkCancel(dialog, wParam, [dialog, run] {
            std::vector<wchar_t> typed(run->record->size, L'\0');
            GetDlgItemTextW(dialog, kDlgEntryEdit, typed.data(), static_cast<int>(typed.size()));
            run->record->text = yqU(typed.data());
        });
    default:
        return FALSE;
    }
}

struct DlgCoordsRun {
    CmdInputCoordsRecord* record = nullptr;
    CBaseWnd* window = nullptr;
    ZvDrwSettings settings;
    // Set while the fields are filled, so their notifications change nothing.
    bool filling = false;
};

DlgCoordsForm ReadCoords(HWND dialog)
{
    DlgCoordsForm form;
    form.mode = dlgCoordsMode();
    form.x = dlgControlText(dialog, kDlgCoordsX, kDlgCoordsNumberMax);
    form.y = dlgControlText(dialog, kDlgCoordsY, kDlgCoordsNumberMax);
    form.angle = dlgControlText(dialog, kDlgCoordsAngle, static_cast<int>(kAngleTextMax));
    form.distance = dlgControlText(dialog, kDlgCoordsDist, kDlgCoordsNumberMax);
    return form;
}

// Both forms of the point; only the one not being typed when typing goes on in the other.
void ShowCoords(HWND dialog, DlgCoordsRun& run, bool cartesian, bool polar)
{
    const DlgCoordsForm form = dlgCoordsFormOf(*run.record, dlgCoordsMode(), run.settings);
    run.filling = true;
    if (cartesian) {
        SetDlgItemTextW(dialog, kDlgCoordsX, yqW(form.x.c_str()));
        SetDlgItemTextW(dialog, kDlgCoordsY, yqW(form.y.c_str()));
    }
    if (polar) {
        SetDlgItemTextW(dialog, kDlgCoordsAngle, yqW(form.angle.c_str()));
        SetDlgItemTextW(dialog, kDlgCoordsDist, yqW(form.distance.c_str()));
    }
    const std::u16string base = dlgLang(u"DG_COORD_BASEPT") + u" : " + yqFormatRealTrim(run.record->base.x, 5) + u", " +
                                yqFormatRealTrim(run.record->base.y, 5);
    SetDlgItemTextW(dialog, kDlgCoordsBase, yqW(base.c_str()));
    run.filling = false;
}

void ApplyMode(HWND dialog, DlgCoordsRun& run)
{
    const int32_t mode = dlgCoordsMode();
    const bool polar = mode >= 2;
    for (const WORD id : {kDlgCoordsCartGroup, kDlgCoordsX, kDlgCoordsY})
        EnableWindow(GetDlgItem(dialog, id), !polar);
    for (const WORD id : {kDlgCoordsPolarGroup, kDlgCoordsAngleLabel, kDlgCoordsAngle, kDlgCoordsDistLabel,
                          kDlgCoordsDist})
        EnableWindow(GetDlgItem(dialog, id), polar);
    EnableWindow(GetDlgItem(dialog, kDlgCoordsBase), mode == 1 || mode == 3);
    ShowCoords(dialog, run, true, true);
}

INT_PTR CALLBACK DlgInputCoordsProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* run = reinterpret_cast<DlgCoordsRun*>(GetWindowLongPtrW(dialog, DWLP_USER));
    switch (message) {
    case WM_INITDIALOG: {
        SetWindowLongPtrW(dialog, DWLP_USER, lParam);
        run = reinterpret_cast<DlgCoordsRun*>(lParam);
        std::optional<POINT> centred;
        dlgPlaceDialog(dialog, centred, true);
        const HWND modes = GetDlgItem(dialog, kDlgCoordsModeList);
        for (const std::u16string_view key : {u"DG_COORD_CARTABS", u"DG_COORD_CARTREL", u"DG_COORD_POLABS",
                                              u"DG_COORD_POLREL"})
            SendMessageW(modes, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(yqW(dlgLang(key).c_str())));
        SendMessageW(modes, CB_SETCURSEL, static_cast<WPARAM>(dlgCoordsMode()), 0);
        ApplyMode(dialog, *run);
        return TRUE;
    }
    case WM_COMMAND: {
        if (!run)
            return FALSE;
        const WORD id = LOWORD(wParam);
        if (id == kDlgIdHelp) {
            if (run->window->IsValid())
                dlgFireHelp(*run->window, kDlgHelpInputCoords);
            return TRUE;
        }
        if (id == kDlgCoordsModeList && HIWORD(wParam) == CBN_SELCHANGE) {
            const LRESULT row = SendDlgItemMessageW(dialog, kDlgCoordsModeList, CB_GETCURSEL, 0, 0);
            if (row >= 0 && row < kDlgCoordsModes)
                dlgCoordsMode() = static_cast<int32_t>(row);
            ApplyMode(dialog, *run);
            return TRUE;
        }
        const bool polar = dlgCoordsMode() >= 2;
        const bool cartesianTyped = !polar && (id == kDlgCoordsX || id == kDlgCoordsY);
        const bool polarTyped = polar && (id == kDlgCoordsAngle || id == kDlgCoordsDist);
        if (HIWORD(wParam) == EN_CHANGE && (cartesianTyped || polarTyped)) {
            if (!run->filling && dlgCoordsRead(ReadCoords(dialog), run->record->base, run->settings, run->record->point))
                ShowCoords(dialog, *run, polarTyped, cartesianTyped);
            return TRUE;
        }
        return dlgOkCancel(dialog, wParam, [dialog, run] {
            dlgCoordsRead(ReadCoords(dialog), run->record->base, run->settings, run->record->point);
        });
    }
    default:
        return FALSE;
    }
}

} // namespace

intptr_t dlgShowTextEntry(CBaseWnd& window, CmdTextEntryRecord& record)
{
    DlgTemplate form(record.title, 260, 150);
    const DWORD lines = record.multiLine ? ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL | WS_VSCROLL
                                         : ES_MULTILINE | ES_AUTOVSCROLL | WS_VSCROLL;
    form.Control(kDlgClassEdit, kDlgEntryEdit, WS_BORDER | WS_TABSTOP | lines, 7, 7, 246, 116, u"");
    form.Control(kDlgClassButton, IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 149, 129, 50, 14, dlgLang(u"DG_OK"));
    form.Control(kDlgClassButton, IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, 203, 129, 50, 14, dlgLang(u"DG_CANCEL"));
    CmdTextEntryRecord edited = record;
    DlgEntryRun run{&edited};
    if (dlgRunModal(form, window, DlgTextEntryProc, &run) != 1)
        return 0;
    record.text = std::move(edited.text);
    return 1;
}

intptr_t dlgShowInputCoords(CBaseWnd& window, CmdInputCoordsRecord& record)
{
    DlgTemplate form(dlgLang(u"DG_INPCOORD"), 242, 150);
    const auto label = [&form](WORD id, short x, short y, short w, const std::u16string& text) {
        form.Control(kDlgClassStatic, id, SS_LEFT, x, static_cast<short>(y + 2), w, 10, text);
    };
    const auto edit = [&form](WORD id, short x, short y) {
        form.Control(kDlgClassEdit, id, WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, x, y, 70, 13, u"");
    };
    label(101, 7, 7, 80, dlgLang(u"DG_COORD_SYSTEM"));
    form.Control(kDlgClassComboBox, kDlgCoordsModeList, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 90, 7, 145, 80,
                 u"");
    form.Control(kDlgClassButton, kDlgCoordsCartGroup, BS_GROUPBOX, 7, 26, 100, 54, dlgLang(u"DG_COORD_CART"));
    label(0xFFFF, 14, 40, 12, u"X:");
    edit(kDlgCoordsX, 30, 40);
    label(0xFFFF, 14, 58, 12, u"Y:");
    edit(kDlgCoordsY, 30, 58);
    form.Control(kDlgClassButton, kDlgCoordsPolarGroup, BS_GROUPBOX, 113, 26, 122, 54, dlgLang(u"DG_COORD_POLAR"));
    label(kDlgCoordsAngleLabel, 118, 40, 38, dlgLang(u"DG_COORD_ANGLE"));
    edit(kDlgCoordsAngle, 158, 40);
    label(kDlgCoordsDistLabel, 118, 58, 38, dlgLang(u"DG_COORD_DIST"));
    edit(kDlgCoordsDist, 158, 58);
    label(kDlgCoordsBase, 7, 88, 228, u"");
    form.Control(kDlgClassButton, IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 77, 128, 50, 14, dlgLang(u"DG_OK"));
    form.Control(kDlgClassButton, IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, 131, 128, 50, 14, dlgLang(u"DG_CANCEL"));
    form.Control(kDlgClassButton, kDlgIdHelp, BS_PUSHBUTTON | WS_TABSTOP, 185, 128, 50, 14, dlgLang(u"DG_HELP"));
    CmdInputCoordsRecord edited = record;
    DlgCoordsRun run{&edited, &window, {}, false};
    if (const auto* drawingWindow = dynamic_cast<const ZvWindow*>(&window))
        if (const ZvDbDrawing* drawing = drawingWindow->GetDrawing())
            run.settings = drawing->settings;
    if (dlgRunModal(form, window, DlgInputCoordsProc, &run) != 1)
        return 0;
    record.point = edited.point;
    return 1;
}
