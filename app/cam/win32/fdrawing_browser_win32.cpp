// The drawing browser's window: the machine and reader settings along the top, the folder tree,
// the file list, the file's text and the preview (an engine window with its property window) on
// the "Browser" page, the initial folder on the "Settings" page, and the buttons along the
// bottom. What a chosen file does to the preview and Export to CAD are TDrawingBrowserCore's.
#include "app/cam/fdrawing_browser.h"
#include "app/cam/win32/fdrawing_browser_ids.h"

#include "app/cam/cam_nc_import.h"
#include "app/cam/fmachines.h"
#include "app/cam/postprocessor.h"
#include "app/shell/app_settings.h"
#include "app/shell/common_utils.h"
#include "app/shell/ks_document.h"
#include "app/shell/ks_engine_ids.h"
#include "app/shell/ks_main_form.h"
#include "app/shell/ks_nc_text.h"
#include "app/shell/win32/ks_folder_tree_win32.h"
#include "app/shell/win32/ks_win32.h"

#include <commctrl.h>

#include <array>
#include <memory>
#include <optional>
#include <vector>

namespace {

// Keeps one modeless window that lives from dbCreateBrowserWindow to dbDestroyBrowserWindow and is
// merely hidden when closed. WM_CREATE builds the controls, then the engine window and drawing,
// then the core that works on them; WM_DESTROY takes these apart in reverse dependence. Choosing a
// folder fills the file list, and choosing a file sends the controls' settings to the core, whose
// actual reading is written back to the controls. The three "chosen" flags travel with the
// settings, so the core can tell the user's choice from a value merely shown.
constexpr int kDbClientW = 861;
constexpr int kDbClientH = 582;
constexpr wchar_t kDbPanelClass[] = L"TDbPanel";
// The list index is used directly as the arc type, both when the box is preset and in
// ReaderSettings, so the order must stay that of the TArcType values.
constexpr std::array<std::u16string_view, 5> kDbArcTypes{u"Relative to start", u"Relative to end",
                                                         u"Absolute arc center", u"Radius value", u"H33"};
constexpr std::u16string_view kDbSection = u"DrawingBrowser";
constexpr std::u16string_view kDbInitialDirKey = u"InitialDir";
constexpr std::u16string_view kDbDefaultDir = u"C:\\";
// The preview window: scroll bars, a border and a static edge.
constexpr int32_t kDbPreviewStyle = 47;

// Copies unit by unit, which keeps UTF-16 text whole because wchar_t has 16 bits on Windows.
std::wstring DbWide(std::u16string_view text)
{
    return std::wstring(text.begin(), text.end());
}

// Without an open settings store the answer is C:\, the same as for a missing entry.
std::u16string DbInitialDir()
{
    return AppIni ? AppIni->ReadString(kDbSection, kDbInitialDirKey, kDbDefaultDir) : std::u16string(kDbDefaultDir);
}

class DrawingBrowserWindow {
public:
    explicit DrawingBrowserWindow(HWND ownerWindow) : owner(ownerWindow) {}
    // DestroyWindow sends WM_DESTROY back into Handle, so FormDestroy runs here while the members
    // still exist. The IsWindow test covers a window that went away earlier, as an owned window
    // does when its owner is destroyed.
    ~DrawingBrowserWindow()
    {
        ksRemoveModelessWindow(window);
        if (window && IsWindow(window)) DestroyWindow(window);
    }
    // The window is created with this object's address, so a copy would share the handles and
    // delete them twice.
    DrawingBrowserWindow(const DrawingBrowserWindow&) = delete;
    DrawingBrowserWindow& operator=(const DrawingBrowserWindow&) = delete;

