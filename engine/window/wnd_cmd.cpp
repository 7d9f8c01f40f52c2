// The command base: its fields, caption, cross cursor, message box and the one-shot command.
#include "engine/window/wnd_cmd.h"

#include "engine/base/yqanswer.h"
#include "engine/base/yqlang.h"
#include "engine/window/wnd_basewnd.h"
#include "engine/window/wnd_state.h"

CBaseCmd::CBaseCmd(int32_t identifier, CBaseWnd* ownerWindow, std::u16string_view commandName, std::u16string_view key)
    : CYqObject(0, 0, kWndCmdFamily), cmdId(identifier), name(commandName), promptKey(key), window(ownerWindow)
{
}

CBaseCmd::~CBaseCmd() = default;

const char16_t* CBaseCmd::GetCaption() const
{
    std::u16string& caption = wndState().cmdCaption;
    caption = yqLangText(promptKey);
    return caption.c_str();
}

void CBaseCmd::HideCrossCursor()
{
    if (crossHidden)
        return;
    savedCross = window->CursorCross();
    window->StoreCursorCross(false);
    crossHidden = true;
    window->RestoreBackBuffer();
}

void CBaseCmd::RestoreCrossCursor()
{
    if (!crossHidden)
        return;
    window->StoreCursorCross(savedCross);
    crossHidden = false;
    window->RestoreBackBuffer();
}

int32_t CBaseCmd::ShowMessage(std::u16string_view key, uint32_t style)
{
    // The text is copied first: the caption lives in the shared buffer.
    const std::u16string text(yqLangText(key));
    const std::u16string caption(GetCaption());
    const int32_t answer = window->AskMessageBox(text, caption, style);
    window->Redraw();
    window->Focus();
    return answer;
}

void CBaseCmd::ClickAt(const CGePoint& point)
{
    OnLButtonDown(point, window->DrwToPixel(point), false, false);
}

bool CCmd_CMD1::Start(int32_t param)
{
    // The action is done here and now; its answer is the command's result, never a request for
    // the run loop.
    result = window->ExeBuiltinCmd(cmdId, param);
    return false;
}
