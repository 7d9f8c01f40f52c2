// The script IDE window's editor tabs (one per unit of the project) and its file commands: the
// File menu and the tab control, forwarding to the IDE's tabs, which ask their questions through
// the answer seam.
#include "app/shell/win32/ks_ide_win32.h"

#include "app/shell/app_settings.h"
#include "app/shell/common_utils.h"
#include "app/shell/ks_scripter_main.h"
#include "app/shell/win32/ks_win32.h"
#include "platform/scripter/scerror.h"

#include <commctrl.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr int kKsIdeTabsHeight = 26;

struct TKsIdeFileItem {
    int id;
    const wchar_t* caption;  // null: a separator
};

constexpr TKsIdeFileItem kKsIdeFileItems[] = {
    {kKsIdeIdNewProject, L"New &Project"}, {kKsIdeIdNewUnit, L"New &Unit"},         {0, nullptr},
    {kKsIdeIdOpen, L"&Open Project..."},    {0, nullptr},                           {kKsIdeIdSaveUnit, L"&Save"},
    {kKsIdeIdSaveUnitAs, L"Save &As..."},   {kKsIdeIdSaveProjectAs, L"Save Pro&ject As..."}, {kKsIdeIdSave, L"Save A&ll"},
};

// The commands that start or continue a run.
bool KsIdeIsRunCommand(int id)
{
    return id == kKsIdeIdRun || id == kKsIdeIdStepInto || id == kKsIdeIdStepOver || id == kKsIdeIdStepOut || id == kKsIdeIdRunToCursor;
}

bool KsIdeNeedsNames(const TKsIdeProject& project)
{
    if (!project.IsOpen())
        return false;
    if (project.Untitled())
        return true;
    return std::any_of(project.Units().begin(), project.Units().end(), [](const TKsIdeUnit& u) { return u.Untitled(); });
}

void KsIdeMoveBreakpoints(TKsDebugSession& session, const std::u16string& from, const std::u16string& to)
{
    const std::u16string oldName = std::filesystem::path(from).filename().u16string();
    const std::u16string newName = std::filesystem::path(to).filename().u16string();
    if (ScSameText(oldName, newName))
        return;
    const auto marks = session.Breakpoints();  // a copy: toggling changes the set
    for (const auto& [unit, line] : marks)
        if (unit == ScLowerText(oldName)) {
            session.ToggleBreakpoint(oldName, line);
            session.ToggleBreakpoint(newName, line);
        }
}

}  // namespace

TKsIdeWindow::TKsIdeWindow() : tabs(project, editor.Buffer(), frmScripterMain().IDEScripter1.SourceText)
{
    // The project's engine object goes with the project: its session first.
    tabs.OnBeforeClose([this] { DropSession(); });
}

void TKsIdeWindow::CreateFileControls()
{
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_TAB_CLASSES};
    InitCommonControlsEx(&controls);
    const HWND tabControl = CreateWindowExW(0, WC_TABCONTROLW, L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | TCS_FOCUSNEVER, 0, 0, 10,
                                            kKsIdeTabsHeight, window, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kKsIdeIdTabs)),
                                            GetModuleHandleW(nullptr), nullptr);
    if (tabControl)
        SendMessageW(tabControl, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    const HMENU bar = CreateMenu();
    const HMENU file = CreatePopupMenu();
    if (!bar || !file)
        return;
    for (const TKsIdeFileItem& item : kKsIdeFileItems)
        AppendMenuW(file, item.caption ? MF_STRING : MF_SEPARATOR, static_cast<UINT_PTR>(item.id), item.caption);
    AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), L"&File");
    SetMenu(window, bar);
}

void TKsIdeWindow::LayoutEditor(int x, int y, int width, int height)
{
    const HWND tabControl = GetDlgItem(window, kKsIdeIdTabs);
    const int tabsHeight = tabControl && IsWindowVisible(tabControl) ? kKsIdeTabsHeight : 0;
    if (tabControl)
        MoveWindow(tabControl, x, y, width, kKsIdeTabsHeight, TRUE);
    if (editor.Window())
        MoveWindow(editor.Window(), x, y + tabsHeight, width, std::max(20, height - tabsHeight), TRUE);
}

void TKsIdeWindow::ShowTabs()
{
    const HWND tabControl = GetDlgItem(window, kKsIdeIdTabs);
    if (!tabControl)
        return;
    // A bound debugger shows one source: no tabs, no File menu.
    const bool shown = !Bound();
    if (Bound() && GetMenu(window)) {
        const HMENU bar = GetMenu(window);
        SetMenu(window, nullptr);
        DestroyMenu(bar);
    }
    if (shown != (IsWindowVisible(tabControl) != FALSE)) {
        ShowWindow(tabControl, shown ? SW_SHOW : SW_HIDE);
        Layout();
    }
    const std::vector<std::u16string> captions = Bound() ? std::vector<std::u16string>{} : tabs.Captions();
    auto count = static_cast<size_t>(SendMessageW(tabControl, TCM_GETITEMCOUNT, 0, 0));
    while (count > captions.size())
        SendMessageW(tabControl, TCM_DELETEITEM, --count, 0);
    for (size_t i = 0; i < captions.size(); ++i) {
        wchar_t now[MAX_PATH] = {};
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        item.pszText = now;
        item.cchTextMax = MAX_PATH;
        const bool have = i < count && SendMessageW(tabControl, TCM_GETITEMW, i, reinterpret_cast<LPARAM>(&item));
        if (have && captions[i] == ksU(now))
            continue;  // redrawn only where the caption changed
        std::wstring text(captions[i].begin(), captions[i].end());
        item.pszText = text.data();
        SendMessageW(tabControl, have ? TCM_SETITEMW : TCM_INSERTITEMW, i, reinterpret_cast<LPARAM>(&item));
    }
    if (tabs.Shown() < captions.size() && static_cast<size_t>(SendMessageW(tabControl, TCM_GETCURSEL, 0, 0)) != tabs.Shown())
        SendMessageW(tabControl, TCM_SETCURSEL, tabs.Shown(), 0);
}

