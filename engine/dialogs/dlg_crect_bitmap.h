// The clip rectangles' bitmap export: the "_CR Bitmap" dialog of one selected clip rectangle
// (command 32206) and the export of every clip rectangle of the block (command 32207), both one
// bit a pixel through the window's rasteriser. The file names they make stay in their folder.
#pragma once

#include "engine/dialogs/dlg_frame.h"
#include "engine/window/wnd_oneshot.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class ZvDbClipRect;
class ZvWindow;

inline constexpr int32_t kDlgCRectBitmapTemplate = 1969;
inline constexpr int32_t kDlgCRectBitmapHelp = 29;
inline constexpr int32_t kDlgCrbFileId = 102;
inline constexpr int32_t kDlgCrbBrowseId = 103;
inline constexpr int32_t kDlgCrbDotId = 105;
inline constexpr int32_t kDlgCrbRectSizeId = 106;
inline constexpr int32_t kDlgCrbBitmapSizeId = 107;
extern const DlgLayout kDlgCRectBitmapLayout;

// Characters of the file name and of the dot size the dialog reads.
inline constexpr size_t kDlgCrbFileChars = 250;
inline constexpr size_t kDlgCrbDotChars = 8;
inline constexpr size_t kDlgCrbAllDotChars = 30;
// The longest path the files are written under, in UTF-16 units.
inline constexpr size_t kDlgCrbPathMax = 259;
inline constexpr double kDlgCrbDotSizeFirst = 0.1;

// The dot size in millimetres a pixel, shared by both commands for the process; only values above
// 0 are taken.
double dlgCRectBitmapDotSize();
bool dlgSetCRectBitmapDotSize(double dotSize);

// What the dialog shows and edits: the output file, the dot size, and the clip rectangle's own
// sides as the window formats them ("ClipRect size" line).
struct DlgCRectBitmapData {
    std::u16string fileName;
    double dotSize = kDlgCrbDotSizeFirst;
    double width = 0.0;
    double height = 0.0;
    std::u16string sizeText;
};
inline constexpr std::u16string_view kDlgCRectBitmapName = u"dlgClipRectBitmapData";

// The clip rectangle's label as part of a file name: path separators, drive colons, wildcards,
// quotes, control characters and every dot of a run of dots become '_', so that the name can
// never leave its folder.
std::u16string dlgCRectFileLabel(std::u16string_view label);
// The name prefix of the files: the drawing's folder and name without extension followed by
// "_CR" ("_CR_" for the export of all), or without a file name the folder given, a separator and
// "CR" ("CR_").
std::u16string dlgCRectBitmapPrefix(std::u16string_view drawingFile, std::u16string_view currentFolder, bool all);
// The file of one clip rectangle: the prefix, its label (its name when it holds a character above
// the space, else its number) made safe, and ".bmp"; none when the path is longer than
// kDlgCrbPathMax.
std::optional<std::u16string> dlgCRectBitmapFile(std::u16string_view prefix, const ZvDbClipRect& rect);
// The "Bitmap size" line: the sides divided by the dot size, each to the nearest integer.
std::u16string dlgCRectBitmapSizeText(double width, double height, double dotSize);

// Command 32206: true when the dialog ended with OK (the file then written or the failure shown).
bool dlgClipRectBitmap(ZvWindow& window);
// Command 32207: true when every file was written.
bool dlgClipRectBitmapsAll(ZvWindow& window);
// The dialog's own window: 1 when confirmed (the data edited), 0 when cancelled or when this
// system has no dialogs.
intptr_t dlgShowCRectBitmap(CBaseWnd& window, DlgCRectBitmapData& data);
// Registers both commands' entries.
void dlgInstallCRectBitmapDialogs();
