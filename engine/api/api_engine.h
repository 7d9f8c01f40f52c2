// The engine library's one state object: its names and folders, the start counter and the
// configuration-save switch, the settings, the plug-in interfaces with the dialogs' filter lists,
// the recent-files list, and the seam through which higher libraries join the start.
#pragma once

#include "engine/api/api_folders.h"
#include "engine/api/api_mru.h"
#include "engine/api/api_plugins.h"
#include "engine/api/api_settings.h"
#include "engine/api/api_startup.h"
#include "engine/base/yqlist.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Folder texts keep at most this many characters.
inline constexpr size_t kEngineFolderMax = 254;
// The version text while the library's version resource gives none.
inline constexpr std::u16string_view kEngineVersionUnknown = u"0.0.0.0";

// The texts painted by the host paint interface: their layout settings.
struct ApiPaintTextValues {
    int32_t align = 0;
    double height = 3.0;
    double widthFactor = 1.0;
    double spacing = 0.0;
    double angle = 0.0;
    double oblique = 0.0;
    bool upsideDown = false;
    bool backward = false;
    bool filled = false;
    bool border = false;
};

// The barcodes of the host paint interface: their settings.
struct ApiPaintBarcodeValues {
    bool byCentre = false;
    double angle = 0.0;
    double textShare = 0.0;
    double quietZone = 0.0;
    bool checkDigit = false;
    int32_t errorLevel = 1;
    bool inverted = false;
    double wideRatio = 2.5;
    double lineWidth = 0.0;
};

// Engine-wide values that only the interface itself reads (global properties with handle 0).
struct ApiGlobalValues {
    // The one-value input dialog's text: its start value, then the typed value.
    std::u16string dialogValue;
    // The block walks return erased, hidden and clip-rectangle entities too.
    bool walkAllEntities = false;
    // Loads, inserts and saves with a drawing window show a progress box.
    bool fileProgress = true;
    // Points appended by the last point-buffer add; whether point buffers and multipolygons are
    // emptied once drawn or added.
    int32_t pointBufferAdded = 0;
    bool pointBufferClear = false;
    bool multipolygonClear = false;
    ApiPaintTextValues text;
    ApiPaintBarcodeValues barcode;
};

struct ApiEngineState {
    // The library's module (Windows: its HINSTANCE), kept at attach.
    void* module = nullptr;
    bool attached = false;
    std::u16string productName = u"Zorvik";
    std::u16string settingsFile = u"Zorvik.cfg";
    std::u16string mruFile = u"Zorvik.mru";
    std::u16string fontMapFile = u"Zorvik.fmp";
    std::u16string pluginListFile = u"Zorvik.plc";
    std::u16string helpFile = u"Zorvik.chm";
    std::u16string templatesFolder;
    std::u16string configFolder;
    std::u16string linetypeFile; // empty when the engine folder has none
    ApiGlobalValues globals;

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
    // What the folder settings learn of a folder; tests put their own in place.
    ApiFolderFactsFn folderFacts = apiFolderFacts;
};

ApiEngineState& apiEngine();

// The path of a configuration file: the configuration folder and the name.
std::u16string apiConfigPath(std::u16string_view fileName);
// The path of a file in the engine's folder.
std::u16string apiEnginePath(std::u16string_view fileName);
// The engine's folder as apiState holds it.
std::u16string apiEngineFolder();
