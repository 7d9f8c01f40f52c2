// ZvEventRec: the record of one host event kind, the table of the 44 records, the events
// switch, the event return code and the focus window, and the guard every firing goes through.
#pragma once

#include "engine/runtime/api_handles.h"
#include "include/zorvik.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

inline constexpr uint32_t kEventRecValidity = 0xA16C1BB;

// Event ids (CAD_EVENT_*).
inline constexpr int32_t kEventHelp = CAD_EVENT_HELP;
inline constexpr int32_t kEventPaint = CAD_EVENT_PAINT;
inline constexpr int32_t kEventExtents = CAD_EVENT_EXTENTS;
inline constexpr int32_t kEventGrid = CAD_EVENT_GRID;
inline constexpr int32_t kEventOsnap = CAD_EVENT_OSNAP;
inline constexpr int32_t kEventPtrack = CAD_EVENT_PTRACK;
inline constexpr int32_t kEventFile = CAD_EVENT_FILE;
inline constexpr int32_t kEventAddEntity = CAD_EVENT_ADDENTITY;
inline constexpr int32_t kEventDrwProp = CAD_EVENT_DRWPROP;
inline constexpr int32_t kEventEntProp = CAD_EVENT_ENTPROP;
inline constexpr int32_t kEventEntMove = CAD_EVENT_ENTMOVE;
inline constexpr int32_t kEventEntScale = CAD_EVENT_ENTSCALE;
inline constexpr int32_t kEventEntRotate = CAD_EVENT_ENTROTATE;
inline constexpr int32_t kEventEntMirror = CAD_EVENT_ENTMIRROR;
inline constexpr int32_t kEventSelect = CAD_EVENT_SELECT;
inline constexpr int32_t kEventSnap = CAD_EVENT_SNAP;
inline constexpr int32_t kEventSelEnt1 = CAD_EVENT_SELENT1;
inline constexpr int32_t kEventSelEnts = CAD_EVENT_SELENTS;
inline constexpr int32_t kEventKeyDown = CAD_EVENT_KEYDOWN;
inline constexpr int32_t kEventOrtho = CAD_EVENT_ORTHO;
inline constexpr int32_t kEventDrawCursor = CAD_EVENT_DRAWCURSOR;
inline constexpr int32_t kEventPickEnt = CAD_EVENT_PICKENT;
inline constexpr int32_t kEventAddStr = CAD_EVENT_ADDSTR;
inline constexpr int32_t kEventGripMove = CAD_EVENT_GRIPMOVE;
inline constexpr int32_t kEventGripDrag = CAD_EVENT_GRIPDRAG;
inline constexpr int32_t kEventGripPaint = CAD_EVENT_GRIPPAINT;
// The mouse of a drawing window with no command running.
inline constexpr int32_t kEventMouseMove = CAD_EVENT_MOUSEMOVE;
inline constexpr int32_t kEventLButtonDown = CAD_EVENT_LBDOWN;
inline constexpr int32_t kEventLButtonUp = CAD_EVENT_LBUP;
inline constexpr int32_t kEventLButtonDblClk = CAD_EVENT_LBDBLCLK;
inline constexpr int32_t kEventRButtonDown = CAD_EVENT_RBDOWN;
inline constexpr int32_t kEventRButtonUp = CAD_EVENT_RBUP;
inline constexpr int32_t kEventLayers = CAD_EVENT_LAYERS;
// Raised by the window: it shows no block or another block, the cursor entered the view of a
// window whose command started, the rulers were switched, the window was made (so that the host
// adds its commands), the ruler corner was clicked.
inline constexpr int32_t kEventWndView = CAD_EVENT_WNDVIEW;
inline constexpr int32_t kEventViewBlock = CAD_EVENT_VIEWBLOCK;
inline constexpr int32_t kEventCmdInWnd = CAD_EVENT_CMDINWND;
inline constexpr int32_t kEventWndProp = CAD_EVENT_WNDPROP;
inline constexpr int32_t kEventAddCmd = CAD_EVENT_ADDCMD;
inline constexpr int32_t kEventRulerCorner = CAD_EVENT_RULERCORNER;

inline constexpr size_t kEventRecordCount = 44;
inline constexpr size_t kEventValues = 6;

// The host's event procedure: called with the record's handle; its result is not used. On
// Windows x64 there is one calling convention, so the procedure is a plain function pointer.
using ZvEventProc = void (*)(ApiHandle record);

// The part of a record that every firing clears and fills; kept apart so that a nested firing
// of the same kind can put the outer one's values back.
struct ZvEventPayload {
    ApiHandle window = 0;
    ApiHandle drawing = 0;
    ApiHandle block = 0;
    ApiHandle entity = 0;
    ApiHandle command = 0;
    ApiHandle deviceContext = 0;
    int32_t mode = 0;
    std::array<int32_t, kEventValues> ints{};
    std::array<double, kEventValues> reals{};
    uint64_t oldId = 0;
    uint64_t newId = 0;
    std::optional<std::u16string> str1;
    std::optional<std::u16string> str2;
};

