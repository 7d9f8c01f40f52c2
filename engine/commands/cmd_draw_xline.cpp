// XLINE: construction lines and rays from picks, typed points, angles and distances.
#include "engine/commands/cmd_draw_xline.h"
#include "engine/base/yqanswer.h"
#include "engine/base/yqlang.h"
#include "engine/commands/cmd_figures.h"
#include "engine/database/db_block.h"
#include "engine/entities/ent_xline.h"
#include "engine/geometry/ge_angle.h"
#include "engine/geometry/ge_distance.h"
#include "engine/geometry/ge_transform.h"
#include "engine/window/wnd_window.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

// Draws construction lines and rays through a preview entity that follows the mouse and is
// committed once its base point and angle are known. Start turns the mode into a step: 1 asks for
// a base and then directions, 11 asks for points at a fixed angle, 21 asks for a new base and
// direction each time. Clicks and typed text fill base and angle, and Commit copies them into the
// preview, commits it and begins the next. The right-click menu changes the mode or the ray switch
// and runs Start again.
constexpr std::array<std::u16string_view, 3> kXlineModeKeys{u"XLINE_MENU_BASE", u"XLINE_MENU_ANG", u"XLINE_MENU_SEP"};
// A length long enough to give the previous line a direction for the distance shown.
constexpr double kXlineGuideLength = 100.0;

} // namespace

CCmd_XLINE::CCmd_XLINE(CBaseWnd& ownerWindow, const WndCmdEntry& entry)
    : CBaseCmd(entry.id, &ownerWindow, entry.name, entry.promptKey)
{
}

ZvDbXline* CCmd_XLINE::Xline() const
{
    // The previews this class begins come from entNewXline, so the cast needs no check; with no
    // preview the result is null.
    return static_cast<ZvDbXline*>(Preview());
}

void CCmd_XLINE::NextPreview()
{
    ZvWindow* drawingWindow = DrawingWindow();
    if (!drawingWindow || !drawingWindow->Block())
        return;
    // The new preview takes over the current base, angle and ray switch, so it continues from the
    // line just drawn until the mouse moves.
    if (auto* made = static_cast<ZvDbXline*>(BeginPreview(entNewXline(*drawingWindow->Block())))) {
        made->ray = ray ? 1 : 0;
        made->base = base;
        made->angle = angle;
    }
}

std::u16string CCmd_XLINE::CommandText() const
{
    return ray ? std::u16string(yqLangText(u"CMD_RAY")) : std::u16string(GetCaption());
}

bool CCmd_XLINE::Start(int32_t param)
{
    // One number carries either the mode (1 to 3) or the ray switch: 4 is on, 5 is off, 1000 gives
    // lines and 1001 gives rays. Any other value, such as the 0 passed by OnRButtonDown, keeps
    // both settings.
    if (param >= kXlineBase && param <= kXlineSeparate)
        mode = param;
    else if (param == kXlineRayOn || param == kXlineRayOff)
        ray = param == kXlineRayOn;
    else if (param >= kXlineRayChoice)
        ray = param != kXlineRayChoice;
    window->AcceptNextClick();
    if (!Preview())
        NextPreview();
    // A preview left from before a menu choice still has the old ray flag, so it is set again even
    // when no new preview was made.
    if (ZvDbXline* line = Xline())
        line->ray = ray ? 1 : 0;
    // The key table is in the order of the mode values, which start at 1: kXlineSeparate, 3, reads
    // entry 2. A new mode needs its key at the matching place.
    std::u16string prompt = CommandText() + u" (" + std::u16string(yqLangText(kXlineModeKeys[mode - 1]));
    switch (mode) {
    case kXlineAngle:
        step = 11;
        prompt += u" " + FormatAngle(angle);
        // At step 11 mouse moves change only the base of the preview, so the fixed angle has to be
        // put in here.
        if (ZvDbXline* line = Xline())
            line->angle = angle;
        HideCrossCursor();
        break;
    case kXlineSeparate:
        step = 21;
        break;
    default:
        step = 1;
        RestoreCrossCursor();
        break;
    }
    prompt += u")";
    window->SetPrompt(prompt.c_str());
    first = true;
    return true;
}

