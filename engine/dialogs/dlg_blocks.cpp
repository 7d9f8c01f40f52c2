// The block, image, hatch and clipping-rectangle dialogs through the answer seam.
#include "engine/dialogs/dlg_blocks.h"

#include "engine/base/yqanswer.h"
#include "engine/window/wnd_hooks.h"

#include <cmath>
#include <optional>

namespace {

// The longest block name and description the Block Definition dialog takes.
constexpr size_t kDlgBlockNameMax = 160;
constexpr size_t kDlgBlockDescriptionMax = 1024;

bool DlgFinite(const CGePoint& point)
{
    return std::isfinite(point.x) && std::isfinite(point.y);
}

// The seam's answer on a copy of the record; the copy is taken back when taken says so.
template <class Record, class Taken>
intptr_t DlgAsk(std::u16string_view name, CBaseWnd& window, Record& record, intptr_t closed, Taken taken)
{
    Record data = record;
    const std::optional<intptr_t> answer = yqDialogAnswer(name, &data, closed);
    if (!answer || !window.IsValid())
        return closed;
    if (!taken(*answer, data))
        return closed;
    record = data;
    return *answer;
}

} // namespace

intptr_t dlgCreateBlock(CBaseWnd& window, ZvBlockParams& params)
{
    return DlgAsk(kCmdCreateBlockDialog, window, params, 0, [](intptr_t answer, const ZvBlockParams& p) {
        if (answer == kCmdCreateBlockPick)
            return true;
        return answer == kIdOk && !p.name.empty() && p.name.size() <= kDlgBlockNameMax &&
               p.description.size() <= kDlgBlockDescriptionMax && DlgFinite(p.basePoint) &&
               p.mode >= kBlkEntRetain && p.mode <= kBlkEntDelete;
    });
}

intptr_t dlgBlocks(CBaseWnd& window, CmdBlocksRecord& record)
{
    return DlgAsk(kCmdBlocksDialog, window, record, 0, [](intptr_t, const CmdBlocksRecord&) { return true; });
}

intptr_t dlgInsertBlock(CBaseWnd& window, CmdInsertBlockRecord& record)
{
    return DlgAsk(kCmdInsertBlockDialog, window, record, 0,
                  [](intptr_t answer, const CmdInsertBlockRecord&) { return answer == kIdOk; });
}

intptr_t dlgImages(CBaseWnd& window, CmdImagesRecord& record)
{
    return DlgAsk(kCmdImagesDialog, window, record, 0, [](intptr_t, const CmdImagesRecord&) { return true; });
}

intptr_t dlgInsertImage(CBaseWnd& window, ZvImageParams& params)
{
    return DlgAsk(kCmdInsertImageDialog, window, params, 0, [](intptr_t answer, const ZvImageParams& p) {
        return answer == kIdOk && std::isfinite(p.dpi) && p.dpi > 0.0 && DlgFinite(p.position) &&
               std::isfinite(p.angle);
    });
}

intptr_t dlgImagePos(CBaseWnd& window, CmdImagePosRecord& record)
{
    return DlgAsk(kCmdImagePosDialog, window, record, 0, [](intptr_t answer, const CmdImagePosRecord& r) {
        return answer == kIdOk && DlgFinite(r.first) && DlgFinite(r.second);
    });
}

intptr_t dlgHatch(CBaseWnd& window, ZvHatchParams& params)
{
    const intptr_t answer = DlgAsk(kCmdHatchDialog, window, params, 0, [](intptr_t a, const ZvHatchParams& p) {
        return a == kIdOk && std::isfinite(p.angle) && std::isfinite(p.scale);
    });
    if (params.name.size() > kHatchPatternNameMax)
        params.name.resize(kHatchPatternNameMax);
    return answer;
}

intptr_t dlgClipRects(CBaseWnd& window, CmdClipRectsRecord& record)
{
    return DlgAsk(kCmdClipRectsDialog, window, record, 0, [](intptr_t, const CmdClipRectsRecord&) { return true; });
}

void dlgInstallBlockDialogs()
{
    WndDialogRegistry& dialogs = wndDialogs();
    dialogs.Register<ZvBlockParams>(kCmdCreateBlockDialog, dlgCreateBlock);
    dialogs.Register<CmdBlocksRecord>(kCmdBlocksDialog, dlgBlocks);
    dialogs.Register<CmdInsertBlockRecord>(kCmdInsertBlockDialog, dlgInsertBlock);
    dialogs.Register<CmdImagesRecord>(kCmdImagesDialog, dlgImages);
    dialogs.Register<ZvImageParams>(kCmdInsertImageDialog, dlgInsertImage);
    dialogs.Register<CmdImagePosRecord>(kCmdImagePosDialog, dlgImagePos);
    dialogs.Register<ZvHatchParams>(kCmdHatchDialog, dlgHatch);
    dialogs.Register<CmdClipRectsRecord>(kCmdClipRectsDialog, dlgClipRects);
}
