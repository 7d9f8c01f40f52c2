// The print parameters of a page (ZvPrintParams), their defaults and the scale pair.
#pragma once

#include "engine/geometry/ge_values.h"

#include <cstddef>
#include <cstdint>
#include <string>

inline constexpr size_t kPrinterNameUnits = 128; // at most 127 characters

// Print areas.
inline constexpr int32_t kPrintAreaUnchosen = 0; // the print dialog chooses on first use
inline constexpr int32_t kPrintAreaDisplay = 1;
inline constexpr int32_t kPrintAreaExtents = 2;
inline constexpr int32_t kPrintAreaWindow = 3;
inline constexpr int32_t kPrintAreaPaper = 4;

struct ZvPrintParams {
    std::u16string printerName;   // at most kPrinterNameUnits - 1 units
    CGeRect rect{0, 0, 100, 100}; // drawing units
    double offsetX = 0.0;         // millimetres on the paper
    double offsetY = 0.0;
    double scale = 1.0;           // millimetres of paper per drawing unit
    bool scaleLineweights = false;
    bool fitToPaper = true;
    bool centre = true;
    bool inches = false;          // show lengths in inches
    double scalePaper = 1.0;      // the scale as paper units : drawing units
    double scaleDrawing = 1.0;
    int32_t area = kPrintAreaUnchosen;
    int32_t copies = 1;
    bool allBlack = false;        // all colours print black
};

void dbPrintParamsInit(ZvPrintParams& params);
// The scale pair from params.scale: s : 1 for s > 1, otherwise 1 : 1/s. A scale that is not a
// positive finite number cannot be printed with; it becomes 1 and the pair 1 : 1.
void dbPrintScaleToPair(ZvPrintParams& params);
