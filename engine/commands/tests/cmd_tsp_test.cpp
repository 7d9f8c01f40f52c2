// TSP2 over the scripted pump: the dialog's layers, the first sort from a picked start with its
// threshold and question, linked pairs, one undo step per sort, the pattern layer's refusals, and
// the order made in the pattern copy repeated in every rectangle at the end.
#include "engine/base/yqanswer.h"
#include "engine/base/yqlang.h"
#include "engine/commands/cmd_register.h"
#include "engine/commands/cmd_dialogs.h"
#include "engine/commands/cmd_tsp.h"
#include "engine/database/db_block_table.h"
#include "engine/database/db_layer_table.h"
#include "engine/entities/ent_circle.h"
#include "engine/entities/ent_line.h"
#include "engine/entities/ent_rect.h"
#include "engine/annotations/ann_register.h"
#include "engine/window/tests/wnd_window_test_support.h"
#include "engine/window/wnd_msg_input.h"
#include "engine/window/wnd_state.h"
#include "include/zorvik.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Runs the TSP2 command from start to end in a test window and checks the entity order it leaves
// in the model block, the questions it asks and the undo steps it records. A handler stands in for
// the dialog and fills its record from the fixture's flags, so a test sets those before
// ExeCommand. Clicks, Escapes and checks meant for the middle of a run are queued on the pump
// beforehand, in the order they must happen. Message boxes get their answers from the scripted
// answers.
class Tsp2Command : public WindowFixture {
protected:
    Tsp2Command()
    {
        annRegisterClasses();
        cmdRegisterCommands();
        drw.InitNew();
        model = drw.Blocks().FirstBlock();
        window = MakeWindow();
        window->SetBlock(model, false);
        window->ZoomRect({-10, -10, 110, 80}, false);
        source = drw.Layers().AddLayer(u"cut");
        patterns = drw.Layers().AddLayer(u"cells");
        wndDialogs().Register<CmdPathOrderRecord>(kCmdPathOrderDialog, [this](CBaseWnd&, CmdPathOrderRecord& chosen) {
            ++dialogs;
            chosen.layer = source;
            chosen.pattern = usePattern ? patterns : nullptr;
            return answerDialog ? kIdOk : 0;
        });
    }
    // A short line on the source layer whose centre is the point.
    ZvDbLine* Item(ZvDbBlock& block, const CGePoint& p)
    {
        // The line spans x - 1 to x + 1, so a click on p lands on the line itself: p = (20, 30)
        // gives 19 to 21.
        ZvDbLine* line = entAddLine(block, {p.x - 1, p.y}, {p.x + 1, p.y});
        line->StoreLayer(source);
        return line;
    }
    void ClickThen(const CGePoint& point)
    {
        // The pixel is worked out when the step runs, not when it is queued, because a pattern run
        // shows another block by then. The point is captured by copy, as the caller's temporary is
        // gone.
        pump->Then([this, point] {
            const WndPixel pixel = window->DrwToPixel(point);
            window->WmLButtonDown(0, pixel.x, pixel.y);
            window->WmLButtonUp(0, pixel.x, pixel.y);
        });
    }
    void EscThen()
    {
        pump->Then([this] { window->Cancel(true); });
    }
    std::vector<ZvDbEntity*> Order(const ZvDbBlock& block) const
    {
        std::vector<ZvDbEntity*> all;
        // The order of this list is what the sort changes, so comparing two results shows what a
        // run did.
        for (ZvDbEntity* e = block.FirstEntity(); e; e = e->NextEntity())
            all.push_back(e);
        return all;
    }
    // The cast is unchecked and the pointer is dereferenced at once, so the command must be
    // registered first. Tests also read the object after its run has ended.
    CCmd_TSP2& Command() { return *static_cast<CCmd_TSP2*>(window->FindCommand(CAD_CMD_TSP2)); }

    ZvDbDrawing drw;
    ZvDbBlock* model = nullptr;
    std::unique_ptr<ZvWindow> window;
    ZvDbLayer* source = nullptr;
    ZvDbLayer* patterns = nullptr;
    bool usePattern = false;
    bool answerDialog = true;
    int dialogs = 0;
    // Must stay declared before answersScope, which refers to it: members are destroyed in reverse
    // order, so the scope goes first.
    CYqScriptedAnswers answers;
    YqAnswersScope answersScope{answers};
};

