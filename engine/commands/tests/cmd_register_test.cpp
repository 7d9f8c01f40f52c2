// The command classes joined to the drawing window's maker table: every interactive command of a
// new window is made through it, with the identifier, name, key and flags of its class, and a
// placeholder ends at once.
#include "engine/window/tests/wnd_window_test_support.h"

#include "engine/commands/cmd_placeholder.h"
#include "engine/commands/cmd_register.h"
#include "engine/window/wnd_cmdmaker.h"

#include <set>
#include <vector>

namespace {

std::vector<const WndCmdEntry*> cmdTestEntries()
{
    std::vector<const WndCmdEntry*> all;
    for (const WndCmdEntry& entry : kWndBaseCommands)
        all.push_back(&entry);
    for (const WndCmdEntry& entry : kWndDrawingCommands)
        all.push_back(&entry);
    return all;
}

std::vector<int32_t> cmdTestIds(const CBaseWnd& window)
{
    std::vector<int32_t> ids;
    for (CYqObject* item = window.commands.First(); item; item = item->Next())
        ids.push_back(static_cast<CBaseCmd*>(item)->cmdId);
    return ids;
}

class CommandClassesFixture : public WindowFixture {
protected:
    CommandClassesFixture() { cmdRegisterCommands(); }
};

} // namespace

TEST_F(CommandClassesFixture, EveryInteractiveIdentifierHasAMakerAndNoOneShotOne)
{
    cmdRegisterCommands();
    for (const WndCmdEntry* entry : cmdTestEntries())
        EXPECT_EQ(wndFindCmdMaker(entry->id) != nullptr, entry->interactive) << entry->id;
}

TEST_F(CommandClassesFixture, TheWindowsCommandsCarryTheFlagsOfTheirClasses)
{
    const auto window = MakeWindow();
    const std::set<int32_t> selectionBased = {307, 308, 309, 310, 311, 312, 313, 314, 508, 318};
    for (const WndCmdEntry* entry : cmdTestEntries()) {
        SCOPED_TRACE(entry->id);
        CBaseCmd* const command = window->FindCommand(entry->id);
        ASSERT_NE(command, nullptr);
        EXPECT_EQ(command->name, entry->name);
        EXPECT_EQ(command->promptKey, entry->promptKey);
        EXPECT_EQ(command->window, window.get());
        if (!entry->interactive) {
            EXPECT_NE(dynamic_cast<CCmd_CMD1*>(command), nullptr);
            continue;
        }
        EXPECT_EQ(command->selectionBased, selectionBased.count(entry->id) == 1);
        EXPECT_EQ(command->recentList, entry->id != 320);
        EXPECT_TRUE(command->osnapAllowed);
        EXPECT_EQ(command->step, 0);
        // A placeholder needs no run loop (the built classes have tests of their own).
        if (dynamic_cast<CCmdPlaceholder*>(command)) {
            EXPECT_FALSE(command->Start(0));
        }
    }
}

TEST_F(CommandClassesFixture, TheMakersKeepTheOrderOfTheWindowAlone)
{
    const auto made = MakeWindow();
    const std::vector<int32_t> withMakers = cmdTestIds(*made);
    for (const WndCmdEntry* entry : cmdTestEntries())
        wndSetCmdMaker(entry->id, nullptr);
    const auto bare = MakeWindow();
    EXPECT_EQ(withMakers, cmdTestIds(*bare));
    EXPECT_EQ(made->distCmd, made->FindCommand(111));
    EXPECT_EQ(made->areaCmd, made->FindCommand(112));
}
