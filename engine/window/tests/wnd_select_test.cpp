// The drawing window's own selection with no command running: a pick takes the top-most entity
// under the pick box (replacing, toggling with Shift, or adding and removing in pick-add mode), a
// window box takes what lies inside it and a crossing box also what it touches; an empty box
// clears the selection unless pick-add is on.
#include "engine/database/db_block_table.h"
#include "engine/database/db_state.h"
#include "engine/entities/ent_line.h"
#include "engine/entities/ent_xline.h"
#include "engine/annotations/ann_register.h"
#include "engine/window/tests/wnd_window_test_support.h"
#include "engine/window/wnd_window.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The block holds two lines at height 10, one from 10 to 30 and one from 50 to 70, seen in a view
// of 100 units. The window is declared after the drawing and is therefore destroyed before it,
// while the block it shows still exists.
class WindowSelect : public WindowFixture {
protected:
    WindowSelect()
    {
        annRegisterClasses();
        drw.InitNew();
        model = drw.Blocks().FirstBlock();
        window = MakeWindow();
        window->SetBlock(model, false);
        window->ZoomRect({0, 0, 100, 100}, false);
        a = entAddLine(*model, {10, 10}, {30, 10});
        b = entAddLine(*model, {50, 10}, {70, 10});
    }
    // The pick-add mode is global state. It is read by a member initializer before any test can
    // alter it and put back here, so that later tests start from the old mode.
    ~WindowSelect() override { dbState().pickAdd = keptPickAdd; }
    static CGeRect Around(const CGePoint& p) { return {p.x - 1, p.y - 1, p.x + 1, p.y + 1}; }
    std::vector<bool> Selected() const { return {a->IsSelected(), b->IsSelected()}; }

    ZvDbDrawing drw;
    ZvDbBlock* model = nullptr;
    std::unique_ptr<ZvWindow> window;
    ZvDbLine* a = nullptr;
    ZvDbLine* b = nullptr;
    bool keptPickAdd = dbState().pickAdd;
};

