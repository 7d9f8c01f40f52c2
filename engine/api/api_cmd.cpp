// Host-defined commands through the interface: zvCreateCommand, the zvCmd exports a host calls
// while its command runs, and the command properties 2001 to 2040, which any command answers.
#include "engine/api/api_frame.h"
#include "engine/api/api_guard.h"
#include "engine/api/api_props.h"
#include "engine/api/api_text.h"
#include "engine/database/db_block.h"
#include "engine/database/db_drawing.h"
#include "engine/runtime/api_state.h"
#include "engine/window/wnd_ccmd.h"
#include "engine/window/wnd_window.h"

#include <memory>
#include <optional>

namespace {

// Lets a host make its own commands, steer them while they run and read or write their properties.
// zvCreateCommand registers a CCmd_CUSTOM with a drawing window and returns a handle; the zvCmd
// exports and apiCmdProp turn such a handle back into the command through FindCommand and answer 0
// or false when it finds none. Property values do not travel as arguments: they pass through the
// shared registers of apiRegisters() or, for texts, the result buffer, so a put needs its value
// placed there first.
constexpr int32_t kCmdPropId = CAD_PROP_CMD_ID;
constexpr int32_t kCmdPropParam = CAD_PROP_CMD_PARAM;
constexpr int32_t kCmdPropStep = CAD_PROP_CMD_STEP;
constexpr int32_t kCmdPropWindow = CAD_PROP_CMD_ZVWND;
constexpr int32_t kCmdPropView = CAD_PROP_CMD_HWND;
constexpr int32_t kCmdPropDrawing = CAD_PROP_CMD_DRW;
constexpr int32_t kCmdPropBlock = CAD_PROP_CMD_BLOCK;
constexpr int32_t kCmdPropCross = CAD_PROP_CMD_CURSORCROSS;
constexpr int32_t kCmdPropInt0 = CAD_PROP_CMD_INT0;
constexpr int32_t kCmdPropFloat0 = CAD_PROP_CMD_FLOAT0;
constexpr int32_t kCmdPropHand0 = CAD_PROP_CMD_HAND0;
constexpr int32_t kCmdPropStr = CAD_PROP_CMD_STR;
// The properties reach the first six of each kind of the host's storage.
constexpr int32_t kCmdPropSlots = 6;

// A command by handle: any object of the command family; null otherwise. Quiet.
CBaseCmd* FindCommand(ApiHandle hCmd)
{
    // The cast alone does not decide: an object of another family is turned away below, so callers
    // need only test for null.
    CBaseCmd* command = apiHandleGet<CBaseCmd>(hCmd);
    return command && command->family == kWndCmdFamily ? command : nullptr;
}

std::optional<size_t> Slot(int32_t id, int32_t first)
{
    // With first = F the ids F to F+5 give the indices 0 to 5, and F+6 gives none. This test is
    // what keeps the callers' unchecked array indexing in bounds.
    if (id < first || id >= first + kCmdPropSlots)
        return std::nullopt;
    return static_cast<size_t>(id - first);
}

void OutInt(int32_t value)
{
    // The integer goes to the real register as well, so a host that reads the property as a real
    // gets the same number: a step of 3 reads as 3 or as 3.0.
    ApiValueRegisters& r = apiRegisters();
    r.integer = value;
    r.real = value;
}

// Handles also answer as integers, for hosts that read them with zvPropGetInt.
void OutHandle(ApiHandle value)
{
    ApiValueRegisters& r = apiRegisters();
    r.handle = value;
    r.integer = static_cast<int32_t>(value);
}

bool GetBase(CBaseCmd& command, int32_t id)
{
    // A command may have no drawing window, and a window no block; the window, drawing and block
    // properties then answer 0 yet still count as handled.
    const ZvWindow* window = command.DrawingWindow();
    const ZvDbBlock* block = window ? window->Block() : nullptr;
    switch (id) {
    case kCmdPropId: OutInt(command.cmdId); return true;
    case kCmdPropStep: OutInt(command.step); return true;
    case kCmdPropWindow: OutHandle(window ? window->Handle() : 0); return true;
    case kCmdPropView:
        // A system window handle can be wider than an ApiHandle, so this cast may cut it;
        // integer64 carries the full value.
        OutHandle(static_cast<ApiHandle>(reinterpret_cast<uintptr_t>(command.window->view)));
        apiRegisters().integer64 = static_cast<int64_t>(reinterpret_cast<uintptr_t>(command.window->view));
        return true;
    case kCmdPropDrawing: OutHandle(block ? block->Drawing().Handle() : 0); return true;
    case kCmdPropBlock: OutHandle(block ? block->Handle() : 0); return true;
    // Kept as hidden but answered as shown; the negation matches PutBase, where a nonzero value
    // brings the cross back.
    case kCmdPropCross: apiSetBoolRegisters(!command.crossHidden); return true;
    default: return false;
    }
}

bool GetCustom(const CCmd_CUSTOM& command, int32_t id)
{
    // The parameter can be read but not set: PutCustom has no case for it.
    if (id == kCmdPropParam) {
        OutInt(command.param);
        return true;
    }
    if (id == kCmdPropStr) {
        apiSetResultText(command.Text());
        return true;
    }
    if (const auto i = Slot(id, kCmdPropInt0)) {
        OutInt(command.ints[*i]);
        return true;
    }
    if (const auto i = Slot(id, kCmdPropFloat0)) {
        apiRegisters().real = command.reals[*i];
        return true;
    }
    if (const auto i = Slot(id, kCmdPropHand0)) {
        OutHandle(command.handles[*i]);
        return true;
    }
    return false;
}

bool PutBase(CBaseCmd& command, int32_t id, int32_t valueType)
{
    if (!apiIsIntType(valueType))
        return false;
    const int32_t value = apiRegisters().integer;
    if (id == kCmdPropStep) {
        command.step = value;
        return true;
    }
    if (id == kCmdPropCross) {
        if (value != 0)
            command.RestoreCrossCursor();
        else
            command.HideCrossCursor();
        return true;
    }
    return false;
}

bool PutCustom(CCmd_CUSTOM& command, int32_t id, int32_t valueType)
{
    const ApiValueRegisters& r = apiRegisters();
    if (id == kCmdPropStr && valueType == kApiTypeText) {
        command.SetText(apiResultText());
        return true;
    }
    if (const auto i = Slot(id, kCmdPropInt0); i && apiIsIntType(valueType)) {
        command.ints[*i] = r.integer;
        return true;
    }
    if (const auto i = Slot(id, kCmdPropFloat0); i && valueType == kApiTypeReal) {
        command.reals[*i] = r.real;
        return true;
    }
    if (const auto i = Slot(id, kCmdPropHand0); i && (valueType == kApiTypeHandle || apiIsIntType(valueType))) {
        // valueType tells which register holds the value; the other one may be left over from an
        // earlier call and must not be read.
        command.handles[*i] = valueType == kApiTypeHandle ? r.handle : static_cast<ApiHandle>(r.integer);
        return true;
    }
    return false;
}

} // namespace

