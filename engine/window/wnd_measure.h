// The display's measure of TrueType text styles as the window offers it: the database's
// measuring seam, which the window library fills on Windows.
#pragma once

class ZvDbDrawing;
class ZvDbTextStyle;

// Puts the display's measure into the database's seam on Windows; natively nothing measures and
// the seam stays as it is.
void wndInstallTtfMeasure();
// The width and height ratios of a TrueType style measured through the seam; nothing while the
// seam is empty.
void wndMeasureTtfStyle(ZvDbTextStyle& style);
// The same for every text style of the drawing.
void wndMeasureTtfStyles(ZvDbDrawing& drawing);
