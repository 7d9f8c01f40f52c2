// libFuzzer target of the file dialogs' previews: the first byte chooses a plug-in's bitmap file
// image (even) or a recent file's packed preview (odd); the rest are the bytes. A preview read is
// a whole image of at least one pixel; anything else leaves none.
#include "engine/base/yqdib.h"
#include "engine/dialogs/dlg_preview.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const std::span<const uint8_t> bytes(data + 1, size - 1);
    CYqDib dib;
    const bool read = (data[0] & 1) ? dlgPreviewFromPacked(bytes, dib) : dlgPreviewFromImage(bytes, dib);
    if (read && (dib.Empty() || dib.Width() == 0 || dib.Height() == 0))
        std::abort();
    if (!read && !dib.Empty())
        std::abort();
    return 0;
}
