// Loading, closing, rendering and writing the Gerber images of a drawing window.
#include "engine/features/gbr_layers.h"

#include "engine/base/progressbox.h"
#include "engine/base/yqanswer.h"
#include "engine/base/yqlang.h"
#include "engine/features/gbr_reader.h"
#include "engine/window/wnd_hooks.h"
#include "engine/window/wnd_raster.h"
#include "engine/window/wnd_state.h"
#include "engine/window/wnd_window.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// The message box is owned by the viewer's window while that window is live; otherwise the owner
// is 0 and the text is still shown.
void Tell(const WndGerberViewer& viewer, std::u16string_view text, std::u16string_view caption,
          uint32_t icon = kMbIconError)
{
    const ZvWindow* window = viewer.window;
    const YqWindowRef owner = window && wndIsLive(window) ? reinterpret_cast<YqWindowRef>(window->view) : 0;
    yqAnswers().AskMessageBox(owner, text, caption, kMbOk | icon);
}

// Does nothing without a box. Painting right after the text is set puts it on screen before the
// long step that follows.
void ShowText(ProgressBox* progress, std::u16string_view key)
{
    if (!progress)
        return;
    progress->SetText(yqLangText(key));
    progress->Paint();
}

// A YqColour holds red in its low byte, then green, then blue, so 0x0000FF sets the entry to red
// 255, green 0, blue 0.
void SetEntry(CYqDib& dib, uint32_t index, YqColour c)
{
    dib.SetPalColor(index, static_cast<uint8_t>(c & 0xFF), static_cast<uint8_t>((c >> 8) & 0xFF),
                    static_cast<uint8_t>((c >> 16) & 0xFF));
}

} // namespace

// The callback keeps the bare pointer, so the box must outlive it. Without a box the result is an
// empty function, which callers test before calling.
GbrProgress gbrProgress(ProgressBox* box)
{
    if (!box)
        return {};
    return [box](int32_t mode, int64_t value) {
        if (mode == 0 && value > 0)
            box->SetRange(0, static_cast<int32_t>(std::min<int64_t>(value, INT32_MAX)));
        else if (mode == 1)
            box->Step();
        return box->Cancelled();
    };
}

CGbrImage* CGbrLayerSet::Image(int32_t slot) const
{
    if (slot < 0 || slot >= kGerberLayersMax)
        return nullptr;
    return static_cast<CGbrImage*>(viewer.layers[static_cast<size_t>(slot)].get());
}

// Must run after layerCount is updated: a count of 1 means the new image stands alone, so its box
// replaces the old extents instead of being joined to those of an image that is gone.
void CGbrLayerSet::JoinExtents(const CGbrImage& image)
{
    const CGeRect e = image.GetExtents().ToGe();
    if (viewer.layerCount == 1) {
        viewer.extents = e;
        return;
    }
    viewer.extents = {std::min(viewer.extents.left, e.left), std::min(viewer.extents.bottom, e.bottom),
                      std::max(viewer.extents.right, e.right), std::max(viewer.extents.top, e.top)};
}

// The new image is built in a local pointer and moved into its slot after gbrLoadFile succeeds, so
// each earlier return leaves the viewer record as it was. The steps after the move depend on each
// other: slot and count, then extents, then the cached bitmaps made over those extents, then the
// view.
bool CGbrLayerSet::Load(std::u16string_view fileName, ProgressBox* progress)
{
    if (viewer.layerCount >= kGerberLayersMax)
        return false;
    // Read aside: the shown image goes only when the new one has loaded.
    auto image = std::make_unique<CGbrImage>();
    image->colour = 0xFFFFFF;
    image->progress = gbrProgress(progress);
    std::u16string error;
    if (!gbrLoadFile(fileName, *image, error)) {
        Tell(viewer, error, yqLangText(kGbrLoadCaption));
        return false;
    }
    // The callback refers to the caller's progress box, while the image stays in the viewer after
    // this call, so the link is cut here.
    image->progress = nullptr;
    // With a count of 0 or 1 the image goes to slot 0 and the count becomes 1, which replaces a
    // single shown image. A count of 2 would give slot 2 and a count of 3.
    const int32_t slot = viewer.layerCount == 1 ? 0 : viewer.layerCount;
    viewer.layers[static_cast<size_t>(slot)] = std::move(image);
    viewer.layerCount = slot + 1;
    viewer.currentLayer = 0;
    CGbrImage& loaded = *Image(slot);
    JoinExtents(loaded);
    MakeCachedBitmaps(loaded, progress);
    if (ZvWindow* window = viewer.window; window && wndIsLive(window)) {
        window->UpdateFromBlock(nullptr);
        window->ZoomExtents();
        window->ClearZoomHistory();
    }
    if (const std::u16string note = loaded.NoteText(); !note.empty())
        Tell(viewer, note, yqLangText(kGbrLoadCaption), kMbIconInformation);
    return true;
}

