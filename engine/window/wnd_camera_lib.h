// ZvCameraLib: the binding of the camera library (tisgrabber.dll in the engine's folder), its 21
// functions looked up by name in one fixed order, and the device queries over them. Process-wide,
// bound at the camera's first use, on the user-interface thread only.
#pragma once

#include "engine/base/yqdynlib.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

struct ZvCamera;

inline constexpr std::u16string_view kCameraLibraryFile = u"tisgrabber.dll";
inline constexpr std::u16string_view kCameraLibCaption = u"CLibTIS";
inline constexpr size_t kCameraFunctionCount = 21;
// The shared buffer of device names in UTF-16: 512 units, of which a name takes at most 510.
inline constexpr size_t kCameraNameBufferUnits = 512;
inline constexpr size_t kCameraNameBufferMax = 510;

// The library's grabber handle.
using ZvGrabber = void*;

// The library's functions as it exports them (one calling convention on x64). Texts are ANSI.
struct ZvCameraFunctions {
    int32_t (*initLibrary)(const char* licenceKey) = nullptr;
    void (*closeLibrary)() = nullptr;
    ZvGrabber (*createGrabber)() = nullptr;
    // Lets the grabber go and sets the handle at the address to null.
    void (*releaseGrabber)(ZvGrabber* grabber) = nullptr;
    int32_t (*openVideoCaptureDevice)(ZvGrabber grabber, const char* deviceName) = nullptr;
    void (*closeVideoCaptureDevice)(ZvGrabber grabber) = nullptr;
    int32_t (*openDevByUniqueName)(ZvGrabber grabber, const char* uniqueName) = nullptr;
    int32_t (*getDeviceCount)() = nullptr;
    const char* (*getDevice)(int32_t index) = nullptr;
    // The open device's name; null or empty when none is open.
    const char* (*getDeviceName)(ZvGrabber grabber) = nullptr;
    const char* (*getUniqueNameFromList)(int32_t index) = nullptr;
    int32_t (*getUniqueName)(ZvGrabber grabber, char* buffer, int32_t bufferSize) = nullptr;
    ZvGrabber (*showDeviceSelectionDialog)(ZvGrabber grabber) = nullptr;
    void (*showPropertyDialog)(ZvGrabber grabber) = nullptr;
    int32_t (*startLive)(ZvGrabber grabber, int32_t showWindow) = nullptr;
    void (*stopLive)(ZvGrabber grabber) = nullptr;
    int32_t (*snapImage)(ZvGrabber grabber, int32_t timeoutMs) = nullptr;
    int32_t (*saveImage)(ZvGrabber grabber, const char* fileName, int32_t fileType, int32_t quality) = nullptr;
    int32_t (*getImageDescription)(ZvGrabber grabber, int32_t* width, int32_t* height, int32_t* bitsPerPixel,
                                   int32_t* colourFormat) = nullptr;
    int32_t (*setFormat)(ZvGrabber grabber, int32_t colourFormat) = nullptr;
    // The last frame: rows of the described size, each padded to 4 bytes, the bottom row first.
    uint8_t* (*getImagePtr)(ZvGrabber grabber) = nullptr;
};

// The exported names, in the order they are looked up.
extern const std::array<const char*, kCameraFunctionCount> kCameraFunctionNames;

// Finds an exported function by its name; null when the library has none.
using CameraSymbolLookup = std::function<void*(const char* name)>;

class ZvCameraLib {
public:
    // Clears the binding: no library, not initialised, empty name buffer, no functions.
    void Init();
    // Loads the library from the engine's folder and initialises it; false, silently, when there
    // is no library, and after the one message box when it lacks a function or fails to initialise.
    bool Bind();
    bool BindFrom(std::u16string_view folder);
    // The functions from a lookup, in their order, then the initialisation (tests hand a table).
    bool BindSymbols(const CameraSymbolLookup& lookup);
    // Closes an initialised library and lets the module go; the next use binds it again.
    void Unbind();
    bool Initialised() const { return initialised; }
    // A binding was tried since the last Init or Unbind (whatever came of it).
    bool Tried() const { return tried; }

    // The number of devices; -1 without an initialised library.
    int32_t DeviceCount();
    // Device names as the library's ANSI text, also kept in the name buffer; null without an
    // initialised library or when the library gives none.
    const char* DeviceAt(int32_t index);
    const char* DeviceNameOf(ZvGrabber grabber);
    // Lets the camera's grabber go (the library nulls the field); a null grabber stays null.
    void ReleaseGrabber(ZvCamera& camera);
    // The last name asked for, in UTF-16.
    std::u16string_view LastName() const;

    ZvCameraFunctions fn;

private:
    const char* KeepName(const char* name);

    CYqDynLib module;
    bool initialised = false;
    bool tried = false;
    std::array<char16_t, kCameraNameBufferUnits> names{};
};

// The process-wide binding.
ZvCameraLib& wndCameraLib();
// The binding, bound at this first use; true when the library is initialised.
bool wndCameraLibReady();
