// The main window's form over a recording view, with the engine set up and the program's own
// commands in every drawing window: the fixture of the engine-action and command tests.
#pragma once

#include "app/shell/app_settings.h"
#include "app/shell/common_utils.h"
#include "app/shell/ks_custom_commands.h"
#include "app/shell/ks_engine_ids.h"
#include "app/shell/ks_main_form.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

// Tabs as distinct fake window handles.
class KsSheetsView final : public IKsMainView {
public:
    KsWindowRef MainWindow() const override { return reinterpret_cast<KsWindowRef>(&mainTag); }
    KsWindowRef AddSheet() override
    {
        const KsWindowRef sheet = reinterpret_cast<KsWindowRef>(&sheetTags[next++ % 16]);
        sheets.push_back(sheet);
        active = sheet;
        return sheet;
    }
    void RemoveSheet(KsWindowRef sheet) override
    {
        sheets.erase(std::remove(sheets.begin(), sheets.end(), sheet), sheets.end());
        if (active == sheet)
            active = 0;
    }
    std::vector<KsWindowRef> Sheets() const override { return sheets; }
    KsWindowRef ActiveSheet() const override { return active; }
    void SetActiveSheet(KsWindowRef sheet) override { active = sheet; }
    KsRect SheetClientRect(KsWindowRef) const override { return {0, 0, 640, 480}; }
    void SetSheetCaption(KsWindowRef, std::u16string_view) override {}
    void SetMainCaption(std::u16string_view) override {}
    void ShowLeftPanel(bool) override {}
    void ActionsChanged() override {}
    void ProcessMessages() override {}
    void PostDeferredCloses() override {}
    void ShowNcText(std::u16string_view) override {}
    KsNcSettings NcSettings() const override { return {}; }
    bool LeftPanelShown() const override { return false; }
    void RequestClose() override {}
    void ApplyToolbarLayout(const KsToolbarLayout& layout) override { toolbars = layout; }
    void ReadToolbarLayout(KsToolbarLayout& layout) const override { layout = toolbars; }

    int mainTag = 0;
    int sheetTags[16] = {};
    size_t next = 0;
    std::vector<KsWindowRef> sheets;
    KsWindowRef active = 0;
    // Where the toolbars sit, as a window would keep them.
    KsToolbarLayout toolbars = ksDefaultToolbarLayout();
};

// Every custom-command event the program's handlers were given, and what a test adds to them.
struct KsCommandSpy {
    std::vector<KsCommandEvent> events;
    std::function<void(const KsCommandEvent&)> after;
};

inline KsCommandSpy& ksCommandSpy()
{
    static KsCommandSpy spy;
    return spy;
}

class KsEngineFormTest : public ::testing::Test {
protected:
    void SetUp() override
    {
#ifdef _WIN32
        // Drawing windows need real parents there; the Win32 program is driven under Wine by its
        // test driver.
        GTEST_SKIP() << "native only";
#endif
        KsSettingsInitialize();
        DefaultTemplate.clear();
        ksSetDocumentLayersHook(nullptr);
        ksCommandSpy() = {};
        ksSetCreateCommandsHook(CreateCustomCommands);
        ksSetCustomCommandHook([](ZVHANDLE hEvent) {
            const KsCommandEvent event = ksReadCommandEvent(hEvent);
            ksCommandSpy().events.push_back(event);
            OnCustomCommandEvent(hEvent);
            if (ksCommandSpy().after)
                ksCommandSpy().after(event);
        });
        AppIni->WriteInteger(u"OnAppStart", u"CADOnStartFileState", 2);
        form = std::make_unique<TKsMainForm>(view);
        form->FormCreate(0);
    }
    void TearDown() override
    {
        ksCommandSpy().after = nullptr;
        std::vector<ZVHANDLE> windows;
        if (form)
            for (const auto& document : form->DocumentList)
                windows.push_back(document->hZvWnd);
        form.reset();
        // The sheets' windows take their drawing windows with them on Windows; here they go by
        // hand, and their commands' states with them.
        for (const ZVHANDLE window : windows)
            zvDeleteWindow(window);
        ksSetCustomCommandHook(nullptr);
        ksSetCreateCommandsHook(nullptr);
        if (AppIni)
            KsSettingsFinalize();
    }
    ZVHANDLE Window() const { return form->CurrentCADObject->hZvWnd; }
    ZVHANDLE Block() const { return form->CurrentCADObject->hFirstBlock; }
    // The command handle the create event of that window's command carried.
    static ZVHANDLE CommandOf(ZVHANDLE window, int32_t id)
    {
        for (const KsCommandEvent& event : ksCommandSpy().events)
            if (event.mode == CAD_CCMD_CREATE && event.window == window && event.commandId == id)
                return event.command;
        return 0;
    }
    static std::vector<int32_t> Modes(ZVHANDLE command)
    {
        std::vector<int32_t> modes;
        for (const KsCommandEvent& event : ksCommandSpy().events)
            if (event.command == command && event.mode != CAD_CCMD_PAINT)
                modes.push_back(event.mode);
        return modes;
    }
    // The model-space entities not marked deleted.
    static std::vector<ZVHANDLE> Entities(ZVHANDLE block)
    {
        std::vector<ZVHANDLE> list;
        for (ZVHANDLE e = zvBlockGetFirstEnt(block); e != 0; e = zvBlockGetNextEnt(block, e))
            if (zvPropGetBool(e, CAD_PROP_ENT_DELETED) < 1)
                list.push_back(e);
        return list;
    }

    CKsScriptedAnswers answers;
    KsAnswersScope answersScope{answers};
    KsSheetsView view;
    std::unique_ptr<TKsMainForm> form;
};
