// The command registry of a window: the registration order with names and keys, the duplicate
// rule, lookup by identifier and by name, the maker table and the commands' handles.
#include "wnd_window_test_support.h"

#include "engine/database/db_names.h"
#include "engine/runtime/api_handles.h"
#include "engine/window/wnd_cmd.h"
#include "engine/window/wnd_cmdmaker.h"

#include <algorithm>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

// Follows the chain from First() through Next(), which is registration order. The pointers are
// borrowed and go stale with the window; the cast relies on the list holding nothing but commands.
std::vector<CBaseCmd*> cmdregList(const CBaseWnd& window)
{
    std::vector<CBaseCmd*> out;
    for (CYqObject* item = window.Commands().First(); item; item = item->Next())
        out.push_back(static_cast<CBaseCmd*>(item));
    return out;
}

std::vector<int32_t> cmdregIds(const CBaseWnd& window)
{
    std::vector<int32_t> ids;
    for (const CBaseCmd* command : cmdregList(window))
        ids.push_back(command->cmdId);
    return ids;
}

// Base entries come before drawing entries, the order in which a new window registers them, so an
// index here can be compared with the same position in cmdregList.
std::vector<WndCmdEntry> cmdregAllEntries()
{
    std::vector<WndCmdEntry> all(kWndBaseCommands.begin(), kWndBaseCommands.end());
    all.insert(all.end(), kWndDrawingCommands.begin(), kWndDrawingCommands.end());
    return all;
}

// Counts its destructions, so a test sees when the registry lets an object go.
class CmdregCountedCmd : public CBaseCmd {
public:
    CmdregCountedCmd(int32_t identifier, CBaseWnd* ownerWindow, std::u16string_view commandName, int& destroyed)
        : CBaseCmd(identifier, ownerWindow, commandName, u""), destroyedCount(destroyed)
    {
    }
    // Runs for a refused duplicate as well as for a command the window destroys at its own end, so
    // the counter behind the reference must be declared before the window.
    ~CmdregCountedCmd() override { ++destroyedCount; }

private:
    int& destroyedCount;
};

// What the makers of the tests were asked for.
struct CmdregMakerLog {
    // The four vectors grow together: index i in each belongs to the same maker call.
    std::vector<int32_t> ids;
    std::vector<std::u16string> names;
    std::vector<std::u16string> keys;
    std::vector<CBaseWnd*> windows;
};

// The makers are plain functions that receive just the window and the entry, so they reach their
// log through this static. It lives on from test to test, which is why the fixture clears it.
CmdregMakerLog& cmdregMakerLog()
{
    static CmdregMakerLog log;
    return log;
}

class CmdregMadeCmd : public CBaseCmd {
public:
    using CBaseCmd::CBaseCmd;
};

// Builds the command from the entry's own identifier, name and key, so it registers under the
// place it was asked for. Its distinct type lets a test tell it from a placeholder by
// dynamic_cast.
std::unique_ptr<CBaseCmd> cmdregLoggingMaker(CBaseWnd& window, const WndCmdEntry& entry)
{
    CmdregMakerLog& log = cmdregMakerLog();
    log.ids.push_back(entry.id);
    log.names.emplace_back(entry.name);
    log.keys.emplace_back(entry.promptKey);
    log.windows.push_back(&window);
    return std::make_unique<CmdregMadeCmd>(entry.id, &window, entry.name, entry.promptKey);
}

std::unique_ptr<CBaseCmd> cmdregFailingMaker(CBaseWnd& /*window*/, const WndCmdEntry& /*entry*/)
{
    return nullptr;
}

class CommandRegistryFixture : public WindowFixture {
protected:
    // A new fixture object is built for each test, so calls logged by an earlier test can't leak
    // into the next one's expectations.
    CommandRegistryFixture() { cmdregMakerLog() = CmdregMakerLog{}; }
};

} // namespace

