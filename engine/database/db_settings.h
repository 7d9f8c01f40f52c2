// ZvDrwSettings: a drawing's display and formatting settings (units, resolutions, colours,
// explode, grip and selection options), with their defaults.
#pragma once

#include <array>
#include <cstdint>

// Colours of kind RGB hold 0x00BBGGRR, red in the low byte.
struct ZvDrwSettings {
    int32_t linearUnit = 2; // CAD_LUNIT_DECIM
    int32_t linearPrecision = 3;
    int32_t insertionUnits = 4; // CAD_INSUNIT_MILLIMETERS
    int32_t angleUnit = 0; // CAD_AUNIT_DEGREE
    double baseAngle = 0.0;
    int32_t clockwise = 0;
    int32_t anglePrecision = 2;
    int32_t newPointMode = 3; // CAD_POINT_X
    double newPointSize = -0.5;
    // Stored with the drawing; nothing here reads them.
    int32_t furtherUnitInt = 1;
    double furtherUnitReal = 1.0;
    std::array<char16_t, 3> angleSymbols{u'd', u'\'', u'"'};
    double spiralRadius = 1.0;
    bool pickSpiralRadius = true;
    double spiralTurns = 3.0;
    bool spiralClockwise = false;
    bool spiralClosed = true;
    int32_t textResolution = 3;
    int32_t arcResolution = 128;
    int32_t splineResolution = 20;
    uint32_t cursorColorModel = 0x96DCDC;
    uint32_t foreColorModel = 0xFFFFFF;
    uint32_t backColorModel = 0x000000;
    uint32_t cursorColorPaper = 0x000000;
    uint32_t foreColorPaper = 0x000000;
    uint32_t paperColor = 0xFFFFFF;
    uint32_t backColorPaper = 0xA9A9A9;
    uint32_t furtherColor = 0x3C3C3C; // stored with the drawing
    uint32_t clipRectColor = 0x0000FF;
    double furtherReal = 0.2; // stored with the drawing
    bool syncZoom = false;
    bool explodeArcs = true;
    bool explodePlinesToLinesArcs = true;
    bool explodeToSimplePlines = false;
    bool explodeTextToSplines = false;
    bool gripsEnabled = true;
    int32_t gripsLimit = 10;
    uint32_t gripFillColor = 0xFF3F00;
    uint32_t gripBorderColor = 0xFAFA78;
    int32_t selectionPenMode = 0; // CAD_SELPEN_COLOR
    uint32_t selectionColor = 0xFF00FF;
    uint32_t selectionColor2 = 0x78F0F0;
    bool selectByLayer = false;
    bool selectInsidePolygons = false;
    bool selectInsideFilledPolygons = true;
    bool selectInsideImages = true;
};
