// The clipboard seam's stand-in and the framed put of the engine's private formats.
#include "engine/window/wnd_clipboard.h"

#include "engine/window/wnd_state.h"

bool WndStandInClipboard::Open(YqWindowHandle /*owner*/)
{
    if (refuseOpen || opened)
        return false;
    opened = true;
    return true;
}

bool WndStandInClipboard::Empty()
{
    if (!opened)
        return false;
    blocks.clear();
    ++empties;
    return true;
}

bool WndStandInClipboard::Put(std::u16string_view format, std::span<const uint8_t> bytes)
{
    if (!opened || format.empty())
        return false;
    blocks[std::u16string(format)].assign(bytes.begin(), bytes.end());
    return true;
}

std::vector<uint8_t> WndStandInClipboard::Get(std::u16string_view format) const
{
    const auto found = blocks.find(std::u16string(format));
    return found == blocks.end() ? std::vector<uint8_t>{} : found->second;
}

WndClipboard& wndClipboard()
{
    auto& clipboard = wndState().clipboard;
    if (!clipboard)
        clipboard = wndMakeClipboard();
    return *clipboard;
}

bool wndClipboardPutFramed(YqWindowHandle owner, std::u16string_view format, const YqClipWriter& write)
{
    const std::vector<uint8_t> block = yqClipFrame(write);
    if (block.empty())
        return false;
    WndClipboard& clipboard = wndClipboard();
    if (!clipboard.Open(owner))
        return false;
    const bool put = clipboard.Empty() && clipboard.Put(format, block);
    clipboard.Close();
    return put;
}
