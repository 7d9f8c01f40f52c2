// The dimension and leader commands over the annotation entities' setters.
#include "engine/commands/cmd_dims.h"

#include "engine/annotations/ann_dimang.h"
#include "engine/annotations/ann_dimlin.h"
#include "engine/annotations/ann_dimrad.h"
#include "engine/annotations/ann_leader.h"
#include "engine/base/yqanswer.h"
#include "engine/base/yqlang.h"
#include "engine/commands/cmd_dialogs.h"
#include "engine/commands/cmd_dim_figures.h"
#include "engine/commands/cmd_edge_edit.h"
#include "engine/commands/cmd_text_figures.h"
#include "engine/database/db_block.h"
#include "engine/database/db_dimstyle.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_entity.h"
#include "engine/database/db_entity_consts.h"
#include "engine/database/db_factory_codes.h"
#include "engine/entities/ent_arc.h"
#include "engine/entities/ent_circle.h"
#include "engine/geometry/ge_regen.h"
#include "engine/window/wnd_cmdmaker.h"
#include "engine/window/wnd_draw.h"
#include "engine/window/wnd_hooks.h"
#include "engine/window/wnd_state.h"
#include "engine/window/wnd_window.h"
#include "include/zorvik.h"

#include <array>

// The shared frame

CCmdDimFrame::CCmdDimFrame(CBaseWnd& ownerWindow, const WndCmdEntry& entry)
    : CBaseCmd(entry.id, &ownerWindow, entry.name, entry.promptKey)
{
    osnapAllowed = true;
}

// Null when the command's window is no drawing window; the Start methods then return false before
// an entity is made.
ZvDbBlock* CCmdDimFrame::ShownBlock() const
{
    const ZvWindow* const drawingWindow = DrawingWindow();
    return drawingWindow ? drawingWindow->Block() : nullptr;
}

// Common opening of most Start methods: it clears the added mark that Add sets, puts up the
// caption as the prompt and passes the new entity on to BeginPreview. A null result makes the
// caller's Start fail. DIMANG and LEADER call BeginPreview themselves, because their Start also
// runs again in mid-command on an entity that is already there.
ZvDbEntity* CCmdDimFrame::Begin(ZvDbEntity* made)
{
    added = false;
    window->SetPrompt(nullptr);
    window->SetPrompt(GetCaption());
    return BeginPreview(made);
}

// The limit is fixed on screen, so it is scaled to drawing units by the current zoom: at a pixel
// size of 0.5 the reach is 10 * 0.5 = 5 units in x and in y.
bool CCmdDimFrame::TooClose(const CGePoint& click, const CGePoint& point) const
{
    return cmdDimClickTooClose(click, point, kCmdDimClickPixels * window->View().pixelSize);
}

// Turns the hidden preview into a real entity of its block and ends the command. Without a
// preview, or with one outside a block, it returns early and the command goes on. The click
// handlers do nothing more after calling it, and that should stay so, since the command has been
// ended by then.
void CCmdDimFrame::Add(bool refreshWindow)
{
    ZvDbEntity* const entity = Preview();
    if (!entity || !entity->Block())
        return;
    // The command lets go of the entity first, so that it no longer counts as the preview when the
    // command ends below.
    SetPreview(nullptr);
    // The entity has to be visible and up to date before the block's extents take it in and the
    // drawing is told of it.
    entity->flags &= ~kEntFlagHidden;
    entity->Update();
    ZvDbBlock& home = *entity->Block();
    home.UpdateExtents(entity);
    home.Drawing().OnEntityAdded(*entity, true);
    window->Redraw();
    if (ZvWindow* const drawingWindow = DrawingWindow(); drawingWindow && refreshWindow)
        drawingWindow->UpdateFromBlock(nullptr);
    added = true;
    EndOnRButtonDown();
}

void CCmdDimFrame::Finish()
{
    window->Redraw();
    window->Focus();
    CBaseCmd::Finish();
}

// Answers other than Exit and Resume, such as a dismissed menu, leave the command as it is.
void CCmdDimFrame::OnRButtonDown(const CGePoint&, const WndPixel& pixel, bool, bool)
{
    const int32_t answer = TrackResumeExitMenu(pixel);
    if (answer == kCmdMenuExit)
        EndOnRButtonDown();
    else if (answer == kCmdMenuResume)
        window->AcceptNextClick();
}

// DIMLIN and DIMALI