TEST_F(Tsp2Command, ACancelledDialogRunsNothing)
{
    answerDialog = false;
    Item(*model, {0, 0});
    window->ExeCommand(CAD_CMD_TSP2, 0);
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(window->CurrentCmd(), nullptr);
    // A run that goes ahead switches the jump lines on, so a cancelled one must leave them off.
    EXPECT_FALSE(window->travel.jumpLines);
}

TEST_F(Tsp2Command, TheFirstPickOrdersTheLayerAndLinkedPairsFollowEachOtherEachOneUndoStep)
{
    // Items along a line, listed out of order: the path from the left end runs left to right.
    const std::vector<double> xs = {0, 60, 20, 80, 40, 100};
    std::vector<ZvDbLine*> items;
    for (const double x : xs)
        items.push_back(Item(*model, {x, 30}));
    const std::vector<ZvDbEntity*> before = Order(*model);
    ClickThen({0, 30});
    pump->Then([this] { EXPECT_EQ(Command().step, 2); });
    // A pair: the item at 100 follows the one at 20.
    ClickThen({20, 30});
    // The first pick of a pair moves the command from step 2 to 3, and the second brings it back
    // to 2 for another pair.
    pump->Then([this] { EXPECT_EQ(Command().step, 3); });
    ClickThen({100, 30});
    pump->Then([this] { EXPECT_EQ(Command().step, 2); });
    EscThen();
    window->ExeCommand(CAD_CMD_TSP2, 0);
    EXPECT_TRUE(window->travel.jumpLines);
    // Centre to centre the listed order is 60 + 40 + 60 + 40 + 60 = 260 long against 100 when
    // sorted, so the sort goes ahead without a question.
    EXPECT_TRUE(answers.Questions().empty());
    const std::vector<ZvDbEntity*> after = Order(*model);
    ASSERT_EQ(after.size(), items.size());
    EXPECT_EQ(after[0], items[0]);
    const auto at = [&](const ZvDbEntity* e) { return std::find(after.begin(), after.end(), e) - after.begin(); };
    // The sort gives 0, 20, 40, 60, 80, 100; the pair then puts 100 directly behind 20.
    EXPECT_EQ(at(items[5]), at(items[2]) + 1);

    // Two steps: the pair, then the first sort.
    ASSERT_TRUE(drw.UndoManager().Undo(*model));
    ASSERT_TRUE(drw.UndoManager().Undo(*model));
    EXPECT_EQ(Order(*model), before);
}

TEST_F(Tsp2Command, AnOrderThatNeedsNoSortAsksAndNoEndsTheCommand)
{
    for (const double x : {0.0, 20.0, 40.0, 60.0})
        Item(*model, {x, 30});
    const std::vector<ZvDbEntity*> before = Order(*model);
    answers.ExpectMessageBox(kIdNo);
    ClickThen({0, 30});
    window->ExeCommand(CAD_CMD_TSP2, 0);
    ASSERT_EQ(answers.Questions().size(), 1u);
    EXPECT_EQ(answers.Questions()[0].style, kMbYesNo | kMbIconQuestion);
    EXPECT_EQ(window->CurrentCmd(), nullptr);
    EXPECT_EQ(Order(*model), before);

    // Yes from the second item: sorted anyway, from there.
    answers.Clear();
    answers.ExpectMessageBox(kIdYes);
    ClickThen({20, 30});
    pump->Then([this] { EXPECT_EQ(Command().step, 2); });
    EscThen();
    window->ExeCommand(CAD_CMD_TSP2, 0);
    // Starting at x = 20 must bring the second item to the front, which shows that Yes really
    // sorted.
    EXPECT_EQ(Order(*model)[0], before[1]);
}

