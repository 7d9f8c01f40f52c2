// The command classes joined to the drawing window's maker table: every interactive command of a
// new window is made through it, with the identifier, name, key and flags of its class, and a
// placeholder ends at once.
#include "engine/window/tests/wnd_window_test_support.h"

#include "engine/base/yqanswer.h"
#include "engine/commands/cmd_placeholder.h"
#include "engine/commands/cmd_register.h"
#include "engine/window/wnd_cmdmaker.h"
#include "include/zorvik.h"

#include <set>
#include <vector>

namespace {

// Checks that registration gives a maker to exactly the interactive entries of the two command
// tables, and that a window built afterwards holds commands matching those entries. The tests walk
// the entries in table order and look each one up in the maker table or in a window. The maker
// table is shared rather than owned by a window, so registration has to come before MakeWindow.
// The last test empties the table, and the fixture's constructor fills it again for whichever test
// follows.
std::vector<const WndCmdEntry*> cmdTestEntries()
{
    std::vector<const WndCmdEntry*> all;
    for (const WndCmdEntry& entry : kWndBaseCommands)
        all.push_back(&entry);
    for (const WndCmdEntry& entry : kWndDrawingCommands)
        all.push_back(&entry);
    return all;
}

// Follows the window's linked list from its first item, so the result keeps the order of the
// commands and comparing two results checks order as well as content. The cast is unchecked and
// relies on the list holding nothing but commands.
std::vector<int32_t> cmdTestIds(const CBaseWnd& window)
{
    std::vector<int32_t> ids;
    for (CYqObject* item = window.Commands().First(); item; item = item->Next())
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
    // The constructor has registered once already; this second call checks that repeating it
    // leaves the table right.
    cmdRegisterCommands();
    // One comparison covers both directions: an interactive entry without a maker fails, and so
    // does a one-shot entry that has one.
    for (const WndCmdEntry* entry : cmdTestEntries())
        EXPECT_EQ(wndFindCmdMaker(entry->id) != nullptr, entry->interactive) << entry->id;
}

TEST_F(CommandClassesFixture, TheWindowsCommandsCarryTheFlagsOfTheirClasses)
{
    const auto window = MakeWindow();
    const std::set<int32_t> selectionBased = {307, 308, 309, 310, 311, 312, 313, 314, 508, 318, 233, 344};
    // Interactive commands with a class of their own; those not listed must be placeholders. When
    // a placeholder gets a real class, its identifier has to be added here or the cast check below
    // fails.
    const std::set<int32_t> built = {CAD_CMD_POINT,  CAD_CMD_LINE,  CAD_CMD_XLINE, CAD_CMD_CIRCLE, CAD_CMD_ARC,
                                     CAD_CMD_ELLIPSE, CAD_CMD_RECT, CAD_CMD_RPOLYGON, CAD_CMD_PLINE, CAD_CMD_SPLINE, CAD_CMD_MOVE,
                                     CAD_CMD_ROTATE, CAD_CMD_SCALE, CAD_CMD_MIRROR, CAD_CMD_ALIGN,  CAD_CMD_COPY,
                                     CAD_CMD_JOIN,   CAD_CMD_TRIM,  CAD_CMD_EXTEND, CAD_CMD_BREAK,  CAD_CMD_FILLET, CAD_CMD_TSP2,
                                     CAD_CMD_ERASE,  CAD_CMD_EXPLODE, CAD_CMD_SPLIT, CAD_CMD_OFFSET, CAD_CMD_ORDER, CAD_CMD_ORDER_SEQ,
                                     CAD_CMD_BASEPOINT, CAD_CMD_DIMLIN, CAD_CMD_DIMALI, CAD_CMD_DIMORD, CAD_CMD_DIMRAD,
                                     CAD_CMD_DIMDIA, CAD_CMD_DIMANG, CAD_CMD_LEADER,
                                     CAD_CMD_TEXT,   CAD_CMD_TEXTW, CAD_CMD_ATEXT, CAD_CMD_MTEXT,  CAD_CMD_BARCODE,
                                     CAD_CMD_BLOCK,  CAD_CMD_BLOCKS, CAD_CMD_INSERT, CAD_CMD_IMAGE, CAD_CMD_IMGPOS,
                                     CAD_CMD_HATCH,  CAD_CMD_VPORT, CAD_CMD_CLIPRECTS, CAD_CMD_MARKADD,
                                     CAD_CMD_SPIRAL, CAD_CMD_ARROW, CAD_CMD_FACE, CAD_CMD_DIST, CAD_CMD_AREA,
                                     CAD_CMD_ZOOM_WIN, CAD_CMD_AKAGRIP, CAD_CMD_CBPASTE,
                                     CAD_CMD_PRINT, CAD_CMD_RASTERIZE};
    // The built commands that check the selection first.
    const std::set<int32_t> selectionChecked = {CAD_CMD_MOVE,   CAD_CMD_ROTATE, CAD_CMD_SCALE,  CAD_CMD_MIRROR,
                                                CAD_CMD_ALIGN,  CAD_CMD_COPY,   CAD_CMD_ERASE,  CAD_CMD_EXPLODE,
                                                CAD_CMD_SPLIT,  CAD_CMD_BLOCK,  CAD_CMD_HATCH};
    // Declared before the scope that refers to it, so it is destroyed after that scope has ended.
    CYqScriptedAnswers answers;
    const YqAnswersScope answersScope{answers};
    for (const WndCmdEntry* entry : cmdTestEntries()) {
        SCOPED_TRACE(entry->id);
        CBaseCmd* const command = window->FindCommand(entry->id);
        ASSERT_NE(command, nullptr);
        EXPECT_EQ(command->name, entry->name);
        EXPECT_EQ(command->promptKey, entry->promptKey);
        EXPECT_EQ(command->window, window.get());
        if (!entry->interactive) {
            // One-shot entries share this class and take no part in the flag and start checks that
            // follow.
            EXPECT_NE(dynamic_cast<CCmd_CMD1*>(command), nullptr);
            continue;
        }
        EXPECT_EQ(dynamic_cast<CCmdPlaceholder*>(command) != nullptr, !built.contains(entry->id));
        EXPECT_EQ(command->selectionBased, selectionBased.count(entry->id) == 1);
        // Identifier 320 is the only interactive one expected to stay off the recent list.
        EXPECT_EQ(command->recentList, entry->id != 320);
        EXPECT_TRUE(command->osnapAllowed);
        EXPECT_EQ(command->step, 0);
        // A placeholder needs no run loop; a built command on an empty selection runs none either.
        if (selectionChecked.contains(entry->id)) {
            // The answer is queued before Start because the message box comes up during that call.
            // Built commands outside this set are not started here at all, as they could enter a
            // run loop.
            answers.ExpectMessageBox(kIdOk);
            EXPECT_FALSE(command->Start(0));
        } else if (!built.contains(entry->id)) {
            EXPECT_FALSE(command->Start(0));
        }
    }
}

TEST_F(CommandClassesFixture, TheMakersKeepTheOrderOfTheWindowAlone)
{
    const auto made = MakeWindow();
    const std::vector<int32_t> withMakers = cmdTestIds(*made);
    // A null maker takes the entry's class out of the table. The window built next is made without
    // the registered classes and must still list the same identifiers in the same order.
    for (const WndCmdEntry* entry : cmdTestEntries())
        wndSetCmdMaker(entry->id, nullptr);
    const auto bare = MakeWindow();
    EXPECT_EQ(withMakers, cmdTestIds(*bare));
    // The accessors must return the very objects that a lookup by identifier finds. The window
    // made while the makers were in place is used, so this holds for the registered classes.
    EXPECT_EQ(made->DistCmd(), made->FindCommand(111));
    EXPECT_EQ(made->AreaCmd(), made->FindCommand(112));
}
