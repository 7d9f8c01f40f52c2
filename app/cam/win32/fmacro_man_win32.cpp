// The macro manager: on the page "Macros" the engine property window, the machine list with Save,
// the preview's engine window, the grid of macros with the description, the grid of the current
// macro's fields with their editors, Generate, Export and Close; on the page "Macro Source" the
// script. The behaviour is TfrmMacroManCore's; the window only shows and forwards.
#include "app/cam/fmacro_man.h"
#include "app/cam/fmacro_man_debug.h"
#include "app/cam/win32/cam_list_view.h"
#include "app/cam/win32/fmacro_man_ids.h"

#include "app/cam/cam_output.h"
#include "app/cam/cam_script_box.h"
#include "app/cam/fmachines.h"
#include "app/cam/postprocessor.h"
#include "app/shell/app_settings.h"
#include "app/shell/common_utils.h"
#include "app/shell/ks_document.h"
#include "app/shell/ks_engine_ids.h"
#include "app/shell/ks_main_form.h"
#include "app/shell/ks_script_colours.h"
#include "app/shell/win32/ks_ide_win32.h"
#include "include/zorvik.h"
#include "platform/editor/win32/ed_view_win32.h"

#include <commctrl.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

namespace {

// The client size that the controls are laid out against; Create adds the frame. The tab control,
// for instance, starts at 4, 4 and takes 815 by 583, leaving a margin of 4 on each side.
constexpr int kMmClientW = 823;
constexpr int kMmClientH = 591;
// The preview window's style flags.
constexpr int32_t kMmPreviewStyle = 47;
// The layout depends on these fitting together: the inspector runs from 12 to 212, the right part
// from 218 to 813, and the preview from 94 to 384, which leaves room for the grid captions at 392
// above the grids at 412.
constexpr int kMmPageTop = 34;
constexpr int kMmInspectorW = 200;
constexpr int kMmRightX = 218;
constexpr int kMmRightW = 595;
constexpr int kMmPreviewY = 94, kMmPreviewH = 290;
constexpr int kMmGridsY = 412;

// Owns the window, the preview's engine objects, the macro core and the script debugger. They are
// built while WM_CREATE is handled and torn down in Release; closing the window in between just
// hides it. The tables' current rows are the selection, and the grids and editors mirror them.
class MacroManWindow {
public:
    // Keeps the data module by reference, so the module must outlive this object: the teardown
    // still posts edits to it. No window exists until Create.
    MacroManWindow(TfrmdmMain& macrosData, HWND ownerWindow) : dm(macrosData), owner(ownerWindow) {}
    // DestroyWindow sends WM_DESTROY before it returns, and that already runs Release. The second
    // call covers an object whose window was never made, and finds nothing left to do otherwise.
    ~MacroManWindow()
    {
        if (window && IsWindow(window)) DestroyWindow(window);
        Release();
    }
    // Not copyable: the object owns raw engine handles, and its callbacks capture this.
    MacroManWindow(const MacroManWindow&) = delete;
    MacroManWindow& operator=(const MacroManWindow&) = delete;

    HWND Create()
    {
        INITCOMMONCONTROLSEX controls{sizeof controls, ICC_LISTVIEW_CLASSES | ICC_TAB_CLASSES};
        InitCommonControlsEx(&controls);
        if (!ksRegisterClass(kMmClassMacroMan, &ksFormProc<MacroManWindow>, GetSysColorBrush(COLOR_BTNFACE)))
            return nullptr;
        const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | DS_MODALFRAME | WS_CLIPCHILDREN;
        RECT rect{0, 0, kMmClientW, kMmClientH};
        // The rectangle grows outwards from 0, 0, so left and top turn negative; right - left and
        // bottom - top then give the outer size for the wanted client area.
        AdjustWindowRectEx(&rect, style, FALSE, WS_EX_DLGMODALFRAME | WS_EX_TOPMOST);
        // The last argument hands this object to the window procedure. WM_CREATE is handled inside
        // this call, so the controls, the preview and the first macro run are done when it
        // returns. The style lacks WS_VISIBLE, so the window stays hidden until Show.
        window = CreateWindowExW(WS_EX_DLGMODALFRAME | WS_EX_TOPMOST, kMmClassMacroMan, L"Macro Manager", style,
                                 CW_USEDEFAULT, CW_USEDEFAULT, rect.right - rect.left, rect.bottom - rect.top, owner,
                                 nullptr, GetModuleHandleW(nullptr), this);
        // Paired with ksRemoveModelessWindow in Release.
        if (window) ksAddModelessWindow(window);
        return window;
    }

