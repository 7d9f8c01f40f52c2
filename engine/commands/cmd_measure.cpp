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

constexpr int32_t kDistMarkHalf = 3;
constexpr int32_t kAreaFirstMarkHalf = 5;
constexpr int32_t kAreaMarkHalf = 2;
constexpr int32_t kMeasureFontWeight = 400;
constexpr YqColour kMeasureWhite = 0xFFFFFF;

WndPixelRect MeasureSquare(const WndPixel& at, int32_t half)
{
    return {at.x - half, at.y - half, at.x + half + 1, at.y + half + 1};
}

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
    spec.height = window.measure.fontSize;
    spec.escapement = escapement;
    spec.weight = kMeasureFontWeight;
    return canvas.MakeFont(spec);
}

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
    const WndPenScope pen(canvas, canvas.MakePen({kWndPsSolid, window.measure.lineSize, window.measure.lineColour}));
    const std::vector<WndPixel> pixels{window.DrwToPixel(from), window.DrwToPixel(to)};
    canvas.Polyline(pixels);
}

} // namespace

// DIST

CCmd_DIST::CCmd_DIST(CBaseWnd& ownerWindow, const WndCmdEntry& entry)
    : CBaseCmd(entry.id, &ownerWindow, entry.name, entry.promptKey)
{
}

CItemPline* CCmd_DIST::LastLine() const
{
    return static_cast<CItemPline*>(lines.Last());
}

void CCmd_DIST::Recount()
{
    count = cmdMeasureCount(lines);
}

CItemPline* CCmd_DIST::NewLine()
{
    current = lines.Append(std::make_unique<CItemPline>());
    return current;
}

bool CCmd_DIST::Start(int32_t /*param*/)
{
    step = 1;
    clearOnExit = true;
    current = nullptr;
    window->SetPrompt(GetCaption());
    return true;
}

void CCmd_DIST::Finish()
{
    if (clearOnExit) {
        count = 0;
        current = nullptr;
        lines.Clear();
    }
}

void CCmd_DIST::OnLButtonDown(const CGePoint& point, const WndPixel&, bool, bool)
{
    lastPoint = point;
    if (step == 1 || !current) {
        NewLine()->AddVertex(point, 0, 0.0, 0.0);
        Recount();
        step = 2;
    } else {
        current->AddVertex(point, 0, 0.0, 0.0);
        Recount();
        if (separate) {
            current = nullptr;
            step = 1;
        }
    }
    UpdatePrompt();
    window->Redraw();
}

void CCmd_DIST::UpdatePrompt()
{
    const std::u16string text = cmdDistPrompt(GetCaption(), lines);
    window->SetPrompt(text.c_str());
}

void CCmd_DIST::OnRButtonDown(const CGePoint&, const WndPixel& pixel, bool, bool)
{
    TrackMenu(pixel);
}

void CCmd_DIST::TrackMenu(const WndPixel& pixel)
{
    const std::vector<YqMenuItem> items{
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
    };
    const int32_t answer = TrackMenuItems(pixel, items);
    Act(answer);
    window->Redraw();
}