ZvDbDimLin* CCmd_DIMLIN::Dim() const
{
    // The preview is what Make returned, which fixes its type. A null preview stays null through
    // the cast, and the click and move handlers test for it.
    return static_cast<ZvDbDimLin*>(Preview());
}

ZvDbDimLin* CCmd_DIMLIN::Make(ZvDbBlock& block) const
{
    return annNewDimLin(block);
}

ZvDbDimLin* CCmd_DIMALI::Make(ZvDbBlock& block) const
{
    return annNewDimAli(block);
}

bool CCmd_DIMLIN::Start(int32_t)
{
    ZvDbBlock* const shown = ShownBlock();
    if (!shown || !Begin(Make(*shown)))
        return false;
    // The entity must start with the remembered angle, because OnMouseMove passes an angle on only
    // when it differs from this member; otherwise the two could disagree until the first change.
    if (FollowsCursor())
        Dim()->SetAngle(angle);
    step = 1;
    return true;
}

void CCmd_DIMLIN::OnLButtonDown(const CGePoint& point, const WndPixel&, bool, bool)
{
    ZvDbDimLin* const dim = Dim();
    if (!dim)
        return;
    switch (step) {
    case 1:
        first = point;
        dim->SetDefPoint1(point);
        window->SetLastPoint(&point);
        step = 2;
        break;
    case 2:
        // An ignored click leaves the step unchanged, so the next click is taken for the same
        // point.
        if (TooClose(point, first))
            return;
        second = point;
        dim->SetDefPoint2(point);
        window->SetLastPoint(&point);
        step = 3;
        break;
    case 3:
        // The text position has to keep clear of both measured points, not just of the one clicked
        // last.
        if (TooClose(point, first) || TooClose(point, second))
            return;
        dim->SetTextPos(point, kDimTextPosClick, kDimTextPosStyleTolerance);
        // A typed point comes without a move before it: the orientation follows it as it would
        // follow the cursor.
        if (FollowsCursor()) {
            angle = cmdDimLinAngle(first, second, point, angle);
            dim->SetAngle(angle);
        }
        Add(FollowsCursor());
        break;
    default: break;
    }
}

// Shows the position and, after the @, the offset from the first point: with the first point at
// (10, 20) and the cursor at (13, 24) the figures are 13, 24 and 3, 4.
void CCmd_DIMLIN::ShowSecondPoint(const CGePoint& point)
{
    const std::u16string text = FormatLength(point.x) + u", " + FormatLength(point.y) + u" [ @ " +
                                FormatLength(point.x - first.x) + u", " + FormatLength(point.y - first.y) + u" ]";
    window->SetCursorText(text.c_str());
}

// The aligned dimension measures along the line itself, so distance and direction replace the x
// and y offsets: an offset of 3, 4 shows as a distance of 5.
void CCmd_DIMALI::ShowSecondPoint(const CGePoint& point)
{
    ShowCursorMeasures(point, geDistance(first, point), geAngle(first, point));
}

void CCmd_DIMLIN::OnMouseMove(WndCanvas& canvas, const CGePoint& point, const WndPixel&, bool, bool, YqColour)
{
    ZvDbDimLin* const dim = Dim();
    switch (step) {
    case 2:
        wndDrawLine(*window, canvas, first, point);
        wndDrawCross(*window, canvas, first, 2);
        ShowSecondPoint(point);
        return;
    case 3:
        if (!dim)
            return;
        dim->SetTextPos(point, kDimTextPosMoving, kDimTextPosStyleTolerance);
        if (FollowsCursor()) {
            // The member is both the input and the stored result, so the orientation holds while
            // the cursor lies between both pairs of coordinates or neither. The window is redrawn
            // only when the orientation turns, not at each move.
            const double chosen = cmdDimLinAngle(first, second, point, angle);
            if (chosen != angle) {
                angle = chosen;
                dim->SetAngle(angle);
                window->Redraw();
            }
        }
        DrawPreview(canvas);
        ShowPoint(point);
        return;
    default: ShowPoint(point); return;
    }
}

// DIMORD

ZvDbDimOrd* CCmd_DIMORD::Dim() const
{
    return static_cast<ZvDbDimOrd*>(Preview());
}

bool CCmd_DIMORD::Start(int32_t)
{
    ZvDbBlock* const shown = ShownBlock();
    if (!shown || !Begin(annNewDimOrd(*shown)))
        return false;
    // Brings the entity in line with the remembered axis, since FollowAxis tells it of changes
    // only.
    Dim()->SetXOrdinate(xOrdinate);
    step = 1;
    return true;
}

