// Parlune's main window "ParluneWindow": the grid filling its client area, the menu's commands
// handed to the editor, the layout followed as it moves and is sized, and the save prompt before
// it closes, from the menu's Exit as from the close box.
#pragma once

#include "tools/parlune/lng_config.h"
#include "tools/parlune/lng_editor.h"

#include "engine/base/win32/gridwindow.h"
#include "engine/base/win32/window_binding.h"

#include <windows.h>

#include <string>

class LngMainWindow final : public ILngView {
public:
    static constexpr const wchar_t* kClassName = L"ParluneWindow";

    LngMainWindow(HINSTANCE newInstance, LngConfig& newConfig, std::u16string newVersion);
    ~LngMainWindow() override;
    LngMainWindow(const LngMainWindow&) = delete;
    LngMainWindow& operator=(const LngMainWindow&) = delete;

    static bool RegisterClass(HINSTANCE instance);
    // Creates the window and its grid, opens the remembered files and shows it; false when the
    // window or the grid cannot be made.
    bool Create(int show);
    // The paths and column widths into the configuration, as the window left them.
    void StoreConfig();

    LngEditor& Editor() { return editor; }
    HWND Window() const { return window; }

    YqWindowRef Owner() const override { return reinterpret_cast<YqWindowRef>(window); }
    void DeleteAllRows() override
    {
        grid.DeleteAllRows();
        rowsChanged = true;
    }
    void AddRow(std::unique_ptr<CLngRow> row) override
    {
        (void)grid.AddRow(std::move(row));
        rowsChanged = true;
    }
    CLngRow* FirstRow() const override { return static_cast<CLngRow*>(grid.FirstRow()); }
    void SetColumnTitle(int32_t columnId, std::u16string_view title) override;
    void ShowRows(int32_t columnId) override;
    void Refresh() override;
    void SetCaption(std::u16string_view caption) override;

private:
    friend LRESULT CALLBACK yqBoundWindowProc<LngMainWindow>(HWND, UINT, WPARAM, LPARAM);
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void OnCommand(int command);
    void OnMove();
    void OnSize(WPARAM kind, int width, int height);
    void OnClose();
    void OnDestroy();
    // The grid's widths as the user left them.
    void TakeColumnWidths();

    HINSTANCE instance;
    LngConfig& config;
    std::u16string version;
    HWND window = nullptr;
    // The rows tell the editor of typed texts, so it outlives the grid that owns them.
    LngEditor editor{*this};
    YqGridWnd grid;
    // Rows were added or deleted since the list was last filled: only then is it filled again.
    bool rowsChanged = true;
};

// The about box (27900), asked through the answer seam first.
void lngShowAboutBox(HWND owner, std::u16string_view version);
// Start-up, message loop and the configuration written at the end.
int lngWinMain(HINSTANCE instance, int show);
