// The open dialog's preview pane apart from its window: where the pane and its picture go beside
// the file list, how a preview fits the picture area, which file gives a preview, and where the
// dialog opens (where it was at its last OK, centred the first time).
#pragma once

#include "engine/base/yqdib.h"
#include "engine/dialogs/dlg_place.h"

#include <cstdint>
#include <optional>
#include <string_view>

inline constexpr int32_t kDlgOpenFileListId = 1120; // the common open dialog's file list
inline constexpr int32_t kDlgOpenPaneId = 1790;     // the pane's frame, captioned
inline constexpr int32_t kDlgOpenPictureId = 1791;  // the picture inside it
inline constexpr int32_t kDlgOpenPaneGap = 8;       // between the file list and the pane
inline constexpr int32_t kDlgOpenPaneMargin = 14;   // between the pane and the dialog's right edge
inline constexpr int32_t kDlgOpenFontFallback = 15; // the font's height when it cannot be measured

// The pane in the dialog's client coordinates: the sunken frame, square with a side of the list's
// height plus 1, top-aligned with the list; the picture inset by b on the sides, 3b at the top and
// 2b at the bottom, b a third of the font's height plus 3; the client width that ends the dialog
// the margin right of the pane.
struct DlgOpenPane {
    DlgRect frame;
    DlgRect image;
    int32_t clientWidth = 0;
};
int32_t dlgOpenPaneInset(int32_t fontHeight);
DlgOpenPane dlgOpenPaneOf(const DlgRect& fileList, int32_t fontHeight);

// A picture of that size scaled to fit the area with its aspect ratio kept, centred; empty when
// either has no size.
DlgRect dlgFitPreview(const DlgRect& area, int32_t width, int32_t height);

// The preview of the selected path: a file (not a folder) that exists and for which the file
// dialogs' host delivers a bitmap the checked reader takes; false (the bitmap empty) otherwise.
bool dlgOpenPreviewOf(std::u16string_view path, CYqDib& out);

// Where the open dialog was at its last OK; none until then.
std::optional<DlgPoint>& dlgOpenDialogPlace();
// Its top-left corner: the remembered place, else centred in the screen's area.
DlgPoint dlgOpenDialogAt(const DlgRect& screen, int32_t width, int32_t height);
