// DIST, AREA and ZOOM: points collected by picks, figures from cmd_measure_figures, the marks
// painted in the window's measuring colours.
#include "engine/commands/cmd_measure.h"

#include "engine/base/yqlang.h"
#include "engine/commands/cmd_measure_figures.h"
#include "engine/geometry/ge_itempline.h"
#include "engine/geometry/ge_transform.h"
#include "engine/window/wnd_basewnd.h"
#include "engine/window/wnd_canvas.h"
#include "engine/window/wnd_cmdmaker.h"
#include "engine/window/wnd_draw.h"
#include "engine/window/wnd_state.h"
#include "include/zorvik.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

// Collects picked points into polylines and paints them over the window with their lengths or
// areas, and zooms to a rectangle of two picks. The shared frame class owns the item list; step 1
// means the next pick starts an item, step 2 that it goes to the current one. A pick changes the
// list, then count, prompt and window are refreshed, and OnPaint draws from that list. AREA's
// click reads a flag set by its OnSnap, so the snap has to run before the click. The zoom command
// uses the same step counter but keeps only its first corner.
constexpr int32_t kDistMarkHalf = 3;
constexpr int32_t kAreaFirstMarkHalf = 5;
constexpr int32_t kAreaMarkHalf = 2;
constexpr int32_t kMeasureFontWeight = 400;
constexpr YqColour kMeasureWhite = 0xFFFFFF;

// A vertex mark: a square of that half size around the pixel, in the selected pen and brush.
void MeasureSquare(WndCanvas& canvas, const WndPixel& at, int32_t half)
{
    // The half size is in pixels, so marks keep their size at any zoom: half 3 around (10, 20)
    // gives the corners (7, 17) and (13, 23).
    const std::vector<WndPixel> square{
        {at.x - half, at.y - half}, {at.x + half, at.y - half}, {at.x + half, at.y + half}, {at.x - half, at.y + half}};
    canvas.Polygon(square);
}

// Gives one pixel for each vertex, in list order, so index 0 is the first vertex; AREA's painting
// relies on that to mark it differently. A line without vertices gives an empty vector.
std::vector<WndPixel> MeasurePixels(const CBaseWnd& window, const CGePolyline& line)
{
    std::vector<WndPixel> pixels;
    for (const CGeVertex* v = line.FirstVertex(); v; v = v->NextVertex())
        pixels.push_back(window.DrwToPixel(v->point));
    return pixels;
}

// The measuring font, turned by the escapement.
std::shared_ptr<WndFont> MeasureFont(WndCanvas& canvas, const CBaseWnd& window, int32_t escapement)
{
    WndFontSpec spec;
    spec.height = window.MeasureMarks().fontSize;
    spec.escapement = escapement;
    spec.weight = kMeasureFontWeight;
    return canvas.MakeFont(spec);
}

// Each label gets its own font because the rotation is part of the font, taken from the label's
// angle. The anchor is converted from drawing to pixel coordinates here, and the alignment decides
// how the text sits on it.
void MeasurePutLabel(WndCanvas& canvas, const CBaseWnd& window, const CmdMeasureLabel& label)
{
    canvas.SelectFont(MeasureFont(canvas, window, cmdEscapement(label.angle)));
    canvas.SetTextAlign(label.align);
    const WndPixel at = window.DrwToPixel(label.at);
    canvas.PutText(at.x, at.y, label.text);
}

// The rubber band of both commands: a line of the measuring pen from the last point.
void MeasureRubber(CBaseWnd& window, WndCanvas& canvas, const CGePoint& from, const CGePoint& to)
{
    const WndMeasureMarks& marks = window.MeasureMarks();
    const WndPenScope pen(canvas, canvas.MakePen({kWndPsSolid, marks.lineSize, marks.lineColour}));
    const std::vector<WndPixel> pixels{window.DrwToPixel(from), window.DrwToPixel(to)};
    canvas.Polyline(pixels);
}

} // namespace

