// A dialog template built in memory: the header with its title and font, then each control;
// the engine's small dialogs need no resources. Beside it what every engine dialog does the same
// way: its run over the drawing window and the place it was left at.
#pragma once

#include "engine/base/win32/wide_cast.h"
#include "engine/base/win32/yqowner_win32.h"
#include "engine/base/yqlang.h"
#include "engine/window/wnd_basewnd.h"
#include "engine/window/wnd_state.h"

#include <windows.h>

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

inline constexpr WORD kDlgClassButton = 0x0080;
inline constexpr WORD kDlgClassEdit = 0x0081;
inline constexpr WORD kDlgClassStatic = 0x0082;
inline constexpr WORD kDlgClassListBox = 0x0083;
inline constexpr WORD kDlgClassComboBox = 0x0085;
inline constexpr std::u16string_view kDlgClassListView = u"SysListView32";
inline constexpr std::u16string_view kDlgClassTrackBar = u"msctls_trackbar32";

// The header, then each control, every part on a DWORD boundary.
class DlgTemplate {
public:
    DlgTemplate(std::u16string_view title, short width, short height)
    {
        const DWORD style = DS_SETFONT | DS_MODALFRAME | DS_3DLOOK | WS_POPUP | WS_CAPTION | WS_SYSMENU;
        Dword(style);
        Dword(0); // extended style
        countAt = words.size();
        Word(0); // controls, counted as they are added
        Word(0);
        Word(0);
        Word(static_cast<WORD>(width));
        Word(static_cast<WORD>(height));
        Word(0); // no menu
        Word(0); // the standard class
        Text(title);
        Word(8);
        Text(u"MS Shell Dlg");
    }

    void Control(WORD classAtom, WORD id, DWORD style, short x, short y, short cx, short cy,
                 std::u16string_view text)
    {
        if (words.size() % 2)
            Word(0);
        Dword(WS_CHILD | WS_VISIBLE | style);
        Dword(0);
        Word(static_cast<WORD>(x));
        Word(static_cast<WORD>(y));
        Word(static_cast<WORD>(cx));
        Word(static_cast<WORD>(cy));
        Word(id);
        Word(0xFFFF);
        Word(classAtom);
        Text(text);
        Word(0); // no creation data
        ++words[countAt];
    }

    // A style added to the dialog's own (a frame the user can size).
    void AddStyle(DWORD style)
    {
        words[0] = static_cast<WORD>(words[0] | LOWORD(style));
        words[1] = static_cast<WORD>(words[1] | HIWORD(style));
    }

    // A control of a class known by its name (the common controls).
    void Control(std::u16string_view className, WORD id, DWORD style, short x, short y, short cx, short cy,
                 std::u16string_view text)
    {
        if (words.size() % 2)
            Word(0);
        Dword(WS_CHILD | WS_VISIBLE | style);
        Dword(0);
        Word(static_cast<WORD>(x));
        Word(static_cast<WORD>(y));
        Word(static_cast<WORD>(cx));
        Word(static_cast<WORD>(cy));
        Word(id);
        Text(className);
        Text(text);
        Word(0);
        ++words[countAt];
    }

    const DLGTEMPLATE* Get() const { return reinterpret_cast<const DLGTEMPLATE*>(words.data()); }

private:
    void Word(WORD value) { words.push_back(value); }
    void Dword(DWORD value)
    {
        Word(LOWORD(value));
        Word(HIWORD(value));
    }
    void Text(std::u16string_view text)
    {
        for (const char16_t unit : text)
            Word(unit);
        Word(0);
    }

    // WORD items starting on a DWORD boundary: the vector's storage is aligned for the header.
    std::vector<WORD> words;
    size_t countAt = 0;
};

// The OK and Cancel buttons of the engine's small dialogs: OK reads the dialog's values into its
// data and ends it with 1, Cancel ends it with 0. TRUE when the command was one of them.
template <class Read> INT_PTR dlgOkCancel(HWND dialog, WPARAM wParam, Read&& read)
{
    if (LOWORD(wParam) == IDOK) {
        read();
        EndDialog(dialog, 1);
        return TRUE;
    }
    if (LOWORD(wParam) == IDCANCEL) {
        EndDialog(dialog, 0);
        return TRUE;
    }
    return FALSE;
}

// The modal dialog over the drawing window's view (none when it has no view) with the context as
// its creation parameter; the dialog's result, 0 when it could not be made.
inline intptr_t dlgRunModal(const DlgTemplate& dialog, CBaseWnd& window, DLGPROC proc, void* context)
{
    const HWND owner = yqDialogOwner(wndPlatform().IsWindow(window.view) ? static_cast<HWND>(window.view) : nullptr);
    const INT_PTR result = DialogBoxIndirectParamW(static_cast<HINSTANCE>(wndPlatform().EngineModule()), dialog.Get(),
                                                   owner, proc, reinterpret_cast<LPARAM>(context));
    return result < 0 ? 0 : result;
}

// The place a dialog was left at, kept for its next opening.
inline void dlgRememberPlace(HWND dialog, std::optional<POINT>& place)
{
    RECT r{};
    if (GetWindowRect(dialog, &r))
        place = POINT{r.left, r.top};
}

// The dialog at the place it was left at; at its first opening centred on the screen when asked,
// else where the system put it.
inline void dlgPlaceDialog(HWND dialog, const std::optional<POINT>& place, bool centreFirst)
{
    RECT r{};
    GetWindowRect(dialog, &r);
    POINT at{r.left, r.top};
    if (place) {
        at = *place;
    } else if (centreFirst) {
        at.x = (GetSystemMetrics(SM_CXSCREEN) - (r.right - r.left)) / 2;
        at.y = (GetSystemMetrics(SM_CYSCREEN) - (r.bottom - r.top)) / 2;
    }
    SetWindowPos(dialog, nullptr, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// A text field of a dialog's data and the control that shows it: one table fills the controls
// and reads them back.
template <class Data>
struct DlgTextField {
    WORD id;
    std::u16string Data::*text;
};

template <class Data>
void dlgShowTextFields(HWND dialog, const Data& data, std::span<const DlgTextField<Data>> fields)
{
    for (const DlgTextField<Data>& field : fields)
        SetDlgItemTextW(dialog, field.id, reinterpret_cast<const wchar_t*>((data.*field.text).c_str()));
}

// Each text read with at most maxChars characters.
template <class Data>
void dlgReadTextFields(HWND dialog, Data& data, std::span<const DlgTextField<Data>> fields, int maxChars)
{
    std::vector<wchar_t> text(static_cast<size_t>(maxChars) + 1);
    for (const DlgTextField<Data>& field : fields) {
        text[0] = 0;
        GetDlgItemTextW(dialog, field.id, text.data(), maxChars + 1);
        data.*field.text = reinterpret_cast<const char16_t*>(text.data());
    }
}

// A control's text, at most maxChars characters of it.
inline std::u16string dlgControlText(HWND dialog, WORD id, int maxChars)
{
    std::vector<wchar_t> text(static_cast<size_t>(maxChars) + 1, L'\0');
    GetDlgItemTextW(dialog, id, text.data(), maxChars + 1);
    return yqU(text.data());
}

// A language key's text (the key itself when the table has none).
inline std::u16string dlgLang(std::u16string_view key)
{
    return std::u16string(yqLangText(key));
}
