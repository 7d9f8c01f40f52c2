// The engine actions of the main window: one action per row of the table, and the roads by which
// they reach the current document's engine window.
#include "app/shell/ks_engine_actions.h"

#include "app/shell/ks_engine_ids.h"
#include "app/shell/ks_main_form.h"

namespace {

const KsEngineMenu* MenuOf(std::u16string_view group)
{
    for (const KsEngineMenu& menu : kKsEngineMenus)
        if (menu.group == group)
            return &menu;
    return nullptr;
}

} // namespace

void TKsMainForm::AddEngineActions()
{
    for (const KsEngineAction& row : kKsEngineActions) {
        KsAction action;
        action.id = row.id;
        action.name = row.name;
        action.caption = row.caption;
        action.shortcut = row.shortcut;
        if (const KsEngineMenu* menu = MenuOf(row.group)) {
            action.menu = menu->menu;
            action.submenu = menu->submenu;
        }
        action.withoutDocument = row.rule == KsEngineRule::PrinterSetup;
        action.onExecute = [this, &row] { RunEngineAction(row); };
        actions.Add(std::move(action));
    }
}

void TKsMainForm::ExecuteEngineCommand(int32_t command, int32_t param)
{
    if (!CurrentCADObject)
        return;
    const ZVHANDLE window = CurrentCADObject->hZvWnd;
    EndRunningCommand(window);
    // An interactive command runs its own message loop inside this call.
    zvWndExeCommand(window, command, param);
    // That loop may have closed the main window, and this form with it.
    if (ksMainForm() != this)
        return;
    zvPropsUpdate(hZvProps, 1);
}

void TKsMainForm::RunEngineAction(const KsEngineAction& action)
{
    if (!CurrentCADObject)
        return;
    const ZVHANDLE window = CurrentCADObject->hZvWnd;
    switch (action.rule) {
    case KsEngineRule::Command:
        ExecuteEngineCommand(action.command, action.param);
        break;
    case KsEngineRule::Zoom:
        zvWndExeCommand(window, action.command, action.param);
        break;
    case KsEngineRule::Reset:
        zvWndExeCommand(window, CAD_CMD_RESET, 0);
        zvWndSetFocus(window);
        break;
    case KsEngineRule::ExplodeAll:
        zvDrwExplode(CurrentCADObject->hZvDrw, CAD_DRWEXP_LCA);
        zvWndRedraw(window);
        break;
    case KsEngineRule::PrinterSetup:
        zvPrintSetup(static_cast<uintptr_t>(window));
        zvWndSetFocus(window);
        break;
    }
}
