// The previews the file dialogs draw: a recent file's stored preview (zlib-packed bitmap file)
// and a file's preview from the plug-in host (a bitmap file image). Both are outside bytes: the
// unpacked size is capped and the bitmap is read by the checked reader; a bad one gives none.
#pragma once

#include "engine/base/yqdib.h"

#include <cstddef>
#include <cstdint>
#include <span>

// The most bytes a preview takes unpacked.
inline constexpr size_t kDlgPreviewMax = 512000;

// The bitmap of a preview image; false (the image empty) for anything that is no whole bitmap
// file within kDlgPreviewMax bytes.
bool dlgPreviewFromImage(std::span<const uint8_t> image, CYqDib& out);
// The same for a packed preview, unpacked into at most kDlgPreviewMax bytes first.
bool dlgPreviewFromPacked(std::span<const uint8_t> packed, CYqDib& out);
