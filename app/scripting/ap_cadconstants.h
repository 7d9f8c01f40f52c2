// The "CADConstants" library: the engine's numbers under the names scripts use, with the words of
// the scripts, the angle constants and the program's three sentinels. The names and values are
// kept once, as data: the engine's in include/zorvik_numbers.txt (its notation is described at its
// top; the header's block of named numbers is written from it), the program's own in
// cad_constants.txt. The build wraps both files into the library, which reads them once per process.
#pragma once

#include "platform/scripter/sclibrary.h"

#include <string>
#include <string_view>
#include <vector>

struct TapConstant {
    std::u16string name;
    TScValue value;
};

struct TapConstantTable {
    std::vector<TapConstant> constants;  // in the file's order
    std::vector<std::string> errors;     // "line N: what", one per fault found; empty when sound
};

// Reads a table in the notation of include/zorvik_numbers.txt. A family whose member count differs
// from the number it states, a name given twice, an unknown kind or head, an integer outside 32
// bits and a value that does not read are each an error; the rest of the table is still read.
TapConstantTable apReadConstantTable(std::string_view text);

// The library's table, the engine's numbers and then the program's own, read on first use.
const TapConstantTable& apCadConstants();

class TatCADConstantsLibrary final : public TatScripterLibrary {
public:
    using TatScripterLibrary::TatScripterLibrary;
    static std::u16string_view LibraryName() { return u"CADConstants"; }
    void Init() override;
};
