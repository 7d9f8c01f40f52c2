// Process-wide state of the script engine: the registered library classes, the object table,
// the decimal separator of every number-text conversion and the message seam.
#pragma once

#include "platform/scripter/sclibrary.h"
#include "platform/scripter/scobjects.h"

#include <string_view>
#include <vector>

// Message boxes of scripts go through this seam; tests fill it, the program sets the Win32 one.
class TScMessageSeam {
public:
    virtual ~TScMessageSeam() = default;
    virtual void ShowMessage(std::u16string_view text) = 0;
};

struct ScripterState {
    std::vector<TatLibraryClass> libraries;  // in registration order
    TScObjectTable objects;
    char16_t decimalSeparator = u'.';
    TScMessageSeam* messages = nullptr;  // not owned; null drops messages
};

ScripterState& scripterState();

char16_t ScDecimalSeparator();
void ScSetDecimalSeparator(char16_t separator);
void ScSetMessageSeam(TScMessageSeam* seam);
