// The camera record: connecting a device through the camera library, disconnecting it, taking
// snapshots into its image, and the hooks of the live picture.
#include "engine/window/wnd_camera.h"

#include "engine/base/yqcodepage.h"
#include "engine/base/yqdib.h"
#include "engine/window/wnd_hooks.h"
#include "engine/window/wnd_painters.h"
#include "engine/window/wnd_platform.h"
#include "engine/window/wnd_window.h"

#include <cstring>

namespace {

// The image described by the library, made for the frames; false when it cannot be made.
bool CameraMakeImage(ZvCamera& camera, ZvCameraLib& lib)
{
    int32_t width = 0;
    int32_t height = 0;
    int32_t bits = 0;
    int32_t format = 0;
    if (lib.fn.getImageDescription(camera.grabber, &width, &height, &bits, &format) == 0 || width <= 0 ||
        height <= 0 || bits <= 0)
        return false;
    if (!camera.image)
        camera.image = std::make_unique<CYqDib>();
    if (!camera.image->Create(static_cast<uint32_t>(height), static_cast<uint32_t>(width),
                              static_cast<uint32_t>(bits), {}, true))
        return false;
    camera.width = width;
    camera.height = height;
    return true;
}

// Lets go of a device opened for an attempt that failed: live picture, device and grabber.
void CameraAbandon(ZvCamera& camera, ZvCameraLib& lib, bool live)
{
    if (live) {
        lib.fn.stopLive(camera.grabber);
        lib.fn.closeVideoCaptureDevice(camera.grabber);
    }
    lib.ReleaseGrabber(camera);
    camera.deviceName.clear();
    camera.width = 0;
    camera.height = 0;
    if (camera.image)
        camera.image->Free();
}

} // namespace

void ZvCamera::Init()
{
    grabber = nullptr;
    deviceName.clear();
    width = 0;
    height = 0;
    image = std::make_unique<CYqDib>();
    interval = kCameraIntervalStart;
    nameIndex = 0;
}

ZvCamera& wndCamera()
{
    static ZvCamera& camera = []() -> ZvCamera& {
        auto* made = new ZvCamera;
        made->Init();
        return *made;
    }();
    return camera;
}

bool wndCameraConnect(std::u16string_view deviceName)
{
    ZvCamera& camera = wndCamera();
    if (camera.Connected() || !wndCameraLibReady())
        return false;
    ZvCameraLib& lib = wndCameraLib();
    if (lib.DeviceCount() <= 0)
        return false;
    camera.grabber = lib.fn.createGrabber();
    if (!camera.grabber)
        return false;
    if (deviceName == kCameraDialogName) {
        lib.fn.showDeviceSelectionDialog(camera.grabber);
    } else {
        std::string name;
        if (deviceName.empty()) {
            const char* first = lib.DeviceAt(0);
            name = first ? yqWideToAnsi(lib.LastName(), kCameraOpenNameBytes) : std::string();
        } else {
            name = yqWideToAnsi(deviceName, kCameraOpenNameBytes);
        }
        lib.fn.openVideoCaptureDevice(camera.grabber, name.c_str());
    }
    const char* opened = lib.DeviceNameOf(camera.grabber);
    if (!opened || *opened == '\0') {
        CameraAbandon(camera, lib, false);
        return false;
    }
    camera.deviceName = std::u16string(lib.LastName().substr(0, kCameraDeviceNameMax));
    lib.fn.startLive(camera.grabber, 0);
    // A description the image cannot take (depth, size) fails the connection: a camera whose frames
    // have nowhere to go is no camera.
    if (!CameraMakeImage(camera, lib)) {
        CameraAbandon(camera, lib, true);
        return false;
    }
    wndCameraShot(camera);
    return true;
}

bool wndCameraDisconnect(ZvCamera& camera)
{
    if (!camera.Connected())
        return false;
    ZvCameraLib& lib = wndCameraLib();
    if (lib.Initialised()) {
        lib.fn.stopLive(camera.grabber);
        lib.fn.closeVideoCaptureDevice(camera.grabber);
    }
    lib.ReleaseGrabber(camera);
    camera.deviceName.clear();
    return true;
}

bool wndCameraShot(ZvCamera& camera)
{
    ZvCameraLib& lib = wndCameraLib();
    if (!camera.Connected() || !lib.Initialised())
        return false;
    lib.fn.snapImage(camera.grabber, kCameraSnapWaitForever);
    const uint8_t* frame = lib.fn.getImagePtr(camera.grabber);
    if (!frame)
        return false;
    // The frame has the described layout; an image of any other size would take too many or too
    // few of its bytes.
    CYqDib* image = camera.image.get();
    if (!image || image->Empty() || image->Width() != static_cast<uint32_t>(camera.width) ||
        image->Height() != static_cast<uint32_t>(camera.height))
        return false;
    image->SetRowsReversed(std::span<const uint8_t>(frame, image->Pixels().size()));
    return true;
}

CYqDib& wndCameraImage()
{
    ZvCamera& camera = wndCamera();
    if (camera.Connected() && camera.image && !camera.image->Empty())
        return *camera.image;
    return wndCameraDefaultPicture();
}

void wndImageDelete(std::unique_ptr<CYqDib>& image)
{
    if (image)
        image->Free();
    image.reset();
}

void wndInstallCameraHooks(WndHooks& hooks)
{
    hooks.cameraPicture = [](int32_t& intervalMs) -> CYqDib* {
        ZvCamera& camera = wndCamera();
        if (!camera.Connected() || !camera.image || camera.image->Empty())
            return nullptr;
        intervalMs = camera.interval;
        return camera.image.get();
    };
    // Without a live picture the timer has nothing to wait for: it stops.
    hooks.cameraTick = [](ZvWindow& window) {
        ZvCamera& camera = wndCamera();
        if (!camera.Connected() || camera.interval <= 0)
            return true;
        const uint32_t since = wndPlatform().TickCount() - window.lastPaintTick;
        if (since <= static_cast<uint32_t>(camera.interval))
            return false;
        wndCameraShot(camera);
        return true;
    };
}

void wndCameraStop()
{
    wndCameraDisconnect(wndCamera());
    wndCameraLib().Unbind();
}
