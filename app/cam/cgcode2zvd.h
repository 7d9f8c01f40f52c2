// The NC reader with move table: reads ISO-style NC programs (DIN files) as a controller reads
// them, line by line. PreCalc writes one row per line into the reader's move table; Import adds a
// line per straight feed move and an arc per circular move to a block as it reads, holding no more
// than the program. Words it does not draw and moves it cannot draw go to the report.
#pragma once

#include "app/cam/cad_figures.h"
#include "app/cam/cam_output.h"
#include "app/cam/nc_controller.h"
#include "app/cam/nc_program_text.h"
#include "include/zorvik.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The columns of a move table row.
enum TNcMoveColumn : uint8_t {
    ncMotion = 0,   // the modal G value 0, 1, 2 or 3 after the line
    ncPlane = 1,    // 17, 18 or 19
    ncDrawn = 2,    // what Import draws for the row: ncDrawNothing, ncDrawLine or ncDrawArc
    ncLength = 3,   // length of a G0 or G1 move
    ncX = 4, ncY = 5, ncZ = 6,
    ncRadius = 12,
    ncCentreX = 13, ncCentreY = 14, ncCentreZ = 15,
    ncStartAngle = 16, ncEndAngle = 17,
    ncFeed = 21,
    ncRunTime = 22, // the sum of length / F over the straight feed moves so far
    ncTool = 23,
    ncTextEnd = 24, // text position of the end of the line
};
inline constexpr double ncDrawNothing = 0, ncDrawLine = 1, ncDrawArc = 2;

using TNcMoveRow = std::array<double, 25>;

class TGCode2Zvd {
public:
    // Loads the file at once; throws ECamError when it cannot be read.
    TGCode2Zvd(std::u16string_view ANCFileName, ZVHANDLE ACADBlock);
    // A program already in memory.
    TGCode2Zvd(TNcProgram ANCText, ZVHANDLE ACADBlock);

    // Builds the move table from NCText.
    void PreCalc();
    // Reads NCText with DecSeparator (the point when none is set) and adds the entities.
    void Import();

    char16_t DecSeparator = 0;
    TArcType ArcType = atRelativeToStart;
    TPgmType PgmType = ptAbsolute;
    double RapidFeed = 0;
    std::u16string NCFileName;
    TNcProgram NCText;

    const std::vector<TNcMoveRow>& MoveTable() const { return fMoveTable; }
    // The lines not read or drawn as written, with their reasons.
    const TNcReport& Report() const { return fReport; }

    static constexpr double kNoValue = -1e-19;

private:
    struct TReading;
    // Reads line ARow: the move it makes, its row of the table when ACells is given.
    TNcMove ReadLine(size_t ARow, TReading& AReading, TNcMoveRow* ACells);

    ZVHANDLE fCADBlock = 0;
    std::vector<TNcMoveRow> fMoveTable;
    TNcReport fReport;
};
