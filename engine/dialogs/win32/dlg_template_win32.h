// A dialog template built in memory: the header with its title and font, then each control;
// the engine's small dialogs need no resources.
#pragma once

#include <windows.h>

#include <string_view>
#include <vector>

inline constexpr WORD kDlgClassButton = 0x0080;
inline constexpr WORD kDlgClassEdit = 0x0081;
inline constexpr WORD kDlgClassStatic = 0x0082;
inline constexpr WORD kDlgClassComboBox = 0x0085;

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
