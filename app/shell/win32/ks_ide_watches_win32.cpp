// The IDE window's watch pane and the editing of variables: watches added, edited and removed
// through the program's one-line input dialog and shown with their values after every pause and step; a
// local or a global of the paused script set from a value typed in the same dialog, a value the
// variable refuses told in a message box and nothing changed.
#include "app/shell/win32/ks_ide_win32.h"

#include "app/shell/ks_texts.h"
#include "app/shell/ks_answers.h"
#include "app/shell/ks_zip_dialogs.h"
#include "app/shell/win32/ks_win32.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace {

struct TKsIdeVariablePaneButton {
    int id;
    const wchar_t* caption;
};

constexpr TKsIdeVariablePaneButton kKsIdeVariablePaneButtons[] = {
    {kKsIdeIdEditValue, L"Edit Value..."},
    {kKsIdeIdAddWatch, L"Add Watch..."},
    {kKsIdeIdEditWatch, L"Edit Watch..."},
    {kKsIdeIdRemoveWatch, L"Remove"},
};

constexpr int kKsIdeVariableButtonH = 24;

// The text typed without the blanks around it; none when the user cancelled or typed nothing.
std::optional<std::u16string> KsIdeAskText(const std::u16string& caption, const std::u16string& label, const std::u16string& text)
{
    TfrmGetString ask;
    ask.caption = caption;
    ask.label = label;
    ask.text = text;
    ask.cancel = u"Cancel";
    if (ask.ShowModal() != kKsIdOk)
        return std::nullopt;
    const size_t first = ask.text.find_first_not_of(u" \t");
    if (first == std::u16string::npos)
        return std::nullopt;
    return ask.text.substr(first, ask.text.find_last_not_of(u" \t") - first + 1);
}

// The selected row of a list box, or -1.
int KsIdeSelectedRow(HWND list)
{
    return static_cast<int>(SendMessageW(list, LB_GETCURSEL, 0, 0));
}

}  // namespace

void TKsIdeWindow::CreateWatchControls()
{
    for (const TKsIdeVariablePaneButton& b : kKsIdeVariablePaneButtons)
        CreateWindowExW(0, L"BUTTON", b.caption, WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0, 0, 10, 10, window,
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(b.id)), GetModuleHandleW(nullptr), nullptr);
}

void TKsIdeWindow::LayoutVariablePanes(int x, int top, int width, int height)
{
    // The call stack, the variables with their button below, the watches with theirs below.
    const int gap = 4, buttons = kKsIdeVariableButtonH + 2;
    const int stackH = height / 4;
    const int localsTop = top + stackH + gap;
    const int localsH = std::max(20, height / 2 - gap - buttons);
    const int watchesTop = localsTop + localsH + buttons + gap;
    const int watchesH = std::max(20, top + height - watchesTop - buttons);
    MoveWindow(GetDlgItem(window, kKsIdeIdStack), x, top, width, stackH, TRUE);
    MoveWindow(GetDlgItem(window, kKsIdeIdLocals), x, localsTop, width, localsH, TRUE);
    MoveWindow(GetDlgItem(window, kKsIdeIdEditValue), x, localsTop + localsH + 2, width / 3 - 2, kKsIdeVariableButtonH, TRUE);
    MoveWindow(GetDlgItem(window, kKsIdeIdWatches), x, watchesTop, width, watchesH, TRUE);
    const int buttonTop = watchesTop + watchesH + 2;
    int bx = x;
    for (const int id : {kKsIdeIdAddWatch, kKsIdeIdEditWatch, kKsIdeIdRemoveWatch}) {
        MoveWindow(GetDlgItem(window, id), bx, buttonTop, width / 3 - 2, kKsIdeVariableButtonH, TRUE);
        bx += width / 3;
    }
}

