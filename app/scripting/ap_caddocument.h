// The script library "CADDocument": the current-document registration (file name, engine window,
// drawing, block and progress bar of the document the program's tools work on), read and set by
// scripts. Handles cross as 32-bit integers, bit for bit; the progress bar as a handle of the
// script engine's object table ("TProgressBar").
#pragma once

#include "platform/scripter/sclibrary.h"

#include <string_view>

class TatCADDocumentLibrary final : public TatScripterLibrary {
public:
    using TatScripterLibrary::TatScripterLibrary;
    static std::u16string_view LibraryName() { return u"CADDocument"; }
    void Init() override;
};