TEST_F(CommandRegistryFixture, ANewWindowHoldsTheTableInItsOrderWithNamesKeysAndKinds)
{
    const auto window = MakeWindow();
    const std::vector<CBaseCmd*> list = cmdregList(*window);
    const std::vector<WndCmdEntry> table = cmdregAllEntries();
    // Stops the test on a length mismatch, since the loop below indexes both vectors with the same
    // i.
    ASSERT_EQ(list.size(), table.size());
    for (size_t i = 0; i < table.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "position " << i << ", identifier " << table[i].id);
        EXPECT_EQ(list[i]->cmdId, table[i].id);
        EXPECT_EQ(list[i]->name, table[i].name);
        EXPECT_EQ(list[i]->promptKey, table[i].promptKey);
        // Checks both directions at once: a one-shot entry must be a CCmd_CMD1 and an interactive
        // one must not be.
        EXPECT_EQ(dynamic_cast<CCmd_CMD1*>(list[i]) != nullptr, !table[i].interactive);
        EXPECT_EQ(list[i]->window, window.get());
        EXPECT_EQ(list[i]->family, kWndCmdFamily);
        EXPECT_EQ(list[i]->kind, 0);
    }
}

// The expectations are literals, so this catches a change in the tables themselves. The test above
// takes its expectations from those tables and would follow such a change without failing.
TEST_F(CommandRegistryFixture, SpotChecksOfTheOrderNamesAndKeys)
{
    const auto window = MakeWindow();
    const std::vector<int32_t> ids = cmdregIds(*window);
    // Has to be an ASSERT: the ranges below take 12 identifiers from the front and 7 from the
    // back, and would leave the vector if it were shorter. A command added to the tables changes
    // this number.
    ASSERT_EQ(ids.size(), 147u);
    // The base window's six, then the drawing window's one-shot commands from GRID on.
    const std::vector<int32_t> head = {111, 112, 421, 3, 4, 29999, 101, 103, 102, 104, 105, 1011};
    EXPECT_EQ(std::vector<int32_t>(ids.begin(), ids.begin() + 12), head);
    const std::vector<int32_t> tail = {132, 255, 263, 258, 260, 261, 257};
    EXPECT_EQ(std::vector<int32_t>(ids.end() - 7, ids.end()), tail);

    struct Spot {
        int32_t id;
        const char16_t* name;
        const char16_t* key;
        std::optional<int32_t> next; // the identifier registered right after it
    };
    const std::vector<Spot> spots = {
        {111, u"DIST", u"CMD_DIST", 112},
        {421, u"ZOOM", u"", 3},
        {29999, u"AKAGRIP", u"", 101},
        {105, u"", u"", 1011},
        {9001, u"GBR_APERTURES", u"GBR_CMD_APERTURES", 9002},
        {106, u"KBMOVE", u"MI_MOVEKB", 522},
        {32204, u"", u"", 32205},
        {32203, u"", u"", 32202},
        {348, u"SLICE", u"CMD_SLICE", 201},
        {203, u"XLINE", u"CMD_XLINE", 204},
        {204, u"LMESH", u"CMD_LMESH", 205},
        {209, u"CIRC", u"CMD_CIRCLE", 210},
        {307, u"ERASE", u"CMD_ERASE", 306},
        {250, u"CLRECT", u"CMD_CLRECTS", 508},
        {508, u"", u"CMD_BLOCK", 509},
        {320, u"BASEPT", u"CMD_BASEPOINT", 316},
        {257, u"TINEDITPT", u"CMD_TIN_EDITPT", std::nullopt},
    };
    for (const Spot& spot : spots) {
        SCOPED_TRACE(spot.id);
        const CBaseCmd* command = window->FindCommand(spot.id);
        ASSERT_NE(command, nullptr);
        EXPECT_EQ(command->name, spot.name);
        EXPECT_EQ(command->promptKey, spot.key);
        const CBaseCmd* next = static_cast<const CBaseCmd*>(command->Next());
        // An empty next marks the last command of the chain. It is used for 257, which also ends
        // the tail list above.
        if (!spot.next) {
            EXPECT_EQ(next, nullptr);
            continue;
        }
        ASSERT_NE(next, nullptr);
        EXPECT_EQ(next->cmdId, *spot.next);
    }
    // One-shot and interactive where the kinds meet.
    EXPECT_NE(dynamic_cast<CCmd_CMD1*>(window->FindCommand(204)), nullptr);
    // 203 and 204 are neighbours in the order, yet the first is interactive and the second
    // one-shot, so the kind can't be inferred from position.
    EXPECT_EQ(dynamic_cast<CCmd_CMD1*>(window->FindCommand(203)), nullptr);
    EXPECT_NE(dynamic_cast<CCmd_CMD1*>(window->FindCommand(348)), nullptr);
    EXPECT_EQ(dynamic_cast<CCmd_CMD1*>(window->FindCommand(111)), nullptr);
}

