// The Gerber layers of a drawing window: loading and closing images in the window's viewer
// record, painting them under the drawing, rendering them into a bitmap and writing a one-bit
// BMP file. Portable: the canvas and the raster section are the window library's.
#pragma once

#include "engine/features/gbr_image.h"
#include "engine/window/wnd_features.h"

#include <cstdint>
#include <string>
#include <string_view>

class ProgressBox;
class WndCanvas;
struct WndHooks;

// The language key of the caption of the load's boxes.
inline constexpr std::u16string_view kGbrLoadCaption = u"GBR_ADDLAYER";
// The second cached bitmap is made at this many times the dot size.
inline constexpr double kGbrSecondBitmapFactor = 3.0;
// A figure holds at most this many points; further points are dropped.
inline constexpr size_t kGbrFigurePointsMax = 16350;

// The progress callback of the reader and the renderer over a progress box: (0, n) sets the
// range (n above 0), (1, 0) steps; true when the user cancelled in the box.
GbrProgress gbrProgress(ProgressBox* box);

// The set of a window's Gerber images, over the window's viewer record.
class CGbrLayerSet {
public:
    explicit CGbrLayerSet(WndGerberViewer& shown) : viewer(shown) {}

    // The image in a slot; none for an empty slot or one out of range.
    CGbrImage* Image(int32_t slot) const;
    // Reads the file aside and puts it in place of the shown image only when it loaded; a
    // failure shows the reader's text in the "Add Layer" box and keeps what was shown.
    bool Load(std::u16string_view fileName, ProgressBox* progress);
    void Close();
    void DeleteAll();
    // Paints every image under the drawing in the window's view.
    void Paint(WndCanvas& canvas, ProgressBox* progress, bool vectorOnly) const;
    // The loaded images within the rectangle at dot size d into a 24-bit bitmap; false when the
    // size is refused or painting failed.
    bool RenderDib(const CGeRect& rect, double dot, CYqDib& target, ProgressBox* progress) const;
    // The image into the viewer's output file as a one-bit BMP (palette: background, the image's
    // colour) over the output rectangle at the viewer's resolution; a failure shows
    // "GBR_ERR_BITMAP" and answers false.
    bool SaveBitmap(const CGbrImage& image, ProgressBox* progress) const;

private:
    void JoinExtents(const CGbrImage& image);
    void MakeCachedBitmaps(CGbrImage& image, ProgressBox* progress) const;

    WndGerberViewer& viewer;
};

// Lays the Gerber painter into the window's paint layers (engine start).
void gbrInstallWindowHooks(WndHooks& hooks);
