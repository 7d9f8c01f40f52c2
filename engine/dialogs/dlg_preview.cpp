// The file dialogs' previews read from outside bytes.
#include "engine/dialogs/dlg_preview.h"

#include "engine/base/yqcompress.h"

#include <vector>

// Turns preview bytes into a bitmap, with packed ones unpacked first and then sent through the
// same size check and loader; the output is freed up front, so a failure leaves no earlier
// preview.
bool dlgPreviewFromImage(std::span<const uint8_t> image, CYqDib& out)
{
    out.Free();
    if (image.empty() || image.size() > kDlgPreviewMax)
        return false;
    if (out.LoadBmpBytes(image))
        return true;
    out.Free();
    return false;
}

bool dlgPreviewFromPacked(std::span<const uint8_t> packed, CYqDib& out)
{
    out.Free();
    if (packed.empty())
        return false;
    std::vector<uint8_t> unpacked(kDlgPreviewMax);
    const int64_t size = yqUncompress(packed, unpacked);
    // The sign is tested first because a negative size cast to unsigned would turn huge.
    if (size <= 0 || static_cast<uint64_t>(size) > unpacked.size())
        return false;
    return dlgPreviewFromImage(std::span<const uint8_t>(unpacked).first(static_cast<size_t>(size)), out);
}
