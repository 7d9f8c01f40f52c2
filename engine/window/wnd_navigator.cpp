// The navigator: its overview, conversions, marker, mouse and window messages, and the drawing
// window's side (opening, closing and the host's notice).
#include "engine/window/wnd_navigator.h"

#include "engine/base/yqlang.h"
#include "engine/database/db_block.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_event.h"
#include "engine/window/wnd_hooks.h"
#include "engine/window/wnd_state.h"
#include "engine/window/wnd_window.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace {

WndNativeHandle NavCursor(int32_t id)
{
    // The frame cursor gives kind 4 and the grab cursor kind 5. Without the hook the result is
    // null.
    const auto& cursor = wndHooks().engineCursor;
    return cursor ? cursor(id - kWndNavCursorFrame + 4) : nullptr;
}

// The engine cursor kinds run from 1 for cursor 101.
static_assert(kWndNavCursorFrame - 101 + 1 == 4 && kWndNavCursorGrab - 101 + 1 == 5);

} // namespace

WndNavPlacement& wndNavPlacement()
{
    // The placement lives in the shared window state, so it outlasts a navigator and the next one
    // opens where the last one stood.
    return wndState().navPlacement;
}

std::optional<WndNavFit> wndNavFit(const CGeRect& extents, int32_t width, int32_t height)
{
    if (width <= 0 || height <= 0)
        return std::nullopt;
    const double w = extents.right - extents.left;
    const double h = extents.top - extents.bottom;
    // Extents without height have no ratio of their own, so a fixed one stands in and the division
    // by zero is avoided.
    const double aspect = h > 0.0 ? w / h : kWndNavFlatAspect;
    WndNavFit fit;
    fit.rect = extents;
    const double cx = (extents.left + extents.right) / 2.0;
    const double cy = (extents.bottom + extents.top) / 2.0;
    // The extents are narrower than the client area, so the height sets the scale and the width is
    // widened about the centre. A 100 by 100 square from 0 in 200 by 100 pixels gets pixel size 1
    // and runs from -50 to 150.
    if (aspect < static_cast<double>(width) / height) {
        fit.pixelSize = h / height;
        const double half = width * fit.pixelSize / 2.0;
        fit.rect.left = cx - half;
        fit.rect.right = cx + half;
    } else {
        // Here the width sets the scale. Extents of 200 by 50 from 0 in 100 by 100 pixels get
        // pixel size 2, and the height grows to run from -75 to 125.
        fit.pixelSize = w / width;
        const double half = height * fit.pixelSize / 2.0;
        if (half > 0.0) {
            fit.rect.bottom = cy - half;
            fit.rect.top = cy + half;
        }
    }
    // The negated comparison also catches a NaN. Extents that are a single point give pixel size 0
    // and are refused here.
    if (!(fit.pixelSize > 0.0) || !std::isfinite(fit.pixelSize) || !std::isfinite(fit.rect.left) ||
        !std::isfinite(fit.rect.right) || !std::isfinite(fit.rect.bottom) || !std::isfinite(fit.rect.top))
        return std::nullopt;
    return fit;
}

void wndNavSizing(int32_t side, WndPixelRect& rect)
{
    // Both edges belong to the rectangle, so the span is one less than the size. The dragged edge
    // is moved back and the opposite one stays; a side that does not drag an axis leaves that axis
    // alone.
    const int32_t span = kWndNavSizeMin - 1;
    if (rect.right - rect.left + 1 < kWndNavSizeMin) {
        if (side == kWndSizeLeft || side == kWndSizeTopLeft || side == kWndSizeBottomLeft)
            rect.left = rect.right - span;
        else if (side == kWndSizeRight || side == kWndSizeTopRight || side == kWndSizeBottomRight)
            rect.right = rect.left + span;
    }
    if (rect.bottom - rect.top + 1 < kWndNavSizeMin) {
        if (side == kWndSizeTop || side == kWndSizeTopLeft || side == kWndSizeTopRight)
            rect.top = rect.bottom - span;
        else if (side == kWndSizeBottom || side == kWndSizeBottomLeft || side == kWndSizeBottomRight)
            rect.bottom = rect.top + span;
    }
}

ZvNavigator::ZvNavigator(ZvWindow& owner) : window(&owner)
{
    Create(wndNavPlacement(), owner.parentWindow);
}

ZvNavigator::~ZvNavigator()
{
    EndDrag();
}

bool ZvNavigator::Create(const WndNavPlacement& at, YqWindowHandle owner)
{
    // A second call with the window already up changes nothing.
    if (view && view->Window())
        return true;
    if (!window)
        return false;
    view = wndPlatform().CreateNavigatorView(window->module);
    if (!view || !view->Create(*this, owner, at, yqLangText(kWndNavTitleKey))) {
        view.reset();
        return false;
    }
    StorePlacement();
    view->ClientSize(clientWidth, clientHeight);
    Rebuild();
    return true;
}