TEST_F(Tsp2Command, APatternLayerOfRectanglesOnlyWithTwoTo499OfThem)
{
    usePattern = true;
    Item(*model, {5, 5});
    Item(*model, {6, 6});
    struct Case {
        const char* name;
        int rectangles;
        bool circle;
        const char16_t* key;
    };
    // A null key marks the accepted case. The circle comes with three rectangles, enough by
    // number, so that only the circle can cause the refusal.
    const Case cases[] = {
        {"one rectangle", 1, false, u"TSP_NORECTS"},
        {"a circle among them", 3, true, u"TSP_ONLYRECTS"},
        {"500 rectangles", 500, false, u"TSP_MANYRECTS"},
        {"499 rectangles", 499, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<ZvDbEntity*> made;
        for (int i = 0; i < c.rectangles; ++i) {
            // Rows of 25, with centres 20 apart and sides of 10, never overlap: i = 27 gives the
            // centre (45, 25). The first rectangle covers 0 to 10 both ways and so holds both
            // items.
            made.push_back(entAddRect(*model, {5.0 + 20 * (i % 25), 5.0 + 20 * (i / 25)}, 10, 10, 0, 0, false));
            made.back()->StoreLayer(patterns);
        }
        if (c.circle) {
            ZvDbCircle* circle = entNewCircle(*model);
            circle->SetCenter({50, 50});
            circle->SetRadius(3);
            circle->StoreLayer(patterns);
            made.push_back(circle);
        }
        answers.Clear();
        // The accepted case needs this Escape to end the run, since no pick is queued.
        EscThen();
        window->ExeCommand(CAD_CMD_TSP2, 0);
        if (c.key) {
            ASSERT_EQ(answers.Questions().size(), 1u);
            EXPECT_EQ(answers.Questions()[0].text, yqLangText(c.key));
            EXPECT_EQ(answers.Questions()[0].style, kMbOk | kMbIconError);
        } else {
            EXPECT_TRUE(answers.Questions().empty());
            EXPECT_EQ(Command().rects.size(), 499u);
        }
        EXPECT_EQ(window->Block(), model);
        // Leftover shapes would add to the next case's count; only the two items stay.
        for (ZvDbEntity* e : made)
            model->RemoveEntity(*e);
    }
}

TEST_F(Tsp2Command, TheOrderMadeInThePatternCopyIsRepeatedInEveryRectangle)
{
    usePattern = true;
    // Two cells of three items each, listed in the same scrambled order.
    std::vector<std::vector<ZvDbLine*>> cells(2);
    for (int cell = 0; cell < 2; ++cell) {
        const double dx = cell * 50.0;
        // Left to right, each cell's items have the indices 1, 2, 0.
        for (const double x : {25.0, 5.0, 15.0})
            cells[static_cast<size_t>(cell)].push_back(Item(*model, {x + dx, 20}));
        // Centred at 15 + dx and 30 wide, the rectangles cover x 0 to 30 and 50 to 80, each around
        // its own three items.
        ZvDbEntity* rect = entAddRect(*model, {15 + dx, 20}, 30, 20, 0, 0, false);
        rect->StoreLayer(patterns);
    }
    // A block of this name that already exists must survive the run with its one line.
    ZvDbBlock* userBlock = drw.Blocks().AddBlock(u"_tspblock_");
    entAddLine(*userBlock, {0, 0}, {1, 1});
    pump->Then([this] {
        EXPECT_NE(window->Block(), model);
        EXPECT_EQ(window->Block(), Command().patternBlock.get());
        EXPECT_EQ(Order(*window->Block()).size(), 3u);
    });
    // From the left item: the copy runs left to right.
    ClickThen({5, 20});
    EscThen();
    window->ExeCommand(CAD_CMD_TSP2, 0);
    EXPECT_EQ(window->Block(), model);
    EXPECT_EQ(Command().patternBlock, nullptr);
    EXPECT_EQ(Order(*userBlock).size(), 1u);
    std::vector<ZvDbEntity*> onSource;
    // The rectangles share the block, so the layer picks out the items alone.
    for (ZvDbEntity* e : Order(*model))
        if (e->Layer() == source)
            onSource.push_back(e);
    const std::vector<ZvDbEntity*> want = {cells[0][1], cells[0][2], cells[0][0],
                                           cells[1][1], cells[1][2], cells[1][0]};
    EXPECT_EQ(onSource, want);
    // One undo step for the whole pattern run.
    ASSERT_TRUE(drw.UndoManager().Undo(*model));
    EXPECT_EQ(Order(*model)[0], cells[0][0]);
    // Nothing is left to undo: both cells were reordered in one step, and the setup recorded none.
    EXPECT_FALSE(drw.UndoManager().Undo(*model));
}

} // namespace