// A table entry that repeated an identifier would vanish silently (the registry keeps the first),
// and a name repeated under other case would never be found by name.
TEST(CommandTable, IdentifiersAndNamesAreUniqueAndNoneIsDoneByTheRunLoopItself)
{
    const std::vector<WndCmdEntry> table = cmdregAllEntries();
    for (size_t i = 0; i < table.size(); ++i) {
        const WndCmdEntry& entry = table[i];
        SCOPED_TRACE(entry.id);
        // Both bounds belong to the range, so an identifier equal to the first or last view
        // command fails too.
        EXPECT_FALSE(entry.id >= kWndViewCmdFirst && entry.id <= kWndViewCmdLast);
        EXPECT_FALSE(entry.id >= kWndViewCmd2First && entry.id <= kWndViewCmd2Last);
        // The grip and vertex menu commands are never registered.
        EXPECT_FALSE(entry.id >= 32101 && entry.id <= 32199);
        EXPECT_GT(entry.id, 0);
        // Starting at i + 1 compares each pair once and never an entry with itself.
        for (size_t j = i + 1; j < table.size(); ++j) {
            EXPECT_NE(table[j].id, entry.id);
            // Nameless entries are legal and there are several, such as 105 and 32204, so only
            // real names have to differ.
            if (!entry.name.empty()) {
                EXPECT_FALSE(dbNameEqual(table[j].name, entry.name)) << "position " << j;
            }
        }
    }
}

TEST_F(CommandRegistryFixture, BaseWindowKeepsItsDistanceAndAreaCommands)
{
    const auto window = MakeWindow();
    ASSERT_NE(window->DistCmd(), nullptr);
    ASSERT_NE(window->AreaCmd(), nullptr);
    // Compares pointers, so the accessor and the registry must lead to one and the same object,
    // not to two commands with equal identifiers.
    EXPECT_EQ(window->DistCmd(), window->FindCommand(111));
    EXPECT_EQ(window->AreaCmd(), window->FindCommand(112));
}

