// The Marker Parameters dialog (a marker's type, comment and nine fields, edited on a copy) and the
// Array of Lines form, both opened by the drawing window by name.
#pragma once

#include "engine/database/db_marker.h"
#include "engine/window/wnd_basewnd.h"
#include "engine/window/wnd_oneshot.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// What the marker dialog edits: the type, the comment and the fields.
struct DlgMarkerData {
    int16_t type = 0;
    std::u16string comment;
    std::array<std::u16string, kMarkFieldCount> fields;
};
// The texts OK keeps: a comment of at most 127 characters, fields of at most 31.
inline constexpr size_t kDlgMarkerCommentMax = kMarkCommentCap - 1;
inline constexpr size_t kDlgMarkerFieldMax = kMarkFieldCap - 1;

// kIdOk when confirmed: the record's marker then has the edited type, comment and fields (cut to
// their lengths); 0 when cancelled or when the record has no marker.
intptr_t dlgMarker(CBaseWnd& window, WndOneShotDialogRecord& record);
intptr_t dlgShowMarker(CBaseWnd& window, DlgMarkerData& data);
// The index in the type list of the type shown for a marker: its own, else the first (0); -1 when
// there are no types.
int32_t dlgMarkerTypeIndex(int16_t type);
// The types' identifiers and names in the list's order.
struct DlgMarkerType {
    int16_t id;
    std::u16string name;
    std::array<std::u16string, kMarkFieldCount> labels;
};
std::vector<DlgMarkerType> dlgMarkerTypes();

// Array of Lines: the form only; kIdOk when it ended with OK.
intptr_t dlgMesh(CBaseWnd& window, WndOneShotDialogRecord& record);
intptr_t dlgShowMesh(CBaseWnd& window);

// Registers both by name in the window's dialog registry.
void dlgInstallMarkerDialogs();
