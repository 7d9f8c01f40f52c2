// Natively the program has no windows: a dialog that nobody answers is cancelled.
#include "app/shell/ks_password.h"

int32_t ksShowPasswordWindow(TfrmPasword& form)
{
    form.ModalResult = kKsMrCancel;
    return form.ModalResult;
}

#include "app/shell/ks_zip_dialogs.h"

bool ksShowSelectFolderWindow(TfrmSelectFolder&)
{
    return false;
}

bool ksShowGetStringWindow(TfrmGetString&)
{
    return false;
}

#include "app/shell/ks_zip_form.h"

KsWindowRef ksCreateZipWindow(KsWindowRef)
{
    return 0;
}

void ksShowZipWindow() {}

void ksDestroyZipWindow() {}
