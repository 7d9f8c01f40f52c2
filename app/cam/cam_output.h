// The NC output list of the current job: the numbered lines a machine script prints, the
// numbering settings, the characters valid in NC text, the CAM layers and the travel direction of
// a figure with its layer as the fallback. One state object holds the process-wide values.
#pragma once

#include "app/cam/cad_figures.h"
#include "app/shell/ks_barrier.h"

#include <bitset>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

enum TPgmType : uint8_t { ptAbsolute, ptIncremental };
enum TKerfType : uint8_t { ktNone, ktInsRight, ktInsLeft, ktOutsRight, ktOutsLeft };
enum TCNCCommand : uint8_t {
    ccNone, ccPgmStart, ccPgmStop, ccPgmEnd, ccRapidMoveON, ccRapidMoveOFF, ccToolDown, ccToolUp,
    ccKerfInsideRight, ccKerfInsideLeft, ccKerfOutsideRight, ccKerfOutsideLeft, ccKerfOFF,
    ccIncrementalPgmON, ccAbsolutePgmON, ccLinearMove, ccCircularMoveCW, ccCircularMoveCCW,
    ccCommentON, ccCommentOFF, ccDelay, ccLoop
};
enum TGeometryType : uint8_t { gtLine, gtArc, gtRapidMove };
enum TCommandType : uint8_t { ctWithParam, ctWithoutParam };
enum TRecType : uint8_t { rtCommand, rtGeometry, rtComment, rtUnknow };

// An NC line holds at most this many single-byte characters (the file format's limit).
inline constexpr size_t kCamLineMax = 255;

// One output line. Only CAMLine and Description are filled; the other fields are kept for the
// scripts that name them.
struct TDataRec {
    std::string CAMLine; // system code page, at most kCamLineMax bytes, line number included
    int32_t CAMLineIDX = 0;
    std::u16string Description;
    TRecType RecType = rtCommand;
    std::string Command;
    TCommandType CommandType = ctWithParam;
    std::string param;
    std::string eMessage;
    TGeometryType GeometryType = gtLine;
    double sx = 0, sy = 0, cx = 0, cy = 0, ex = 0, ey = 0, sAng = 0, eAng = 0, Radius = 0;
    ZVHANDLE hEntity = 0;
    TEntDirection direction = edNone;
};

using TCNCDataList = std::vector<TDataRec>;

// The process-wide state of the CAM unit.
struct TCamState {
    TCamState();
    // The list in use: the state's own, or one a script handed over.
    TCNCDataList* CNCDataList;
    TCNCDataList ownList;
    bool fPrintLineNumber = false;
    int32_t fLineNumStart = 0;
    int32_t fLineNumStep = 0;
    std::u16string fLineNumPrefix;
    int32_t fCurrLineCount = 0;
    std::bitset<256> ValidCharSet;
    // What went wrong in this job (a cut line, a file not written); empty when nothing did.
    std::u16string ErrorText;
};
TCamState& camState();
// Back to the values at program start (the list emptied).
void camResetState();

// An error that fails the job's output, with its text for the user.
class ECamError : public EKsError {
public:
    explicit ECamError(std::u16string text) : EKsError(std::move(text), "CAM output error") {}
};

// A line number past the 32-bit range raises ECamError; the list keeps the lines before it.
void CAM_PrintLine(std::u16string_view Val1, std::u16string_view Val2);
std::u16string CAM_FormatOutput(std::u16string_view AStr);
std::u16string CAM_GetNewLineNum();
int32_t CAM_RecordCount();
void CAM_SaveToStrings(std::vector<std::u16string>& AStrings);
// Writes every line with CR LF in the system code page, no byte-order mark; an empty list leaves
// the file alone (true). False, with the reason in the error text, when the file cannot be written.
bool CAM_SaveToFile(std::u16string_view AFileName);
// The same, also for an empty list (an empty file).
bool CAM_WriteListFile(std::u16string_view AFileName);
// Empties the list and the job's error text.
void ClearCNCDataList();

// The CAM layers, their kerf sides and the directions they give.
struct KsCamLayer {
    std::u16string_view name;
    TKerfType kerf;
    TEntDirection direction;
};
inline constexpr KsCamLayer kKsCamLayers[] = {
    {u"KerfOFF", ktNone, edNone},
    {u"Innercontour-Clockwise", ktInsRight, edCW},
    {u"Innercontour-Counterclockwise", ktInsLeft, edCCW},
    {u"Outercontour-Clockwise", ktOutsRight, edCW},
    {u"Outercontour-Counterclockwise", ktOutsLeft, edCCW},
};
// Layer names offered to scripts only.
inline constexpr std::u16string_view kKsCamLayerMove = u"Move";
inline constexpr std::u16string_view kKsCamLayerRapidMove = u"RapidMove";

void CAM_AddCamLayers(ZVHANDLE ADocument);
// The CAM layer the entity lies on (names compared exactly), or null.
const KsCamLayer* CAM_FindCamLayer(ZVHANDLE AhEntity);
// The entity's own direction, else its CAM layer's (names compared exactly).
TEntDirection CAM_GetFigureDirection(ZVHANDLE AhEntity);
