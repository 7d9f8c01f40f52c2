// ZvCamera: the one video camera of the process, connected through the camera library
// (wnd_camera_lib.h): connecting, disconnecting, snapshots into the camera's image, the picture
// camera frames show and its live refresh through the window's camera timer.
#pragma once

#include "engine/window/wnd_camera_lib.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class CYqDib;
class ZvWindow;
struct WndHooks;

// A device name keeps at most 63 characters; the name handed to the library at most 250 bytes.
inline constexpr size_t kCameraDeviceNameMax = 63;
inline constexpr size_t kCameraOpenNameBytes = 250;
inline constexpr std::u16string_view kCameraDialogName = u"<Dialog>";
// The live picture's interval in milliseconds: 1000 at start; 0 stops the refresh, and 1 to 39
// are refused.
inline constexpr int32_t kCameraIntervalStart = 1000;
inline constexpr int32_t kCameraIntervalMin = 40;
// A snapshot waits for its frame as long as it takes.
inline constexpr int32_t kCameraSnapWaitForever = -1;
// The packed default picture's resource: type "BINARY", identifier 104.
inline constexpr int32_t kCameraPictureResource = 104;

struct ZvCamera {
    // The library's grabber; null while no camera is connected.
    ZvGrabber grabber = nullptr;
    std::u16string deviceName;
    int32_t width = 0;
    int32_t height = 0;
    // The frames, top-down rows.
    std::unique_ptr<CYqDib> image;
    int32_t interval = kCameraIntervalStart;
    // The device whose name CAD_PROP_G_CAMERA_NAME reads next; negative: the connected one's.
    int32_t nameIndex = 0;

    // Not connected, empty name, size 0, a new empty image, interval 1000.
    void Init();
    bool Connected() const { return grabber != nullptr; }
};

// The process-wide camera record.
ZvCamera& wndCamera();

// Connects the device of that name ("<Dialog>": the library's selection dialog; empty: the first
// device) when no camera is connected and the library is initialised; false otherwise, with the
// grabber made for the attempt released.
bool wndCameraConnect(std::u16string_view deviceName);
// Stops the live picture, closes the device and releases the grabber; false without a grabber.
bool wndCameraDisconnect(ZvCamera& camera);
// Takes one frame into the camera's image, the last row first; false without a grabber, without a
// frame or when the image is not of the described size (the previous frame stays).
bool wndCameraShot(ZvCamera& camera);
// The connected camera's image, else the default picture.
CYqDib& wndCameraImage();
// Frees an image's rows and the image itself.
void wndImageDelete(std::unique_ptr<CYqDib>& image);

// The default picture from a packed block (unpacked size, packed size, zlib stream of a BMP file
// image): true when the block held one; otherwise the built-in pattern, and false.
bool wndCameraPictureFrom(CYqDib& picture, std::span<const uint8_t> packed);
// The bytes of the engine library's resource "BINARY" 104; empty where there is none.
std::vector<uint8_t> wndCameraPictureResource();

// The live refresh: the camera frames' painter takes the connected camera's picture and interval,
// and the window's camera timer takes a snapshot once the interval has passed since its last paint.
void wndInstallCameraHooks(WndHooks& hooks);
// The engine's last stop: the camera disconnected and the library unbound.
void wndCameraStop();
