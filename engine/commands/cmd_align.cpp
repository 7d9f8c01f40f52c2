// ALIGN's start, click and option menu of the seven kinds.
#include "engine/commands/cmd_align.h"

#include "engine/base/yqlang.h"
#include "engine/database/db_block.h"
#include "engine/window/wnd_cmdmaker.h"
#include "engine/window/wnd_window.h"

#include <array>

namespace {

// Starts ALIGN with a kind, names that kind in the prompt, and on a click passes kind and point to
// the block's SelAlign. The table order defines the kinds: entry n - 1 must name kind n, for both
// the prompt and the option menu.
constexpr std::array<std::u16string_view, 7> kAlignKinds{u"ALIGN_LEFT",   u"ALIGN_RIGHT", u"ALIGN_TOP", u"ALIGN_BOTTOM",
                                                         u"ALIGN_CENTER", u"ALIGN_CENX",  u"ALIGN_CENY"};
constexpr int32_t kAlignKindCount = static_cast<int32_t>(kAlignKinds.size());

std::unique_ptr<CBaseCmd> MakeAlign(CBaseWnd& window, const WndCmdEntry& entry)
{
    return std::make_unique<CCmd_ALIGN>(window, entry);
}

} // namespace

bool CCmd_ALIGN::Start(int32_t param)
{
    if (!StartRun())
        return false;
    // A parameter outside 1 to 7 keeps the kind of the previous run, so the index below stays
    // within the table.
    if (param >= 1 && param <= kAlignKindCount)
        kind = param;
    const std::u16string prompt = std::u16string(GetCaption()) + u" (" +
                                  std::u16string(yqLangText(kAlignKinds[static_cast<size_t>(kind - 1)])) + u")";
    window->SetPrompt(prompt.c_str());
    return true;
}

void CCmd_ALIGN::OnLButtonDown(const CGePoint& point, const WndPixel&, bool, bool)
{
    // The lambda captures copies of the kind and the point, so it does not reach back into the
    // command.
    const int32_t alignKind = kind;
    Apply(false, [alignKind, point](ZvDbBlock& block, bool) { block.SelAlign(alignKind, point); });
    // The window and block are fetched and checked again after Apply, not carried over from before
    // it.
    if (ZvWindow* drawingWindow = DrawingWindow(); drawingWindow && drawingWindow->Block())
        drawingWindow->Block()->Unselect();
}

void CCmd_ALIGN::OnRButtonDown(const CGePoint&, const WndPixel& pixel, bool, bool)
{
    ActOnMenu(TrackOptionMenu(pixel, kAlignKinds, kind), kind, kAlignKindCount);
}

void CCmd_ALIGN::OnMouseMove(WndCanvas&, const CGePoint& point, const WndPixel&, bool, bool, YqColour)
{
    ShowCursorCoords(point);
}

void cmdRegisterAlign()
{
    wndSetCmdMaker(CAD_CMD_ALIGN, MakeAlign);
}
