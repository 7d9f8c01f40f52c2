// The dialogs' kept layouts and the settings file's values, matched by key.
#include "engine/api/api_dialog_layouts.h"

#include "engine/dialogs/dlg_resize.h"

void apiDialogLayoutsTake(ApiSettings& settings)
{
    dlgForEachSavedValue([&settings](const std::u16string& key, int32_t& value) {
        if (int32_t* stored = apiSettingsDialogValue(settings, key))
            *stored = value;
    });
}

void apiDialogLayoutsAfterLoad(const ApiSettings& settings)
{
    ApiSettings read = settings;
    dlgForEachSavedValue([&read](const std::u16string& key, int32_t& value) {
        if (const int32_t* stored = apiSettingsDialogValue(read, key))
            value = *stored;
    });
    for (const DlgSavedLayout& saved : dlgSavedLayouts()) {
        DlgKeptLayout& kept = dlgSavedLayout(saved.prefix);
        kept = dlgKeptFromFile(kept);
    }
}
