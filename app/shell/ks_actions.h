// The main window's actions in one table: caption, shortcut, handler, whether it works without a
// document, whether it checks itself; the menu and toolbar tables (ks_main_menu.h) name its rows.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

struct KsAction {
    int32_t id = 0;               // its command identifier (ks_action_ids.h)
    std::u16string_view name;     // the action's name, e.g. "acFileNew"
    std::u16string_view caption;  // with "&" before the access key
    std::u16string_view shortcut; // as menus show it, e.g. "Ctrl+N"; empty for none
    std::u16string_view menu;     // the menu that lists it ("File"); empty: no menu yet
    std::u16string_view submenu;  // the sub-menu of that menu ("Line" of "Draw"); empty: none
    bool withoutDocument = false; // stays enabled while no document is open
    bool autoCheck = false;       // flips its check mark before its handler runs
    std::function<void()> onExecute;
    bool enabled = true;
    bool checked = false;
    bool visible = true;
};

class TKsActionList {
public:
    void Add(KsAction action);
    KsAction* Find(std::u16string_view name);
    const KsAction* Find(std::u16string_view name) const;
    KsAction* ById(int32_t id);
    const std::vector<KsAction>& Items() const { return items; }

    // Runs an enabled action (flipping its check mark first when it checks itself); false for a
    // disabled or unknown one.
    bool Execute(std::u16string_view name);
    bool ExecuteId(int32_t id);
    // Sets the check mark when it differs; true when it changed.
    bool SetChecked(std::u16string_view name, bool on);
    bool SetEnabled(std::u16string_view name, bool on);
    // True when it changed.
    bool SetVisible(std::u16string_view name, bool on);
    bool Checked(std::u16string_view name) const;
    bool Enabled(std::u16string_view name) const;
    void EnableAll();
    // Every action disabled but those that work without a document.
    void DisableDocumentActions();

private:
    bool Run(KsAction& action);
    std::vector<KsAction> items;
};
