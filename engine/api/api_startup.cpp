// The attach work, the counted start and stop, and the exports zvInitialize and zvUninitialize.
#include "engine/api/api_startup.h"

#include "engine/api/api_drawing.h"
#include "engine/api/api_engine.h"
#include "engine/api/api_file_dialog_host.h"
#include "engine/api/api_folders.h"
#include "engine/api/api_guard.h"
#include "engine/api/api_layer_order.h"
#include "engine/api/api_marktypes.h"
#include "engine/api/api_resources.h"
#include "engine/api/api_window.h"
#include "engine/runtime/api_state.h"
#include "engine/runtime/wnd_shortcuts.h"
#include "engine/barcodes/bc_encoders.h"
#include "engine/base/yqenglish.h"
#include "engine/base/yqfileinfo.h"
#include "engine/base/yqimagelib.h"
#include "engine/base/yqlang.h"
#include "engine/database/db_event.h"
#include "engine/window/wnd_print.h"
#include "engine/database/db_fonts.h"
#include "engine/database/db_marker.h"
#include "engine/database/db_state.h"
#include "engine/commands/cmd_register.h"
#include "engine/dialogs/dlg_files.h"
#include "engine/dialogs/dlg_frame.h"
#include "engine/dialogs/dlg_linetypes.h"
#include "engine/dialogs/dlg_options.h"
#include "engine/dialogs/dlg_propwnd.h"
#include "engine/dialogs/dlg_values.h"
#include "engine/annotations/ann_hatch_pattern.h"
#include "engine/annotations/ann_register.h"
#include "engine/features/gbr_dialogs.h"
#include "engine/features/gbr_layers.h"
#include "engine/features/emu_path.h"
#include "engine/features/emu_run.h"
#include "engine/features/ndl_plan.h"
#include "engine/features/ndl_window.h"
#include "engine/features/tin_model.h"
#include "engine/features/tsp_dialog.h"
#include "engine/window/wnd_camera.h"
#include "engine/window/wnd_features.h"
#include "engine/window/wnd_hooks.h"
#include "engine/window/wnd_oneshot.h"
#include "engine/window/wnd_overlay.h"
#include "engine/window/wnd_paint_objects.h"
#include "engine/window/wnd_painters.h"
#include "engine/window/wnd_navigator.h"
#include "engine/window/wnd_state.h"
#include "engine/window/wnd_stl.h"
#include "engine/window/wnd_window.h"

namespace {

// Virtual key codes of the bindings.
constexpr int32_t kStartVkF1 = 0x70;
constexpr int32_t kStartVkPageUp = 0x21;
constexpr int32_t kStartVkPageDown = 0x22;
constexpr int32_t kStartVkHome = 0x24;
constexpr int32_t kStartVkInsert = 0x2D;
constexpr int32_t kStartVkDelete = 0x2E;

constexpr int32_t StartFKey(int n)
{
    return kStartVkF1 + n - 1;
}

// The built-in vector fonts: name and resource number; the first is the default font.
struct StartFont {
    const char16_t* name;
    int32_t resource;
};
constexpr std::array<StartFont, 3> kStartFonts{{{u"simplex", 101}, {u"complex", 102}, {u"monotxt", 103}}};

void StartFolders(std::u16string_view engineFolder)
{
    ApiEngineState& e = apiEngine();
    const std::u16string engine(engineFolder);
    dbState().fonts.fontsFolder = apiCheckFolder(u".\\Fonts", engine, false).value_or(engine);
    e.templatesFolder = apiCheckFolder(u".\\Templates", engine, false).value_or(engine);
    e.configFolder = apiCheckFolder(u".\\Config", engine, false).value_or(engine);
    const ApiFolderFacts config = apiFolderFacts(e.configFolder);
    e.configSave = !config.hidden && !config.readOnly;
    apiState().languageFolder = e.configFolder;
}

void StartKeys()
{
    for (const ApiKeyBinding& k : kApiDefaultKeys) {
        if (k.ctrl)
            wndShortcutSetCtrl(k.virtualKey, k.command);
        else
            wndShortcutSet(k.virtualKey, k.shift, k.command);
    }
}

// Fills the allowed extensions of the recent-files list from the formats that can be opened.
void StartMruExtensions()
{
    ApiEngineState& e = apiEngine();
    e.mru.ClearAllowed();
    for (const ApiFilterEntry& f : e.openFilters) {
        if (f.extension.empty())
            e.mru.ClearAllowed();
        else
            e.mru.AllowExtension(f.extension);
    }
}

void StartPlugins()
{
    ApiEngineState& e = apiEngine();
    apiPlugScan(e.plugins, e.plugSystem ? *e.plugSystem : apiPlugSystem(), apiEngineFolder(), e.configFolder);
    apiPlugLoadEnableList(apiConfigPath(e.pluginListFile), e.plugins);
    e.openFilters = apiPlugBuildFilters(e.plugins, CAD_PLUG_IMPDRW);
    e.saveFilters = apiPlugBuildFilters(e.plugins, CAD_PLUG_EXPDRW);
    apiPlugInstallFileHooks();
}

// The windows and the system objects the engine made (cursors, icons, brushes, bitmaps, window
// classes). They go at the stop that brings the count to 0, so that a host unloading the library
// afterwards leaves nothing but memory for the detach, where the loader's lock is held. Each is
// made again on its next use.
void StopSystemObjects()
{
    wndLayerWnd().Close();
    apiPropWndsFree();
    apiDeleteAllWindows();
    apiProgressBoxFree();
    apiStatbarsFree();
    wndPaintImagesFree();
    apiFreeHostPictures();
    apiFreeResources();
}

} // namespace

