// The folder picker's and the input dialog's windows are not built yet: unanswered, they cancel.
#include "app/shell/ks_zip_dialogs.h"

bool ksShowSelectFolderWindow(TfrmSelectFolder&)
{
    return false;
}

bool ksShowGetStringWindow(TfrmGetString&)
{
    return false;
}
