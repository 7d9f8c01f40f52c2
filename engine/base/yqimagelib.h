// The image library of other raster formats (FreeImage), loaded at run time: the engine's
// folder on Windows, the system's library natively. Without it the engine reads and writes BMP
// only and the dialogs offer BMP only.
#pragma once

#include <cstdint>
#include <string_view>

// The library's file-format numbers.
inline constexpr int32_t kImageFormatNone = -1;
inline constexpr int32_t kImageFormatBmp = 0;
inline constexpr int32_t kImageFormatJpeg = 2;
inline constexpr int32_t kImageFormatPng = 13;
inline constexpr int32_t kImageFormatTiff = 18;
inline constexpr int32_t kImageFormatGif = 25;

// Filter codes of CYqDib::Resize: 0 box, 1 bilinear, 2 B-spline, 3 bicubic, 4 Catmull-Rom,
// 5 Lanczos; any other code is refused.
inline constexpr int32_t kImageFilterFirst = 0;
inline constexpr int32_t kImageFilterLast = 5;
// The library's filter number of a filter code, or -1 for a code outside 0 to 5.
int32_t yqImageLibFilter(int32_t filterCode);

// The format that a file name's extension names for saving, or kImageFormatNone.
int32_t yqImageSaveFormat(std::u16string_view fileName);

// Loads the library from its place (see above), initialises it and installs it as the bitmaps'
// image library; true when it was loaded. A library already loaded stays.
bool yqLoadImageLibrary();
// The same from an absolute path; a relative path or bare name is refused.
bool yqLoadImageLibraryFrom(std::u16string_view fullPath);
// Ends the library's use and frees it (at the engine's detach).
void yqUnloadImageLibrary();
// Whether an image library is installed.
bool yqImageLibraryLoaded();

// The open- and save-dialog filters ('|'-separated description and pattern pairs); both share
// one buffer, so the next call overwrites the text.
const char16_t* yqImageOpenFilter();
const char16_t* yqImageSaveFilter(bool bmpOnly);