// What DIST and AREA share

CCmdMeasureFrame::CCmdMeasureFrame(CBaseWnd& ownerWindow, const WndCmdEntry& entry)
    : CBaseCmd(entry.id, &ownerWindow, entry.name, entry.promptKey)
{
}

bool CCmdMeasureFrame::Start(int32_t /*param*/)
{
    // Items are left alone here, so marks kept by an earlier run stay in the list, but none of
    // them is current and the first pick starts a new item. Clearing is the default; only
    // Exit(false) turns it off.
    step = 1;
    clearOnExit = true;
    current = nullptr;
    window->SetPrompt(GetCaption());
    return true;
}

void CCmdMeasureFrame::Finish()
{
    if (clearOnExit) {
        count = 0;
        current = nullptr;
        items.Clear();
    }
}

// The cast holds because StartItem appends nothing but CItemPline objects. An empty list gives
// null, which callers have to check.
CItemPline* CCmdMeasureFrame::LastItem() const
{
    return static_cast<CItemPline*>(items.Last());
}

void CCmdMeasureFrame::Recount()
{
    count = cmdMeasureCount(items);
}

void CCmdMeasureFrame::StartItem(const CGePoint& point)
{
    lastPoint = point;
    // The list owns the new item and current merely points into it, so code that deletes the item
    // must also reset current.
    current = items.Append(std::make_unique<CItemPline>());
    current->AddVertex(point, 0, 0.0, 0.0);
    step = 2;
}

void CCmdMeasureFrame::UpdatePrompt()
{
    const std::u16string text = Prompt();
    window->SetPrompt(text.c_str());
}

void CCmdMeasureFrame::AfterPick()
{
    // The count comes before the redraw because DIST's OnPaint uses it to decide whether there are
    // lines and labels to draw.
    Recount();
    UpdatePrompt();
    window->Redraw();
}

// Does not redraw by itself: it is reached through Act, and RunMenu redraws afterwards.
void CCmdMeasureFrame::ClearAll()
{
    count = 0;
    current = nullptr;
    items.Clear();
    step = 1;
    UpdatePrompt();
}

void CCmdMeasureFrame::Exit(bool clear)
{
    // Set before the run is ended, since Finish reads the flag to decide whether the items go.
    clearOnExit = clear;
    EndOnRButtonDown();
}

void CCmdMeasureFrame::OnRButtonDown(const CGePoint&, const WndPixel& pixel, bool, bool)
{
    TrackMenu(pixel);
}

void CCmdMeasureFrame::RunMenu(const WndPixel& pixel, const std::vector<YqMenuItem>& menu)
{
    // Act gets the chosen item's number, and a number it doesn't know changes nothing. The redraw
    // follows whatever was chosen, so the single menu actions need none of their own.
    Act(TrackMenuItems(pixel, menu));
    window->Redraw();
}

// DIST

void CCmd_DIST::OnLButtonDown(const CGePoint& point, const WndPixel&, bool, bool)
{
    // In separate mode the second pick completes the line and returns to step 1, so four picks
    // give two lines; in serial mode the same four picks give one line of three segments.
    if (step == 1 || !current) {
        StartItem(point);
    } else {
        lastPoint = point;
        current->AddVertex(point, 0, 0.0, 0.0);
        if (separate) {
            current = nullptr;
            step = 1;
        }
    }
    AfterPick();
}

std::u16string CCmd_DIST::Prompt() const
{
    return cmdDistPrompt(GetCaption(), items);
}

