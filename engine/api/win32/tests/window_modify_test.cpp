// The modify, dimension and leader commands on the display, each started through zvWndExeCommand
// and driven by posted clicks, Esc and right clicks, their dialogs and menus answered through the
// seam (the text entry and coordinate dialogs reached by name through the window's dialog
// registry), their entities read back through the exports; pictures of both families kept.
#include "engine/api/win32/tests/window_frame_fixture.h"
#include "engine/annotations/ann_dimang.h"
#include "engine/annotations/ann_dimlin.h"
#include "engine/annotations/ann_dimrad.h"
#include "engine/annotations/ann_leader.h"
#include "engine/api/api_drawing.h"
#include "engine/base/yqenglish.h"
#include "engine/base/yqlang.h"
#include "engine/commands/cmd_dialogs.h"
#include "engine/commands/cmd_dims.h"
#include "engine/commands/cmd_offset.h"
#include "engine/dialogs/dlg_values.h"
#include "engine/entities/ent_arc.h"
#include "engine/entities/ent_rect.h"

#include <algorithm>
#include <cmath>

namespace {

// Entity properties by their stable numbers.
constexpr int32_t kModifyPropType = 5030;
constexpr int32_t kModifyPropDeleted = 5031;
constexpr int32_t kModifyPropLineY0 = 5132;
constexpr int32_t kModifyPropBlockX = 4801;
constexpr int32_t kModifyPropBlockY = 4802;

// Tests queue their input and answers first and call Run last. The posted messages wait in the
// thread's queue until the running command takes them, so their order in the test is the order the
// command sees.
class WindowModify : public WindowFrame {
protected:
    void SetUp() override
    {
        WindowFrame::SetUp();
        // The built-in texts: messages read as the user sees them.
        yqLangAddDefaults();
        dlgInstallWindowHooks();
        // Until their own windows join, the text entry and coordinate dialogs are the seam's.
        wndDialogs().Register<CmdTextEntryRecord>(kCmdTextEntryDialog, [](CBaseWnd&, CmdTextEntryRecord& r) {
            // With no answer from the seam the result is 0, the same value the tests give to
            // dismiss a dialog, so the caller still gets a defined result.
            return yqAnswers().AskDialog(kCmdTextEntryDialog, &r, 0).value_or(0);
        });
        wndDialogs().Register<CmdInputCoordsRecord>(kCmdInputCoordsDialog, [](CBaseWnd&, CmdInputCoordsRecord& r) {
            return yqAnswers().AskDialog(kCmdInputCoordsDialog, &r, 0).value_or(0);
        });
        // Emptied before the handler goes in, so that the list starts with what the test itself
        // adds.
        frameAdded.clear();
        ASSERT_NE(zvEventSetProc(CAD_EVENT_ADDENTITY, FrameOnAddEntity, 0, 0), 0u);
    }
    void TearDown() override
    {
        // The handler is taken out while the drawing still exists, before the base class takes the
        // window down.
        zvEventSetProc(CAD_EVENT_ADDENTITY, nullptr, 0, 0);
        WindowFrame::TearDown();
        yqLangInit();
    }
    ZvDbLine* Line(const CGePoint& a, const CGePoint& b) const
    {
        // The line goes straight into the model without a command. Update comes before
        // UpdateExtents, which takes the line in its finished state.
        ZvDbLine* const line = entAddLine(*model, a, b);
        line->Update();
        model->UpdateExtents(line);
        return line;
    }
    // An erased entity keeps its handle and can still be asked for its properties, which lets a
    // test follow the same pointer through erase and undo. A result other than 1 counts as not
    // erased.
    static bool Erased(const ZvDbEntity* e) { return zvPropGetBool(e->Handle(), kModifyPropDeleted) == 1; }
    std::vector<ZvDbEntity*> LiveOfType(uint16_t type) const
    {
        // The order of Live() is kept, so front() is the first live entity of that type.
        std::vector<ZvDbEntity*> out;
        for (ZvDbEntity* e : Live())
            if (zvPropGetInt(e->Handle(), kModifyPropType) == type)
                out.push_back(e);
        return out;
    }
    void AnswerValue(std::u16string text)
    {
        // The answer is used later, when the command opens its dialog, so the text is captured by
        // value. The 1 accepts the dialog; several calls are used up in the order they were made.
        answers.ExpectDialog(1, [text](void* data) { static_cast<DlgInputValueData*>(data)->text = text; });
    }
    bool Undo() const { return zvDrwUndo(drawing, 0) == 1; }
    void PostMove(const CGePoint& point) const
    {
        // The point is rounded to a whole pixel here, so the command may see a slightly different
        // drawing point from the one passed in.
        const WndPixel pixel = window->DrwToPixel(point);
        PostMessageW(View(), WM_MOUSEMOVE, 0, MAKELPARAM(pixel.x, pixel.y));
    }
};

TEST_F(WindowModify, EraseExplodeAndSplitActOnTheSelectionInOneStepEach)
{
    ZvDbLine* const a = Line({10, 10}, {50, 10});
    ZvDbLine* const b = Line({10, 20}, {50, 20});
    ZvDbRect* const rect = entAddRect(*model, {100, 60}, 30, 20, 0, 0, false);
    model->SelectEnt(*a, true);
    model->SelectEnt(*b, true);
    EXPECT_EQ(Run(CAD_CMD_ERASE, 0), 1);
    EXPECT_TRUE(Erased(a));
    EXPECT_TRUE(Erased(b));
    // A single undo brings back both lines, which shows that erasing two entities is one step.
    EXPECT_TRUE(Undo());
    EXPECT_FALSE(Erased(a));
    EXPECT_FALSE(Erased(b));

    model->SelectEnt(*rect, true);
    EXPECT_EQ(Run(CAD_CMD_EXPLODE, 0), 1);
    EXPECT_TRUE(Erased(rect));
    // The two restored lines account for two, so a third live entity has to come from the exploded
    // rectangle.
    EXPECT_GE(Live().size(), 3u);

    // SPLIT: 1 is refused, 4 splits the line and is offered by the next run.
    model->SelectEnt(*a, true);
    AnswerValue(u"1");
    EXPECT_EQ(Run(CAD_CMD_SPLIT, 0), 1);
    EXPECT_FALSE(Erased(a));
    AnswerValue(u"4");
    EXPECT_EQ(Run(CAD_CMD_SPLIT, 0), 1);
    EXPECT_TRUE(Erased(a));
    size_t pieces = 0;
    // Only the pieces of the first line lie at y 10, as the second line is at 20. The erased
    // original has the same y, so a count of 4 also relies on Live() leaving it out.
    for (ZvDbEntity* e : LiveOfType(kEntTypeLine))
        pieces += std::fabs(zvPropGetFloat(e->Handle(), kModifyPropLineY0) - 10.0) < 1e-9 ? 1 : 0;
    EXPECT_EQ(pieces, 4u);
    DlgInputValueData shown;
    // The dialog is dismissed with 0 after its contents are copied, so the remembered count can be
    // read without splitting again. The copy is written through a reference, so it must outlive
    // the run.
    answers.ExpectDialog(0, [&shown](void* data) { shown = *static_cast<DlgInputValueData*>(data); });
    ZvDbEntity* const piece = LiveOfType(kEntTypeLine).front();
    model->SelectEnt(*piece, true);
    EXPECT_EQ(Run(CAD_CMD_SPLIT, 0), 1);
    EXPECT_EQ(shown.text, u"4");
    // The dismissed split leaves the piece selected; without this the erase below would have
    // something to remove.
    model->Unselect();
    // Empty selection: the message, nothing else.
    answers.ExpectMessageBox(kIdOk);
    EXPECT_EQ(Run(CAD_CMD_ERASE, 0), 1);
    ASSERT_FALSE(answers.Questions().empty());
    EXPECT_EQ(answers.Questions().back().text, yqLangText(u"NOSELENTS"));
    // This undo reaches back to the split into four, so neither the dismissed split nor the empty
    // erase left a step of its own.
    EXPECT_TRUE(Undo());
    EXPECT_FALSE(Erased(a));
    KeepPicture("window_modify_split.bmp");
}

TEST_F(WindowModify, FilletJoinsTwoLinesOrSaysItCannot)
{
    // The two lines would meet at (45, 20). A radius of 5 touches them at (40, 20) and (45, 25),
    // exactly their near ends, so the arc fills the gap.
    Line({10, 20}, {40, 20});
    Line({45, 25}, {45, 60});
    ZvDbLine* const lone = Line({90, 10}, {90, 60});
    // The same line twice cannot be filleted: the message with the radius, nothing changed.
    AnswerValue(u"2");
    answers.ExpectMessageBox(kIdOk);
    PostClick({90, 20});
    PostClick({90, 50});
    AnswerValue(u"5");
    PostClick({20, 20});
    PostClick({45, 40});
    // The command goes on to the next pair after a fillet, so Esc has to be the last message or
    // the run would keep waiting.
    PostEsc();
    EXPECT_EQ(Run(CAD_CMD_FILLET, 0), 1);
    const std::vector<ZvDbEntity*> arcs = LiveOfType(kEntTypeArc);
    ASSERT_EQ(arcs.size(), 1u);
    EXPECT_NEAR(static_cast<ZvDbArc*>(arcs[0])->radius, 5.0, 1e-9);
    EXPECT_FALSE(Erased(lone));
    EXPECT_EQ(lone->start, (CGePoint{90, 10}));
    EXPECT_EQ(lone->end, (CGePoint{90, 60}));
    const auto& questions = answers.Questions();
    // The questions also record the radius dialogs, so the message box is looked up by its kind
    // and not by position.
    const auto message = std::find_if(questions.begin(), questions.end(),
                                      [](const YqQuestion& q) { return q.kind == YqAskKind::Message; });
    ASSERT_NE(message, questions.end());
    EXPECT_EQ(message->text, u"Can not insert fillet arc with radius 2.0");
    EXPECT_EQ(message->style, kMbOk | kMbIconError);
    EXPECT_TRUE(Undo());
    EXPECT_TRUE(LiveOfType(kEntTypeArc).empty());
}

TEST_F(WindowModify, OffsetThroughAPointAndAtATypedDistance)
{
    ZvDbLine* const line = Line({10, 50}, {150, 50});
    // The click lands on a whole pixel, so the expected line passes through that pixel's drawing
    // point and not through exactly 30.
    const double y = OnPixel({60, 30}).y;
    PostClick({60, 50});
    PostClick({60, 30});
    PostEsc();
    EXPECT_EQ(Run(CAD_CMD_OFFSET, 1), 1);
    // Distance mode through the menu: the distance typed, then the line and the side above it.
    answers.ExpectPopupMenu(kOffsetMenuDistance);
    // The second click only chooses the side: the new line lies at 50 + 7.5 = 57.5, not at the
    // clicked 90.
    AnswerValue(u"7.5");
    PostRightClick({150, 110});
    PostClick({60, 50});
    PostClick({60, 90});
    // A text that is no number leaves the distance.
    answers.ExpectPopupMenu(kOffsetMenuAskDistance);
    // Common C number parsing accepts "nan", so this is a stricter test than plain letters. The
    // distance stays 7.5, and the next offset lands on 57.5 again.
    AnswerValue(u"nan");
    PostRightClick({150, 110});
    PostClick({100, 50});
    PostClick({100, 80});
    PostEsc();
    EXPECT_EQ(Run(CAD_CMD_OFFSET, 1), 1);
    std::vector<double> ys;
    for (ZvDbEntity* e : LiveOfType(kEntTypeLine))
        if (e != line)
            ys.push_back(zvPropGetFloat(e->Handle(), kModifyPropLineY0));
    // Sorted so that the check does not depend on the order of creation: first the line through
    // the point, then the two at the typed distance.
    std::sort(ys.begin(), ys.end());
    ASSERT_EQ(ys.size(), 3u);
    EXPECT_NEAR(ys[0], y, 1e-9);
    EXPECT_NEAR(ys[1], 57.5, 1e-9);
    EXPECT_NEAR(ys[2], 57.5, 1e-9);
    // The command object keeps its distance after the run ends.
    EXPECT_EQ(static_cast<CCmd_OFFSET*>(window->FindCommand(CAD_CMD_OFFSET))->distance, 7.5);
    KeepPicture("window_modify_offset.bmp");
}

TEST_F(WindowModify, OrderSwapsByPicksAndBasePointIsOneUndoStep)
{
    ZvDbLine* const a = Line({20, 20}, {20, 60});
    ZvDbLine* const b = Line({60, 20}, {60, 60});
    ZvDbLine* const c = Line({100, 20}, {100, 60});
    // The picks are the first and third lines. They trade places and the middle one stays, so a,
    // b, c becomes c, b, a.
    PostClick({20, 40});
    PostClick({100, 40});
    answers.ExpectPopupMenu(kCmdMenuExit);
    PostRightClick({140, 100});
    EXPECT_EQ(Run(CAD_CMD_ORDER, kOrderSwap), 1);
    EXPECT_EQ(Entities(), (std::vector<ZvDbEntity*>{c, b, a}));
    EXPECT_TRUE(window->GetDrawing()->modified);
    EXPECT_TRUE(Undo());
    EXPECT_EQ(Entities(), (std::vector<ZvDbEntity*>{a, b, c}));

    const CGePoint base = OnPixel({30, 45});
    PostClick({30, 45});
    EXPECT_EQ(Run(CAD_CMD_BASEPOINT, 0), 1);
    const ZVHANDLE block = apiRecordHandle(model);
    // Exact comparison works because the expected point went through the same pixel conversion as
    // the click.
    EXPECT_EQ(zvPropGetFloat(block, kModifyPropBlockX), base.x);
    EXPECT_EQ(zvPropGetFloat(block, kModifyPropBlockY), base.y);
    EXPECT_TRUE(Undo());
    EXPECT_EQ(zvPropGetFloat(block, kModifyPropBlockX), 0.0);
    EXPECT_EQ(zvPropGetFloat(block, kModifyPropBlockY), 0.0);
}

TEST_F(WindowModify, EveryDimensionCommandAndTheLeaderAddOneEntityEach)
{
    ZvDbCircle* const circle = entNewCircle(*model);
    circle->SetCenter({30, 90});
    circle->SetRadius(12);
    circle->Update();
    // The arc runs from 0 to 3.0 radians, so it includes its top at (80, 102), where the diametric
    // dimension picks it. The circle is picked at its rightmost point, 30 + 12 = 42.
    entAddArc(*model, {80, 90}, 12, 0.0, 3.0);
    model->Update();
    // The circle and the arc are setup; clearing the list and taking the count here leaves them
    // out of both checks below.
    frameAdded.clear();
    const size_t before = Entities().size();

    // Linear: the cursor moved above the points before the click.
    PostClick({10, 10});
    PostClick({50, 30});
    PostMove({30, 50});
    PostClick({30, 50});
    EXPECT_EQ(Run(CAD_CMD_DIMLIN, 0), 1);
    PostClick({60, 10});
    PostClick({90, 30});
    PostClick({70, 35});
    EXPECT_EQ(Run(CAD_CMD_DIMALI, 0), 1);
    PostClick({110, 10});
    // The leg goes 0.5 across and 30 up, so it is nearly vertical and the dimension measures X, as
    // checked below.
    PostMove({110.5, 40});
    PostClick({110.5, 40});
    EXPECT_EQ(Run(CAD_CMD_DIMORD, 0), 1);
    // Radial on the circle, after a click on nothing; diametric on the arc.
    PostClick({140, 110});
    PostClick({42, 90});
    PostClick({55, 70});
    EXPECT_EQ(Run(CAD_CMD_DIMRAD, 0), 1);
    PostClick({80, 102});
    PostClick({100, 110});
    EXPECT_EQ(Run(CAD_CMD_DIMDIA, 0), 1);
    // From (130, 40) the next two points lie 25 to the right and 25 up, a right angle, and the
    // last click places the dimension between them.
    PostClick({130, 40});
    PostClick({155, 40});
    PostClick({130, 65});
    PostClick({148, 58});
    EXPECT_EQ(Run(CAD_CMD_DIMANG, 0), 1);
    // Leader, arrow first, its text typed.
    answers.ExpectDialog(1, [](void* data) { static_cast<CmdTextEntryRecord*>(data)->text = u"Note"; });
    PostClick({120, 80});
    PostClick({140, 95});
    EXPECT_EQ(Run(CAD_CMD_LEADER, 0), 1);
    // Exit from the menu and Esc add nothing.
    answers.ExpectPopupMenu(kCmdMenuExit);
    PostClick({5, 60});
    PostRightClick({5, 60});
    EXPECT_EQ(Run(CAD_CMD_DIMANG, 0), 1);
    // One point is already given when Esc arrives, so this covers leaving a command halfway.
    PostClick({5, 60});
    PostEsc();
    EXPECT_EQ(Run(CAD_CMD_DIMLIN, 0), 1);

    const std::vector<ZvDbEntity*> all = Entities();
    // Nine commands ran but seven entities were added, so the two abandoned runs left nothing. The
    // loop below needs both sizes to be right before it indexes.
    ASSERT_EQ(all.size(), before + 7);
    ASSERT_EQ(frameAdded.size(), 7u);
    const uint16_t types[] = {kEntTypeDimLin, kEntTypeDimAli, kEntTypeDimOrd, kEntTypeDimRad,
                              kEntTypeDimDia, kEntTypeDimAng, kEntTypeLeader};
    for (size_t i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        // The events must arrive in the order the entities stand in the drawing, which is also the
        // order of the runs.
        EXPECT_EQ(frameAdded[i], all[before + i]->Handle());
        EXPECT_EQ(zvPropGetInt(frameAdded[i], kModifyPropType), types[i]);
        EXPECT_FALSE(all[before + i]->IsHidden());
    }
    // The cursor went straight up from between the points, which gives a horizontal dimension with
    // angle 0.
    EXPECT_EQ(static_cast<ZvDbDimLin*>(all[before])->RotationAngle(), 0.0);
    EXPECT_TRUE(static_cast<ZvDbDimOrd*>(all[before + 2])->IsXOrdinate());
    EXPECT_NEAR(geDistance(static_cast<ZvDbDimRad*>(all[before + 3])->Centre(), {30, 90}), 0, 1e-9);
    // The diametric dimension is read through the radial class too; its centre is that of the arc.
    EXPECT_NEAR(geDistance(static_cast<ZvDbDimRad*>(all[before + 4])->Centre(), {80, 90}), 0, 1e-9);
    EXPECT_EQ(static_cast<ZvDbLeader*>(all[before + 6])->Text(), u"Note");
    EXPECT_FALSE(model->quiet);
    KeepPicture("window_dimensions.bmp");
}

} // namespace
