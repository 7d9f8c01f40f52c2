// Without a display the forms cannot show: they count as cancelled.
#include "engine/dialogs/dlg_form.h"

intptr_t dlgShowForm(CBaseWnd& /*window*/, DlgForm& /*form*/)
{
    return 0;
}
