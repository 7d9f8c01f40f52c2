// The least window of a dialog: a column of labelled fields (text, number, check box) bound to
// values, and a row of buttons each ending the dialog with its code. OK (kIdOk) ends it only when
// every number field reads as a finite number and the check passes; another button that reads
// takes the fields as they are, one that does not leaves the values alone.
#pragma once

#include "engine/window/wnd_basewnd.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct DlgFormField {
    enum class Kind : uint8_t { Text, Number, Check };
    Kind kind = Kind::Text;
    std::u16string label;
    std::u16string* text = nullptr;
    double* number = nullptr;
    bool* check = nullptr;
    // A number is shown as value x factor and read back divided by it (radians shown in degrees).
    double factor = 1.0;
};

struct DlgFormButton {
    std::u16string label;
    intptr_t result = 0;
    bool reads = false;
    // Esc and the window's close box press it.
    bool cancel = false;
};

struct DlgForm {
    std::u16string title;
    std::vector<DlgFormField> fields;
    std::vector<DlgFormButton> buttons;
    // Run on OK after the fields were read; false keeps the dialog open.
    std::function<bool()> check;
};

// The control identifiers: field k is kDlgFormFirstField + k, button k kDlgFormFirstButton + k
// (the OK button is IDOK, the cancelling one IDCANCEL).
inline constexpr int32_t kDlgFormFirstField = 300;
inline constexpr int32_t kDlgFormFirstButton = 400;

// The form's window, modal over the drawing window: the pressed button's code, 0 when this system
// has no dialogs.
intptr_t dlgShowForm(CBaseWnd& window, DlgForm& form);

// The standard OK and Cancel buttons (Cancel ends with 0).
DlgFormButton dlgFormOk();
DlgFormButton dlgFormCancel();
