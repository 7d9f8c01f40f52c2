// The object-snap popup under Wine: Shift + right click while LINE runs, the popup answered
// through the seam with "Endpoint", makes only the next pick snap to an endpoint; the running
// modes and the switch stay as they were.
#include "engine/api/win32/tests/window_frame_fixture.h"
#include "engine/database/db_aids.h"

namespace {

using WindowSnapMenu = WindowFrame;

} // namespace

TEST_F(WindowSnapMenu, ShiftRightClickDuringLineSetsAOneShotMode)
{
    ZvDbLine* existing = entAddLine(*model, {100, 20}, {140, 20});
    ASSERT_NE(existing, nullptr);
    ZvOsnap& osnap = window->Osnap();
    osnap.running = false;
    osnap.modes = kOsnapMidpoint;
    // The first point, then the popup over the view, then a pick near the existing line's end
    // that snaps to it, then one more pick near it that does not snap, then Esc.
    PostClick({20, 60});
    answers.ExpectPopupMenu(1102);
    PostClick({60, 60}, WM_RBUTTONDOWN, WM_RBUTTONUP, MK_SHIFT);
    PostClick({138, 22});
    PostClick({100, 22});
    PostEsc();
    EXPECT_EQ(Run(CAD_CMD_LINE, 0), 1);
    ASSERT_FALSE(answers.Questions().empty());
    const YqQuestion& popup = answers.Questions()[0];
    EXPECT_EQ(popup.kind, YqAskKind::Menu);
    ASSERT_FALSE(popup.items.empty());
    EXPECT_EQ(popup.items.front().command, 1102) << "no running-snap switch while a command runs";
    EXPECT_EQ(popup.items.back().command, 1100) << "None ends the popup";

    std::vector<ZvDbLine*> drawn;
    for (ZvDbEntity* e : Live())
        if (e != existing && e->TypeCode() == kEntTypeLine)
            drawn.push_back(static_cast<ZvDbLine*>(e));
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(drawn[0]->end.x, 140) << "snapped to the endpoint";
    EXPECT_EQ(drawn[0]->end.y, 20);
    const CGePoint free = OnPixel({100, 22});
    EXPECT_NEAR(drawn[1]->end.x, free.x, 1e-9) << "only the next pick snaps";
    EXPECT_NEAR(drawn[1]->end.y, free.y, 1e-9);
    EXPECT_FALSE(osnap.running);
    EXPECT_EQ(osnap.modes, kOsnapMidpoint);
    EXPECT_EQ(osnap.oneShot, 0);
    KeepPicture("window_snap_popup_line.bmp");
}
