// TWAIN_32.DLL, the stand-in manager: DSM_Entry over the process's one manager with the system's
// windows, posted messages and global memory, and the exports the tests script it with.
#include "platform/twain/twain_standin.h"

#include <windows.h>

#include <cstring>

namespace {

using namespace twain_standin;

class Win32Host final : public Host {
public:
    bool IsLiveWindow(void* window) override { return window && IsWindow(static_cast<HWND>(window)); }
    bool PostSourceMessage(void* window) override
    {
        return SourceMessage() != 0 && PostMessageW(static_cast<HWND>(window), SourceMessage(), 0, 0);
    }
    bool IsSourceMessage(const void* message, void* window) override
    {
        const auto* const msg = static_cast<const MSG*>(message);
        return msg && msg->hwnd == static_cast<HWND>(window) && SourceMessage() != 0 &&
               msg->message == SourceMessage();
    }
    uintptr_t MakeImage(std::span<const uint8_t> bytes) override
    {
        if (bytes.empty())
            return 0;
        const HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
        if (!memory)
            return 0;
        void* const at = GlobalLock(memory);
        if (!at) {
            GlobalFree(memory);
            return 0;
        }
        std::memcpy(at, bytes.data(), bytes.size());
        GlobalUnlock(memory);
        return reinterpret_cast<uintptr_t>(memory);
    }

private:
    static UINT SourceMessage()
    {
        static const UINT message = RegisterWindowMessageW(L"ZorvikTwainStandInSource");
        return message;
    }
};

Manager& standIn()
{
    static Win32Host host;
    static Manager manager(host);
    return manager;
}

} // namespace

extern "C" {

uint16_t DSM_Entry(Identity* origin, Identity* destination, uint32_t group, uint16_t type, uint16_t message,
                   void* data)
{
    return standIn().Entry(origin, destination, group, type, message, data);
}

// The test exports: add the source and its steps, read the calls and the state, start again.
int TwainStandInAddSource()
{
    return standIn().AddSource() ? 1 : 0;
}

int TwainStandInAddStep(uint32_t kind, const uint8_t* image, uint32_t size)
{
    return standIn().AddStep(kind, image ? std::span<const uint8_t>(image, size) : std::span<const uint8_t>{}) ? 1 : 0;
}

// Copies the calls' text (see Manager::CallsText), terminated, when it fits; its length.
uint32_t TwainStandInCalls(char* text, uint32_t capacity)
{
    const std::string calls = standIn().CallsText();
    if (text && calls.size() < capacity)
        std::memcpy(text, calls.c_str(), calls.size() + 1);
    return static_cast<uint32_t>(calls.size());
}

uint32_t TwainStandInState()
{
    return standIn().State();
}

void TwainStandInReset()
{
    standIn().Reset();
}

} // extern "C"
