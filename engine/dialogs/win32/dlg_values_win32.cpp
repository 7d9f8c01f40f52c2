// The Value dialog on Win32: a title, one edit box and OK and Cancel, built in memory and placed
// at a client position of the drawing window.
#include "engine/dialogs/dlg_values.h"

#include "engine/base/win32/wide_cast.h"
#include "engine/window/wnd_state.h"

#include <windows.h>

#include <string_view>
#include <vector>

namespace {

constexpr WORD kDlgValueEditId = 1001;
constexpr WORD kDlgClassButton = 0x0080;
constexpr WORD kDlgClassEdit = 0x0081;

// A dialog template in memory: the header, then each control, every part on a DWORD boundary.
class DlgValueTemplate {
public:
    DlgValueTemplate(std::u16string_view title, short width, short height)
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

struct DlgValueContext {
    DlgTypedValueData* data;
    HWND owner;
};

INT_PTR CALLBACK DlgValueProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG: {
        const auto* context = reinterpret_cast<const DlgValueContext*>(lParam);
        SetWindowLongPtrW(dialog, DWLP_USER, lParam);
        POINT at{context->data->x, context->data->y};
        if (context->owner)
            ClientToScreen(context->owner, &at);
        SetWindowPos(dialog, nullptr, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        HWND edit = GetDlgItem(dialog, kDlgValueEditId);
        SendMessageW(edit, EM_LIMITTEXT, kWndTypedValueMax, 0);
        SetWindowTextW(edit, yqW(context->data->text.c_str()));
        SendMessageW(edit, EM_SETSEL, 0, -1);
        SetFocus(edit);
        return FALSE;
    }
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK) {
            auto* context = reinterpret_cast<DlgValueContext*>(GetWindowLongPtrW(dialog, DWLP_USER));
            wchar_t text[kWndTypedValueMax + 1] = {};
            GetDlgItemTextW(dialog, kDlgValueEditId, text, static_cast<int>(std::size(text)));
            context->data->text = yqU(text);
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

intptr_t dlgShowTypedValue(CBaseWnd& window, DlgTypedValueData& data)
{
    DlgValueTemplate value(data.title, 160, 46);
    value.Control(kDlgClassEdit, kDlgValueEditId, WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 7, 7, 146, 14, u"");
    value.Control(kDlgClassButton, IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 49, 26, 50, 14, u"OK");
    value.Control(kDlgClassButton, IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, 103, 26, 50, 14, u"Cancel");
    const HWND owner = wndPlatform().IsWindow(window.view) ? static_cast<HWND>(window.view) : nullptr;
    DlgValueContext context{&data, owner};
    const INT_PTR result = DialogBoxIndirectParamW(static_cast<HINSTANCE>(wndPlatform().EngineModule()), value.Get(), owner, DlgValueProc,
                                                   reinterpret_cast<LPARAM>(&context));
    return result == 1 ? 1 : 0;
}
