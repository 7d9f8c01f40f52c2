// The clipboard on Win32: formats registered by name, blocks of movable shared global memory.
#include "engine/window/wnd_clipboard.h"

#include "engine/base/win32/wide_cast.h"

#include <windows.h>

#include <cstring>
#include <string>

namespace {

UINT ClipFormat(std::u16string_view name)
{
    const std::u16string held(name);
    return RegisterClipboardFormatW(yqW(held.c_str()));
}

class WndWin32Clipboard : public WndClipboard {
public:
    bool Open(YqWindowHandle owner) override { return OpenClipboard(static_cast<HWND>(owner)) != FALSE; }
    void Close() override { CloseClipboard(); }
    bool Empty() override { return EmptyClipboard() != FALSE; }

    bool Put(std::u16string_view format, std::span<const uint8_t> bytes) override
    {
        const UINT id = ClipFormat(format);
        if (id == 0 || bytes.empty())
            return false;
        HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE | GMEM_ZEROINIT, bytes.size());
        if (!memory)
            return false;
        void* locked = GlobalLock(memory);
        if (!locked) {
            GlobalFree(memory);
            return false;
        }
        std::memcpy(locked, bytes.data(), bytes.size());
        GlobalUnlock(memory);
        // The clipboard owns the block once it took it.
        if (!SetClipboardData(id, memory)) {
            GlobalFree(memory);
            return false;
        }
        return true;
    }

    bool Has(std::u16string_view format) const override
    {
        const UINT id = ClipFormat(format);
        return id != 0 && IsClipboardFormatAvailable(id);
    }

    std::vector<uint8_t> Get(std::u16string_view format) const override
    {
        const UINT id = ClipFormat(format);
        HANDLE memory = id != 0 ? GetClipboardData(id) : nullptr;
        if (!memory)
            return {};
        const SIZE_T size = GlobalSize(memory);
        const void* locked = GlobalLock(memory);
        if (!locked)
            return {};
        const auto* first = static_cast<const uint8_t*>(locked);
        std::vector<uint8_t> bytes(first, first + size);
        GlobalUnlock(memory);
        return bytes;
    }
};

} // namespace

std::unique_ptr<WndClipboard> wndMakeClipboard()
{
    return std::make_unique<WndWin32Clipboard>();
}
