// The forms' window, built in memory: a label and a field per row, the buttons in a row below.
#include "engine/dialogs/dlg_form.h"

#include "engine/base/win32/wide_cast.h"
#include "engine/base/yqanswer.h"
#include "engine/base/yqformat.h"
#include "engine/database/db_format.h"
#include "engine/dialogs/win32/dlg_template_win32.h"

#include <windows.h>

#include <cmath>

namespace {

// Builds a dialog from a DlgForm, runs it modally and carries values between the form and the
// controls. dlgShowForm lays the fields and buttons out and passes the form's address along, which
// DlgFormProc keeps in the window for later messages. WM_INITDIALOG fills the controls, and a
// click finds its button, reads the fields if the button asks for it, runs the form's check for
// kIdOk and ends the dialog with the button's result. Control ids come from field and button
// indexes, so both lists must keep their order while the dialog is open.
constexpr short kDlgFormRow = 16;
constexpr short kDlgFormWidth = 240;
// Longer forms are laid out in two columns.
constexpr size_t kDlgFormOneColumnMax = 6;
// Counts the closing zero, so a field gives back at most 1023 characters and longer text is cut.
constexpr int kDlgFormTextMax = 1024;

// Used both to lay the buttons out and to match clicks, so the two must agree on k. The cancel
// flag wins over the result: Esc arrives as IDCANCEL and so presses that button.
WORD DlgFormButtonId(const DlgFormButton& button, size_t k)
{
    if (button.cancel)
        return IDCANCEL;
    if (button.result == kIdOk)
        return IDOK;
    return static_cast<WORD>(kDlgFormFirstButton + k);
}

std::u16string DlgFormFieldText(HWND dialog, size_t k)
{
    wchar_t text[kDlgFormTextMax] = {};
    GetDlgItemTextW(dialog, static_cast<int>(kDlgFormFirstField + k), text, kDlgFormTextMax);
    return yqU(text);
}

// Every field into its value; false, nothing written, when a number field holds no finite number.
bool DlgFormRead(HWND dialog, DlgForm& form)
{
    // Numbers are parsed into a side list first, so a bad last field leaves even the first value
    // untouched.
    std::vector<double> numbers(form.fields.size(), 0.0);
    for (size_t k = 0; k < form.fields.size(); ++k) {
        const DlgFormField& field = form.fields[k];
        if (field.kind != DlgFormField::Kind::Number)
            continue;
        double value = 0.0;
        // The field shows value times factor, so reading divides: 50 with factor 100 stores 0.5.
        // Testing the quotient also refuses a factor of zero.
        if (!dbParseNumber(DlgFormFieldText(dialog, k), value) || !std::isfinite(value / field.factor))
            return false;
        numbers[k] = value / field.factor;
    }
    for (size_t k = 0; k < form.fields.size(); ++k) {
        const DlgFormField& field = form.fields[k];
        const int id = static_cast<int>(kDlgFormFirstField + k);
        if (field.kind == DlgFormField::Kind::Number && field.number)
            *field.number = numbers[k];
        else if (field.kind == DlgFormField::Kind::Text && field.text)
            *field.text = DlgFormFieldText(dialog, k);
        else if (field.kind == DlgFormField::Kind::Check && field.check)
            *field.check = IsDlgButtonChecked(dialog, id) == BST_CHECKED;
    }
    return true;
}

INT_PTR CALLBACK DlgFormProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        // Only WM_INITDIALOG carries the form's address, so it is stored for the clicks that
        // follow.
        SetWindowLongPtrW(dialog, DWLP_USER, lParam);
        const auto& form = *reinterpret_cast<const DlgForm*>(lParam);
        for (size_t k = 0; k < form.fields.size(); ++k) {
            const DlgFormField& field = form.fields[k];
            const int id = static_cast<int>(kDlgFormFirstField + k);
            if (field.kind == DlgFormField::Kind::Number && field.number)
                SetDlgItemTextW(dialog, id, yqW(yqFormatRealTrim(*field.number * field.factor, 6).c_str()));
            else if (field.kind == DlgFormField::Kind::Text && field.text)
                SetDlgItemTextW(dialog, id, yqW(field.text->c_str()));
            else if (field.kind == DlgFormField::Kind::Check && field.check)
                CheckDlgButton(dialog, id, *field.check ? BST_CHECKED : BST_UNCHECKED);
        }
        return TRUE;
    }
    // Messages that come before the address is stored leave here, as do edit notifications, whose
    // high word is not BN_CLICKED.
    if (message != WM_COMMAND || HIWORD(wParam) != BN_CLICKED)
        return FALSE;
    auto& form = *reinterpret_cast<DlgForm*>(GetWindowLongPtrW(dialog, DWLP_USER));
    for (size_t k = 0; k < form.buttons.size(); ++k) {
        const DlgFormButton& button = form.buttons[k];
        if (LOWORD(wParam) != DlgFormButtonId(button, k))
            continue;
        if (button.reads && !DlgFormRead(dialog, form)) {
            MessageBeep(MB_ICONWARNING);
            return TRUE;
        }
        // Runs after the read, so the check sees the values just entered.
        if (button.result == kIdOk && form.check && !form.check()) {
            MessageBeep(MB_ICONWARNING);
            return TRUE;
        }
        EndDialog(dialog, button.result);
        return TRUE;
    }
    return FALSE;
}

} // namespace