class ZvEventRec {
public:
    explicit ZvEventRec(int32_t eventKind);
    ZvEventRec(const ZvEventRec&) = delete;
    ZvEventRec& operator=(const ZvEventRec&) = delete;

    static constexpr ApiHandleKind kHandleKind = ApiHandleKind::EventRecord;
    using HandleClass = ZvEventRec;
    // The record's handle, taken now when the record has none yet.
    ApiHandle Handle() const { return handleReg.Acquire(this, static_cast<uint16_t>(kind)); }
    bool IsValid() const { return validity == kEventRecValidity; }
    int32_t Kind() const { return kind; }

    // Zeroes drawing, block, entity, command, device context, mode, the integers, the reals and
    // both identifiers; window and strings stay.
    void Clear();
    // A copy of the text; an empty text is kept as an empty string, not as none.
    void SetString1(std::u16string_view text) { payload.str1 = std::u16string(text); }
    void SetString2(std::u16string_view text) { payload.str2 = std::u16string(text); }
    // Clears the return code, calls the procedure and answers whether the host set a code. The
    // caller has checked the procedure and the events switch.
    bool FireInternal();

    // Whether the procedure is to be called now: one registered and events switched on.
    bool WillFire() const;
    void SetProc(ZvEventProc procedure, int32_t param1, int32_t param2);
    ZvEventProc Proc() const { return proc; }
    int32_t AppParam1() const { return appParam1; }
    int32_t AppParam2() const { return appParam2; }

    ZvEventPayload payload;

private:
    friend class ZvEventFiring;

    uint32_t validity = kEventRecValidity;
    int32_t kind;
    int32_t appParam1 = 0;
    int32_t appParam2 = 0;
    ZvEventProc proc = nullptr;
    // Firings of this kind under way; a nested one keeps the outer one's payload intact.
    int32_t depth = 0;
    mutable ApiHandleReg handleReg;
};

// Made on first use, which also installs the language table's hook that raises the ADDSTR
// event (153): a host can only register a procedure through the records.
struct DbEventState {
    DbEventState();

    std::array<std::unique_ptr<ZvEventRec>, kEventRecordCount> records;
    bool enabled = true;
    int32_t returnCode = 0;
    // The drawing window that last received the keyboard focus; 0 after it lost it.
    ApiHandle focusWindow = 0;
    // Firings of any kind under way; a nested one gives the outer one its return code back.
    int32_t firingDepth = 0;
    // The drawings and the windows whose events are being delivered now, innermost last.
    std::vector<ApiHandle> deliveringDrawings;
    std::vector<ApiHandle> deliveringWindows;
};

DbEventState& dbEventState();

// The record of an event id, or null for an id without record.
ZvEventRec* dbGetEventRecord(int32_t eventId);
// The record of a handle, or null when the handle is not a live event record.
ZvEventRec* dbEventRecordFromHandle(ApiHandle handle);
// Whether an event of the drawing is being delivered to a procedure now, so that the drawing must
// not be destroyed under its raiser.
bool dbDrawingInDelivery(ApiHandle drawing);
// The same for a drawing window, which must not be destroyed under its raiser either.
bool dbWindowInDelivery(ApiHandle window);
// Sets the switch and returns the previous state.
bool dbEventsEnable(bool on);
// Stores the code the firing site reads after the procedure returned; returns it.
int32_t dbEventReturnCode(int32_t code);

// One firing of a record, following the engine's protocol: the return code is cleared; when the
// record will fire, its payload is cleared and the window is set to the focus window; the caller
// fills the payload and calls Fire, then reads the answer while the guard lives. When the same
// kind is already firing further out, the outer payload and return code come back when the guard
// ends, so the outer procedure and its firing site still read their own values.
class ZvEventFiring {
public:
    explicit ZvEventFiring(int32_t eventId);
    ~ZvEventFiring();
    ZvEventFiring(const ZvEventFiring&) = delete;
    ZvEventFiring& operator=(const ZvEventFiring&) = delete;

    // False when nothing is delivered: no record, no procedure or events switched off.
    bool Active() const { return active; }
    // The record's payload to fill; only while active.
    ZvEventPayload& Payload() { return rec->payload; }
    // Calls the procedure (when active) and answers the return code afterwards (0 when inactive).
    int32_t Fire();

private:
    ZvEventRec* rec;
    bool active = false;
    std::optional<ZvEventPayload> outer;
    std::optional<int32_t> outerReturnCode;
};
