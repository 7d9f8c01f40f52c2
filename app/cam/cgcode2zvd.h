// The NC reader with move table: reads ISO-style NC programs (DIN files) in two passes. PreCalc
// scans every line, keeps the modal state and writes one row per line into the reader's move
// table; Import walks the table and adds a line per straight feed move and an arc per circular
// move to a block. Numbers and the values made of them are held in single precision.
#pragma once

#include "app/cam/cad_figures.h"
#include "app/cam/cam_output.h"
#include "app/cam/nc_program_text.h"
#include "include/zorvik.h"

#include <array>
#include <cstdint>
#include <optional>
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
    TGCode2Zvd(std::vector<std::u16string> ANCText, ZVHANDLE ACADBlock);

    // Builds the move table from NCText.
    void PreCalc();
    // Installs DecSeparator (the point when none is set) as the process-wide decimal separator,
    // runs PreCalc and adds the entities; the separator it found is back afterwards, also after a
    // failure.
    void Import();

    // The number behind the letter at AStartPoz, read with the installed separator; AStartPoz
    // is left on the last character taken. Empty when no readable number stands there.
    static std::optional<float> NumFromStr(std::u16string_view ALine, size_t& AStartPoz);
    // Direction of the point seen from the centre, in [0, 2 pi).
    static float AngleXY(float Xt, float Yt, float Xcentr, float Ycentr);

    char16_t DecSeparator = 0;
    TArcType ArcType = atRelativeToStart;
    TPgmType PgmType = ptAbsolute;
    double RapidFeed = 0;
    std::u16string NCFileName;
    std::vector<std::u16string> NCText;

    const std::vector<TNcMoveRow>& MoveTable() const { return fMoveTable; }
    // The lines with a word without a readable number or a move that cannot be drawn as written.
    const std::vector<TNcLineReport>& Report() const { return fReport; }

    static constexpr double kNoValue = -1e-19;

private:
    void MarkLine(size_t ALine);

    ZVHANDLE fCADBlock = 0;
    std::vector<TNcMoveRow> fMoveTable;
    std::vector<TNcLineReport> fReport;
};
