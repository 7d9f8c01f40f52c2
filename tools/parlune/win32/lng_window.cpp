// Parlune's main window.
#include "tools/parlune/win32/lng_window.h"

#include "tools/parlune/win32/lng_ids.h"

#include "engine/base/win32/wide_cast.h"

#include <commctrl.h>

// Stands between Windows, the editor and the grid. HandleMessage sorts the messages: menu commands
// go to the editor, moves and sizes go into config.layout, and a close request asks the editor
// first. The editor answers through the ILngView methods, which change the grid's rows, columns
// and caption. RegisterClass has to run before Create. The configuration belongs to the caller and
// must outlive this object, because WM_DESTROY still writes widths and paths into it.
LngMainWindow::LngMainWindow(HINSTANCE newInstance, LngConfig& newConfig, std::u16string newVersion)
    : instance(newInstance), config(newConfig), version(std::move(newVersion)), grid(newInstance)
{
}

// After a normal close, window is already null and nothing happens here. If Create failed after
// making the window, it is destroyed now, while the editor and grid that OnDestroy uses still
// exist.
LngMainWindow::~LngMainWindow()
{
    if (window && IsWindow(window))
        DestroyWindow(window);
}

bool LngMainWindow::RegisterClass(HINSTANCE instance)
{
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = yqBoundWindowProc<LngMainWindow>;
    wc.hInstance = instance;
    wc.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(LNG_IDI_MAIN));
    wc.hIconSm = LoadIconW(instance, MAKEINTRESOURCEW(LNG_IDI_SMALL));
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszMenuName = MAKEINTRESOURCEW(LNG_IDR_MENU);
    wc.lpszClassName = kClassName;
    // A class registered earlier counts as success, so a second call does no harm.
    return RegisterClassExW(&wc) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

bool LngMainWindow::Create(int show)
{
    const LngLayout& layout = config.layout;
    if (!CreateWindowExW(0, kClassName, L"Parlune", WS_OVERLAPPEDWINDOW, layout.left, layout.top, layout.width,
                         layout.height, nullptr, nullptr, instance, this))
        return false;
    const wchar_t* const titles[kLngColumnCount] = {L"Num", L"Tag", L"String", L"Original"};
    // The id doubles as the index into titles and columnWidths, so the three must keep the same
    // order.
    for (int32_t id = 0; id < kLngColumnCount; ++id)
        grid.AddColumn(kGridKindLeft, id, yqU(titles[id]), layout.columnWidths[static_cast<size_t>(id)], true);
    grid.canEditOnClick = [](YqGridWnd*, CYqTRow*, int32_t column, bool& editable) {
        editable = column == kLngColumnString;
    };
    grid.canEditOnEnter = grid.canEditOnClick;
    grid.onRightClick = [](YqGridWnd*, CYqTRow*, int32_t) {};
    grid.onSelect = [](YqGridWnd*, CYqTRow*) {};
    RECT client{};
    GetClientRect(window, &client);
    if (!grid.Create(0, 0, client.right, client.bottom, window, LNG_IDC_GRID, true))
        return false;
    editor.ShowSample();
    // A translation is opened only after its original has opened; a remembered translation without
    // an original is left alone.
    if (!config.originalPath.empty() && editor.OpenOriginal(config.originalPath) && !config.translatedPath.empty())
        editor.OpenTranslation(config.translatedPath);
    editor.UpdateTitle();
    // A remembered maximized state wins over the show value the program was started with.
    ShowWindow(window, config.layout.maximized ? SW_SHOWMAXIMIZED : show);
    UpdateWindow(window);
    return true;
}

void LngMainWindow::SetColumnTitle(int32_t columnId, std::u16string_view title)
{
    YqGridColumns& columns = grid.Columns();
    for (int32_t i = 0; i < columns.Count(); ++i)
        if (columns.At(i).id == columnId)
            columns.At(i).SetTitle(title);
}

void LngMainWindow::ShowRows(int32_t columnId)
{
    grid.SetCurrentColumn(columnId);
    Refresh();
    grid.SelectRow(grid.FirstRow());
}

void LngMainWindow::Refresh()
{
    // Comes first, so that widths the user has dragged are in the columns before the grid is
    // refreshed.
    TakeColumnWidths();
    if (rowsChanged)
        grid.Refresh();
    else
        grid.RefreshColumns();
    rowsChanged = false;
}

