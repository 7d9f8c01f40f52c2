// The one-shot commands on the display, each started through zvWndExeCommand on a real window: the
// hidden entities shown, duplicate vertices removed with the report answered through the seam,
// undo with and without a step, the host told of each identifier and its parameter through the
// exports, and nothing but the views in emulator mode; a picture of the shown drawing kept.
#include "engine/api/win32/tests/window_frame_fixture.h"
#include "engine/base/yqenglish.h"
#include "engine/base/yqlang.h"
#include "engine/entities/ent_pline.h"
#include "engine/window/wnd_cmdmaker.h"
#include "engine/window/wnd_oneshot.h"

#include <utility>

namespace {

// The identifiers and parameters the host was told of.
std::vector<std::pair<int32_t, int32_t>> oneShotTold;

void ZVCALL OneShotOnCmd1(ZVHANDLE hEvent)
{
    oneShotTold.emplace_back(zvPropGetInt(hEvent, CAD_PROP_EVENT_INT1), zvPropGetInt(hEvent, CAD_PROP_EVENT_INT2));
}

class WindowOneShot : public WindowFrame {
protected:
    void SetUp() override
    {
        WindowFrame::SetUp();
        yqLangAddDefaults();
        keptHandlers = wndState().cmdHandlers;
        wndInstallOneShotCommands();
        oneShotTold.clear();
        ASSERT_NE(zvEventSetProc(CAD_EVENT_CMD1, OneShotOnCmd1, 0, 0), 0u);
    }
    void TearDown() override
    {
        zvEventSetProc(CAD_EVENT_CMD1, nullptr, 0, 0);
        wndState().cmdHandlers = keptHandlers;
        WindowFrame::TearDown();
        yqLangInit();
    }

    std::map<int32_t, WndCmdHandler> keptHandlers;
};

} // namespace

TEST_F(WindowOneShot, OneShotsRunThroughTheExportOnARealWindowAndTellTheHost)
{
    ZvDbLine* hidden = entAddLine(*model, {20.0, 20.0}, {140.0, 100.0});
    hidden->SetHidden(true);
    ZvDbPolyline* pline = entAddPolyline(*model, kPlineFitBulge, false, nullptr);
    for (const CGePoint& p : {CGePoint{20.0, 100.0}, CGePoint{80.0, 20.0}, CGePoint{80.0, 20.0}, CGePoint{140.0, 60.0}})
        pline->AddVertex(p, 0.0, 0.0, 0.0);
    pline->Update();
    model->UpdateExtents();
    ASSERT_EQ(zvBlockSelectEnt(model->Handle(), pline->Handle(), 1), 1);

    EXPECT_EQ(Run(CAD_CMD_UNHIDE, 5), 1);
    EXPECT_FALSE(hidden->IsHidden());

    answers.ExpectMessageBox(kIdOk);
    EXPECT_EQ(Run(CAD_CMD_DELDUPVER, 6), 1);
    ASSERT_EQ(answers.Questions().size(), 1u);
    EXPECT_EQ(answers.Questions()[0].text, u"1 vertices was removed in 1 polylines");
    EXPECT_EQ(answers.Questions()[0].owner, reinterpret_cast<YqWindowRef>(View()));
    EXPECT_EQ(pline->VertexCount(), 3);
    KeepPicture("window_oneshot_unhidden.bmp");

    // One step back; then nothing more to take back: the warning.
    EXPECT_EQ(Run(CAD_CMD_UNDO, 0), 1);
    EXPECT_EQ(pline->VertexCount(), 4);
    answers.Clear();
    answers.ExpectMessageBox(kIdOk);
    EXPECT_EQ(Run(CAD_CMD_UNDO, 0), 1);
    ASSERT_EQ(answers.Questions().size(), 1u);
    EXPECT_EQ(answers.Questions()[0].text, yqLangText(u"UNDO_EMPTY"));
    EXPECT_EQ(pline->VertexCount(), 4);

    // In emulator mode only the views run.
    window->SetEmulatorMode(true);
    EXPECT_EQ(Run(CAD_CMD_MARKVIEW, 8), 0);
    EXPECT_EQ(Run(CAD_CMD_ZOOM_EXT, 0), 1);
    window->SetEmulatorMode(false);

    EXPECT_EQ(oneShotTold, (std::vector<std::pair<int32_t, int32_t>>{
                               {CAD_CMD_UNHIDE, 5}, {CAD_CMD_DELDUPVER, 6}, {CAD_CMD_UNDO, 0}, {CAD_CMD_UNDO, 0}}));
}
