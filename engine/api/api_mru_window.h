// The recent-files entry of the drawing a window shows: a small picture of the window's view and
// the view rectangle, stored when the window saves, loads another file or closes.
#pragma once

#include <cstdint>

class ZvWindow;
struct CGeRect;

// The size of the entries' pictures, in pixels.
inline constexpr int32_t kMruPreviewWidth = 246;
inline constexpr int32_t kMruPreviewHeight = 190;

// Stores the picture and the view into the entry of the window's drawing's file. Without renew,
// an entry that has a picture already keeps it while the drawing keeps its own view. Nothing is
// stored for a drawing without a file name or a file the list does not hold.
void apiMruRememberWindow(ZvWindow& window, const CGeRect& view, bool renew);
