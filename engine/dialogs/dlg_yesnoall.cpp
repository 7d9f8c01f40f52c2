// The question dialog asked through the answer seam, else shown.
#include "engine/dialogs/dlg_yesnoall.h"

intptr_t dlgYesNoAll(YqWindowRef owner, DlgYesNoAllData& data)
{
    const std::optional<intptr_t> answer = yqDialogAnswer(kDlgYesNoAllName, &data, kIdCancel);
    return answer ? *answer : dlgShowYesNoAll(owner, data);
}

bool dlgYesNoAllIsYes(intptr_t answer)
{
    return answer == kAskYes || answer == kAskYesToAll;
}
