// Scanner input on Windows: the manager library loaded by full path with its entry point taken by
// ordinal 1, and each image handed to its window as a sent message.
#include "engine/window/wnd_twain.h"

#include "engine/base/win32/wide_cast.h"
#include "engine/base/yqdynlib.h"

#include <windows.h>

#include <array>

namespace {

static_assert(kTwainImageMessage == WM_USER + 1);

using TwainDsmEntry = uint16_t (*)(TwIdentity*, TwIdentity*, uint32_t, uint16_t, uint16_t, void*);
constexpr uint16_t kTwainEntryOrdinal = 1;

class TwainWin32Platform final : public TwainPlatform {
public:
    TwainEntry LoadManager(std::u16string_view path) override
    {
        if (!library.Open(path))
            return {};
        void* const address = library.SymbolAt(kTwainEntryOrdinal);
        if (!address) {
            library.Close();
            return {};
        }
        TwainDsmEntry entry = nullptr;
        static_assert(sizeof(entry) == sizeof(address));
        __builtin_memcpy(&entry, &address, sizeof(entry));
        return entry;
    }
    void ReleaseManager() override { library.Close(); }
    void HandOver(YqWindowRef window, uintptr_t image) override
    {
        const HWND target = reinterpret_cast<HWND>(window);
        // Sent, so that the window has the image before the caller's loop can end with the scan.
        if (target && IsWindow(target))
            SendMessageW(target, kTwainImageMessage, static_cast<WPARAM>(image), 0);
        else if (image)
            GlobalFree(reinterpret_cast<HGLOBAL>(image));
    }
    std::u16string WindowsFolder() override
    {
        // The system's shared Windows folder, not a user's private one.
        std::array<wchar_t, MAX_PATH> folder{};
        const UINT n = GetSystemWindowsDirectoryW(folder.data(), UINT(folder.size()));
        if (n == 0 || n >= folder.size())
            return {};
        return std::u16string(yqU(folder.data()), n);
    }

private:
    CYqDynLib library;
};

} // namespace

std::shared_ptr<TwainPlatform> twainMakePlatform()
{
    return std::make_shared<TwainWin32Platform>();
}
