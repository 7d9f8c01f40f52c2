// Scanner input natively: there is no TWAIN manager, so every scan ends at its first step.
#include "engine/window/wnd_twain.h"

namespace {

class TwainNativePlatform final : public TwainPlatform {
public:
    TwainEntry LoadManager(std::u16string_view) override { return {}; }
    void ReleaseManager() override {}
    void HandOver(YqWindowRef, uintptr_t) override {}
    std::u16string WindowsFolder() override { return {}; }
};

} // namespace

std::shared_ptr<TwainPlatform> twainMakePlatform()
{
    return std::make_shared<TwainNativePlatform>();
}
