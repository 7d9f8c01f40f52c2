// The engine's set-up, its event procedure and the toggle actions that follow the windows.
#include "app/shell/ks_engine_ids.h"
#include "app/shell/ks_engine_attach.h"
#include "app/shell/ks_main_form.h"
#include "app/shell/ks_script_run.h"

namespace {

// Null until a hook is set; a custom command event that comes before that is dropped.
KsCustomCommandHook gKsCustomCommand = nullptr;
KsCreateCommandsHook gKsCreateCommands = nullptr;

void ZVCALL KsOnCustomCommandEvent(ZVHANDLE hEvent)
{
    if (gKsCustomCommand)
        gKsCustomCommand(hEvent);
}

// The kinds the main window hears, in the order they are registered.
constexpr int32_t kKsWindowEvents[] = {CAD_EVENT_ADDSTR,  CAD_EVENT_KEYDOWN, CAD_EVENT_ADDENTITY, CAD_EVENT_ENTMIRROR,
                                       CAD_EVENT_GRID,    CAD_EVENT_OSNAP,   CAD_EVENT_PTRACK,    CAD_EVENT_ORTHO,
                                       CAD_EVENT_MAGNIFIER, CAD_EVENT_NAVIGATOR};

// Counts an event being delivered for as long as its procedure runs.
class KsEventDelivery {
public:
    // The count goes back in the destructor, so an early return from the delivery cannot leave it
    // raised.
    explicit KsEventDelivery(int32_t& counter) : depth(counter) { ++depth; }
    ~KsEventDelivery() { --depth; }
    KsEventDelivery(const KsEventDelivery&) = delete;
    KsEventDelivery& operator=(const KsEventDelivery&) = delete;

private:
    // A reference to the form's own counter, so the form has to outlive the delivery. That is why
    // closes are put off while the counter is above zero.
    int32_t& depth;
};

} // namespace

void ksSetCustomCommandHook(KsCustomCommandHook hook)
{
    gKsCustomCommand = hook;
}

// There is one slot: a second call replaces the first hook, and null switches it off.
void ksSetCreateCommandsHook(KsCreateCommandsHook hook)
{
    gKsCreateCommands = hook;
}

// The event procedures are registered before zvInitialize, so they are in place for whatever that
// call raises.
void SetupEngine(KsWindowRef mainWindow)
{
    ksAttachEngine();
    zvPropPutBool(0, CAD_PROP_G_FILEPROGRESS, 0);
    zvPropPutBool(0, CAD_PROP_G_SAVECFG, 1);
    zvPropPutBool(0, CAD_PROP_G_GETDELENT, 0);
    zvEventsEnable(1);
    // The second application parameter carries the main window; the engine keeps 32 bits of it.
    const auto owner = static_cast<ZVHANDLE>(mainWindow);
    for (const int32_t kind : kKsWindowEvents)
        zvEventSetProc(kind, OnEngineEvent, 0, owner);
    // Registered apart from the list because it carries no owner window: new drawing windows need
    // their commands even where no main form exists.
    zvEventSetProc(CAD_EVENT_ADDCMD, OnEngineEvent, 0, 0);
    zvEventSetProc(CAD_EVENT_CCMD, KsOnCustomCommandEvent, 0, 0);
    zvInitialize();
}

void ZVCALL OnEngineEvent(ZVHANDLE hEvent)
{
    // What a script adds counts against its run's memory bound.
    if (zvPropGetInt(hEvent, CAD_PROP_EVENT_TYPE) == CAD_EVENT_ADDENTITY)
        ksChargeScriptEntity();
    // With a form, ADDCMD reaches the hook through DeliverEngineEvent; without one it goes there
    // directly, and the other kinds are ignored.
    if (TKsMainForm* form = ksMainForm())
        form->OnEngineEvent(hEvent);
    else if (zvPropGetInt(hEvent, CAD_PROP_EVENT_TYPE) == CAD_EVENT_ADDCMD && gKsCreateCommands)
        gKsCreateCommands(zvPropGetHandle(hEvent, CAD_PROP_EVENT_WND));
}

// The delivery is a method of its own so that its counter has been lowered before the test here.
// For an event raised inside another, the depth falls from 2 to 1 and nothing is posted; only the
// outermost one, back at 0, posts the closes.
void TKsMainForm::OnEngineEvent(ZVHANDLE hEvent)
{
    DeliverEngineEvent(hEvent);
    // Closes asked for meanwhile run once the engine call that raised the event has returned.
    if (eventDepth == 0 && !deferredCloses.empty())
        view.PostDeferredCloses();
}