// Serial and separate are two views of one flag, so exactly one of them is checked. Break is
// grayed in separate mode, where each line ends by itself after its second point.
void CCmd_DIST::TrackMenu(const WndPixel& pixel)
{
    RunMenu(pixel, {
                       wndMenuItem(kDistMenuBreak, u"DIST_MENU_BREAK", separate ? kMfGrayed : 0),
                       wndMenuItem(kDistMenuUndo, u"DIST_MENU_UNDO"),
                       wndMenuItem(kDistMenuClear, u"DIST_MENU_CLEAR"),
                       wndMenuSeparator(),
                       wndMenuItem(kDistMenuSerial, u"DIST_MENU_SERIAL", separate ? 0 : kMfChecked),
                       wndMenuItem(kDistMenuSeparate, u"DIST_MENU_SEPARATE", separate ? kMfChecked : 0),
                       wndMenuSeparator(),
                       wndMenuItem(kDistMenuSnap, u"DIST_MENU_SNAP", orthoSnap ? kMfChecked : 0),
                       wndMenuSeparator(),
                       wndMenuItem(kDistMenuExit, u"DIST_MENU_EXIT"),
                       wndMenuItem(kDistMenuExitClear, u"DIST_MENU_EXITCLR"),
                   });
}

void CCmd_DIST::Act(int32_t item)
{
    switch (item) {
    case kDistMenuExit:
        // A last line of a single point measures nothing, so it is dropped before the marks are
        // kept. The current pointer is cleared first if it refers to that line.
        if (CItemPline* last = LastItem(); last && last->Count() < 2) {
            if (last == current)
                current = nullptr;
            items.Delete(last);
            Recount();
        }
        Exit(false);
        break;
    case kDistMenuSerial:
        // Only the flag changes: a line that is still current goes on growing, now without ending
        // at its second point.
        if (separate) {
            separate = false;
            UpdatePrompt();
        }
        break;
    case kDistMenuSeparate:
        if (current && !separate) {
            separate = true;
            // A line of two points or more is finished: the next pick starts another.
            if (current->Count() >= 2) {
                current = nullptr;
                step = 1;
            }
            UpdatePrompt();
        }
        break;
    case kDistMenuSnap:
        orthoSnap = !orthoSnap;
        break;
    case kDistMenuClear:
        ClearAll();
        break;
    case kDistMenuExitClear:
        Exit(true);
        break;
    case kDistMenuUndo:
        // Takes back one point of the last line, or the whole line when only its first point is
        // left. From A, B, C the undo leaves A, B and the rubber band starts at B again; two more
        // undos remove the line and return to step 1.
        if (CItemPline* last = LastItem()) {
            if (last->Count() > 1) {
                last->RemoveLast();
            } else {
                if (last == current)
                    current = nullptr;
                items.Delete(last);
            }
            if (current && current->LastVertex()) {
                lastPoint = current->LastVertex()->point;
            } else {
                current = nullptr;
                step = 1;
            }
            Recount();
        }
        UpdatePrompt();
        break;
    case kDistMenuBreak:
        if (current) {
            // A line of one point is removed instead of being left behind as a lone mark; a longer
            // one stays in the list as finished.
            if (current->Count() < 2)
                items.Delete(current);
            // The next pick starts a new line.
            current = nullptr;
            Recount();
            step = 1;
            UpdatePrompt();
        }
        break;
    default:
        break;
    }
}

bool CCmd_DIST::OnSnap(const CGePoint& in, CGePoint& out, bool)
{
    // The ortho snap works relative to the last point, so it needs a line under way; before the
    // first pick no snap is offered.
    if (step != 2 || !orthoSnap)
        return false;
    return geOrthoSnap(in, lastPoint, 0.0, out);
}

void CCmd_DIST::OnMouseMove(WndCanvas& canvas, const CGePoint& point, const WndPixel&, bool, bool, YqColour)
{
    if (step != 2) {
        window->SetCursorText(u"POINT_0");
        return;
    }
    const double d = geDistance(lastPoint, point);
    // The length so far is added only in serial mode and once a segment exists. With 10 units
    // measured and the cursor 5 units on, the text shows 5 and then 15; on the first segment it
    // shows the distance alone.
    const double before = current && current->Count() >= 2 ? current->Length() : 0.0;
    std::u16string text = u" " + cmdMeasureText(d, kMeasureLengthDecimals);
    if (!separate && before > 0.0)
        text += u" / " + cmdMeasureText(before + d, kMeasureLengthDecimals);
    window->SetCursorText(text.c_str());
    MeasureRubber(*window, canvas, lastPoint, point);
}

