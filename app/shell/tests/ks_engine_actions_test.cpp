// The engine actions against the engine: the table agrees with the interface header, every row is
// an action of the form, and the roads of the actions: a command started in the current window, a
// zoom while a command waits, reset, Explode All over block references, and nothing without a
// document.
#include "app/shell/ks_engine_actions.h"
#include "app/shell/tests/ks_engine_fixture.h"

#include "zv_test_paths.h"

#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace {

// The command numbers the interface header defines, by name.
std::map<std::string, int32_t> HeaderCommands()
{
    std::ifstream in(zvPublicHeader);
    std::map<std::string, int32_t> numbers;
    const std::regex define(R"(^#define\s+(CAD_CMD_\w+)\s+(\d+)\s*$)");
    std::string line;
    while (std::getline(in, line)) {
        std::smatch match;
        if (std::regex_match(line, match, define))
            numbers[match[1].str()] = std::stoi(match[2].str());
    }
    return numbers;
}

TEST(KsEngineActionTable, EveryCommandNumberIsTheHeadersAndEveryRowIsItsOwn)
{
    const std::map<std::string, int32_t> header = HeaderCommands();
    ASSERT_GT(header.size(), 100u) << zvPublicHeader;
    std::set<int32_t> ids;
    std::set<std::u16string_view> names;
    size_t named = 0;
    for (const KsEngineAction& row : kKsEngineActions) {
        const std::string action(row.name.begin(), row.name.end());
        EXPECT_TRUE(ids.insert(row.id).second) << action;
        EXPECT_TRUE(names.insert(row.name).second) << action;
        const bool inMenu = std::any_of(std::begin(kKsEngineMenus), std::end(kKsEngineMenus),
                                        [&](const KsEngineMenu& menu) { return menu.group == row.group; });
        EXPECT_TRUE(row.group.empty() || inMenu) << action;
        if (row.commandName.empty())
            continue;
        const auto found = header.find(std::string(row.commandName));
        if (found == header.end())
            continue;
        ++named;
        EXPECT_EQ(row.command, found->second) << action << " " << row.commandName;
    }
    EXPECT_EQ(named, std::size(kKsEngineActions) - 3) << "rows whose command the header names";
    // The two that start the construction-line command, each with its own variant.
    EXPECT_EQ(ksFindEngineAction(u"acDrawConstructionLine")->param, 1000);
    EXPECT_EQ(ksFindEngineAction(u"acDrawRay")->param, 1001);
    EXPECT_EQ(ksFindEngineAction(u"acDrawSketch")->command, kKsCmdSketch);
    EXPECT_EQ(ksFindEngineAction(u"acNoSuchAction"), nullptr);
}

using KsEngineActionsTest = KsEngineFormTest;

TEST_F(KsEngineActionsTest, EveryRowIsAnActionOfTheFormInItsMenu)
{
    for (const KsEngineAction& row : kKsEngineActions) {
        const KsAction* action = form->Actions().Find(row.name);
        ASSERT_NE(action, nullptr);
        // Its identifier is no other action's.
        EXPECT_EQ(form->Actions().ById(row.id), action);
        EXPECT_EQ(action->caption, row.caption);
        EXPECT_TRUE(action->enabled);
    }
    const KsAction* line = form->Actions().Find(u"acDrawLine");
    EXPECT_EQ(line->menu, u"Draw");
    EXPECT_EQ(line->submenu, u"Line");
    EXPECT_TRUE(form->Actions().Find(u"acZoomIN")->menu.empty());
}

TEST_F(KsEngineActionsTest, FreehandStartsTheSketchCommandOfTheCurrentWindow)
{
    const ZVHANDLE sketch = CommandOf(Window(), kKsCmdSketch);
    ASSERT_NE(sketch, 0u);
    ASSERT_TRUE(form->Actions().Execute(u"acDrawSketch"));
    // Natively the command's loop has no messages and ends at once.
    EXPECT_EQ(Modes(sketch), (std::vector<int32_t>{CAD_CCMD_CREATE, CAD_CCMD_START, CAD_CCMD_FINISH}));
    const KsSketchState* state = ksSketchState(sketch);
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->SketchWnd, Window());
    EXPECT_EQ(state->SketchBlock, zvPropGetHandle(Window(), CAD_PROP_WND_BLOCK));
}

