// The question dialog: yes, yes to all, no or no to all, centred on the asker's rectangle.
#pragma once

#include "engine/base/yqanswer.h"
#include "engine/database/db_block_ask.h"
#include "engine/dialogs/dlg_place.h"

#include <string>
#include <string_view>

// Escape answers kIdCancel; the close box this.
inline constexpr intptr_t kDlgYesNoAllClosed = 16;

// The prompt and caption (already in the user's language) and the screen rectangle to centre on.
struct DlgYesNoAllData {
    std::u16string prompt;
    std::u16string caption;
    DlgRect over;
};
inline constexpr std::u16string_view kDlgYesNoAllName = u"dlgYesNoAll";

// The answer: kAskYes, kAskYesToAll, kAskNo or kAskNoToAll, kIdCancel for Escape and
// kDlgYesNoAllClosed for the close box; kIdCancel also when the dialog could not be made.
intptr_t dlgYesNoAll(YqWindowRef owner, DlgYesNoAllData& data);
// Yes and yes to all are yes; every other answer is no.
bool dlgYesNoAllIsYes(intptr_t answer);
// The screen rectangle of a window to centre the question on (none given: the active window's);
// empty without a display.
DlgRect dlgQuestionArea(YqWindowRef owner);
// Its own window, shown when the answer seam lets it show: the answer, or kIdCancel when this
// system has no dialogs.
intptr_t dlgShowYesNoAll(YqWindowRef owner, DlgYesNoAllData& data);
