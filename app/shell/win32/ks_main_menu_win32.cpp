// The main window's menu made from the menu table over the form's actions.
#include "app/shell/win32/ks_main_win32.h"

#include "app/shell/ks_main_form.h"
#include "app/shell/ks_main_menu.h"

#include <string>
#include <vector>

namespace {

// The popup of one entry of the main menu: the table's items (sub-menus opened and closed where the
// table says; an action that is not visible left out), or the Apps.
HMENU KsMenuPopup(TKsMainForm& form, const KsMenu& menu)
{
    const HMENU popup = CreatePopupMenu();
    if (menu.apps) {
        const std::vector<KsAppItem>& apps = form.AppItems();
        for (size_t i = 0; i < apps.size(); ++i)
            AppendMenuW(popup, MF_STRING, static_cast<UINT_PTR>(kKsActAppsFirst + static_cast<int32_t>(i)),
                        ksW(ksMenuLiteral(apps[i].caption)));
        return popup;
    }
    std::vector<HMENU> open{popup};
    for (const KsMenuItem& item : menu.items) {
        switch (item.kind) {
        case KsMenuKind::Separator:
            AppendMenuW(open.back(), MF_SEPARATOR, 0, nullptr);
            break;
        case KsMenuKind::Submenu: {
            const HMENU sub = CreatePopupMenu();
            AppendMenuW(open.back(), MF_POPUP, reinterpret_cast<UINT_PTR>(sub), ksW(std::u16string(item.name)));
            open.push_back(sub);
            break;
        }
        case KsMenuKind::End:
            if (open.size() > 1)
                open.pop_back();
            break;
        case KsMenuKind::Action: {
            const KsAction* action = form.Actions().Find(item.name);
            if (!action || !item.visible || !action->visible)
                break;
            std::u16string text(action->caption);
            if (!action->shortcut.empty())
                text += u"\t" + std::u16string(action->shortcut);
            AppendMenuW(open.back(), MF_STRING, static_cast<UINT_PTR>(action->id), ksW(text));
            break;
        }
        }
    }
    return popup;
}

} // namespace

HMENU KsMainMenu(TKsMainForm& form)
{
    const HMENU bar = CreateMenu();
    for (const KsMenu& menu : kKsMainMenu)
        AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(KsMenuPopup(form, menu)),
                    ksW(std::u16string(menu.caption)));
    return bar;
}

// Every item of an action, in every menu that lists it, takes the action's state.
void KsApplyActionStates(HMENU menu, TKsActionList& actions)
{
    const int count = GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        if (const HMENU sub = GetSubMenu(menu, i)) {
            KsApplyActionStates(sub, actions);
            continue;
        }
        const UINT id = GetMenuItemID(menu, i);
        const KsAction* action = id == static_cast<UINT>(-1) ? nullptr : actions.ById(static_cast<int32_t>(id));
        if (!action)
            continue;
        EnableMenuItem(menu, static_cast<UINT>(i), MF_BYPOSITION | (action->enabled ? MF_ENABLED : MF_GRAYED));
        CheckMenuItem(menu, static_cast<UINT>(i), MF_BYPOSITION | (action->checked ? MF_CHECKED : MF_UNCHECKED));
    }
}

// The actions that are not visible: the menu is made again when this changes.
std::vector<int32_t> KsHiddenActions(const TKsActionList& actions)
{
    std::vector<int32_t> hidden;
    for (const KsAction& action : actions.Items())
        if (!action.visible)
            hidden.push_back(action.id);
    return hidden;
}