TEST_F(KsEngineActionsTest, AZoomWhileACommandWaitsLeavesItRunningAndACommandActionRestartsIt)
{
    struct Case {
        std::u16string_view action;
        int32_t starts; // of Sketch, started by "Freehand", with the action run while it waits
    };
    const Case cases[] = {
        {u"acZoomIN", 1}, {u"acZOOMOUT", 1}, {u"acZoomEXT", 1}, {u"acCMDResetOperation", 1}, {u"acDrawSketch", 2},
    };
    const ZVHANDLE sketch = CommandOf(Window(), kKsCmdSketch);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.action.begin(), c.action.end()));
        bool ran = false;
        int32_t runningAfter = -1;
        double pixelBefore = 0.0;
        double pixelAfter = 0.0;
        ksCommandSpy().after = [&](const KsCommandEvent& event) {
            if (event.mode != CAD_CCMD_START || event.command != sketch || ran)
                return;
            ran = true;
            pixelBefore = zvPropGetFloat(Window(), CAD_PROP_WND_PIXELSIZE);
            form->Actions().Execute(c.action);
            pixelAfter = zvPropGetFloat(Window(), CAD_PROP_WND_PIXELSIZE);
            runningAfter = zvPropGetInt(Window(), CAD_PROP_WND_COMMAND);
        };
        ksCommandSpy().events.clear();
        form->Actions().Execute(u"acDrawSketch");
        ksCommandSpy().after = nullptr;
        ASSERT_TRUE(ran);
        // The command still runs after the action, ended later or queued behind it.
        EXPECT_NE(runningAfter, 0);
        if (c.action == u"acZoomIN") {
            EXPECT_LT(pixelAfter, pixelBefore);
        }
        if (c.action == u"acZOOMOUT") {
            EXPECT_GT(pixelAfter, pixelBefore);
        }
        const std::vector<int32_t> modes = Modes(sketch);
        EXPECT_EQ(std::count(modes.begin(), modes.end(), CAD_CCMD_START), c.starts);
        EXPECT_EQ(std::count(modes.begin(), modes.end(), CAD_CCMD_FINISH), c.starts);
    }
}

TEST_F(KsEngineActionsTest, ExplodeAllLeavesOnlySimpleEntitiesInModelSpace)
{
    const ZVHANDLE drawing = form->CurrentCADObject->hZvDrw;
    const ZVHANDLE part = zvDrwAddBlock(drawing, cuStrToWChar(u"Part").get(), 0.0, 0.0);
    ASSERT_NE(part, 0u);
    zvBlockAddLine(part, 0, 0, 10, 0);
    zvBlockAddCircle(part, 5, 5, 2, 0);
    zvBlockUpdate(part, 1, 0);
    ASSERT_NE(zvBlockAddBlockRef(Block(), part, 100, 0, 1.0, 0.0), 0u);
    ASSERT_NE(zvBlockAddBlockRef(Block(), part, 200, 0, 2.0, 0.0), 0u);
    zvBlockAddLine(Block(), 0, 50, 10, 50);
    ASSERT_TRUE(form->Actions().Execute(u"acModifyExplodeDrw"));
    const std::vector<ZVHANDLE> left = Entities(Block());
    EXPECT_GE(left.size(), 5u);
    for (const ZVHANDLE entity : left)
        EXPECT_NE(zvPropGetInt(entity, CAD_PROP_ENT_TYPE), CAD_ENT_BLOCKREF);
}

TEST_F(KsEngineActionsTest, WithoutADocumentTheActionsDoNothing)
{
    form->Actions().Execute(u"acFileClose");
    ASSERT_EQ(form->CurrentCADObject, nullptr);
    const size_t events = ksCommandSpy().events.size();
    for (const KsEngineAction& row : kKsEngineActions) {
        // Only the printer set-up stays enabled; run directly, no action touches the engine.
        EXPECT_EQ(form->Actions().Execute(row.name), row.rule == KsEngineRule::PrinterSetup)
            << std::string(row.name.begin(), row.name.end());
        form->RunEngineAction(row);
    }
    form->ExecuteEngineCommand(CAD_CMD_LINE, 0);
    EXPECT_EQ(ksCommandSpy().events.size(), events);
}

} // namespace
