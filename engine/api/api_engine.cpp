// The one instance of the engine library's state, and the paths built from its folders.
#include "engine/api/api_engine.h"

#include "engine/api/api_folders.h"
#include "engine/runtime/api_state.h"

#include <algorithm>

// Gives the whole library one shared state object, built on the first call, and joins file names
// to its configuration folder or to the engine folder kept in apiState.
ApiEngineState& apiEngine()
{
    static ApiEngineState state;
    return state;
}

std::u16string apiEngineFolder()
{
    const auto& folder = apiState().apiEngineFolder;
    // The buffer is cut at its first zero character; without one, find returns the end and the
    // full buffer is used.
    return std::u16string(folder.data(), static_cast<size_t>(std::find(folder.begin(), folder.end(), u'\0') - folder.begin()));
}

namespace {
std::u16string EngineJoin(std::u16string_view folder, std::u16string_view fileName)
{
    std::u16string path(folder);
    // An empty folder yields the bare file name, and an existing trailing slash of either kind is
    // not doubled.
    if (!path.empty() && path.back() != u'\\' && path.back() != u'/')
        path += kApiPathSep;
    return path + std::u16string(fileName);
}
} // namespace

std::u16string apiConfigPath(std::u16string_view fileName)
{
    return EngineJoin(apiEngine().configFolder, fileName);
}

std::u16string apiEnginePath(std::u16string_view fileName)
{
    return EngineJoin(apiEngineFolder(), fileName);
}
