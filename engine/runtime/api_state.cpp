// The one instance of the engine interface's process-wide state.
#include "engine/runtime/api_state.h"

#include <algorithm>

// Keeps the interface's state in one function-local static, built on the first call, and fills and
// reads its fixed-size text buffers. Both setters copy through CopyCut, so each buffer stays
// terminated.
ApiState& apiState()
{
    static ApiState state;
    return state;
}

namespace {
template <size_t N> void CopyCut(std::array<char16_t, N>& dest, std::u16string_view text)
{
    // One unit is kept for the terminator: 9000 characters put into the 8192-unit buffer leave
    // 8191.
    const size_t n = std::min(text.size(), N - 1);
    std::copy_n(text.begin(), n, dest.begin());
    dest[n] = 0;
}
} // namespace

const char16_t* apiSetResultText(std::u16string_view text)
{
    CopyCut(apiState().apiResultBuffer, text);
    return apiState().apiResultBuffer.data();
}

void apiClearValueRegisters()
{
    ApiState& s = apiState();
    s.apiValueRegisters = ApiValueRegisters{};
    s.apiResultBuffer[0] = 0;
}

std::u16string_view apiResultText()
{
    const auto& buffer = apiState().apiResultBuffer;
    const auto end = std::find(buffer.begin(), buffer.end(), u'\0');
    return {buffer.data(), static_cast<size_t>(end - buffer.begin())};
}

bool apiSetEngineFolder(std::u16string_view folder)
{
    ApiState& s = apiState();
    // The terminator needs a unit too: of 256 units, 255 characters fit and 256 are refused.
    s.engineFolderRefused = folder.size() >= s.apiEngineFolder.size();
    CopyCut(s.apiEngineFolder, s.engineFolderRefused ? std::u16string_view{} : folder);
    return !s.engineFolderRefused;
}