void TKsMainForm::DeliverEngineEvent(ZVHANDLE hEvent)
{
    const KsEventDelivery delivery(eventDepth);
    // Handling messages here can raise further events, so the delivery must already be counted.
    view.ProcessMessages();
    const int32_t kind = zvPropGetInt(hEvent, CAD_PROP_EVENT_TYPE);
    const ZVHANDLE window = zvPropGetHandle(hEvent, CAD_PROP_EVENT_WND);
    if (kind == CAD_EVENT_ADDSTR || window == 0)
        return;
    const int32_t int1 = zvPropGetInt(hEvent, CAD_PROP_EVENT_INT1);
    bool changed = false;
    switch (kind) {
    case CAD_EVENT_MAGNIFIER:
        changed = actions.SetChecked(u"acCMDShowHideMagnifier", int1 != 0);
        break;
    case CAD_EVENT_NAVIGATOR:
        changed = actions.SetChecked(u"acCMDShowHideArealView", int1 != 0);
        break;
    case CAD_EVENT_GRID:
        // For this kind int1 names the property that changed, not its new state, so the state is
        // read back from the current document's window.
        if (CurrentCADObject && (int1 == CAD_PROP_WND_GRIDSNAP || int1 == CAD_PROP_WND_GRIDSHOW)) {
            const bool on = zvPropGetBool(CurrentCADObject->hZvWnd, int1) > 0;
            changed = actions.SetChecked(int1 == CAD_PROP_WND_GRIDSNAP ? u"acCMDUseSnap" : u"acCMDShowGrid", on);
        }
        break;
    case CAD_EVENT_OSNAP:
        changed = actions.SetChecked(u"acOSnap", int1 != 0);
        ReadSnapModeBits();
        break;
    case CAD_EVENT_PTRACK:
        changed = actions.SetChecked(u"acCMDPolarTracking", int1 != 0);
        break;
    case CAD_EVENT_ORTHO:
        changed = actions.SetChecked(u"acCMDUseOrtho", int1 != 0);
        break;
    case CAD_EVENT_ADDCMD:
        if (gKsCreateCommands)
            gKsCreateCommands(window);
        break;
    default:
        break;
    }
    if (changed)
        view.ActionsChanged();
}

void TKsMainForm::SyncToggleActions()
{
    if (!CurrentCADObject)
        return;
    for (const KsToggle& toggle : kKsToggles)
        actions.SetChecked(toggle.name, zvPropGetBool(CurrentCADObject->hZvWnd, toggle.property) > 0);
    SyncSnapModeActions();
    ReadSnapModeBits();
}

void TKsMainForm::SyncSnapModeActions()
{
    if (!CurrentCADObject)
        return;
    const bool on = zvPropGetBool(CurrentCADObject->hZvWnd, CAD_PROP_WND_OSNAP) > 0;
    for (const KsSnapMode& mode : kKsSnapModes)
        actions.SetEnabled(mode.name, on);
    view.ActionsChanged();
}

void TKsMainForm::ReadSnapModeBits()
{
    if (!CurrentCADObject)
        return;
    // Only the low 16 bits are compared with the modes.
    const int32_t mask = zvPropGetInt(CurrentCADObject->hZvWnd, CAD_PROP_WND_OSNAP) & 0xFFFF;
    for (const KsSnapMode& mode : kKsSnapModes)
        actions.SetChecked(mode.name, (mask & mode.bit) != 0);
    view.ActionsChanged();
}

void TKsMainForm::SetSnapModeBit(std::u16string_view sender, int32_t bit)
{
    if (!CurrentCADObject)
        return;
    const ZVHANDLE window = CurrentCADObject->hZvWnd;
    // The whole value is read, without the 16-bit mask, so that writing it back keeps the higher
    // bits. With 5 stored and bit 4 unchecked, 5 & ~4 writes 1.
    const int32_t mask = zvPropGetInt(window, CAD_PROP_WND_OSNAP);
    const bool set = (mask & bit) > 0;
    if (actions.Checked(sender) && !set)
        zvPropPutInt(window, CAD_PROP_WND_OSNAP, mask | bit);
    else if (!actions.Checked(sender) && set)
        zvPropPutInt(window, CAD_PROP_WND_OSNAP, mask & ~bit);
}

void TKsMainForm::ExecuteToggle(const KsToggle& toggle)
{
    if (!CurrentCADObject)
        return;
    const ZVHANDLE window = CurrentCADObject->hZvWnd;
    const bool checked = actions.Checked(toggle.name);
    const bool on = zvPropGetBool(window, toggle.property) > 0;
    // The action's check mark is what is wanted; the engine is written to only if it differs.
    if (checked != on)
        zvPropPutBool(window, toggle.property, checked ? 1 : 0);
    if (toggle.redraw)
        zvWndRedraw(window);
    if (toggle.property == CAD_PROP_WND_OSNAP)
        SyncSnapModeActions();
}

void TKsMainForm::ViewMode()
{
    if (!CurrentCADObject)
        return;
    const ZVHANDLE window = CurrentCADObject->hZvWnd;
    // The commands speak of edit mode, the opposite of view mode, so a checked action sends OFF.
    zvWndExeCommand(window, actions.Checked(u"acCMDViewmode") ? CAD_CMD_EDITMODE_OFF : CAD_CMD_EDITMODE_ON, 0);
    zvWndExeCommand(window, CAD_CMD_RESET, 0);
    zvWndRedraw(window);
}
