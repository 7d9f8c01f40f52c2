// Selection by posted mouse input with no command running: a click selects only the entity under
// it, a Shift-click takes it off again, and a box dragged from right to left crosses what it touches
// while one dragged from left to right takes only what lies inside it.
#include "engine/database/db_state.h"
#include "engine/entities/ent_line.h"
#include "engine/window/win32/tests/wnd_drawing_view_test_support.h"
#include "engine/window/wnd_state.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

constexpr int kSelectWin32Width = 240;
constexpr int kSelectWin32Height = 180;

class SelectWin32 : public WndDrawingViewTest {
protected:
    SelectWin32() : WndDrawingViewTest(kSelectWin32Width, kSelectWin32Height, {0.0, 0.0, 80.0, 60.0}) {}
    void SetUp() override
    {
        dbState().pickAdd = false;
        OpenView();
        a = entAddLine(*model, {10, 10}, {30, 10});
        b = entAddLine(*model, {50, 10}, {70, 10});
        window->Focus();
        PumpMessages();
    }
    void TearDown() override
    {
        WndDrawingViewTest::TearDown();
        dbState().pickAdd = keptPickAdd;
        wndState().pickDrag = keptPickDrag;
    }
    void PostClick(const CGePoint& point, WPARAM keys)
    {
        PostMessageW(View(), WM_MOUSEMOVE, keys, At(point));
        PostMessageW(View(), WM_LBUTTONDOWN, keys | MK_LBUTTON, At(point));
        PostMessageW(View(), WM_LBUTTONUP, keys, At(point));
        PumpMessages();
    }
    void PostDrag(const CGePoint& from, const CGePoint& to)
    {
        TakeFocus();
        PostMessageW(View(), WM_MOUSEMOVE, 0, At(from));
        PostMessageW(View(), WM_LBUTTONDOWN, MK_LBUTTON, At(from));
        PostMessageW(View(), WM_MOUSEMOVE, MK_LBUTTON, At(to));
        PostMessageW(View(), WM_LBUTTONUP, 0, At(to));
        PumpMessages();
    }
    std::vector<bool> Selected() const { return {a->IsSelected(), b->IsSelected()}; }

    const bool keptPickAdd = dbState().pickAdd;
    const bool keptPickDrag = wndState().pickDrag;
    ZvDbLine* a = nullptr;
    ZvDbLine* b = nullptr;
};

} // namespace

TEST_F(SelectWin32, AClickSelectsOnlyThatEntityAndAShiftClickTakesItOff)
{
    // The clicks keep away from the lines' grips: a click on a selected line's grip drags it.
    PostClick({25, 10}, 0);
    EXPECT_EQ(Selected(), (std::vector<bool>{true, false}));
    PostClick({55, 10}, 0);
    EXPECT_EQ(Selected(), (std::vector<bool>{false, true})) << "a click replaces the selection";
    PostClick({25, 10}, MK_SHIFT);
    EXPECT_EQ(Selected(), (std::vector<bool>{true, true})) << "Shift adds";
    PostClick({55, 10}, MK_SHIFT);
    EXPECT_EQ(Selected(), (std::vector<bool>{true, false})) << "Shift on a selected one takes it off";
}

TEST_F(SelectWin32, ABoxDraggedLeftCrossesAndOneDraggedRightTakesWhatLiesInside)
{
    wndState().pickDrag = true;
    struct Case {
        const char* name;
        CGePoint from;
        CGePoint to;
        std::vector<bool> selected;
    };
    const Case cases[] = {
        {"right to left crosses both lines", {60, 30}, {20, 5}, {true, true}},
        {"left to right takes the line inside only", {5, 30}, {60, 5}, {true, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        model->Unselect();
        PostDrag(c.from, c.to);
        EXPECT_EQ(Selected(), c.selected);
        // A view that lost the focus to another program meanwhile picks nothing until it has it back.
        if (GetFocus() == View()) {
            EXPECT_EQ(window->SelectState(), kWndSelectPick);
        }
    }
}
