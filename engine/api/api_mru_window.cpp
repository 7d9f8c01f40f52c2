// Painting a window's picture, and storing it with the view into its drawing's recent-files entry.
#include "engine/api/api_mru_window.h"

#include "engine/api/api_engine.h"
#include "engine/database/db_drawing.h"
#include "engine/geometry/ge_values.h"
#include "engine/window/wnd_window.h"

#include <vector>

namespace {
// The image library's default filter when the view is painted larger than the picture.
constexpr int32_t kWindowPictureFilter = 0;
} // namespace

std::vector<uint8_t> apiWindowPicture(ZvWindow& window, int32_t width, int32_t height)
{
    std::vector<uint8_t> picture;
    if (window.RenderBmpMem(width, height, picture, kWindowPictureFilter) == 0)
        picture.clear();
    return picture;
}

void apiMruRememberWindow(ZvWindow& window, const CGeRect& view, bool renew)
{
    const ZvDbDrawing* shown = window.GetDrawing();
    if (!shown || shown->FileName().empty())
        return;
    CMruList& mru = apiEngine().mru;
    // Copied: painting the picture may reach the host, which may rename the drawing meanwhile.
    const std::u16string file = shown->FileName();
    if (!mru.Find(file) || (!renew && shown->recentFile && mru.HasPreview(file)))
        return;
    // Kept before the view is lent to the painting.
    const CGeRect kept = view;
    const std::vector<uint8_t> picture = apiWindowPicture(window, kMruPreviewWidth, kMruPreviewHeight);
    if (!picture.empty())
        mru.SetPreview(file, picture);
    mru.SetView(file, kept.left, kept.bottom, kept.right, kept.top);
}
