// Units of a script: the dialects, the source of a unit as a loader hands it over, and the
// linking of a program with the units its `uses` clauses name into one tree.
#pragma once

#include "platform/scripter/scast.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

enum class TScDialect : uint8_t { Pascal, Basic };

struct TScUnitSource {
    std::u16string fileName;  // shown beside line and column in errors
    std::u16string text;
    TScDialect dialect = TScDialect::Pascal;
};

// Finds the units that a script names in `uses` and that are not libraries.
class TScUnitLoader {
public:
    virtual ~TScUnitLoader() = default;
    // False when there is no unit of that name; throws TScError for a name it refuses.
    virtual bool LoadUnit(std::u16string_view name, TScUnitSource& unit) = 0;
};

// The lines of one unit in the numbering that all units of a program share.
struct TScUnitLines {
    int base = 0;  // the unit's line 1 is base + 1
    std::u16string name;
    std::u16string fileName;
    TScDialect dialect = TScDialect::Pascal;
};

// The unit that holds a shared line number and the line within it; null before any unit.
const TScUnitLines* ScUnitOfLine(const std::vector<TScUnitLines>& units, int line);

// Parses the main source and every unit it needs (units before the units that use them) and
// joins them into one program whose `uses` names only libraries. `units` receives each unit's
// lines as soon as it is read, so that an error in it can be told by its unit. A name that is a
// registered library is a library, whatever the loader has.
std::unique_ptr<TScProgram> ScLinkProgram(const TScUnitSource& main, TScUnitLoader* loader,
                                          std::vector<TScUnitLines>& units);

// One expression in a dialect (a debugger's watch).
TScExprPtr ScParseExpressionIn(TScDialect dialect, std::u16string_view text);
