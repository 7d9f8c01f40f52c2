// The G-code reader of the "Talmo din" dialect: rebuilds a program's tool path as lines, arcs
// and full circles in the first block of a drawing, line by line as a controller reads it. The
// dialect's own: a program starts incremental (the report says so at the first move made before
// any G90 or G91), arc centres may be absolute in absolute programs,
// a number may be written with a comma, and M05 starts rapid travel (straight moves not drawn
// until G1, G2, G3, G6 or M06) unless rapid moves are modal.
#pragma once

#include "app/cam/cam_output.h"
#include "app/cam/nc_controller.h"
#include "app/cam/nc_program_text.h"
#include "include/zorvik.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class TImportGCode2 {
public:
    // Called with the position and the largest position while the lines are read.
    using TProgress = std::function<void(int32_t position, int32_t maximum)>;

    TImportGCode2(ZVHANDLE AhzvDrw, TProgress AProgress = {});

    // Throws ECamError when the file cannot be read; the lines loaded before stay.
    void LoadFromFile(std::u16string_view AFile);
    void LoadFromBytes(std::string_view ABytes);
    void LoadFromLines(const std::vector<std::u16string>& ALines) { fInputList = TNcProgram(ALines); }
    void LoadFromProgram(TNcProgram AProgram) { fInputList = std::move(AProgram); }
    // Reads every loaded line into the block.
    void Import();
    // One line with its number for the report.
    void ProcessCommands(std::u16string_view AStr, int32_t ALineNumber = 0);

    // The value of coordinate 1 x, 2 y, 3 i, 4 j in a line, or kNoValue when it holds none that
    // reads, with "." as the separator when the line holds one, else ",".
    static double GetValue(std::u16string_view AStr, uint16_t ACoord);

    bool RapidMoveIsModal = false;
    bool ArcCenterAbsolut = false;

    // The lines the reader did not read or draw as written, with the reason.
    const TNcReport& Report() const { return fReport; }
    double LastX() const { return fController.X; }
    double LastY() const { return fController.Y; }
    bool RelativeProgram() const { return !fController.Absolute; }
    bool RapidMoveIsON() const { return fRapidMoveIsON; }
    TCNCCommand LastCommand() const { return fLastCommand; }

    static constexpr double kNoValue = -1e-13;

private:
    ZVHANDLE hzvBlock = 0;
    TProgress fProgress;
    TNcProgram fInputList;
    TNcController fController;
    TNcBlock fBlock;
    bool fStarted = false;
    bool fRapidMoveIsON = false;
    bool fModeGiven = false;           // the program said G90 or G91
    bool fIncrementalStartTold = false; // the report says the first move was read incremental
    TCNCCommand fLastCommand = ccNone;
    TNcReport fReport;
};
