// The hatch dialogs: Hatch (1971) on the hatch command's record and Select Hatch Pattern (1972)
// of the property window; the pattern rows of the current pattern file, the density readout and
// the preview hatch both dialogs show. Their windows are in win32/dlg_hatch_win32.cpp.
#pragma once

#include "engine/commands/cmd_dialogs.h"
#include "engine/dialogs/dlg_frame.h"
#include "engine/geometry/ge_values.h"
#include "engine/window/wnd_basewnd.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class ZvDbDrawing;
class ZvDbHatch;

inline constexpr int32_t kDlgHatchTemplate = 1971;
inline constexpr int32_t kDlgSelectPatternTemplate = 1972;
inline constexpr int32_t kDlgHatFileId = 101;
inline constexpr int32_t kDlgHatBrowseId = 103;
inline constexpr int32_t kDlgHatPatternId = 105;
inline constexpr int32_t kDlgHatPreviewId = 107;
inline constexpr int32_t kDlgHatAngleId = 109;
inline constexpr int32_t kDlgHatScaleId = 111;
inline constexpr int32_t kDlgHatDensityId = 112;
inline constexpr int32_t kDlgHatListId = 120;
extern const DlgLayout kDlgHatchLayout;
extern const DlgLayout kDlgSelectPatternLayout;

// The row standing for a solid fill, first in both lists; its blanks keep it first when sorted.
inline constexpr std::u16string_view kDlgHatchSolidRow = u"  *SOLID*";
// The block that holds the preview hatch while a dialog is open.
inline constexpr std::u16string_view kDlgHatchPreviewBlock = u"*@# Hatch Block #@*";
inline constexpr std::u16string_view kDlgSelectPatternName = u"dlgSelectHatchPattern";
inline constexpr std::u16string_view kDlgHatchFileFilter = u"Hatch pattern file  (*.pat)|*.pat|";
inline constexpr std::u16string_view kDlgHatchFileExt = u"pat";
// About this many repetitions of a pattern fill the preview's width.
inline constexpr double kDlgHatchPreviewRepeats = 5.123;
// Characters of the scale box read as a number.
inline constexpr size_t kDlgHatchScaleChars = 12;

// The solid row, then the header lines of the file sorted without regard to case (a file that
// cannot be opened gives the solid row alone).
std::vector<std::u16string> dlgHatchPatternRows(std::u16string_view file);
// The row whose whole text equals the name without regard to case, else the first whose pattern
// name (the text before the comma) equals the name's; none when no row names it.
std::optional<size_t> dlgHatchRowOf(const std::vector<std::u16string>& rows, std::u16string_view name);
// The row the Hatch dialog reopens on, for the process.
size_t& dlgHatchRememberedRow();
// A row as a pattern name: at most the name's characters.
std::u16string dlgHatchRowName(std::u16string_view row);
// The preview's scale: about five repetitions of a pattern of that size across the width, 1 when
// the size or the result is not above 0.
double dlgHatchPreviewScale(double previewWidth, double patternSize);
// The density label: "Density = n" with n = e / s / scale, e the larger side of the boundary's
// extents and s the pattern's size; "***" in place of n when the scale typed is not above 0; one
// blank when the pattern has no size (solid).
std::u16string dlgHatchDensityText(const CGeRect& extents, double patternSize, std::u16string_view scaleText);
// Asks for another pattern file (the open-file dialog, in the current file's folder, else the
// engine's); true when one was chosen, which is then the current pattern file.
bool dlgHatchChooseFile(YqWindowRef owner);

// The preview hatch: one hatch in the preview block of a private drawing, bounded by the preview
// rectangle, so that no preview touches the user's drawing.
class DlgHatchPreview {
public:
    DlgHatchPreview();
    ~DlgHatchPreview();
    DlgHatchPreview(const DlgHatchPreview&) = delete;
    DlgHatchPreview& operator=(const DlgHatchPreview&) = delete;

    // The preview rectangle of a frame of that many pixels: corners (-0.01, 0), (-0.01, height),
    // (width, height), (width, 0) in drawing units.
    void SetFrame(int32_t width, int32_t height);
    // Loads the row's pattern from the current pattern file (a name the file does not hold, the
    // solid row's included, gives a solid preview), scales it to the preview and regenerates it.
    void ApplyRow(std::u16string_view row);
    const ZvDbHatch& Hatch() const { return *hatch; }
    double PatternSize() const;
    CGeRect Extents() const;

private:
    std::unique_ptr<ZvDbDrawing> drawing;
    ZvDbHatch* hatch = nullptr;
    double frameWidth = 0.0;
};

// What Select Hatch Pattern shows and, on OK, the row chosen.
struct DlgSelectPatternRecord {
    std::u16string name;
};

// The Hatch dialog (events off while open): asks for a pattern file first when the current one
// does not exist; on OK the record takes the chosen row's name (at most 63 characters), the angle
// normalised and a scale of 0 or more. The record's pattern file is the current pattern file
// whenever the dialog was shown. kIdOk when confirmed.
intptr_t dlgHatch(CBaseWnd& window, ZvHatchParams& params);
// Select Hatch Pattern over the owner: true on OK with the name the chosen row's whole text, or
// empty for the solid row; the name unchanged otherwise.
bool dlgSelectHatchPattern(CBaseWnd& window, YqWindowRef owner, std::u16string& name);

// The windows: kDlgIdOk when confirmed, 0 when they could not show.
intptr_t dlgShowHatch(CBaseWnd& window, ZvHatchParams& params);
intptr_t dlgShowSelectHatchPattern(CBaseWnd& window, YqWindowRef owner, DlgSelectPatternRecord& record);
