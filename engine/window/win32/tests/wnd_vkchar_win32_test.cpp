// The characters of virtual keys against the system's own translation with the US keyboard
// layout, for every key that gives one, with Shift and Caps Lock.
#include "engine/window/wnd_cmd.h"

#include <gtest/gtest.h>

#include <windows.h>

namespace {

// The system's character for the key, 0 when it gives none or more than one.
char16_t VkCharWin32(HKL layout, UINT key, bool shift, bool capsLock)
{
    BYTE state[256] = {};
    if (shift)
        state[VK_SHIFT] = state[VK_LSHIFT] = 0x80;
    if (capsLock)
        state[VK_CAPITAL] = 0x01;
    state[VK_NUMLOCK] = 0x01;
    wchar_t buffer[8] = {};
    const UINT scan = MapVirtualKeyExW(key, MAPVK_VK_TO_VSC, layout);
    const int count = ToUnicodeEx(key, scan, state, buffer, 8, 0, layout);
    // A dead key stays pending in the layout's state: a second call clears it.
    if (count < 0)
        ToUnicodeEx(key, scan, state, buffer, 8, 0, layout);
    return count == 1 ? static_cast<char16_t>(buffer[0]) : 0;
}

} // namespace

TEST(WndVkToCharWin32, EveryCharacterIsTheOneTheUsLayoutGives)
{
    HKL layout = LoadKeyboardLayoutW(L"00000409", KLF_NOTELLSHELL);
    if (!layout)
        GTEST_SKIP() << "no US keyboard layout";
    for (UINT key = 1; key < 256; ++key) {
        for (int combo = 0; combo < 4; ++combo) {
            const bool shift = (combo & 1) != 0;
            const bool caps = (combo & 2) != 0;
            const char16_t ours = wndVkToChar(key, shift, caps);
            // The keypad's digits and point keep their character with Shift, where the layout
            // gives none.
            const bool padWithShift = shift && ((key >= VK_NUMPAD0 && key <= VK_NUMPAD9) || key == VK_DECIMAL);
            if (ours == 0 || padWithShift)
                continue;
            SCOPED_TRACE(testing::Message() << "key " << key << " shift " << shift << " caps " << caps);
            EXPECT_EQ(static_cast<int>(ours), static_cast<int>(VkCharWin32(layout, key, shift, caps)));
        }
    }
}
