// The zip utility's window over TfrmZip: the pages "Zip" (folder tree, file list, source list,
// actions and buttons), "Optionen" and "Bericht", the status line with its gauge and "Beenden".
// Items are dragged from the file list onto the source list; an action runs in the window's own
// thread and lets the messages through between blocks, so "Abbruch" and the refused close reach it.
#include "app/shell/ks_zip_form.h"

#include "app/shell/ks_texts.h"
#include "app/shell/app_settings.h"
#include "app/shell/win32/ks_folder_tree_win32.h"
#include "app/shell/win32/ks_zip_ids.h"

#include <commctrl.h>
#include <windowsx.h>

#include <memory>

namespace {

constexpr int kZipOuterW = 745;
constexpr int kZipOuterH = 655;
constexpr int kZipLevelMax = 9;
constexpr std::u16string_view kZipCaption = u"Kelvaro [Zip]";
constexpr const wchar_t* kZipActions[] = {L"Zip", L"Unzip", L"Zip --> Sfx", L"Sfx --> Zip", L"Suchen"};
constexpr const wchar_t* kZipOverwriteModes[] = {L"Ersetzen", L"Fragen", L"Alte Dateien ersetzen",
                                                 L"Neue Dateien ersetzen", L"Nie"};
constexpr const wchar_t* kZipPages[] = {L"Zip", L"Optionen", L"Bericht"};

std::wstring ZipWide(std::u16string_view text) { return {text.begin(), text.end()}; }

std::u16string ZipFolderOf(const std::u16string& file)
{
    const size_t slash = file.find_last_of(u"\\/");
    return slash == std::u16string::npos ? std::u16string() : file.substr(0, slash);
}

class ZipWindow {
public:
    explicit ZipWindow(HWND ownerWindow)
        : owner(ownerWindow), form(SettingsFileName(), ZipFolderOf(ksProgramFileName()))
    {
    }
    ~ZipWindow()
    {
        if (window && IsWindow(window))
            DestroyWindow(window);
    }
    ZipWindow(const ZipWindow&) = delete;
    ZipWindow& operator=(const ZipWindow&) = delete;

    HWND Create()
    {
        INITCOMMONCONTROLSEX controls{sizeof controls, ICC_LISTVIEW_CLASSES | ICC_TREEVIEW_CLASSES |
                                                           ICC_TAB_CLASSES | ICC_PROGRESS_CLASS | ICC_UPDOWN_CLASS};
        InitCommonControlsEx(&controls);
        if (!ksRegisterClass(kKsClassZip, &ksFormProc<ZipWindow>, GetSysColorBrush(COLOR_BTNFACE)))
            return nullptr;
        // Not clipping its children: a group box paints only its frame and leaves the inside to the window.
        const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
        window = CreateWindowExW(WS_EX_TOPMOST, kKsClassZip, L"Zip-Utility", style, CW_USEDEFAULT, CW_USEDEFAULT,
                                 kZipOuterW, kZipOuterH, owner, nullptr, GetModuleHandleW(nullptr), this);
        if (window)
            ksAddModelessWindow(window);
        return window;
    }

    // FormShow: the fixed caption, centred on the screen.
    void Show()
    {
        SetWindowTextW(window, ZipWide(kZipCaption).c_str());
        ksCentreWindow(window);
        ShowWindow(window, SW_SHOWNORMAL);
        SetForegroundWindow(window);
    }

    HWND Handle() const { return window; }

private:
    friend LRESULT ksFormProcBody<ZipWindow>(HWND, UINT, WPARAM, LPARAM);

