/*
 * Runs two modal dialogs: the folder picker fills a separate record that is copied only when
 * accepted with a folder, while the text input works directly on its own record.
 */
#include "app/shell/ks_zip_dialogs.h"

#include "app/shell/ks_answers.h"

void TfrmSelectFolder::ShowModal()
{
    fSelect = false;
    fFolder.clear();
    TfrmSelectFolder answer;
    const std::optional<int32_t> button = ksAnswers().AskDialog(u"TfrmSelectFolder", &answer);
    const bool accepted = button ? *button == kKsIdOk : ksShowSelectFolderWindow(answer);
    if (accepted && !answer.fFolder.empty()) {
        fSelect = true;
        fFolder = answer.fFolder;
    }
}

int32_t TfrmGetString::ShowModal()
{
    const std::optional<int32_t> button = ksAnswers().AskDialog(u"TfrmGetString", this);
    const bool accepted = button ? *button == kKsIdOk : ksShowGetStringWindow(*this);
    // A button other than OK counts as Cancel.
    return accepted ? kKsIdOk : kKsIdCancel;
}
