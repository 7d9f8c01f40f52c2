/*
 * Reads an NC program line by line, either into a table of values or into lines and arcs of a
 * block. Both runs empty the report, set up a fresh TReading and send each line through ReadLine,
 * which parses it, steps the controller and returns the move. PreCalc passes a table row to fill;
 * Import passes none and draws the move. State carries over from line to line, so lines are read
 * in order from the first, and separator, arc type and program type must be set before a run.
 */
#include "app/cam/cgcode2zvd.h"

#include <cmath>

// What the reading keeps from line to line beside the controller's modal state.
struct TGCode2Zvd::TReading {
    TNcController controller;
    TNcBlock block;
    char16_t separator = u'.';
    // textPos starts at -2 because each line adds its length and 2 for its break: lines of 5 and 3
    // characters end at 5 and 10.
    double feed = 0, runTime = 0, textPos = -2;
    int32_t tool = 0;
    TNcMove arc; // the last arc read: its centre, radius and angles stay in the rows after it
};

TGCode2Zvd::TGCode2Zvd(std::u16string_view ANCFileName, ZVHANDLE ACADBlock)
    : NCFileName(ANCFileName), NCText(camReadNcLines(ANCFileName)), fCADBlock(ACADBlock)
{
}

TGCode2Zvd::TGCode2Zvd(TNcProgram ANCText, ZVHANDLE ACADBlock) : NCText(std::move(ANCText)), fCADBlock(ACADBlock)
{
}

TNcMove TGCode2Zvd::ReadLine(size_t ARow, TReading& AReading, TNcMoveRow* ACells)
{
    const std::u16string line = NCText[ARow];
    AReading.textPos += static_cast<double>(line.size()) + 2;
    TNcController& c = AReading.controller;
    camNcReadBlock(line, AReading.separator, AReading.block);
    // Parser and controller share one problem text and one flag, so a line gives at most one
    // report entry.
    std::u16string problem = AReading.block.problem;
    bool lostMove = AReading.block.geometryLost;
    const TNcMove move = c.Step(AReading.block, problem, lostMove);
    if (AReading.block.Has(u'F'))
        AReading.feed = AReading.block.Value(u'F');
    if (AReading.block.Has(u'T') && AReading.block.Value(u'T') != 0)
        AReading.tool = (AReading.tool + 1) % 10;
    if (!problem.empty())
        fReport.Add(static_cast<int32_t>(ARow) + 1, line, std::move(problem), lostMove);
    if (move.kind == TNcMove::TKind::Arc)
        AReading.arc = move;
    if (!ACells)
        return move;
    TNcMoveRow& cells = *ACells;
    const TNcMove& arc = AReading.arc;
    cells[ncTextEnd] = AReading.textPos;
    cells[ncMotion] = c.Motion >= 0 && c.Motion <= 30 ? c.Motion / 10 : kNoValue;
    cells[ncPlane] = c.Plane / 10;
    cells[ncDrawn] = move.kind == TNcMove::TKind::Line ? ncDrawLine : move.kind == TNcMove::TKind::Arc ? ncDrawArc : ncDrawNothing;
    cells[ncX] = c.X;
    cells[ncY] = c.Y;
    cells[ncZ] = c.Z;
    cells[ncFeed] = AReading.feed;
    cells[ncTool] = AReading.tool;
    cells[ncRadius] = arc.radius;
    cells[ncCentreX] = arc.cx;
    cells[ncCentreY] = arc.cy;
    cells[ncCentreZ] = arc.sz;
    cells[ncStartAngle] = arc.startAngle;
    // Not wrapped into one turn: a start of 1.5 with a sweep of -2 gives -0.5.
    cells[ncEndAngle] = arc.startAngle + arc.sweep;
    // Other motions leave length and run time at the kNoValue that PreCalc filled in.
    if (c.Motion == 0 || c.Motion == 10) {
        const double length = std::sqrt((move.ex - move.sx) * (move.ex - move.sx) + (move.ey - move.sy) * (move.ey - move.sy) +
                                        (move.ez - move.sz) * (move.ez - move.sz));
        // Only straight feed adds time, and a feed of 0 is passed over to avoid the division:
        // length 50 at feed 100 adds 0.5. A rapid row repeats the total so far.
        if (c.Motion == 10 && AReading.feed != 0)
            AReading.runTime += length / AReading.feed;
        cells[ncLength] = length;
        cells[ncRunTime] = AReading.runTime;
    }
    return move;
}

namespace {

void DinStart(TNcController& c, TArcType arcType, TPgmType pgmType)
{
    c.ArcType = arcType;
    c.Absolute = pgmType != ptIncremental;
    c.Motion = 10; // a program starts in straight feed
}

} // namespace

void TGCode2Zvd::PreCalc()
{
    fReport.clear();
    TNcMoveRow empty;
    empty.fill(kNoValue);
    // Sized once before the loop, as ReadLine gets pointers into it; the ten rows past the text
    // keep kNoValue.
    fMoveTable.assign(NCText.size() + 10, empty);
    TReading reading;
    reading.separator = DecSeparator ? DecSeparator : u'.';
    DinStart(reading.controller, ArcType, PgmType);
    for (size_t row = 0; row < NCText.size(); ++row)
        ReadLine(row, reading, &fMoveTable[row]);
}

void TGCode2Zvd::Import()
{
    fReport.clear();
    fMoveTable.clear();
    TReading reading;
    reading.separator = DecSeparator ? DecSeparator : u'.';
    DinStart(reading.controller, ArcType, PgmType);
    for (size_t row = 0; row < NCText.size(); ++row) {
        const TNcMove move = ReadLine(row, reading, nullptr);
        // A move in Z alone has no extent in the plane and adds no line, but the controller has
        // already taken its new height.
        if (move.kind == TNcMove::TKind::Line && (move.ex != move.sx || move.ey != move.sy))
            zvBlockAddLine(fCADBlock, move.sx, move.sy, move.ex, move.ey);
        else if (move.kind == TNcMove::TKind::Arc)
            zvBlockAddArc(fCADBlock, move.cx, move.cy, move.radius, move.startAngle, move.sweep);
    }
}