intptr_t dlgShowForm(CBaseWnd& window, DlgForm& form)
{
    const size_t columns = form.fields.size() > kDlgFormOneColumnMax ? 2 : 1;
    // Rounds up: 7 fields make 2 columns of 4 rows, 480 wide and 14 + 64 + 24 = 102 high.
    const size_t perColumn = (form.fields.size() + columns - 1) / columns;
    const short width = static_cast<short>(kDlgFormWidth * static_cast<short>(columns));
    const short height = static_cast<short>(14 + static_cast<short>(perColumn) * kDlgFormRow + 24);
    DlgTemplate layout(form.title, width, height);
    for (size_t k = 0; k < form.fields.size(); ++k) {
        const DlgFormField& field = form.fields[k];
        const WORD id = static_cast<WORD>(kDlgFormFirstField + k);
        // Fields run down a column before the next one starts: with 4 per column, field 5 lands at
        // left 240, y 23.
        const short left = static_cast<short>(kDlgFormWidth * static_cast<short>(k / perColumn));
        const short y = static_cast<short>(7 + static_cast<short>(k % perColumn) * kDlgFormRow);
        if (field.kind == DlgFormField::Kind::Check) {
            layout.Control(kDlgClassButton, id, BS_AUTOCHECKBOX | WS_TABSTOP, static_cast<short>(left + 90),
                           static_cast<short>(y + 2), 140, 10, field.label);
            continue;
        }
        layout.Control(kDlgClassStatic, 0xFFFF, SS_LEFT, static_cast<short>(left + 7), static_cast<short>(y + 2), 80,
                       10, field.label);
        layout.Control(kDlgClassEdit, id, WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, static_cast<short>(left + 90), y,
                       143, 13, u"");
    }
    const short buttonY = static_cast<short>(height - 21);
    // Each button takes 54 units, 50 wide and 4 of gap; two buttons in a 240 wide form start at
    // 125.
    short x = static_cast<short>(width - 7 - static_cast<short>(form.buttons.size()) * 54);
    for (size_t k = 0; k < form.buttons.size(); ++k) {
        const DlgFormButton& button = form.buttons[k];
        const DWORD style = (button.result == kIdOk ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON) | WS_TABSTOP;
        layout.Control(kDlgClassButton, DlgFormButtonId(button, k), style, x, buttonY, 50, 14, button.label);
        x = static_cast<short>(x + 54);
    }
    return dlgRunModal(layout, window, DlgFormProc, &form);
}
