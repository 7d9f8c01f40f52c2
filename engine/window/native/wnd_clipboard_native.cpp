// Without Win32 the clipboard is the stand-in's.
#include "engine/window/wnd_clipboard.h"

std::unique_ptr<WndClipboard> wndMakeClipboard()
{
    return std::make_unique<WndStandInClipboard>();
}