    HWND Create()
    {
        INITCOMMONCONTROLSEX controls{sizeof controls, ICC_TREEVIEW_CLASSES | ICC_TAB_CLASSES};
        InitCommonControlsEx(&controls);
        if (!ksRegisterClass(kDbClassBrowser, &ksFormProc<DrawingBrowserWindow>, GetSysColorBrush(COLOR_BTNFACE)) ||
            !ksRegisterClass(kDbPanelClass, &DefWindowProcW, GetSysColorBrush(COLOR_APPWORKSPACE)))
            return nullptr;
        // Not clipping its children: the group boxes leave their insides to the form's background.
        const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
        RECT rect{0, 0, kDbClientW, kDbClientH};
        AdjustWindowRectEx(&rect, style, FALSE, WS_EX_DLGMODALFRAME | WS_EX_TOPMOST);
        // The returned handle is not needed: Handle stores it in window at WM_CREATE, before this
        // call returns. If creation fails before that message, window stays null and the caller
        // sees the failure.
        CreateWindowExW(WS_EX_DLGMODALFRAME | WS_EX_TOPMOST, kDbClassBrowser, kDbCaption, style, CW_USEDEFAULT,
                        CW_USEDEFAULT, rect.right - rect.left, rect.bottom - rect.top, owner, nullptr,
                        GetModuleHandleW(nullptr), this);
        ksAddModelessWindow(window);
        return window;
    }

