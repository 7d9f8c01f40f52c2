// The action table.
#include "app/shell/ks_actions.h"

// Keeps the actions in a vector and finds them by a linear scan, so among duplicates the row added
// first wins. Execute and ExecuteId both end in Run, which calls the handler, while the setters
// change one flag and call nothing. Pointers from Find and ById point into the vector, so a later
// Add may leave them dangling.
void TKsActionList::Add(KsAction action)
{
    items.push_back(std::move(action));
}

KsAction* TKsActionList::Find(std::u16string_view name)
{
    for (KsAction& action : items)
        if (action.name == name)
            return &action;
    return nullptr;
}

const KsAction* TKsActionList::Find(std::u16string_view name) const
{
    for (const KsAction& action : items)
        if (action.name == name)
            return &action;
    return nullptr;
}

KsAction* TKsActionList::ById(int32_t id)
{
    for (KsAction& action : items)
        if (action.id == id)
            return &action;
    return nullptr;
}

bool TKsActionList::Run(KsAction& action)
{
    // A disabled action leaves before the flip, so its check mark stays as it was.
    if (!action.enabled)
        return false;
    if (action.autoCheck)
        action.checked = !action.checked;
    // The handler may add to the table; it is copied so that it outlives a reallocation.
    const std::function<void()> handler = action.onExecute;
    // An action without a handler still counts as run. The action must not be touched after this
    // call, since the handler may have moved the rows.
    if (handler)
        handler();
    return true;
}

bool TKsActionList::Execute(std::u16string_view name)
{
    KsAction* action = Find(name);
    return action && Run(*action);
}

bool TKsActionList::ExecuteId(int32_t id)
{
    KsAction* action = ById(id);
    return action && Run(*action);
}

bool TKsActionList::SetChecked(std::u16string_view name, bool on)
{
    KsAction* action = Find(name);
    if (!action || action->checked == on)
        return false;
    action->checked = on;
    return true;
}

bool TKsActionList::SetEnabled(std::u16string_view name, bool on)
{
    KsAction* action = Find(name);
    if (!action || action->enabled == on)
        return false;
    action->enabled = on;
    return true;
}

bool TKsActionList::SetVisible(std::u16string_view name, bool on)
{
    KsAction* action = Find(name);
    if (!action || action->visible == on)
        return false;
    action->visible = on;
    return true;
}

bool TKsActionList::Checked(std::u16string_view name) const
{
    const KsAction* action = Find(name);
    return action && action->checked;
}

bool TKsActionList::Enabled(std::u16string_view name) const
{
    const KsAction* action = Find(name);
    return action && action->enabled;
}

void TKsActionList::EnableAll()
{
    for (KsAction& action : items)
        action.enabled = true;
}

void TKsActionList::DisableDocumentActions()
{
    // This overwrites the flag in both directions: an action switched off earlier through
    // SetEnabled comes back on when it works without a document.
    for (KsAction& action : items)
        action.enabled = action.withoutDocument;
}
