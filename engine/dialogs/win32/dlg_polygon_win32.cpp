// The Draw Polygon dialog on Win32, built in memory: sides, centre, radius and rotation (in
// degrees), inscribed or circumscribed, and a "Specify on-screen" box each for centre, radius and
// rotation. OK keeps the dialog open while a field holds no valid value.
#include "engine/dialogs/dlg_polygon.h"

#include "engine/base/win32/wide_cast.h"
#include "engine/base/yqformat.h"
#include "engine/database/db_format.h"
#include "engine/dialogs/win32/dlg_template_win32.h"
#include "engine/geometry/ge_tolerances.h"
#include "engine/window/wnd_state.h"

#include <windows.h>

#include <array>
#include <string>

namespace {

constexpr WORD kDlgPolySides = 201;
constexpr WORD kDlgPolyCentreX = 202;
constexpr WORD kDlgPolyCentreY = 203;
constexpr WORD kDlgPolyRadius = 204;
constexpr WORD kDlgPolyAngle = 205;
constexpr WORD kDlgPolyInscribed = 206;
constexpr WORD kDlgPolyCircumscribed = 207;
constexpr WORD kDlgPolyPickCentre = 208;
constexpr WORD kDlgPolyPickRadius = 209;
constexpr WORD kDlgPolyPickAngle = 210;
constexpr int kDlgPolyTextMax = 64;
constexpr std::array<WORD, 3> kDlgPolyPicks{kDlgPolyPickCentre, kDlgPolyPickRadius, kDlgPolyPickAngle};

void SetNumber(HWND dialog, WORD id, double value)
{
    SetDlgItemTextW(dialog, id, yqW(yqFormatRealTrim(value, 6).c_str()));
}

bool GetNumber(HWND dialog, WORD id, double& out)
{
    wchar_t text[kDlgPolyTextMax] = {};
    GetDlgItemTextW(dialog, id, text, kDlgPolyTextMax);
    return dbParseNumber(yqU(text), out);
}

// The record from the fields; false, the record unchanged, when a field holds no valid value.
bool ReadFields(HWND dialog, CmdPolygonParams& params)
{
    CmdPolygonParams read = params;
    double sides = 0.0;
    double degrees = 0.0;
    if (!GetNumber(dialog, kDlgPolySides, sides) || sides != static_cast<int32_t>(sides) ||
        !GetNumber(dialog, kDlgPolyCentreX, read.centre.x) || !GetNumber(dialog, kDlgPolyCentreY, read.centre.y) ||
        !GetNumber(dialog, kDlgPolyRadius, read.radius) || !GetNumber(dialog, kDlgPolyAngle, degrees))
        return false;
    read.sides = static_cast<int32_t>(sides);
    read.angle = degrees * kGePi / 180.0;
    read.inscribed = IsDlgButtonChecked(dialog, kDlgPolyInscribed) == BST_CHECKED;
    for (size_t i = 0; i < kDlgPolyPicks.size(); ++i)
        read.onScreen[i] = IsDlgButtonChecked(dialog, kDlgPolyPicks[i]) == BST_CHECKED;
    if (!dlgPolygonValid(read))
        return false;
    params = read;
    return true;
}

INT_PTR CALLBACK DlgPolygonProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG: {
        SetWindowLongPtrW(dialog, DWLP_USER, lParam);
        const auto& params = *reinterpret_cast<const CmdPolygonParams*>(lParam);
        SetDlgItemInt(dialog, kDlgPolySides, static_cast<UINT>(params.sides), FALSE);
        SetNumber(dialog, kDlgPolyCentreX, params.centre.x);
        SetNumber(dialog, kDlgPolyCentreY, params.centre.y);
        SetNumber(dialog, kDlgPolyRadius, params.radius);
        SetNumber(dialog, kDlgPolyAngle, params.angle * 180.0 / kGePi);
        CheckRadioButton(dialog, kDlgPolyInscribed, kDlgPolyCircumscribed,
                         params.inscribed ? kDlgPolyInscribed : kDlgPolyCircumscribed);
        for (size_t i = 0; i < kDlgPolyPicks.size(); ++i)
            CheckDlgButton(dialog, kDlgPolyPicks[i], params.onScreen[i] ? BST_CHECKED : BST_UNCHECKED);
        return TRUE;
    }
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK) {
            auto* params = reinterpret_cast<CmdPolygonParams*>(GetWindowLongPtrW(dialog, DWLP_USER));
            if (!ReadFields(dialog, *params)) {
                MessageBeep(MB_ICONWARNING);
                return TRUE;
            }
            EndDialog(dialog, 1);
            return TRUE;
        }
        if (LOWORD(wParam) == IDCANCEL) {
            EndDialog(dialog, 0);
            return TRUE;
        }
        break;
    default:
        break;
    }
    return FALSE;
}

} // namespace

intptr_t dlgShowPolygon(CBaseWnd& window, CmdPolygonParams& params)
{
    DlgTemplate form(u"Draw Polygon", 220, 150);
    const auto label = [&form](short y, const char16_t* text) {
        form.Control(kDlgClassStatic, 0xFFFF, SS_LEFT, 7, static_cast<short>(y + 2), 60, 10, text);
    };
    const auto edit = [&form](WORD id, short x, short y, short width) {
        form.Control(kDlgClassEdit, id, WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, x, y, width, 14, u"");
    };
    const auto check = [&form](WORD id, short y) {
        form.Control(kDlgClassButton, id, BS_AUTOCHECKBOX | WS_TABSTOP, 140, static_cast<short>(y + 2), 75, 10,
                     u"Specify on-screen");
    };
    label(7, u"Sides:");
    edit(kDlgPolySides, 70, 7, 40);
    label(25, u"Center X, Y:");
    edit(kDlgPolyCentreX, 70, 25, 32);
    edit(kDlgPolyCentreY, 104, 25, 32);
    check(kDlgPolyPickCentre, 25);
    label(43, u"Radius:");
    edit(kDlgPolyRadius, 70, 43, 66);
    check(kDlgPolyPickRadius, 43);
    label(61, u"Angle:");
    edit(kDlgPolyAngle, 70, 61, 66);
    check(kDlgPolyPickAngle, 61);
    form.Control(kDlgClassButton, kDlgPolyInscribed, BS_AUTORADIOBUTTON | WS_TABSTOP | WS_GROUP, 7, 84, 100, 10,
                 u"Inscribed in circle");
    form.Control(kDlgClassButton, kDlgPolyCircumscribed, BS_AUTORADIOBUTTON, 7, 98, 110, 10,
                 u"Circumscribed about circle");
    form.Control(kDlgClassButton, IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 109, 126, 50, 14, u"OK");
    form.Control(kDlgClassButton, IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, 163, 126, 50, 14, u"Cancel");
    const HWND owner = wndPlatform().IsWindow(window.view) ? static_cast<HWND>(window.view) : nullptr;
    CmdPolygonParams edited = params;
    const INT_PTR result = DialogBoxIndirectParamW(static_cast<HINSTANCE>(wndPlatform().EngineModule()), form.Get(),
                                                   owner, DlgPolygonProc, reinterpret_cast<LPARAM>(&edited));
    if (result != 1)
        return 0;
    params = edited;
    return 1;
}
