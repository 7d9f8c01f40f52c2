// The script library "CADTypes": the values of the direction type that the figure-direction
// functions return.
#pragma once

#include "platform/scripter/sclibrary.h"

#include <string_view>

class TatCADTypesLibrary final : public TatScripterLibrary {
public:
    using TatScripterLibrary::TatScripterLibrary;
    static std::u16string_view LibraryName() { return u"CADTypes"; }
    void Init() override;
};
