// The Select Font picker: the fonts it lists (the built-in vector fonts first, then the available
// ones, at most 1000), their order, the size texts and the row it opens on. It only lists fonts:
// none is opened by a name read from a drawing.
#pragma once

#include "engine/base/yqpixel.h"
#include "engine/dialogs/dlg_resize.h"
#include "engine/window/wnd_basewnd.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

inline constexpr int32_t kDlgSelectFontTemplate = 1928;
inline constexpr int32_t kDlgSelectFontGridId = 101;
inline constexpr int32_t kDlgSelectFontSeparateId = 102;
inline constexpr std::u16string_view kDlgSelectFontName = u"dlgSelectFont";
inline constexpr size_t kDlgFontListMax = 1000;
inline constexpr size_t kDlgFontNameMax = 159;
inline constexpr size_t kDlgFontFileMax = 64;
inline constexpr std::u16string_view kDlgFontEmbedded = u"<embedded>";
// Rows of the built-in fonts.
inline constexpr YqColour kDlgFontBuiltInBack = yqRgb(230, 255, 230);
// Columns: font name (painted with the kind's icon), file, file size.
inline constexpr int32_t kDlgFontColName = 0;
inline constexpr int32_t kDlgFontColFile = 1;
inline constexpr int32_t kDlgFontColSize = 2;
inline constexpr int32_t kDlgFontWidth = 550;
inline constexpr int32_t kDlgFontHeight = 500;

struct DlgFontEntry {
    bool builtIn = false;
    bool trueType = false;
    std::u16string name;
    std::u16string file;
    uint32_t fileSize = 0;
};

// The built-in fonts held by the font manager, then the available fonts, until there are
// kDlgFontListMax; names and files cut to their lengths.
std::vector<DlgFontEntry> dlgFontList();
// A file size in kilobytes rounded to the nearest ("%dK"; 1536 bytes show "2K").
std::u16string dlgFontSizeText(uint32_t bytes);
// Below 0, 0 or above 0 when a sorts before, with or after b by that column in ascending order:
// built-in fonts first, then (separating the kinds) vector before TrueType fonts, then the column
// (names and files without regard to case, sizes smaller first and equal sizes by name).
int32_t dlgFontCompare(const DlgFontEntry& a, const DlgFontEntry& b, int32_t column, bool separateKinds);
// The entry the picker opens on: the first of that name (case ignored) of the asked kind when
// TrueType is asked, else the first of that name, else the first entry; 0 for an empty list.
size_t dlgFontInitialEntry(std::span<const DlgFontEntry> entries, std::u16string_view name, bool trueType);

// The "separate font types" switch and the picker's place, size and column widths, for the process.
bool& dlgFontSeparateKinds();
DlgKeptLayout& dlgSelectFontKept();

// What the picker shows and hands back: the font's name and whether it is a TrueType font.
struct DlgSelectFontRecord {
    std::u16string name;
    bool trueType = false;
};
// kDlgIdGridOk when a font was chosen (the record then names it), else 0. Asked through the
// answer seam first under kDlgSelectFontName.
intptr_t dlgSelectFont(CBaseWnd& window, DlgSelectFontRecord& record);
// Its own window: the code it ended with, 0 when it could not be made.
intptr_t dlgShowSelectFont(CBaseWnd& window, DlgSelectFontRecord& record);
