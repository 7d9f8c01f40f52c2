// The frame's decisions: a layout's checks, a command's action, the events switch held off by a
// dialog and the Help button's event.
#include "engine/dialogs/dlg_frame.h"

#include "engine/base/yqlang.h"
#include "engine/database/db_event.h"
#include "engine/dialogs/dlg_resize.h"
#include "engine/window/wnd_window.h"

#include <algorithm>
#include <array>
#include <set>
#include <vector>

namespace {

// The switch as each dialog that turned it off found it, outermost first.
std::vector<bool>& HeldSwitches()
{
    // One stack serves all nested dialogs: the front is what the outermost one found, the back
    // what the innermost one found.
    static std::vector<bool> held;
    return held;
}

// The table is not sorted by template, hence the linear search in dlgHelpIdOf. Two templates may
// share one help identifier, as 1951 and 1952 do.
struct HelpOfTemplate {
    int32_t templateId;
    int32_t helpId;
};

// The Help buttons' identifiers by template.
constexpr auto kHelpOfTemplate = std::to_array<HelpOfTemplate>({
    {1903, 1},  {1908, 2},  {1911, 4},  {1910, 5},  {1921, 6},  {1922, 7},  {1926, 8},  {1924, 9},
    {1925, 10}, {1927, 11}, {1931, 12}, {2006, 13}, {1970, 14}, {1940, 15}, {1956, 16}, {1932, 17},
    {1935, 18}, {1937, 19}, {1941, 20}, {1942, 21}, {1961, 22}, {1962, 23}, {1928, 24}, {1951, 25},
    {1952, 25}, {1954, 26}, {1902, 27}, {1969, 29}, {1936, 30}, {1981, 31}, {1982, 32}, {1983, 33},
    {1971, 34}, {1972, 34}, {1913, 41}, {1914, 42}, {1915, 43}, {1987, 44}, {1945, 45}, {1946, 46},
    {1947, 47}, {1973, 48}, {2031, 51}, {2032, 52},
});

} // namespace

std::u16string_view dlgKeyText(std::u16string_view key)
{
    return yqLangText(key);
}

const DlgLayout* dlgLayoutOf(int32_t templateId)
{
    for (const DlgLayout* layout : dlgLayouts())
        if (layout->templateId == templateId)
            return layout;
    return nullptr;
}

// Goes through the whole layout and joins every fault with "; " instead of stopping at the first,
// so the same text can appear more than once.
std::u16string dlgLayoutFaults(const DlgLayout& layout)
{
    std::u16string faults;
    const auto fault = [&faults](std::u16string_view what) {
        if (!faults.empty())
            faults += u"; ";
        faults += what;
    };
    if (layout.templateId < kDlgTemplateFirst || layout.templateId > kDlgTemplateLast)
        fault(u"template outside the band");
    if (layout.width <= 0 || layout.height <= 0)
        fault(u"no size");
    std::set<int32_t> ids;
    bool hasHelp = false;
    for (const DlgControl& c : layout.controls) {
        // Controls with identifier -1 may repeat. For the others insert reports a second use by
        // returning false.
        if (c.id != -1 && !ids.insert(c.id).second)
            fault(u"an identifier twice");
        // A control may touch the right or bottom edge. The int16_t values are added as int, so
        // the sums cannot overflow.
        if (c.x < 0 || c.y < 0 || c.width <= 0 || c.height <= 0 || c.x + c.width > layout.width ||
            c.y + c.height > layout.height)
            fault(u"a control outside the dialog");
        hasHelp = hasHelp || c.id == kDlgIdHelp;
    }
    if (hasHelp != (layout.helpId != 0))
        fault(u"Help button and help identifier disagree");
    if (layout.helpId != 0 && dlgHelpIdOf(layout.templateId) != layout.helpId)
        fault(u"help identifier not the template's");
    if (layout.resize) {
        if (layout.resize->minimum.width <= 0 || layout.resize->minimum.height <= 0)
            fault(u"a resizable layout without a minimum size");
        // An anchor is looked up among the identifiers collected above, so a control with -1
        // cannot be anchored.
        for (const DlgAnchor& a : layout.resize->anchors)
            if (!ids.contains(a.id))
                fault(u"an anchor of no control");
    }
    return faults;
}

DlgAction DlgFrameState::Command(int32_t id) const
{
    // Tested before everything else, so notices raised by the filling do not reach the dialog's
    // own handling either.
    if (filling)
        return DlgAction::Ignore;
    // The OK code is the dialog's own: with okCode 901 a command 901 is Ok, while 1 falls through
    // to Own.
    if (id == okCode)
        return DlgAction::Ok;
    if (id == kDlgIdCancel)
        return DlgAction::Cancel;
    if (id == kDlgIdHelp && layout->helpId != 0)
        return DlgAction::Help;
    return DlgAction::Own;
}

DlgEventsOff::DlgEventsOff(bool off) : active(off)
{
    // An inactive object changes nothing and pushes nothing, and the destructor tests the same
    // flag to keep the stack balanced.
    if (!active)
        return;
    before = dbEventsEnable(false);
    HeldSwitches().push_back(before);
}

DlgEventsOff::~DlgEventsOff()
{
    if (!active)
        return;
    // Removes the last entry, so these objects must end in the reverse order of their making, as
    // the scopes of nested dialogs do.
    HeldSwitches().pop_back();
    dbEventsEnable(before);
}

bool dlgHostEventsOn()
{
    const std::vector<bool>& held = HeldSwitches();
    // With events on, a first dialog pushes true and a nested one pushes false; the front is still
    // true, so the host's choice is known at any depth.
    return held.empty() ? dbEventState().enabled : held.front();
}

int32_t dlgFireHelp(CBaseWnd& window, int32_t helpId)
{
    // The return code is cleared even when no event is raised afterwards.
    dbEventReturnCode(0);
    const ZvEventRec* record = dbGetEventRecord(kEventHelp);
    if (!record || !record->Proc() || !dlgHostEventsOn())
        return 0;
    // A dialog that keeps its own change events off still lets its Help through.
    const bool was = dbEventsEnable(true);
    int32_t code = 0;
    {
        // The inner block ends the firing before the switch is put back below.
        ZvEventFiring firing(kEventHelp);
        if (firing.Active()) {
            // The cast gives null for a window that is not a ZvWindow, and the event then carries
            // 0 as its window.
            const auto* drawingWindow = dynamic_cast<const ZvWindow*>(&window);
            firing.Payload().window = drawingWindow ? drawingWindow->Handle() : 0;
            firing.Payload().ints[0] = helpId;
        }
        code = firing.Fire();
    }
    dbEventsEnable(was);
    return code;
}

std::function<DlgIcons()>& dlgIconSource()
{
    // Starts out empty, and calling an empty std::function throws, so it must be tested before the
    // call.
    static std::function<DlgIcons()> source;
    return source;
}

int32_t dlgHelpIdOf(int32_t templateId)
{
    const auto* found = std::find_if(kHelpOfTemplate.begin(), kHelpOfTemplate.end(),
                                     [templateId](const HelpOfTemplate& h) { return h.templateId == templateId; });
    // No entry of the table uses 0, so 0 can stand for a template without Help.
    return found != kHelpOfTemplate.end() ? found->helpId : 0;
}
