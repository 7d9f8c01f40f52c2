// The drawing window's keys: the emulator's speed keys, the slice keys, Space on one selected
// entity (reversed, or a QR symbol's mask stepped), the keyboard move of the selection, the host's
// key event and the shortcut table with the five switches the window flips itself; Esc's cancel
// step and the ortho switch.
#include "engine/window/wnd_window.h"

#include "engine/base/yqanswer.h"
#include "engine/base/yqlang.h"
#include "engine/database/db_block.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_event.h"
#include "engine/database/db_factory_codes.h"
#include "engine/database/db_selection.h"
#include "engine/entities/ent_barcode.h"
#include "engine/entities/ent_edit.h"
#include "engine/runtime/wnd_shortcuts.h"
#include "engine/window/wnd_cmd.h"
#include "engine/window/wnd_hooks.h"
#include "engine/window/wnd_msg_input.h"
#include "engine/window/wnd_state.h"
#include "engine/window/wnd_stl.h"
#include "include/zorvik.h"

namespace {

constexpr uint32_t kKeyPageUp = 0x21;
constexpr uint32_t kKeyPageDown = 0x22;
// The emulator's speed steps.
constexpr double kKeyEmuFaster = 1.33333333333;
constexpr double kKeyEmuSlower = 0.75;

// The host's key event; its return code.
int32_t KeyFireEvent(ZvWindow& window, uint32_t key, uint32_t keyFlags, bool shift, bool ctrl)
{
    ZvEventFiring firing(kEventKeyDown);
    if (!firing.Active())
        return 0;
    ZvEventPayload& p = firing.Payload();
    p.window = window.Handle();
    if (window.Block()) {
        p.block = window.Block()->Handle();
        p.drawing = window.Block()->Drawing().Handle();
    }
    p.ints = {static_cast<int32_t>(key), static_cast<int32_t>(keyFlags), shift ? 1 : 0, ctrl ? 1 : 0,
              window.MousePos().x, window.MousePos().y};
    p.reals[0] = window.CursorPoint().x;
    p.reals[1] = window.CursorPoint().y;
    return firing.Fire();
}

// The switches a shortcut flips in the window itself; false for any other command.
bool KeyToggle(ZvWindow& window, int32_t command)
{
    switch (command) {
    case CAD_CMD_SW_GRID:
        window.Grid().SetShown(!window.Grid().shown);
        window.Redraw();
        return true;
    case CAD_CMD_SW_GRIDSNAP:
        window.Grid().SetSnap(!window.Grid().snap);
        return true;
    case CAD_CMD_SW_OSNAP: {
        ZvOsnap& osnap = window.Osnap();
        // A pending one-shot mode counts as active, so F3 then switches running snap off.
        osnap.running = !osnap.IsActive();
        osnap.FireChanged();
        window.Redraw();
        return true;
    }
    case CAD_CMD_SW_PTRACK:
        window.Ptrack().SetOn(!window.Ptrack().on);
        return true;
    case CAD_CMD_SW_ORTHO:
        window.SetOrtho(!window.Ortho());
        return true;
    default:
        return false;
    }
}

} // namespace

bool ZvWindow::OnKeyDown(uint32_t key, uint32_t keyFlags, bool shift, bool ctrl)
{
    // The terrain model takes every key first while its step triangulation runs.
    if (wndTerrainValid(terrain) && wndHooks().terrainKey && wndHooks().terrainKey(*this, key, shift, ctrl))
        return true;
    if (block) {
        if (EmulatorMode()) {
            if (key == kKeyPageUp)
                emuSpeed *= kKeyEmuFaster;
            else if (key == kKeyPageDown)
                emuSpeed *= kKeyEmuSlower;
            else
                return false;
            return true;
        }
        if (wndSliceKey(*this, key))
            return true;
        ZvDbSelection& selection = block->Selection();
        if (selection.Count() > 0) {
            if (key == kWndVkSpace && selection.Count() == 1 && selection.FirstNode()) {
                ZvDbEntity* entity = selection.FirstNode()->entity;
                if (entity && editReverseEntity(*entity)) {
                    Redraw();
                    OnEscape(false);
                } else if (entity && entity->TypeCode() == kEntTypeBarcode) {
                    // A QR symbol steps its mask (Ctrl: back to the encoder's choice); any barcode
                    // then leaves the selection.
                    auto& barcode = static_cast<ZvDbBarcode&>(*entity);
                    if (bcStepMask(barcode, !ctrl))
                        barcode.Update();
                    Redraw();
                    OnEscape(false);
                }
                return true;
            }
            if (kbMove.enabled && KbMoveSelection(key, shift, ctrl))
                return true;
        }
    }
    if (KeyFireEvent(*this, key, keyFlags, shift, ctrl) != 0)
        return true;
    if (key == kWndVkTab && GripTypedValue())
        return true;
    // A key that makes a character is looked up as that character, upper-cased.
    int32_t looked = static_cast<int32_t>(key);
    if (const char16_t c = wndVkToChar(key, shift, false); c != 0 && key != kWndVkSpace)
        looked = c >= u'a' && c <= u'z' ? c - u'a' + u'A' : c;
    const WndShortcut* found = wndShortcutFind(looked, ctrl, shift);
    if (!found)
        return false;
    const int32_t command = found->command;
    if (!KeyToggle(*this, command))
        ExeCommand(command, 0);
    return true;
}

void ZvWindow::OnEscape(bool esc)
{
    if (block) {
        // Esc in emulator mode leaves the emulation (the emulator's own step) and keeps the
        // selection.
        bool clearSelection = !(esc && EmulatorMode());
        if (esc && !EmulatorMode() && !block->IsLayout() && block->Selection().Count() == 0 && !CurrentCmd()) {
            const bool shape = block->ShapeSource() != nullptr;
            const int32_t answer =
                ShowMessage(kMbYesNo | kMbIconQuestion, yqLangText(shape ? u"EDITSHAPE_EXIT" : u"EDITBLOCK_EXIT"));
            if (answer == kIdYes) {
                CloseBlockEditor();
                clearSelection = false;
            }
        }
        if (clearSelection && block) {
            block->Unselect();
            HostGripClear();
            hotGrip = nullptr;
        }
        activeOsnap->oneShot = 0;
        activePtrack->SetTrackLine();
        block->Drawing().menuTargets.Clear();
        if (const auto refresh = wndHooks().refreshPropWindow)
            refresh(*this, true);
    }
    menuVport = nullptr;
    if (esc && EmulatorMode())
        if (const auto stop = wndHooks().emulatorStop)
            stop(*this);
    Redraw();
}

bool ZvWindow::SetOrtho(bool on)
{
    if (ortho == on)
        return false;
    ortho = on;
    FireOrthoEvent();
    return true;
}