    // FormShow: the developer-mode rules and the data again, centred on the owner.
    void Show()
    {
        if (!window) return;
        // The mode is read here and kept until the next Show, so a change while the window is open
        // has no effect yet. Before the first Show it is false.
        developer = KelvaroMode;
        ApplyModeRules();
        LoadMacros();
        if (owner) {
            RECT area{}, own{};
            GetWindowRect(owner, &area);
            GetWindowRect(window, &own);
            // Half the difference in width is added to the owner's left edge: an owner from 100 to
            // 1300 and a window 800 wide give 100 + (1200 - 800) / 2 = 300. A negative result, as
            // with an owner smaller than this window near the screen's edge, is raised to 0 below.
            const int x = area.left + (area.right - area.left - (own.right - own.left)) / 2;
            const int y = area.top + (area.bottom - area.top - (own.bottom - own.top)) / 2;
            SetWindowPos(window, nullptr, std::max(0, x), std::max(0, y), 0, 0,
                         SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        } else {
            ksCentreWindow(window);
        }
        ShowWindow(window, SW_SHOWNORMAL);
        SetForegroundWindow(window);
    }

private:
    // Lets the shared form procedure reach the private Handle.
    friend LRESULT ksFormProcBody<MacroManWindow>(HWND, UINT, WPARAM, LPARAM);

    LRESULT Handle(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
    {
        switch (message) {
        case WM_CREATE:
            // Set before OnCreate, because CreateWindowExW has not returned yet and Add and Item
            // need the handle as the parent.
            window = hwnd;
            OnCreate();
            return 0;
        case WM_COMMAND:
            OnCommand(LOWORD(wParam), HIWORD(wParam));
            return 0;
        case WM_NOTIFY:
            return OnNotify(reinterpret_cast<const NMHDR*>(lParam));
        case WM_CLOSE:
            // Not passed on to DefWindowProcW, which would destroy the window. Hiding it keeps the
            // engine objects and the typed text for the next Show.
            OnClose();
            return 0;
        case WM_DESTROY:
            // With the main window, which owns it: the script engine and the preview go while the
            // program's objects they use are still there.
            Release();
            return 0;
        default:
            return DefWindowProcW(hwnd, message, wParam, lParam);
        }
    }

    // Destroy: the property window, the preview drawing and the preview window, once.
    void Release()
    {
        // Must come first: it reads the debugger and the script editor and writes to the tables,
        // and the steps below take the debugger away.
        StorePendingEdits();
        // The debugger holds the core's engine: it goes first.
        debugWindow.reset();
        debugger.reset();
        // The core was built with the drawing and window handles, so it goes before they are
        // deleted.
        form.reset();
        if (hProps) zvDeleteProps(hProps);
        if (hDrw) zvDeleteDrawing(hDrw);
        if (hWnd) zvDeleteWindow(hWnd);
        // Zeroed handles and the null window make a second Release harmless, and Show returns at
        // once after it.
        hProps = hDrw = hWnd = 0;
        if (window) ksRemoveModelessWindow(window);
        window = nullptr;
    }

    // The run ends (the window goes with its owner, while the data module is open): the macro and
    // field edits not posted are posted, then the debugger's text typed and not saved and the
    // script typed in the editor (which wins for the same macro) go to their macros without a
    // question; a failure is shown with its reason, the rest is stored all the same.
    void StorePendingEdits()
    {
        // The flag is set before anything is stored, so the work is done once even though both
        // WM_DESTROY and the destructor get here. It also stops the debugger's save callback from
        // refreshing an editor that is going away.
        if (ending) return;
        ending = true;
        mmPostPendingEdits(dm, 0);
        ksStoreScriptDebuggerTyped(debugWindow.get(), debugger.get(), TfrmMacroManCore::kCaption);
        // Stored after the debugger's text, which is what lets the editor's version win. The box
        // is missing if WM_CREATE never ran.
        if (scriptBox) scriptBox->StoreTyped(scriptView.Buffer(), 0);
    }

    HWND Item(int id) const { return GetDlgItem(window, id); }
    HWND Add(const wchar_t* className, std::u16string_view text, DWORD style, int x, int y, int w, int h, int id,
             HFONT f = nullptr)
    {
        // A view need not end in a null character, so the text is copied into a string before its
        // pointer is handed to Windows.
        const std::u16string caption(text);
        return ksAddControl(window, className, ksW(caption), style, x, y, w, h, id, f ? f : font.Font());
    }

    void OnCreate()
    {
        // The tab control is a sibling of the page controls, not their parent. WS_CLIPSIBLINGS
        // keeps it from painting over them, and ShowPage raises the visible ones above it.
        const HWND pages = Add(WC_TABCONTROLW, u"", WS_CLIPSIBLINGS | WS_TABSTOP, 4, 4, kMmClientW - 8,
                               kMmClientH - 8, kMmIdPages);
        // The order must match kMmPageMacros and kMmPageSource, because the selected tab's index
        // is used directly as the page number.
        for (const std::u16string& caption : {std::u16string(u"Macros"), std::u16string(u"Macro Source")}) {
            TCITEMW item{};
            item.mask = TCIF_TEXT;
            item.pszText = const_cast<wchar_t*>(ksW(caption));
            TabCtrl_InsertItem(pages, TabCtrl_GetItemCount(pages), &item);
        }
        // A plain static control that serves as the parent of the engine's property window, as the
        // preview control below does for the engine's drawing window.
        const HWND inspector = Add(L"STATIC", u"", WS_BORDER | WS_CLIPCHILDREN | SS_NOTIFY, 12, kMmPageTop,
                                   kMmInspectorW, kMmClientH - kMmPageTop - 14, kMmIdInspector);
        Add(L"STATIC", u"Postprocessor", 0, kMmRightX, kMmPageTop, 200, 18, kMmIdPostprocessorGroup, bold.Font());
        // For a drop-down list the height of 200 includes the opened list, not just the closed
        // box.
        Add(WC_COMBOBOXW, u"", WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, kMmRightX + 10, kMmPageTop + 20, 320, 200,
            kMmIdMachines);
        Add(L"BUTTON", u"Save", WS_TABSTOP, kMmRightX + 340, kMmPageTop + 18, 90, 26, kMmIdSave);
        const HWND preview = Add(L"STATIC", u"", WS_BORDER | WS_CLIPCHILDREN, kMmRightX, kMmPreviewY, kMmRightW,
                                 kMmPreviewH, kMmIdPreview);

        Add(L"STATIC", u"Macros", 0, kMmRightX, kMmGridsY - 20, 150, 18, kMmIdMacrosCaption, bold.Font());
        // Single selection, because a selected row stands for a table's current row.
        // LVS_SHOWSELALWAYS keeps it visible while the focus is in an editor.
        const DWORD grid = WS_BORDER | WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS;
        HWND list = Add(WC_LISTVIEWW, u"", grid, kMmRightX, kMmGridsY, 200, 104, kMmIdMacroGrid);
        ListView_SetExtendedListViewStyle(list, LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
        camListAddColumn(list, 0, u"Name", 176);
        Add(L"EDIT", u"", WS_BORDER | WS_TABSTOP | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL, kMmRightX,
            kMmGridsY + 110, 200, 52, kMmIdDescription);

        Add(L"STATIC", u"Fields", 0, kMmRightX + 210, kMmGridsY - 20, 150, 18, kMmIdFieldsCaption, bold.Font());
        list = Add(WC_LISTVIEWW, u"", grid, kMmRightX + 210, kMmGridsY, 230, 104, kMmIdFieldGrid);
        ListView_SetExtendedListViewStyle(list, LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
        camListAddColumn(list, 0, u"FieldName", 130);
        camListAddColumn(list, 1, u"FieldValue", 80);
        Add(L"EDIT", u"", WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, kMmRightX + 210, kMmGridsY + 110, 130, 24,
            kMmIdFieldName);
        Add(L"EDIT", u"", WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, kMmRightX + 344, kMmGridsY + 110, 96, 24,
            kMmIdFieldValue);
        Add(L"BUTTON", u"Post", WS_TABSTOP, kMmRightX + 210, kMmGridsY + 138, 60, 24, kMmIdPostField);

        const int buttonsX = kMmRightX + kMmRightW - 130;
        Add(L"BUTTON", u"Generate", WS_TABSTOP | BS_DEFPUSHBUTTON, buttonsX, kMmGridsY, 130, 30, kMmIdGenerate);
        Add(L"BUTTON", u"Export", WS_TABSTOP, buttonsX, kMmGridsY + 38, 130, 30, kMmIdExport);
        Add(L"BUTTON", u"Close", WS_TABSTOP, buttonsX, kMmGridsY + 132, 130, 30, kMmIdClose1);

        Add(L"STATIC", u"Script", 0, 14, kMmPageTop, 200, 18, kMmIdScriptCaption, bold.Font());
        // The source editor: line numbers, the script language's colours, undo and redo, find and
        // its context menu.
        scriptView.Create(window, kMmIdScript, RECT{14, kMmPageTop + 22, kMmClientW - 14, kMmClientH - 58});
        // Typing recolours just the changed lines; loading a script colours the whole text through
        // ShowScript.
        scriptView.OnChange([this] { Recolour(true); });
        // The box must exist before LoadMacros below, since ShowScript uses it without a check.
        // Its store function refuses outside developer mode and for an id that would not fit 32
        // bits, and reports that through error, so the narrowing cast cannot lose digits.
        scriptBox.emplace(reinterpret_cast<KsWindowRef>(window), std::u16string(TfrmMacroManCore::kCaption),
                          [this](int64_t id, const std::u16string& script, std::u16string& error) {
                              if (!developer || id < 0 || id > INT32_MAX) {
                                  error = u"scripts are changed in developer mode only";
                                  return false;
                              }
                              return mmMacroScriptStore(dm, static_cast<int32_t>(id))(script, error);
                          });
        const int sourceButtonsY = kMmClientH - 48;
        Add(L"BUTTON", u"Save Script", WS_TABSTOP, 14, sourceButtonsY, 110, 30, kMmIdSaveScript);
        Add(L"BUTTON", u"Debug Script", WS_TABSTOP, 132, sourceButtonsY, 110, 30, kMmIdDebugScript);
        Add(L"BUTTON", u"Close", WS_TABSTOP, kMmClientW - 144, sourceButtonsY, 130, 30, kMmIdClose);

        FillMachines();
        // Creates hWnd and hDrw, which the property window and the core need next.
        CreateCADWnd(preview);
        hProps = zvCreateProps(reinterpret_cast<void*>(inspector));
        if (hProps) {
            zvWndSetProps(hWnd, hProps);
            RECT area{};
            GetClientRect(inspector, &area);
            zvPropsResize(hProps, 1, 1, area.right - 10, area.bottom - 10);
            zvPropsUpdate(hProps, 1);
        }
        // Built after the engine handles it takes and before RunMacro, which uses it unchecked.
        // Its AfterRun callback brings the property window up to date with what a run changed.
        form.emplace(dm, hDrw, hWnd, reinterpret_cast<KsWindowRef>(window));
        form->AfterRun = [this] {
            if (hProps) zvPropsUpdate(hProps, 1);
        };
        // With no main form there is nobody to ask, so the answer is true and the work goes on.
        form->AskSaveChanges = [](ZVHANDLE drawing) { return !ksMainForm() || ksMainForm()->AskSaveChanges(drawing); };
        ShowPage(kMmPageMacros);
        LoadMacros();
        RunMacro();
    }

    // The machine names, the first chosen; the current machine row stays.
    void FillMachines()
    {
        const HWND machines = Item(kMmIdMachines);
        SendMessageW(machines, CB_RESETCONTENT, 0, 0);
        std::vector<std::u16string> names;
        try {
            PPGetPostprocessorList(names);
        } catch (const ECamError&) {
            // No postprocessor yet: the list stays empty and Save finds no machine.
        }
        for (const std::u16string& name : names)
            SendMessageW(machines, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(ksW(name)));
        // CB_SETCURSEL does not send CBN_SELCHANGE, so ppLocate is not called and the current
        // machine row is left alone. On an empty list nothing gets selected and MachineName
        // returns an empty string.
        SendMessageW(machines, CB_SETCURSEL, 0, 0);
    }

    void CreateCADWnd(HWND panel)
    {
        hWnd = zvCreateWindow(reinterpret_cast<void*>(panel), kMmPreviewStyle);
        if (hWnd) {
            zvPropPutBool(hWnd, CAD_PROP_WND_COORDS, 0);
            RECT area{};
            GetClientRect(panel, &area);
            zvWndResize(hWnd, 0, 0, area.right, area.bottom);
        }
        // The drawing is created even when the engine window failed; hWnd is then 0 and RunMacro
        // skips the redraw.
        hDrw = zvCreateDrawing();
        mmLoadPreviewTemplate(hDrw, hWnd);
    }

    void ApplyModeRules()
    {
        // Outside developer mode just the field values can be typed. OnEdited applies the same
        // rule, so the two must be changed together.
        for (const int id : {kMmIdDescription, kMmIdFieldName})
            SendMessageW(Item(id), EM_SETREADONLY, !developer, 0);
        scriptView.SetReadOnly(!developer);
        SendMessageW(Item(kMmIdFieldValue), EM_SETREADONLY, FALSE, 0);
        // The same page again, because the visibility of Post, Save Script and Debug Script
        // depends on the mode.
        ShowPage(page);
    }

    void ShowPage(int newPage)
    {
        page = newPage;
        TabCtrl_SetCurSel(Item(kMmIdPages), page);
        // The order in these two lists is also the Tab key order, through the raising loop at the
        // end. A new control must be added to one of them, or it neither follows the page nor
        // rises above the tab control.
        static constexpr int kMacrosPage[] = {kMmIdInspector,     kMmIdPostprocessorGroup, kMmIdMachines,  kMmIdSave,
                                              kMmIdPreview,       kMmIdMacrosCaption,      kMmIdMacroGrid, kMmIdDescription,
                                              kMmIdFieldsCaption, kMmIdFieldGrid,          kMmIdFieldName, kMmIdFieldValue,
                                              kMmIdPostField,     kMmIdGenerate,           kMmIdExport,    kMmIdClose1};
        static constexpr int kSourcePage[] = {kMmIdScriptCaption, kMmIdScript, kMmIdSaveScript, kMmIdDebugScript,
                                              kMmIdClose};
        std::vector<HWND> shown;
        const auto show = [&](int id, bool on) {
            ShowWindow(Item(id), on ? SW_SHOW : SW_HIDE);
            if (on) shown.push_back(Item(id));
        };
        for (const int id : kMacrosPage)
            show(id, page == kMmPageMacros && (id != kMmIdPostField || developer));
        for (const int id : kSourcePage)
            show(id, page == kMmPageSource && ((id != kMmIdSaveScript && id != kMmIdDebugScript) || developer));
        // Walked backwards because each control is put on top of the earlier ones: for A, B, C the
        // calls raise C, B, A and leave the order A, B, C, which is the one the Tab key follows.
        for (auto control = shown.rbegin(); control != shown.rend(); ++control)
            SetWindowPos(*control, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    }

    // The macro grid from the Macros table, the current row selected, then the current macro.
    void LoadMacros()
    {
        // While set, OnNotify ignores selection changes and OnEdited ignores text changes, so
        // filling the controls neither runs a macro nor starts an edit.
        loading = true;
        TDsTable& macros = dm.tblMacros;
        const HWND grid = Item(kMmIdMacroGrid);
        ListView_DeleteAllItems(grid);
        // The id is remembered by value because the walk below moves the table's current row;
        // Locate then brings it back. An empty table gives a null value, and both the lookup and
        // the selection are skipped.
        const TDsValue current = macros.IsEmpty() ? TDsValue() : macros.Field(0);
        int row = 0, selected = -1;
        for (macros.First(); !macros.Eof(); macros.Next(), ++row) {
            // The macro's id travels in the row's lParam, where OnNotify reads it to locate the
            // macro chosen.
            camListSetCell(grid, row, 0, macros.Field(1).AsString(),
                           static_cast<LPARAM>(macros.Field(0).AsInteger().value_or(0)));
            if (macros.Field(0) == current) selected = row;
        }
        if (!current.IsNull()) macros.Locate(u"id", current);
        if (selected >= 0) ListView_SetItemState(grid, selected, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        loading = false;
        LoadCurrent();
    }

    // The description, the field grid (the current field row selected) and the script of the
    // current macro.
    void LoadCurrent()
    {
        loading = true;
        TDsTable& macros = dm.tblMacros;
        // With no macros the description is emptied here, and ShowScript empties the editor.
        const bool any = !macros.IsEmpty();
        SetWindowTextW(Item(kMmIdDescription), any ? ksW(EditText(macros.FieldByName(u"Description").AsString())) : L"");
        ShowScript();
        TDsTable& fields = dm.tblMacroFields;
        const HWND grid = Item(kMmIdFieldGrid);
        ListView_DeleteAllItems(grid);
        // Taken before the walk, which leaves the table at its end. A negative number means no
        // current row and becomes 0 below.
        const int current = fields.RecNo();
        int row = 0;
        for (fields.First(); !fields.Eof(); fields.Next(), ++row) {
            // Rows are added in table order from 0, so RecNo can be used as the grid's index and
            // the grid's index as the argument of FieldRow.
            camListSetCell(grid, row, 0, fields.FieldByName(u"FieldName").AsString(), row);
            camListSetCell(grid, row, 1, fields.FieldByName(u"FieldValue").AsString(), row);
        }
        FieldRow(current < 0 ? 0 : current);
        // Cleared whatever it was before, so a caller that needs the flag afterwards has to set it
        // again.
        loading = false;
    }

    // The field row made current, selected in the grid and shown in its editors.
    void FieldRow(int row)
    {
        TDsTable& fields = dm.tblMacroFields;
        // Reached by stepping from the first row: row 2 takes two Next calls. A row beyond the end
        // stops at Eof instead of running on.
        fields.First();
        for (int i = 0; i < row && !fields.Eof(); ++i) fields.Next();
        const bool any = !fields.IsEmpty();
        // Saved and restored because this is called both from LoadCurrent, with the flag set, and
        // from OnNotify, with it clear. Without it the selection below would come back through
        // OnNotify as a fresh FieldRow call.
        const bool was = loading;
        loading = true;
        if (any) {
            ListView_SetItemState(Item(kMmIdFieldGrid), fields.RecNo(), LVIS_SELECTED | LVIS_FOCUSED,
                                  LVIS_SELECTED | LVIS_FOCUSED);
        }
        SetWindowTextW(Item(kMmIdFieldName), any ? ksW(fields.FieldByName(u"FieldName").AsString()) : L"");
        SetWindowTextW(Item(kMmIdFieldValue), any ? ksW(fields.FieldByName(u"FieldValue").AsString()) : L"");
        loading = was;
    }

    // The current macro's script in the editor, unless text typed there and not saved would go
    // (TCamScriptBox): so also after a save in the debugger.
    void ShowScript()
    {
        TDsTable& macros = dm.tblMacros;
        if (!macros.Active() || macros.IsEmpty()) {
            scriptBox->Clear();
            scriptView.SetText(u"");
            Recolour();
            return;
        }
        const std::u16string stored = macros.FieldByName(u"Script").AsString();
        // True means the stored text may replace the editor's. On false the typed text and its
        // colours stay as they are.
        if (scriptBox->Show(scriptView.Buffer(), macros.Field(0).AsInteger().value_or(0), macros.Field(1).AsString(), stored)) {
            scriptView.SetText(stored);
            Recolour();
        }
    }

    // The macros' engine decides the language: Pascal, or Basic when it was set so. Every line's
    // colours after a script was loaded; after an edit only the lines it changed.
    void Recolour(bool afterEdit = false)
    {
        // While the window is being built or torn down there may be no core yet or any more;
        // Pascal is used then.
        const TScDialect dialect = form ? form->atScripter1.Language() : TScDialect::Pascal;
        if (afterEdit)
            scriptView.PatchSpans(colouring.Update(scriptView.Buffer(), dialect));
        else
            scriptView.SetSpans(colouring.Colour(scriptView.Buffer(), dialect));
    }

    // A text with the line breaks an edit control wants.
    static std::u16string EditText(const std::u16string& source)
    {
        std::u16string text;
        for (size_t i = 0; i < source.size(); ++i) {
            // Adds a carriage return to a bare line feed: "a\nb" becomes "a\r\nb", while "a\r\nb"
            // stays unchanged. The test for i == 0 keeps a leading line feed from reading before
            // the text.
            if (source[i] == u'\n' && (i == 0 || source[i - 1] != u'\r')) text += u'\r';
            text += source[i];
        }
        return text;
    }

    void OnCommand(int id, int code)
    {
        if (code == EN_CHANGE) {
            OnEdited(id);
            return;
        }
        // Handled before the BN_CLICKED test, since notification codes have meaning only for their
        // own kind of control.
        if (id == kMmIdMachines) {
            if (code == CBN_SELCHANGE) ppLocate(MachineName());
            return;
        }
        // BN_CLICKED is 0, which is also the code that comes with IDCANCEL when the dialog keys
        // turn Esc into a command, so Esc reaches the closing case below.
        if (code != BN_CLICKED) return;
        switch (id) {
        case kMmIdGenerate:
            RunMacro();
            SetFocus(Item(kMmIdFieldGrid));
            break;
        case kMmIdPostField:
            // Posted before the run, so that the script works with the values just typed.
            dm.tblMacroFields.Post();
            RunMacro();
            break;
        case kMmIdSave: form->SaveProgram(MachineName()); break;
        case kMmIdExport:
            // Exports to the current document's drawing and window, not to the preview held here.
            // The manager stays open when Export returns false.
            if (form->Export(CADDocument::hZvDrw, CADDocument::hZvWnd)) OnClose();
            break;
        case kMmIdSaveScript: SaveScript(); break;
        case kMmIdDebugScript: OnDebugScript(); break;
        case kMmIdClose:
        case kMmIdClose1:
        case IDCANCEL: OnClose(); break;
        default: break;
        }
    }

    // Typing in an editor changes the current row's edit buffer; Generate or Post writes it.
    void OnEdited(int id)
    {
        if (loading) return;
        TDsTable* table = nullptr;
        std::u16string_view column;
        switch (id) {
        case kMmIdFieldValue: table = &dm.tblMacroFields; column = u"FieldValue"; break;
        case kMmIdFieldName: table = &dm.tblMacroFields; column = u"FieldName"; break;
        case kMmIdDescription: table = &dm.tblMacros; column = u"Description"; break;
        default: return;
        }
        // Without a row there is nothing to edit. The mode test backs up the read-only state of
        // the controls.
        if (table->IsEmpty() || (!developer && id != kMmIdFieldValue)) return;
        try {
            // The first keystroke opens the edit and the later ones go on with it, until it is
            // posted or cancelled.
            if (!table->Editing()) table->Edit();
            const std::u16string text = ksWindowText(Item(id));
            table->SetField(column, TDsValue::Text(text));
            // The field grid shows the unposted text at once, value in column 1 and name in column
            // 0. The description has no grid column.
            if (table == &dm.tblMacroFields)
                ListView_SetItemText(Item(kMmIdFieldGrid), table->RecNo(), id == kMmIdFieldValue ? 1 : 0,
                                     const_cast<wchar_t*>(ksW(text)));
        } catch (const EDsError& e) {
            // Ends the failed edit, so the next keystroke starts a new one.
            table->Cancel();
            ksMessageBox(reinterpret_cast<KsWindowRef>(window), e.Text(), TfrmMacroManCore::kCaption,
                         kKsMbOk | kKsMbIconError);
        }
    }

    void SaveScript()
    {
        TDsTable& macros = dm.tblMacros;
        if (!developer || macros.IsEmpty()) return;
        macros.Edit();
        try {
            macros.SetField(u"Script", TDsValue::Text(scriptView.Buffer().Text()));
            macros.Post();
        } catch (...) {
            macros.Cancel();
            throw;
        }
        // Lets the script box see the text now stored for this macro.
        ShowScript();
    }

    // The debugger window on the current macro's script, bound anew each time; a save there
    // shows the stored script here.
    void OnDebugScript()
    {
        // A debugger that is not idle is in the middle of a session, so it must not be replaced
        // under its running script.
        if (!developer || !form || (debugger && debugger->Session().State() != TKsDebugState::Idle))
            return;
        // The new debugger is held apart until it is known to exist; on null the previous one and
        // its window stay as they were.
        std::unique_ptr<TKsScriptDebugger> fresh = mmOpenScriptDebugger(dm, *form, [this] {
            if (!ending) ShowScript();
        });
        if (!fresh)
            return;
        ksShowScriptDebugger(window, debugWindow, debugger, std::move(fresh), form->CurrentMacroName(),
                             TfrmMacroManCore::kCaption);
    }

    // GenPreview, then the grids again: the script's look-ups may have moved the current rows.
    void RunMacro()
    {
        // Read before the run, as GenPreview may move the row. LoadCurrent then selects wherever
        // the script left it, and the last FieldRow goes back to the user's row; with no current
        // row, -1 becomes 0.
        const int field = std::max(0, dm.tblMacroFields.RecNo());
        form->GenPreview();
        if (hWnd) zvWndRedraw(hWnd);
        LoadCurrent();
        FieldRow(field);
    }

    std::u16string MachineName() const
    {
        const HWND machines = Item(kMmIdMachines);
        const LRESULT index = SendMessageW(machines, CB_GETCURSEL, 0, 0);
        if (index == CB_ERR) return {};
        // One more character than the reported length, for the terminating null: a name of 4 needs
        // 5. Converting from c_str() drops the null and anything after it.
        std::wstring text(static_cast<size_t>(SendMessageW(machines, CB_GETLBTEXTLEN, index, 0)) + 1, L'\0');
        SendMessageW(machines, CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(text.data()));
        return ksU(text.c_str());
    }

    LRESULT OnNotify(const NMHDR* header)
    {
        if (header->idFrom == kMmIdPages && header->code == TCN_SELCHANGE) {
            // The tab has already changed when this notification arrives, so its index is the new
            // page.
            ShowPage(TabCtrl_GetCurSel(Item(kMmIdPages)));
            return 0;
        }
        if (header->code != LVN_ITEMCHANGED || loading) return 0;
        const auto* change = reinterpret_cast<const NMLISTVIEW*>(header);
        // Just the change from unselected to selected counts. Going from row 1 to row 2 reports
        // both the row left and the row entered, and without this test focus changes would run the
        // macro as well.
        if (!(change->uNewState & LVIS_SELECTED) || (change->uOldState & LVIS_SELECTED)) return 0;
        if (header->idFrom == kMmIdMacroGrid) {
            // dgMacrosCellClick: the macro chosen runs at once.
            if (dm.tblMacros.Locate(u"id", TDsValue::Integer(change->lParam))) {
                // Loads the new macro's fields first, so that RunMacro remembers a row belonging
                // to this macro.
                LoadCurrent();
                RunMacro();
                SetFocus(Item(kMmIdFieldGrid));
            }
        } else if (header->idFrom == kMmIdFieldGrid) {
            FieldRow(change->iItem);
        }
        return 0;
    }

    // FormClose: hidden, and the keyboard focus back to the current document's window.
    void OnClose()
    {
        ShowWindow(window, SW_HIDE);
        // Skipped when no document window is open.
        if (CADDocument::hZvWnd > 0) zvWndSetFocus(CADDocument::hZvWnd);
    }

    TfrmdmMain& dm;
    HWND owner;
    HWND window = nullptr;
    ZVHANDLE hWnd = 0;
    ZVHANDLE hDrw = 0;
    ZVHANDLE hProps = 0;
    // Optional because it can be built only once OnCreate has made the engine handles, and must go
    // before they do.
    std::optional<TfrmMacroManCore> form;
    TEdView scriptView;
    TKsScriptColouring colouring;  // the script editor's colours, kept with its edits
    std::optional<TCamScriptBox> scriptBox;
    // The run ends: nothing is shown or asked any more.
    bool ending = false;
    std::unique_ptr<TKsScriptDebugger> debugger;
    std::unique_ptr<TKsIdeWindow> debugWindow;  // after the debugger: it goes first
    int page = kMmPageMacros;
    bool developer = false;
    // Set while code, not the user, changes the controls.
    bool loading = false;
    // The destructor's body destroys the window before the members go, so no control is left using
    // a deleted font.
    KsGdiObject font{ksMakeFont(L"Tahoma", 13, false)};
    KsGdiObject bold{ksMakeFont(L"Tahoma", 13, true)};
    KsGdiObject fixed{ksMakeFixedFont(13)};
};

// The single instance behind the three functions below.
std::unique_ptr<MacroManWindow> frmMacroMan;

} // namespace

KsWindowRef mmCreateMacroManWindow(KsWindowRef owner, TfrmdmMain* dm)
{
    // A null argument falls back on the program's own data module; without that either, the result
    // is 0.
    if (!dm) dm = frmdmMain.get();
    if (!dm) return 0;
    // Replacing an earlier manager destroys it here, which stores its pending edits, before the
    // new window is created.
    frmMacroMan = std::make_unique<MacroManWindow>(*dm, reinterpret_cast<HWND>(owner));
    const HWND made = frmMacroMan->Create();
    if (!made) frmMacroMan.reset();
    return reinterpret_cast<KsWindowRef>(made);
}

void mmShowMacroManWindow()
{
    if (frmMacroMan) frmMacroMan->Show();
}

void mmDestroyMacroManWindow()
{
    // To be called while the data module is still open, because the teardown posts edits and typed
    // scripts to it. If the owner has already destroyed the window, Release has run and just the
    // object is freed.
    frmMacroMan.reset();
}