// Needs the definition point, so it is called in step 2 only, by moves and by the final click; a
// typed point thus chooses the axis too. With a pixel size of 0.1 the reach is 1: for a definition
// point (5, 5) a cursor at (5.4, 20) measures x, one at (20, 5.4) measures y and one at (20, 20)
// keeps the axis.
void CCmd_DIMORD::FollowAxis(ZvDbDimOrd& dim, const CGePoint& cursor)
{
    const bool chosen =
        cmdDimOrdMeasuresX(definition, cursor, kCmdDimClickPixels * window->View().pixelSize, xOrdinate);
    if (chosen == xOrdinate)
        return;
    xOrdinate = chosen;
    dim.SetXOrdinate(xOrdinate);
    window->Redraw();
}

void CCmd_DIMORD::OnLButtonDown(const CGePoint& point, const WndPixel&, bool, bool)
{
    ZvDbDimOrd* const dim = Dim();
    if (!dim)
        return;
    if (step == 1) {
        definition = point;
        dim->SetDefPoint(point);
        window->SetLastPoint(&point);
        step = 2;
        return;
    }
    // This also drops the clicks that lie within reach of both axes, where FollowAxis would settle
    // for x.
    if (TooClose(point, definition))
        return;
    FollowAxis(*dim, point);
    dim->SetTextPos(kDimTextPosStyleTolerance, point);
    Add(false);
}

void CCmd_DIMORD::OnMouseMove(WndCanvas& canvas, const CGePoint& point, const WndPixel&, bool, bool, YqColour)
{
    ZvDbDimOrd* const dim = Dim();
    if (step != 2 || !dim) {
        ShowPoint(point);
        return;
    }
    dim->SetTextPos(kDimTextPosStyleTolerance, point);
    FollowAxis(*dim, point);
    DrawPreview(canvas);
    window->SetCursorText(u"DIM_TEXTPOS");
}

// DIMRAD and DIMDIA

ZvDbDimRad* CCmd_DIMRAD::Dim() const
{
    return static_cast<ZvDbDimRad*>(Preview());
}

ZvDbDimRad* CCmd_DIMRAD::Make(ZvDbBlock& block) const
{
    return annNewDimRad(block);
}

ZvDbDimRad* CCmd_DIMDIA::Make(ZvDbBlock& block) const
{
    return annNewDimDia(block);
}

bool CCmd_DIMRAD::Start(int32_t)
{
    ZvDbBlock* const shown = ShownBlock();
    if (!shown || !Begin(Make(*shown)))
        return false;
    step = 1;
    // Step 1 picks an entity with a square drawn at the cursor, so the cross is hidden until a
    // circle or an arc is hit.
    HideCrossCursor();
    window->RestoreBackBuffer();
    return true;
}

void CCmd_DIMRAD::OnLButtonDown(const CGePoint& point, const WndPixel&, bool, bool)
{
    ZvDbDimRad* const dim = Dim();
    ZvDbBlock* const shown = ShownBlock();
    if (!dim || !shown)
        return;
    // Step 2 places the text; the code below belongs to step 1, which repeats until a click hits a
    // circle or an arc.
    if (step == 2) {
        if (TooClose(point, click))
            return;
        dim->SetTextPos(point, 0.0);
        Add(false);
        return;
    }
    ZvDbEntity* const hit = shown->PickEntity(cmdPickSquare(*window, point), false, kRegenStepNone);
    if (!hit)
        return;
    CGePoint centre;
    double radius = 0.0;
    // The type code decides the cast; a hit of another type is dropped and the step stays at 1.
    if (hit->TypeCode() == kEntTypeCircle) {
        const auto* const circle = static_cast<const ZvDbCircle*>(hit);
        centre = circle->centre;
        radius = circle->radius;
    } else if (hit->TypeCode() == kEntTypeArc) {
        const auto* const arc = static_cast<const ZvDbArc*>(hit);
        centre = arc->centre;
        radius = arc->radius;
    } else {
        return;
    }
    // The raw click is kept for the distance test in step 2, while the dimension gets the exact
    // point on the circle: for centre (0, 0) and radius 5 a click at (3.03, 4.04) gives the radius
    // point (3, 4).
    click = point;
    dim->SetCenter(centre);
    dim->SetRadiusPoint(cmdRadiusPointToward(centre, radius, point));
    window->SetLastPoint(&point);
    step = 2;
    RestoreCrossCursor();
    window->Redraw();
}

