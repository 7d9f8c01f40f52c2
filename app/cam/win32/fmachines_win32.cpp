// The machines window: pages of machines, settings, script, extra options and batch flags on the
// left, the result view on the right, a progress bar along the bottom. The editors are bound to
// the current machine row through the binding table of fmachines.h; the behaviour is TfrmMachines'.
#include "app/cam/fmachines.h"
#include "app/shell/ks_texts.h"
#include "app/cam/cam_script_box.h"
#include "app/cam/fmachines_debug.h"
#include "app/cam/win32/cam_list_view.h"
#include "app/cam/win32/fmachines_ids.h"

#include "app/shell/app_settings.h"
#include "app/shell/ks_document.h"
#include "app/shell/ks_script_colours.h"
#include "app/shell/win32/ks_ide_win32.h"
#include "app/shell/win32/ks_win32.h"
#include "include/zorvik.h"
#include "platform/editor/win32/ed_view_win32.h"

#include <commctrl.h>
#include <windowsx.h>
#include <commdlg.h>
#include <shlobj.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

namespace {

constexpr int kClientW = 1120;
constexpr int kClientH = 676;
constexpr int kPagesX = 8, kPagesY = 8, kPagesW = 660, kPagesH = 560;
constexpr int kPageX = 18, kPageY = 40, kPageW = 640, kPageH = 518;
constexpr int kStripY = 576;
constexpr int kResultX = 680, kResultW = 430;
constexpr int kProgressY = 648;
constexpr int kEditorH = 22;
constexpr int kEditorStep = 26;

// The progress bar handed to the postprocessor, with the run's Cancel: while the machine script
// runs, the bar's poll lets the window messages through (the rest of the program is disabled, so
// only Cancel, Esc and painting get there) and answers whether Cancel was pressed.
class ProgressBar final : public IPpProgressBar {
public:
    void Attach(HWND control) { bar = control; }
    void StartRun() { cancelled = false; }
    void Cancel() { cancelled = true; }
    bool CancelRequested() override
    {
        if (!cancelled && !ksPumpMessages())
            cancelled = true;
        return cancelled;
    }
    void ResetBar() override
    {
        SendMessageW(bar, PBM_SETRANGE32, 0, 100);
        SendMessageW(bar, PBM_SETSTEP, 1, 0);
        SendMessageW(bar, PBM_SETPOS, 0, 0);
    }
    void StepBar() override
    {
        if (SendMessageW(bar, PBM_GETPOS, 0, 0) >= 100) SendMessageW(bar, PBM_SETPOS, 0, 0);
        SendMessageW(bar, PBM_STEPIT, 0, 0);
    }

private:
    HWND bar = nullptr;
    bool cancelled = false;
};

std::wstring W(std::u16string_view text) { return std::wstring(text.begin(), text.end()); }

class MachinesWindow {
public:
    MachinesWindow(TfrmdmMain& machinesData, HWND ownerWindow) : dm(machinesData), owner(ownerWindow) {}
    ~MachinesWindow()
    {
        ppDropProgressBar(&bar);
        ksRemoveModelessWindow(window);
        if (window && IsWindow(window)) DestroyWindow(window);
    }
    MachinesWindow(const MachinesWindow&) = delete;
    MachinesWindow& operator=(const MachinesWindow&) = delete;

    HWND Create()
    {
        INITCOMMONCONTROLSEX controls{sizeof controls, ICC_LISTVIEW_CLASSES | ICC_TAB_CLASSES | ICC_PROGRESS_CLASS};
        InitCommonControlsEx(&controls);
        if (!ksRegisterClass(kFmClassMachines, &ksFormProc<MachinesWindow>, GetSysColorBrush(COLOR_BTNFACE)))
            return nullptr;
        const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | WS_CLIPCHILDREN;
        RECT rect{0, 0, kClientW, kClientH};
        AdjustWindowRectEx(&rect, style, FALSE, WS_EX_DLGMODALFRAME | WS_EX_TOPMOST);
        window = CreateWindowExW(WS_EX_DLGMODALFRAME | WS_EX_TOPMOST, kFmClassMachines, L"Machines", style,
                                 CW_USEDEFAULT, CW_USEDEFAULT, rect.right - rect.left, rect.bottom - rect.top, owner,
                                 nullptr, GetModuleHandleW(nullptr), this);
        ksAddModelessWindow(window);
        return window;
    }

    // FormShow: the mode rules, the data again, the result view cleared, centred on the owner.
    void Show()
    {
        // Settings typed before the window hid and refused now stay typed on their machine.
        std::optional<std::vector<std::u16string>> refused;
        if (!PostTypedSettings() && dm.tblPostProcessors.Locate(u"id", TDsValue::Integer(settingsRow)))
            refused = SettingsTexts();
        developer = KelvaroMode;
        ApplyModeRules();
        LoadAll();
        if (refused) PutSettingsTexts(*refused);
        SetWindowTextW(Item(kFmIdResult), L"");
        CentreOnOwner();
        ShowWindow(window, SW_SHOWNORMAL);
        SetForegroundWindow(window);
    }

