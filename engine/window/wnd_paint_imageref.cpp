// The image reference's painter: its display bitmap stretched into its extents and clipped to its
// outline (both through the transform of the block reference it lies in), told its angle, its
// selection and its transparency; then, with the border on or in a preview, its outline.
#include "engine/window/wnd_window.h"

#include "engine/annotations/ann_imageref.h"
#include "engine/geometry/ge_transform.h"
#include "engine/window/wnd_draw.h"
#include "engine/window/wnd_painters.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <vector>

namespace {

void PaintImageRef(ZvWindow& window, WndCanvas& canvas, ZvDbImageRef& reference, int32_t mode, const CGeXform* xform)
{
    std::vector<CGePoint> outline;
    reference.GetOutline(outline);
    CGePoint lowerLeft = reference.GetCornerPoint(0);
    CGePoint lowerRight = reference.GetCornerPoint(6);
    double angle = reference.Angle();
    if (xform) {
        for (CGePoint& p : outline)
            geXformPoint(p, xform);
        geXformPoint(lowerLeft, xform);
        geXformPoint(lowerRight, xform);
        angle = std::atan2(lowerRight.y - lowerLeft.y, lowerRight.x - lowerLeft.x);
    }
    CGeRect box{outline[0].x, outline[0].y, outline[0].x, outline[0].y};
    for (const CGePoint& p : outline)
        box = {std::min(box.left, p.x), std::min(box.bottom, p.y), std::max(box.right, p.x), std::max(box.top, p.y)};
    if (mode == 0) {
        // The bitmap carries the reference's drawing settings, as its drawing reads them.
        if (CYqDib* dib = reference.DisplayDib()) {
            dib->paintValue = angle;
            dib->paintFlag = window.paint.selected ? 1 : 0;
            dib->drawMode = reference.Transparency();
            dib->transparentColor = reference.TransparentColor();
            dib->alpha = reference.TransparentAlpha();
            wndDrawImage(window, canvas, dib, {box.left, box.bottom}, outline, window.paint.vportClip,
                         box.right - box.left, box.top - box.bottom);
        }
    }
    if (reference.HasBorder() || mode != 0)
        wndDrawPtbuf(window, canvas, outline, true);
}

} // namespace

void wndJoinImageRefPainter()
{
    wndRegisterTypePainter(kEntTypeImageRef, {[](ZvWindow& window, WndCanvas& canvas, ZvDbEntity& entity,
                                                 int32_t mode, const CGeXform* xform) {
                                                  auto* reference = dynamic_cast<ZvDbImageRef*>(&entity);
                                                  if (!reference)
                                                      return false;
                                                  PaintImageRef(window, canvas, *reference, mode, xform);
                                                  return true;
                                              },
                                              {}});
}