bool apiCmdProp(ApiHandle handle, int32_t id, int32_t valueType, bool put)
{
    CBaseCmd* command = FindCommand(handle);
    if (!command)
        return false;
    // Null for a command that is not a CCmd_CUSTOM, which thus answers only the base properties.
    auto* custom = dynamic_cast<CCmd_CUSTOM*>(command);
    if (put)
        return PutBase(*command, id, valueType) || (custom && PutCustom(*custom, id, valueType));
    return GetBase(*command, id) || (custom && GetCustom(*custom, id));
}

extern "C" ZVAPI ZVHANDLE ZVCALL zvCreateCommand(ZVHANDLE hZvWnd, int32_t Id, const ZVCHAR* szTitle)
{
    return apiGuard(ZVHANDLE{0}, [&] {
        ZvWindow* window = apiCheckWindow(hZvWnd);
        if (!window || Id < kWndCustomCmdFirst)
            return ZVHANDLE{0};
        // A taken identifier (a host's or the engine's own) keeps its command; the new one is
        // destroyed again inside RegisterCommand.
        window->RegisterCommand(std::make_unique<CCmd_CUSTOM>(apiText(szTitle), Id, *window));
        // The host's procedures may have deleted the window meanwhile: look it up again.
        window = apiFindWindow(hZvWnd, ApiWndTest::Word);
        // For a taken identifier this finds the command registered earlier, so the host gets that
        // one's handle and the new title is dropped.
        CBaseCmd* registered = window ? window->FindCommand(Id) : nullptr;
        return registered ? registered->Handle() : ZVHANDLE{0};
    });
}

extern "C" ZVAPI int32_t ZVCALL zvCmdExit(ZVHANDLE hCmd)
{
    return apiGuard(0, [&] {
        CBaseCmd* command = FindCommand(hCmd);
        if (!command)
            return 0;
        command->EndOnRButtonDown();
        return 1;
    });
}

extern "C" ZVAPI int32_t ZVCALL zvCmdCursorText(ZVHANDLE hCmd, const ZVCHAR* szText)
{
    return apiGuard(0, [&] {
        CBaseCmd* command = FindCommand(hCmd);
        if (!command)
            return 0;
        // apiText gives a view; the copy supplies the terminated string that c_str() promises. A
        // null text is passed on as null, not as an empty string.
        const std::u16string key(apiText(szText));
        command->window->SetCursorText(szText ? key.c_str() : nullptr);
        return 1;
    });
}

extern "C" ZVAPI int32_t ZVCALL zvCmdMessage(ZVHANDLE hCmd, const ZVCHAR* szText, int32_t IconType)
{
    return apiGuard(0, [&] {
        CBaseCmd* command = FindCommand(hCmd);
        if (!command)
            return 0;
        // Answers with ShowMessage's own result, not with a plain 1 as the other zvCmd exports do.
        return command->ShowMessage(apiText(szText), static_cast<uint32_t>(IconType));
    });
}

extern "C" ZVAPI int32_t ZVCALL zvCmdResetLastPt(ZVHANDLE hCmd)
{
    return apiGuard(0, [&] {
        CBaseCmd* command = FindCommand(hCmd);
        if (!command)
            return 0;
        command->window->ResetLastPick();
        return 1;
    });
}
