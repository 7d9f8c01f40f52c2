// The standard buttons of the forms.
#include "engine/dialogs/dlg_form.h"

#include "engine/base/yqanswer.h"

DlgFormButton dlgFormOk()
{
    return {u"OK", kIdOk, true};
}

DlgFormButton dlgFormCancel()
{
    return {u"Cancel", 0, false, true};
}
