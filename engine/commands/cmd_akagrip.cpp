// AKAGRIP: the figures of the line grip edit and the command that applies them, one undo group a
// change, with a preview that changes the line for the paint and puts it back.
#include "engine/commands/cmd_akagrip.h"

#include "engine/base/yqformat.h"
#include "engine/base/yqkeep.h"
#include "engine/database/db_block.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_format.h"
#include "engine/entities/ent_line.h"
#include "engine/geometry/ge_angle.h"
#include "engine/geometry/ge_distance.h"
#include "engine/geometry/ge_transform.h"
#include "engine/window/wnd_cmdmaker.h"
#include "engine/window/wnd_draw.h"
#include "engine/window/wnd_window.h"
#include "include/zorvik.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace {

// Turns or extends one line from its grip menu. The free functions work out new end points from
// plain coordinates, and the command class feeds them from clicks, typed text or the moving
// cursor. Start must succeed first: it records the mode, the grip and the line's identifier, which
// later calls resolve again through Line(). Clicks and text both end in Apply, the one place that
// changes the line for good, while OnMouseMove changes it only between a snapshot and its restore.
constexpr int32_t kLineGripTextDecimals = 3;
constexpr double kLineGripDegreesPerRadian = 180.0 / std::numbers::pi;

CGePoint GripAlong(const CGePoint& from, double direction, double distance)
{
    CGePoint out;
    gePolarPoint(from, direction, distance, out);
    return out;
}

} // namespace

CGePoint cmdLineGripPivot(const CmdLinePoints& line, int32_t grip)
{
    switch (grip) {
    case kLineMenuGripStart:
        return line.end;
    case kLineMenuGripEnd:
        return line.start;
    // Any value other than the start or end grip counts as the middle grip here.
    default:
        return {(line.start.x + line.end.x) / 2.0, (line.start.y + line.end.y) / 2.0};
    }
}

CmdLinePoints cmdLineRotated(const CmdLinePoints& line, int32_t grip, double direction)
{
    const double length = geDistance(line.start, line.end);
    switch (grip) {
    case kLineMenuGripStart:
        // The direction runs from start to end, so the start lies at minus the length from the
        // fixed end. For (0,0)-(10,0) turned to a quarter turn, the start goes to (10,-10) and the
        // end stays at (10,0).
        return {GripAlong(line.end, direction, -length), line.end};
    case kLineMenuGripEnd:
        return {line.start, GripAlong(line.start, direction, length)};
    default: {
        const CGePoint middle = cmdLineGripPivot(line, kLineMenuGripMiddle);
        // Half the length goes to each side, so the midpoint stays where it was.
        return {GripAlong(middle, direction, -length / 2.0), GripAlong(middle, direction, length / 2.0)};
    }
    }
}

double cmdLineClickDirection(const CmdLinePoints& line, int32_t grip, const CGePoint& click)
{
    // The arguments are swapped for the start grip because the pivot is then the line's end. The
    // result is a start-to-end direction in either case, as cmdLineRotated expects.
    if (grip == kLineMenuGripStart)
        return geAngle(click, line.end);
    return geAngle(cmdLineGripPivot(line, grip), click);
}

bool cmdLineExtendedTo(const CmdLinePoints& line, int32_t grip, const CGePoint& click, CmdLinePoints& out)
{
    if (grip != kLineMenuGripStart && grip != kLineMenuGripEnd)
        return false;
    CGePoint foot;
    // Only the foot of the perpendicular counts, so the line keeps its slope: with the end grip on
    // (0,0)-(10,0), a click at (6,3) puts the end at (6,0).
    geProjectPointOnLine(&foot, CGeLine{line.start, line.end}, click, nullptr, nullptr);
    out = grip == kLineMenuGripStart ? CmdLinePoints{foot, line.end} : CmdLinePoints{line.start, foot};
    return true;
}

bool cmdLineExtendedBy(const CmdLinePoints& line, int32_t grip, double length, CmdLinePoints& out)
{
    if (grip != kLineMenuGripStart && grip != kLineMenuGripEnd)
        return false;
    // The length is measured from the fixed end and replaces the old one; it is not added to it. A
    // negative length carries the grabbed end past the pivot: -5 with the end grip on (0,0)-(10,0)
    // gives (-5,0).
    const double direction = geAngle(line.start, line.end);
    out = grip == kLineMenuGripStart ? CmdLinePoints{GripAlong(line.end, direction, -length), line.end}
                                 : CmdLinePoints{line.start, GripAlong(line.start, direction, length)};
    return true;
}

