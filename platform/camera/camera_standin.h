// The camera library the engine loads from its folder (tisgrabber.dll), as a stand-in with no
// cameras of its own: its 21 functions, and the test functions that add synthetic devices whose
// frames carry a known pattern.
#pragma once

#include <cstdint>

extern "C" {
// The library's functions. Grabbers are the library's own handles; texts are ANSI. Results: 1 for
// success, 0 for failure.
int32_t IC_InitLibrary(const char* licenceKey);
void IC_CloseLibrary();
void* IC_CreateGrabber();
void IC_ReleaseGrabber(void** grabber);
int32_t IC_OpenVideoCaptureDevice(void* grabber, const char* deviceName);
void IC_CloseVideoCaptureDevice(void* grabber);
int32_t IC_OpenDevByUniqueName(void* grabber, const char* uniqueName);
int32_t IC_GetDeviceCount();
const char* IC_GetDevice(int32_t index);
const char* IC_GetDeviceName(void* grabber);
const char* IC_GetUniqueNamefromList(int32_t index);
int32_t IC_GetUniqueName(void* grabber, char* buffer, int32_t bufferSize);
void* IC_ShowDeviceSelectionDialog(void* grabber);
void IC_ShowPropertyDialog(void* grabber);
int32_t IC_StartLive(void* grabber, int32_t showWindow);
void IC_StopLive(void* grabber);
int32_t IC_SnapImage(void* grabber, int32_t timeoutMs);
int32_t IC_SaveImage(void* grabber, const char* fileName, int32_t fileType, int32_t quality);
int32_t IC_GetImageDescription(void* grabber, int32_t* width, int32_t* height, int32_t* bitsPerPixel,
                               int32_t* colourFormat);
int32_t IC_SetFormat(void* grabber, int32_t colourFormat);
// The last snapped frame: height rows of width pixels, each row padded to 4 bytes, the bottom row
// first; null before the first snapshot.
uint8_t* IC_GetImagePtr(void* grabber);

// The variant that fails to initialise exports this as IC_InitLibrary.
int32_t TisStandIn_InitFails(const char* licenceKey);

// Test functions. A device of that name and frame layout (the description reports it as given,
// so a test may describe what no image takes); 1 when added.
int32_t TisStandIn_AddDevice(const char* name, int32_t width, int32_t height, int32_t bitsPerPixel);
// Removes every device.
void TisStandIn_Reset();
// Grabbers made and not yet released, and snapshots taken since the library was loaded.
int32_t TisStandIn_Grabbers();
int32_t TisStandIn_Snaps();
// Byte `channel` (0 blue, 1 green, 2 red, 3 alpha; 0 alone for 8 bits) of pixel (x, y), y from the
// top, of every frame of a device of that size and depth: the quarters red (top left), green (top
// right), blue (bottom left) and white (bottom right); 8-bit grey 32, 96, 160, 224 in that order.
uint8_t TisStandIn_PatternByte(int32_t width, int32_t height, int32_t bitsPerPixel, int32_t x, int32_t y,
                               int32_t channel);

// Not exported: the functions by name, for a program that links the stand-in in.
void* TisStandInSymbol(const char* name);
}