    // Shown on that page, when the developer mode allows it.
    void ShowOnPage(int shownPage)
    {
        Show();
        if (shownPage == fpSettings && !fmModeRules(developer).settingsPageEnabled) return;
        ShowPage(shownPage);
    }

    HWND Handle() const { return window; }

private:
    friend LRESULT ksFormProcBody<MachinesWindow>(HWND, UINT, WPARAM, LPARAM);

    LRESULT Handle(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
    {
        switch (message) {
        case WM_CREATE:
            window = hwnd;
            form.emplace(dm, reinterpret_cast<KsWindowRef>(hwnd));
            scriptBox.emplace(reinterpret_cast<KsWindowRef>(hwnd), std::u16string(TfrmMachines::kCaption),
                              [this](int64_t id, const std::u16string& script, std::u16string& error) {
                                  if (!developer || id < 0 || id > INT32_MAX) {
                                      error = u"scripts are changed in developer mode only";
                                      return false;
                                  }
                                  return fmMachineScriptStore(dm, static_cast<int32_t>(id))(script, error);
                              });
            OnCreate();
            return 0;
        case WM_COMMAND:
            OnCommand(LOWORD(wParam), HIWORD(wParam));
            return 0;
        case WM_NOTIFY:
            return OnNotify(reinterpret_cast<NMHDR*>(lParam));
        case WM_DESTROY:
            // The run ends (the window goes with its owner, while the data module is open): what
            // was typed and not stored goes to the rows it was typed for, a refusal shown with its
            // reason. The debugger holds pp's engine, which goes after the windows.
            StoreTypedAtEnd();
            debugWindow.reset();
            debugger.reset();
            return 0;
        case WM_CLOSE:
            // Closing during a run cancels it; the window stays until the run has ended.
            if (running)
                bar.Cancel();
            else
                OnClose();
            return 0;
        default:
            return DefWindowProcW(hwnd, message, wParam, lParam);
        }
    }

    HWND Item(int id) const { return GetDlgItem(window, id); }

    // The settings typed, then the debugger's text, then the script page's (which wins for the
    // same machine), each without a question.
    void StoreTypedAtEnd()
    {
        if (ending) return;
        ending = true;
        PostTypedSettings();
        ksStoreScriptDebuggerTyped(debugWindow.get(), debugger.get(), TfrmMachines::kCaption);
        if (scriptBox) scriptBox->StoreTyped(scriptView.Buffer(), 0);
    }

    // The settings editors' texts typed for the machine they show go to its row before another row
    // is shown, a job reads the rows, or the run ends, as a data-aware binding posts its pending
    // edit. A refusal is shown with its reason and the editors keep the text; false then.
    bool PostTypedSettings()
    {
        if (!settingsTyped || !IsWindow(window)) return true;
        if (!fmPostTypedSettings(dm.tblPostProcessors, settingsRow, SettingsTexts(), developer,
                                 ending ? 0 : reinterpret_cast<KsWindowRef>(window)))
            return false;
        settingsTyped = false;
        return true;
    }

    // The settings editors' texts in the order of the binding table: a check box's is "1" or "0".
    std::vector<std::u16string> SettingsTexts() const
    {
        std::vector<std::u16string> texts;
        for (const TFmBinding& b : kFmSettingsBindings) {
            texts.push_back(b.kind == TFmEditorKind::Check ? (Button_GetCheck(Item(b.id)) == BST_CHECKED ? u"1" : u"0")
                                                           : ksWindowText(Item(b.id)));
        }
        return texts;
    }

    // Texts typed for the machine shown put back into its editors, still pending.
    void PutSettingsTexts(const std::vector<std::u16string>& texts)
    {
        loading = true;
        for (size_t i = 0; i < texts.size() && i < kFmSettingsBindings.size(); ++i) {
            const TFmBinding& b = kFmSettingsBindings[i];
            if (b.kind == TFmEditorKind::Check)
                Button_SetCheck(Item(b.id), texts[i] == u"1" ? BST_CHECKED : BST_UNCHECKED);
            else
                SetWindowTextW(Item(b.id), W(texts[i]).c_str());
        }
        loading = false;
        settingsTyped = true;
    }

    // A change the user made in an editor of the settings page (not one of the window's loading).
    bool SettingsTyped(int id, int code) const
    {
        if (loading) return false;
        return std::any_of(kFmSettingsBindings.begin(), kFmSettingsBindings.end(), [&](const TFmBinding& b) {
            return b.id == id && code == (b.kind == TFmEditorKind::Check ? BN_CLICKED : EN_CHANGE);
        });
    }

    // The grid's selection back on the machine the editors show, without loading it again.
    void SelectShownMachine()
    {
        const HWND grid = Item(kFmIdMachineGrid);
        LVFINDINFOW find{};
        find.flags = LVFI_PARAM;
        find.lParam = static_cast<LPARAM>(settingsRow);
        const int item = ListView_FindItem(grid, -1, &find);
        if (item < 0) return;
        loading = true;
        ListView_SetItemState(grid, item, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        loading = false;
    }

    HWND Add(const wchar_t* className, const std::u16string_view text, DWORD style, int x, int y, int w, int h, int id,
             HFONT f = nullptr)
    {
        return ksAddControl(window, className, W(text).c_str(), style, x, y, w, h, id, f ? f : font.Font());
    }

    void OnCreate()
    {
        const HWND pages = Add(WC_TABCONTROLW, u"", WS_CLIPSIBLINGS | WS_TABSTOP, kPagesX, kPagesY, kPagesW, kPagesH,
                               kFmIdPages);
        for (int i = 0; i < static_cast<int>(std::size(kFmPageCaptions)); ++i) {
            std::wstring caption = W(kFmPageCaptions[i]);
            TCITEMW item{};
            item.mask = TCIF_TEXT;
            item.pszText = caption.data();
            TabCtrl_InsertItem(pages, i, &item);
        }
        const DWORD grid = WS_BORDER | WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS;
        HWND list = Add(WC_LISTVIEWW, u"", grid, kPageX, kPageY, kPageW, kPageH, kFmIdMachineGrid);
        ListView_SetExtendedListViewStyle(list, LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
        for (size_t i = 0; i < kFmMachineGrid.size(); ++i)
            camListAddColumn(list, static_cast<int>(i), kFmMachineGrid[i].column, kFmMachineGrid[i].width);

        CreateSettingsPage();

        Add(L"STATIC", u"PostprocessorName:", 0, kPageX, kPageY + 4, 130, 20, kFmIdScriptCaption);
        Add(L"STATIC", u"", 0, kPageX + 135, kPageY + 4, 300, 20, kFmIdScriptName, bold.Font());
        const DWORD multi = WS_BORDER | WS_TABSTOP | WS_VSCROLL | WS_HSCROLL | ES_MULTILINE | ES_AUTOVSCROLL |
                            ES_AUTOHSCROLL | ES_WANTRETURN | ES_NOHIDESEL;
        // The source editor: line numbers, Pascal colours, undo and redo, find and its context menu.
        scriptView.Create(window, kFmIdScript, RECT{kPageX, kPageY + 30, kPageX + kPageW, kPageY + kPageH - 40});
        scriptView.OnChange([this] { Recolour(true); });
        Add(L"BUTTON", u"Debug Script", WS_TABSTOP, kPageX, kPageY + kPageH - 32, 110, 28,
            kFmIdDebugScript);
        Add(L"BUTTON", u"Save Script", WS_TABSTOP, kPageX + 120, kPageY + kPageH - 32, 110, 28, kFmIdSaveScript);

        Add(L"STATIC", u"Postprocessor-Additionalfields", 0, kPageX, kPageY + 4, 300, 20, kFmIdExtFieldsCaption,
            bold.Font());
        list = Add(WC_LISTVIEWW, u"", grid, kPageX, kPageY + 30, kPageW, kPageH - 30, kFmIdExtFieldsGrid);
        ListView_SetExtendedListViewStyle(list, LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
        for (size_t i = 0; i < std::size(kFmExtFieldsGrid); ++i)
            camListAddColumn(list, static_cast<int>(i), kFmExtFieldsGrid[i].column, kFmExtFieldsGrid[i].width);

        list = Add(WC_LISTVIEWW, u"", WS_BORDER | WS_TABSTOP | LVS_REPORT | LVS_NOCOLUMNHEADER | LVS_SINGLESEL, kPageX,
                   kPageY, kPageW, kPageH - 40, kFmIdBatchList);
        ListView_SetExtendedListViewStyle(list, LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT);
        camListAddColumn(list, 0, u"Name", kPageW - 30);
        Add(L"BUTTON", u"Save in Batchmode", WS_TABSTOP, kPageX, kPageY + kPageH - 32, 150, 28, kFmIdSaveBatch);

        int x = kPagesX;
        for (int b = nbFirst; b <= nbRefresh; ++b) {
            Add(L"BUTTON", kFmNavCaptions[b], WS_TABSTOP, x, kStripY, 60, 28, kFmIdNavigator + b);
            x += 62;
        }
        Add(L"BUTTON", u"Copy Postp.", WS_TABSTOP, kPagesX, kStripY + 34, 100, 28, kFmIdCopy);
        Add(L"BUTTON", u"Delete Postp.", WS_TABSTOP, kPagesX + 106, kStripY + 34, 100, 28, kFmIdDelete);

        Add(L"STATIC", u"Result", 0, kResultX, 12, 200, 20, kFmIdResultCaption, bold.Font());
        Add(L"EDIT", u"", multi, kResultX, 36, kResultW, kPagesH - 28, kFmIdResult, fixed.Font());
        SendMessageW(Item(kFmIdResult), EM_SETLIMITTEXT, 0, 0);
        Add(L"BUTTON", u"Generate", WS_TABSTOP | BS_DEFPUSHBUTTON, kResultX, kStripY, 100, 28, kFmIdGenerate);
        Add(L"BUTTON", u"Save Result", WS_TABSTOP, kResultX + 110, kStripY, 100, 28, kFmIdSaveResult);
        Add(L"BUTTON", u"Close", WS_TABSTOP, kResultX + kResultW - 100, kStripY, 100, 28, kFmIdClose);

        bar.Attach(Add(PROGRESS_CLASSW, u"", 0, 8, kProgressY, kClientW - 106, 18, kFmIdProgress));
        ShowWindow(Add(L"BUTTON", u"Cancel", WS_TABSTOP, kClientW - 92, kProgressY - 4, 84, 26, kFmIdCancelRun), SW_HIDE);
        ShowPage(fpPostprocessorList);
    }

    // The settings editors in their groups, in two columns.
    void CreateSettingsPage()
    {
        int x = kPageX, y = kPageY + 4;
        std::u16string_view group = u"-";
        size_t groupStart = 0;
        HWND box = nullptr;
        auto closeGroup = [&](size_t end) {
            if (box) SetWindowPos(box, nullptr, 0, 0, 310, static_cast<int>(end - groupStart) * kEditorStep + 26,
                                  SWP_NOMOVE | SWP_NOZORDER);
        };
        for (size_t i = 0; i < kFmSettingsBindings.size(); ++i) {
            const TFmBinding& b = kFmSettingsBindings[i];
            if (b.group != group) {
                closeGroup(i);
                if (!group.empty() && group != u"-") y += 12;
                group = b.group;
                box = nullptr;
                if (b.group == u"OutputFile") {
                    x = kPageX + 320;
                    y = kPageY + 4;
                }
                if (!group.empty()) {
                    box = Add(L"BUTTON", group, BS_GROUPBOX, x, y, 310, 40, 0);
                    settingsControls.push_back(box);
                    y += 20;
                }
                groupStart = i;
            }
            const int inner = x + 8;
            if (b.kind == TFmEditorKind::Check) {
                settingsControls.push_back(Add(L"BUTTON", b.caption, WS_TABSTOP | BS_AUTOCHECKBOX, inner, y, 290,
                                               kEditorH, b.id));
            } else {
                settingsControls.push_back(Add(L"STATIC", b.caption, 0, inner, y + 3, 128, kEditorH, 0));
                const int w = b.column == u"InitialDir" ? 126 : 160;
                settingsControls.push_back(Add(L"EDIT", u"", WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, inner + 130, y, w,
                                               kEditorH, b.id));
                if (b.column == u"InitialDir")
                    settingsControls.push_back(
                        Add(L"BUTTON", u"...", WS_TABSTOP, inner + 260, y, 30, kEditorH, kFmIdInitialDirButton));
            }
            y += kEditorStep;
        }
        closeGroup(kFmSettingsBindings.size());
    }

    void ApplyModeRules()
    {
        const TFmModeRules rules = fmModeRules(developer);
        for (const int id : {kFmIdDebugScript, kFmIdSaveScript, kFmIdCopy, kFmIdDelete})
            ShowWindow(Item(id), rules.developerButtonsVisible && ControlOnShownPage(id) ? SW_SHOW : SW_HIDE);
        navigator = rules.machineNavigator;
        LayOutNavigator();
        for (const TFmBinding& b : kFmSettingsBindings) {
            const bool editable = fmColumnEditable(b.column, developer);
            if (b.kind == TFmEditorKind::Check)
                EnableWindow(Item(b.id), editable);
            else
                SendMessageW(Item(b.id), EM_SETREADONLY, !editable, 0);
        }
        EnableWindow(Item(kFmIdInitialDirButton), developer);
        scriptView.SetReadOnly(!developer);
        if (!rules.settingsPageEnabled && page == fpSettings) ShowPage(fpPostprocessorList);
    }

    bool ControlOnShownPage(int id) const
    {
        if (id == kFmIdDebugScript || id == kFmIdSaveScript) return page == fpScript;
        if (id == kFmIdCopy || id == kFmIdDelete) return fmNavigatorStripVisible(page);
        return true;
    }

    void ShowPage(int newPage)
    {
        page = newPage;
        TabCtrl_SetCurSel(Item(kFmIdPages), page);
        // The page's controls go above the tab control in their own order, which is also the order
        // Tab walks them in.
        std::vector<HWND> shown;
        auto show = [&](HWND control, bool on) {
            ShowWindow(control, on ? SW_SHOW : SW_HIDE);
            if (on) shown.push_back(control);
        };
        show(Item(kFmIdMachineGrid), page == fpPostprocessorList);
        for (const HWND control : settingsControls) show(control, page == fpSettings);
        for (const int id : {kFmIdScriptCaption, kFmIdScriptName, kFmIdScript}) show(Item(id), page == fpScript);
        for (const int id : {kFmIdExtFieldsCaption, kFmIdExtFieldsGrid}) show(Item(id), page == fpExtFields);
        for (const int id : {kFmIdBatchList, kFmIdSaveBatch}) show(Item(id), page == fpBatchOutput);
        for (auto control = shown.rbegin(); control != shown.rend(); ++control)
            SetWindowPos(*control, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        LayOutNavigator();
        ApplyDeveloperButtons();
    }

    // The buttons the mode allows, side by side, on the pages that show the strip.
    void LayOutNavigator()
    {
        const bool strip = fmNavigatorStripVisible(page);
        for (int b = nbFirst; b <= nbRefresh; ++b) ShowWindow(Item(kFmIdNavigator + b), SW_HIDE);
        int x = kPagesX;
        for (const TFmNavButton b : navigator) {
            const HWND button = Item(kFmIdNavigator + b);
            SetWindowPos(button, nullptr, x, kStripY, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
            ShowWindow(button, strip ? SW_SHOW : SW_HIDE);
            x += 62;
        }
    }

    void ApplyDeveloperButtons()
    {
        const bool dev = fmModeRules(developer).developerButtonsVisible;
        for (const int id : {kFmIdDebugScript, kFmIdSaveScript, kFmIdCopy, kFmIdDelete})
            ShowWindow(Item(id), dev && ControlOnShownPage(id) ? SW_SHOW : SW_HIDE);
    }

    // Every page from the data module's current rows.
    void LoadAll()
    {
        loading = true;
        TDsTable& machines = dm.tblPostProcessors;
        const HWND grid = Item(kFmIdMachineGrid);
        const HWND batch = Item(kFmIdBatchList);
        ListView_DeleteAllItems(grid);
        ListView_DeleteAllItems(batch);
        const TDsValue current = machines.IsEmpty() ? TDsValue() : machines.Field(0);
        int row = 0, selected = -1;
        for (machines.First(); !machines.Eof(); machines.Next(), ++row) {
            const LPARAM id = static_cast<LPARAM>(machines.Field(0).AsInteger().value_or(0));
            for (size_t c = 0; c < kFmMachineGrid.size(); ++c) {
                const int column = machines.FindField(kFmMachineGrid[c].column);
                camListSetCell(grid, row, static_cast<int>(c), column < 0 ? u"" : machines.Field(column).AsString(), id);
            }
            camListSetCell(batch, row, 0, machines.Field(kPpColName).AsString(), id);
            ListView_SetCheckState(batch, row, machines.FieldByName(u"GenerateOutput").AsBoolean());
            if (machines.Field(0) == current) selected = row;
        }
        if (!current.IsNull()) machines.Locate(u"id", current);
        if (selected >= 0) {
            ListView_SetItemState(grid, selected, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
            ListView_EnsureVisible(grid, selected, FALSE);
        }
        loading = false;
        LoadCurrent();
    }

    // The pages that show the current machine only.
    void LoadCurrent()
    {
        loading = true;
        TDsTable& machines = dm.tblPostProcessors;
        settingsTyped = false;
        settingsRow = machines.IsEmpty() ? -1 : machines.Field(0).AsInteger().value_or(-1);
        for (const TFmBinding& b : kFmSettingsBindings) {
            const std::u16string text = fmBoundText(machines, b);
            if (b.kind == TFmEditorKind::Check)
                Button_SetCheck(Item(b.id), text == u"1" ? BST_CHECKED : BST_UNCHECKED);
            else
                SetWindowTextW(Item(b.id), W(text).c_str());
        }
        const bool any = !machines.IsEmpty();
        SetWindowTextW(Item(kFmIdScriptName), any ? W(machines.Field(kPpColName).AsString()).c_str() : L"");
        ShowScript();
        const HWND extra = Item(kFmIdExtFieldsGrid);
        ListView_DeleteAllItems(extra);
        TDsTable& fields = dm.tblPpExtFields;
        int row = 0;
        if (fields.Active()) {
            for (fields.First(); !fields.Eof(); fields.Next(), ++row) {
                for (size_t c = 0; c < std::size(kFmExtFieldsGrid); ++c)
                    camListSetCell(extra, row, static_cast<int>(c), fields.FieldByName(kFmExtFieldsGrid[c].column).AsString(), 0);
            }
        }
        loading = false;
    }

    // The current machine's script in the editor, unless text typed there and not saved would go
    // (TCamScriptBox): so also after a save in the debugger.
    void ShowScript()
    {
        TDsTable& machines = dm.tblPostProcessors;
        if (machines.IsEmpty()) {
            scriptBox->Clear();
            scriptView.SetText(u"");
            Recolour();
            return;
        }
        const std::u16string stored = machines.FieldByName(u"OutputScript").AsString();
        if (scriptBox->Show(scriptView.Buffer(), machines.Field(0).AsInteger().value_or(0), machines.Field(kPpColName).AsString(),
                            stored)) {
            scriptView.SetText(stored);
            Recolour();
        }
    }

    // Every line's colours after a script was loaded; after an edit only the lines it changed.
    void Recolour(bool afterEdit = false)
    {
        if (afterEdit)
            scriptView.PatchSpans(colouring.Update(scriptView.Buffer(), TScDialect::Pascal));
        else
            scriptView.SetSpans(colouring.Colour(scriptView.Buffer(), TScDialect::Pascal));
    }

    void OnCommand(int id, int code)
    {
        if (SettingsTyped(id, code)) settingsTyped = true;
        if (code != BN_CLICKED) return; // menu commands come with 0 too
        // A job, a copy, a delete and the folder picker read or change the rows: the settings typed
        // go first, and a refusal stops the command.
        const bool readsRows = id == kFmIdGenerate || id == kFmIdSaveBatch || id == kFmIdCopy || id == kFmIdDelete ||
                               id == kFmIdInitialDirButton;
        if (readsRows && !PostTypedSettings()) return;
        try {
            switch (id) {
            case kFmIdGenerate: OnGenerate(); break;
            case kFmIdSaveResult: form->SaveResult(ksWindowText(Item(kFmIdResult))); break;
            case kFmIdSaveBatch: {
                {
                    const RunScope run(*this);
                    form->BatchOutput(CADDocument::hZvDrw, &bar);
                }
                LoadAll();
                break;
            }
            case kFmIdCancelRun:
            case IDCANCEL:
                if (running) bar.Cancel();
                break;
            case kFmIdCopy:
                if (form->CopyCurrent()) LoadAll();
                break;
            case kFmIdDelete:
                if (form->DeleteCurrent()) LoadAll();
                break;
            case kFmIdInitialDirButton:
                if (form->PickOutputFolder()) LoadAll();
                break;
            case kFmIdDebugScript: OnDebugScript(); break;
            case kFmIdSaveScript:
            case kFmIdNavigator + nbPost: OnPost(); break;
            case kFmIdClose: OnClose(); break;
            case IDOK:
                // Enter in an editor of the settings page posts the row, as the navigator's Post.
                if (TabCtrl_GetCurSel(Item(kFmIdPages)) == fpSettings) OnPost();
                break;
            default:
                if (id >= kFmIdNavigator + nbFirst && id <= kFmIdNavigator + nbRefresh) OnNavigate(id - kFmIdNavigator);
                break;
            }
        } catch (...) {
            ksMessageBox(reinterpret_cast<KsWindowRef>(window), fmErrorText(), TfrmMachines::kCaption,
                         kKsMbOk | kKsMbIconError);
        }
    }

    // While a job runs only its Cancel (and Esc) can be used: the owner and every other control are
    // disabled and given back as they were, however the run ends.
    class RunScope {
    public:
        explicit RunScope(MachinesWindow& machines) : self(machines), focus(GetFocus()), input(machines.window)
        {
            self.running = true;
            self.bar.StartRun();
            if (self.owner && IsWindowEnabled(self.owner)) {
                EnableWindow(self.owner, FALSE);
                ownerDisabled = true;
            }
            for (HWND child = GetWindow(self.window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
                if (GetDlgCtrlID(child) == kFmIdCancelRun || !IsWindowEnabled(child)) continue;
                EnableWindow(child, FALSE);
                disabled.push_back(child);
            }
            EnableWindow(self.Item(kFmIdCancelRun), TRUE);
            ShowWindow(self.Item(kFmIdCancelRun), SW_SHOW);
            SetFocus(self.Item(kFmIdCancelRun));
        }
        ~RunScope()
        {
            for (const HWND child : disabled) EnableWindow(child, TRUE);
            if (ownerDisabled) EnableWindow(self.owner, TRUE);
            const bool back = focus && IsChild(self.window, focus) && IsWindowVisible(focus) && IsWindowEnabled(focus);
            SetFocus(back ? focus : self.Item(kFmIdGenerate));
            ShowWindow(self.Item(kFmIdCancelRun), SW_HIDE);
            self.running = false;
        }
        RunScope(const RunScope&) = delete;
        RunScope& operator=(const RunScope&) = delete;

    private:
        MachinesWindow& self;
        HWND focus;
        // Its Cancel takes input while the job's script runs.
        KsScriptInputWindow input;
        std::vector<HWND> disabled;
        bool ownerDisabled = false;
    };

    // The debugger window on the script of the last Generate, bound anew to that machine each time.
    void OnDebugScript()
    {
        if (!pp || (debugger && debugger->Session().State() != TKsDebugState::Idle))
            return;
        std::unique_ptr<TKsScriptDebugger> fresh = fmOpenScriptDebugger(dm, *pp, [this] {
            if (!ending) ShowScript();
        });
        if (!fresh) {
            ksMessageBox(reinterpret_cast<KsWindowRef>(window), ksText(u"FM_GENERATE_FIRST"),
                         TfrmMachines::kCaption, kKsMbOk);
            return;
        }
        ksShowScriptDebugger(window, debugWindow, debugger, std::move(fresh), pp->GetMachineName(), TfrmMachines::kCaption);
    }

    void OnGenerate()
    {
        SetWindowTextW(Item(kFmIdResult), L"");
        std::u16string text;
        {
            const RunScope run(*this);
            text = form->Generate(CADDocument::hZvDrw, &bar);
        }
        EnableWindow(Item(kFmIdResult), FALSE);
        SetWindowTextW(Item(kFmIdResult), W(text).c_str());
        EnableWindow(Item(kFmIdResult), TRUE);
        LoadAll(); // the counter may have moved
    }

    void OnNavigate(int button)
    {
        TDsTable& machines = dm.tblPostProcessors;
        // Cancel lets the typed settings go; every other button posts them first.
        if (button != nbCancel && !PostTypedSettings()) return;
        switch (button) {
        case nbFirst: machines.First(); break;
        case nbPrior: machines.Prior(); break;
        case nbNext: machines.Next(); break;
        case nbLast: machines.Last(); break;
        case nbCancel: break;
        case nbRefresh: machines.Refresh(); break;
        default: return;
        }
        LoadAll();
    }

    // Post: the editors of the settings page and the script, as far as the mode allows.
    void OnPost()
    {
        TDsTable& machines = dm.tblPostProcessors;
        if (machines.IsEmpty()) return;
        fmPostBindings(machines, SettingsTexts(), developer);
        const std::u16string script = scriptView.Buffer().Text();
        if (developer && EdNormaliseBreaks(script) != EdNormaliseBreaks(machines.FieldByName(u"OutputScript").AsString())) {
            machines.Edit();
            try {
                machines.SetField(u"OutputScript", TDsValue::Text(script));
                machines.Post();
            } catch (...) {
                machines.Cancel();
                throw;
            }
        }
        LoadAll();
    }

    LRESULT OnNotify(const NMHDR* header)
    {
        if (header->idFrom == kFmIdPages && header->code == TCN_SELCHANGE) {
            const int chosen = TabCtrl_GetCurSel(Item(kFmIdPages));
            ShowPage(chosen == fpSettings && !fmModeRules(developer).settingsPageEnabled ? page : chosen);
            return 0;
        }
        if (header->code != LVN_ITEMCHANGED || loading) return 0;
        const auto* change = reinterpret_cast<const NMLISTVIEW*>(header);
        if (header->idFrom == kFmIdMachineGrid && (change->uNewState & LVIS_SELECTED) &&
            !(change->uOldState & LVIS_SELECTED)) {
            if (change->lParam != settingsRow && !PostTypedSettings()) {
                SelectShownMachine();
                return 0;
            }
            dm.tblPostProcessors.Locate(u"id", TDsValue::Integer(change->lParam));
            LoadCurrent();
        } else if (header->idFrom == kFmIdBatchList && ((change->uNewState ^ change->uOldState) & LVIS_STATEIMAGEMASK)) {
            OnBatchFlag(change->iItem, change->lParam);
        }
        return 0;
    }

    // The batch flag can always be set: it goes to the machine's row at once.
    void OnBatchFlag(int row, LPARAM id)
    {
        TDsTable& machines = dm.tblPostProcessors;
        const TDsValue current = machines.IsEmpty() ? TDsValue() : machines.Field(0);
        const bool on = ListView_GetCheckState(Item(kFmIdBatchList), row) != 0;
        try {
            if (machines.Locate(u"id", TDsValue::Integer(id)) &&
                machines.FieldByName(u"GenerateOutput").AsBoolean() != on) {
                machines.Edit();
                machines.SetField(u"GenerateOutput", TDsValue::Boolean(on));
                machines.Post();
            }
        } catch (...) {
            machines.Cancel();
            ksMessageBox(reinterpret_cast<KsWindowRef>(window), fmErrorText(), TfrmMachines::kCaption,
                         kKsMbOk | kKsMbIconError);
        }
        if (!current.IsNull()) machines.Locate(u"id", current);
    }

    void OnClose()
    {
        ShowWindow(window, SW_HIDE);
        if (CADDocument::hZvWnd > 0) zvWndSetFocus(CADDocument::hZvWnd);
    }

    void CentreOnOwner()
    {
        RECT area{};
        if (!owner || !GetWindowRect(owner, &area)) {
            ksCentreWindow(window);
            return;
        }
        RECT own{};
        GetWindowRect(window, &own);
        const int w = own.right - own.left, h = own.bottom - own.top;
        int x = area.left + (area.right - area.left - w) / 2;
        int y = area.top + (area.bottom - area.top - h) / 2;
        // A main window smaller than this one must not push it off the screen.
        RECT work{};
        MONITORINFO monitor{sizeof monitor, {}, {}, 0};
        if (GetMonitorInfoW(MonitorFromWindow(owner, MONITOR_DEFAULTTONEAREST), &monitor)) {
            work = monitor.rcWork;
            x = std::max<int>(work.left, std::min<int>(x, work.right - w));
            y = std::max<int>(work.top, std::min<int>(y, work.bottom - h));
        }
        SetWindowPos(window, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }

    TfrmdmMain& dm;
    HWND owner;
    HWND window = nullptr;
    std::optional<TfrmMachines> form;
    ProgressBar bar;
    std::vector<HWND> settingsControls;
    std::vector<TFmNavButton> navigator;
    int page = fpPostprocessorList;
    bool developer = false;
    // A job runs (its messages come through the bar's poll).
    bool running = false;
    bool loading = false;
    // The run ends: nothing is shown or asked any more.
    bool ending = false;
    // The settings editors hold text typed for the machine with this id, not yet in its row.
    bool settingsTyped = false;
    int64_t settingsRow = -1;
    TEdView scriptView;
    TKsScriptColouring colouring;  // the script editor's colours, kept with its edits
    std::optional<TCamScriptBox> scriptBox;
    std::unique_ptr<TKsScriptDebugger> debugger;
    std::unique_ptr<TKsIdeWindow> debugWindow;  // after the debugger: it goes first
    KsGdiObject font{ksMakeFont(L"Tahoma", 13, false)};
    KsGdiObject bold{ksMakeFont(L"Tahoma", 13, true)};
    KsGdiObject fixed{ksMakeFixedFont(13)};
};

std::unique_ptr<MachinesWindow> frmMachines;

// The save dialog's hook: a new file type changes the name's extension in the dialog.
UINT_PTR CALLBACK SaveDialogHook(HWND dialog, UINT message, WPARAM, LPARAM lParam)
{
    if (message != WM_NOTIFY) return 0;
    const auto* notify = reinterpret_cast<const OFNOTIFYW*>(lParam);
    if (notify->hdr.code != CDN_TYPECHANGE) return 0;
    const HWND parent = GetParent(dialog);
    std::vector<wchar_t> current(32768, L'\0');
    SendMessageW(parent, CDM_GETSPEC, static_cast<WPARAM>(current.size()), reinterpret_cast<LPARAM>(current.data()));
    try {
        const std::u16string name = fmTypeChangedName(ksU(current.data()), static_cast<int>(notify->lpOFN->nFilterIndex));
        SendMessageW(parent, CDM_SETCONTROLTEXT, 1148, reinterpret_cast<LPARAM>(ksW(name)));
    } catch (...) {
        // A type without a pattern leaves the name as it is.
    }
    return 0;
}

} // namespace

bool fmShowSaveDialog(TFmSaveDialogData& data)
{
    std::u16string filter = data.filter;
    for (char16_t& c : filter)
        if (c == u'|') c = 0;
    filter.push_back(0);
    filter.push_back(0);
    std::vector<wchar_t> name(32768, L'\0');
    const size_t count = std::min(data.fileName.size(), name.size() - 1);
    std::copy_n(data.fileName.begin(), count, name.begin());
    OPENFILENAMEW ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = ksModalOwner();
    ofn.lpstrFilter = reinterpret_cast<const wchar_t*>(filter.c_str());
    ofn.nFilterIndex = static_cast<DWORD>(std::max(1, data.filterIndex));
    ofn.lpstrFile = name.data();
    ofn.nMaxFile = static_cast<DWORD>(name.size());
    ofn.lpstrInitialDir = data.initialDir.empty() ? nullptr : ksW(data.initialDir);
    ofn.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_ENABLESIZING | OFN_OVERWRITEPROMPT | OFN_ENABLEHOOK;
    ofn.lpfnHook = &SaveDialogHook;
    if (!GetSaveFileNameW(&ofn)) return false;
    data.fileName = ksU(name.data());
    data.filterIndex = static_cast<int>(ofn.nFilterIndex);
    return true;
}

bool fmShowFolderPicker(TFmFolderData& data)
{
    std::vector<wchar_t> chosen(MAX_PATH, L'\0');
    BROWSEINFOW info{};
    info.hwndOwner = ksModalOwner();
    info.lpszTitle = L"InitialDir";
    info.ulFlags = BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE;
    info.lpfn = [](HWND dialog, UINT message, LPARAM, LPARAM start) -> int {
        if (message == BFFM_INITIALIZED) SendMessageW(dialog, BFFM_SETSELECTIONW, TRUE, start);
        return 0;
    };
    info.lParam = reinterpret_cast<LPARAM>(ksW(data.folder));
    const PIDLIST_ABSOLUTE list = SHBrowseForFolderW(&info);
    if (!list) return false;
    const bool ok = SHGetPathFromIDListW(list, chosen.data());
    CoTaskMemFree(list);
    if (!ok) return false;
    data.folder = ksU(chosen.data());
    return true;
}

KsWindowRef fmCreateMachinesWindow(KsWindowRef owner)
{
    if (!frmdmMain) return 0;
    if (!frmMachines) {
        frmMachines = std::make_unique<MachinesWindow>(*frmdmMain, reinterpret_cast<HWND>(owner));
        if (!frmMachines->Create()) {
            frmMachines.reset();
            return 0;
        }
    }
    return reinterpret_cast<KsWindowRef>(frmMachines->Handle());
}

void fmShowMachinesWindow()
{
    if (frmMachines) frmMachines->Show();
}

void fmShowMachinesPage(int page)
{
    if (frmMachines) frmMachines->ShowOnPage(page);
}

void fmDestroyMachinesWindow()
{
    frmMachines.reset();
}
