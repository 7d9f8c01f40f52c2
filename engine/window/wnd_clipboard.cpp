// The clipboard seam's stand-in and the framed put of the engine's private formats.
#include "engine/window/wnd_clipboard.h"

#include "engine/window/wnd_state.h"

bool WndStandInClipboard::Open(YqWindowHandle /*owner*/)
{
    // Opening does not nest: a second Open before Close fails, and so does a Replace while the
    // clipboard is open.
    if (refuseOpen || opened)
        return false;
    opened = true;
    return true;
}

WndClipPut WndStandInClipboard::Replace(YqWindowHandle owner, std::u16string_view format,
                                        std::span<const uint8_t> bytes)
{
    if (!Open(owner))
        return WndClipPut::NotOpened;
    // The old content goes before the new bytes are checked, so NotSet leaves the clipboard empty
    // and the sequence number advanced.
    blocks.clear();
    bitmap.reset();
    ++empties;
    Changed();
    const bool set = !refuseSet && !format.empty() && !bytes.empty();
    if (set)
        blocks[std::u16string(format)].assign(bytes.begin(), bytes.end());
    Close();
    return set ? WndClipPut::Set : WndClipPut::NotSet;
}

std::vector<uint8_t> WndStandInClipboard::Get(std::u16string_view format) const
{
    const auto found = blocks.find(std::u16string(format));
    // A missing format and a block present but empty both give an empty vector; Has tells them
    // apart.
    return found == blocks.end() ? std::vector<uint8_t>{} : found->second;
}

WndClipboard& wndClipboard()
{
    // The reference is to the slot in the window state itself, so the clipboard made below stays
    // there for later calls.
    auto& clipboard = wndState().clipboard;
    if (!clipboard)
        clipboard = wndMakeClipboard();
    return *clipboard;
}

WndClipPut wndClipboardPutFramed(YqWindowHandle owner, std::u16string_view format, const YqClipWriter& write)
{
    const std::vector<uint8_t> block = yqClipFrame(write);
    if (block.empty())
        return WndClipPut::NotSet;
    return wndClipboard().Replace(owner, format, block);
}
