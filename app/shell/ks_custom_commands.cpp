// Creation and dispatch of the program's own commands, and their handlers. The state of each
// command is found by the command handle its event carries: a second window's commands have
// states of their own, and a window that goes frees only its commands' states.
#include "app/shell/ks_custom_commands.h"

#include "app/shell/common_utils.h"
#include "app/shell/ks_engine_actions.h"
#include "app/shell/ks_engine_ids.h"

#include <map>
#include <utility>
#include <vector>

namespace {

// Each segment of an exploded outline moves out to this many times its midpoint's distance from
// the entity's centre.
constexpr double kKsExplodSpread = 1.5;

std::map<ZVHANDLE, KsSketchState>& SketchStates()
{
    static std::map<ZVHANDLE, KsSketchState> states;
    return states;
}

std::map<ZVHANDLE, KsExplodState>& ExplodStates()
{
    static std::map<ZVHANDLE, KsExplodState> states;
    return states;
}

void CursorText(ZVHANDLE hCmd, std::u16string_view text)
{
    zvCmdCursorText(hCmd, cuStrToWChar(text).get());
}

// Appends the cursor's point; a point equal to the last one is refused and not counted.
void AddSketchPoint(KsSketchState& state, const KsCommandEvent& event)
{
    if (zvPaint_PtbufAddPoint2(state.SketchPtBuf, event.x, event.y) == 1)
        ++state.SketchPointCount;
}

// The stroke's points as one new polyline of the block. Nothing is made without points, and a
// polyline that does not take them is taken away again.
void MakeSketchPolyline(const KsSketchState& state)
{
    if (state.SketchPointCount < 1)
        return;
    const ZVHANDLE polyline = zvBlockAddPolyline(state.SketchBlock, CAD_PLFIT_NONE, 0, 0);
    if (polyline == 0)
        return;
    if (zvPlineFromPtbuf(polyline, state.SketchPtBuf) != 1) {
        zvEntErase(polyline, 1);
        zvBlockUpdate(state.SketchBlock, 1, 0);
        return;
    }
    zvBlockUpdate(state.SketchBlock, 0, polyline);
}

void Sketch(const KsCommandEvent& event)
{
    auto& states = SketchStates();
    if (event.mode == CAD_CCMD_CREATE) {
        const ZVHANDLE buffer = zvPaint_CreatePtbuf();
        if (const auto old = states.find(event.command); old != states.end())
            zvPaint_DeletePtbuf(old->second.SketchPtBuf);
        KsSketchState state;
        state.SketchCmd = event.command;
        state.SketchPtBuf = buffer;
        states[event.command] = state;
        return;
    }
    const auto found = states.find(event.command);
    if (found == states.end())
        return;
    KsSketchState& state = found->second;
    switch (event.mode) {
    case CAD_CCMD_DESTROY:
        zvPaint_DeletePtbuf(state.SketchPtBuf);
        states.erase(found);
        break;
    case CAD_CCMD_START: {
        const ZVHANDLE block = zvPropGetHandle(event.window, CAD_PROP_WND_BLOCK);
        if (block == 0)
            return;
        state.SketchDrawing = false;
        state.SketchWnd = event.window;
        state.SketchBlock = block;
        zvPaint_PtbufClear(state.SketchPtBuf);
        state.SketchPointCount = 0;
        zvEventReturnCode(1);
        break;
    }
    case CAD_CCMD_LBDOWN:
        AddSketchPoint(state, event);
        state.SketchDrawing = true;
        zvWndRedraw(state.SketchWnd);
        break;
    case CAD_CCMD_MOUSEMOVE:
        if (!state.SketchDrawing) {
            CursorText(state.SketchCmd, u"Press left button");
            break;
        }
        CursorText(state.SketchCmd, state.SketchPointCount == 1 ? u"Move cursor to draw" : u"Release button to stop");
        AddSketchPoint(state, event);
        zvPaint_DrawPtbuf(state.SketchWnd, state.SketchPtBuf, 0);
        break;
    case CAD_CCMD_LBUP: {
        state.SketchDrawing = false;
        // The calls raise events whose answers may end the command and free its state: it is
        // looked up again after them.
        const KsSketchState stroke = state;
        MakeSketchPolyline(stroke);
        zvWndRedraw(stroke.SketchWnd);
        if (const auto still = states.find(event.command); still != states.end()) {
            zvPaint_PtbufClear(still->second.SketchPtBuf);
            still->second.SketchPointCount = 0;
        }
        break;
    }
    case CAD_CCMD_RBDOWN:
        zvCmdExit(state.SketchCmd);
        break;
    default:
        break;
    }
}

struct KsPoint {
    double x;
    double y;
};

// The outline polylines of the entity, read whole before anything is added: adding raises events,
// and the program's answers to them may flatten another entity meanwhile.
std::vector<std::vector<KsPoint>> OutlineOf(ZVHANDLE entity)
{
    std::vector<std::vector<KsPoint>> outline;
    if (zvExpEntity(entity, CAD_EXP_OUTLINE, 0) < 1)
        return outline;
    for (int32_t count = zvExpGetPline(0.0); count > 0; count = zvExpGetPline(0.0)) {
        std::vector<KsPoint>& points = outline.emplace_back();
        KsPoint point{};
        while (static_cast<int32_t>(points.size()) < count && zvExpGetVertex(&point.x, &point.y) == 1)
            points.push_back(point);
    }
    return outline;
}

// Adds the segment as a line moved outward from the centre along the ray through its midpoint.
void AddExplodedSegment(ZVHANDLE block, KsPoint centre, KsPoint from, KsPoint to)
{
    const ZVHANDLE line = zvBlockAddLine(block, from.x, from.y, to.x, to.y);
    if (line == 0)
        return;
    const KsPoint middle{(from.x + to.x) / 2.0, (from.y + to.y) / 2.0};
    double angle = 0.0;
    double distance = 0.0;
    zvGetPolarPrm(centre.x, centre.y, middle.x, middle.y, &angle, &distance);
    KsPoint moved{};
    zvGetPolarPoint(centre.x, centre.y, angle, distance * kKsExplodSpread, &moved.x, &moved.y);
    zvEntMove(line, moved.x - middle.x, moved.y - middle.y);
}

void ExplodPick(const KsExplodState& state)
{
    const ZVHANDLE entity = zvWndGetEntByPoint(state.ExplodWnd, -1, -1);
    if (entity == 0)
        return;
    const KsPoint centre{zvPropGetFloat(entity, CAD_PROP_ENT_XCEN), zvPropGetFloat(entity, CAD_PROP_ENT_YCEN)};
    for (const std::vector<KsPoint>& points : OutlineOf(entity))
        for (size_t i = 1; i < points.size(); ++i)
            AddExplodedSegment(state.ExplodBlock, centre, points[i - 1], points[i]);
    zvEntErase(entity, 1);
    zvBlockUpdate(state.ExplodBlock, 1, 0);
    zvWndRedraw(state.ExplodWnd);
}

void Explod(const KsCommandEvent& event)
{
    auto& states = ExplodStates();
    if (event.mode == CAD_CCMD_CREATE) {
        KsExplodState state;
        state.ExplodCmd = event.command;
        states[event.command] = state;
        return;
    }
    const auto found = states.find(event.command);
    if (found == states.end())
        return;
    KsExplodState& state = found->second;
    switch (event.mode) {
    case CAD_CCMD_DESTROY:
        states.erase(found);
        break;
    case CAD_CCMD_START: {
        const ZVHANDLE block = zvPropGetHandle(event.window, CAD_PROP_WND_BLOCK);
        if (block == 0)
            return;
        state.ExplodWnd = event.window;
        state.ExplodBlock = block;
        zvPropPutBool(state.ExplodCmd, CAD_PROP_CMD_CURSORCROSS, 0);
        zvEventReturnCode(1);
        break;
    }
    case CAD_CCMD_FINISH:
        zvPropPutBool(state.ExplodCmd, CAD_PROP_CMD_CURSORCROSS, 1);
        break;
    case CAD_CCMD_MOUSEMOVE:
        zvPaint_DrawPickBox(state.ExplodWnd);
        CursorText(state.ExplodCmd, u"Pick entity");
        break;
    case CAD_CCMD_LBDOWN:
        // A copy: the handler's events may end the command and free its state.
        ExplodPick(KsExplodState(state));
        break;
    case CAD_CCMD_RBDOWN:
        zvCmdExit(state.ExplodCmd);
        break;
    default:
        break;
    }
}

} // namespace

