// The folder picker and the one-line input dialog. Each is asked through the answer seam first
// ("TfrmSelectFolder", "TfrmGetString", with its record); without an answer the platform's window
// shows (natively there is none and the answer is Cancel).
#pragma once

#include <string>

struct TfrmSelectFolder {
    bool fSelect = false;   // the user accepted
    std::u16string fFolder; // the picked folder's full path
    // Clears both fields, then asks; fSelect and fFolder hold the answer.
    void ShowModal();
};

struct TfrmGetString {
    std::u16string caption;
    std::u16string label = u"GetString";
    std::u16string text;
    std::u16string cancel = u"Abbruch";  // the cancel button's caption
    // The button that ended it: 1 (OK) or 2 (Cancel).
    int32_t ShowModal();
};

// The platform's windows behind them.
bool ksShowSelectFolderWindow(TfrmSelectFolder& form);
bool ksShowGetStringWindow(TfrmGetString& form);