bool TKsIdeWindow::OnWatchCommand(int id, int code)
{
    if (id == kKsIdeIdWatches && code == LBN_DBLCLK)
        EditWatch();
    else if (id == kKsIdeIdLocals && code == LBN_DBLCLK)
        EditVariable();
    else if (code != BN_CLICKED)
        return false;
    else if (id == kKsIdeIdAddWatch)
        AddWatch();
    else if (id == kKsIdeIdEditWatch)
        EditWatch();
    else if (id == kKsIdeIdRemoveWatch)
        RemoveWatch();
    else if (id == kKsIdeIdEditValue)
        EditVariable();
    else
        return false;
    return true;
}

void TKsIdeWindow::ShowWatches()
{
    const HWND list = GetDlgItem(window, kKsIdeIdWatches);
    const int selected = KsIdeSelectedRow(list);
    std::vector<std::u16string> lines;
    if (session)
        for (const TKsWatchRow& w : session->Watches())
            lines.push_back(ksWatchLineText(w));
    KsIdeFillList(list, lines);
    if (selected >= 0 && !lines.empty())
        SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(std::min<size_t>(static_cast<size_t>(selected), lines.size() - 1)), 0);
}

void TKsIdeWindow::AddWatch()
{
    if (!session)
        return;
    const std::optional<std::u16string> expression = KsIdeAskText(u"Add Watch", u"Expression:", u"");
    // The session is looked up again: the window went on while the dialog showed.
    if (!expression || !session)
        return;
    session->AddWatch(*expression);
    ShowWatches();
    const HWND list = GetDlgItem(window, kKsIdeIdWatches);
    SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(SendMessageW(list, LB_GETCOUNT, 0, 0) - 1), 0);
}

void TKsIdeWindow::EditWatch()
{
    const int row = KsIdeSelectedRow(GetDlgItem(window, kKsIdeIdWatches));
    if (!session || row < 0)
        return;
    const std::vector<TKsWatchRow> rows = session->Watches();
    if (static_cast<size_t>(row) >= rows.size())
        return;
    const std::u16string before = rows[static_cast<size_t>(row)].expression;
    const std::optional<std::u16string> expression = KsIdeAskText(u"Edit Watch", u"Expression:", before);
    if (!expression || !session)
        return;
    session->SetWatch(static_cast<size_t>(row), *expression);
    ShowWatches();
}

void TKsIdeWindow::RemoveWatch()
{
    const int row = KsIdeSelectedRow(GetDlgItem(window, kKsIdeIdWatches));
    if (!session || row < 0)
        return;
    session->RemoveWatch(static_cast<size_t>(row));
    ShowWatches();
}

void TKsIdeWindow::EditVariable()
{
    const HWND list = GetDlgItem(window, kKsIdeIdLocals);
    const int row = KsIdeSelectedRow(list);
    if (!session || session->State() != TKsDebugState::Paused || row < 0)
        return;
    // The list shows the locals of the selected frame, then the globals.
    const std::vector<TKsVariableRow> locals = session->Locals();
    const std::vector<TKsVariableRow> globals = session->Globals();
    const auto at = static_cast<size_t>(row);
    const bool global = at >= locals.size();
    if (global && at - locals.size() >= globals.size())
        return;
    const TKsVariableRow variable = global ? globals[at - locals.size()] : locals[at];
    const std::optional<std::u16string> text = KsIdeAskText(u"Edit Value", variable.name + u":", variable.value);
    if (!text || !session || session->State() != TKsDebugState::Paused)
        return;
    std::u16string error;
    const bool set = global ? session->SetGlobal(variable.name, *text, error) : session->SetVariable(variable.name, *text, error);
    if (!set)
        ksMessageBox(reinterpret_cast<KsWindowRef>(window), ksTextWith(u"KS_IDE_VALUE_KEPT", {variable.name, error}),
                     ksText(u"KS_IDE_EDIT_VALUE"), kKsMbOk | kKsMbIconError);
    // The variables and the watches show the new value at once.
    ShowPause();
    SendMessageW(list, LB_SETCURSEL, at, 0);
}
