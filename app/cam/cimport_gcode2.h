// The G-code reader of the "Talmo din" dialect: rebuilds a program's tool path as lines, arcs
// and full circles in the first block of a drawing, line by line with a small modal state
// (absolute or incremental, the last move kind, the rapid-travel switch).
#pragma once

#include "app/cam/cam_output.h"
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
    void LoadFromLines(std::vector<std::u16string> ALines) { fInputList = std::move(ALines); }
    // Reads every loaded line into the block. The process-wide decimal separator is the reader's
    // own while it runs and the one it found afterwards, also when a progress call throws.
    void Import();
    // One line, lower-cased, with its number for the report.
    void ProcessCommands(std::u16string_view AStr, int32_t ALineNumber = 0);

    // The value of coordinate 1 x, 2 y, 3 i, 4 j in a lower-cased line, or kNoValue: the text
    // behind the letter's first occurrence up to the next blank, read with "." when the line
    // holds one, else ",". A letter without a readable number marks the line for the report.
    double GetValue(std::u16string_view AStr, uint16_t ACoord);

    bool RapidMoveIsModal = false;
    bool ArcCenterAbsolut = false;

    // The lines that held a word without a readable number or a move that could not be drawn, and
    // the lines left out for a character outside the valid set that held a coordinate.
    const std::vector<TNcLineReport>& Report() const { return fReport; }
    double LastX() const { return fLastX; }
    double LastY() const { return fLastY; }
    bool RelativeProgram() const { return fRelativeProgram; }
    bool RapidMoveIsON() const { return fRapidMoveIsON; }
    TCNCCommand LastCommand() const { return fLastCommand; }

    static constexpr double kNoValue = -1e-13;
    static constexpr char16_t kDecSeparator = u',';

private:
    enum class TMoveKind : uint8_t { Linear, ClockWise, CounterClockWise };
    struct TTarget {
        bool given = false;
        double x = 0, y = 0;
    };

    bool StrContainInvalidChar(std::u16string_view AStr) const;
    TTarget ReadTarget(std::u16string_view AStr);
    bool IsMoveLine(std::u16string_view AStr, TMoveKind AKind) const;
    bool ProgressLinearMove(std::u16string_view AStr);
    bool ProgressRapidMove(std::u16string_view AStr);
    bool ProgressCircularMove(std::u16string_view AStr, bool AClockWise);
    void MarkLine();

    ZVHANDLE hzvBlock = 0;
    TProgress fProgress;
    std::vector<std::u16string> fInputList;
    bool fRelativeProgram = true;
    bool fRapidMoveIsON = false;
    double fLastX = 0, fLastY = 0;
    TCNCCommand fLastCommand = ccNone;
    std::vector<TNcLineReport> fReport;
    int32_t fLineNumber = 0;
    std::u16string_view fLineText;
    bool fLineMarked = false;
};

// The words of a lower-cased NC line: a letter (or "%") and the number text behind it.
struct TNcWord {
    char16_t letter = 0;
    std::u16string_view number;
};
std::vector<TNcWord> camNcWords(std::u16string_view AStr);
