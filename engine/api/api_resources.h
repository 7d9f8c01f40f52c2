// The system objects every window and dialog of the engine shares, made on first use and kept
// until the library detaches: the engine's cursors, icons and ruler-corner bitmap, the 256 grey
// brushes, and the three needle-position pictures. Handles are the system's, pointer-sized; none
// where the system has no such object (natively every one is none).
#pragma once

#include <cstdint>

class CYqDib;

inline constexpr int32_t kEngineCursorFirst = 101;
inline constexpr int32_t kEngineCursorLast = 105;
// The needle states whose pictures the window paints: off, on, mixed.
inline constexpr int32_t kNeedlePictureOff = 0;
inline constexpr int32_t kNeedlePictureOn = 1;
inline constexpr int32_t kNeedlePictureMixed = 2;

// Engine cursors 101 to 105; none for another number or a missing resource.
void* apiEngineCursor(int32_t id);
// The small (16 x 16) or large (32 x 32) engine icon.
void* apiEngineIcon(bool large);
void* apiRulerCornerBitmap();
// The solid brush of RGB(level, level, level), level 0 to 255; none outside.
void* apiGreyBrush(int32_t level);
// The 13 x 13 24-bit picture of a needle state; an empty picture when its resource is missing.
const CYqDib& apiNeedlePicture(int32_t state);
// Frees every object made so far; the next use makes it again.
void apiFreeResources();
