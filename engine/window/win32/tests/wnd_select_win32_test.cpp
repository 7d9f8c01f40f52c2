// Selection by posted mouse input with no command running: a click selects only the entity under
// it, a Shift-click takes it off again, and a box dragged from right to left crosses what it touches
// while one dragged from left to right takes only what lies inside it.
#include "engine/annotations/ann_register.h"
#include "engine/base/win32/tests/window_test_support.h"
#include "engine/database/db_block.h"
#include "engine/database/db_block_table.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_state.h"
#include "engine/entities/ent_line.h"
#include "engine/window/wnd_state.h"
#include "engine/window/wnd_window.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

constexpr int kSelectWin32Width = 240;
constexpr int kSelectWin32Height = 180;

class SelectWin32 : public ::testing::Test {
protected:
    void SetUp() override
    {
        annRegisterClasses();
        ASSERT_NE(parent.Get(), nullptr);
        dbState().pickAdd = false;
        drawing.InitNew();
        model = drawing.Blocks().FirstBlock();
        a = entAddLine(*model, {10, 10}, {30, 10});
        b = entAddLine(*model, {50, 10}, {70, 10});
        window = std::make_unique<ZvWindow>(parent.Get(), nullptr, 0, 0, kSelectWin32Width, kSelectWin32Height, 0);
        ASSERT_TRUE(window->HasView());
        window->frozen = kWndNotFrozen;
        ASSERT_TRUE(window->Resize(0, 0, kSelectWin32Width, kSelectWin32Height));
        ASSERT_TRUE(window->SetBlock(model, false));
        window->ZoomRect({0.0, 0.0, 80.0, 60.0}, true);
        window->Focus();
        PumpMessages();
    }
    void TearDown() override
    {
        window.reset();
        dbState().pickAdd = keptPickAdd;
        wndState().pickDrag = keptPickDrag;
    }
    HWND View() const { return static_cast<HWND>(window->view); }
    LPARAM At(const CGePoint& point) const
    {
        const WndPixel p = window->DrwToPixel(point);
        return MAKELPARAM(p.x, p.y);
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
        // A press in a view without the focus takes it, and taking it ends a box.
        window->Focus();
        PumpMessages();
        ASSERT_EQ(GetFocus(), View());
        PostMessageW(View(), WM_MOUSEMOVE, 0, At(from));
        PostMessageW(View(), WM_LBUTTONDOWN, MK_LBUTTON, At(from));
        PostMessageW(View(), WM_MOUSEMOVE, MK_LBUTTON, At(to));
        PostMessageW(View(), WM_LBUTTONUP, 0, At(to));
        PumpMessages();
    }
    std::vector<bool> Selected() const { return {a->IsSelected(), b->IsSelected()}; }

    const bool keptPickAdd = dbState().pickAdd;
    const bool keptPickDrag = wndState().pickDrag;
    TestOwnerWindow parent{40, 40, 300, 240};
    ZvDbDrawing drawing;
    ZvDbBlock* model = nullptr;
    ZvDbLine* a = nullptr;
    ZvDbLine* b = nullptr;
    std::unique_ptr<ZvWindow> window;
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
        EXPECT_EQ(window->selectState, kWndSelectPick);
    }
}
