// The drawing interface's process-wide state and the few system services its file exports use:
// the owner of their dialogs and boxes, and the window of their progress box.
#pragma once

#include "engine/base/progressbox.h"
#include "engine/base/statusbar.h"
#include "engine/base/yqanswer.h"
#include "engine/database/db_record.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

// The table kinds of the interface are the record kinds of the database; the layouts are the
// block table's model space and paper layouts.
inline constexpr int32_t kApiObjLayout = 11;
// zvDrwUndoRecord modes.
inline constexpr int32_t kApiUndoBegin = 0;
inline constexpr int32_t kApiUndoEnd = 1;

// The progress box of a load, insert or save with a window.
inline constexpr int32_t kApiFileProgressWidth = 390;
inline constexpr int32_t kApiFileProgressHeight = 90;
// The progress box of reading a points array's file.
inline constexpr int32_t kApiPointsProgressWidth = 300;
inline constexpr int32_t kApiPointsProgressHeight = 100;
// The recent-files dialog's caption icon.
inline constexpr int32_t kApiRecentIcon = 101;

// The handle of a record, 0 for none.
inline ApiHandle apiRecordHandle(const ZvDbTableRecord* record)
{
    return record ? record->Handle() : ApiHandle{0};
}

struct ApiDrawingState {
    // Set by zvDrwGetFirstObject: 0 after the block table, 1 after the layouts.
    int32_t objectWalkMode = 0;
    // The filling line zvDrwAddFilling sets up (0 or 1; zvFillSetLine).
    int32_t fillLineIndex = 0;
};
ApiDrawingState& apiDrawingState();

// The system's active window, else none.
YqWindowRef apiActiveWindow();
// True when the value names a live window of the system.
bool apiIsSystemWindow(uintptr_t value);
// The window of a file progress box; none without windows (the box is then headless).
std::unique_ptr<ProgressView> apiMakeProgressView();
// The owner of a dialog or box a host opens: 0 the active window, a window of the system, else a
// drawing window (none, error code 1, when it is no live one).
std::optional<YqWindowRef> apiHostDialogOwner(uintptr_t hWnd);
// A text given as "#key" is the key's text in the language table (the key when it is missing).
std::u16string apiKeyedText(std::u16string_view text);
// Closes the hosts' progress box and frees it; made again on its next use.
void apiProgressBoxFree();
// The window of a host's status bar; none without windows (the bar then cannot be made).
std::unique_ptr<StatusBarView> apiMakeStatusBarView();
// Frees every status bar the hosts made, with its window.
void apiStatbarsFree();
// The property windows hosts made, unlinked and freed (api_propwnd.cpp).
void apiPropWndsFree();
// The help file of the engine's folder at the topic ("folder\file::/topic"), or at its default
// page for an empty topic; and showing it (false where there is no help viewer).
std::u16string apiHelpTarget(std::u16string_view topic);
bool apiShowHelp(std::u16string_view target);
