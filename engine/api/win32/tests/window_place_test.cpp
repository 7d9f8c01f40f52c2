// The block, image, hatch, viewport, clip-rectangle and marker commands on the display, each
// started through zvWndExeCommand and driven by posted clicks, Esc and right clicks, their dialogs
// answered through the seam, their entities read back through the exports; pictures kept.
#include "engine/api/win32/tests/window_frame_fixture.h"
#include "engine/annotations/ann_crect.h"
#include "engine/annotations/ann_imageref.h"
#include "engine/annotations/ann_vport.h"
#include "engine/api/api_drawing.h"
#include "engine/base/yqenglish.h"
#include "engine/base/yqlang.h"
#include "engine/commands/cmd_dialogs.h"
#include "engine/commands/cmd_insert_choices.h"
#include "engine/database/db_blockref.h"
#include "engine/database/db_image.h"
#include "engine/dialogs/dlg_values.h"
#include "engine/entities/ent_rect.h"

#include <cmath>

namespace {

// Each test queues its dialog answers and posts its mouse and key messages first, then calls Run,
// which works through them while the command waits for input. The order of posting is therefore
// the order of the command's steps, and one input too few leaves the command waiting. Expected
// coordinates come from OnPixel, because a click lands on a whole pixel and not on the round
// number written in the test. Results are read back as live entities of a type, as the handles
// collected in frameAdded and as the quiet flags of the blocks.
constexpr int32_t kPlacePropType = 5030;
// Read as a boolean. LiveOfType counts an entity only while this is 0, so one that is marked
// deleted but still linked in the model's list does not count.
constexpr int32_t kPlacePropDeleted = 5031;

// Adds language texts, dialog hooks, a clean set of insert choices and the add-entity log to the
// frame fixture. The insert choices are shared state that outlives a test, so they are saved in
// SetUp and put back in TearDown.
class WindowPlace : public WindowFrame {
protected:
    void SetUp() override
    {
        WindowFrame::SetUp();
        yqLangAddDefaults();
        dlgInstallWindowHooks();
        keptChoices = cmdInsertChoices();
        cmdInsertChoices() = {};
        // Emptied before the handler is set, so that the log starts with nothing from an earlier
        // test.
        frameAdded.clear();
        ASSERT_NE(zvEventSetProc(CAD_EVENT_ADDENTITY, FrameOnAddEntity, 0, 0), 0u);
    }
    void TearDown() override
    {
        // The handler comes off before the base fixture tears down, so nothing done there can be
        // reported to it.
        zvEventSetProc(CAD_EVENT_ADDENTITY, nullptr, 0, 0);
        cmdInsertChoices() = keptChoices;
        WindowFrame::TearDown();
        yqLangInit();
    }
    // The lookup result is dereferenced unchecked: the drawing handle must name an open drawing.
    ZvDbDrawing& Drawing() const { return *apiFindDrawing(drawing); }
    ZvDbLine* Line(const CGePoint& a, const CGePoint& b) const
    {
        ZvDbLine* const line = entAddLine(*model, a, b);
        line->Update();
        model->UpdateExtents(line);
        return line;
    }
    // The view takes the focus before the mouse is posted to it.
    void Focus() const
    {
        // A failed ASSERT in a helper returns from the helper only. The test is marked as failed
        // but goes on to post its clicks.
        ASSERT_TRUE(testTakeFocus(View()));
    }
    // Walks the model's own list and keeps its order, which is why the insert test can take back()
    // as the newest reference. Entities on a layout are not seen here.
    std::vector<ZVHANDLE> LiveOfType(int32_t type) const
    {
        std::vector<ZVHANDLE> out;
        for (ZvDbEntity* e = model->FirstEntity(); e; e = e->NextEntity())
            if (zvPropGetInt(e->Handle(), kPlacePropType) == type && zvPropGetBool(e->Handle(), kPlacePropDeleted) == 0)
                out.push_back(e->Handle());
        return out;
    }
    double Float(ZVHANDLE entity, int32_t prop) const { return zvPropGetFloat(entity, prop); }
    // One call takes back one step; the tests rely on a whole command being a single step.
    bool Undo() const { return zvDrwUndo(drawing, 0) == 1; }

