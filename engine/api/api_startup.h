// Library start-up and shutdown: the attach work (names, folders, default files), the counted
// start (zvInitialize) and stop (zvUninitialize), and the default key bindings.
#pragma once

#include "include/zorvik_native_host.h"

#include <array>
#include <cstdint>
#include <string_view>

// One default key binding: a virtual key, its modifier and the command it runs.
struct ApiKeyBinding {
    int32_t virtualKey;
    bool ctrl;
    bool shift;
    int32_t command;
};

// Ctrl+E zoom to extents ... Shift+Insert paste, in the order they are installed.
extern const std::array<ApiKeyBinding, 18> kApiDefaultKeys;

// apiAttach (declared for hosts' native tests in include/zorvik_native_host.h): the attach work
// that needs no host: remembers the module, sets the names, resolves the fonts, templates and
// configuration folders against the engine folder, clears the configuration-save switch for a
// hidden or read-only configuration folder, and looks for the default linetype and hatch files.
// Loads nothing and creates no system objects.
// The detach work: frees what the start left (plug-ins, marker types, recent files).
void apiDetach();

// The counted start and stop behind zvInitialize and zvUninitialize.
int32_t apiInitialize();
int32_t apiUninitialize(bool saveConfig);
