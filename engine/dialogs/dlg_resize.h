// Resizable dialogs and the layouts dialogs keep: how each control follows the dialog's size, where
// a dialog opens from what it kept, and the kept layouts that also go to the settings file.
#pragma once

#include "engine/dialogs/dlg_place.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// How a control of a resizable dialog follows the dialog's size: its right (bottom) side moves with
// the width (height), or the whole control does; a control with neither stays where it is. The
// dialog's OK, Cancel and Help buttons place themselves in a row at the bottom right.
inline constexpr uint8_t kDlgGrowWidth = 1;
inline constexpr uint8_t kDlgGrowHeight = 2;
inline constexpr uint8_t kDlgFollowRight = 4;
inline constexpr uint8_t kDlgFollowBottom = 8;
struct DlgAnchor {
    int32_t id = 0;
    uint8_t follow = 0;
};

// A layout that resizes: its minimum window size and the controls that follow the size.
struct DlgResize {
    DlgMinSize minimum;
    std::span<const DlgAnchor> anchors;
};

// A control's rectangle once the client area has grown by (dw, dh) since the dialog was made
// (negative: shrunk); a control never becomes narrower or lower than nothing.
DlgRect dlgFollowSize(const DlgRect& start, uint8_t follow, int32_t dw, int32_t dh);

// A row of buttons of their own sizes, the last 6 pixels from the right and bottom edges of the
// client area and each 5 pixels left of the next (OK, Cancel, Help: Help at the edge).
struct DlgSize {
    int32_t width = 0;
    int32_t height = 0;
};
std::vector<DlgRect> dlgPlaceButtonRow(int32_t clientWidth, int32_t clientHeight, std::span<const DlgSize> buttons);

// What a dialog keeps of its layout for the process: the window's place (negative: not yet placed),
// its size (0: the dialog's own), a splitter position and the column widths of a hosted grid (0:
// the column's default width).
inline constexpr size_t kDlgKeptColumnsMax = 13;
struct DlgKeptLayout {
    int32_t x = -1;
    int32_t y = -1;
    int32_t width = 0;
    int32_t height = 0;
    int32_t splitter = 0;
    std::array<int32_t, kDlgKeptColumnsMax> columns{};
    bool operator==(const DlgKeptLayout&) const = default;
};

// The window's rectangle when it opens: the kept size (the dialog's own when none is kept), at
// least the minimum and at most the screen; at the kept place, moved back onto the desktop (every
// screen) should it lie partly off it, or centred on the screen (arithmetic shift) when no place
// is kept.
DlgRect dlgOpeningRect(const DlgKeptLayout& kept, DlgSize own, DlgMinSize minimum, const DlgRect& screen,
                       const DlgRect& desktop);

// A kept column width, the default while none is kept.
int32_t dlgColumnWidth(const DlgKeptLayout& kept, size_t column, int32_t defaultWidth);

// The dialogs whose layouts are also kept in the settings file, each under its prefix: position
// and size ("X", "Y", "W", "H"), a splitter ("FW") and column widths ("COLW0" on).
struct DlgSavedLayout {
    std::u16string_view prefix;
    bool position;
    bool splitter;
    size_t columns;
};
inline constexpr std::u16string_view kDlgLayoutLayers = u"DGLAY";
inline constexpr std::u16string_view kDlgLayoutImages = u"DGIMG";
inline constexpr std::u16string_view kDlgLayoutTextStyles = u"DGTS";
inline constexpr std::u16string_view kDlgLayoutPointStyles = u"DGPS";
inline constexpr std::u16string_view kDlgLayoutApertures = u"DGAPER";
inline constexpr std::u16string_view kDlgLayoutLayerOrder = u"LAYORD";
inline constexpr std::u16string_view kDlgLayoutDrawingParams = u"DGDPR";
inline constexpr std::u16string_view kDlgLayoutPlugins = u"DGPLUG";
std::span<const DlgSavedLayout> dlgSavedLayouts();
// The process's kept layout of a saved dialog (a prefix no saved dialog has gets one of its own).
DlgKeptLayout& dlgSavedLayout(std::u16string_view prefix);

// Each value of each saved layout under its settings key ("DGLAY_W", "DGDPR_FW", "DGPLUG_COLW3").
void dlgForEachSavedValue(const std::function<void(const std::u16string& key, int32_t& value)>& each);
// A layout read from the settings file as a dialog may take it: a size of 0 or less means none
// was kept (the place then counts as not kept either), a column width outside 0 to
// kDlgKeptWidthMax as the default, a splitter outside it as none.
inline constexpr int32_t kDlgKeptWidthMax = 4096;
DlgKeptLayout dlgKeptFromFile(const DlgKeptLayout& read);