void CCmd_DIMRAD::OnMouseMove(WndCanvas& canvas, const CGePoint& point, const WndPixel&, bool, bool, YqColour)
{
    ZvDbDimRad* const dim = Dim();
    if (step == 1 || !dim) {
        wndDrawRect(cmdPickSquare(*window, point), canvas, *window);
        window->SetCursorText(u"DIM_SELARC");
        return;
    }
    dim->SetTextPos(point, 0.0);
    DrawPreview(canvas);
    window->SetCursorText(u"DIM_TEXTPOS");
}

void CCmd_DIMRAD::Finish()
{
    // The command can end while step 1 still hides the cross. After a successful pick this is a
    // second restore in the same run.
    RestoreCrossCursor();
    CCmdDimFrame::Finish();
}

// DIMANG

ZvDbDimAng* CCmd_DIMANG::Dim() const
{
    return static_cast<ZvDbDimAng*>(Preview());
}

// Also called by the right-button menu to change the mode; the preview already made is then used
// again, and only its two-line setting, the step and the prompt change.
bool CCmd_DIMANG::Start(int32_t)
{
    ZvDbBlock* const shown = ShownBlock();
    if (!Preview() && (!shown || !BeginPreview(annNewDimAng(*shown))))
        return false;
    added = false;
    Dim()->SetTwoLines(!centreMode);
    step = centreMode ? 1 : 2;
    ShowModePrompt(centreMode ? u"DIMANG_MENU_CENTER" : u"DIMANG_MENU_4PT");
    return true;
}

void CCmd_DIMANG::OnLButtonDown(const CGePoint& point, const WndPixel&, bool, bool)
{
    ZvDbDimAng* const dim = Dim();
    if (!dim)
        return;
    // The steps are not in numeric order. Centre mode runs 1, 4, 5, 6: centre, a point on each
    // side, arc position. Two-line mode runs 2, 4, 3, 5, 6: both points of the first line, both of
    // the second, arc position. In two-line mode the member centre holds the first line's first
    // point, and the definition points are filled in the order 3, 1, 4, 2. Each click is tested
    // against the one before it.
    switch (step) {
    case 1:
        centre = point;
        dim->SetCenter(point);
        step = 4;
        break;
    case 2:
        centre = point;
        dim->SetDefPoint(3, point);
        step = 4;
        break;
    case 4:
        if (TooClose(point, centre))
            return;
        point1 = point;
        dim->SetDefPoint(1, point);
        step = centreMode ? 5 : 3;
        break;
    case 3:
        if (TooClose(point, point1))
            return;
        point3 = point;
        dim->SetDefPoint(4, point);
        step = 5;
        break;
    case 5:
        // Step 3 is skipped in centre mode, so the click before this one is point1 there and
        // point3 with two lines.
        if (TooClose(point, centreMode ? point1 : point3))
            return;
        point2 = point;
        dim->SetDefPoint(2, point);
        step = 6;
        break;
    case 6:
        if (TooClose(point, point2))
            return;
        dim->SetArcPoint(point);
        dim->Update();
        Add(true);
        return;
    default: return;
    }
    // Reached only by accepted clicks that leave more points to pick; the arc click and ignored
    // clicks return earlier.
    window->SetLastPoint(&point);
}

void CCmd_DIMANG::OnMouseMove(WndCanvas& canvas, const CGePoint& point, const WndPixel&, bool, bool, YqColour)
{
    switch (step) {
    case 1: ShowPoint(point, u"C: "); return;
    case 2: ShowPoint(point, u"1 line 1pt: "); return;
    case 4:
        wndDrawLine(*window, canvas, centre, point);
        if (centreMode) {
            wndDrawCross(*window, canvas, centre, 2);
            ShowPoint(point, u"1: ");
        } else {
            ShowPoint(point, u"1 line 2pt: ");
        }
        return;
    case 3:
        wndDrawLine(*window, canvas, centre, point1);
        ShowPoint(point, u"2 line 1pt: ");
        return;
    case 5:
        if (centreMode) {
            wndDrawLine(*window, canvas, centre, point1);
            wndDrawLine(*window, canvas, centre, point);
            wndDrawCross(*window, canvas, centre, 2);
            ShowPoint(point, u"2: ");
        } else {
            wndDrawLine(*window, canvas, centre, point1);
            wndDrawLine(*window, canvas, point3, point);
            ShowPoint(point, u"2 line 2pt: ");
        }
        return;
    case 6:
        if (ZvDbDimAng* const dim = Dim()) {
            // Near the last point the arc stays where it was set before, matching the click, which
            // would be ignored there too.
            if (!TooClose(point, point2))
                dim->SetArcPoint(point);
            DrawPreview(canvas);
        }
        window->SetCursorText(u"DIM_ARCPOS");
        return;
    default: return;
    }
}