bool ZvNavigator::Rebuild()
{
    if (!window)
        return false;
    if (view)
        view->ClientSize(clientWidth, clientHeight);
    // The frame is taken before anything can fail, so the marker follows the view even if the
    // picture cannot be made.
    frameRect = window->View().visible;
    const std::optional<WndNavFit> fit = wndNavFit(window->View().extents, clientWidth, clientHeight);
    if (!fit)
        return false;
    // While this is set, FollowView ignores reports, so drawing the overview cannot replace the
    // frame with the overview's own rectangle.
    rendering = true;
    CYqDib rendered;
    const bool ok = window->RasterizeRect(fit->rect, rendered, false, fit->pixelSize);
    rendering = false;
    if (!ok || !overview.Copy(rendered))
        return false;
    // The rectangle and scale change only once the new picture is held. After a failure the old
    // picture still matches its old conversions.
    overviewRect = fit->rect;
    pixelSize = fit->pixelSize;
    if (view)
        view->Invalidate();
    return true;
}

CGePoint ZvNavigator::PixelToDrw(int32_t x, int32_t y) const
{
    const double cx = (overviewRect.left + overviewRect.right) / 2.0;
    const double cy = (overviewRect.bottom + overviewRect.top) / 2.0;
    // Pixels count downwards and drawing units upwards, hence the minus. With a 200 by 100
    // rectangle from 0, pixel size 1 and a client area of the same size, pixel (150, 20) is point
    // (150, 80).
    return {cx + pixelSize * (x - clientWidth / 2.0), cy - pixelSize * (y - clientHeight / 2.0)};
}

WndPixel ZvNavigator::DrwToPixel(const CGePoint& point) const
{
    const double cx = (overviewRect.left + overviewRect.right) / 2.0;
    const double cy = (overviewRect.bottom + overviewRect.top) / 2.0;
    return {wndHeldTrunc((point.x - cx) / pixelSize + clientWidth / 2.0 + 0.5),
            wndHeldTrunc(clientHeight / 2.0 - (point.y - cy) / pixelSize + 0.5)};
}

bool ZvNavigator::InsideFrame(const CGePoint& point) const
{
    // A point on the border is outside, so a frame without area cannot be grabbed.
    return point.x > frameRect.left && point.x < frameRect.right && point.y > frameRect.bottom &&
           point.y < frameRect.top;
}

void ZvNavigator::Paint(WndCanvas& canvas)
{
    PaintAt(canvas, DrwToPixel({(frameRect.left + frameRect.right) / 2.0, (frameRect.bottom + frameRect.top) / 2.0}));
}

// The centre is given apart from the frame so that a drag can draw the marker under the mouse;
// only the marker's size comes from the frame.
void ZvNavigator::PaintAt(WndCanvas& canvas, const WndPixel& centre)
{
    if (!overview.Empty()) {
        YqDibPlace place;
        place.dc = canvas.NativeDc();
        place.x = 0;
        place.y = static_cast<int32_t>(overview.Height()) - 1;
        place.corner = 1;
        canvas.DrawDib(overview, place);
    }
    const WndCanvasStateScope kept(canvas);
    canvas.Line({centre.x - kWndNavCrossBack, centre.y}, {centre.x + kWndNavCrossAhead, centre.y}, frameColour, 1);
    canvas.Line({centre.x, centre.y - kWndNavCrossBack}, {centre.x, centre.y + kWndNavCrossAhead}, frameColour, 1);
    // Half sizes are turned into overview pixels: a frame 50 units wide at pixel size 0.5 has a
    // half of 50 pixels.
    const int32_t halfW = wndHeldTrunc((frameRect.right - frameRect.left) / 2.0 / pixelSize);
    const int32_t halfH = wndHeldTrunc((frameRect.top - frameRect.bottom) / 2.0 / pixelSize);
    const int32_t left = wndHeldTrunc(static_cast<double>(centre.x) - halfW);
    const int32_t right = wndHeldTrunc(static_cast<double>(centre.x) + halfW);
    const int32_t top = wndHeldTrunc(static_cast<double>(centre.y) - halfH);
    const int32_t bottom = wndHeldTrunc(static_cast<double>(centre.y) + halfH);
    // The first corner is repeated to close the outline.
    const std::array<WndPixel, 5> outline = {
        WndPixel{left, top}, WndPixel{right, top}, WndPixel{right, bottom}, WndPixel{left, bottom}, WndPixel{left, top}};
    canvas.SelectPen(canvas.MakePen({kWndPsSolid, kWndNavFramePen, frameColour}));
    canvas.Polyline(outline);
}

