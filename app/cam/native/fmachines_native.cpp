// The machines window's dialogs natively: there are none, and each answers Cancel.
#include "app/cam/fmachines.h"

bool fmShowSaveDialog(TFmSaveDialogData&)
{
    return false;
}

bool fmShowFolderPicker(TFmFolderData&)
{
    return false;
}

KsWindowRef fmCreateMachinesWindow(KsWindowRef)
{
    return 0;
}

void fmShowMachinesWindow() {}
void fmShowMachinesPage(int) {}
void fmDestroyMachinesWindow() {}