void TKsIdeWindow::AfterUnitShown()
{
    const size_t shown = tabs.Shown();
    editor.SetReadOnly(shown >= project.Units().size() || project.Units()[shown].isForm);
    editor.Reshow();
    SendMessageW(GetDlgItem(window, kKsIdeIdUnits), LB_SETCURSEL, shown < project.Units().size() ? shown : static_cast<WPARAM>(-1), 0);
    // The current-line mark belongs to the unit the paused script stands in.
    const bool pausedHere = session && session->State() == TKsDebugState::Paused && shown != TKsIdeProject::npos &&
                            project.IndexOf(session->CurrentUnit()) == shown;
    editor.SetCurrentLine(pausedHere ? session->CurrentLine() - 1 : -1);
    ShowTabs();
    Recolour();
    ShowBreakpoints();
}

bool TKsIdeWindow::OnNotify(const NMHDR& header)
{
    if (header.idFrom != static_cast<UINT_PTR>(kKsIdeIdTabs) || header.code != TCN_SELCHANGE)
        return false;
    ShowUnit(static_cast<size_t>(SendMessageW(header.hwndFrom, TCM_GETCURSEL, 0, 0)));
    return true;
}

TKsDebugSession* TKsIdeWindow::EnsureSession()
{
    if (Bound() || !project.Engine() || (ownSession && sessionEngine == project.Engine()))
        return session;
    DropSession();
    ownSession = std::make_unique<TKsDebugSession>(project.Engine()->Scripter());
    sessionEngine = project.Engine();
    session = ownSession.get();
    session->SetPauseHost([this](TKsDebugSession& s) { PumpWhilePaused(s); });
    // A long run lets the window's messages through, so its Pause and Stop can be clicked.
    session->SetPollHost([this] {
        // The program ends: the script with it; the loop outside sees the quit again.
        if (!ksPumpMessages() && session)
            session->Stop();
    });
    return session;
}

void TKsIdeWindow::DropSession()
{
    if (ownSession && session == ownSession.get())
        session = nullptr;
    ownSession.reset();
    sessionEngine = nullptr;
}

bool TKsIdeWindow::OnFileCommand(int id)
{
    const bool idle = !session || session->State() == TKsDebugState::Idle;
    bool consumed = true;
    std::vector<std::u16string> before;
    for (const TKsIdeUnit& u : project.Units())
        before.push_back(u.file);
    if (KsIdeIsRunCommand(id)) {
        // A project never saved is named before its first run; cancelled, nothing runs.
        if (Bound() || !idle || !KsIdeNeedsNames(project))
            return false;
        consumed = !tabs.SaveAll();
    } else {
        switch (id) {
        case kKsIdeIdOpen: {
            if (Bound() || !idle)
                return true;
            const std::u16string file = cuOpenFileDialog(kKsIdeProjectFilter, ApplicationsPath());
            if (!file.empty())
                OpenProject(std::filesystem::path(file));
            return true;
        }
        case kKsIdeIdNewProject:
        case kKsIdeIdNewUnit:
        case kKsIdeIdSaveUnitAs:
        case kKsIdeIdSaveProjectAs:
            // These may make or read again the project's engine object: not while a script runs in it.
            if (Bound() || !idle)
                return true;
            break;
        case kKsIdeIdSaveUnit:
        case kKsIdeIdSave:
            if (Bound())
                return id == kKsIdeIdSaveUnit;  // Save All writes the bound source back (OnCommand)
            break;
        default: return false;
        }
        switch (id) {
        case kKsIdeIdNewProject: tabs.NewProject(); break;
        case kKsIdeIdNewUnit: tabs.NewUnit(frmScripterMain().IDEScripter1.DefaultLanguage); break;
        case kKsIdeIdSaveUnit: tabs.Save(); break;
        case kKsIdeIdSaveUnitAs: tabs.SaveAs(); break;
        case kKsIdeIdSaveProjectAs: tabs.SaveProjectAs(); break;
        default: tabs.SaveAll(); break;
        }
    }
    std::vector<std::u16string> names;
    for (const TKsIdeUnit& u : project.Units())
        names.push_back(u.file);
    // A unit saved under a new name keeps its breakpoints.
    if (session && !Bound() && names.size() == before.size())
        for (size_t i = 0; i < names.size(); ++i)
            KsIdeMoveBreakpoints(*session, before[i], names[i]);
    KsIdeFillList(GetDlgItem(window, kKsIdeIdUnits), names);
    if (project.IsOpen())
        EnsureSession();
    AfterUnitShown();
    if (!tabs.LastError().empty())
        KsIdeFillList(GetDlgItem(window, kKsIdeIdOutput), {tabs.LastError()});
    return consumed;
}

bool TKsIdeWindow::QueryHide()
{
    // While a script runs or waits the window only hides; its changes stay for later.
    if (Bound() || (session && session->State() != TKsDebugState::Idle))
        return true;
    if (!tabs.QueryClose()) {
        if (!tabs.LastError().empty())
            KsIdeFillList(GetDlgItem(window, kKsIdeIdOutput), {tabs.LastError()});
        return false;
    }
    if (project.Modified()) {
        // No: the changes are let go with the project.
        DropSession();
        project.Close();
        KsIdeFillList(GetDlgItem(window, kKsIdeIdUnits), {});
        AfterUnitShown();
    }
    return true;
}
