// The script library "CommonUtils": the program's common utilities (text, number and angle
// helpers, file names, the program's own names, the open and save dialogs), one script function
// per routine of the same name, declared from one table. The two swap functions write their
// results back into the script's variables.
#pragma once

#include "platform/scripter/sclibrary.h"

#include <string_view>

class TatCommonUtilsLibrary final : public TatScripterLibrary {
public:
    using TatScripterLibrary::TatScripterLibrary;
    static std::u16string_view LibraryName() { return u"CommonUtils"; }
    void Init() override;
};