void CreateCustomCommands(ZVHANDLE hZvWnd)
{
    zvCreateCommand(hZvWnd, kKsCmdSketch, cuStrToWChar(u"Sketch").get());
    zvCreateCommand(hZvWnd, kKsCmdExplod, cuStrToWChar(u"Explod").get());
}

KsCommandEvent ksReadCommandEvent(ZVHANDLE hEvent)
{
    KsCommandEvent event;
    event.mode = zvPropGetInt(hEvent, CAD_PROP_EVENT_MODE);
    event.window = zvPropGetHandle(hEvent, CAD_PROP_EVENT_WND);
    event.command = zvPropGetHandle(hEvent, CAD_PROP_EVENT_HCMD);
    event.commandId = zvPropGetInt(hEvent, CAD_PROP_EVENT_INT1);
    event.x = zvPropGetFloat(hEvent, CAD_PROP_EVENT_FLOAT1);
    event.y = zvPropGetFloat(hEvent, CAD_PROP_EVENT_FLOAT2);
    return event;
}

void ksDispatchCommandEvent(const KsCommandEvent& event)
{
    if (event.mode < CAD_CCMD_CREATE || event.mode > CAD_CCMD_SNAP)
        return;
    if (event.commandId == kKsCmdSketch)
        Sketch(event);
    else if (event.commandId == kKsCmdExplod)
        Explod(event);
}

void OnCustomCommandEvent(ZVHANDLE hEvent)
{
    ksDispatchCommandEvent(ksReadCommandEvent(hEvent));
}

const KsSketchState* ksSketchState(ZVHANDLE hCmd)
{
    const auto found = SketchStates().find(hCmd);
    return found == SketchStates().end() ? nullptr : &found->second;
}

const KsExplodState* ksExplodState(ZVHANDLE hCmd)
{
    const auto found = ExplodStates().find(hCmd);
    return found == ExplodStates().end() ? nullptr : &found->second;
}

size_t ksSketchStateCount()
{
    return SketchStates().size();
}

size_t ksExplodStateCount()
{
    return ExplodStates().size();
}