const std::array<ApiKeyBinding, 18> kApiDefaultKeys{{
    {'E', true, false, CAD_CMD_ZOOM_EXT},
    {'W', true, false, CAD_CMD_ZOOM_WIN},
    {StartFKey(1), false, false, CAD_CMD_HELP},
    {StartFKey(2), false, false, CAD_CMD_SW_ORTHO},
    {StartFKey(3), false, false, CAD_CMD_SW_OSNAP},
    {StartFKey(7), false, false, CAD_CMD_SW_GRID},
    {StartFKey(8), false, false, CAD_CMD_SW_PTRACK},
    {StartFKey(9), false, false, CAD_CMD_SW_GRIDSNAP},
    {kStartVkHome, false, false, CAD_CMD_PAGEMODEL},
    {kStartVkPageDown, false, false, CAD_CMD_PAGENEXT},
    {kStartVkPageUp, false, false, CAD_CMD_PAGEPREV},
    {kStartVkDelete, false, false, CAD_CMD_ERASE},
    {'Z', true, false, CAD_CMD_UNDO},
    {'Y', true, false, CAD_CMD_REDO},
    {'X', true, false, CAD_CMD_CBCUT},
    {'C', true, false, CAD_CMD_CBCOPY},
    {'V', true, false, CAD_CMD_CBPASTE},
    {kStartVkInsert, false, true, CAD_CMD_CBPASTE},
}};

void apiAttach(void* module, std::u16string_view engineFolder, std::u16string_view versionText)
{
    ApiEngineState& e = apiEngine();
    e.module = module;
    e.attached = true;
    // Memory only: the reader makes entities through their classes, so they are known before
    // anything can read a drawing.
    annRegisterClasses();
    // The barcode symbologies' encoders.
    bcRegisterEncoders();
    // Likewise the command classes, before any window is made.
    cmdRegisterCommands();
    // The windows let go of blocks destroyed and active viewports freed: subscribed once here.
    wndSubscribeDatabaseNotices();
    // The painters of the entity types that paint themselves, once for every window.
    wndJoinEntityPainters();
    // The dialogs the drawing windows open themselves; hooks only, no windows yet.
    dlgInstallWindowHooks();
    dlgInstallPropWindowHooks();
    // The file dialogs read the recent-files list and the plug-ins through their host.
    apiInstallFileDialogHost();
    // The System Parameters' profile files are chosen starting in the configuration folder.
    dlgConfigFolderSource() = [] { return apiEngine().configFolder; };
    dlgIconSource() = [] {
        return DlgIcons{apiHostPicture(ApiHostPicture::SmallIcon), apiHostPicture(ApiHostPicture::LargeIcon)};
    };
    // The paper, grids, snap area, node grid, caption box and hover text of every paint.
    wndInstallOverlayLayers(wndHooks());
    // The emulator path that linetype walks without a canvas feed.
    emuInstallWindowHooks();
    // The path-ordering dialog that TSP2 opens.
    tspInstallWindowHooks();
    // The drawings' needle plans, their file section and the window's needle commands.
    ndlInstallHooks();
    ndlInstallWindowHooks();
    emuInstallRunHooks();
    // The process-wide terrain model every window refers to.
    tinInstallWindowHooks();
    // The Gerber images under every window's drawing.
    gbrInstallWindowHooks(wndHooks());
    gbrInstallDialogHooks();
    // The grips of the selection and of the host, and the vertex numbers.
    wndInstallGripPainters(wndHooks());
    // The active viewports' frames, the clip rectangles' colours and their one-shot commands.
    wndInstallViewportHooks(wndHooks());
    // The actions of the window's one-shot commands.
    wndInstallOneShotCommands();
    // STL and SLICE, and the caption over a slice.
    wndInstallStlCommands(wndHooks());
    // The clipboard's paste test and the one-shot commands cut and copy.
    wndInstallClipboardHooks(wndHooks());
    // The layout tab strips follow the block their windows show.
    wndInstallLayoutTabs(wndHooks());
    // The open navigators follow their windows' views and blocks.
    wndInstallNavigator(wndHooks());
    // The layer-order window, closed, with its icons in the engine's resources; it follows the
    // drawings' layers.
    wndLayerWnd().Init(module);
    dbState().layerOrderNotify = apiLayerOrderNotify;
    // The travel paths of every paint.
    wndInstallTravelPaths(wndHooks());
    // The progress boxes the windows open (the points-array picker) are the engine's windows.
    wndHooks().progressView = [] { return apiMakeProgressView(); };
    // The camera frames' live picture; the camera library is bound at the camera's first use.
    wndInstallCameraHooks(wndHooks());
    // The printer set-up starts on an A4 page with no printer yet.
    wndPrintInit();
    // The windows' cursor kinds 1 to 6 are the engine's cursors from 101 (made on first use; none
    // where the engine has no such cursor).
    wndHooks().engineCursor = [](intptr_t kind) {
        return apiEngineCursor(kEngineCursorFirst + static_cast<int32_t>(kind - kWndCursorEngineFirst));
    };
    e.productName = u"Zorvik";
    wndState().messageCaption = kWndMessageCaptionStart;
    // The window utilities' version box shows it too.
    wndState().util.versionText = versionText.empty() ? kEngineVersionUnknown : versionText;
    apiSetEngineFolder(engineFolder);
    const std::u16string engine = apiEngineFolder();
    StartFolders(engine);
    e.linetypeFile = yqIsExistingFile(apiEnginePath(u"acadiso.lin")) ? apiEnginePath(u"acadiso.lin") : std::u16string();
    dlgLinetypeFile() = e.linetypeFile;
    annHatchCurrentFile() =
        yqIsExistingFile(apiEnginePath(kHatchDefaultFile)) ? apiEnginePath(kHatchDefaultFile) : std::u16string();
    e.settings.lastDir = engine;
    wndState().gerberBmpFile = apiEnginePath(kGerberBmpFileDefault);
    dlgDrawingExtension() = kDlgDrawingExtensionDefault;
    // The window utilities' picture file.
    wndState().util.defaultFolder = engine;
}