bool cmdLineEndsApart(const CmdLinePoints& line)
{
    // All four coordinates must be finite before the gap is tested. A difference in one coordinate
    // is enough, so a vertical or horizontal line passes.
    return std::isfinite(line.start.x) && std::isfinite(line.start.y) && std::isfinite(line.end.x) &&
           std::isfinite(line.end.y) && wndIsOutsideBox(line.end, line.start, kLineGripMinGap);
}

bool cmdReadLineLength(std::u16string_view text, double& out)
{
    double value = 0.0;
    // The text is cut to kAngleTextMax characters before it is parsed. The output is written only
    // on success, so a caller's value survives bad input.
    if (!dbParseNumber(text.substr(0, kAngleTextMax), value) || !std::isfinite(value))
        return false;
    out = value;
    return true;
}

std::u16string cmdLineGripAngleText(double direction)
{
    // The direction comes in radians: pi / 2 is shown as 90 degrees.
    return u"A = " + yqFormatReal(direction * kLineGripDegreesPerRadian, kLineGripTextDecimals, false, false, u'f', u'.');
}

std::u16string cmdLineGripLengthText(double length)
{
    return u"L = " + yqFormatReal(length, kLineGripTextDecimals, false, false, u'f', u'.');
}

CCmd_AKAGRIP::CCmd_AKAGRIP(CBaseWnd& ownerWindow, const WndCmdEntry& entry)
    : CBaseCmd(entry.id, &ownerWindow, entry.name, entry.promptKey)
{
}

ZvDbLine* CCmd_AKAGRIP::Line() const
{
    // The line is looked up on each call and no pointer is kept between events, since it may be
    // deleted while the command waits. The type check must come before the cast to ZvDbLine.
    const ZvWindow* drawingWindow = DrawingWindow();
    if (lineId == 0 || !drawingWindow || !drawingWindow->Block())
        return nullptr;
    ZvDbEntity* found = drawingWindow->Block()->FindEntityById(lineId);
    if (!found || found->IsDeleted() || found->TypeCode() != kEntTypeLine)
        return nullptr;
    return static_cast<ZvDbLine*>(found);
}

bool CCmd_AKAGRIP::Start(int32_t param)
{
    const ZvWindow* drawingWindow = DrawingWindow();
    if ((param != kLineGripRotate && param != kLineGripExtend) || !drawingWindow || !drawingWindow->Block())
        return false;
    const ZvMenuTargets& targets = drawingWindow->Block()->Drawing().menuTargets;
    const int32_t recordedGrip = targets.grip;
    // This check relies on the grip numbers running from start (0) through middle (1) to end (2).
    if (recordedGrip < kLineMenuGripStart || recordedGrip > kLineMenuGripEnd)
        return false;
    // Line() reads lineId, so it has to be set before the lookup; a failed lookup clears it again.
    lineId = targets.entity;
    ZvDbLine* line = Line();
    if (!line) {
        lineId = 0;
        return false;
    }
    mode = param;
    grip = recordedGrip;
    step = 1;
    pivot = cmdLineGripPivot({line->start, line->end}, grip);
    window->SetPrompt(nullptr);
    window->SetPrompt(param == kLineGripRotate ? u"LINE_ROTATE" : u"LINE_EXTEND");
    window->Redraw();
    return true;
}

void CCmd_AKAGRIP::Finish()
{
    mode = 0;
    grip = 0;
    // With a zero identifier Line() returns null, so a late click, text or mouse move does nothing
    // until the next Start.
    lineId = 0;
    pivot = {};
}

bool CCmd_AKAGRIP::EndsForClick(const ZvDbLine& line, const CGePoint& click, CmdLinePoints& out) const
{
    const CmdLinePoints now{line.start, line.end};
    if (mode == kLineGripRotate) {
        // A rotation has a result for any grip, whereas an extension fails for the middle one, and
        // the callers turn that failure into a null pointer for Apply.
        out = cmdLineRotated(now, grip, cmdLineClickDirection(now, grip, click));
        return true;
    }
    return cmdLineExtendedTo(now, grip, click, out);
}

