// The open dialog's preview pane: its place, the fitted picture, the file's preview and the
// dialog's remembered place.
#include "engine/dialogs/dlg_open_pane.h"

#include "engine/dialogs/dlg_file_host.h"
#include "engine/dialogs/dlg_preview.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

int32_t dlgOpenPaneInset(int32_t fontHeight)
{
    // Integer division: a height of 16 gives 16 / 3 + 3 = 8. A height of zero or less uses the
    // fallback 15, which also gives 8.
    return (fontHeight > 0 ? fontHeight : kDlgOpenFontFallback) / 3 + 3;
}

DlgOpenPane dlgOpenPaneOf(const DlgRect& fileList, int32_t fontHeight)
{
    const int32_t side = fileList.Height() + 1;
    const int32_t left = fileList.right + kDlgOpenPaneGap;
    DlgOpenPane pane;
    pane.frame = {left, fileList.top, left + side, fileList.top + side};
    const int32_t b = dlgOpenPaneInset(fontHeight);
    // With b = 8 and a frame side of 200 the picture area is 200 - 16 = 184 wide and 200 - 24 - 16
    // = 160 high.
    pane.image = {pane.frame.left + b, pane.frame.top + 3 * b, pane.frame.right - b, pane.frame.bottom - 2 * b};
    // A frame narrower than 2b or lower than 5b would turn the rectangle inside out; it collapses
    // to zero size instead, which dlgFitPreview answers with an empty rectangle.
    if (pane.image.right < pane.image.left)
        pane.image.right = pane.image.left;
    if (pane.image.bottom < pane.image.top)
        pane.image.bottom = pane.image.top;
    pane.clientWidth = pane.frame.right + kDlgOpenPaneMargin;
    return pane;
}

DlgRect dlgFitPreview(const DlgRect& area, int32_t width, int32_t height)
{
    const int64_t aw = area.Width();
    const int64_t ah = area.Height();
    if (width <= 0 || height <= 0 || aw <= 0 || ah <= 0)
        return {area.left, area.top, area.left, area.top};
    // The smaller of the two scales, in integers: aw / width against ah / height.
    int64_t w = aw;
    int64_t h = ah;
    // Cross-multiplying avoids fractions, and 64 bits hold the products. Area 184 by 160, picture
    // 200 by 100: 18400 <= 32000, so the width fills and h = (18400 + 100) / 200 = 92, placed 34
    // down. Adding half the divisor rounds to nearest, and the floor of 1 keeps a very thin
    // picture from vanishing.
    if (aw * height <= ah * width)
        h = std::max<int64_t>(1, (aw * height + width / 2) / width);
    else
        w = std::max<int64_t>(1, (ah * width + height / 2) / height);
    const auto left = static_cast<int32_t>(area.left + (aw - w) / 2);
    const auto top = static_cast<int32_t>(area.top + (ah - h) / 2);
    return {left, top, left + static_cast<int32_t>(w), top + static_cast<int32_t>(h)};
}

bool dlgOpenPreviewOf(std::u16string_view path, CYqDib& out)
{
    // Freed before the checks, so an early return never leaves the previous file's picture in out.
    out.Free();
    const DlgFileHost& host = dlgFileHost();
    if (path.empty() || !host.filePreview)
        return false;
    std::error_code error;
    const std::filesystem::path file{std::u16string(path)};
    // The overload with an error code reports a failed lookup as false instead of throwing.
    if (!std::filesystem::is_regular_file(file, error))
        return false;
    const std::vector<uint8_t> image = host.filePreview(std::u16string(path));
    return dlgPreviewFromImage(image, out);
}

std::optional<DlgPoint>& dlgOpenDialogPlace()
{
    // One place for the whole run, returned by reference so that a caller can store into it.
    static std::optional<DlgPoint> place;
    return place;
}

DlgPoint dlgOpenDialogAt(const DlgRect& screen, int32_t width, int32_t height)
{
    const std::optional<DlgPoint>& place = dlgOpenDialogPlace();
    // A remembered place is returned as it is; screen and size count only for centring.
    return place ? *place : dlgCentreIn(screen, width, height);
}