    CmdInsertChoices keptChoices;
};

// Makes a block from two selected lines, then inserts it with a growing set of on-screen steps,
// once with a step broken off, and last exploded. The references pile up in the model, so each
// round compares with its own count taken before.
TEST_F(WindowPlace, BlockThenInsertWithEachOnScreenChoice)
{
    ZvDbLine* const a = Line({20, 20}, {60, 20});
    ZvDbLine* const b = Line({20, 20}, {20, 40});
    model->SelectEnt(*a, true);
    model->SelectEnt(*b, true);
    // "Pick point", the click, then the dialog confirmed with the name.
    answers.ExpectDialog(kCmdCreateBlockPick);
    answers.ExpectDialog(kIdOk, [](void* data) { static_cast<ZvBlockParams*>(data)->name = u"Frame"; });
    // Taken before the click is posted, while the view is the one the click will be measured in;
    // this allows the exact comparison below.
    const CGePoint base = OnPixel({20, 20});
    Focus();
    PostClick({20, 20});
    EXPECT_EQ(Run(CAD_CMD_BLOCK, 0), 1);
    // A cast null pointer stays null, so the check on the next line still catches a name that was
    // not found.
    auto* const block = static_cast<ZvDbBlock*>(Drawing().Blocks().FindByName(u"Frame"));
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->BasePoint(), base);
    EXPECT_EQ(model->CountSelectedEntities(), 0);
    // The lines became one reference of the block.
    ASSERT_EQ(LiveOfType(kEntTypeBlockRef).size(), 1u);
    EXPECT_TRUE(LiveOfType(kEntTypeLine).empty());

    struct Case {
        const char* name;
        bool point, scale, angle;
        // Clicks in the order the command asks for them: position, then scale, then angle. A step
        // whose choice is off has no click.
        std::vector<CGePoint> clicks;
        bool rightClickLast;
        // How many references the run adds: 0 where the command is broken off.
        size_t refs;
    };
    // The block is 40 x 20: a scale click 80 away gives 2.
    const Case cases[] = {
        {"point", true, false, false, {{100, 60}}, false, 1},
        {"point and scale", true, true, false, {{100, 60}, {100, 100}}, false, 1},
        {"point, scale and rotation", true, true, true, {{100, 60}, {140, 60}, {100, 100}}, false, 1},
        {"right button in the scale step", true, true, false, {{100, 60}}, true, 0},
    };
    // A reference to the shared choices, so the fields set in the loop are the ones the command
    // reads.
    CmdInsertChoices& choices = cmdInsertChoices();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const size_t before = LiveOfType(kEntTypeBlockRef).size();
        frameAdded.clear();
        choices.pointOnScreen = c.point;
        choices.scaleOnScreen = c.scale;
        choices.angleOnScreen = c.angle;
        // The dialog's answer only supplies the block; position, scale and angle are left to the
        // clicks.
        answers.ExpectDialog(kIdOk, [block](void* data) {
            static_cast<CmdInsertBlockRecord*>(data)->reference->SetBlock(block);
        });
        std::vector<CGePoint> landed;
        Focus();
        for (const CGePoint& p : c.clicks) {
            // The index matches the step: 0 is the position, 1 the scale click, 2 the angle click.
            landed.push_back(OnPixel(p));
            PostClick(p);
        }
        // By now the first click has given the position, so breaking off must also take away the
        // reference begun there: no new entity and no event.
        if (c.rightClickLast)
            PostRightClick({140, 100});
        EXPECT_EQ(Run(CAD_CMD_INSERT, 1), 1);
        const std::vector<ZVHANDLE> refs = LiveOfType(kEntTypeBlockRef);
        ASSERT_EQ(refs.size(), before + c.refs);
        // Both quiet flags must be down again after every way out of the command, the broken-off
        // one included.
        EXPECT_FALSE(model->quiet);
        EXPECT_FALSE(block->quiet);
        if (c.refs == 0) {
            EXPECT_TRUE(frameAdded.empty());
            continue;
        }
        // One event for the finished reference, however many steps it took to place.
        ASSERT_EQ(frameAdded.size(), 1u);
        EXPECT_EQ(frameAdded[0], refs.back());
        EXPECT_EQ(Float(refs.back(), kBlkRefPropX), landed[0].x);
        EXPECT_EQ(Float(refs.back(), kBlkRefPropY), landed[0].y);
        // The distance from the position to the scale click, divided by the block's width of 40.
        // In both scale cases the click lies about 40 away, so the expected factor is about 40 /
        // 40 = 1.
        const double scale = c.scale ? std::hypot(landed[1].x - landed[0].x, landed[1].y - landed[0].y) / 40.0 : 1.0;
        EXPECT_NEAR(Float(refs.back(), kBlkRefPropScaleX), scale, 1e-9);
        // Measured from the position, not from the scale click: from {100, 60} to {100, 100} is
        // straight up, about pi / 2.
        const double angle = c.angle ? std::atan2(landed[2].y - landed[0].y, landed[2].x - landed[0].x) : 0.0;
        EXPECT_NEAR(Float(refs.back(), kBlkRefPropAngle), angle, 1e-9);
    }
    // Explode: the block's two lines, no reference.
    choices = {};
    choices.explode = true;
    const size_t lines = LiveOfType(kEntTypeLine).size();
    const size_t refs = LiveOfType(kEntTypeBlockRef).size();
    answers.ExpectDialog(kIdOk, [block](void* data) {
        CmdInsertBlockRecord& r = *static_cast<CmdInsertBlockRecord*>(data);
        r.reference->SetBlock(block);
        // No click is posted for this run, so the position has to come from the dialog's answer.
        r.reference->SetPosition({30, 90}, true);
    });
    EXPECT_EQ(Run(CAD_CMD_INSERT, 1), 1);
    EXPECT_EQ(LiveOfType(kEntTypeLine).size(), lines + 2);
    EXPECT_EQ(LiveOfType(kEntTypeBlockRef).size(), refs);
    KeepPicture("window_place_insert.bmp");
}

