// libFuzzer target of the engine's readers of outside bytes: the settings file, the recent-files
// list, the plug-in enable list and the native drawing preview. The first byte picks the reader;
// what a reader accepts must write and read back unchanged.
#include "engine/api/api_mru.h"
#include "engine/api/api_plugins.h"
#include "engine/api/api_settings.h"
#include "engine/base/yqlist.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const std::span<const uint8_t> bytes(data + 1, size - 1);
    switch (data[0] % 4) {
    case 0: {
        ApiSettings settings;
        apiSettingsRead(bytes, settings);
        const std::string once = apiSettingsWrite(settings);
        ApiSettings again;
        apiSettingsRead({reinterpret_cast<const uint8_t*>(once.data()), once.size()}, again);
        if (apiSettingsWrite(again) != once)
            std::abort();
        break;
    }
    case 1: {
        CMruList list;
        if (list.LoadBytes(bytes)) {
            const std::vector<uint8_t> once = list.SaveBytes();
            CMruList back;
            if (!back.LoadBytes(once) || back.SaveBytes() != once)
                std::abort();
        }
        break;
    }
    case 2: {
        CYqList plugins;
        ZvPlugImport* const plugin = plugins.Append(std::make_unique<ZvPlugImport>(1, CAD_PLUG_IMPDRW, 0));
        plugin->fileName = u"Plugin_A.dll";
        apiPlugReadEnableList(bytes, plugins);
        break;
    }
    default: {
        std::vector<uint8_t> block(ZV_PLUG_PREVIEW_SIZE);
        const int32_t n = apiPlugNativePreview(bytes, block);
        if (n < 0 || static_cast<size_t>(n) > block.size())
            std::abort();
        break;
    }
    }
    return 0;
}