    LRESULT Handle(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
    {
        switch (message) {
        case WM_CREATE:
            window = hwnd;
            OnCreate();
            return 0;
        case WM_COMMAND:
            OnCommand(LOWORD(wParam), HIWORD(wParam));
            return 0;
        case WM_NOTIFY:
            OnNotify(*reinterpret_cast<const NMHDR*>(lParam));
            return 0;
        case WM_VSCROLL:
            if (reinterpret_cast<HWND>(lParam) == Item(kKsIdZipLevel))
                ShowLevel();
            return 0;
        case WM_LBUTTONUP:
            if (dragging)
                EndDrag({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
            return 0;
        case WM_CAPTURECHANGED:
            dragging = false;
            return 0;
        case WM_CLOSE:
            OnClose();
            return 0;
        case WM_DESTROY:
            // With the main window, which owns it.
            ksRemoveModelessWindow(hwnd);
            window = nullptr;
            return 0;
        default:
            return DefWindowProcW(hwnd, message, wParam, lParam);
        }
    }

    HWND Item(int id) const { return GetDlgItem(window, id); }

    HWND Add(const wchar_t* className, const wchar_t* text, DWORD style, RECT at, int id, DWORD exStyle = 0)
    {
        const HWND control = CreateWindowExW(exStyle, className, text, WS_CHILD | style, at.left, at.top,
                                             at.right - at.left, at.bottom - at.top, window,
                                             reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                             GetModuleHandleW(nullptr), nullptr);
        if (control)
            SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font.Font()), FALSE);
        return control;
    }

    // A control of one page: shown only while its page is.
    HWND AddPage(int page, const wchar_t* className, const wchar_t* text, DWORD style, RECT at, int id = 0,
                 DWORD exStyle = 0)
    {
        const HWND control = Add(className, text, style | (page == 0 ? WS_VISIBLE : 0), at, id, exStyle);
        pageControls[page].push_back(control);
        return control;
    }

    static RECT Box(int x, int y, int w, int h) { return {x, y, x + w, y + h}; }

    void OnCreate()
    {
        RECT client{};
        GetClientRect(window, &client);
        const int w = client.right;
        const int h = client.bottom;
        const int pageBottom = h - 44;
        // Only the strip of page tabs: the pages' controls stand on the window's own face.
        const HWND pages = Add(WC_TABCONTROLW, L"", WS_VISIBLE | WS_CLIPSIBLINGS | WS_TABSTOP, Box(6, 6, w - 12, 26),
                               kKsIdZipPages);
        for (int i = 0; i < 3; ++i) {
            TCITEMW item{};
            item.mask = TCIF_TEXT;
            item.pszText = const_cast<wchar_t*>(kZipPages[i]);
            TabCtrl_InsertItem(pages, i, &item);
        }
        const int top = 40;
        const int bottom = pageBottom - 12;
        CreateZipPage(w, top, bottom);
        CreateOptionsPage(top);
        AddPage(2, L"EDIT", L"", WS_VSCROLL | WS_HSCROLL | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL | ES_AUTOHSCROLL,
                Box(16, top, w - 32, bottom - top), kKsIdZipReport, WS_EX_CLIENTEDGE);
        SendMessageW(Item(kKsIdZipReport), EM_SETLIMITTEXT, 0, 0);

        Add(L"STATIC", L"", WS_VISIBLE | SS_SUNKEN | SS_LEFTNOWORDWRAP | SS_CENTERIMAGE,
            Box(6, pageBottom + 6, w - 330, 30), kKsIdZipStatus);
        Add(PROGRESS_CLASSW, L"", 0, Box(w - 318, pageBottom + 10, 200, 22), kKsIdZipGauge);
        Add(L"BUTTON", L"Beenden", WS_VISIBLE | WS_TABSTOP, Box(w - 102, pageBottom + 6, 96, 30), kKsIdZipClose);

        // FormCreate: the options of the settings file.
        form.LoadOptions();
        ShowOptions();
        Sync();
    }

    void CreateZipPage(int w, int top, int bottom)
    {
        const int left = 16;
        const int shellW = 268;
        const int treeH = (bottom - top) * 9 / 20;
        const HWND tree = AddPage(0, WC_TREEVIEWW, L"",
                                  WS_TABSTOP | TVS_HASLINES | TVS_LINESATROOT | TVS_HASBUTTONS | TVS_SHOWSELALWAYS,
                                  Box(left, top, shellW, treeH), kKsIdZipTree, WS_EX_CLIENTEDGE);
        const HWND files = AddPage(0, WC_LISTVIEWW, L"", WS_TABSTOP | LVS_REPORT | LVS_SHOWSELALWAYS,
                                   Box(left, top + treeH + 6, shellW, bottom - top - treeH - 6), kKsIdZipFiles,
                                   WS_EX_CLIENTEDGE);
        ListView_SetExtendedListViewStyle(files, LVS_EX_FULLROWSELECT);
        LVCOLUMNW column{};
        column.mask = LVCF_TEXT | LVCF_WIDTH;
        column.pszText = const_cast<wchar_t*>(L"Name");
        column.cx = shellW - 24;
        ListView_InsertColumn(files, 0, &column);
        folders.Attach(tree);

        const int x = left + shellW + 12;
        const int sw = w - 16 - x;
        AddPage(0, L"STATIC", L"Source", 0, Box(x, top, 200, 18), kKsIdZipSourceLabel);
        AddPage(0, L"STATIC", L"0", SS_RIGHT, Box(x + sw - 90, top, 40, 18), kKsIdZipSourceCount);
        AddPage(0, L"STATIC", L"File/s", 0, Box(x + sw - 44, top, 44, 18), kKsIdZipSourceUnit);
        AddPage(0, L"LISTBOX", L"", WS_TABSTOP | WS_VSCROLL | WS_HSCROLL | LBS_EXTENDEDSEL | LBS_NOINTEGRALHEIGHT,
                Box(x, top + 22, sw, bottom - top - 170), kKsIdZipSource, WS_EX_CLIENTEDGE);
        const int groupY = bottom - 140;
        AddPage(0, L"BUTTON", L"Aktion", BS_GROUPBOX, Box(x, groupY, sw, 96), kKsIdZipActionGroup);
        for (int i = 0; i < 5; ++i) {
            const DWORD first = i == 0 ? WS_GROUP | WS_TABSTOP : 0;
            AddPage(0, L"BUTTON", kZipActions[i], BS_AUTORADIOBUTTON | first,
                    Box(x + 14 + (i / 3) * (sw / 2), groupY + 22 + (i % 3) * 22, sw / 2 - 24, 20),
                    kKsIdZipActionFirst + i);
        }
        CheckRadioButton(window, kKsIdZipActionFirst, kKsIdZipActionFirst + 4, kKsIdZipActionFirst);
        const int buttonsY = bottom - 32;
        const int bw = (sw - 18) / 4;
        const std::pair<const wchar_t*, int> buttons[] = {{L"Löschen", kKsIdZipDelete},
                                                          {L"Alle löschen", kKsIdZipClear},
                                                          {L"Start", kKsIdZipStart},
                                                          {L"Abbruch", kKsIdZipCancel}};
        for (int i = 0; i < 4; ++i)
            AddPage(0, L"BUTTON", buttons[i].first, WS_TABSTOP, Box(x + i * (bw + 6), buttonsY, bw, 30),
                    buttons[i].second);
        // Opens where the program lives.
        folders.SelectPath(ZipFolderOf(ksProgramFileName()));
    }

    void CreateOptionsPage(int top)
    {
        const int left = 16;
        AddPage(1, L"BUTTON", L"Gemeinsame Optionen", BS_GROUPBOX, Box(left, top, 340, 56));
        AddPage(1, L"BUTTON", L"Quelldateien löschen", BS_AUTOCHECKBOX | WS_TABSTOP, Box(left + 14, top + 24, 300, 20),
                kKsIdZipDeleteSources);
        const int zipY = top + 68;
        AddPage(1, L"BUTTON", L"Zip Optionen", BS_GROUPBOX, Box(left, zipY, 340, 90));
        AddPage(1, L"BUTTON", L"Relative Verzeichnisse  speichern", BS_AUTOCHECKBOX | WS_TABSTOP,
                Box(left + 14, zipY + 24, 300, 20), kKsIdZipSaveRelative);
        AddPage(1, L"STATIC", L"Komprimierungsgrad", 0, Box(left + 14, zipY + 56, 150, 20));
        AddPage(1, L"EDIT", L"9", WS_DISABLED | ES_RIGHT, Box(left + 170, zipY + 54, 40, 22), kKsIdZipLevelText,
                WS_EX_CLIENTEDGE);
        const HWND level = AddPage(1, UPDOWN_CLASSW, L"", UDS_ALIGNRIGHT | UDS_ARROWKEYS | UDS_SETBUDDYINT,
                                   Box(left + 210, zipY + 54, 18, 22), kKsIdZipLevel);
        SendMessageW(level, UDM_SETBUDDY, reinterpret_cast<WPARAM>(Item(kKsIdZipLevelText)), 0);
        SendMessageW(level, UDM_SETRANGE32, 0, kZipLevelMax);

        const int unzipY = zipY + 102;
        AddPage(1, L"BUTTON", L"Unzip Optionen", BS_GROUPBOX, Box(left, unzipY, 340, 260));
        AddPage(1, L"BUTTON", L"Relative Verzeichnisse wiederherstellen", BS_AUTOCHECKBOX | WS_TABSTOP,
                Box(left + 14, unzipY + 24, 310, 20), kKsIdZipCreateRelative);
        AddPage(1, L"BUTTON", L"Schreibgeschützte Dateien überschreiben", BS_AUTOCHECKBOX | WS_TABSTOP,
                Box(left + 14, unzipY + 48, 310, 20), kKsIdZipOverwriteReadonly);
        AddPage(1, L"BUTTON", L"MSDOS 8:3 FileFormat", BS_AUTOCHECKBOX | WS_TABSTOP, Box(left + 14, unzipY + 72, 310, 20),
                kKsIdZip83Format);
        const int destY = unzipY + 102;
        AddPage(1, L"BUTTON", L"Bestehende Zieldatei", BS_GROUPBOX, Box(left + 14, destY, 310, 146));
        for (int i = 0; i < 5; ++i)
            AddPage(1, L"BUTTON", kZipOverwriteModes[i], BS_AUTORADIOBUTTON | (i == 0 ? WS_GROUP | WS_TABSTOP : 0),
                    Box(left + 28, destY + 22 + i * 24, 280, 20), kKsIdZipOverwriteFirst + i);
        AddPage(1, L"BUTTON", L"Speichern", WS_TABSTOP, Box(left, unzipY + 274, 110, 30), kKsIdZipSaveOptions);
    }

    // The options into the controls, and back.
    void ShowOptions()
    {
        const TZipFormOptions& o = form.options;
        const std::pair<int, bool> checks[] = {{kKsIdZipDeleteSources, o.DeleteSourceFiles},
                                               {kKsIdZipSaveRelative, o.ZipSaveRelativePath},
                                               {kKsIdZipCreateRelative, o.UnZipCreateRelativePath},
                                               {kKsIdZipOverwriteReadonly, o.UnZipOverwriteReadonly},
                                               {kKsIdZip83Format, o.MSDOS83FileFormat}};
        for (const auto& [id, on] : checks)
            Button_SetCheck(Item(id), on ? BST_CHECKED : BST_UNCHECKED);
        SendMessageW(Item(kKsIdZipLevel), UDM_SETPOS32, 0, o.ZipCompressLevel);
        ShowLevel();
        CheckRadioButton(window, kKsIdZipOverwriteFirst, kKsIdZipOverwriteFirst + 4,
                         kKsIdZipOverwriteFirst + o.UnZipOverwriteDestination);
    }

    void ReadOptions()
    {
        TZipFormOptions& o = form.options;
        const auto on = [&](int id) { return Button_GetCheck(Item(id)) == BST_CHECKED; };
        o.DeleteSourceFiles = on(kKsIdZipDeleteSources);
        o.ZipSaveRelativePath = on(kKsIdZipSaveRelative);
        o.UnZipCreateRelativePath = on(kKsIdZipCreateRelative);
        o.UnZipOverwriteReadonly = on(kKsIdZipOverwriteReadonly);
        o.MSDOS83FileFormat = on(kKsIdZip83Format);
        o.ZipCompressLevel = static_cast<int32_t>(SendMessageW(Item(kKsIdZipLevel), UDM_GETPOS32, 0, 0));
        for (int i = 0; i < 5; ++i)
            if (on(kKsIdZipOverwriteFirst + i))
                o.UnZipOverwriteDestination = i;
    }

    void ShowLevel()
    {
        const auto level = static_cast<int>(SendMessageW(Item(kKsIdZipLevel), UDM_GETPOS32, 0, 0));
        SetWindowTextW(Item(kKsIdZipLevelText), std::to_wstring(level).c_str());
    }

    // What the form holds, onto the window: the source list and its count, the status line, the
    // gauge, the report and the busy state.
    void Sync()
    {
        const HWND source = Item(kKsIdZipSource);
        if (shownList != form.list) {
            SendMessageW(source, LB_RESETCONTENT, 0, 0);
            for (const std::u16string& entry : form.list)
                SendMessageW(source, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(ksW(entry)));
            shownList = form.list;
        }
        SetText(kKsIdZipSourceCount, std::to_wstring(form.list.size()));
        SetText(kKsIdZipSourceLabel, ZipWide(form.sourceLabel));
        SetText(kKsIdZipStatus, ZipWide(form.status));
        const HWND gauge = Item(kKsIdZipGauge);
        // The status line gives the gauge its room only while it shows.
        RECT statusBox{};
        GetWindowRect(Item(kKsIdZipStatus), &statusBox);
        RECT client{};
        GetClientRect(window, &client);
        const int lineW = client.right - (form.gaugeVisible ? 330 : 114);
        if (statusBox.right - statusBox.left != lineW)
            SetWindowPos(Item(kKsIdZipStatus), nullptr, 0, 0, lineW, statusBox.bottom - statusBox.top,
                         SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        SendMessageW(gauge, PBM_SETRANGE32, 0, form.gaugeMax);
        SendMessageW(gauge, PBM_SETPOS, static_cast<WPARAM>(form.gaugePos), 0);
        ShowWindow(gauge, form.gaugeVisible ? SW_SHOWNA : SW_HIDE);
        if (shownReport != form.report.size()) {
            std::wstring text;
            for (const std::u16string& line : form.report)
                text += ZipWide(line) + L"\r\n";
            SetWindowTextW(Item(kKsIdZipReport), text.c_str());
            shownReport = form.report.size();
        }
        // SetBusy and SetIdle: "Löschen", "Start", the actions and the shell list against "Abbruch".
        for (const int id : {kKsIdZipDelete, kKsIdZipStart, kKsIdZipActionGroup, kKsIdZipFiles})
            EnableWindow(Item(id), !form.busy);
        for (int i = 0; i < 5; ++i)
            EnableWindow(Item(kKsIdZipActionFirst + i), !form.busy);
        ShowWindow(Item(kKsIdZipCancel), form.busy && CurrentPage() == 0 ? SW_SHOWNA : SW_HIDE);
    }

    void SetText(int id, const std::wstring& text)
    {
        const HWND control = Item(id);
        if (ksWindowText(control) != std::u16string(text.begin(), text.end()))
            SetWindowTextW(control, text.c_str());
    }

    int CurrentPage() const { return static_cast<int>(SendMessageW(Item(kKsIdZipPages), TCM_GETCURSEL, 0, 0)); }

    void ShowPage(int page)
    {
        for (int i = 0; i < 3; ++i)
            for (const HWND control : pageControls[i])
                ShowWindow(control, i == page ? SW_SHOW : SW_HIDE);
        Sync();
    }

    // While an action runs: the window shows how far it is, and the messages that came in the
    // meantime are handled (Abbruch, a close, painting).
    void Pump()
    {
        Sync();
        if (!ksPumpMessages())
            form.Cancel();
    }

    void OnCommand(int id, int code)
    {
        if (id >= kKsIdZipActionFirst && id < kKsIdZipActionFirst + 5) {
            if (code == BN_CLICKED && Button_GetCheck(Item(id)) == BST_CHECKED && id - kKsIdZipActionFirst != form.action)
                form.SetAction(id - kKsIdZipActionFirst);
        } else if (id == kKsIdZipDelete) {
            std::vector<int32_t> selected(static_cast<size_t>(
                std::max<LRESULT>(0, SendMessageW(Item(kKsIdZipSource), LB_GETSELCOUNT, 0, 0))));
            if (!selected.empty())
                SendMessageW(Item(kKsIdZipSource), LB_GETSELITEMS, selected.size(),
                             reinterpret_cast<LPARAM>(selected.data()));
            form.DeleteSelected(selected);
        } else if (id == kKsIdZipClear) {
            form.ClearList();
        } else if (id == kKsIdZipStart) {
            OnStart();
        } else if (id == kKsIdZipCancel) {
            form.Cancel();
        } else if (id == kKsIdZipSaveOptions) {
            ReadOptions();
            form.SaveOptions();
        } else if (id == kKsIdZipClose) {
            OnClose();
            return;
        } else {
            return;
        }
        Sync();
    }

    void OnStart()
    {
        if (form.busy)
            return;
        ReadOptions();
        form.onProgress = [this] { Pump(); };
        form.askOverwrite = [this](const std::u16string& file) {
            return ksMessageBox(reinterpret_cast<KsWindowRef>(window), ksTextWith(u"KS_ZIP_REPLACE_FILE", {file}), ksText(u"KS_ZIP_CAPTION"),
                                kKsMbYesNo | kKsMbIconQuestion) == kKsIdYes;
        };
        form.Start();
        form.onProgress = nullptr;
        ShowFiles(folders.SelectedPath());
    }

    // FormClose: refused while an action runs, otherwise the window is only hidden.
    void OnClose()
    {
        if (form.CanClose())
            ShowWindow(window, SW_HIDE);
        Sync();
    }

    void OnNotify(const NMHDR& header)
    {
        if (header.idFrom == kKsIdZipTree) {
            folders.OnNotify(header);
            if (header.code == TVN_SELCHANGEDW)
                ShowFiles(folders.SelectedPath());
        } else if (header.idFrom == kKsIdZipFiles) {
            if (header.code == LVN_BEGINDRAG && !form.busy) {
                dragging = true;
                SetCapture(window);
            } else if (header.code == NM_DBLCLK) {
                OpenSelectedFolder();
            }
        } else if (header.idFrom == kKsIdZipPages && header.code == TCN_SELCHANGE) {
            ShowPage(CurrentPage());
        }
    }

    // The shell list: the folder's entries, folders first.
    void ShowFiles(const std::u16string& folder)
    {
        const HWND files = Item(kKsIdZipFiles);
        ListView_DeleteAllItems(files);
        listedFolder = folder;
        listed.clear();
        if (folder.empty())
            return;
        for (const KsDirEntry& entry : ksFolderEntries(folder)) {
            std::wstring name = ZipWide(entry.name);
            LVITEMW item{};
            item.mask = LVIF_TEXT;
            item.iItem = static_cast<int>(listed.size());
            item.pszText = name.data();
            ListView_InsertItem(files, &item);
            listed.push_back(entry);
        }
    }

    std::u16string ListedPath(size_t index) const
    {
        const std::u16string& folder = listedFolder;
        return folder.back() == u'\\' ? folder + listed[index].name : folder + u"\\" + listed[index].name;
    }

    std::vector<std::u16string> SelectedFiles() const
    {
        std::vector<std::u16string> paths;
        const HWND files = Item(kKsIdZipFiles);
        for (int i = ListView_GetNextItem(files, -1, LVNI_SELECTED); i >= 0;
             i = ListView_GetNextItem(files, i, LVNI_SELECTED))
            if (static_cast<size_t>(i) < listed.size())
                paths.push_back(ListedPath(static_cast<size_t>(i)));
        return paths;
    }

    void OpenSelectedFolder()
    {
        const int i = ListView_GetNextItem(Item(kKsIdZipFiles), -1, LVNI_FOCUSED);
        if (i >= 0 && static_cast<size_t>(i) < listed.size() && (listed[static_cast<size_t>(i)].attributes & kKsAttrDirectory))
            folders.SelectPath(ListedPath(static_cast<size_t>(i)));
    }

    // The drag from the shell list ends over the source list: its selected items are dropped there.
    void EndDrag(POINT at)
    {
        dragging = false;
        ReleaseCapture();
        RECT target{};
        GetWindowRect(Item(kKsIdZipSource), &target);
        MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&target), 2);
        if (!PtInRect(&target, at))
            return;
        form.DropItems(SelectedFiles());
        Sync();
    }

    HWND owner;
    HWND window = nullptr;
    TfrmZip form;
    KsFolderTree folders;
    std::vector<HWND> pageControls[3];
    std::u16string listedFolder;
    std::vector<KsDirEntry> listed;
    std::vector<std::u16string> shownList;
    size_t shownReport = 0;
    bool dragging = false;
    KsGdiObject font{ksMakeFont(L"Tahoma", 13, false)};
};

std::unique_ptr<ZipWindow> frmZip;

} // namespace

KsWindowRef ksCreateZipWindow(KsWindowRef owner)
{
    if (!frmZip) {
        frmZip = std::make_unique<ZipWindow>(reinterpret_cast<HWND>(owner));
        if (!frmZip->Create()) {
            frmZip.reset();
            return 0;
        }
    }
    return reinterpret_cast<KsWindowRef>(frmZip->Handle());
}

void ksShowZipWindow()
{
    if (frmZip)
        frmZip->Show();
}

void ksDestroyZipWindow()
{
    frmZip.reset();
}