void CCmd_XLINE::Finish()
{
    // Steps 2, 11 and 22 hide the cross cursor, and the command can end in any of them.
    RestoreCrossCursor();
    FinishRun();
}

bool CCmd_XLINE::Commit()
{
    ZvDbXline* line = Xline();
    if (!line)
        return false;
    // Mouse moves write to the preview directly, and at step 11 its base follows the cursor while
    // the member does not. The members hold the values that count, so they overwrite the preview
    // before it is committed.
    line->base = base;
    line->angle = angle;
    line->ray = ray ? 1 : 0;
    SetLastDrawn(base, angle);
    const bool goesOn = CommitPreview();
    window->Redraw();
    if (!goesOn)
        return false;
    NextPreview();
    // Step 11 clears this again after a successful Commit, so it is false only while there is a
    // parallel to measure from.
    first = true;
    return true;
}

void CCmd_XLINE::OnLButtonDown(const CGePoint& point, const WndPixel&, bool, bool)
{
    switch (step) {
    case 1:
    case 21:
        base = point;
        if (ZvDbXline* line = Xline())
            line->base = point;
        window->SetLastPoint(&point);
        step = step == 1 ? 2 : 22;
        HideCrossCursor();
        break;
    case 2:
    case 22:
        // A point equal to the base gives no direction; the step stays and waits for another pick.
        if (point == base)
            return;
        angle = geAngle(base, point);
        // Step 2 stays after a commit, so each further click draws another line through the same
        // base. Step 22 goes back to 21 for a new base, unless Commit reported that the command
        // has ended.
        if (Commit() && step == 22) {
            step = 21;
            RestoreCrossCursor();
        }
        break;
    case 11:
        base = point;
        if (Commit())
            first = false;
        break;
    default:
        break;
    }
}

void CCmd_XLINE::OnText(std::u16string_view text)
{
    double value = 0.0;
    switch (step) {
    case 2:
        // A typed point is tried before a direction here, while step 22 accepts a direction only.
        if (OnTextPoint(text))
            return;
        if (cmdReadDirection(text, DrawingSettings(), value)) {
            angle = value;
            Commit();
        }
        return;
    case 22:
        if (cmdReadDirection(text, DrawingSettings(), value)) {
            angle = value;
            if (Commit()) {
                step = 21;
                RestoreCrossCursor();
            }
        }
        return;
    case 11:
        // Until one parallel is placed there is nothing to measure a distance from, so the text is
        // read as a point.
        if (first) {
            OnTextPoint(text);
            return;
        }
        // The distance of the parallel, on the right of the direction when positive; a text that
        // is no number, and 0, place nothing.
        if (!wndParseNumberInput(text, value) || !std::isfinite(value) || value == 0.0)
            return;
        // Moves the base itself, so the next distance counts from this parallel and not from the
        // first one. With angle 0 and base (0, 0), 5 gives (0, -5) and -5 gives (0, 5).
        geMovePolar(base, angle - kGeHalfPi, value);
        if (Commit())
            first = false;
        return;
    default:
        OnTextPoint(text);
        return;
    }
}