// The block is made in the mode that deletes its source lines, so the model holds no reference
// until the manager inserts one.
TEST_F(WindowPlace, BlocksManagerInsertsThroughItsInsertChoice)
{
    Line({10, 10}, {30, 10});
    model->SelectAll();
    answers.ExpectDialog(kIdOk, [](void* data) {
        auto& p = *static_cast<ZvBlockParams*>(data);
        p.name = u"Bar";
        p.mode = kBlkEntDelete;
    });
    EXPECT_EQ(Run(CAD_CMD_BLOCK, 0), 1);
    ASSERT_TRUE(LiveOfType(kEntTypeBlockRef).empty());
    cmdInsertChoices().pointOnScreen = true;
    answers.ExpectDialog(kCmdBlocksInsert);
    // The insert dialog is confirmed without setting a block, unlike in the test above: the block
    // is the one handed over by the manager.
    answers.ExpectDialog(kIdOk);
    const CGePoint at = OnPixel({80, 50});
    Focus();
    PostClick({80, 50});
    EXPECT_EQ(Run(CAD_CMD_BLOCKS, 0), 1);
    const std::vector<ZVHANDLE> refs = LiveOfType(kEntTypeBlockRef);
    ASSERT_EQ(refs.size(), 1u);
    EXPECT_EQ(Float(refs[0], kBlkRefPropX), at.x);
    EXPECT_EQ(Float(refs[0], kBlkRefPropY), at.y);
    EXPECT_FALSE(model->quiet);
}

