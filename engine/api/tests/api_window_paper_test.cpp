// Drawing windows through the interface: the paper sheet by code, by size and by position, the
// magnifier, the base point of typed input, and zvWndOnClose with a command running, with an
// ordinary block shown and with neither.
#include "engine/api/api_engine.h"
#include "engine/api/tests/api_window_test_support.h"
#include "engine/database/db_block_table.h"
#include "engine/runtime/api_state.h"
#include "engine/window/wnd_cmd.h"

#include <cmath>
#include <limits>
#include <string>
#include <tuple>
#include <vector>

namespace {

// Calls the exports for paper, magnifier, hover text, base point and closing on a handle, then
// reads the window object behind it. Table rows run in order on one window, so a refused row
// expects what the last accepted row left. The closing tests script their surroundings: queued
// pump messages act inside a running command, and an expected message-box answer takes the user's
// place. An ask to close that first has to end a command or leave a block answers 0, and the next
// ask answers 1.
class ApiWindowPaper : public ApiWindowFixture {
protected:
    const ZvPaper& Paper() const { return Window().printParams.paper; }
};

TEST_F(ApiWindowPaper, PaperCodesAreTakenWithTheirOrientationOrRefusedLeavingThePaper)
{
    struct Case {
        int32_t code;
        int32_t orient;
        int32_t result;
        // This and the fields below hold the paper expected after the call, whether it was
        // accepted or refused.
        int32_t codeAfter;
        double width;
        double height;
        uint8_t orientation;
    };
    // Orientation is kept apart from the size: landscape A3 still reads 297 by 420. The four
    // refused codes expect that A3 sheet unchanged, and the unlimited paper keeps the 216 by 279
    // of the Letter row before it.
    const Case cases[] = {
        {CAD_PAPER_A4, 0, 1, CAD_PAPER_A4, 210, 297, CAD_PAPER_PORTRAIT},
        {CAD_PAPER_A3, 1, 1, CAD_PAPER_A3, 297, 420, CAD_PAPER_LANDSCAPE},
        {0, 0, 0, CAD_PAPER_A3, 297, 420, CAD_PAPER_LANDSCAPE},
        {-5, 1, 0, CAD_PAPER_A3, 297, 420, CAD_PAPER_LANDSCAPE},
        {8, 0, 0, CAD_PAPER_A3, 297, 420, CAD_PAPER_LANDSCAPE},
        {99, 0, 0, CAD_PAPER_A3, 297, 420, CAD_PAPER_LANDSCAPE},
        {CAD_PAPER_LETTER, 0, 1, CAD_PAPER_LETTER, 216, 279, CAD_PAPER_PORTRAIT},
        {CAD_PAPER_UNLIMITED, 0, 1, CAD_PAPER_UNLIMITED, 216, 279, CAD_PAPER_PORTRAIT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(zvWndPaperSetSize(window, c.code, c.orient), c.result);
        // A refused paper code is told by the result alone; the error code stays 0 because the
        // window itself was good.
        EXPECT_EQ(zvGetErrorCode(), 0);
        EXPECT_EQ(Paper().code, c.codeAfter);
        // The tolerance is narrower than the gap to Letter's exact 215.9 by 279.4 mm, so the paper
        // must hold the rounded 216 by 279.
        EXPECT_NEAR(Paper().width, c.width, 0.05);
        EXPECT_NEAR(Paper().height, c.height, 0.05);
        EXPECT_EQ(Paper().orientation, c.orientation);
    }
    EXPECT_TRUE(Paper().unlimited);
}

TEST_F(ApiWindowPaper, PaperSizesFindTheirStandardPaperOrAreCustomOrAreRefused)
{
    struct Case {
        double width;
        double height;
        int32_t result;
        int32_t code;
        uint8_t orientation;
    };
    const double inf = std::numeric_limits<double>::infinity();
    // Here the orientation follows from the sides: 297 by 210 is A4 lying down. 148.05 by 209.95
    // is 0.05 off A5 on each side and still counts as A5, while 100 by 150 matches no standard
    // paper and becomes custom.
    const Case cases[] = {
        {297.0, 210.0, 1, CAD_PAPER_A4, CAD_PAPER_LANDSCAPE},
        {148.05, 209.95, 1, CAD_PAPER_A5, CAD_PAPER_PORTRAIT},
        {100.0, 150.0, 1, CAD_PAPER_CUSTOM, CAD_PAPER_PORTRAIT},
        {0.5, 100.0, 0, CAD_PAPER_CUSTOM, CAD_PAPER_PORTRAIT},
        {100.0, inf, 0, CAD_PAPER_CUSTOM, CAD_PAPER_PORTRAIT},
        {std::nan(""), 100.0, 0, CAD_PAPER_CUSTOM, CAD_PAPER_PORTRAIT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        EXPECT_EQ(zvWndPaperSetSize2(window, c.width, c.height), c.result);
        EXPECT_EQ(Paper().code, c.code);
        EXPECT_EQ(Paper().orientation, c.orientation);
    }
    // Compared exactly: a custom size is stored as given, and the three refused rows after it
    // changed nothing.
    EXPECT_EQ(Paper().width, 100.0);
    EXPECT_EQ(Paper().height, 150.0);
}

TEST_F(ApiWindowPaper, ThePaperSheetIsShownInPaperModeAndPlacedByItsLowerLeftCorner)
{
    // Starts from another print area, so the test can tell that switching the sheet off leaves the
    // area alone while switching it on selects the paper.
    Window().printParams.params.area = kPrintAreaExtents;
    EXPECT_EQ(zvWndPaperEnable(window, 0), 1);
    EXPECT_FALSE(Window().drawPaper);
    EXPECT_EQ(Window().printParams.params.area, kPrintAreaExtents);
    // A nonzero value other than 1 also switches the sheet on.
    EXPECT_EQ(zvWndPaperEnable(window, 7), 1);
    EXPECT_TRUE(Window().drawPaper);
    EXPECT_EQ(Window().printParams.params.area, kPrintAreaPaper);
    EXPECT_EQ(zvWndPaperSetPos(window, -12.5, 40.0), 1);
    EXPECT_EQ(Window().printParams.paperOrigin, (CGePoint{-12.5, 40.0}));
}

TEST_F(ApiWindowPaper, TheMagnifierTakesItsSettingsWithinTheirRanges)
{
    ASSERT_EQ(zvWndMagnifier(window, 1, 300, 120, 5, 0), 1);
    // A reference into the window, so the checks after each later call read the current settings.
    const WndMagnifierWindow& m = Window().magnifier;
    EXPECT_TRUE(m.shown);
    EXPECT_EQ(m.width, 300);
    EXPECT_EQ(m.height, 120);
    EXPECT_EQ(m.zoomIndex, 5);
    EXPECT_EQ(m.flags, 0);
    // Out of range: the size and zoom stay as they were.
    for (const auto& [width, height, zoom] : {std::tuple{49, 120, 6}, std::tuple{300, 501, -1}}) {
        // The call still answers 1 and takes the switch and the flags. In the first row the width
        // 49 is refused, and the height and zoom passed with it leave 120 and 5 in place.
        ASSERT_EQ(zvWndMagnifier(window, 0, width, height, zoom, 1), 1);
        EXPECT_FALSE(m.shown);
        EXPECT_EQ(m.width, 300);
        EXPECT_EQ(m.height, 120);
        EXPECT_EQ(m.zoomIndex, 5);
        EXPECT_EQ(m.flags, 1);
    }
}

TEST_F(ApiWindowPaper, TheHoverTextIsShownAlignedAndTakenAwayByANullText)
{
    const WndHoverText& hover = Window().hover;
    ASSERT_EQ(zvWndHoverText(window, reinterpret_cast<const ZVCHAR*>(u"Here"), 12, 34, 4), 1);
    EXPECT_EQ(std::u16string(hover.text.data()), u"Here");
    EXPECT_EQ(hover.pos, (YqPixelPoint{12, 34}));
    // Alignment number 4 of the interface becomes centred horizontally on the text's baseline.
    EXPECT_EQ(hover.align, static_cast<uint32_t>(kWndTaCenter | kWndTaBaseline));
    ASSERT_EQ(zvWndHoverText(window, nullptr, 0, 0, 0), 1);
    // A null text empties the stored string; the first character is what marks it as gone.
    EXPECT_EQ(hover.text[0], u'\0');
}

TEST_F(ApiWindowPaper, TheBasePointAnchorsRelativeInputUntilItIsForgotten)
{
    ASSERT_EQ(zvWndSetBasePoint(window, 1, 5.0, 7.0), 1);
    CGePoint typed;
    // The @ makes the input relative to the base point: 5 + 10 = 15 and 7 + 1 = 8.
    ASSERT_TRUE(Window().ParseInputPoint(u"@10,1", typed, true, false));
    EXPECT_EQ(typed, (CGePoint{15.0, 8.0}));
    // A switch of 0 forgets the point, and the coordinates passed along with it do not set a new
    // one.
    ASSERT_EQ(zvWndSetBasePoint(window, 0, 5.0, 7.0), 1);
    CGePoint nowhere;
    EXPECT_FALSE(Window().GetLastPoint(nowhere));
}

TEST_F(ApiWindowPaper, TheNewExportsRefuseABadWindowWithCodeOneAndNoBox)
{
    const ZVHANDLE bad = 0x7FFF1234;
    EXPECT_EQ(zvWndSetBasePoint(bad, 1, 0, 0), 0);
    EXPECT_EQ(zvGetErrorCode(), 1);
    EXPECT_EQ(zvWndPaperEnable(bad, 1), 0);
    EXPECT_EQ(zvWndPaperSetSize(bad, CAD_PAPER_A4, 0), 0);
    EXPECT_EQ(zvWndPaperSetSize2(bad, 100, 100), 0);
    EXPECT_EQ(zvWndPaperSetPos(bad, 1, 1), 0);
    EXPECT_EQ(zvWndMagnifier(bad, 1, 100, 100, 1, 1), 0);
    EXPECT_EQ(zvWndHoverText(bad, reinterpret_cast<const ZVCHAR*>(u"x"), 1, 1, 1), 0);
    EXPECT_EQ(zvWndOnClose(bad), 0);
    EXPECT_EQ(zvGetErrorCode(), 1);
    // Each refusal above is reported by result and code; no message box was asked for.
    EXPECT_TRUE(answers.Questions().empty());
}

TEST_F(ApiWindowPaper, AWindowShowingModelSpaceOrNoBlockMayCloseAndKeepsItsViewInTheRecentList)
{
    ZvDbDrawing& drw = *apiFindDrawing(drawing);
    drw.SetFileName(u"C:/parts/close-view.zvd");
    CMruList& mru = apiEngine().mru;
    // The recent list belongs to the engine and outlives this window, so its bytes are kept here
    // and loaded back once the view has been checked.
    const std::vector<uint8_t> listBefore = mru.SaveBytes();
    mru.AddFile(drw.FileName(), false);
    ASSERT_EQ(zvWndZoomRect(window, 10, 20, 50, 60), 1);
    // Gives the window extents that differ from the rectangle just zoomed to. The list must return
    // 1, 2, 3, 4, the extents, and not 10, 20, 50, 60.
    Window().SetExtents({1, 2, 3, 4}, false);
    EXPECT_EQ(zvWndOnClose(window), 1);
    double l = 0, b = 0, r = 0, t = 0;
    ASSERT_TRUE(mru.GetView(drw.FileName(), l, b, r, t));
    EXPECT_EQ(l, 1.0);
    EXPECT_EQ(b, 2.0);
    EXPECT_EQ(r, 3.0);
    EXPECT_EQ(t, 4.0);
    mru.Clear();
    mru.LoadBytes(listBefore);
    // With no block shown there is nothing to leave and no view to note, so the first ask is
    // already answered with 1.
    ASSERT_EQ(zvWndSetBlock(window, 0), 1);
    EXPECT_EQ(zvWndOnClose(window), 1);
}

TEST_F(ApiWindowPaper, AnOrdinaryBlockIsLeftFirstAskingAboutItsMovedBasePoint)
{
    ZvDbDrawing& drw = *apiFindDrawing(drawing);
    ZvDbBlock* part = drw.Blocks().AddBlock(u"Part");
    // The first round leaves the block with its base point untouched and expects no question; the
    // second moves the point and expects one.
    for (const bool moved : {false, true}) {
        SCOPED_TRACE(moved);
        answers.Clear();
        ASSERT_TRUE(Window().EditBlockInPlace(part));
        if (moved) {
            part->SetBasePoint({3, 4});
            answers.ExpectMessageBox(kIdYes);
        }
        // The first ask returns the window to model space and answers 0. Only the ask below, made
        // from model space, answers 1; it does not delete the window, so the second round can edit
        // the block again.
        EXPECT_EQ(zvWndOnClose(window), 0);
        EXPECT_EQ(Window().Block(), model);
        EXPECT_EQ(answers.Questions().size(), moved ? 1u : 0u);
        // The scripted Yes must have been used up, which shows that the question was really put.
        EXPECT_EQ(answers.PendingAnswers(), 0u);
        EXPECT_EQ(zvWndOnClose(window), 1);
    }
}

// Runs until its stop flag is set, counting its ends.
class RunningCmd final : public CBaseCmd {
public:
    using CBaseCmd::CBaseCmd;
    bool Start(int32_t) override { return true; }
    void Finish() override { ++finishes; }
    int32_t finishes = 0;
};

TEST_F(ApiWindowPaper, ARunningCommandIsEndedFirstAndTheNextAskMayClose)
{
    constexpr int32_t kRunning = 30060;
    // The window takes ownership of the command, so this pointer is good as long as the window
    // keeps it registered.
    auto* command = static_cast<RunningCmd*>(
        Window().RegisterCommand(std::make_unique<RunningCmd>(kRunning, &Window(), u"RUN", u"")));
    ASSERT_NE(command, nullptr);
    int32_t duringCommand = -1;
    bool wentOn = false;
    auto& pump = static_cast<WndScriptPump&>(*wndState().pump);
    // The first message asks to close from inside the command's loop, which answers 0 and stops
    // the command. The second must then never be taken, so wentOn stays false.
    pump.Then([&] { duringCommand = zvWndOnClose(window); }).Then([&] { wentOn = true; });
    EXPECT_EQ(zvWndExeCommand(window, kRunning, 0), 1);
    EXPECT_EQ(duringCommand, 0);
    EXPECT_EQ(command->finishes, 1);
    EXPECT_EQ(Window().CurrentCmd(), nullptr);
    EXPECT_FALSE(wentOn);
    EXPECT_EQ(zvWndOnClose(window), 1);
}

} // namespace

TEST_F(ApiWindowPaper, ClipRectangleEditingSwitchesALayoutToModelSpaceFirst)
{
    ZvDbBlock* layout = apiFindDrawing(drawing)->Blocks().AddLayout(u"Sheet");
    ASSERT_NE(layout, nullptr);
    // Starts from a layout, so the switch below has to change the shown block before editing can
    // begin.
    ASSERT_TRUE(Window().SetBlock(layout, false));
    EXPECT_EQ(zvPropPutBool(window, CAD_PROP_WND_CRECTS_EDIT, 1), 1);
    EXPECT_EQ(Window().Block(), model);
    EXPECT_TRUE(Window().ClipRectsEdit());
    EXPECT_EQ(zvPropGetBool(window, CAD_PROP_WND_CRECTS_EDIT), 1);
    EXPECT_EQ(zvPropPutBool(window, CAD_PROP_WND_CRECTS_EDIT, 0), 1);
    EXPECT_FALSE(Window().ClipRectsEdit());
    // A window that shows no block edits no rectangles.
    ASSERT_TRUE(Window().SetBlock(nullptr, false));
    EXPECT_EQ(zvPropPutBool(window, CAD_PROP_WND_CRECTS_EDIT, 1), 0);
    EXPECT_FALSE(Window().ClipRectsEdit());
}
