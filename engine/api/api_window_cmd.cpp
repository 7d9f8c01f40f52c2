// Commands in drawing windows through the interface: zvWndExeCommand, with the file commands that
// work on the window's drawing through the drawing exports, and zvWndOnClose, which ends what runs
// in a window before the host closes it.
#include "engine/api/api_engine.h"
#include "engine/api/api_frame.h"
#include "engine/api/api_guard.h"
#include "engine/api/api_layer_order.h"
#include "engine/api/api_mru_window.h"
#include "engine/base/yqanswer.h"
#include "engine/base/yqlang.h"
#include "engine/base/yqprintf.h"
#include "engine/database/db_block.h"
#include "engine/database/db_drawing.h"
#include "engine/runtime/api_state.h"
#include "engine/window/wnd_cmd.h"
#include "engine/window/wnd_state.h"
#include "engine/window/wnd_window.h"
#include "include/zorvik.h"

#include <optional>
#include <string>

namespace {

const ZVCHAR* Word(std::u16string_view word)
{
    return reinterpret_cast<const ZVCHAR*>(word.data());
}

// Asks to save a modified drawing first: false when the user cancels or the save fails.
bool SaveChangesAllows(ZvWindow& window, ZvDbDrawing& drawing, ZVHANDLE hZvWnd)
{
    if (!drawing.modified)
        return true;
    const std::u16string name =
        drawing.FileName().empty() ? std::u16string(yqLangText(u"APP_NONAME")) : drawing.FileName();
    const int32_t answer = window.AskMessageBox(yqFormatPrintf(yqLangText(u"APP_SAVECHANGES"), {name}),
                                                wndState().messageCaption, kMbYesNoCancel | kMbIconQuestion);
    window.Focus();
    if (answer == kIdCancel)
        return false;
    return answer != kIdYes || zvDrwSave(drawing.Handle(), Word(u"<Origin>"), 1, hZvWnd) != 0;
}

// A load or insert that failed other than by the user's cancel shows why.
void ShowLoadFailure(ZvWindow& window)
{
    if (apiState().errorCode == CAD_ERR_USERCANCEL)
        return;
    const ZVCHAR* error = zvGetErrorStr();
    std::u16string text = error ? std::u16string(reinterpret_cast<const char16_t*>(error)) : std::u16string();
    if (!text.empty())
        text += u'\n';
    text += yqLangText(u"API_LOAD_FAILED");
    window.AskMessageBox(text, wndState().messageCaption, kMbOk | kMbIconError);
    window.Focus();
}

// The file commands on the window's drawing; nothing when the command is none of them.
std::optional<int32_t> FileCommand(ZvWindow& window, ZVHANDLE hZvWnd, int32_t command)
{
    if (command != CAD_CMD_FILESAVE && command != CAD_CMD_FILESAVEAS &&
        (command < CAD_CMD_FILENEW || command > CAD_CMD_FILEINSERT))
        return std::nullopt;
    apiRegisters() = ApiValueRegisters{};
    ZvDbDrawing* drawing = window.GetDrawing();
    if (!drawing)
        return 0;
    const ZVHANDLE hDrw = drawing->Handle();
    if (command == CAD_CMD_FILESAVE)
        return zvDrwSave(hDrw, Word(u"<Origin>"), 1, hZvWnd);
    if (command == CAD_CMD_FILESAVEAS)
        return zvDrwSave(hDrw, Word(u"<Dialog>"), 1, hZvWnd);
    if (command != CAD_CMD_FILEINSERT && !SaveChangesAllows(window, *drawing, hZvWnd))
        return 0;
    int32_t done = 0;
    switch (command) {
    case CAD_CMD_FILENEW:
        return zvDrwNew(hDrw, Word(u""), hZvWnd);
    case CAD_CMD_FILEOPEN:
        done = zvDrwLoad(hDrw, Word(u"<Dialog>"), hZvWnd);
        break;
    case CAD_CMD_FILERECENT:
        done = zvDrwLoad(hDrw, Word(u"<Recent>"), hZvWnd);
        break;
    default:
        done = zvDrwInsert(hDrw, Word(u"<Dialog>"), CAD_BLOCK_OVERWRITEDLG, hZvWnd);
        break;
    }
    if (!done)
        ShowLoadFailure(window);
    return done;
}

} // namespace

extern "C" ZVAPI int32_t ZVCALL zvWndOnClose(ZVHANDLE hZvWnd)
{
    return apiGuard(0, [&] {
        ZvWindow* window = apiCheckWindow(hZvWnd);
        if (!window)
            return 0;
        apiMruRememberWindow(*window, window->View().extents, false);
        if (CBaseCmd* running = window->CurrentCmd()) {
            // The command ends when its loop next looks, as by CAD_CMD_RESET; the host closes the
            // window on its next attempt, after the command's clean-up.
            if (!window->Frozen()) {
                if (window->PrintPreview())
                    running->stop = true;
                else
                    window->Cancel(false);
            }
            return 0;
        }
        // An ordinary block is left first, asking about its moved base point.
        if (window->IsBlockShown()) {
            window->CloseBlockEditor();
            return 0;
        }
        return 1;
    });
}

extern "C" ZVAPI int32_t ZVCALL zvWndExeCommand(ZVHANDLE hZvWnd, int32_t Command, int32_t CmdParam)
{
    return apiGuard(0, [&] {
        ZvWindow* window = apiCheckWindow(hZvWnd);
        if (!window)
            return 0;
        if (const std::optional<int32_t> result = FileCommand(*window, hZvWnd, Command))
            return *result;
        if (Command == CAD_CMD_LAYERORD)
            return apiLayerOrderCommand(*window) ? 1 : 0;
        // The extents and the page are those of the block as it is now.
        if (Command == CAD_CMD_ZOOM_EXT || Command == CAD_CMD_ZOOM_PAGE)
            window->UpdateFromBlock(nullptr);
        return window->ExeCommand(Command, CmdParam) ? 1 : 0;
    });
}
