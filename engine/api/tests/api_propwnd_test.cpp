// The property-window exports: made on a parent, linked to a drawing window both ways, updated,
// resized, switched off and on, its divider through the property dispatch, deleted; every export
// refuses a handle of no property window, and a deleted one or one whose drawing window is gone
// is never followed.
#include "engine/api/tests/api_window_test_support.h"

#include "engine/api/api_engine.h"
#include "engine/api/api_props.h"
#include "engine/base/tests/scratch_folder.h"
#include "engine/base/yqlang.h"
#include "engine/dialogs/dlg_propwnd.h"
#include "engine/window/wnd_hooks.h"

#include <cmath>
#include <filesystem>
#include <string>

namespace {

class ApiPropWnd : public ApiWindowFixture {
protected:
    ApiPropWnd() : ApiWindowFixture(dlgInstallPropWindowHooks)
    {
        static int parent = 0;
        props = zvCreateProps(&parent);
    }
    ~ApiPropWnd() override { zvDeleteProps(props); }
    void SetUp() override
    {
#ifdef _WIN32
        // Windows makes the property window's windows only on a real parent; the Win32 tests and
        // the plain C host make it there.
        if (!props)
            GTEST_SKIP() << "no real parent window in this test program";
#endif
    }
    ZvPropWnd& Props() const { return *apiFindPropWnd(props); }
    static std::vector<std::u16string> NoSelection() { return {std::u16string(yqLangText(u"PROP_NOSEL"))}; }