void ZvNavigator::OnMouseMove(int32_t x, int32_t y)
{
    if (!dragging) {
        const WndNativeHandle cursor = InsideFrame(PixelToDrw(x, y)) ? NavCursor(kWndNavCursorFrame)
                                                                      : wndPlatform().ArrowCursor();
        if (view)
            view->SetCursor(cursor);
        return;
    }
    // Taking off the grab offset keeps the frame from jumping to centre itself on the mouse.
    const WndPixel centre{x - grab.x, y - grab.y};
    if (dragCanvas)
        PaintAt(*dragCanvas, centre);
    if (!live || !window)
        return;
    const CGePoint at = PixelToDrw(centre.x, centre.y);
    const double halfW = (frameRect.right - frameRect.left) / 2.0;
    const double halfH = (frameRect.top - frameRect.bottom) / 2.0;
    // The frame keeps its size, so the window moves without changing its zoom.
    window->ZoomRect({at.x - halfW, at.y - halfH, at.x + halfW, at.y + halfH}, true);
}

void ZvNavigator::OnLButtonDown(int32_t x, int32_t y)
{
    if (dragging || !InsideFrame(PixelToDrw(x, y)))
        return;
    if (view)
        view->SetCursor(NavCursor(kWndNavCursorGrab));
    const WndPixel centre =
        DrwToPixel({(frameRect.left + frameRect.right) / 2.0, (frameRect.bottom + frameRect.top) / 2.0});
    // The offset from the frame's centre is kept for the whole drag: centre (100, 60) grabbed at
    // (108, 55) gives (8, -5), and a move to (120, 70) puts the centre at (112, 75).
    grab = {x - centre.x, y - centre.y};
    if (view) {
        dragCanvas = view->WindowCanvas();
        view->CaptureMouse();
    }
    dragging = true;
}

void ZvNavigator::OnLButtonUp()
{
    if (!dragging)
        return;
    EndDrag();
    if (view)
        view->SetCursor(NavCursor(kWndNavCursorFrame));
}

void ZvNavigator::OnCaptureLost()
{
    EndDrag();
}

void ZvNavigator::EndDrag()
{
    if (!dragging)
        return;
    // The flag is cleared first, because releasing the mouse can come back through OnCaptureLost,
    // which then finds no drag.
    dragging = false;
    dragCanvas.reset();
    if (view)
        view->ReleaseMouse();
}

void ZvNavigator::OnMouseWheel(int32_t delta)
{
    if (window)
        window->ZoomAtCentre(delta);
}

void ZvNavigator::StorePlacement()
{
    if (view)
        view->Placement(wndNavPlacement());
}

void ZvNavigator::OnSize(int32_t kind, int32_t clientW, int32_t clientH)
{
    StorePlacement();
    clientWidth = clientW;
    clientHeight = clientH;
    // The overview is drawn again only for a restored window; for other kinds the old picture
    // stays.
    if (kind == kWndSizeRestored)
        Rebuild();
    if (window)
        window->FireNavigatorEvent();
}

void ZvNavigator::OnMove()
{
    StorePlacement();
    if (window)
        window->FireNavigatorEvent();
}

void ZvNavigator::OnSetFocus()
{
    Rebuild();
}

void ZvNavigator::OnDestroy()
{
    EndDrag();
    // The link is cut first. After Detach it is already null, and the owner is then left alone.
    ZvWindow* owner = std::exchange(window, nullptr);
    if (!owner || owner->navigator.get() != this)
        return;
    // The record goes with the window; nothing of it is touched after this.
    const std::unique_ptr<ZvNavigator> gone = std::move(owner->navigator);
    owner->FireNavigatorEvent();
    owner->Focus();
}

void ZvNavigator::FollowView(const CGeRect& visible)
{
    if (rendering)
        return;
    frameRect = visible;
    if (view)
        view->Invalidate();
}

void ZvNavigator::Detach()
{
    EndDrag();
    // The link is cleared before the window is destroyed, so OnDestroy returns early and leaves
    // the record to whoever holds it.
    window = nullptr;
    if (view)
        view->Destroy();
}

void wndInstallNavigator(WndHooks& hooks)
{
    hooks.refreshNavigator = [](ZvWindow& w) {
        if (w.navigator)
            w.navigator->Rebuild();
    };
    hooks.navigatorFollowView = [](ZvWindow& w, const CGeRect& visible) {
        if (w.navigator)
            w.navigator->FollowView(visible);
    };
}

bool ZvWindow::OpenNavigator()
{
    // A record whose window could not be made is kept without one.
    if (!navigator)
        navigator = std::make_unique<ZvNavigator>(*this);
    FireNavigatorEvent();
    // An existing navigator is kept as it is, and the host is notified all the same. True means
    // that a record exists.
    return navigator != nullptr;
}

void ZvWindow::CloseNavigator()
{
    // With a window, closing it leads to OnDestroy, which removes the record; a record without one
    // is dropped directly.
    if (navigator && navigator->view)
        navigator->view->Close();
    else
        navigator.reset();
    FireNavigatorEvent();
}
