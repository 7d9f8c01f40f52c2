// The pictures of a window's view: the recent-files entry's (with the view rectangle, stored when
// the window saves, loads another file or closes) and the one a drawing file keeps of its window.
#pragma once

#include <cstdint>
#include <vector>

class ZvWindow;
struct CGeRect;

// The size of the entries' pictures, in pixels.
inline constexpr int32_t kMruPreviewWidth = 246;
inline constexpr int32_t kMruPreviewHeight = 190;
// The size of the picture a drawing file saved through a window keeps, in pixels.
inline constexpr int32_t kDrwPreviewWidth = 300;
inline constexpr int32_t kDrwPreviewHeight = 225;

// The window's current view painted into a bitmap file image of the size; empty when it cannot be
// painted. The view and the block's stored view are left as they were.
std::vector<uint8_t> apiWindowPicture(ZvWindow& window, int32_t width, int32_t height);

// Stores the picture and the view into the entry of the window's drawing's file. Without renew,
// an entry that has a picture already keeps it while the drawing keeps its own view. Nothing is
// stored for a drawing without a file name or a file the list does not hold.
void apiMruRememberWindow(ZvWindow& window, const CGeRect& view, bool renew);
