// The question dialog on the frame: centred on the asker's rectangle; every button ends it with
// its identifier, Escape with 2 and the close box with 16.
#include "engine/dialogs/dlg_yesnoall.h"

#include "engine/base/win32/wide_cast.h"
#include "engine/dialogs/dlg_layouts.h"
#include "engine/dialogs/win32/dlg_frame_win32.h"

#include <windows.h>

intptr_t dlgShowYesNoAll(YqWindowRef owner, DlgYesNoAllData& data)
{
    DlgWindowPart part;
    part.title = data.caption;
    part.place = [&data](HWND, int width, int height) -> std::optional<POINT> {
        const DlgPoint at = dlgCentreIn(data.over, width, height);
        return POINT{at.x, at.y};
    };
    part.fill = [&data](HWND dialog) { SetDlgItemTextW(dialog, kDlgYesNoAllPromptId, yqW(data.prompt.c_str())); };
    part.okCode = kAskYes;
    part.ownCommandsEnd = true;
    part.cancelResult = kIdCancel;
    part.closeResult = kDlgYesNoAllClosed;
    const HWND asker = reinterpret_cast<HWND>(owner);
    const intptr_t result = dlgShowFrame(kDlgYesNoAllLayout, IsWindow(asker) ? asker : nullptr, part);
    return result > 0 ? result : kIdCancel;
}

DlgRect dlgQuestionArea(YqWindowRef owner)
{
    HWND over = reinterpret_cast<HWND>(owner);
    if (!IsWindow(over))
        over = GetActiveWindow();
    RECT r{};
    if (!over || !GetWindowRect(over, &r))
        return {};
    return DlgRect{r.left, r.top, r.right, r.bottom};
}