void CCmd_DIMANG::OnRButtonDown(const CGePoint&, const WndPixel& pixel, bool, bool)
{
    std::vector<YqMenuItem> items{wndMenuItem(kCmdMenuResume, u"CMD_MENU_RESUME"),
                                  wndMenuItem(kCmdMenuExit, u"CMD_MENU_EXIT"), wndMenuSeparator()};
    // The mode can change only before the first point is taken, because Start goes back to the
    // mode's first step.
    if (step == 1 || step == 2) {
        items.push_back(wndMenuItem(kDimAngMenuCentre, u"DIMANG_MENU_CENTER", centreMode ? kMfChecked : 0));
        items.push_back(wndMenuItem(kDimAngMenuTwoLines, u"DIMANG_MENU_4PT", centreMode ? 0 : kMfChecked));
        items.push_back(wndMenuSeparator());
    }
    const int32_t answer = TrackMenuItems(pixel, items);
    if (answer == kCmdMenuExit) {
        EndOnRButtonDown();
        return;
    }
    if (answer == kCmdMenuResume) {
        window->AcceptNextClick();
        return;
    }
    // Acts only when the other mode is chosen; Start then reads the flipped flag to pick the step
    // and the prompt.
    if ((answer == kDimAngMenuCentre && !centreMode) || (answer == kDimAngMenuTwoLines && centreMode)) {
        centreMode = !centreMode;
        window->AcceptNextClick();
        Start(0);
    }
}

void CCmd_DIMANG::Finish()
{
    RestoreCrossCursor();
    CCmdDimFrame::Finish();
}

// LEADER

ZvDbLeader* CCmd_LEADER::Leader() const
{
    return static_cast<ZvDbLeader*>(Preview());
}

bool CCmd_LEADER::Start(int32_t)
{
    added = false;
    if (!Preview()) {
        ZvDbBlock* const shown = ShownBlock();
        ZvDbLeader* const made = shown ? static_cast<ZvDbLeader*>(BeginPreview(annNewLeader(*shown))) : nullptr;
        if (!made)
            return false;
        // Set once, when the entity is made, and not on a restart from the menu. Without a style
        // the entity keeps its own landing distance.
        if (const ZvDbDimStyle* const style = made->Style())
            made->SetLandingDistance(style->textHeight);
    }
    step = 1;
    ShowModePrompt(textFirst ? u"LDR_MENU_FTEXT" : u"LDR_MENU_FPT0");
    return true;
}

// Opens the entry with the text confirmed before, if there is one. Cancelling leaves that text
// untouched and returns false; a confirmed text is cut to the buffer, at most 8191 units, and an
// empty one returns false as well.
bool CCmd_LEADER::AskText()
{
    CmdTextEntryRecord asked{std::u16string(yqLangText(u"MTEXT_INPUT")), text, kCmdTextBufferUnits, true};
    const bool confirmed = wndDialogs().Open(kCmdTextEntryDialog, *window, asked, 0) == kIdOk;
    // Done before the answer is looked at, so that a cancelled dialog also leaves the window
    // redrawn and focused.
    window->Redraw();
    window->Focus();
    if (!confirmed)
        return false;
    text = cmdTextForBuffer(asked.text, kCmdTextBufferUnits);
    return !text.empty();
}

void CCmd_LEADER::OnLButtonDown(const CGePoint& point, const WndPixel&, bool, bool)
{
    ZvDbLeader* const leader = Leader();
    if (!leader)
        return;
    if (step == 1) {
        first = point;
        if (textFirst)
            leader->SetTextPoint(point);
        else
            leader->SetArrowPoint(point);
        window->SetLastPoint(&point);
        step = 2;
        return;
    }
    if (TooClose(point, first))
        return;
    if (textFirst)
        leader->SetArrowPoint(point);
    else
        leader->SetTextPoint(point);
    window->SetLastPoint(&point);
    // Without a text the step stays at 2: the leader is not added, and another click sets this end
    // again and asks once more.
    if (!AskText())
        return;
    leader->SetText(text);
    Add(true);
}

