// The start-up order and the reverse finalisation.
#include "app/shell/ks_startup.h"

#include "app/shell/ks_texts.h"
#include "app/shell/app_settings.h"
#include "app/shell/ks_answers.h"
#include "app/shell/ks_password.h"
#include "app/shell/ks_platform.h"
#include "app/shell/ks_verinfo.h"

#include <array>
#include <cstddef>

namespace {

// The units' initialisation and, in reverse order, their finalisation. The settings come first;
// the CNC output list, the current-document registration and the script libraries join here as
// they are built.
class KsUnits {
public:
    KsUnits() { KsSettingsInitialize(); }
    ~KsUnits() { KsSettingsFinalize(); }
    KsUnits(const KsUnits&) = delete;
    KsUnits& operator=(const KsUnits&) = delete;
};

KsDataModuleHook gKsDataModule = nullptr;
KsPostProcessorHook gKsPostProcessor = nullptr;
KsPostProcessorFreeHook gKsPostProcessorFree = nullptr;

// Whatever the hook made is freed on every way out once it has run.
class KsPostProcessorScope {
public:
    KsPostProcessorScope() = default;
    ~KsPostProcessorScope()
    {
        if (made && gKsPostProcessorFree) gKsPostProcessorFree();
    }
    KsPostProcessorScope(const KsPostProcessorScope&) = delete;
    KsPostProcessorScope& operator=(const KsPostProcessorScope&) = delete;
    std::u16string Create()
    {
        if (!gKsPostProcessor) return {};
        made = true;
        return gKsPostProcessor();
    }

private:
    bool made = false;
};

// Ends the start with the error in a box.
int32_t KsStartFailed(std::u16string_view error)
{
    ksMessageBox(0, error, ksText(u"KS_ERROR"), kKsMbOk | kKsMbIconError);
    return 1;
}

KsMakeToolWindowHook gKsMakeToolWindow = nullptr;
KsShowToolWindowHook gKsShowToolWindow = nullptr;
KsDestroyToolWindowHook gKsDestroyToolWindow = nullptr;

constexpr std::array<std::u16string_view, 5> kKsToolWindows{u"frmScripterMain", u"frmMacroMan", u"frmDrawingBrowser",
                                                            u"frmMachines", u"frmZip"};

// The tool windows made so far, destroyed in the reverse order on every way out: before the
// postprocessor and the settings go, and never by the program's static objects, whose order of
// destruction across files is unknown.
class KsToolWindowsScope {
public:
    explicit KsToolWindowsScope(IKsStartView& startView) : view(startView) {}
    ~KsToolWindowsScope()
    {
        while (made > 0)
            view.DestroyToolWindow(kKsToolWindows[--made]);
    }
    KsToolWindowsScope(const KsToolWindowsScope&) = delete;
    KsToolWindowsScope& operator=(const KsToolWindowsScope&) = delete;
    // Makes the next tool window; false once all are made.
    bool CreateNext()
    {
        if (made == kKsToolWindows.size())
            return false;
        view.CreateToolWindow(kKsToolWindows[made]);
        ++made;
        return true;
    }

private:
    IKsStartView& view;
    size_t made = 0;
};

} // namespace

void ksSetDataModuleHook(KsDataModuleHook hook)
{
    gKsDataModule = hook;
}

void ksSetPostProcessorHooks(KsPostProcessorHook create, KsPostProcessorFreeHook release)
{
    gKsPostProcessor = create;
    gKsPostProcessorFree = release;
}

void ksSetToolWindowHooks(KsMakeToolWindowHook make, KsShowToolWindowHook show, KsDestroyToolWindowHook destroy)
{
    gKsMakeToolWindow = make;
    gKsShowToolWindow = show;
    gKsDestroyToolWindow = destroy;
}

void ksMakeToolWindow(std::u16string_view name, uintptr_t mainWindow)
{
    if (gKsMakeToolWindow) gKsMakeToolWindow(name, mainWindow);
}

void ksShowToolWindow(std::u16string_view name)
{
    if (gKsShowToolWindow) gKsShowToolWindow(name);
}

void ksDestroyToolWindow(std::u16string_view name)
{
    if (gKsDestroyToolWindow) gKsDestroyToolWindow(name);
}

std::u16string ksProgramVersionText()
{
    return ksVersionText(TVerInfo(ksProgramFileName()));
}

int32_t KelvaroMain(IKsStartView& view)
{
    const KsUnits units;
    view.InitApplication();
    if (AdminPwd.empty()) {
        TfrmPasword form = TfrmPasword::CreateInitialPassword();
        if (form.Run() == kKsMrCancel)
            return 0;
    }
    view.ShowSplash(kKsSplashMax, std::u16string(kKsVersionLabel) + ksProgramVersionText());
    view.CreateDataModule();
    if (gKsDataModule) {
        if (const std::u16string error = gKsDataModule(); !error.empty())
            return KsStartFailed(error);
    }
    view.StepSplash();
    view.Pause(kKsStartPauseMs);
    KsPostProcessorScope postProcessor;
    if (const std::u16string error = postProcessor.Create(); !error.empty())
        return KsStartFailed(error);
    view.CreateMainWindow();
    view.StepSplash();
    view.Pause(kKsStartPauseMs);
    KsToolWindowsScope toolWindows(view);
    while (toolWindows.CreateNext()) {
        view.StepSplash();
        view.Pause(kKsStartPauseMs);
    }
    view.HideSplash();
    view.RunMessageLoop();
    return 0;
}
