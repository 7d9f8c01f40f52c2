// The system objects every window and dialog of the engine shares, made on first use and kept
// until the engine's last stop (or the library's detach, for a host that never stopped it): the engine's cursors, icons and ruler-corner bitmap, the 256 grey
// brushes, and the three needle-position pictures. Handles are the system's, pointer-sized; none
// where the system has no such object (natively every one is none).
#pragma once

#include <cstdint>
#include <string_view>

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
// Frees every object made so far and unregisters the engine's window classes; the next use
// makes them again.
void apiFreeResources();

// The pictures a host may choose in place of the engine's own: the small and large icon of the
// engine's dialogs and frames, and the picture in the corner between the rulers.
enum class ApiHostPicture : int32_t { SmallIcon = 0, LargeIcon = 1, RulerCorner = 2 };
// The host's choice (which may be none), or the engine's own while it has chosen nothing.
void* apiHostPicture(ApiHostPicture which);
// A picture the host keeps owning; none is allowed and means no picture.
void apiSetHostPicture(ApiHostPicture which, void* picture);
// The engine's own picture again.
void apiRestoreHostPicture(ApiHostPicture which);
// A picture loaded from a file (an icon of the size, or a bitmap), owned by the engine until it is
// replaced; false, changing nothing, when the file holds no such picture.
bool apiLoadHostPicture(ApiHostPicture which, std::u16string_view file);
// Frees the loaded pictures and forgets every choice.
void apiFreeHostPictures();
// The corner picture the rulers draw (the engine's base state holds it while the engine runs);
// none when not shared.
void apiShareRulerCorner(bool shared);

// The system's side of those: a picture file loaded as an icon (16 or 32 pixels) or a bitmap, none
// when it cannot be; and its destruction.
void* apiLoadPictureFile(ApiHostPicture which, std::u16string_view file);
void apiDestroyPicture(ApiHostPicture which, void* picture);
