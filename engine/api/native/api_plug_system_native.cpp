// Natively the engine loads no plug-ins: the system finds none.
#include "engine/api/api_plug_platform.h"

namespace {

class NativePlugSystem final : public ApiPlugSystem {
public:
    std::vector<ApiPlugFile> ListLibraries(std::u16string_view) override { return {}; }
    std::optional<ApiPlugResources> ReadResources(std::u16string_view) override { return std::nullopt; }
    std::unique_ptr<ApiPlugLibrary> Load(std::u16string_view) override { return nullptr; }
};

} // namespace

ApiPlugSystem& apiPlugSystem()
{
    static NativePlugSystem system;
    return system;
}
