// The binding of the ECW image library (NCSEcw.dll in the engine's folder): bound on first use,
// never while the engine library attaches; the file information it reports, the reading of a
// rectangle of an image as a bottom-up 24-bit bitmap and the drawing of the visible part of an
// image into a destination rectangle. Process-wide, used from the user-interface thread only.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

inline constexpr std::u16string_view kEcwLibraryFile = u"NCSEcw.dll";
// Datum and projection texts hold at most this many characters.
inline constexpr size_t kEcwInfoTextUnits = 15;

// The engine's copy of what the library reports for an open view.
struct ZvEcwFileInfo {
    uint32_t rows = 0;
    uint32_t columns = 0;
    double originX = 0.0;
    double originY = 0.0;
    // World size of one pixel; negative: the axis runs the other way from the origin.
    double cellSizeX = 0.0;
    double cellSizeY = 0.0;
    int32_t cellUnits = 0;
    std::array<char16_t, kEcwInfoTextUnits> datum{};
    std::array<char16_t, kEcwInfoTextUnits> projection{};
    int32_t compressionRate = 0;
    int32_t bands = 0;
};

// Binds the library from the engine's folder; true when a library is loaded, at once when it was
// loaded before (also when a function was missing: entEcwReady says whether it can be used). A
// missing function is told once through the answer seam.
bool entEcwLoadLibrary();
// The same from another folder.
bool entEcwLoadLibraryFrom(std::u16string_view folder);
// The same from symbols found by a lookup, for a program that links the library in.
using EcwSymbolLookup = std::function<void*(const char* name)>;
bool entEcwBindSymbols(const EcwSymbolLookup& lookup);
bool entEcwReady();
// Lets go of the library (the engine's last stop); the next use binds it again.
void entEcwFreeLibrary();
// The caption of the library's messages (the engine's message caption, which the window knows).
void entEcwSetCaptionSource(std::u16string (*caption)());

// Opens a view on a file; null when the library is not ready or cannot read the file.
void* entEcwOpenView(std::u16string_view fileName);
void entEcwCloseView(void* view);
bool entEcwGetFileInfo(void* view, ZvEcwFileInfo& info);

// Reads the image rectangle x1..x2, y1..y2 (pixels, rows from the top) at the wanted size, at most
// the rectangle's own, into the buffer as bottom-up lines of lineBytes bytes; the size delivered
// comes back. False when the library cannot, or the buffer is too small for it.
bool entEcwReadView(void* view, uint32_t x1, uint32_t y1, uint32_t x2, uint32_t y2, uint32_t wantedWidth,
                    uint32_t wantedHeight, uint32_t lineBytes, std::span<uint8_t> buffer, uint32_t& width,
                    uint32_t& height);

// A device-pixel rectangle, borders included.
struct EcwPixelRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};

// A picture to put down: the bottom-up 24-bit lines of srcWidth x srcHeight pixels stretched
// into the destination rectangle at (x, y) of width x height device pixels.
struct EcwPicture {
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
    uint32_t srcWidth = 0;
    uint32_t srcHeight = 0;
    uint32_t lineBytes = 0;
    std::span<const uint8_t> bits;
};
using EcwPutPicture = std::function<bool(const EcwPicture& picture)>;

// The part of an image of columns x rows pixels that the clip rectangle (none: the destination)
// shows, read at the size it is drawn and put down by `put`: the destination's left and bottom,
// width and height in device pixels (y grows downwards). False when nothing is drawn.
bool entEcwDrawViewWith(int32_t x, int32_t y, int32_t w, int32_t h, const EcwPixelRect* clip, void* view,
                        uint32_t columns, uint32_t rows, const EcwPutPicture& put);
// The same into a device context with StretchDIBits; without a device (natively) nothing is drawn.
bool entEcwDrawView(int32_t x, int32_t y, int32_t w, int32_t h, void* deviceContext, const EcwPixelRect* clip,
                    void* view, uint32_t columns, uint32_t rows);
// A picture stretched into a device context; false natively.
bool annEcwStretchToDevice(void* deviceContext, const EcwPicture& picture);
