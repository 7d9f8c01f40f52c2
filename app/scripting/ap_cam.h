// The script library "CAM": the NC output list, its numbering settings, the figure direction,
// the CAM layers and the constants a machine output script builds its lines with.
#pragma once

#include "platform/scripter/sclibrary.h"

#include <string_view>

class TatCAMLibrary : public TatScripterLibrary {
public:
    using TatScripterLibrary::TatScripterLibrary;
    static std::u16string_view LibraryName() { return u"CAM"; }
    void Init() override;
};

// The output list as scripts hold it: a handle of the script engine's object table ("TList").
// Only such handles are taken back by the CNCDataList property.
int32_t apCamListHandle();