void CCmd_DIST::OnPaint(WndCanvas& canvas, YqColour colour)
{
    if (items.Empty())
        return;
    const WndCanvasStateScope kept(canvas);
    const WndMeasureMarks& marks = window->MeasureMarks();
    // With at most one vertex there is no segment to draw, so lines and labels are skipped and
    // only the vertex mark below is painted.
    if (count > 1) {
        canvas.SelectPen(canvas.MakePen({kWndPsSolid, marks.lineSize, marks.lineColour}));
        canvas.SetTextColor(marks.pointColour);
        canvas.SetBkTransparent(true);
        std::vector<CmdMeasureLabel> labels;
        for (const CYqObject* item = items.First(); item; item = item->Next()) {
            const auto* line = static_cast<const CItemPline*>(item);
            const std::vector<WndPixel> pixels = MeasurePixels(*window, *line);
            if (pixels.size() >= 2)
                canvas.Polyline(pixels);
            cmdDistLineLabels(*line, window->View().pixelSize, labels);
        }
        // Labels are gathered first and put out after all the lines, so that no line crosses a
        // text already drawn. The vertex squares come last and lie on top of both.
        for (const CmdMeasureLabel& label : labels)
            MeasurePutLabel(canvas, *window, label);
    }
    canvas.SelectPen(canvas.MakePen({kWndPsSolid, 1, colour}));
    canvas.SelectBrush(canvas.MakeBrush({kWndBrushSolid, marks.pointColour}));
    for (const CYqObject* item = items.First(); item; item = item->Next())
        for (const WndPixel& at : MeasurePixels(*window, *static_cast<const CItemPline*>(item)))
            MeasureSquare(canvas, at, kDistMarkHalf);
}

// AREA

bool CCmd_AREA::Start(int32_t param)
{
    // Reset so that a snap left from an earlier run can't be taken for a closing click.
    closingSnap = false;
    return CCmdMeasureFrame::Start(param);
}

bool CCmd_AREA::OnSnap(const CGePoint& in, CGePoint& out, bool)
{
    // Cleared on each call and set again only when the cursor is near the first vertex, so the
    // flag always tells of the latest snap.
    closingSnap = false;
    if (!current || !current->FirstVertex())
        return false;
    const CGePoint& first = current->FirstVertex()->point;
    const WndPixel a = window->DrwToPixel(in);
    const WndPixel b = window->DrwToPixel(first);
    // The reach is measured in pixels, separately in x and y, which makes it a square that doesn't
    // depend on the zoom. A pick box size of 5 gives a reach of 6: an offset of 6 pixels still
    // snaps, 7 does not.
    const int32_t reach = wndState().pickBoxSize + 1;
    if (std::abs(a.x - b.x) > reach || std::abs(a.y - b.y) > reach)
        return false;
    out = first;
    closingSnap = true;
    return true;
}

void CCmd_AREA::OnLButtonDown(const CGePoint& point, const WndPixel&, bool, bool)
{
    if (step == 1 || !current) {
        StartItem(point);
    } else if (closingSnap) {
        // Closing needs three vertices. With fewer, a click on the first vertex adds nothing and
        // the polygon stays open, so the first point isn't entered twice. The closing click itself
        // adds no vertex either.
        if (current->Count() >= 3) {
            current = nullptr;
            step = 1;
        }
    } else {
        lastPoint = point;
        current->AddVertex(point, 0, 0.0, 0.0);
    }
    AfterPick();
}

std::u16string CCmd_AREA::Prompt() const
{
    return cmdAreaPrompt(GetCaption(), items);
}