// The image is twice as wide as high, and the height of its reference must follow from the dragged
// width. The second half moves, scales and turns that same reference by two pairs of points.
TEST_F(WindowPlace, ImageDraggedThenPositionedOnTwoPoints)
{
    ZvDbImage* const image = Drawing().Images().AddBlank(u"photo");
    ASSERT_TRUE(image->InitBlank(600, 300, 24));
    // Bands of colour, so the picture shows the image.
    for (uint32_t row = 0; row < 300; ++row) {
        uint8_t* const pixels = image->Dib()->Row(row);
        for (uint32_t column = 0; column < 600; ++column) {
            // Three bytes a pixel at 24 bits. Both ramps stay within a byte: 599 / 3 is 199, and
            // 299 * 255 / 300 is 254.
            pixels[3 * column] = static_cast<uint8_t>(column / 3);
            pixels[3 * column + 1] = static_cast<uint8_t>(row * 255 / 300);
            pixels[3 * column + 2] = 200;
        }
    }
    image->MakeCurrent();
    answers.ExpectDialog(kCmdImagesInsert);
    answers.ExpectDialog(kIdOk);
    const CGePoint corner = OnPixel({20, 20});
    // Only 10 above the first corner, though the image will be about 40 high: the drag's width
    // alone sets the size.
    const CGePoint opposite = OnPixel({100, 30});
    Focus();
    PostClick({20, 20});
    PostClick({100, 30});
    EXPECT_EQ(Run(CAD_CMD_IMAGE, 0), 1);
    const std::vector<ZVHANDLE> images = LiveOfType(kEntTypeImageRef);
    ASSERT_EQ(images.size(), 1u);
    ASSERT_EQ(frameAdded.size(), 1u);
    // About 100 - 20 = 80, which gives a height of 40 and a centre near x = 60.
    const double width = opposite.x - corner.x;
    EXPECT_NEAR(Float(images[0], kImgRefPropW), width, 1e-9);
    EXPECT_NEAR(Float(images[0], kImgRefPropH), width / 2, 1e-9);
    EXPECT_NEAR(Float(images[0], kImgRefPropXc), corner.x + width / 2, 1e-9);
    KeepPicture("window_place_image.bmp");

    // Source points at the image's lower corners, targets twice as far apart straight up.
    for (ZvDbEntity* e : Entities())
        if (e->Handle() == images[0])
            model->SelectEnt(*e, true);
    ASSERT_EQ(model->CountSelectedEntities(), 1);
    const CGePoint s1 = OnPixel({20, 20});
    const CGePoint s2 = OnPixel({60, 20});
    const CGePoint t1 = OnPixel({120, 20});
    const CGePoint t2 = OnPixel({120, 100});
    Focus();
    for (const CGePoint p : {CGePoint{20, 20}, CGePoint{60, 20}, CGePoint{120, 20}, CGePoint{120, 100}})
        PostClick(p);
    EXPECT_EQ(Run(CAD_CMD_IMGPOS, 0), 1);
    // The targets are about 80 apart and the sources 40, so the factor is about 2 and the width
    // grows from 80 to 160. The source pair points right and the target pair up, hence the quarter
    // turn.
    const double factor = std::hypot(t2.x - t1.x, t2.y - t1.y) / std::hypot(s2.x - s1.x, s2.y - s1.y);
    EXPECT_NEAR(Float(images[0], kImgRefPropW), width * factor, 1e-6);
    EXPECT_NEAR(Float(images[0], kImgRefPropAngle), kGePi / 2, 1e-6);
    KeepPicture("window_place_image_turned.bmp");
    // A single step must restore the size and the angle together.
    EXPECT_TRUE(Undo());
    EXPECT_NEAR(Float(images[0], kImgRefPropW), width, 1e-9);
    EXPECT_NEAR(Float(images[0], kImgRefPropAngle), 0.0, 1e-9);
}

TEST_F(WindowPlace, HatchIsReportedOnceAndUndoneInOneStep)
{
    ZvDbRect* const rect = entAddRect(*model, {80, 60}, 60, 40, 0, 0, false);
    rect->Update();
    model->UpdateExtents(rect);
    model->SelectEnt(*rect, true);
    // Emptied again here, so that only what the hatch command adds is counted, not the rectangle.
    frameAdded.clear();
    answers.ExpectDialog(kIdOk, [](void* data) { static_cast<ZvHatchParams*>(data)->name = u"SOLID"; });
    EXPECT_EQ(Run(CAD_CMD_HATCH, 0), 1);
    const std::vector<ZVHANDLE> hatches = LiveOfType(kEntTypeHatch);
    ASSERT_EQ(hatches.size(), 1u);
    ASSERT_EQ(frameAdded.size(), 1u);
    EXPECT_EQ(frameAdded[0], hatches[0]);
    EXPECT_EQ(zvPropGetInt(hatches[0], CAD_PROP_HATCH_NENTS), 1);
    // The selection is dropped so that the picture shows the hatch without selection marks.
    model->Unselect();
    KeepPicture("window_place_hatch.bmp");
    EXPECT_TRUE(Undo());
    EXPECT_TRUE(LiveOfType(kEntTypeHatch).empty());
}