void LngMainWindow::SetCaption(std::u16string_view caption)
{
    if (window)
        SetWindowTextW(window, yqW(std::u16string(caption).c_str()));
}

void LngMainWindow::TakeColumnWidths()
{
    if (!grid.List())
        return;
    YqGridColumns& columns = grid.Columns();
    // A width of 0, from a failed call or a column dragged shut, is ignored: a column stored at
    // 120 stays at 120.
    for (int32_t i = 0; i < columns.Count(); ++i)
        if (const int width = ListView_GetColumnWidth(grid.List(), i); width > 0)
            columns.At(i).width = width;
}

void LngMainWindow::StoreConfig()
{
    // Reads the stored widths, not the list itself, so TakeColumnWidths has to run before this, as
    // OnDestroy does.
    const YqGridColumns& columns = grid.Columns();
    for (int32_t i = 0; i < columns.Count() && i < kLngColumnCount; ++i)
        config.layout.columnWidths[static_cast<size_t>(i)] = columns.At(i).width;
    config.translatedPath = editor.TranslatedPath();
    config.originalPath = editor.OriginalPath();
}

LRESULT LngMainWindow::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_COMMAND:
        // The high word only tells a menu choice from an accelerator key; dropping it lets both
        // reach the same command.
        OnCommand(LOWORD(wParam));
        return 0;
    case WM_MOVE:
        OnMove();
        return 0;
    case WM_SIZE:
        OnSize(wParam, LOWORD(lParam), HIWORD(lParam));
        return 0;
    case WM_CLOSE:
        OnClose();
        return 0;
    case WM_DESTROY:
        OnDestroy();
        return 0;
    case WM_NCDESTROY:
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        window = nullptr;
        break;
    default:
        break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

void LngMainWindow::OnCommand(int command)
{
    switch (command) {
    case LNG_CMD_OPEN_ORIGINAL:
        editor.ChooseFile(false);
        break;
    case LNG_CMD_OPEN:
        editor.ChooseFile(true);
        break;
    case LNG_CMD_CLEAR:
        editor.Clear();
        break;
    case LNG_CMD_SAVE:
        editor.Save();
        break;
    case LNG_CMD_LANGUAGE_NAME:
        editor.AskLanguageName();
        break;
    case LNG_CMD_EXIT:
        // Exit asks as closing the window does: typed texts are never lost without a word.
        OnClose();
        break;
    case LNG_CMD_ABOUT:
        lngShowAboutBox(window, version);
        break;
    default:
        break;
    }
}

void LngMainWindow::OnMove()
{
    // Windows parks a minimized window far off the screen, and storing that place would lose the
    // real one.
    if (IsIconic(window))
        return;
    RECT rect{};
    GetWindowRect(window, &rect);
    lngOnMove(config.layout, rect.left, rect.top);
}

void LngMainWindow::OnSize(WPARAM kind, int width, int height)
{
    // A minimized window has an empty client area, which would otherwise replace the remembered
    // size.
    if (kind == SIZE_MINIMIZED)
        return;
    RECT rect{};
    GetWindowRect(window, &rect);
    // Passes both the client size, which the grid fills, and the outer size, which CreateWindowExW
    // needs at the next start.
    if (!lngOnSize(config.layout, kind == SIZE_MAXIMIZED, kind == SIZE_RESTORED, width, height,
                   rect.right - rect.left, rect.bottom - rect.top))
        return;
    // A size message that comes before the grid exists updates the layout only.
    if (grid.Window()) {
        MoveWindow(grid.Window(), 0, 0, config.layout.clientWidth, config.layout.clientHeight, TRUE);
        MoveWindow(grid.List(), 0, 0, config.layout.clientWidth, config.layout.clientHeight, TRUE);
    }
}

void LngMainWindow::OnClose()
{
    // WM_CLOSE does not reach DefWindowProcW, which would destroy the window whatever the answer.
    // A false from ConfirmSave therefore keeps it open.
    if (editor.ConfirmSave() && window)
        DestroyWindow(window);
}

void LngMainWindow::OnDestroy()
{
    // Child windows still exist during WM_DESTROY, so the list can still be asked for its widths.
    // StoreConfig then copies them, and the quit message ends the loop, after which the
    // configuration is written.
    TakeColumnWidths();
    StoreConfig();
    PostQuitMessage(0);
}
