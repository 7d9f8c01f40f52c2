// The camera frame's painter: the camera's picture, or the default picture (the engine's packed one
// or the built-in pattern) while none is connected, stretched into the frame; then the frame. While
// a live picture shows with a positive interval the camera timer runs, so the picture is taken again.
#include "engine/window/wnd_window.h"

#include "engine/annotations/ann_camera.h"
#include "engine/base/yqdib.h"
#include "engine/base/yqlist.h"
#include "engine/geometry/ge_regen.h"
#include "engine/geometry/ge_transform.h"
#include "engine/window/wnd_camera.h"
#include "engine/window/wnd_draw.h"
#include "engine/window/wnd_hooks.h"
#include "engine/window/wnd_painters.h"
#include "engine/window/wnd_state.h"
#include "engine/window/wnd_timers.h"

#include <algorithm>
#include <array>
#include <vector>

namespace {

// The extents of the frame, through the transform of the block reference it lies in.
CGeRect CameraBox(const ZvDbCamera& camera, const CGeXform* xform)
{
    const CGeRect& f = camera.Frame();
    if (!xform)
        return f;
    std::array<CGePoint, 4> corners{{{f.left, f.bottom}, {f.left, f.top}, {f.right, f.top}, {f.right, f.bottom}}};
    for (CGePoint& p : corners)
        geXformPoint(p, xform);
    CGeRect box{corners[0].x, corners[0].y, corners[0].x, corners[0].y};
    for (const CGePoint& p : corners)
        box = {std::min(box.left, p.x), std::min(box.bottom, p.y), std::max(box.right, p.x), std::max(box.top, p.y)};
    return box;
}

void PaintCamera(ZvWindow& window, WndCanvas& canvas, ZvDbCamera& camera, int32_t mode, const CGeXform* xform)
{
    if (mode == 0) {
        int32_t interval = 0;
        const auto& live = wndHooks().cameraPicture;
        CYqDib* picture = live ? live(interval) : nullptr;
        const bool connected = picture != nullptr;
        if (!picture)
            picture = &wndCameraDefaultPicture();
        picture->paintFlag = window.paint.selected ? 1 : 0;
        const CGeRect box = CameraBox(camera, xform);
        wndDrawImage(window, canvas, picture, {box.left, box.bottom}, {}, window.paint.vportClip,
                     box.right - box.left, box.top - box.bottom);
        if (connected && interval > 0 && window.HasView())
            wndPlatform().StartTimer(window.view, kWndTimerCamera, static_cast<uint32_t>(interval));
    }
    CYqList items;
    camera.Regen(items, xform, {.target = nullptr, .step = window.paint.step});
    window.StrokeItems(items, canvas, nullptr, mode, window.paint.selected);
}

} // namespace

CYqDib& wndCameraDefaultPicture()
{
    std::unique_ptr<CYqDib>& picture = wndState().cameraDefault;
    if (!picture) {
        picture = std::make_unique<CYqDib>();
        wndCameraLoadDefaultPicture(*picture);
    }
    return *picture;
}

bool wndCameraLoadDefaultPicture(CYqDib& picture)
{
    return wndCameraPictureFrom(picture, wndCameraPictureResource());
}

bool wndCameraPictureFrom(CYqDib& picture, std::span<const uint8_t> packed)
{
    if (!packed.empty() && yqLoadPackedDib(packed, picture))
        return true;
    // No packed picture, or one that does not read: the built-in pattern, byte i of the pixels
    // being (37 i) mod 256.
    std::vector<uint8_t> bytes(size_t{kWndCameraPictureRowBytes} * kWndCameraPictureHeight);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<uint8_t>(i * kWndCameraPatternFactor);
    picture.Create(kWndCameraPictureHeight, kWndCameraPictureWidth, kWndCameraPictureBits, bytes, false);
    return false;
}

void wndJoinCameraPainter()
{
    wndRegisterTypePainter(kEntTypeCamera, {[](ZvWindow& window, WndCanvas& canvas, ZvDbEntity& entity,
                                               int32_t mode, const CGeXform* xform) {
                                                ZvDbCamera* camera = annAsCamera(&entity);
                                                if (!camera)
                                                    return false;
                                                PaintCamera(window, canvas, *camera, mode, xform);
                                                return true;
                                            },
                                            {}});
}