TEST_F(WindowPlace, ViewportOnALayoutAndRefusedInModelSpace)
{
    answers.ExpectMessageBox(kIdOk);
    // The refused command still returns 1; the refusal shows only in the message box.
    EXPECT_EQ(Run(CAD_CMD_VPORT, 0), 1);
    ASSERT_EQ(answers.Questions().size(), 1u);
    EXPECT_EQ(answers.Questions()[0].text, yqLangText(u"VPORT_NOPAPER"));
    Line({0, 0}, {1000, 200});
    model->UpdateExtents();
    // A copy taken while the model is on display, since the expected scale needs it after the
    // switch to the layout.
    const CGeRect extents = model->GetExtents();
    ZvDbBlock* const layout = Drawing().Blocks().AddLayout(u"Sheet");
    ASSERT_NE(layout, nullptr);
    ASSERT_TRUE(window->SetBlock(layout, true));
    window->ZoomRect({0.0, 0.0, 160.0, 120.0}, true);
    // Messages left over from the change of block and zoom are worked off before the clicks are
    // posted.
    Drain();
    const CGePoint a = OnPixel({20, 20});
    const CGePoint b = OnPixel({120, 70});
    Focus();
    PostClick({20, 20});
    PostClick({120, 70});
    PostEsc();
    EXPECT_EQ(Run(CAD_CMD_VPORT, 0), 1);
    // LiveOfType walks the model, so the layout is searched here by hand, leaving out hidden
    // viewports.
    std::vector<ZVHANDLE> viewports;
    for (ZvDbEntity* e = layout->FirstEntity(); e; e = e->NextEntity())
        if (zvPropGetInt(e->Handle(), kPlacePropType) == kEntTypeViewport && !e->IsHidden())
            viewports.push_back(e->Handle());
    ASSERT_EQ(viewports.size(), 1u);
    // The model is fitted into the frame by the tighter direction, with 2 percent to spare: about
    // 1000 / 100 = 10 across against 200 / 50 = 4 upwards, so 10 * 1.02 = 10.2.
    const double scale =
        std::max((extents.right - extents.left) / (b.x - a.x), (extents.top - extents.bottom) / (b.y - a.y)) * 1.02;
    EXPECT_NEAR(Float(viewports[0], kVportPropScale), scale, 1e-9);
    EXPECT_FALSE(layout->quiet);
    KeepPicture("window_place_viewport.bmp");
}

// A rectangle given up after its first corner must leave no entity and use up no identifier.
TEST_F(WindowPlace, ClipRectanglesEndedEarlyLeaveNothing)
{
    const size_t before = Entities().size();
    const uint64_t counter = Drawing().IdCounter();
    answers.ExpectDialog(kCmdClipRectsAddOnScreen);
    Focus();
    PostClick({30, 30});
    PostEsc();
    EXPECT_EQ(Run(CAD_CMD_CLIPRECTS, 0), 1);
    EXPECT_EQ(Entities().size(), before);
    // An unchanged counter shows more than the entity count does: nothing was created and then
    // removed again.
    EXPECT_EQ(Drawing().IdCounter(), counter);
    EXPECT_FALSE(model->quiet);
    // The next run draws its own rectangle; the right button after it ends the command.
    answers.ExpectDialog(kCmdClipRectsAddOnScreen);
    // Two answers, because adding is chosen a second time after the first rectangle is drawn; the
    // right click then ends that second round.
    answers.ExpectDialog(kCmdClipRectsAddOnScreen);
    Focus();
    PostClick({30, 30});
    PostClick({90, 70});
    PostRightClick({120, 100});
    EXPECT_EQ(Run(CAD_CMD_CLIPRECTS, 0), 1);
    const std::vector<ZVHANDLE> rects = LiveOfType(kEntTypeClipRect);
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_EQ(Entities().size(), before + 1);
    // About 90 - 30 = 60, the distance between the pixels really hit.
    EXPECT_NEAR(Float(rects[0], kCRectPropW), OnPixel({90, 70}).x - OnPixel({30, 30}).x, 1e-9);
}

TEST_F(WindowPlace, MarkersOnAPickedLine)
{
    Line({20, 60}, {140, 60});
    Focus();
    // Halfway along the line, so that it is picked; the next click lies 40 above it, and the right
    // click ends the command.
    PostClick({80, 60});
    PostClick({80, 100});
    PostRightClick({80, 100});
    EXPECT_EQ(Run(CAD_CMD_MARKADD, 0), 1);
    EXPECT_EQ(model->Markers().Count(), 1u);
    KeepPicture("window_place_marker.bmp");
}

} // namespace
