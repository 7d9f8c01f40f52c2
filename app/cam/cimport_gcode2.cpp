/*
 * Rebuilds a tool path from NC text: each line is split into words, the rapid-travel words are
 * noted, and the controller's step turns the rest into a move that is drawn as a line, an arc or a
 * circle. A load call replaces the list of lines, and Import feeds it in order to ProcessCommands,
 * which can also be called with single lines. The problems of a line gather in one text that goes
 * to the report at its end. Position, modes and the rapid state carry over from line to line, and
 * neither loading nor Import resets them.
 */
#include "app/cam/cimport_gcode2.h"

#include "app/shell/ks_engine_ids.h"

TImportGCode2::TImportGCode2(ZVHANDLE AhzvDrw, TProgress AProgress)
    : hzvBlock(zvDrwGetFirstObject(AhzvDrw, CAD_OBJ_BLOCK)), fProgress(std::move(AProgress))
{
    fController.Absolute = false;
    fController.AbsoluteCentresOnlyInG90 = true;
}

void TImportGCode2::LoadFromFile(std::u16string_view AFile)
{
    fInputList = camReadNcLines(AFile);
}

void TImportGCode2::LoadFromBytes(std::string_view ABytes)
{
    fInputList = camNcLinesFromBytes(ABytes);
}

void TImportGCode2::Import()
{
    const auto maximum = static_cast<int32_t>(fInputList.size()) - 1;
    if (fProgress)
        fProgress(0, maximum);
    for (size_t i = 0; i < fInputList.size(); ++i) {
        ProcessCommands(fInputList[i], static_cast<int32_t>(i) + 1);
        if (fProgress)
            fProgress(static_cast<int32_t>(i) + 1, maximum);
    }
    if (fProgress)
        fProgress(0, maximum);
}

double TImportGCode2::GetValue(std::u16string_view AStr, uint16_t ACoord)
{
    static constexpr char16_t kLetters[] = {u'X', u'Y', u'I', u'J'};
    // The check keeps the index ACoord - 1 within the four letters: 3 reads I, while 0 or 5
    // returns kNoValue before the line is parsed.
    if (ACoord < 1 || ACoord > 4)
        return kNoValue;
    TNcBlock block;
    camNcReadBlock(AStr, 0, block);
    return block.Has(kLetters[ACoord - 1]) ? block.Value(kLetters[ACoord - 1]) : kNoValue;
}

void TImportGCode2::ProcessCommands(std::u16string_view AStr, int32_t ALineNumber)
{
    // ArcCenterAbsolut is a public field set after construction, so it is read at the first line;
    // changing it later has no effect on this object.
    if (!fStarted) {
        fController.ArcType = ArcCenterAbsolut ? atAbsoluteArcCenter : atRelativeToStart;
        fStarted = true;
    }
    camNcReadBlock(AStr, 0, fBlock);
    std::u16string problem = fBlock.problem;
    bool lostMove = fBlock.geometryLost;
    // The dialect's rapid-travel words; G6 is its own.
    const bool rapidOn = fBlock.HasM(5);
    // G numbers are looked up times ten, so 10 is G1 and 60 is G6, while M numbers are plain. M05
    // wins over all of these words in the same line, as rapidOn is tested first.
    const bool rapidOff = fBlock.HasM(6) || fBlock.HasG(60) || fBlock.HasG(10) || fBlock.HasG(20) || fBlock.HasG(30);
    fBlock.RemoveG(60);
    if (rapidOn)
        fRapidMoveIsON = true;
    else if (rapidOff)
        fRapidMoveIsON = false;
    fModeGiven |= fBlock.HasG(900) || fBlock.HasG(910);
    const TNcMove move = fController.Step(fBlock, problem, lostMove);
    if (!fModeGiven && !fIncrementalStartTold && move.kind != TNcMove::TKind::None) {
        // A program written for a controller that starts absolute reads wrong here: say so.
        camNcAddProblem(problem, u"no G90 or G91 before this move: read incremental, as Talmo programs start");
        fIncrementalStartTold = true;
    }
    // The last assignment wins: a line with G91, M05 and a straight move passes through two other
    // values and ends as ccLinearMove.
    if (fBlock.HasG(910))
        fLastCommand = ccIncrementalPgmON;
    else if (fBlock.HasG(900))
        fLastCommand = ccAbsolutePgmON;
    if (rapidOn)
        fLastCommand = ccRapidMoveON;
    else if (rapidOff && move.kind == TNcMove::TKind::None)
        fLastCommand = ccRapidMoveOFF;
    switch (move.kind) {
    case TNcMove::TKind::None:
        break;
    case TNcMove::TKind::Rapid:
        fLastCommand = ccRapidMoveON;
        break;
    case TNcMove::TKind::Line:
        fLastCommand = ccLinearMove;
        // A move that changes neither x nor y has no length in the drawing, so it adds no entity
        // and no report, even in rapid travel.
        if (move.ex == move.sx && move.ey == move.sy)
            break;
        if (RapidMoveIsModal || !fRapidMoveIsON) {
            zvBlockAddLine(hzvBlock, move.sx, move.sy, move.ex, move.ey);
        } else {
            camNcAddProblem(problem, u"a straight move during rapid travel (M05): not drawn");
            lostMove = true;
        }
        break;
    case TNcMove::TKind::Arc:
        fLastCommand = move.clockwise ? ccCircularMoveCW : ccCircularMoveCCW;
        if (move.fullTurn) {
            const ZVHANDLE circle = zvBlockAddCircle(hzvBlock, move.cx, move.cy, move.radius, 0);
            zvPropPutFloat(circle, CAD_PROP_CIRCLE_ANG0, move.startAngle);
            zvPropPutBool(circle, CAD_PROP_CIRCLE_DIRCW, move.clockwise ? 1 : 0);
        } else {
            const ZVHANDLE arc = zvBlockAddArc(hzvBlock, move.cx, move.cy, move.radius, move.startAngle, move.sweep);
            zvPropPutBool(arc, CAD_PROP_ARC_CCW, move.clockwise ? 0 : 1);
        }
        break;
    }
    if (!problem.empty())
        fReport.Add(ALineNumber, AStr, std::move(problem), lostMove);
}
