// The dialogs' kept layouts and the settings file's values, matched by key.
#include "engine/api/api_dialog_layouts.h"

#include "engine/base/yqutf8.h"
#include "engine/dialogs/dlg_resize.h"
#include "engine/dialogs/dlg_styles.h"

void apiDialogLayoutsTake(ApiSettings& settings)
{
    dlgForEachSavedValue([&settings](const std::u16string& key, int32_t& value) {
        if (int32_t* stored = apiSettingsDialogValue(settings, key))
            *stored = value;
    });
    settings.textStyleSample = dlgTsPreviewText();
    settings.pointStyleSample = dlgPsLabelText();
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
    // The managers' preview texts, as long as their edit boxes take them.
    dlgTsPreviewText() = std::u16string(yqCutUnits(settings.textStyleSample, kDlgPreviewTextMax));
    dlgPsLabelText() = std::u16string(yqCutUnits(settings.pointStyleSample, kDlgPreviewTextMax));
}
