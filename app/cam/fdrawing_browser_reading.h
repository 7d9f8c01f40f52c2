// How the drawing browser reads an NC program: as the machine that wrote it says, when one of the
// machines database's machines writes such files to the program's folder; otherwise as the
// program itself shows (its dialect by its marks, its arc centres by which reading puts every
// arc's end on its circle, G90/G91, the decimal separator of its numbers). A program that shows no
// dialect, or no G90/G91, reads as a controller reads G-code (absolute) unless the user set the box.
#pragma once

#include "app/cam/cad_figures.h"
#include "app/cam/nc_program_text.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// What the "GCode Program" group and the "Talmo din" box hold.
struct TDbReaderSettings {
    int32_t arcType = atAbsoluteArcCenter;
    std::u16string decimalSeparator = u".";
    bool incremental = false;
    bool talmoDin = true;
    // The arc type was picked by the user, not preset or shown after a reading: among readings
    // the program leaves equal (full circles only) it stays.
    bool arcTypeChosen = false;
    // The "Talmo din" and "IncrementalPgm" boxes were set by the user: for a program that shows no
    // dialect, or says neither G90 nor G91, they stay; otherwise such a program is read as a
    // controller reads G-code, starting absolute.
    bool talmoDinChosen = false;
    bool incrementalChosen = false;
    bool operator==(const TDbReaderSettings&) const = default;
};

// A machine's output settings that say how its programs read.
struct TDbMachineOutput {
    std::u16string name;
    std::u16string folder;     // InitialDir
    std::u16string fileFilter; // "description|*.nc;*.din|..."
    std::u16string decimalSeparator;
    bool incremental = false;
    bool centresAbsolute = false;
};

// The machines of the database (none before the postprocessor is made).
std::vector<TDbMachineOutput> dbMachineOutputs();

// The machine that writes files like this one: its output folder holds the file and a pattern of
// its file filter matches the file's name, both ignoring case; the preferred machine (the one
// chosen in the browser) among several. Null when none does.
const TDbMachineOutput* dbWritingMachine(std::span<const TDbMachineOutput> machines, std::u16string_view fileName,
                                         std::u16string_view preferred = {});

// The reading chosen for a program, whether its arc centres were settled (by the machine or the
// program) and, for the user, which reading it is and why.
struct TDbReading {
    TDbReaderSettings settings;
    bool arcTypeSettled = false;
    std::u16string source;
};

// The reading of the program: the writing machine's when there is one (the dialect still by the
// program's marks), else what the program shows; what it does not show is the standard reading
// (word-address G-code, absolute) unless the user chose otherwise, the rest as the settings were.
TDbReading dbChooseReading(const TNcProgram& lines, const TDbMachineOutput* machine,
                           const TDbReaderSettings& asSet);
