// PASTE.
#include "engine/commands/cmd_paste.h"

#include "engine/base/yqanswer.h"
#include "engine/base/yqlang.h"
#include "engine/window/wnd_window.h"

namespace {
// Pastes the clipboard's data at a picked point. Start refuses with a warning when there is no
// drawing window or it cannot paste; otherwise the run waits for a click. Only a paste that
// succeeds sets result and stop, so after a failed one the command stays active and the next click
// tries again.
constexpr std::u16string_view kNoDataKey = u"PASTE_NODATA";
} // namespace

CCmd_PASTE::CCmd_PASTE(CBaseWnd& ownerWindow, const WndCmdEntry& entry)
    : CBaseCmd(entry.id, &ownerWindow, entry.name, entry.promptKey)
{
}

bool CCmd_PASTE::Start(int32_t /*param*/)
{
    ZvWindow* drawingWindow = DrawingWindow();
    if (!drawingWindow || !drawingWindow->CanPaste()) {
        window->ShowMessage(kMbIconWarning, yqLangText(kNoDataKey));
        window->Focus();
        return false;
    }
    step = 1;
    window->SetPrompt(GetCaption());
    window->Redraw();
    return true;
}

void CCmd_PASTE::OnLButtonDown(const CGePoint& point, const WndPixel&, bool, bool)
{
    ZvWindow* drawingWindow = DrawingWindow();
    if (drawingWindow && drawingWindow->Paste(&point)) {
        result = true;
        stop = true;
    }
}

void CCmd_PASTE::OnRButtonDown(const CGePoint&, const WndPixel& pixel, bool, bool)
{
    // PASTE has no modes of its own, so the mode argument is a local whose value is dropped on
    // return.
    int32_t noModes = 0;
    ActOnMenu(TrackResumeExitMenu(pixel), noModes, 0);
}

void CCmd_PASTE::OnMouseMove(WndCanvas&, const CGePoint& point, const WndPixel&, bool, bool, YqColour)
{
    OnMouseMoveCoords(point);
}

void CCmd_PASTE::Finish()
{
    FinishRun();
    window->Redraw();
    window->Focus();
}

std::unique_ptr<CBaseCmd> cmdMakePaste(CBaseWnd& window, const WndCmdEntry& entry)
{
    return std::make_unique<CCmd_PASTE>(window, entry);
}
