// The one frame of the engine's dialogs: a dialog's layout as a table, the decisions its window
// makes on a command, the entry sequence every dialog runs (dlgRun) and the Help button's event.
// The windows themselves are built from the tables in win32/dlg_frame_win32.h.
#pragma once

#include "engine/base/yqanswer.h"
#include "engine/window/wnd_basewnd.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string_view>
#include <type_traits>

// Templates of the engine's dialogs are numbered in this band.
inline constexpr int32_t kDlgTemplateFirst = 1901;
inline constexpr int32_t kDlgTemplateLast = 2040;

// The standard buttons.
inline constexpr int32_t kDlgIdOk = 1;
inline constexpr int32_t kDlgIdCancel = 2;
inline constexpr int32_t kDlgIdHelp = 9;
inline constexpr int32_t kDlgIdGridOk = 901;
// What a dialog ends with when its window is closed and it answers closing apart from Cancel.
inline constexpr intptr_t kDlgClosed = 16;

// The kinds of control a layout holds; each platform gives every kind its own class and style.
enum class DlgKind : uint8_t {
    Label,     // static text
    Edit,      // one-line edit
    EditLines, // multi-line edit
    EditNote,  // multi-line edit in which Enter presses the default button
    Button,
    DefButton, // the default push button
    Check,
    ComboList, // drop-down list
    ComboSorted, // drop-down list that sorts itself
    ComboEdit, // drop-down combo box with an edit, sorting itself
    Group,     // group frame with a title
    Swatch,    // owner-drawn colour button
    Radio,     // one of a group of choices
    ListBox,   // owner-drawn list, the dialog draws its items
    ListPlain, // list of texts
    ListView,  // report list with check boxes
    Picture,   // owner-drawn picture area, painted by the dialog (paint or drawItem)
    TrackBar,  // horizontal slider; its moves reach the dialog as WM_HSCROLL
};

// One control: identifier, kind, rectangle in dialog units and the language key of its text
// (empty: the dialog sets the text itself, or it stays empty).
struct DlgControl {
    int32_t id = 0;
    DlgKind kind = DlgKind::Label;
    int16_t x = 0;
    int16_t y = 0;
    int16_t width = 0;
    int16_t height = 0;
    std::u16string_view key;
};

struct DlgResize;

// A dialog's layout: template number, caption key (empty: the caller's title), help identifier
// (0: no Help button), size in dialog units, the controls and, for a dialog the user may resize,
// how it resizes (dlg_resize.h).
struct DlgLayout {
    int32_t templateId = 0;
    std::u16string_view captionKey;
    int32_t helpId = 0;
    int16_t width = 0;
    int16_t height = 0;
    std::span<const DlgControl> controls;
    const DlgResize* resize = nullptr;
};

// Every layout of the engine's dialogs (tests go over all of them).
std::span<const DlgLayout* const> dlgLayouts();
// The layout of a template number; none for a number no dialog has.
const DlgLayout* dlgLayoutOf(int32_t templateId);
// A layout's faults as text, empty when none: template outside the band, an identifier twice, a
// control outside the dialog, a Help button without a help identifier or the other way round.
std::u16string dlgLayoutFaults(const DlgLayout& layout);
// The text a key shows: the language table's, else the key itself.
std::u16string_view dlgKeyText(std::u16string_view key);

// What the dialog's window does with a command.
enum class DlgAction { Ignore, Ok, Cancel, Help, Own };

// The decisions every dialog's window shares. While the controls are being filled, commands (the
// change notices the filling itself raises) do nothing.
class DlgFrameState {
public:
    explicit DlgFrameState(const DlgLayout& shown, intptr_t ok = kDlgIdOk) : layout(&shown), okCode(ok) {}

    DlgAction Command(int32_t id) const;
    bool Filling() const { return filling; }
    const DlgLayout& Layout() const { return *layout; }
    intptr_t OkCode() const { return okCode; }

    // Sets the filling flag for its lifetime.
    class Fill {
    public:
        explicit Fill(DlgFrameState& filled) : state(filled), before(filled.filling) { state.filling = true; }
        ~Fill() { state.filling = before; }
        Fill(const Fill&) = delete;
        Fill& operator=(const Fill&) = delete;

    private:
        DlgFrameState& state;
        bool before;
    };

private:
    const DlgLayout* layout;
    intptr_t okCode;
    bool filling = false;
};

// The events switch turned off for a dialog's lifetime (the dialogs whose own changes must reach
// no handler) and put back after; the host's own choice is kept so that Help still reaches it.
class DlgEventsOff {
public:
    explicit DlgEventsOff(bool off);
    ~DlgEventsOff();
    DlgEventsOff(const DlgEventsOff&) = delete;
    DlgEventsOff& operator=(const DlgEventsOff&) = delete;

private:
    bool active;
    bool before = true;
};
// Whether the host has events on: the switch, or what it was before a dialog turned it off.
bool dlgHostEventsOn();

// The Help button: raises the HELP event with the window and the help identifier when the host
// has a handler and events on (also while the dialog keeps its own events off); the handler's
// return code, 0 when nothing was raised.
int32_t dlgFireHelp(CBaseWnd& window, int32_t helpId);

// The help identifiers the Help buttons send.
inline constexpr int32_t kDlgHelpInputCoords = 27;
inline constexpr int32_t kDlgHelpKbMove = 44;
inline constexpr int32_t kDlgHelpGrid = 41;
inline constexpr int32_t kDlgHelpPtrack = 42;
inline constexpr int32_t kDlgHelpOsnap = 43;
inline constexpr int32_t kDlgHelpSelection = 47;
inline constexpr int32_t kDlgHelpFirst = 1;
inline constexpr int32_t kDlgHelpLast = 52;
// The help identifier of a template (0 when the template's dialog has no Help).
int32_t dlgHelpIdOf(int32_t templateId);

// The dialogs' small and big icons (none: not set); the engine's start lends the host's.
struct DlgIcons {
    void* small = nullptr;
    void* big = nullptr;
};
std::function<DlgIcons()>& dlgIconSource();

// How a dialog is run: its name (the registry's and the answer seam's), the code it ends with on
// OK, and whether it keeps events off while open.
struct DlgRunPlan {
    std::u16string_view name;
    intptr_t okCode = kDlgIdOk;
    bool eventsOff = false;
};

// The entry sequence of every dialog. The record is copied and only the copy is shown; the answer
// seam is asked first under the dialog's name with the copy, else the window is shown (show: its
// result, 0 when it could not be made, which counts as Cancel), the window held busy meanwhile
// (wndModal). Events are put back and the window gets the focus again before anything is applied;
// apply (the whole copy when none) runs only when the dialog ended with its OK code. The dialog's
// result: what it ended with.
template <class Record>
intptr_t dlgRun(const DlgRunPlan& plan, CBaseWnd& window, Record& record,
                const std::function<intptr_t(CBaseWnd&, std::type_identity_t<Record>&)>& show,
                const std::function<void(const std::type_identity_t<Record>& copy, std::type_identity_t<Record>& live)>&
                    apply = {})
{
    Record copy = record;
    const intptr_t result = wndModal(&window, [&] {
        const DlgEventsOff events(plan.eventsOff);
        const std::optional<intptr_t> answer = yqDialogAnswer(plan.name, &copy, 0);
        return answer ? *answer : (show ? show(window, copy) : 0);
    });
    window.Focus();
    if (result != plan.okCode)
        return result < 0 ? 0 : result;
    if (apply)
        apply(copy, record);
    else
        record = copy;
    return result;
}