void CCmd_AREA::TrackMenu(const WndPixel& pixel)
{
    RunMenu(pixel, {
                       wndMenuItem(kAreaMenuUndoVertex, u"AREA_MENU_UNDOVER"),
                       wndMenuItem(kAreaMenuUndoPolygon, u"AREA_MENU_UNDOPGON"),
                       wndMenuItem(kAreaMenuClear, u"AREA_MENU_CLEAR"),
                       wndMenuSeparator(),
                       wndMenuItem(kAreaMenuExit, u"DIST_MENU_EXIT"),
                       wndMenuItem(kAreaMenuExitClear, u"DIST_MENU_EXITCLR"),
                   });
}

void CCmd_AREA::Act(int32_t item)
{
    switch (item) {
    case kAreaMenuExit:
        // An open polygon is dropped on exit: OnPaint treats every item other than current as
        // closed, so once current is null it would be hatched and labelled as a finished area.
        if (current && current == LastItem()) {
            items.Delete(current);
            current = nullptr;
            Recount();
        }
        Exit(false);
        break;
    case kAreaMenuClear:
        ClearAll();
        break;
    case kAreaMenuExitClear:
        Exit(true);
        break;
    case kAreaMenuUndoVertex:
        // The first vertex is never removed here, so LastVertex below has a point to give; the
        // undo of the polygon removes it together with the item.
        if (current && current->Count() >= 2) {
            current->RemoveLast();
            lastPoint = current->LastVertex()->point;
            Recount();
        }
        break;
    case kAreaMenuUndoPolygon:
        // Cleared before the deletion because the last item may be the one it points to. An open
        // polygon is thus discarded first, and otherwise the latest closed one goes.
        current = nullptr;
        items.DeleteLast();
        Recount();
        step = 1;
        UpdatePrompt();
        break;
    default:
        break;
    }
}

void CCmd_AREA::OnMouseMove(WndCanvas& canvas, const CGePoint& point, const WndPixel&, bool, bool, YqColour colour)
{
    if (step != 2 || !current) {
        window->SetCursorText(u"POINT_1");
        return;
    }
    const std::u16string text = cmdMeasureText(geDistance(lastPoint, point), kMeasureLengthDecimals);
    window->SetCursorText(text.c_str());
    MeasureRubber(*window, canvas, lastPoint, point);
    // From two vertices on, a dotted line from the cursor to the first vertex shows the side that
    // closing would add. With one vertex it would only cover the rubber band.
    if (current->Count() >= 2)
        wndDotPixelLine(*window, canvas, window->DrwToPixel(point), window->DrwToPixel(current->FirstVertex()->point),
                        colour);
}

