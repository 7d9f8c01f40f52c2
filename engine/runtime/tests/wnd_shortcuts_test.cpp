// The window's keyboard table: entries replaced by key and modifiers, a fixed capacity, Ctrl
// letters in either case.
#include "engine/runtime/wnd_shortcuts.h"

#include <gtest/gtest.h>

namespace {

// The table belongs to the process, so entries left by one test would change what the next finds
// and how much room it has.
struct WndShortcuts : ::testing::Test {
    void SetUp() override { wndShortcutClear(); }
    void TearDown() override { wndShortcutClear(); }
};

} // namespace

TEST_F(WndShortcuts, AKeyHasOneEntryPerModifierAndASecondSetReplacesIt)
{
    ASSERT_TRUE(wndShortcutSet(0x2D, true, 303));
    ASSERT_TRUE(wndShortcutSet(0x2D, false, 500));
    ASSERT_TRUE(wndShortcutSetCtrl('v', 303));
    // Same key and Shift as the first set, so 303 gives way to 304, while the entry without Shift
    // keeps 500.
    ASSERT_TRUE(wndShortcutSet(0x2D, true, 304));
    EXPECT_EQ(wndShortcutFind(0x2D, false, true)->command, 304);
    EXPECT_EQ(wndShortcutFind(0x2D, false, false)->command, 500);
    EXPECT_EQ(wndShortcutFind('V', true, false)->command, 303) << "a lower-case letter is its key";
    EXPECT_EQ(wndShortcutFind('V', false, false), nullptr);
    // Both modifiers must match exactly: Ctrl+V does not answer for Ctrl+Shift+V.
    EXPECT_EQ(wndShortcutFind('V', true, true), nullptr);
}

TEST_F(WndShortcuts, AFullTableRefusesNewKeysButStillReplaces)
{
    // Distinct keys from 0x1000 up, each taking an entry of its own until the table is full.
    for (int32_t key = 0; key < static_cast<int32_t>(kWndShortcutMax); ++key)
        ASSERT_TRUE(wndShortcutSet(0x1000 + key, false, key));
    EXPECT_FALSE(wndShortcutSet(0x2000, false, 1));
    EXPECT_FALSE(wndShortcutSetCtrl('Q', 1));
    EXPECT_EQ(wndShortcutFind(0x2000, false, false), nullptr);
    // 0x1000 already has an entry, so the set overwrites its command and needs no room.
    EXPECT_TRUE(wndShortcutSet(0x1000, false, 77));
    EXPECT_EQ(wndShortcutFind(0x1000, false, false)->command, 77);
}