TEST_F(CommandRegistryFixture, ASecondObjectOfATakenIdentifierIsDestroyedAtOnceAndTheFirstKept)
{
    // Outlive the window, which destroys the host command it keeps.
    int firstDestroyed = 0;
    int destroyed = 0;
    const auto window = MakeWindow();
    struct Case {
        const char* what;
        int32_t id;
        bool registerFirst; // a host command registered before the second one
    };
    const std::vector<Case> cases = {
        {"a drawing command", 202, false},
        {"a base command", 111, false},
        {"a one-shot command", 101, false},
        {"a host command", 30001, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        firstDestroyed = 0;
        // 30001 is not in the tables, so the host case needs a first owner before a second one can
        // be refused. The other cases find theirs in the new window.
        if (c.registerFirst) {
            ASSERT_NE(window->RegisterCommand(std::make_unique<CmdregCountedCmd>(c.id, window.get(), u"CUSTOM",
                                                                                 firstDestroyed)),
                      nullptr);
        }
        CBaseCmd* const first = window->FindCommand(c.id);
        ASSERT_NE(first, nullptr);
        const size_t count = window->Commands().Count();

        destroyed = 0;
        EXPECT_EQ(window->RegisterCommand(std::make_unique<CmdregCountedCmd>(c.id, window.get(), u"X", destroyed)),
                  nullptr);
        EXPECT_EQ(destroyed, 1);
        // Carries weight in the host case alone, where the first object is a counted one. For the
        // table commands the counter stays 0 anyway, and the pointer comparison below shows that
        // the first was kept.
        EXPECT_EQ(firstDestroyed, 0);
        EXPECT_EQ(window->FindCommand(c.id), first);
        EXPECT_EQ(window->Commands().Count(), count);

        // The one-shot shortcut obeys the same duplicate rule. The refusal is checked through the
        // unchanged object and count.
        window->AddOneShotCommand(c.id, u"Y", u"");
        EXPECT_EQ(window->FindCommand(c.id), first);
        EXPECT_EQ(window->Commands().Count(), count);
    }
}

TEST_F(CommandRegistryFixture, NullIsIgnoredAndNewIdentifiersAreAppended)
{
    const auto window = MakeWindow();
    const size_t count = window->Commands().Count();
    EXPECT_EQ(window->RegisterCommand(nullptr), nullptr);
    EXPECT_EQ(window->Commands().Count(), count);

    window->AddOneShotCommand(30500, u"MINE", u"MY_KEY");
    // A new identifier goes to the end of the order, so the last element must be the command just
    // added.
    auto* last = static_cast<CBaseCmd*>(cmdregList(*window).back());
    EXPECT_EQ(last->cmdId, 30500);
    EXPECT_EQ(last->name, u"MINE");
    EXPECT_EQ(last->promptKey, u"MY_KEY");
    EXPECT_NE(dynamic_cast<CCmd_CMD1*>(last), nullptr);
    EXPECT_EQ(window->FindCommand(30500), last);
    EXPECT_EQ(window->FindCommand(30501), nullptr);
    EXPECT_EQ(window->FindCommand(0), nullptr);
}

TEST_F(CommandRegistryFixture, LookupByNameIgnoresCaseAndTakesTheFirstInOrder)
{
    int destroyed = 0;
    const auto window = MakeWindow();
    // 30001 and 30002 share a name and both are accepted, because only identifiers have to be
    // unique. Lookup by name must then give 30001, the earlier one.
    CBaseCmd* const custom1 =
        window->RegisterCommand(std::make_unique<CmdregCountedCmd>(30001, window.get(), u"CUSTOM", destroyed));
    ASSERT_NE(window->RegisterCommand(std::make_unique<CmdregCountedCmd>(30002, window.get(), u"CUSTOM", destroyed)),
              nullptr);
    // The Cyrillic and Greek names are looked up in lower case below, so folding limited to A to Z
    // would fail.
    CBaseCmd* const cyrillic =
        window->RegisterCommand(std::make_unique<CmdregCountedCmd>(30003, window.get(), u"ЛИНИЯ", destroyed));
    CBaseCmd* const greek =
        window->RegisterCommand(std::make_unique<CmdregCountedCmd>(30004, window.get(), u"ΓΡΑΜΜΗ", destroyed));

    struct Case {
        const char16_t* text;
        const CBaseCmd* expected;
    };
    // The whole name has to match: a prefix, a longer word, a leading space, the prompt key and
    // the number as text all find nothing. Empty text is no special case and finds 105, the first
    // command without a name.
    const std::vector<Case> cases = {
        {u"LINE", window->FindCommand(202)},
        {u"line", window->FindCommand(202)},
        {u"LiNe", window->FindCommand(202)},
        {u"dist", window->FindCommand(111)},
        {u"gbr_bitmap", window->FindCommand(9002)},
        {u"", window->FindCommand(105)},
        {u"custom", custom1},
        {u"линия", cyrillic},
        {u"γραμμη", greek},
        {u"LIN", nullptr},
        {u"LINES", nullptr},
        {u" LINE", nullptr},
        {u"CMD_LINE", nullptr},
        {u"202", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << (&c - cases.data()));
        EXPECT_EQ(window->FindCommandByName(c.text), c.expected);
    }
}

TEST_F(CommandRegistryFixture, AnyCaseOfARegisteredNameFindsTheFirstCommandOfThatName)
{
    const auto window = MakeWindow();
    // The fixed seed repeats the same spellings on each run, so a failure can be reproduced.
    std::mt19937 random(20261214);
    for (const CBaseCmd* command : cmdregList(*window)) {
        if (command->name.empty())
            continue;
        // The expected command comes from a plain scan in registration order, independent of the
        // lookup under test. It stays right even if two commands share a name, where the later one
        // must yield to the first.
        const CBaseCmd* first = nullptr;
        for (const CBaseCmd* other : cmdregList(*window))
            if (dbNameEqual(other->name, command->name)) {
                first = other;
                break;
            }
        for (int round = 0; round < 8; ++round) {
            std::u16string text = command->name;
            // Lowers roughly half of the capitals A to Z and leaves digits and underscores alone.
            // For example L is 76, and 76 - 65 + 97 gives 108, which is l.
            for (char16_t& c : text)
                if (random() % 2 != 0 && c >= u'A' && c <= u'Z')
                    c = static_cast<char16_t>(c - u'A' + u'a');
            EXPECT_EQ(window->FindCommandByName(text), first) << command->cmdId;
        }
    }
}

TEST_F(CommandRegistryFixture, EveryCommandHasACommandHandleThatDiesWithTheWindow)
{
    auto window = MakeWindow();
    std::vector<ApiHandle> handles;
    for (CBaseCmd* command : cmdregList(*window)) {
        const ApiHandle handle = command->Handle();
        ASSERT_NE(handle, 0u) << command->cmdId;
        // Asking again must return the same handle, not issue a second one for the same command.
        EXPECT_EQ(command->Handle(), handle);
        EXPECT_EQ(apiHandleGet<CBaseCmd>(handle), command);
        // The handle is live, but lookup also checks the kind, so asking for an entity finds
        // nothing.
        EXPECT_EQ(apiHandles().Find(handle, ApiHandleKind::Entity), nullptr);
        handles.push_back(handle);
    }
    // Destroys the commands along with the window. From here on only the saved handle values may
    // be used, as the command pointers are dangling.
    window.reset();
    for (const ApiHandle handle : handles)
        EXPECT_EQ(apiHandleGet<CBaseCmd>(handle), nullptr);
}

TEST_F(CommandRegistryFixture, InteractiveClassesAreMadeByTheirMakersAndTheRestStayPlaceholders)
{
    // Makers are consulted while a window is being made, so they are set before MakeWindow. The
    // setter returns the previous maker; null shows that no other was in place.
    ASSERT_EQ(wndSetCmdMaker(202, cmdregLoggingMaker), nullptr);
    ASSERT_EQ(wndSetCmdMaker(111, cmdregLoggingMaker), nullptr);
    // A maker for a one-shot identifier is not asked.
    ASSERT_EQ(wndSetCmdMaker(101, cmdregLoggingMaker), nullptr);
    EXPECT_EQ(wndFindCmdMaker(202), cmdregLoggingMaker);

    const auto window = MakeWindow();
    const CmdregMakerLog& log = cmdregMakerLog();
    // The calls follow table order, 111 before 202, although the maker for 202 was set first. 101
    // is absent because its entry is one-shot.
    EXPECT_EQ(log.ids, (std::vector<int32_t>{111, 202}));
    EXPECT_EQ(log.names, (std::vector<std::u16string>{u"DIST", u"LINE"}));
    EXPECT_EQ(log.keys, (std::vector<std::u16string>{u"CMD_DIST", u"CMD_LINE"}));
    for (CBaseWnd* asked : log.windows)
        EXPECT_EQ(asked, window.get());
    EXPECT_NE(dynamic_cast<CmdregMadeCmd*>(window->FindCommand(202)), nullptr);
    EXPECT_NE(dynamic_cast<CmdregMadeCmd*>(window->DistCmd()), nullptr);
    EXPECT_NE(dynamic_cast<CCmd_CMD1*>(window->FindCommand(101)), nullptr);
    // Without a maker: a bare command that ends at once.
    CBaseCmd* const circle = window->FindCommand(209);
    ASSERT_NE(circle, nullptr);
    EXPECT_EQ(dynamic_cast<CmdregMadeCmd*>(circle), nullptr);
    EXPECT_FALSE(circle->Start(0));

    // Setting null removes the maker and hands back the one that was there, and a search for it
    // then finds none.
    EXPECT_EQ(wndSetCmdMaker(202, nullptr), cmdregLoggingMaker);
    EXPECT_EQ(wndFindCmdMaker(202), nullptr);
}

TEST_F(CommandRegistryFixture, AMakerThatGivesNothingLeavesItsCommandOutAndTheOrderElseAlone)
{
    wndSetCmdMaker(203, cmdregFailingMaker);
    wndSetCmdMaker(112, cmdregFailingMaker);
    const auto window = MakeWindow();
    EXPECT_EQ(window->FindCommand(203), nullptr);
    // A command left out of the registry is missing from its accessor too, so AreaCmd() can be
    // null.
    EXPECT_EQ(window->AreaCmd(), nullptr);
    // Two of the 147 table entries got no command: 147 - 2 = 145.
    EXPECT_EQ(window->Commands().Count(), 145u);
    const CBaseCmd* const line = window->FindCommand(202);
    ASSERT_NE(line, nullptr);
    ASSERT_NE(line->Next(), nullptr);
    // 203 normally stands right before 204. With it left out the chain closes over the gap, so 202
    // leads straight to 204.
    EXPECT_EQ(static_cast<const CBaseCmd*>(line->Next())->cmdId, 204);
}

TEST_F(CommandRegistryFixture, RandomRegistrationsKeepTheFirstObjectOfEachIdentifierInOrder)
{
    std::mt19937 random(4242);
    for (int round = 0; round < 20; ++round) {
        // Declared before the window, because the accepted commands still count into it when the
        // window goes at the end of the round.
        int destroyed = 0;
        const auto window = MakeWindow();
        const std::vector<int32_t> before = cmdregIds(*window);
        std::vector<int32_t> expectedIds = before;
        std::vector<CBaseCmd*> expectedObjects = cmdregList(*window);
        int duplicates = 0;
        // Both ends are included, giving 41 values: 0 to 19 pick table identifiers, 20 to 40
        // become 30020 to 30040. At most 21 host identifiers can be accepted, so at least 39 of
        // the 60 registrations in a round are duplicates.
        std::uniform_int_distribution<int32_t> pick(0, 40);
        for (int i = 0; i < 60; ++i) {
            // Half the draws hit a table identifier, the rest a small band of host identifiers.
            const int32_t draw = pick(random);
            // The factor 7 spreads the picks over the table: draw 3 takes index 21 and draw 19
            // index 133, still below 147. The remainder keeps the index in range should the table
            // shrink.
            const int32_t id = draw < 20 ? before[static_cast<size_t>(draw) * 7 % before.size()] : 30000 + draw;
            auto command = std::make_unique<CmdregCountedCmd>(id, window.get(), u"CUSTOM", destroyed);
            // Saved before the move empties the unique_ptr. After a refusal it points to a
            // destroyed object, so it is used only in the branch where the command was accepted.
            CBaseCmd* const raw = command.get();
            const bool taken = std::find(expectedIds.begin(), expectedIds.end(), id) != expectedIds.end();
            CBaseCmd* const registered = window->RegisterCommand(std::move(command));
            if (taken) {
                ++duplicates;
                EXPECT_EQ(registered, nullptr);
            } else {
                EXPECT_EQ(registered, raw);
                expectedIds.push_back(id);
                expectedObjects.push_back(raw);
            }
            // Checked after each registration, so a refused object must be gone by the time the
            // call returns, and no accepted one may be destroyed along the way.
            EXPECT_EQ(destroyed, duplicates);
        }
        // The table's commands must still lead in their old order, followed by the accepted host
        // commands in the order they were drawn.
        EXPECT_EQ(cmdregIds(*window), expectedIds);
        EXPECT_EQ(cmdregList(*window), expectedObjects);
    }
}