void CCmd_AREA::OnPaint(WndCanvas& canvas, YqColour /*colour*/)
{
    if (items.Empty())
        return;
    const WndCanvasStateScope kept(canvas);
    const WndMeasureMarks& marks = window->MeasureMarks();
    canvas.SelectFont(MeasureFont(canvas, *window, 0));
    canvas.SetTextColor(marks.pointColour);
    canvas.SetTextAlign(kWndTaCenter | kWndTaBaseline);
    const std::shared_ptr<WndPen> outline = canvas.MakePen({kWndPsSolid, 1, marks.lineColour});
    const std::shared_ptr<WndPen> vertexPen = canvas.MakePen({kWndPsSolid, 1, marks.pointColour});
    const std::shared_ptr<WndBrush> hatch = canvas.MakeBrush({kWndHsDiagCross, marks.lineColour});
    const std::shared_ptr<WndBrush> filled = canvas.MakeBrush({kWndBrushSolid, marks.pointColour});
    const std::shared_ptr<WndBrush> hollow = canvas.MakeBrush({kWndBrushHollow, 0});
    canvas.SetBkColor(kMeasureWhite);
    for (const CYqObject* item = items.First(); item; item = item->Next()) {
        const auto* polygon = static_cast<const CItemPline*>(item);
        const std::vector<WndPixel> pixels = MeasurePixels(*window, *polygon);
        // Set again for each item because the label of a closed polygon leaves the background
        // opaque, and an opaque background would fill the gaps of the next hatch with white.
        canvas.SetBkTransparent(true);
        canvas.SelectPen(outline);
        // The open polygon is drawn as a plain line with vertex marks and no area. Its first
        // vertex gets a larger hollow square, the target for the closing click.
        if (polygon == current) {
            if (pixels.size() >= 2)
                canvas.Polyline(pixels);
            canvas.SelectPen(vertexPen);
            for (size_t i = 0; i < pixels.size(); ++i) {
                canvas.SelectBrush(i == 0 ? hollow : filled);
                MeasureSquare(canvas, pixels[i], i == 0 ? kAreaFirstMarkHalf : kAreaMarkHalf);
            }
            continue;
        }
        if (pixels.size() < 3)
            continue;
        canvas.SelectBrush(hatch);
        // The polygon is recorded as a path and then outlined and hatched in one call with the
        // selected pen and brush.
        canvas.BeginPath();
        canvas.Polygon(pixels);
        canvas.EndPath();
        canvas.StrokeAndFillPath();
        // The area on an opaque white ground.
        canvas.SetBkTransparent(false);
        const CmdMeasureLabel label = cmdAreaLabel(*polygon);
        const WndPixel at = window->DrwToPixel(label.at);
        canvas.PutText(at.x, at.y, label.text);
    }
}

// ZOOM

CCmd_ZOOM::CCmd_ZOOM(CBaseWnd& ownerWindow, const WndCmdEntry& entry)
    : CBaseCmd(entry.id, &ownerWindow, entry.name, entry.promptKey)
{
}

bool CCmd_ZOOM::Start(int32_t /*param*/)
{
    step = 1;
    window->SetPrompt(u"CMD_ZOOM");
    window->Redraw();
    return true;
}

void CCmd_ZOOM::OnLButtonDown(const CGePoint& point, const WndPixel&, bool, bool)
{
    // The first click only stores a corner and swaps the cross cursor for the rectangle; the
    // second restores the cursor before the view changes.
    if (step == 1) {
        first = point;
        step = 2;
        HideCrossCursor();
        return;
    }
    RestoreCrossCursor();
    // Pushed before ZoomRect, while the window still has the view being left.
    window->PushZoomHistory(kWndZoomTagCommand);
    CGeRect rect;
    wndRectFromCorners(first, point, rect);
    window->ZoomRect(rect, true);
    EndOnRButtonDown();
}

void CCmd_ZOOM::OnMouseMove(WndCanvas& canvas, const CGePoint& point, const WndPixel&, bool, bool, YqColour)
{
    if (step == 1) {
        window->SetCursorText(u"CORNER_1");
        return;
    }
    window->SetCursorText(u"CORNER_2");
    CGeRect rect;
    // The rectangle is rebuilt from the stored corner at each move, by the same helper as the
    // final click, so what is drawn is what will be zoomed to.
    wndRectFromCorners(first, point, rect);
    wndDrawRect(rect, canvas, *window);
}

namespace {

// One template gives each command class a plain function of the signature that the maker table
// takes.
template <class T> std::unique_ptr<CBaseCmd> MeasureMake(CBaseWnd& window, const WndCmdEntry& entry)
{
    return std::make_unique<T>(window, entry);
}

} // namespace

void cmdRegisterMeasureCommands()
{
    wndSetCmdMaker(CAD_CMD_DIST, MeasureMake<CCmd_DIST>);
    wndSetCmdMaker(CAD_CMD_AREA, MeasureMake<CCmd_AREA>);
    wndSetCmdMaker(CAD_CMD_ZOOM_WIN, MeasureMake<CCmd_ZOOM>);
}
