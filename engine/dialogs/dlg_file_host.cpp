// The file dialogs' one host.
#include "engine/dialogs/dlg_file_host.h"

DlgFileHost& dlgFileHost()
{
    static DlgFileHost host;
    return host;
}
