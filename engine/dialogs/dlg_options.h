// The System Parameters dialog without its window: the one category "Window & Cursor" and its rows,
// what each value cell shows (nothing of the grid is ever applied), and the profile files' choice,
// which starts in the engine's configuration folder and leaves that folder as it was.
#pragma once

#include "engine/dialogs/dlg_frame.h"
#include "engine/window/wnd_oneshot.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

class ZvWindow;

inline constexpr int32_t kDlgOptTemplate = 1946;
inline constexpr int32_t kDlgHelpOptions = 46;
inline constexpr int32_t kDlgOptTreeId = 101;
inline constexpr int32_t kDlgOptGridId = 102;
inline constexpr int32_t kDlgOptLoadId = 907;
inline constexpr int32_t kDlgOptSaveId = 908;
inline constexpr int32_t kDlgOptDefaultId = 909;
inline constexpr std::u16string_view kDlgOptProfileFilter = u"Zorvik profile  (*.zvr)|*.zvr|";
inline constexpr std::u16string_view kDlgOptProfileExt = u"zvr";
extern const DlgLayout kDlgOptLayout;
inline constexpr int32_t kDlgOptWidth = 550;
inline constexpr int32_t kDlgOptNameWidth = 150;
inline constexpr int32_t kDlgOptValueWidth = 120;

struct DlgOptRow {
    int32_t id;
    std::u16string_view key;
    // A click in the value cell opens the editor (zoom and pan steps).
    bool editable;
};
// The rows of "Window & Cursor" in order.
std::span<const DlgOptRow> dlgOptRows();

// The value cell's text of a row of the window (empty for the rows that show none), and the
// in-place editor's text (the crosshair size for its row).
std::u16string dlgOptCellText(const ZvWindow& window, int32_t row);
std::u16string dlgOptEditorText(const ZvWindow& window, int32_t row);
// A typed text is read as the row's number and kept nowhere: the answer is what it read.
std::optional<double> dlgOptReadTyped(int32_t row, std::u16string_view text);

// Where the engine's configuration folder comes from; the engine's start fills it. None: empty.
std::function<std::u16string()>& dlgConfigFolderSource();
// Load (open) or Save: the file dialog with the profile filter, starting in a copy of the
// configuration folder, so that the chosen file's folder never becomes the engine's. The chosen
// path, none when cancelled.
std::optional<std::u16string> dlgOptChooseProfile(YqWindowRef owner, bool save);

// kIdOk when the dialog ended with OK; the answer seam is asked under the dialog's name with the
// window. The window is redrawn and has the focus again in either case.
intptr_t dlgOptions(CBaseWnd& window, WndOneShotDialogRecord& record);
intptr_t dlgShowOptions(ZvWindow& window);
