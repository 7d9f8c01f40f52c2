// The program's start-up and shutdown in their order, over a view that the Win32 program fills
// with its windows and the tests with a recorder.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The splash bar's range and the pause after each creation.
inline constexpr int32_t kKsSplashMax = 6;
inline constexpr int32_t kKsStartPauseMs = 500;
// The text before the version on the splash and in the about box.
inline constexpr std::u16string_view kKsVersionLabel = u"Version    ";

class IKsStartView {
public:
    virtual ~IKsStartView() = default;
    virtual void InitApplication() = 0;
    // Shown at the centre of the screen and painted at once; the bar runs from 0 to max.
    virtual void ShowSplash(int32_t barMax, std::u16string_view versionLabel) = 0;
    virtual void StepSplash() = 0;
    virtual void Pause(int32_t milliseconds) = 0;
    virtual void CreateDataModule() = 0;
    virtual void CreateMainWindow() = 0;
    // One of the tool windows, created hidden: "frmScripterMain", "frmMacroMan",
    // "frmDrawingBrowser", "frmMachines", "frmZip".
    virtual void CreateToolWindow(std::u16string_view name) = 0;
    // A tool window made by CreateToolWindow, destroyed after the message loop in the reverse
    // order of the making, while the data module, the postprocessor and the settings are there.
    virtual void DestroyToolWindow(std::u16string_view name) = 0;
    virtual void HideSplash() = 0;
    // Until the main window has closed.
    virtual void RunMessageLoop() = 0;
};

// Opens the machines database and its tables (the data module of the CAM part, which fills this
// hook); returns the error's text, or "" when all is open. Without a hook nothing is opened.
using KsDataModuleHook = std::u16string (*)();
void ksSetDataModuleHook(KsDataModuleHook hook);

// Makes the program's global postprocessor for the current machine (the CAM part fills these
// hooks); returns an error text that ends the start, or "". Kelvaro's hook makes the postprocessor
// whether or not the machine can be set up and returns "": a machine that cannot be set up does not
// stop the start, the machines window shows why at the first Generate and the row can be mended
// there. The free hook runs after the message loop.
using KsPostProcessorHook = std::u16string (*)();
using KsPostProcessorFreeHook = void (*)();
void ksSetPostProcessorHooks(KsPostProcessorHook create, KsPostProcessorFreeHook release);

// The tool windows that other parts of the program own: made hidden by name at start, over the
// main window, shown by the main window's actions and destroyed by name when the run ends, never
// left to the program's static objects. Without hooks nothing is made, shown or destroyed.
using KsMakeToolWindowHook = void (*)(std::u16string_view name, uintptr_t mainWindow);
using KsShowToolWindowHook = void (*)(std::u16string_view name);
using KsDestroyToolWindowHook = void (*)(std::u16string_view name);
void ksSetToolWindowHooks(KsMakeToolWindowHook make, KsShowToolWindowHook show, KsDestroyToolWindowHook destroy);
void ksMakeToolWindow(std::u16string_view name, uintptr_t mainWindow);
void ksShowToolWindow(std::u16string_view name);
void ksDestroyToolWindow(std::u16string_view name);

// The program file's version, or "" without a version block (what the splash and the about box show).
std::u16string ksProgramVersionText();

// The whole run: the units' start, the password gate, the splash and the creations, the message
// loop, the tool windows destroyed and the units' end in reverse order (the settings written back). Returns the exit code.
// A data module that cannot open (another program holding the database included), or a
// postprocessor hook that returns an error, ends the start with its error in a message box: no
// later step runs, the splash is not hidden first, and the exit code is 1.
int32_t KelvaroMain(IKsStartView& view);