void CCmd_XLINE::OnRButtonDown(const CGePoint&, const WndPixel& pixel, bool, bool)
{
    const ZvWindow* drawingWindow = DrawingWindow();
    const bool oneEntity = drawingWindow && drawingWindow->cmdEnt1;
    std::vector<YqMenuItem> items{
        wndMenuItem(kXlineMenuBase, u"XLINE_MENU_BASE", mode == kXlineBase ? kMfChecked : 0),
        wndMenuItem(kXlineMenuAngle, u"XLINE_MENU_ANG", mode == kXlineAngle ? kMfChecked : 0)};
    if (!oneEntity)
        items.push_back(wndMenuItem(kXlineMenuSeparate, u"XLINE_MENU_SEP", mode == kXlineSeparate ? kMfChecked : 0));
    items.push_back(wndMenuSeparator());
    items.push_back(wndMenuItem(kXlineMenuRay, u"XLINE_MENU_RAY", ray ? kMfChecked : 0));
    items.push_back(wndMenuSeparator());
    items.push_back(wndMenuItem(kCmdMenuExit, u"CMD_MENU_EXIT"));
    switch (TrackMenuItems(pixel, items)) {
    case kCmdMenuExit:
        EndOnRButtonDown();
        return;
    case kXlineMenuBase:
        mode = kXlineBase;
        break;
    case kXlineMenuSeparate:
        mode = kXlineSeparate;
        break;
    case kXlineMenuAngle:
        // A cancelled dialog leaves mode, angle and step as they were.
        if (!AskAngle())
            return;
        mode = kXlineAngle;
        break;
    case kXlineMenuRay:
        ray = !ray;
        break;
    default:
        return;
    }
    // 0 matches no start parameter, so the choice just made is kept while step, prompt and preview
    // are set up for it.
    Start(0);
}

void CCmd_XLINE::OnMouseMove(WndCanvas&, const CGePoint& point, const WndPixel&, bool, bool, YqColour)
{
    ZvDbXline* line = Xline();
    std::u16string text;
    switch (step) {
    case 1:
    case 21:
        ShowCursorCoords(point);
        return;
    case 2:
    case 22:
        if (point == base)
            return;
        // The member follows the mouse as well as the preview, so the angle dialog opens with the
        // angle last shown.
        angle = geAngle(base, point);
        if (line)
            line->angle = angle;
        text = u"A=" + FormatAngle(angle);
        break;
    case 11:
        // Only the preview moves. The base member has to stay on the last committed parallel,
        // because the distance shown below and a typed distance both start from it.
        if (line)
            line->base = point;
        text = FormatLength(point.x) + u", " + FormatLength(point.y);
        if (!first) {
            CGePoint along;
            // The distance function takes a line as two points, so a second one is made from the
            // base along the angle.
            gePolarPoint(base, angle, kXlineGuideLength, along);
            text += u"  D=" + FormatLength(geSignedDistToLine({base, along}, point));
        }
        break;
    default:
        return;
    }
    window->SetCursorText(text.c_str());
}

std::unique_ptr<CBaseCmd> cmdMakeXline(CBaseWnd& window, const WndCmdEntry& entry)
{
    return std::make_unique<CCmd_XLINE>(window, entry);
}

bool CCmd_XLINE::AskAngle()
{
    constexpr std::array<std::u16string_view, 5> unitKeys{u"AUNIT_DEGREE", u"AUNIT_DMS", u"AUNIT_GRAD", u"AUNIT_RADIAN",
                                                          u"AUNIT_SURVEY"};
    const ZvDrwSettings settings = DrawingSettings();
    // A unit outside the table is shown as the first one, degrees.
    const std::u16string_view unitKey =
        settings.angleUnit >= 0 && static_cast<size_t>(settings.angleUnit) < unitKeys.size()
            ? unitKeys[static_cast<size_t>(settings.angleUnit)]
            : unitKeys[0];
    const std::u16string title(GetCaption());
    const std::u16string prompt =
        std::u16string(yqLangText(u"XLINE_ANG_PROMPT")) + u" (" + std::u16string(yqLangText(unitKey)) + u")";
    for (;;) {
        // Each round starts from the stored angle again, so a refused text is not offered back.
        std::u16string text = FormatAngle(angle).substr(0, kXlineAngleTextMax);
        if (!AskValue(title, prompt, text, true))
            return false;
        double value = 0.0;
        // A full turn or more either way is refused with a message and asked again; the angle
        // changes only on an accepted value.
        if (cmdReadDirection(text, settings, value) && std::abs(value) < kGeTwoPi) {
            angle = value;
            return true;
        }
        ShowMessage(u"INVALID_VALUE", kMbOk | kMbIconWarning);
    }
}
