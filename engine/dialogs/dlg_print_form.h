// The Print dialog's working state without its window: the area list, fit to paper and centring,
// the scale pair, offsets and copies read from their texts, and every value and device text the
// dialog shows. The window only shows what this holds and hands it what the user did.
#pragma once

#include "engine/database/db_print.h"
#include "engine/geometry/ge_values.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct ZvPrinterSetup;

// Characters read from the scale and offset boxes, and from the copies box.
inline constexpr size_t kDlgPrintNumberChars = 11;
inline constexpr size_t kDlgPrintCopiesChars = 2;
// While fit is on, an offset smaller than this shows as 0.
inline constexpr double kDlgPrintOffsetShownZero = 0.7;
// What the Print dialog ends with.
inline constexpr intptr_t kDlgPrintCancel = 0;
inline constexpr intptr_t kDlgPrintPrint = 1;
inline constexpr intptr_t kDlgPrintPick = 2;
inline constexpr intptr_t kDlgPrintPreview = 3;

// The paper as the print arithmetic sees it: size, orientation and margins in millimetres.
struct DlgPrintPaper {
    double width = 210.0;
    double height = 297.0;
    bool landscape = false;
    double left = 0.0;
    double bottom = 0.0;
    double right = 0.0;
    double top = 0.0;
};
DlgPrintPaper dlgPrintPaperOf(const ZvPrinterSetup& setup);

// Fit: s = min(pw / aw, ph / ah), the area turned on landscape paper; the scale becomes s and the
// drawing units paper units / s. An area or paper that gives no finite scale above 0 changes
// nothing (false).
bool dlgPrintFitScale(ZvPrintParams& params, const DlgPrintPaper& paper);
// Centring with the scale: the offsets that put the area in the middle of the printable area.
void dlgPrintCentre(ZvPrintParams& params, const DlgPrintPaper& paper);

// The scale numbers with 4 decimals, no trailing zeros nor point; offsets with 2 decimals.
std::u16string dlgPrintScaleText(double value);
std::u16string dlgPrintOffsetText(double value, bool fit);
// Copies from their box: the first two characters as an integer, 0 when they are none.
int32_t dlgPrintReadCopies(std::u16string_view text);

// The rectangles the area list chooses from, as the window gives them.
struct DlgPrintAreas {
    CGeRect visible;
    CGeRect extents;
    std::optional<CGeRect> layout; // a paper layout's printable rectangle; none in model space
};

// The device texts of the dialog's printer group.
struct DlgPrintDeviceTexts {
    std::u16string name;
    std::u16string resolution;
    std::u16string paper;
    std::u16string printable;
    std::u16string margins;
};
DlgPrintDeviceTexts dlgPrintDeviceTexts(const ZvPrinterSetup& setup);
// The device name in a device names block as the printer dialog gives it (outside bytes: every
// offset checked), at most kDlgPrintDeviceNameMax characters; empty when it holds none.
inline constexpr size_t kDlgPrintDeviceNameMax = 254;
std::u16string dlgPrintDeviceName(std::span<const uint8_t> devNames);

// One area list entry: its key and the area it chooses.
struct DlgPrintAreaItem {
    std::u16string_view key;
    int32_t area;
};

class DlgPrintForm {
public:
    // Opens on the record: lengths in millimetres, the area chosen when it is not yet.
    DlgPrintForm(ZvPrintParams& edited, const DlgPrintAreas& areas, const DlgPrintPaper& paper);

    std::vector<DlgPrintAreaItem> AreaItems() const;
    // The area list's choice; true when the dialog ends for a pick of the window.
    bool AreaChosen(int32_t area);
    void ToggleFit();
    void ToggleCentre();
    void ToggleLineweights() { params.scaleLineweights = !params.scaleLineweights; }
    void ToggleBlack() { params.allBlack = !params.allBlack; }
    // The scale boxes (only while fit is off; a number not above 0 keeps the one before) and the
    // offset boxes (only while centring is off; a text that is no number reads 0).
    void ReadScale(std::u16string_view paperText, std::u16string_view drawingText);
    void ReadOffsets(std::u16string_view xText, std::u16string_view yText);
    void ReadCopies(std::u16string_view text) { params.copies = dlgPrintReadCopies(text); }
    // After the printer set-up changed the paper.
    void PaperChanged(const DlgPrintPaper& now);

    const ZvPrintParams& Params() const { return params; }
    std::u16string ScalePaperText() const { return dlgPrintScaleText(params.scalePaper); }
    std::u16string ScaleDrawingText() const { return dlgPrintScaleText(params.scaleDrawing); }
    std::u16string OffsetXText() const { return dlgPrintOffsetText(params.offsetX, params.fitToPaper); }
    std::u16string OffsetYText() const { return dlgPrintOffsetText(params.offsetY, params.fitToPaper); }
    bool PickEnabled() const { return params.area == kPrintAreaWindow; }

private:
    void Refit();
    // The area's rectangle from the window for the display, the extents and the layout's paper.
    void TakeAreaRect();

    ZvPrintParams& params;
    DlgPrintAreas areas;
    DlgPrintPaper paper;
};
