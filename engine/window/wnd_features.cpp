// The process-wide Gerber bitmap file a window's Gerber viewer starts with.
#include "engine/window/wnd_features.h"

#include "engine/base/yqpath.h"
#include "engine/runtime/api_state.h"
#include "engine/window/wnd_state.h"

#include <string>

std::u16string wndGerberBmpFile()
{
    std::u16string file = wndState().gerberBmpFile;
    if (file.empty()) {
        const auto& folder = apiState().apiEngineFolder;
        file.assign(folder.data());
        // The separator is added only where the folder lacks one; an empty folder leaves the bare
        // file name.
        if (!file.empty() && !yqIsPathSeparator(file.back()))
            file += u'\\';
        file += kGerberBmpFileDefault;
    }
    // Leaves one unit of kGerberFileUnits for the terminating zero: 256 units hold 255 characters.
    if (file.size() > kGerberFileUnits - 1)
        file.resize(kGerberFileUnits - 1);
    return file;
}
