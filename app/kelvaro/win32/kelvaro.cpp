// Kelvaro.exe: the program's entry. The script libraries are registered first; every new
// document gets the CAM layers and every drawing window the program's own commands; start-up opens the machines database through the CAM part's data
// module, makes the global postprocessor for the current machine (whose runs walk the contours),
// the machines window, the drawing browser, the macro manager, the zip utility and the script IDE's
// window.
#include "app/cam/cam_nc_import.h"
#include "app/cam/cam_output.h"
#include "app/cam/fdm_main.h"
#include "app/cam/fdrawing_browser.h"
#include "app/cam/fmachines.h"
#include "app/cam/fmacro_man.h"
#include "app/cam/postprocessor.h"
#include "app/shell/ks_custom_commands.h"
#include "app/shell/ks_document.h"
#include "app/shell/ks_main_form.h"
#include "app/shell/ks_startup.h"
#include "app/shell/ks_zip_form.h"
#include "app/scripting/ap_libraries.h"
#include "app/shell/win32/ks_ide_win32.h"
#include "app/shell/win32/ks_main_win32.h"

namespace {

// The database library is imported delayed and lives in bin\SqLite of the program folder: it is
// loaded from there by its full name before the data module first calls it.
std::u16string KelvaroOpenDataModule()
{
    const std::u16string library = dmSqLiteLibraryFileName();
    if (!LoadLibraryExW(ksW(library), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH))
        return u"The database library \"" + library + u"\" cannot be loaded.";
    return dmCreateGlobalDataModule();
}

void KelvaroMakeToolWindow(std::u16string_view name, uintptr_t mainWindow)
{
    if (name == u"frmMachines") fmCreateMachinesWindow(mainWindow);
    if (name == u"frmDrawingBrowser") dbCreateBrowserWindow(mainWindow);
    if (name == u"frmZip") ksCreateZipWindow(mainWindow);
    if (name == u"frmScripterMain") ksCreateIdeWindow(mainWindow);
    if (name == u"frmMacroMan") mmCreateMacroManWindow(mainWindow);
}

void KelvaroShowToolWindow(std::u16string_view name)
{
    if (name == u"frmMachines") fmShowMachinesWindow();
    if (name == u"frmDrawingBrowser") dbShowBrowserWindow();
    if (name == u"frmZip") ksShowZipWindow();
    if (name == u"frmScripterMain") ksToggleIdeWindow();
    if (name == u"frmMacroMan") mmShowMacroManWindow();
}

void KelvaroDestroyToolWindow(std::u16string_view name)
{
    if (name == u"frmMachines") fmDestroyMachinesWindow();
    if (name == u"frmDrawingBrowser") dbDestroyBrowserWindow();
    if (name == u"frmZip") ksDestroyZipWindow();
    if (name == u"frmScripterMain") ksDestroyIdeWindow();
    if (name == u"frmMacroMan") mmDestroyMacroManWindow();
}

// A machine that cannot be set up does not stop the start: the machines window shows why at
// the first Generate, and the row can be mended there.
std::u16string KelvaroCreatePostProcessor()
{
    ppCreateGlobal(*frmdmMain);
    return {};
}

void KelvaroFreePostProcessor()
{
    pp.reset();
}

} // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    apRegisterLibraries();
    ksSetDocumentLayersHook(CAM_AddCamLayers);
    ksSetCreateCommandsHook(CreateCustomCommands);
    ksSetCustomCommandHook(OnCustomCommandEvent);
    ksSetDataModuleHook(KelvaroOpenDataModule);
    ksSetNcImportHook(camImportNcProgram);
    ksSetPostProcessorHooks(KelvaroCreatePostProcessor, KelvaroFreePostProcessor);
    ppSetRunEntry(ppRunJob);
    ksSetToolWindowHooks(KelvaroMakeToolWindow, KelvaroShowToolWindow, KelvaroDestroyToolWindow);
    return ksRunKelvaro();
}
