// The script library "MacroManager": the macros' look-ups and the drawing into the macro
// manager's preview, one script function per routine of the same name (app/cam/macro_manager.h).
#pragma once

#include "platform/scripter/sclibrary.h"

#include <string_view>

class TatMacroManagerLibrary : public TatScripterLibrary {
public:
    using TatScripterLibrary::TatScripterLibrary;
    static std::u16string_view LibraryName() { return u"MacroManager"; }
    void Init() override;
};