void CCmd_DIST::Act(int32_t item)
{
    switch (item) {
    case kDistMenuExit:
        if (CItemPline* last = LastLine(); last && last->Count() < 2) {
            if (last == current)
                current = nullptr;
            lines.Delete(last);
            Recount();
        }
        clearOnExit = false;
        EndOnRButtonDown();
        break;
    case kDistMenuSerial:
        if (separate) {
            separate = false;
            UpdatePrompt();
        }
        break;
    case kDistMenuSeparate:
        if (current && !separate) {
            separate = true;
            if (current->Count() >= 2) {
                NewLine();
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
        count = 0;
        current = nullptr;
        lines.Clear();
        step = 1;
        UpdatePrompt();
        break;
    case kDistMenuExitClear:
        clearOnExit = true;
        EndOnRButtonDown();
        break;
    case kDistMenuUndo:
        if (CItemPline* last = LastLine()) {
            if (last->Count() > 1) {
                last->RemoveLast();
            } else {
                if (last == current)
                    current = nullptr;
                lines.Delete(last);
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
            if (current->Count() < 2)
                lines.Delete(current);
            NewLine();
            // The new line takes the next pick as its first point.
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
    const double before = current && current->Count() >= 2 ? current->Length() : 0.0;
    std::u16string text = u" " + cmdMeasureText(d, kMeasureLengthDecimals);
    if (!separate && before > 0.0)
        text += u" / " + cmdMeasureText(before + d, kMeasureLengthDecimals);
    window->SetCursorText(text.c_str());
    MeasureRubber(*window, canvas, lastPoint, point);
}

void CCmd_DIST::OnPaint(WndCanvas& canvas, YqColour colour)
{
    if (lines.Empty())
        return;
    const WndCanvasStateScope kept(canvas);
    const WndMeasureMarks& marks = window->measure;
    if (count > 1) {
        canvas.SelectPen(canvas.MakePen({kWndPsSolid, marks.lineSize, marks.lineColour}));
        canvas.SetTextColor(marks.pointColour);
        canvas.SetBkTransparent(true);
        std::vector<CmdMeasureLabel> labels;
        for (const CYqObject* item = lines.First(); item; item = item->Next()) {
            const auto* line = static_cast<const CItemPline*>(item);
            const std::vector<WndPixel> pixels = MeasurePixels(*window, *line);
            if (pixels.size() >= 2)
                canvas.Polyline(pixels);
            cmdDistLineLabels(*line, window->pixelSize, labels);
        }
        for (const CmdMeasureLabel& label : labels)
            MeasurePutLabel(canvas, *window, label);
    }
    canvas.SelectPen(canvas.MakePen({kWndPsSolid, 1, colour}));
    canvas.SelectBrush(canvas.MakeBrush({kWndBrushSolid, marks.pointColour}));
    for (const CYqObject* item = lines.First(); item; item = item->Next())
        for (const WndPixel& at : MeasurePixels(*window, *static_cast<const CItemPline*>(item))) {
            const WndPixelRect r = MeasureSquare(at, kDistMarkHalf);
            const std::vector<WndPixel> square{{r.left, r.top}, {r.right, r.top}, {r.right, r.bottom}, {r.left, r.bottom}};
            canvas.Polygon(square);
        }
}

// AREA

CCmd_AREA::CCmd_AREA(CBaseWnd& ownerWindow, const WndCmdEntry& entry)
    : CBaseCmd(entry.id, &ownerWindow, entry.name, entry.promptKey)
{
}

CItemPline* CCmd_AREA::LastPolygon() const
{
    return static_cast<CItemPline*>(polygons.Last());
}

void CCmd_AREA::Recount()
{
    count = cmdMeasureCount(polygons);
}

bool CCmd_AREA::Start(int32_t /*param*/)
{
    current = nullptr;
    closingSnap = false;
    clearOnExit = true;
    step = 1;
    window->SetPrompt(GetCaption());
    return true;
}

void CCmd_AREA::Finish()
{
    if (clearOnExit) {
        count = 0;
        current = nullptr;
        polygons.Clear();
    }
}

bool CCmd_AREA::OnSnap(const CGePoint& in, CGePoint& out, bool)
{
    closingSnap = false;
    if (!current || !current->FirstVertex())
        return false;
    const CGePoint& first = current->FirstVertex()->point;
    const WndPixel a = window->DrwToPixel(in);
    const WndPixel b = window->DrwToPixel(first);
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
        lastPoint = point;
        current = polygons.Append(std::make_unique<CItemPline>());
        current->AddVertex(point, 0, 0.0, 0.0);
        step = 2;
    } else if (closingSnap) {
        if (current->Count() >= 3) {
            current = nullptr;
            step = 1;
        }
    } else {
        lastPoint = point;
        current->AddVertex(point, 0, 0.0, 0.0);
    }
    Recount();
    UpdatePrompt();
    window->Redraw();
}

void CCmd_AREA::UpdatePrompt()
{
    const std::u16string text = cmdAreaPrompt(GetCaption(), polygons);
    window->SetPrompt(text.c_str());
}

void CCmd_AREA::OnRButtonDown(const CGePoint&, const WndPixel& pixel, bool, bool)
{
    TrackMenu(pixel);
}

void CCmd_AREA::TrackMenu(const WndPixel& pixel)
{
    const std::vector<YqMenuItem> items{
        wndMenuItem(kAreaMenuUndoVertex, u"AREA_MENU_UNDOVER"),
        wndMenuItem(kAreaMenuUndoPolygon, u"AREA_MENU_UNDOPGON"),
        wndMenuItem(kAreaMenuClear, u"AREA_MENU_CLEAR"),
        wndMenuSeparator(),
        wndMenuItem(kAreaMenuExit, u"DIST_MENU_EXIT"),
        wndMenuItem(kAreaMenuExitClear, u"DIST_MENU_EXITCLR"),
    };
    Act(TrackMenuItems(pixel, items));
    window->Redraw();
}

void CCmd_AREA::Act(int32_t item)
{
    switch (item) {
    case kAreaMenuExit:
        if (current && current == LastPolygon()) {
            polygons.Delete(current);
            current = nullptr;
            Recount();
        }
        clearOnExit = false;
        EndOnRButtonDown();
        break;
    case kAreaMenuClear:
        count = 0;
        current = nullptr;
        polygons.Clear();
        step = 1;
        UpdatePrompt();
        break;
    case kAreaMenuExitClear:
        clearOnExit = true;
        EndOnRButtonDown();
        break;
    case kAreaMenuUndoVertex:
        if (current && current->Count() >= 2) {
            current->RemoveLast();
            lastPoint = current->LastVertex()->point;
            Recount();
        }
        break;
    case kAreaMenuUndoPolygon:
        current = nullptr;
        polygons.DeleteLast();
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
    if (current->Count() >= 2)
        wndDotPixelLine(*window, canvas, window->DrwToPixel(point), window->DrwToPixel(current->FirstVertex()->point),
                        colour);
}

void CCmd_AREA::OnPaint(WndCanvas& canvas, YqColour /*colour*/)
{
    if (polygons.Empty())
        return;
    const WndCanvasStateScope kept(canvas);
    const WndMeasureMarks& marks = window->measure;
    canvas.SelectFont(MeasureFont(canvas, *window, 0));
    canvas.SetTextColor(marks.pointColour);
    canvas.SetTextAlign(kWndTaCenter | kWndTaBaseline);
    const std::shared_ptr<WndPen> outline = canvas.MakePen({kWndPsSolid, 1, marks.lineColour});
    const std::shared_ptr<WndPen> vertexPen = canvas.MakePen({kWndPsSolid, 1, marks.pointColour});
    const std::shared_ptr<WndBrush> hatch = canvas.MakeBrush({kWndHsDiagCross, marks.lineColour});
    const std::shared_ptr<WndBrush> filled = canvas.MakeBrush({kWndBrushSolid, marks.pointColour});
    const std::shared_ptr<WndBrush> hollow = canvas.MakeBrush({kWndBrushHollow, 0});
    canvas.SetBkColor(kMeasureWhite);
    for (const CYqObject* item = polygons.First(); item; item = item->Next()) {
        const auto* polygon = static_cast<const CItemPline*>(item);
        const std::vector<WndPixel> pixels = MeasurePixels(*window, *polygon);
        if (polygon == current) {
            canvas.SetBkTransparent(true);
            canvas.SelectPen(outline);
            if (pixels.size() >= 2)
                canvas.Polyline(pixels);
            canvas.SelectPen(vertexPen);
            for (size_t i = 0; i < pixels.size(); ++i) {
                const bool first = i == 0;
                canvas.SelectBrush(first ? hollow : filled);
                const WndPixelRect r = MeasureSquare(pixels[i], first ? kAreaFirstMarkHalf : kAreaMarkHalf);
                const std::vector<WndPixel> square{
                    {r.left, r.top}, {r.right, r.top}, {r.right, r.bottom}, {r.left, r.bottom}};
                canvas.Polygon(square);
            }
            continue;
        }
        if (pixels.size() < 3)
            continue;
        canvas.SetBkTransparent(true);
        canvas.SelectPen(outline);
        canvas.SelectBrush(hatch);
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
    if (step == 1) {
        first = point;
        step = 2;
        HideCrossCursor();
        return;
    }
    RestoreCrossCursor();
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
    wndRectFromCorners(first, point, rect);
    wndDrawRect(rect, canvas, *window);
}

namespace {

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
