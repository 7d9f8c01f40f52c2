// The command base: its fields, caption, cross cursor, message box and the one-shot command.
#include "engine/window/wnd_cmd.h"

#include "engine/window/wnd_basewnd.h"

CBaseCmd::CBaseCmd(int32_t identifier, CBaseWnd* ownerWindow, std::u16string_view commandName, std::u16string_view key)
    : CYqObject(0, 0, kWndCmdFamily), cmdId(identifier), name(commandName), promptKey(key), window(ownerWindow)
{
}

CBaseCmd::~CBaseCmd() = default;

const char16_t* CBaseCmd::GetCaption() const
{
    return promptKey.c_str();
}

void CBaseCmd::HideCrossCursor() {}

void CBaseCmd::RestoreCrossCursor() {}

int32_t CBaseCmd::ShowMessage(std::u16string_view /*key*/, uint32_t /*style*/)
{
    return 0;
}

void CBaseCmd::ClickAt(const CGePoint& point)
{
    OnLButtonDown(point, window->DrwToPixel(point), false, false);
}

bool CCmd_CMD1::Start(int32_t param)
{
    return window->ExeBuiltinCmd(cmdId, param);
}
