// The main window's left panel: two pages, "Inspector" (the engine's property window) and "Shell"
// (the file tree over the drawings folder, the "GCode settings" and the text of the NC program
// chosen last).
#pragma once

#include "app/shell/ks_main_form.h"
#include "app/shell/win32/ks_win32.h"

#include <commctrl.h>

#include <string>
#include <vector>

// The panel's width when it is made; the splitter beside it changes it.
inline constexpr int kKsLeftPanelWidth = 350;

class KsLeftPanel {
public:
    // Made hidden, as a child of the main window; notices of its controls go to the main window.
    KsLeftPanel(HWND main, HFONT font);
    KsLeftPanel(const KsLeftPanel&) = delete;
    KsLeftPanel& operator=(const KsLeftPanel&) = delete;

    HWND Window() const { return panel; }
    HWND InspectorSheet() const { return inspector; }
    // The drawings folder and one level of its folders, anew.
    void FillTree();
    // The full name of a tree item (its parameter); empty for none.
    std::u16string TreeFile(LPARAM item) const;
    void ShowNcText(std::u16string_view text) const;
    KsNcSettings NcSettings() const;
    // Shows the page chosen in the panel's page control.
    void ShowActivePage() const;
    void SelectPage(int index) const;
    // Places the panel and everything on it; the property window fills the inspector page.
    void Layout(int left, int top, int width, int height, ZVHANDLE hZvProps) const;

private:
    void AddFolder(const std::u16string& folder, HTREEITEM parent, int depth);
    HTREEITEM AddItem(HTREEITEM parent, const std::u16string& name, const std::u16string& full);

    HFONT font;
    HWND panel = nullptr;
    HWND pages = nullptr;
    HWND inspector = nullptr;
    HWND shell = nullptr;
    HWND tree = nullptr;
    HWND group = nullptr;
    HWND arcType = nullptr;
    HWND pgmType = nullptr;
    HWND feedRate = nullptr;
    HWND memo = nullptr;
    std::vector<std::u16string> treeFiles;
};