void CCmd_AKAGRIP::Apply(const CmdLinePoints* ends)
{
    ZvDbLine* line = Line();
    if (!line)
        return;
    // Ends that lie together return without ending the command, so the user can give another point
    // or value. A null pointer, in contrast, ends it.
    if (ends && !cmdLineEndsApart(*ends))
        return;
    // Nothing to change (the middle grip has no end to extend): the command ends, and no empty
    // step goes into the drawing's history.
    if (!ends) {
        EndOnRButtonDown();
        return;
    }
    ZvDbBlock& block = *line->Block();
    CUndoManager& undo = block.Drawing().UndoManager();
    // The change to the line, the grip update and the end of the command all fall inside one
    // group. The undo reference is taken beforehand, so closing the group does not depend on the
    // command's state after it has ended.
    undo.BeginGroup();
    line->SetEndPoints(ends->start, ends->end);
    line->Update();
    block.Selection().UpdateGrips(block.Selection().WholeMode());
    EndOnRButtonDown();
    undo.EndGroup();
    window->Redraw();
}

void CCmd_AKAGRIP::OnLButtonDown(const CGePoint& point, const WndPixel&, bool, bool)
{
    const ZvDbLine* line = Line();
    if (!line)
        return;
    CmdLinePoints ends;
    Apply(EndsForClick(*line, point, ends) ? &ends : nullptr);
}

void CCmd_AKAGRIP::OnText(std::u16string_view text)
{
    const ZvDbLine* line = Line();
    if (!line)
        return;
    const CmdLinePoints now{line->start, line->end};
    CmdLinePoints ends;
    if (mode == kLineGripRotate) {
        double direction = 0.0;
        const ZvDrwSettings& settings = line->Block()->Drawing().settings;
        // Text that is no angle is ignored and the command keeps waiting.
        if (!dbParseAngle(text, settings, direction))
            return;
        ends = cmdLineRotated(now, grip, direction);
        Apply(&ends);
        return;
    }
    double length = 0.0;
    if (!cmdReadLineLength(text, length))
        return;
    Apply(cmdLineExtendedBy(now, grip, length, ends) ? &ends : nullptr);
}

void CCmd_AKAGRIP::OnMouseMove(WndCanvas& canvas, const CGePoint& point, const WndPixel&, bool, bool, YqColour)
{
    ZvDbLine* line = Line();
    ZvWindow* drawingWindow = DrawingWindow();
    if (!line || !drawingWindow)
        return;
    const int32_t size = line->GetSnapshotSize();
    std::vector<uint8_t> snapshot(static_cast<size_t>(size > 0 ? size : 0));
    // Without a saved snapshot the line could not be put back, so the preview gives up before
    // touching it.
    if (snapshot.empty() || !line->SaveSnapshot(snapshot))
        return;
    ZvDbBlock& block = *line->Block();
    // Declared before the first change and alive until the method returns, so it also covers the
    // restore and the last update.
    const YqKeep silent(block.quiet, true);
    const CmdLinePoints now{line->start, line->end};
    std::u16string text;
    if (mode == kLineGripRotate) {
        const double direction = cmdLineClickDirection(now, grip, point);
        const CmdLinePoints ends = cmdLineRotated(now, grip, direction);
        line->SetEndPoints(ends.start, ends.end);
        line->Update();
        drawingWindow->DrawTempEntity(*line, canvas);
        text = cmdLineGripAngleText(direction);
    } else {
        CmdLinePoints ends;
        if (cmdLineExtendedTo(now, grip, point, ends)) {
            // The guide from the cursor to the foot is drawn even when the new ends are too close
            // to be taken.
            wndDrawLine(*window, canvas, point, grip == kLineMenuGripStart ? ends.start : ends.end);
            if (cmdLineEndsApart(ends)) {
                line->SetEndPoints(ends.start, ends.end);
                line->Update();
            }
        }
        drawingWindow->DrawTempEntity(*line, canvas);
        // Measured on the line itself, before the restore. If the ends were refused, or the middle
        // grip is held, this shows the line's present length.
        text = cmdLineGripLengthText(geDistance(line->start, line->end));
    }
    line->RestoreSnapshot(snapshot);
    // The update gives the line its own extents back.
    line->Update();
    window->SetCursorText(text.c_str());
}

namespace {

std::unique_ptr<CBaseCmd> GripMake(CBaseWnd& window, const WndCmdEntry& entry)
{
    return std::make_unique<CCmd_AKAGRIP>(window, entry);
}

} // namespace

void cmdRegisterLineGrip()
{
    wndSetCmdMaker(CAD_CMD_AKAGRIP, GripMake);
}
