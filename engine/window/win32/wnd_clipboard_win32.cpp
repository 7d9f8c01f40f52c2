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

// A block of shared memory holding the bytes; null when it cannot be made.
HGLOBAL SharedBlock(std::span<const uint8_t> bytes)
{
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE | GMEM_ZEROINIT, bytes.size());
    if (!memory)
        return nullptr;
    void* locked = GlobalLock(memory);
    if (!locked) {
        GlobalFree(memory);
        return nullptr;
    }
    std::memcpy(locked, bytes.data(), bytes.size());
    GlobalUnlock(memory);
    return memory;
}

// The bytes of a clipboard block, bounded by the block's own size; empty when it cannot be locked.
std::vector<uint8_t> BlockBytes(HANDLE memory)
{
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

class WndWin32Clipboard : public WndClipboard {
public:
    bool Open(YqWindowHandle owner) override { return OpenClipboard(static_cast<HWND>(owner)) != FALSE; }
    void Close() override { CloseClipboard(); }

    WndClipPut Replace(YqWindowHandle owner, std::u16string_view format, std::span<const uint8_t> bytes) override
    {
        const UINT id = ClipFormat(format);
        if (id == 0 || bytes.empty())
            return WndClipPut::NotSet;
        // The block is written before the user's clipboard is touched.
        HGLOBAL memory = SharedBlock(bytes);
        if (!memory)
            return WndClipPut::NotSet;
        if (!Open(owner)) {
            GlobalFree(memory);
            return WndClipPut::NotOpened;
        }
        const bool set = EmptyClipboard() && SetClipboardData(id, memory);
        Close();
        // The clipboard owns the block once it took it.
        if (!set)
            GlobalFree(memory);
        return set ? WndClipPut::Set : WndClipPut::NotSet;
    }

    bool Has(std::u16string_view format) const override
    {
        const UINT id = ClipFormat(format);
        return id != 0 && IsClipboardFormatAvailable(id);
    }

    std::vector<uint8_t> Get(std::u16string_view format) const override
    {
        const UINT id = ClipFormat(format);
        return id != 0 ? BlockBytes(GetClipboardData(id)) : std::vector<uint8_t>{};
    }

    bool HasBitmap() const override { return IsClipboardFormatAvailable(CF_DIB) != FALSE; }
    std::vector<uint8_t> GetBitmap() const override { return BlockBytes(GetClipboardData(CF_DIB)); }
    uint32_t Sequence() const override { return static_cast<uint32_t>(GetClipboardSequenceNumber()); }
};

} // namespace

std::unique_ptr<WndClipboard> wndMakeClipboard()
{
    return std::make_unique<WndWin32Clipboard>();
}