void apiDetach()
{
    ApiEngineState& e = apiEngine();
    // Plug-in libraries are never freed here (the loader's lock is held while a library
    // detaches); they went at the stop that brought the count to 0, and so did the windows and
    // system objects. A host that unloads the library without that stop still has its windows
    // destroyed here: left alive, they would call into code that is gone.
    StopSystemObjects();
    e.openFilters.clear();
    e.saveFilters.clear();
    e.mru.Clear();
    dbMarkTypes().Clear();
    wndPrinterSetup().dialog.printer.reset();
    e.attached = false;
}

int32_t apiInitialize()
{
    ApiEngineState& e = apiEngine();
    // Installed too deep for the folder to be held: nothing is taken from a shortened path.
    if (apiState().engineFolderRefused) {
        apiState().errorCode = CAD_ERR_FILENAME;
        return 0;
    }
    if (e.startCount++ >= 1)
        return 0;
    const std::u16string engine = apiEngineFolder();
    e.settings.pointsDir = engine;
    apiWindowSettingsTakeDefaults(e.settings);
    apiSettingsLoad(apiConfigPath(e.settingsFile), e.configFolder, e.settings);
    apiWindowSettingsAfterLoad(e.settings);
    if (!wndPrinterSetup().dialog.printer && !wndPrinterSetup().noPrinter)
        wndPrintDefault();
    StartKeys();
    // The rulers' corner shows the engine's picture, or the host's chosen one.
    apiShareRulerCorner(true);
    // The image library and the marker types are taken here, never while the library attaches.
    if (!yqImageLibraryLoaded())
        yqLoadImageLibrary();
    if (dbMarkTypes().Empty())
        apiLoadMarkTypes(engine);
    for (size_t i = 0; i < kStartFonts.size(); ++i)
        dbFontAddResource(e.module, kStartFonts[i].name, kStartFonts[i].resource, i == 0);
    dbFontListBuild();
    dbFontMapLoad(apiConfigPath(e.fontMapFile));
    StartPlugins();
    // The host's event procedure for added texts runs inside this, so a text it adds wins.
    dbEventState();
    yqLangAddDefaults();
    StartMruExtensions();
    apiClearValueRegisters();
    e.mru.Load(apiConfigPath(e.mruFile));
    return 1;
}

int32_t apiUninitialize(bool saveConfig)
{
    ApiEngineState& e = apiEngine();
    if (e.startCount <= 0)
        return 0;
    if (--e.startCount != 0)
        return 0;
    if (saveConfig && e.configSave) {
        apiWindowSettingsTakeDefaults(e.settings);
        apiSettingsSave(apiConfigPath(e.settingsFile), e.settings);
        apiPlugSaveEnableList(apiConfigPath(e.pluginListFile), e.plugins);
        e.mru.Save();
    }
    // The camera goes before its windows, and the camera library with it.
    wndCameraStop();
    StopSystemObjects();
    // The plug-ins go with the start that took them; the next start scans afresh.
    e.plugins.Clear();
    yqUnloadImageLibrary();
    return 1;
}

extern "C" ZVAPI int32_t ZVCALL zvInitialize(void)
{
    return apiGuard(int32_t{0}, [] { return apiInitialize(); });
}

extern "C" ZVAPI int32_t ZVCALL zvUninitialize(int32_t bSaveConfig)
{
    return apiGuard(int32_t{0}, [&] { return apiUninitialize(bSaveConfig != 0); });
}
