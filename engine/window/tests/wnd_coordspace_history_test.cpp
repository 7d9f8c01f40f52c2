// The zoom history: runs of one tag make one entry, the engine-wide remembered tag, the oldest
// entry dropped past the limit, and going back through it.
#include "engine/window/tests/wnd_coordspace_test_support.h"

#include <vector>

using CoordSpaceHistory = CoordSpaceFixture;

// Each case starts on a new 500 x 500 view and pans one unit after every push, so the view differs
// each time and only the tag decides whether a push adds an entry.
TEST_F(CoordSpaceHistory, ARunOfOneTagMakesOneEntry)
{
    constexpr int32_t wheel = kWndZoomTagWheel;
    constexpr int32_t key = kWndZoomTagCommand;
    constexpr int32_t hbar = kWndZoomTagHScroll;
    constexpr int32_t vbar = kWndZoomTagVScroll;
    constexpr int32_t pan = kWndZoomTagPan;
    struct Case {
        const char* what;
        std::vector<int32_t> tags;
        uint32_t entries;
    };
    // A push joins the run when its tag equals the remembered one, except for the command tag,
    // which makes an entry each time. Wheel, wheel, wheel, command, wheel gives entries at pushes
    // 1, 4 and 5, so 3.
    const Case cases[] = {
        {"ten wheel steps", std::vector<int32_t>(10, wheel), 1},
        {"wheel steps, a key pan, a wheel step", {wheel, wheel, wheel, key, wheel}, 3},
        {"every command its own", {key, key, key}, 3},
        {"a new tag after another", {wheel, wheel, hbar, hbar, wheel}, 3},
        {"alternating scroll bars", {hbar, vbar, hbar, vbar}, 4},
        {"mouse pan moves", {pan, pan, pan, pan}, 1},
        {"a command ends a run of the same tag", {vbar, vbar, key, vbar, vbar}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CountingCoordSpace space;
        ASSERT_TRUE(space.SetWindowRect(0, 0, 500, 500, true));
        // The remembered tag outlives the space, so it is seeded here; otherwise a case would
        // start with the last tag of the case before it.
        wndState().zoomHistoryTag = key;
        for (const int32_t tag : c.tags) {
            // Callers push the view before they change it.
            space.PushZoomHistory(tag);
            space.Pan(1.0, 0.0);
        }
        EXPECT_EQ(space.View().historyCount, c.entries);
        EXPECT_EQ(wndState().zoomHistoryTag, c.tags.back());
        // The entry holds the view as it was before the first pan, hence 0 to 100 and not 1 to
        // 101.
        EXPECT_TRUE(sameCoordRect(space.View().history[0], {0.0, 0.0, 100.0, 100.0}));
    }
}

TEST_F(CoordSpaceHistory, AnUnchangedViewAndTheMagnifierViewAddNothing)
{
    view.PushZoomHistory(kWndZoomTagCommand);
    view.PushZoomHistory(kWndZoomTagCommand);
    EXPECT_EQ(view.View().historyCount, 1u);
    // No entry is added, yet the wheel tag is remembered, which the check after the magnifier
    // pushes relies on.
    view.PushZoomHistory(kWndZoomTagWheel);
    EXPECT_EQ(view.View().historyCount, 1u) << "a new tag, but the same view";

    ASSERT_TRUE(view.MagnifierOn(2.0, nullptr));
    view.PushZoomHistory(kWndZoomTagCommand);
    view.PushZoomHistory(kWndZoomTagHScroll);
    EXPECT_EQ(view.View().historyCount, 1u);
    EXPECT_EQ(wndState().zoomHistoryTag, kWndZoomTagWheel) << "the magnifier view leaves the tag alone";
    ASSERT_TRUE(view.MagnifierOff());
}

TEST_F(CoordSpaceHistory, TheRememberedTagIsOneForEveryWindow)
{
    CountingCoordSpace other;
    ASSERT_TRUE(other.SetWindowRect(0, 0, 400, 300, true));
    other.PushZoomHistory(kWndZoomTagCommand);
    other.Pan(5.0, 0.0);
    view.PushZoomHistory(kWndZoomTagCommand);
    view.Pan(5.0, 0.0);

    // The last remembered tag is the command, so this push adds an entry. It also leaves the wheel
    // tag behind, and the push in the other window then counts as part of the same run although
    // that view has moved.
    view.PushZoomHistory(kWndZoomTagWheel);
    EXPECT_EQ(view.View().historyCount, 2u);
    other.PushZoomHistory(kWndZoomTagWheel);
    EXPECT_EQ(other.View().historyCount, 1u) << "the wheel run began in the other window";

    // An empty history takes the first view whatever the remembered tag.
    CountingCoordSpace fresh;
    fresh.PushZoomHistory(kWndZoomTagWheel);
    EXPECT_EQ(fresh.View().historyCount, 1u);
}

TEST_F(CoordSpaceHistory, TheOldestEntryIsDroppedAndZoomPreviousGoesBackNewestFirst)
{
    std::vector<CGeRect> pushed;
    // One push more than the history holds, each from a different view, so entry 0 moves on from
    // pushed[0] to pushed[1].
    for (int i = 0; i < 51; ++i) {
        pushed.push_back(view.View().visible);
        view.PushZoomHistory(kWndZoomTagCommand);
        view.Pan(1.0, 2.0);
    }
    ASSERT_EQ(view.View().historyCount, kWndZoomHistoryMax);
    EXPECT_TRUE(sameCoordRect(view.View().history[0], pushed[1])) << "the first view is dropped";
    EXPECT_TRUE(sameCoordRect(view.View().history[kWndZoomHistoryMax - 1], pushed[50]));

    // Step 0 shows pushed[50] and the last step pushed[1]. Going back removes the entry it shows
    // and reports one view change.
    for (size_t i = 0; i < kWndZoomHistoryMax; ++i) {
        view.viewChanges = 0;
        ASSERT_TRUE(view.ZoomPrevious()) << i;
        EXPECT_EQ(view.viewChanges, 1);
        expectRectNear(view.View().visible, pushed[50 - i], 1e-9);
    }
    EXPECT_EQ(view.View().historyCount, 0u);
    EXPECT_FALSE(view.ZoomPrevious()) << "the 51st";
    expectRectNear(view.View().visible, pushed[1], 1e-9);
}