    // Centred on the main window and shown.
    void Show()
    {
        RECT mine{}, main{};
        GetWindowRect(window, &mine);
        if (owner && GetWindowRect(owner, &main)) {
            const int w = mine.right - mine.left, h = mine.bottom - mine.top;
            // Half the difference of the sizes is added to the main window's corner. With the main
            // window from 100 to 1100 and this one 880 wide, left is 100 + (1000 - 880) / 2 = 160.
            // A smaller main window gives a negative offset, which still centres.
            SetWindowPos(window, nullptr, main.left + (main.right - main.left - w) / 2,
                         main.top + (main.bottom - main.top - h) / 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        }
        ShowWindow(window, SW_SHOWNORMAL);
        SetForegroundWindow(window);
    }

    HWND Handle() const { return window; }

private:
    friend LRESULT ksFormProcBody<DrawingBrowserWindow>(HWND, UINT, WPARAM, LPARAM);

    LRESULT Handle(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
    {
        switch (message) {
        case WM_CREATE:
            // Must come before FormCreate, because Add and Item reach the controls through this
            // member.
            window = hwnd;
            FormCreate();
            return 0;
        case WM_COMMAND:
            OnCommand(LOWORD(wParam), HIWORD(wParam));
            return 0;
        case WM_NOTIFY:
            return OnNotify(*reinterpret_cast<NMHDR*>(lParam));
        case WM_CLOSE:
            // The message is not passed on to DefWindowProcW, which would destroy the window and
            // with it the preview.
            FormClose();
            return 0;
        case WM_DESTROY:
            FormDestroy();
            return 0;
        default:
            return DefWindowProcW(hwnd, message, wParam, lParam);
        }
    }

    HWND Item(int id) const { return GetDlgItem(window, id); }

    // Needs window to be set. Controls that are not looked up later, such as group boxes and
    // captions, get id 0.
    HWND Add(const wchar_t* className, std::u16string_view text, DWORD style, int x, int y, int w, int h, int id)
    {
        return ksAddControl(window, className, DbWide(text).c_str(), style, x, y, w, h, id, font.Font());
    }

    void CreateControls()
    {
        Add(L"BUTTON", u"Postprocessor", BS_GROUPBOX, 4, 4, 266, 60, 0);
        const HWND machines =
            Add(L"COMBOBOX", u"", WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, 12, 26, 144, 240, kDbIdMachines);
        Add(L"BUTTON", u"Show settings...", WS_TABSTOP, 160, 24, 104, 26, kDbIdShowSettings);

        Add(L"BUTTON", u"GCode Program", BS_GROUPBOX, 276, 4, 492, 60, 0);
        Add(L"STATIC", u"ArcType", 0, 284, 30, 54, 20, 0);
        const HWND arcTypes =
            Add(L"COMBOBOX", u"", WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, 340, 26, 140, 200, kDbIdArcType);
        for (const std::u16string_view item : kDbArcTypes)
            SendMessageW(arcTypes, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(DbWide(item).c_str()));
        // Setting a selection by message raises no CBN_SELCHANGE, so this preset does not count as
        // the user's choice.
        SendMessageW(arcTypes, CB_SETCURSEL, atAbsoluteArcCenter, 0);
        Add(L"STATIC", u"DecimalSeparator", 0, 488, 30, 124, 20, 0);
        const HWND separator =
            Add(L"EDIT", u".", WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, 612, 26, 20, 22, kDbIdDecimalSeparator);
        // Limits typing to one character; text set by the program, as in ShowReaderSettings, is
        // not cut by it.
        SendMessageW(separator, EM_SETLIMITTEXT, 1, 0);
        Add(L"BUTTON", u"IncrementalPgm", WS_TABSTOP | BS_AUTOCHECKBOX, 638, 28, 126, 20, kDbIdIncremental);
        const HWND talmo = Add(L"BUTTON", u"Talmo din", WS_TABSTOP | BS_AUTOCHECKBOX, 772, 28, 88, 20, kDbIdTalmoDin);
        SendMessageW(talmo, BM_SETCHECK, BST_CHECKED, 0);

        // The controls of both pages are siblings of the tab control, not its children. Hiding and
        // showing them, and keeping them above the tab control, is therefore ShowPage's work.
        const HWND pages = Add(WC_TABCONTROLW, u"", WS_CLIPSIBLINGS | WS_TABSTOP, 4, 70, 853, 468, kDbIdPages);
        for (const std::u16string_view caption : {u"Browser", u"Settings"}) {
            std::wstring text = DbWide(caption);
            TCITEMW item{};
            item.mask = TCIF_TEXT;
            item.pszText = text.data();
            // The current count as index appends, so Browser becomes page 0 and Settings page 1,
            // the numbers ShowPage compares with.
            TabCtrl_InsertItem(pages, TabCtrl_GetItemCount(pages), &item);
        }
        browserPage = {
            Add(WC_TREEVIEWW, u"", WS_BORDER | WS_TABSTOP | TVS_HASLINES | TVS_LINESATROOT | TVS_HASBUTTONS |
                                       TVS_SHOWSELALWAYS,
                10, 100, 220, 222, kDbIdFolders),
            Add(kDbPanelClass, u"", WS_BORDER | WS_CLIPCHILDREN, 10, 326, 220, 206, kDbIdInspector),
            Add(L"LISTBOX", u"", WS_BORDER | WS_TABSTOP | WS_VSCROLL | LBS_NOTIFY | LBS_SORT | LBS_NOINTEGRALHEIGHT,
                236, 100, 200, 200, kDbIdFiles),
            Add(L"EDIT", u"", WS_BORDER | WS_VSCROLL | WS_HSCROLL | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL |
                                  ES_AUTOHSCROLL,
                440, 100, 411, 200, kDbIdText),
            Add(kDbPanelClass, u"", WS_BORDER | WS_CLIPCHILDREN, 236, 304, 615, 228, kDbIdPreview),
        };
        // Zero asks for the largest limit the edit control has, since programs can be longer than
        // its default.
        SendMessageW(Item(kDbIdText), EM_SETLIMITTEXT, 0, 0);
        settingsPage = {
            Add(L"STATIC", u"InitialDir", 0, 16, 110, 80, 20, 0),
            Add(L"EDIT", u"", WS_BORDER | ES_AUTOHSCROLL | ES_READONLY, 100, 106, 600, 22, kDbIdInitialDir),
            Add(L"BUTTON", u"...", WS_TABSTOP, 704, 106, 28, 22, kDbIdPickInitialDir),
        };
        ShowPage(0);

        Add(L"BUTTON", u"Refresh", WS_TABSTOP, 8, 548, 90, 28, kDbIdRefresh);
        Add(L"BUTTON", u"Save as...", WS_TABSTOP, 104, 548, 90, 28, kDbIdSaveAs);
        Add(L"BUTTON", u"Export to CAD", WS_TABSTOP, 200, 548, 110, 28, kDbIdExportToCAD);
        // The width is 861 - 98 - 324 = 439, so the text runs from 318 to 757 and ends 6 pixels
        // before the Close button at 763.
        Add(L"STATIC", u"", SS_LEFT | SS_NOPREFIX, 318, 544, kDbClientW - 98 - 324, 36, kDbIdReading);
        Add(L"BUTTON", u"Close", WS_TABSTOP, kDbClientW - 98, 548, 90, 28, kDbIdClose);

        std::vector<std::u16string> names;
        try {
            // When the machines cannot be listed, the box stays empty and the window still opens,
            // since files can be viewed without them.
            PPGetPostprocessorList(names);
        } catch (...) {
            names.clear();
        }
        for (const std::u16string& name : names)
            SendMessageW(machines, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(ksW(name)));
        // This raises no CBN_SELCHANGE either, so ChooseMachine does not run and the
        // postprocessor's current row is not moved. On an empty list nothing gets selected.
        SendMessageW(machines, CB_SETCURSEL, 0, 0);
    }

    // Serves both the first display and a click on a tab. Setting the tab by message sends no
    // TCN_SELCHANGE, so it does not call itself again.
    void ShowPage(int page)
    {
        TabCtrl_SetCurSel(Item(kDbIdPages), page);
        for (const HWND control : browserPage) {
            ShowWindow(control, page == 0 ? SW_SHOW : SW_HIDE);
            // Raises the control above the tab control, which covers the same area and would
            // otherwise paint over it.
            SetWindowPos(control, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        }
        for (const HWND control : settingsPage) {
            ShowWindow(control, page == 1 ? SW_SHOW : SW_HIDE);
            SetWindowPos(control, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        }
    }

    // The machines, the initial folder, the preview window with its drawing and property window.
    void FormCreate()
    {
        // The order matters: the tree needs its control, the engine windows need their panels, and
        // the core needs the handles CreateCADWnd makes. A selection change in the tree may
        // already call FillFiles on the way, which uses no more than the list and the tree.
        CreateControls();
        folders.Attach(Item(kDbIdFolders));
        const std::u16string initial = DbInitialDir();
        SetWindowTextW(Item(kDbIdInitialDir), ksW(initial));
        // A stored folder that can no longer be selected, for instance on a removed drive, falls
        // back to C:\.
        if (!folders.SelectPath(initial)) folders.SelectPath(std::u16string(kDbDefaultDir));
        CreateCADWnd();
        zvPropPutStr(hZvDrw, CAD_PROP_DRW_FILENAME, reinterpret_cast<const ZVCHAR*>(u"Noname.zvd"));
        const HWND inspector = Item(kDbIdInspector);
        hZvProp = zvCreateProps(inspector);
        // Ties the property window to the preview; FormDestroy must undo this before deleting it.
        zvWndSetProps(hZvWnd, hZvProp);
        RECT client{};
        GetClientRect(inspector, &client);
        zvPropsResize(hZvProp, 0, 0, client.right, client.bottom);
        core.emplace(hZvDrw, hZvWnd);
        core->AskSaveChanges = [](ZVHANDLE drawing) {
            TKsMainForm* const main = ksMainForm();
            // Without a main form there is no one to ask, and the answer is true.
            return main ? main->AskSaveChanges(drawing) : true;
        };
        FillFiles();
    }

    // The window comes first because the template is loaded into the new drawing with that window
    // given. The drawing's first block is then the one kept in hBlock.
    void CreateCADWnd()
    {
        const HWND panel = Item(kDbIdPreview);
        hZvWnd = zvCreateWindow(panel, kDbPreviewStyle);
        zvPropPutBool(hZvWnd, CAD_PROP_WND_COORDS, 0);
        RECT client{};
        GetClientRect(panel, &client);
        zvWndResize(hZvWnd, 0, 0, client.right, client.bottom);
        hZvDrw = zvCreateDrawing();
        zvDrwLoad(hZvDrw, cuStrToWChar(ksTemplateFileName()).get(), hZvWnd);
        hBlock = zvDrwGetFirstObject(hZvDrw, CAD_OBJ_BLOCK);
        zvBlockUpdate(hBlock, 1, 0);
    }

    // The files (not the folders) of the selected folder.
    void FillFiles()
    {
        const HWND files = Item(kDbIdFiles);
        // Clearing before the folder test leaves an empty list, not the previous folder's files,
        // when no folder is selected.
        SendMessageW(files, LB_RESETCONTENT, 0, 0);
        const std::u16string folder = folders.SelectedPath();
        if (folder.empty()) return;
        for (const KsDirEntry& entry : ksFolderEntries(folder))
            if (!(entry.attributes & kKsAttrDirectory))
                SendMessageW(files, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(ksW(entry.name)));
    }

    std::u16string SelectedFile() const
    {
        const HWND files = Item(kDbIdFiles);
        const auto index = SendMessageW(files, LB_GETCURSEL, 0, 0);
        const std::u16string folder = folders.SelectedPath();
        // LB_GETCURSEL gives -1 when nothing is selected; an empty path tells the caller to do
        // nothing.
        if (index < 0 || folder.empty()) return {};
        // One more than the text length, for the terminating null that LB_GETTEXT writes.
        std::wstring name(static_cast<size_t>(SendMessageW(files, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0)) + 1,
                          L'\0');
        SendMessageW(files, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(name.data()));
        std::u16string full = folder;
        if (full.back() != u'\\') full += u'\\';
        // Going through c_str drops the terminating null, which the string's own length includes.
        return full + ksU(name.c_str());
    }

    TDbReaderSettings ReaderSettings() const
    {
        TDbReaderSettings settings;
        const auto arcType = static_cast<int32_t>(SendMessageW(Item(kDbIdArcType), CB_GETCURSEL, 0, 0));
        // With no selection the index is -1, and the default arc type of the settings is kept.
        if (arcType >= 0) settings.arcType = arcType;
        settings.decimalSeparator = ksWindowText(Item(kDbIdDecimalSeparator));
        settings.incremental = SendMessageW(Item(kDbIdIncremental), BM_GETCHECK, 0, 0) == BST_CHECKED;
        settings.talmoDin = SendMessageW(Item(kDbIdTalmoDin), BM_GETCHECK, 0, 0) == BST_CHECKED;
        // The flags go along with the values, so the core is told which boxes the user set and
        // which just show an earlier reading.
        settings.arcTypeChosen = arcTypeChosen;
        settings.talmoDinChosen = talmoDinChosen;
        settings.incrementalChosen = incrementalChosen;
        return settings;
    }

    // The controls show how the program was read: the machine's or the program's choice.
    void ShowReaderSettings(const TDbReaderSettings& settings) const
    {
        // None of these messages raises CBN_SELCHANGE or BN_CLICKED, so showing a reading does not
        // set the chosen flags.
        SendMessageW(Item(kDbIdArcType), CB_SETCURSEL, static_cast<WPARAM>(settings.arcType), 0);
        SetWindowTextW(Item(kDbIdDecimalSeparator), ksW(settings.decimalSeparator));
        SendMessageW(Item(kDbIdIncremental), BM_SETCHECK, settings.incremental ? BST_CHECKED : BST_UNCHECKED, 0);
        SendMessageW(Item(kDbIdTalmoDin), BM_SETCHECK, settings.talmoDin ? BST_CHECKED : BST_UNCHECKED, 0);
    }

    void ShowBox(std::u16string_view text, uint32_t icon) const
    {
        ksMessageBox(reinterpret_cast<KsWindowRef>(window), text, ksWindowText(window), kKsMbOk | icon);
    }

    void FileListBox1Change()
    {
        const std::u16string file = SelectedFile();
        if (file.empty()) return;
        SetWindowTextW(Item(kDbIdText), L"");
        // Taken before the load, because the flags below compare what was asked for with what was
        // used.
        const TDbReaderSettings asSet = ReaderSettings();
        const bool loaded = core->LoadFile(file, asSet);
        // The text is shown even when the load failed, so the user can look at the file the error
        // is about.
        SetWindowTextW(Item(kDbIdText), ksW(ksTextWithCrLf(ksReadNcText(file))));
        // Taken from the core after each load, as the block held before may no longer be the
        // drawing's.
        hBlock = core->Block();
        const bool program = dbFileKind(file) == TDbFileKind::NcProgram;
        if (program) {
            // A box the program set otherwise no longer shows the user's choice.
            const TDbReaderSettings& used = core->Reading().settings;
            // If the user ticked Talmo din but the program was read without it, the box is
            // unticked below and the flag drops, so the next file is not held to that choice. If
            // both agree, the flag stays. The arc type's flag is not touched here.
            talmoDinChosen = talmoDinChosen && used.talmoDin == asSet.talmoDin;
            incrementalChosen = incrementalChosen && used.incremental == asSet.incremental;
            ShowReaderSettings(used);
        }
        // Drawings have no reading to explain, so an earlier program's explanation is cleared.
        SetWindowTextW(Item(kDbIdReading), program ? ksW(core->Reading().source) : L"");
        // The error and the line report are independent; when both exist, the error is shown
        // first.
        if (!loaded) ShowBox(core->ErrorText(), kKsMbIconError);
        if (!core->Report().empty()) ShowBox(camNcReportText(core->Report()), kKsMbIconInformation);
    }

    void ExportToCAD()
    {
        // The target is the current document's drawing and window. Success hides the browser; a
        // false answer without an error text leaves it open with no message.
        if (core->ExportToCAD(CADDocument::hZvDrw, CADDocument::hZvWnd)) {
            FormClose();
            return;
        }
        if (!core->ErrorText().empty()) ShowBox(core->ErrorText(), kKsMbIconError);
    }

    void PickInitialDir()
    {
        TFmFolderData data{DbInitialDir()};
        // Leaving the picker without a choice changes neither the setting nor the tree.
        if (!fmShowFolderPicker(data)) return;
        if (AppIni) AppIni->WriteString(kDbSection, kDbInitialDirKey, data.folder);
        SetWindowTextW(Item(kDbIdInitialDir), ksW(data.folder));
        if (folders.SelectPath(data.folder)) FillFiles();
    }

    void Refresh()
    {
        const HWND tree = Item(kDbIdFolders);
        const auto selected = reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_CARET, 0));
        // The tree branch is renewed before the list, because FillFiles takes its folder from the
        // tree's selection.
        if (selected) folders.Refresh(selected);
        FillFiles();
    }

    void ChooseMachine()
    {
        const HWND machines = Item(kDbIdMachines);
        const auto index = SendMessageW(machines, CB_GETCURSEL, 0, 0);
        if (index < 0) return;
        std::wstring name(static_cast<size_t>(SendMessageW(machines, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0)) + 1,
                          L'\0');
        SendMessageW(machines, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(name.data()));
        try {
            // Moves the postprocessor's current row to the machine named. The file already on show
            // is not read again; that happens when a file is next chosen in the list.
            ppLocate(ksU(name.c_str()));
        } catch (...) {
            ShowBox(fmErrorText(), kKsMbIconError);
        }
    }

    void OnCommand(int id, int code)
    {
        switch (id) {
        case kDbIdFiles:
            // WM_COMMAND also brings focus and other notices from the same controls, so lists and
            // check boxes are tested for the one code that marks a user's change.
            if (code == LBN_SELCHANGE) FileListBox1Change();
            break;
        case kDbIdMachines:
            if (code == CBN_SELCHANGE) ChooseMachine();
            break;
        case kDbIdArcType:
            // Once set, this flag stays set for the life of the window, hiding included.
            if (code == CBN_SELCHANGE) arcTypeChosen = true;
            break;
        case kDbIdTalmoDin:
            if (code == BN_CLICKED) talmoDinChosen = true;
            break;
        case kDbIdIncremental:
            if (code == BN_CLICKED) incrementalChosen = true;
            break;
        case kDbIdShowSettings:
            fmShowMachinesPage(fpSettings);
            break;
        case kDbIdPickInitialDir:
            PickInitialDir();
            break;
        case kDbIdRefresh:
            Refresh();
            break;
        case kDbIdSaveAs:
            zvDrwSave(hZvDrw, reinterpret_cast<const ZVCHAR*>(u"<Dialog>"), 1, reinterpret_cast<uintptr_t>(window));
            break;
        case kDbIdExportToCAD:
            ExportToCAD();
            break;
        case kDbIdClose:
            FormClose();
            break;
        default:
            break;
        }
    }

    LRESULT OnNotify(const NMHDR& header)
    {
        if (header.idFrom == kDbIdFolders) {
            // The tree helper handles the notice first, so FillFiles finds the tree up to date
            // when it asks for the selected path.
            folders.OnNotify(header);
            if (header.code == TVN_SELCHANGEDW) FillFiles();
        } else if (header.idFrom == kDbIdPages && header.code == TCN_SELCHANGE) {
            ShowPage(TabCtrl_GetCurSel(Item(kDbIdPages)));
        }
        // Zero lets the controls go on with their default action; the tree, for example, would
        // refuse to expand a node on a nonzero answer.
        return 0;
    }

    // Hidden, not destroyed; the current document's window takes the keyboard.
    void FormClose()
    {
        // The engine window is told of the closing but not deleted, so the next Show finds the
        // folder, the settings and the preview as they were.
        if (hZvWnd > 0) zvWndOnClose(hZvWnd);
        ShowWindow(window, SW_HIDE);
        if (CADDocument::hZvWnd > 0) {
            const ZVHANDLE handle = zvPropGetHandle(CADDocument::hZvWnd, CAD_PROP_WND_HWND);
            const auto view = reinterpret_cast<HWND>(static_cast<uintptr_t>(handle));
            // The handle comes from the engine as a number and its window may be gone, so it is
            // checked before it gets the focus.
            if (view && IsWindow(view)) SetFocus(view);
        }
    }

    void FormDestroy()
    {
        // The core goes first because it works on the handles deleted below. The property window
        // is detached before it is deleted, and the preview window goes before the drawing it
        // shows.
        core.reset();
        if (hZvProp > 0) {
            zvWndSetProps(hZvWnd, 0);
            zvDeleteProps(hZvProp);
        }
        if (hZvWnd >= 1) zvDeleteWindow(hZvWnd);
        if (hZvDrw > 0) zvDeleteDrawing(hZvDrw);
        // Zeroed handles make a second run of this method delete nothing.
        hZvProp = hZvWnd = hZvDrw = hBlock = 0;
    }

    HWND owner;
    HWND window = nullptr;
    ZVHANDLE hZvWnd = 0;
    ZVHANDLE hZvDrw = 0;
    ZVHANDLE hBlock = 0;
    ZVHANDLE hZvProp = 0;
    // Empty until FormCreate has made the drawing and the preview, and empty again after
    // FormDestroy.
    std::optional<TDrawingBrowserCore> core;
    // The user picked an arc type (the list's own change, not one shown after a reading).
    bool arcTypeChosen = false, talmoDinChosen = false, incrementalChosen = false;
    KsFolderTree folders;
    std::vector<HWND> browserPage;
    std::vector<HWND> settingsPage;
    // The controls use this font without owning it, so it must outlive them. As a member it does:
    // the destructor's body destroys the window before the members are released.
    KsGdiObject font{ksMakeFont(L"Tahoma", 13, false)};
};

std::unique_ptr<DrawingBrowserWindow> frmDrawingBrowser;

} // namespace

KsWindowRef dbCreateBrowserWindow(KsWindowRef owner)
{
    // A later call returns the existing window and ignores its owner argument. After a failed
    // creation the object is dropped, so the next call tries afresh.
    if (!frmDrawingBrowser) {
        frmDrawingBrowser = std::make_unique<DrawingBrowserWindow>(reinterpret_cast<HWND>(owner));
        if (!frmDrawingBrowser->Create()) {
            frmDrawingBrowser.reset();
            return 0;
        }
    }
    return reinterpret_cast<KsWindowRef>(frmDrawingBrowser->Handle());
}

void dbShowBrowserWindow()
{
    // Does nothing until dbCreateBrowserWindow has succeeded.
    if (frmDrawingBrowser) frmDrawingBrowser->Show();
}

void dbDestroyBrowserWindow()
{
    // The destructor destroys the window and, through WM_DESTROY, the engine objects; a repeated
    // call finds nothing to do.
    frmDrawingBrowser.reset();
}
