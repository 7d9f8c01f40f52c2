// The engine library's one state object: its names and folders, the start counter and the
// configuration-save switch, the settings, the plug-in interfaces with the dialogs' filter lists,
// the recent-files list, and the seam through which higher libraries join the start.
#pragma once

#include "engine/api/api_mru.h"
#include "engine/api/api_plugins.h"
#include "engine/api/api_settings.h"
#include "engine/api/api_startup.h"
#include "engine/base/yqlist.h"

#include <cstdint>
#include <string>
#include <vector>

// Folder texts keep at most this many characters.
inline constexpr size_t kEngineFolderMax = 254;

struct ApiEngineState {
    // The library's module (Windows: its HINSTANCE), kept at attach.
    void* module = nullptr;
    bool attached = false;
    std::u16string productName = u"Zorvik";
    std::u16string messageTitle = u"Zorvik";
    std::u16string settingsFile = u"Zorvik.cfg";
    std::u16string mruFile = u"Zorvik.mru";
    std::u16string fontMapFile = u"Zorvik.fmp";
    std::u16string pluginListFile = u"Zorvik.plc";
    std::u16string helpFile = u"Zorvik.chm";
    std::u16string versionText = u"0.0.0.0";
    std::u16string fontsFolder;
    std::u16string templatesFolder;
    std::u16string configFolder;
    std::u16string linetypeFile; // empty when the engine folder has none
    std::u16string hatchFile;
    std::u16string defaultExtension = u"zvd";

    // zvInitialize calls not yet matched by zvUninitialize.
    int32_t startCount = 0;
    // Cleared when the configuration folder is hidden or read-only: nothing is written then.
    bool configSave = true;

    ApiSettings settings;
    CYqList plugins; // of ZvPlugin
    std::vector<ApiFilterEntry> openFilters;
    std::vector<ApiFilterEntry> saveFilters;
    CMruList mru;

    // The system services the plug-in scan uses; tests put their own in place.
    ApiPlugSystem* plugSystem = nullptr;
};

ApiEngineState& apiEngine();

// The path of a configuration file: the configuration folder and the name.
std::u16string apiConfigPath(std::u16string_view fileName);
// The path of a file in the engine's folder.
std::u16string apiEnginePath(std::u16string_view fileName);
// The engine's folder as apiState holds it.
std::u16string apiEngineFolder();