// The picks of one case build on each other; only a new case starts from an empty selection. With
// Shift the first line goes on, the second joins it, and a further pick of the first takes it off
// again. A pick that finds nothing answers false and keeps what was selected.
TEST_F(WindowSelect, PicksReplaceToggleWithShiftOrAddInPickAddMode)
{
    struct Pick {
        CGePoint at;
        bool shift;
        bool hit;
        std::vector<bool> selected;
    };
    struct Case {
        const char* name;
        bool pickAdd;
        std::vector<Pick> picks;
    };
    const Case cases[] = {
        {"a pick replaces",
         false,
         {{{20, 10}, false, true, {true, false}}, {{60, 10}, false, true, {false, true}}}},
        {"Shift toggles",
         false,
         {{{20, 10}, true, true, {true, false}},
          {{60, 10}, true, true, {true, true}},
          {{20, 10}, true, true, {false, true}}}},
        {"nothing under the box",
         false,
         {{{20, 10}, false, true, {true, false}}, {{40, 50}, false, false, {true, false}}}},
        {"pick-add adds, Shift removes",
         true,
         {{{20, 10}, false, true, {true, false}},
          {{60, 10}, false, true, {true, true}},
          {{20, 10}, true, true, {false, true}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        model->Unselect();
        dbState().pickAdd = c.pickAdd;
        for (const Pick& p : c.picks) {
            EXPECT_EQ(window->PickSelect(Around(p.at), p.shift, false), p.hit);
            EXPECT_EQ(Selected(), p.selected);
        }
        // The block must not go on naming a window once the pick is over.
        EXPECT_EQ(model->pickingWindow, 0u);
    }
}

// The second line is selected before each box, which makes the difference visible. The box up to
// 60 cuts that line in two: as a window box it takes the first line alone and so drops the second,
// as a crossing box it takes both. The empty box lies above both lines, and only pick-add saves
// the old selection.
TEST_F(WindowSelect, WindowAndCrossingBoxesAndAnEmptyBox)
{
    struct Case {
        const char* name;
        bool pickAdd;
        CGeRect box;
        bool crossing;
        std::vector<bool> selected;
    };
    const Case cases[] = {
        {"a window box takes what lies inside", false, {0, 0, 40, 20}, false, {true, false}},
        {"a window box leaves what it only touches", false, {0, 0, 60, 20}, false, {true, false}},
        {"a crossing box takes what it touches", false, {0, 0, 60, 20}, true, {true, true}},
        {"an empty box clears", false, {0, 50, 90, 90}, false, {false, false}},
        {"an empty box in pick-add mode keeps", true, {0, 50, 90, 90}, false, {false, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        model->Unselect();
        model->SelectEnt(*b, true);
        dbState().pickAdd = c.pickAdd;
        window->BoxSelect(c.box, c.crossing, false, false);
        // Without pick-add a box that takes something replaces the selection.
        EXPECT_EQ(Selected(), c.selected);
    }
}

} // namespace

namespace {

class WindowSelectNoBlock : public WindowFixture {};

// With no block to search, the answer of the host's handler becomes the result of the pick: 0
// means nothing was selected, 1 means something was. The box travels as left, bottom, right and
// top in the first four reals, and the flags as integers.
TEST_F(WindowSelectNoBlock, WithoutABlockTheHostSelectsByItsEvents)
{
    auto window = MakeWindow();
    ASSERT_EQ(window->Block(), nullptr);
    Listen(kEventSelEnt1);
    Listen(kEventSelEnts);
    const CGeRect box{1, 2, 3, 4};
    EXPECT_FALSE(window->PickSelect(box, true, false)) << "a handler that answers 0 selected nothing";
    // This handler is put in place after the first pick, which therefore runs with the answer
    // still 0.
    eventLog().during = [](ZvEventRec&) { dbEventState().returnCode = 1; };
    EXPECT_TRUE(window->PickSelect(box, false, true));
    window->BoxSelect(box, true, true, false);
    ASSERT_EQ(Seen().size(), 3u);
    EXPECT_EQ(Seen()[0].kind, kEventSelEnt1);
    EXPECT_EQ(Seen()[0].payload.window, window->Handle());
    EXPECT_EQ(Seen()[0].payload.reals, (std::array<double, kEventValues>{1, 2, 3, 4, 0, 0}));
    EXPECT_EQ(Seen()[0].payload.ints, (std::array<int32_t, kEventValues>{1, 0, 0, 0, 0, 0}));
    EXPECT_EQ(Seen()[1].payload.ints, (std::array<int32_t, kEventValues>{0, 1, 0, 0, 0, 0}));
    EXPECT_EQ(Seen()[2].kind, kEventSelEnts);
    EXPECT_EQ(Seen()[2].payload.ints, (std::array<int32_t, kEventValues>{1, 0, 1, 0, 0, 0}));
}

} // namespace

TEST_F(WindowSelect, AConstructionLineIsPickedAndBoxedAwayFromItsBaseWithinThePixelTolerance)
{
    // A construction line is hit away from its base only by the pixel size the search gives it.
    ZvDbXline* xline = entAddXline(*model, {0, 50}, false, 0.0);
    ASSERT_NE(xline, nullptr);
    // The box reaches from 49.2 to 51.2, so the line at height 50 runs through it, 80 units from
    // its base.
    EXPECT_TRUE(window->PickSelect(Around({80, 50.2}), false, false));
    EXPECT_TRUE(xline->IsSelected());

    model->Unselect();
    window->BoxSelect({60, 40, 90, 60}, true, false, false);
    EXPECT_TRUE(xline->IsSelected()) << "a crossing box touching it away from its base";
    // The crossing box starts at height 40, so the two lines at height 10 stay unselected.
    EXPECT_EQ(Selected(), (std::vector<bool>{false, false}));
}