// Fills the two bitmaps that Paint picks from when the view is coarse. The second is a shrunken
// copy of the first where possible, 900 by 600 becoming 300 by 200, which saves painting all
// shapes again. If the sides would fall below 2 pixels, or copying or resizing fails, it is
// rendered at the larger dot size.
void CGbrLayerSet::MakeCachedBitmaps(CGbrImage& image, ProgressBox* progress) const
{
    ShowText(progress, u"GBR_LOADING2");
    if (!RenderDib(viewer.extents, viewer.pixelSize, image.bitmaps[0], progress))
        return;
    ShowText(progress, u"GBR_LOADING3");
    const CYqDib& first = image.bitmaps[0];
    const uint32_t w = first.Width() / 3;
    const uint32_t h = first.Height() / 3;
    if (w >= 2 && h >= 2 && yqImageLibrary() && image.bitmaps[1].Copy(first) &&
        image.bitmaps[1].Resize(w, h, 0))
        return;
    // The copy may have succeeded and the resize failed, so the full-size copy is dropped before
    // rendering anew.
    image.bitmaps[1].Free();
    RenderDib(viewer.extents, viewer.pixelSize * kGbrSecondBitmapFactor, image.bitmaps[1], progress);
}

void CGbrLayerSet::Close()
{
    viewer.layers[0].reset();
    for (int32_t slot = 1; slot < kGerberLayersMax; ++slot)
        viewer.layers[static_cast<size_t>(slot)].reset();
    viewer.layerCount = 0;
    viewer.currentLayer = 0;
    viewer.extents = {};
}

void CGbrLayerSet::DeleteAll() { Close(); }

// Renders through the window's own view: the view is pointed at the rectangle, Paint draws into an
// offscreen section, and the pixels are copied to the target. The test on dot is written as a
// negation so that NaN is refused along with zero and negative sizes.
bool CGbrLayerSet::RenderDib(const CGeRect& rect, double dot, CYqDib& target, ProgressBox* progress) const
{
    ZvWindow* window = viewer.window;
    int32_t width = 0;
    int32_t height = 0;
    // The size is checked in full before anything is made.
    if (!window || !wndIsLive(window) || !(dot > 0.0) ||
        !wndRasterPixels((rect.right - rect.left) / dot, (rect.top - rect.bottom) / dot, width, height))
        return false;
    const int32_t ppm = wndPixelsPerMetre(1.0 / dot);
    const std::unique_ptr<WndRasterSection> section = wndMakeRasterSection(width, height, ppm, ppm);
    if (!section)
        return false;
    // Paint takes the visible rectangle and pixel size from the window's view, so Show has to come
    // before it, and the scope must last until painting is done.
    WndOffscreenScope scope(*window);
    scope.Show(rect, width, height);
    WndCanvas& canvas = section->Canvas();
    canvas.FillRect({0, 0, width, height}, viewer.background);
    // Vector-only painting keeps the cached bitmaps out of their own making, and leaves out
    // Paint's background fill, which the line above has already done.
    Paint(canvas, progress, true);
    return section->CopyTo(target);
}

// Renders in colour first, then reduces to one bit: a pixel equal to the background gives 0 and
// any other colour gives 1. The resolution is in pixels per drawing unit, so its inverse is the
// dot size. A resolution of zero or less, a failed render and a failed save all end in the same
// message.
bool CGbrLayerSet::SaveBitmap(const CGbrImage& image, ProgressBox* progress) const
{
    const double resolution = viewer.resolution;
    const CGeRect& rect = viewer.outputRect;
    CYqDib colour;
    bool saved = false;
    if (resolution > 0.0) {
        ShowText(progress, u"GBR_MAKE_BITMAP");
        if (RenderDib(rect, 1.0 / resolution, colour, progress)) {
            ShowText(progress, u"GBR_FILE_BITMAP");
            CYqDib bits;
            const uint32_t w = colour.Width();
            const uint32_t h = colour.Height();
            const YqColour bg = viewer.background;
            // The background as the bitmap's bytes hold it: blue, green, red.
            const uint8_t back[3] = {static_cast<uint8_t>(bg >> 16), static_cast<uint8_t>(bg >> 8),
                                     static_cast<uint8_t>(bg)};
            if (bits.Create(h, w, 1, {}, false)) {
                for (uint32_t row = 0; row < h; ++row) {
                    const uint8_t* px = colour.Row(row);
                    uint8_t* to = bits.Row(row);
                    // The leftmost pixel is the highest bit of its byte: x = 10 lands in byte 1
                    // with mask 0x80 >> 2 = 0x20. The source advances three bytes per pixel.
                    for (uint32_t x = 0; x < w; ++x, px += 3)
                        if (px[0] != back[0] || px[1] != back[1] || px[2] != back[2])
                            to[x / 8] = static_cast<uint8_t>(to[x / 8] | (0x80U >> (x % 8)));
                }
                const int32_t ppm = wndPixelsPerMetre(resolution);
                bits.header.biXPelsPerMeter = ppm;
                bits.header.biYPelsPerMeter = ppm;
                SetEntry(bits, 0, bg);
                SetEntry(bits, 1, image.colour);
                const std::u16string file(viewer.outputFile.data());
                saved = bits.Save(file);
            }
        }
    }
    if (!saved)
        Tell(viewer, yqLangText(u"GBR_ERR_BITMAP"), wndState().messageCaption);
    return saved;
}

// Window painting passes no progress box and allows the cached bitmaps. The layer set holds just a
// reference to the viewer record, so a temporary one for each paint is enough.
void gbrInstallWindowHooks(WndHooks& hooks)
{
    hooks.paint.gerber = [](ZvWindow& window, WndCanvas& canvas) {
        if (window.gerber && window.gerber->layerCount > 0)
            CGbrLayerSet(*window.gerber).Paint(canvas, nullptr, false);
    };
}