    ZVHANDLE props = 0;
};

TEST_F(ApiPropWnd, LinkedBothWaysItListsTheSelectionOfTheWindow)
{
    ASSERT_NE(props, 0u);
    EXPECT_EQ(zvCreateProps(nullptr), 0u);
    EXPECT_EQ(zvWndSetProps(window, props), 1);
    EXPECT_EQ(Window().LinkedPropWindow(), &Props());
    EXPECT_EQ(Props().Connected(), &Window());
    EXPECT_EQ(Props().TypeItems(), NoSelection());
    EXPECT_FALSE(Props().Rows().empty());

    ZvDbEntity* line = Line(0, 0, 10, 0);
    ZvDbEntity* other = Line(0, 0, 10, 5);
    ASSERT_TRUE(model->SelectEnt(*line, true));
    ASSERT_TRUE(model->SelectEnt(*other, true));
    EXPECT_EQ(zvPropsUpdate(props, 1), 1);
    EXPECT_EQ(Props().TypeItems(), std::vector<std::u16string>{u"Line (2)"});
    EXPECT_EQ(zvPropsResize(props, 5, 6, 250, 400), 1);
    EXPECT_EQ(Props().Placement().width, 250);

    EXPECT_EQ(zvWndSetProps(window, 0), 1);
    EXPECT_EQ(Window().LinkedPropWindow(), nullptr);
    EXPECT_EQ(Props().Connected(), nullptr);
}

TEST_F(ApiPropWnd, EnableAndDividerGoThroughThePropertyDispatch)
{
    EXPECT_EQ(zvPropGetBool(props, CAD_PROP_PROPWND_ENABLE), 1);
    EXPECT_EQ(zvPropGetFloat(props, CAD_PROP_PROPWND_DIVCOEF), 0.5);
    const struct {
        double value;
        int32_t taken;
    } cases[] = {{0.2, 0}, {0.8, 0}, {0.35, 1}, {std::nan(""), 0}, {1e300, 0}, {0.79, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        const double before = zvPropGetFloat(props, CAD_PROP_PROPWND_DIVCOEF);
        EXPECT_EQ(zvPropPutFloat(props, CAD_PROP_PROPWND_DIVCOEF, c.value), c.taken);
        EXPECT_EQ(zvPropGetFloat(props, CAD_PROP_PROPWND_DIVCOEF), c.taken ? c.value : before);
    }
    EXPECT_EQ(zvPropPutInt(props, CAD_PROP_PROPWND_DIVCOEF, 0), 0);
    EXPECT_EQ(zvPropPutBool(props, CAD_PROP_PROPWND_ENABLE, 0), 1);
    EXPECT_EQ(zvPropGetBool(props, CAD_PROP_PROPWND_ENABLE), 0);
    EXPECT_EQ(zvPropPutInt(props, CAD_PROP_PROPWND_ENABLE, 1), 1);
    EXPECT_EQ(zvPropGetBool(props, CAD_PROP_PROPWND_ENABLE), 1);
    // Not a property of other objects, nor of the engine.
    EXPECT_EQ(zvPropPutFloat(window, CAD_PROP_PROPWND_DIVCOEF, 0.3), 0);
    EXPECT_EQ(zvPropGetBool(0, CAD_PROP_PROPWND_ENABLE), 0);
}

TEST_F(ApiPropWnd, EveryExportRefusesAHandleOfNoPropertyWindow)
{
    for (const ZVHANDLE bad : {ZVHANDLE{0}, drawing, window, ZVHANDLE{0xFFFFFF}}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(zvDeleteProps(bad), 0);
        EXPECT_EQ(zvPropsResize(bad, 0, 0, 100, 100), 0);
        EXPECT_EQ(zvPropsUpdate(bad, 1), 0);
        EXPECT_EQ(zvPropGetFloat(bad, CAD_PROP_PROPWND_DIVCOEF), 0.0);
    }
}

TEST_F(ApiPropWnd, ADeletedPropertyWindowIsUnlinkedAndAGoneDrawingWindowIsNone)
{
    ASSERT_EQ(zvWndSetProps(window, props), 1);
    EXPECT_EQ(zvDeleteProps(props), 1);
    EXPECT_EQ(Window().LinkedPropWindow(), nullptr);
    EXPECT_EQ(zvDeleteProps(props), 0);
    EXPECT_EQ(zvPropsUpdate(props, 1), 0);
    EXPECT_EQ(zvPropGetBool(props, CAD_PROP_PROPWND_ENABLE), 0);

    static int parent = 0;
    props = zvCreateProps(&parent);
    ASSERT_EQ(zvWndSetProps(window, props), 1);
    // Linked to a second window, the first lets go.
    static int otherParent = 0;
    const ZVHANDLE second = zvCreateWindow(&otherParent, 0);
    ASSERT_EQ(zvWndSetBlock(second, drawing), 1);
    ASSERT_EQ(zvWndSetProps(second, props), 1);
    EXPECT_EQ(Window().LinkedPropWindow(), nullptr);
    EXPECT_EQ(zvDeleteWindow(second), 1);
    EXPECT_EQ(Props().Connected(), nullptr);
    EXPECT_EQ(zvPropsUpdate(props, 1), 1);
    EXPECT_EQ(Props().TypeItems(), NoSelection());
    EXPECT_TRUE(Props().Rows().empty());
}

// Two drawing windows, each with a property window of its own: a drawing saved under a new name
// and loaded again, a window's drawing deleted under it, the property windows moved between the
// windows and deleted in either order; whatever the other window does, neither ever follows a
// property window or a window that is gone.
TEST_F(ApiPropWnd, TwoWindowsEachWithItsOwnPropertyWindowOutliveEachOther)
{
    ASSERT_NE(props, 0u);
    const std::vector<uint8_t> savedMru = apiEngine().mru.SaveBytes();
    const ScratchFolder scratch("zv_api_propwnd");
    const std::u16string file = (scratch.Path() / "linked.zvd").u16string();
    const auto* fileName = reinterpret_cast<const ZVCHAR*>(file.c_str());
    ZvDbEntity* const line = Line(0, 0, 10, 0);

    static int secondParent = 0;
    static int secondPropsParent = 0;
    ZVHANDLE second = zvCreateWindow(&secondParent, 0);
    ZVHANDLE secondDrawing = zvCreateDrawing();
    ZVHANDLE secondProps = zvCreateProps(&secondPropsParent);
    ASSERT_NE(secondProps, 0u);
    ASSERT_EQ(zvWndSetBlock(second, secondDrawing), 1);
    ASSERT_EQ(zvWndResize(second, 0, 0, 300, 200), 1);
    ASSERT_EQ(zvWndSetProps(window, props), 1);
    ASSERT_EQ(zvWndSetProps(second, secondProps), 1);
    const auto selectionOf = [](ZVHANDLE wnd) { return apiFindPropWnd(wnd)->TypeItems(); };

    // The first drawing saved under a new name through its window, loaded into the second.
    ASSERT_EQ(zvDrwSave(drawing, fileName, 0, window), 1);
    ASSERT_EQ(zvDrwLoad(secondDrawing, fileName, second), 1);
    ASSERT_TRUE(model->SelectEnt(*line, true));
    EXPECT_EQ(zvPropsUpdate(props, 1), 1);
    EXPECT_EQ(selectionOf(props), std::vector<std::u16string>{u"Line"});
    EXPECT_EQ(zvPropsUpdate(secondProps, 1), 1);
    EXPECT_EQ(selectionOf(secondProps), NoSelection());
    ASSERT_EQ(zvDrwSave(secondDrawing, fileName, 1, second), 1);

    // The second window's property window taken over by the first window and deleted; then the
    // first window's own property window links to the second window.
    ASSERT_EQ(zvWndSetProps(window, secondProps), 1);
    EXPECT_EQ(Props().Connected(), nullptr);
    EXPECT_EQ(apiFindWindow(second)->LinkedPropWindow(), nullptr);
    ASSERT_EQ(zvWndSetProps(second, props), 1);
    EXPECT_EQ(zvDeleteProps(secondProps), 1);
    EXPECT_EQ(Window().LinkedPropWindow(), nullptr);
    EXPECT_EQ(zvWndSetProps(window, secondProps), 0);
    model->SelectEnt(*line, false);
    ASSERT_EQ(zvWndSetBlock(window, drawing), 1);
    EXPECT_EQ(zvWndSetProps(window, 0), 1);

    // The second drawing deleted under its window, then the window: its property window is left
    // with nothing to show and the first window goes on.
    EXPECT_EQ(zvDeleteDrawing(secondDrawing), 1);
    EXPECT_EQ(zvPropsUpdate(props, 1), 1);
    EXPECT_EQ(zvDeleteWindow(second), 1);
    EXPECT_EQ(zvPropsUpdate(props, 1), 1);
    EXPECT_TRUE(Props().Rows().empty());
    ASSERT_EQ(zvWndSetProps(window, props), 1);
    ASSERT_TRUE(model->SelectEnt(*line, true));
    EXPECT_EQ(zvPropsUpdate(props, 1), 1);
    EXPECT_EQ(selectionOf(props), std::vector<std::u16string>{u"Line"});
    EXPECT_EQ(zvDrwSave(drawing, fileName, 1, window), 1);
    EXPECT_EQ(zvDrwLoad(drawing, fileName, window), 1);
    model = apiFindDrawing(drawing)->Blocks().FirstBlock();
    EXPECT_EQ(zvPropsUpdate(props, 1), 1);
    EXPECT_EQ(selectionOf(props), NoSelection());
    apiEngine().mru.Clear();
    apiEngine().mru.LoadBytes(savedMru);
}

} // namespace
