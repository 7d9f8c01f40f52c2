// The layouts the engine's dialogs keep and the style managers' preview texts, to and from the
// settings file's values.
#pragma once

#include "engine/api/api_settings.h"

// The dialogs' kept layouts into the values the settings file writes.
void apiDialogLayoutsTake(ApiSettings& settings);
// The values read from the settings file into the dialogs' kept layouts; a dialog takes a layout
// only as it may (dlgKeptFromFile), else it opens at its own.
void apiDialogLayoutsAfterLoad(const ApiSettings& settings);