void CCmd_LEADER::OnMouseMove(WndCanvas& canvas, const CGePoint& point, const WndPixel&, bool, bool, YqColour)
{
    // True when the arrow end is the one being picked: step 1 with the arrow first, or step 2 with
    // the text first.
    const bool arrowNow = (step == 1) != textFirst;
    if (step != 2) {
        ShowPoint(point, arrowNow ? u"A: " : u"T: ");
        return;
    }
    const ZvDbLeader* const leader = Leader();
    const ZvDbDimStyle* const style = leader ? leader->Style() : nullptr;
    // Size in drawing units: an arrow size of 2.5 at an overall scale of 2 gives 5, so a leader 4
    // units long shows as a plain line. With no style the size is 0 and the triangle shrinks to
    // the tip, leaving the line.
    const double size = style ? style->arrowSize * style->overallScale : 0.0;
    // The band always takes text and tip in this order, whichever was clicked first. It is drawn
    // in place of the entity, which has no text yet.
    const CGePoint& textPoint = textFirst ? first : point;
    const CGePoint& arrowTip = textFirst ? point : first;
    const CmdLeaderBand band = cmdLeaderBand(textPoint, arrowTip, size);
    if (band.kind != CmdLeaderBand::Kind::None)
        wndDrawLine(*window, canvas, band.shaftStart, band.shaftEnd);
    if (band.kind == CmdLeaderBand::Kind::Arrow)
        wndDrawPolyline(*window, canvas, band.triangle, true);
    ShowPoint(point, arrowNow ? u"A: " : u"T: ");
}

void CCmd_LEADER::OnRButtonDown(const CGePoint&, const WndPixel& pixel, bool, bool)
{
    std::vector<YqMenuItem> items{wndMenuItem(kCmdMenuResume, u"CMD_MENU_RESUME"),
                                  wndMenuItem(kCmdMenuExit, u"CMD_MENU_EXIT"), wndMenuSeparator()};
    // As in DIMANG, the order of picking can be changed only before the first point, since Start
    // returns to step 1.
    if (step == 1) {
        items.push_back(wndMenuItem(kLeaderMenuArrowFirst, u"LDR_MENU_FPT0", textFirst ? 0 : kMfChecked));
        items.push_back(wndMenuItem(kLeaderMenuTextFirst, u"LDR_MENU_FTEXT", textFirst ? kMfChecked : 0));
    }
    const int32_t answer = TrackMenuItems(pixel, items);
    switch (answer) {
    case kCmdMenuExit: EndOnRButtonDown(); return;
    case kCmdMenuResume: window->AcceptNextClick(); return;
    case kLeaderMenuArrowFirst:
    case kLeaderMenuTextFirst:
        textFirst = answer == kLeaderMenuTextFirst;
        window->AcceptNextClick();
        Start(0);
        return;
    default: return;
    }
}

namespace {

// One maker serves all the classes; a class used with it needs a constructor taking the window and
// the command entry.
template <class Command> std::unique_ptr<CBaseCmd> cmdMakeDimension(CBaseWnd& window, const WndCmdEntry& entry)
{
    return std::make_unique<Command>(window, entry);
}

} // namespace

void cmdRegisterDimensionCommands()
{
    wndSetCmdMaker(CAD_CMD_DIMLIN, cmdMakeDimension<CCmd_DIMLIN>);
    wndSetCmdMaker(CAD_CMD_DIMALI, cmdMakeDimension<CCmd_DIMALI>);
    wndSetCmdMaker(CAD_CMD_DIMORD, cmdMakeDimension<CCmd_DIMORD>);
    wndSetCmdMaker(CAD_CMD_DIMRAD, cmdMakeDimension<CCmd_DIMRAD>);
    wndSetCmdMaker(CAD_CMD_DIMDIA, cmdMakeDimension<CCmd_DIMDIA>);
    wndSetCmdMaker(CAD_CMD_DIMANG, cmdMakeDimension<CCmd_DIMANG>);
    wndSetCmdMaker(CAD_CMD_LEADER, cmdMakeDimension<CCmd_LEADER>);
}
