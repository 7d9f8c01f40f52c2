// The placing commands over the scripted pump: the arithmetic of block scaling, image sizes,
// viewport scales and two-point fits; BLOCK with a picked base point; INSERT with every on-screen
// choice, its start parameters, the repeated last insertion and the explode option, no block left
// quiet however it ends; IMAGE placed from the dialog, by a centre, by a dragged or a typed size;
// IMGPOS and its refused equal points; HATCH of a selection as one undo step; VPORT scaled over
// the model extents; CLRECT ended early leaving nothing; MARKADD on the entities that take markers.
#include "engine/commands/tests/cmd_draw_test_support.h"

#include "engine/annotations/ann_crect.h"
#include "engine/annotations/ann_hatch.h"
#include "engine/annotations/ann_imageref.h"
#include "engine/annotations/ann_vport.h"
#include "engine/commands/cmd_areas.h"
#include "engine/commands/cmd_blocks.h"
#include "engine/commands/cmd_images.h"
#include "engine/commands/cmd_insert_choices.h"
#include "engine/commands/cmd_place_figures.h"
#include "engine/database/db_block_edit.h"
#include "engine/database/db_blockref.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_factory_codes.h"
#include "engine/database/db_format.h"
#include "engine/database/db_image.h"
#include "engine/entities/ent_circle.h"
#include "engine/entities/ent_line.h"
#include "engine/entities/ent_rect.h"
#include "engine/database/db_marker.h"
#include "engine/window/wnd_canvas_record.h"
#include "include/zorvik.h"

#include <cmath>
#include <functional>
#include <optional>

namespace {

// Covers the placing commands in two layers: tables of plain arithmetic first, then whole command
// runs in a window. In the runs a PlaceDialog stands in for the real dialog and plays queued
// answers, while clicks and typed text come from the fixture's script. A test therefore queues its
// dialog steps, calls FreshScript, queues its input and then calls Run. Clicks land on whole
// pixels, so expected positions and sizes come from OnPixel and not from the nominal points. The
// insert choices and the command objects keep values between runs, so tests reset them where a
// case must start clean.
TEST(CmdPlaceFigures, BlockScaleTakesTheLargerSideAsUnit)
{
    struct Case {
        CGeRect extents;
        double distance;
        std::optional<double> scale;
    };
    // The typed or dragged distance is divided by the larger side of the block. A 20 by 10 block
    // at distance 40 gives 40 / 20 = 2, and a 10 by 40 block at distance 10 gives 10 / 40 = 0.25.
    // A block without extent has no unit to divide by, and a distance that is not a number gives
    // no scale either.
    const Case cases[] = {
        {{0, 0, 20, 10}, 20, 1.0},  {{0, 0, 20, 10}, 40, 2.0},   {{0, 0, 10, 40}, 10, 0.25},
        {{-5, -5, 5, 5}, 5, 0.5},   {{0, 0, 100, 100}, 50, 0.5}, {{3, 3, 3, 3}, 10, std::nullopt},
        {{0, 0, 20, 10}, NAN, std::nullopt},
    };
    for (const Case& c : cases) {
        const auto scale = cmdInsertScale(c.distance, cmdInsertUnitLength(c.extents));
        // Stops the test here on a mismatch, because the next lines read the expected value, which
        // must not be done on an empty optional.
        ASSERT_EQ(scale.has_value(), c.scale.has_value());
        if (scale) {
            EXPECT_DOUBLE_EQ(*scale, *c.scale);
        }
    }
}

TEST(CmdPlaceFigures, ImageSizesFromPixelsAndResolution)
{
    struct Case {
        int32_t w;
        int32_t h;
        double dpi;
        std::optional<CmdImageSize> size;
    };
    // A side is pixels / dpi * 25.4, so 600 pixels at 300 dpi make 50.8. At 25.4 dpi one pixel is
    // one drawing unit. A side of zero or less, or a resolution that is zero or infinite, yields
    // no size.
    const Case cases[] = {
        {600, 300, 300, CmdImageSize{50.8, 25.4}}, {300, 300, 25.4, CmdImageSize{300, 300}},
        {600, 300, 254, CmdImageSize{60, 30}},     {1, 2, 72, CmdImageSize{25.4 / 72, 50.8 / 72}},
        {0, 300, 300, std::nullopt},               {600, -1, 300, std::nullopt},
        {600, 300, 0, std::nullopt},               {600, 300, INFINITY, std::nullopt},
    };
    for (const Case& c : cases) {
        const auto size = cmdImageSize(c.w, c.h, c.dpi);
        ASSERT_EQ(size.has_value(), c.size.has_value()) << c.w << "x" << c.h << " at " << c.dpi;
        if (size) {
            EXPECT_NEAR(size->width, c.size->width, 1e-9);
            EXPECT_NEAR(size->height, c.size->height, 1e-9);
        }
    }
}

TEST(CmdPlaceFigures, DraggedAndTypedImageSizesGiveTheResolution)
{
    // The sign of the drag does not matter, but both components must differ from zero.
    struct DragCase {
        double dx;
        double dy;
        std::optional<double> dpi;
        bool byWidth;
    };
    // 600 x 300 pixels: a frame wider than 2:1 is fitted by its width.
    const DragCase drags[] = {
        {60, 10, 254, true},  {-60, -10, 254, true}, {20, 20, 381, false},
        {40, 20, 381, false}, {0, 10, std::nullopt, false}, {10, 0, std::nullopt, false},
    };
    // For a frame of 60 by 10 the width decides: 600 * 25.4 / 60 = 254 dpi. For 20 by 20 the
    // height decides: 300 * 25.4 / 20 = 381 dpi. A frame of exactly 2:1, such as 40 by 20, counts
    // as fitted by height.
    for (const DragCase& c : drags) {
        const auto fit = cmdImageDragFit(600, 300, c.dx, c.dy);
        ASSERT_EQ(fit.has_value(), c.dpi.has_value()) << c.dx << ", " << c.dy;
        if (!fit)
            continue;
        EXPECT_NEAR(fit->dpi, *c.dpi, 1e-9);
        EXPECT_EQ(fit->byWidth, c.byWidth);
        // Turns the resolution back into a size, which must match the dragged frame on the
        // deciding side. The other side may stick out: 254 dpi makes the image 60 by 30 over a
        // frame only 10 high.
        const auto size = cmdImageSize(600, 300, fit->dpi);
        EXPECT_NEAR(c.byWidth ? size->width : size->height, c.byWidth ? std::fabs(c.dx) : std::fabs(c.dy), 1e-9);
    }
    // The flag says which side the number stands for. A width of 60 gives 600 * 25.4 / 60 = 254, a
    // height of 50 gives 300 * 25.4 / 50 = 152.4, and a size of zero or less is refused.
    EXPECT_NEAR(*cmdImageTypedDpi(600, 300, true, 60), 254, 1e-9);
    EXPECT_NEAR(*cmdImageTypedDpi(600, 300, false, 50), 152.4, 1e-9);
    EXPECT_FALSE(cmdImageTypedDpi(600, 300, false, 0));
    EXPECT_FALSE(cmdImageTypedDpi(600, 300, true, -3));
}

TEST(CmdPlaceFigures, ViewportScaleShowsTheModelExtentsWithAMargin)
{
    struct Case {
        CGeRect model;
        CGeRect paper;
        std::optional<double> scale;
    };
    // The scale is the larger of the two ratios of model side to paper side, times 1.02 for the
    // margin. In the first row 1000 / 100 = 10 beats 200 / 50 = 4, giving 10.2. The third row has
    // its paper corners swapped and still counts as 50 by 50. A paper frame with a zero side has
    // no scale.
    const Case cases[] = {
        {{0, 0, 1000, 200}, {0, 0, 100, 50}, 10.2},
        {{0, 0, 200, 1000}, {10, 10, 110, 60}, 20.4},
        {{0, 0, 100, 100}, {50, 50, 0, 0}, 2.04},
        {{-50, -50, 50, 50}, {0, 0, 400, 400}, 0.255},
        {{0, 0, 100, 100}, {0, 0, 0, 50}, std::nullopt},
        {{0, 0, 100, 100}, {0, 0, 50, 0}, std::nullopt},
    };
    for (const Case& c : cases) {
        const auto scale = cmdViewportScale(c.model, c.paper);
        ASSERT_EQ(scale.has_value(), c.scale.has_value());
        if (scale) {
            EXPECT_NEAR(*scale, *c.scale, 1e-12);
        }
    }
}

TEST(CmdPlaceFigures, TwoPointFitsMoveScaleAndTurn)
{
    struct Case {
        CGePoint s1, s2, t1, t2;
        std::optional<CmdTwoPointFit> fit;
    };
    // The move carries s1 onto t1, and the scale and turn then work about t1. In the first row the
    // span grows from 10 to 20 and swings from right to up: scale 2 and a quarter turn. Equal
    // source points leave no length to divide by. Equal target points would shrink the image to
    // nothing, so they are refused as well.
    const Case cases[] = {
        {{0, 0}, {10, 0}, {30, 30}, {30, 50}, CmdTwoPointFit{{30, 30}, 2.0, kGePi / 2}},
        {{5, 5}, {5, 15}, {5, 5}, {5, 15}, CmdTwoPointFit{{0, 0}, 1.0, 0.0}},
        {{1, 1}, {3, 3}, {0, 0}, {-1, -1}, CmdTwoPointFit{{-1, -1}, 0.5, -kGePi}},
        {{2, 2}, {2, 2}, {0, 0}, {10, 0}, std::nullopt},
        {{0, 0}, {10, 0}, {4, 4}, {4, 4}, std::nullopt},
        {{0, 0}, {NAN, 0}, {4, 4}, {5, 4}, std::nullopt},
    };
    for (const Case& c : cases) {
        const auto fit = cmdTwoPointFit(c.s1, c.s2, c.t1, c.t2);
        ASSERT_EQ(fit.has_value(), c.fit.has_value());
        if (!fit)
            continue;
        EXPECT_NEAR(fit->move.x, c.fit->move.x, 1e-12);
        EXPECT_NEAR(fit->move.y, c.fit->move.y, 1e-12);
        EXPECT_NEAR(fit->scale, c.fit->scale, 1e-12);
        // Angles are compared modulo a full turn, so half a turn passes whether it comes back as
        // plus or minus pi.
        EXPECT_NEAR(std::remainder(fit->angle - c.fit->angle, 2 * kGePi), 0.0, 1e-12);
    }
}

TEST(CmdPlaceFigures, MarkersSitOnLinesPolylinesCirclesArcsEllipsesAndRectangles)
{
    // Tries the type codes from 100 to 129, so a type wrongly accepted in that range shows up as
    // well as one wrongly refused.
    for (uint16_t type = 100; type < 130; ++type) {
        const bool takes = type == kEntTypeLine || type == kEntTypePolyline || type == kEntTypeCircle ||
                           type == kEntTypeArc || type == kEntTypeEllipse || type == kEntTypeRect;
        EXPECT_EQ(cmdMarkerTakesType(type), takes) << type;
    }
}

// A dialog of the window's registry answered from a list of steps, each giving the answer and
// editing the record; with none left it answers 0. The records it was opened with are kept.
template <class Record> class PlaceDialog {
public:
    using Step = std::function<intptr_t(Record&)>;
    // Registers itself under the dialog's name with a handler that holds this pointer. The object
    // therefore has to stay alive for as long as a command may open the dialog, and it cannot be
    // copied.
    explicit PlaceDialog(std::u16string_view name)
    {
        wndDialogs().Register<Record>(name, [this](CBaseWnd&, Record& r) -> intptr_t {
            // The record is copied before the step edits it, so asked shows what the command
            // offered and not what the test answered.
            asked.push_back(r);
            if (steps.empty())
                return 0;
            // The step is copied out first, since pop_front destroys the one in the queue.
            const Step next = steps.front();
            steps.pop_front();
            return next(r);
        });
    }
    PlaceDialog(const PlaceDialog&) = delete;
    PlaceDialog& operator=(const PlaceDialog&) = delete;
    std::deque<Step> steps;
    // Grows over all runs of a test, so a check on its size counts from the start of the test and
    // also proves that a run opened no dialog.
    std::vector<Record> asked;
};

class CmdPlace : public CmdDrawFixture {
protected:
    // The insert choices are shared by whoever calls cmdInsertChoices(), so a test starts from
    // default values and the destructor puts the earlier ones back.
    CmdPlace()
    {
        kept = cmdInsertChoices();
        cmdInsertChoices() = {};
    }
    ~CmdPlace() override { cmdInsertChoices() = kept; }

    // Brings the line and then the block's extents up to date, so that tests can go straight on to
    // selecting, picking or measuring.
    ZvDbLine* Line(const CGePoint& a, const CGePoint& b)
    {
        ZvDbLine* const line = entAddLine(*model, a, b);
        line->Update();
        model->UpdateExtents(line);
        return line;
    }
    // A block of two lines spanning 20 x 10 from its base point (0, 0), made without the commands.
    ZvDbBlock* TwoLineBlock(std::u16string name)
    {
        ZvDbLine* const a = Line({0, 0}, {20, 0});
        ZvDbLine* const b = Line({0, 0}, {0, 10});
        // The block is built from a selection with kBlkEntDelete, which deletes the two source
        // lines. Purge then removes them, so a later search for lines in the model does not meet
        // them.
        model->SelectEnt(*a, true);
        model->SelectEnt(*b, true);
        ZvBlockFromSel params;
        params.name = std::move(name);
        params.mode = kBlkEntDelete;
        ZvDbBlock* const made = model->SelBlock(params, nullptr, true);
        model->Purge();
        // The history is cleared so that the first Undo of a test acts on the command and not on
        // this preparation. The counter is read again for the same reason, as making the block has
        // used identifiers.
        drw.UndoManager().Clear();
        startCounter = drw.IdCounter();
        return made;
    }
    // Deleted entities can still be in the list, so they are skipped. Hidden ones are let through,
    // which is why callers test that flag themselves. The list order is kept.
    std::vector<ZvDbBlockRef*> LiveRefs() const
    {
        std::vector<ZvDbBlockRef*> refs;
        for (ZvDbEntity* e : Entities())
            if (!e->IsDeleted() && e->TypeCode() == kEntTypeBlockRef)
                refs.push_back(dbAsBlockRef(e));
        return refs;
    }
    // The type code selects the entities and the cast follows it. T has to be the class belonging
    // to that code, or the result would hold null pointers.
    template <class T> std::vector<T*> LiveOf(uint16_t type) const
    {
        std::vector<T*> out;
        for (ZvDbEntity* e : Entities())
            if (!e->IsDeleted() && e->TypeCode() == type)
                out.push_back(dynamic_cast<T*>(e));
        return out;
    }
    // Where a click at the point lands.
    CGePoint OnPixel(const CGePoint& p) const
    {
        // Goes to the pixel and back, so the point depends on the view of that moment. Call it
        // after the last zoom or block change before the run.
        const WndPixel pixel = window->DrwToPixel(p);
        return window->PixelToDrw(pixel.x, pixel.y);
    }
    // Walks the whole block list of the drawing, since the flag could be left on a block other
    // than the one being inserted.
    void ExpectNoBlockQuiet() const
    {
        for (ZvDbBlock* b = drw.Blocks().FirstBlock(); b; b = b->NextBlock())
            EXPECT_FALSE(b->quiet) << std::string(b->Name().begin(), b->Name().end());
    }
    // Gives false when there is no step left, which a test can use to prove that a command
    // recorded a single one.
    bool Undo() { return drw.UndoManager().Undo(*model); }

    CmdInsertChoices kept;
};

TEST_F(CmdPlace, BlockTakesThePickedBasePointInOneUndoStep)
{
    ZvDbLine* const a = Line({10, 10}, {30, 10});
    ZvDbLine* const b = Line({10, 10}, {10, 20});
    // Two answers are queued: the first asks for a pick on screen, the second confirms when the
    // dialog comes back. The refused run below leaves both of them in place.
    PlaceDialog<ZvBlockParams> dialog(kCmdCreateBlockDialog);
    dialog.steps.push_back([](ZvBlockParams& p) {
        p.name = u"Corner";
        return kCmdCreateBlockPick;
    });
    dialog.steps.push_back([](ZvBlockParams&) { return kIdOk; });
    // Empty selection: the message, no dialog.
    answers.ExpectMessageBox(kIdOk);
    // Run gives true even for the refused start. The refusal shows in the message and in the
    // dialog not being opened.
    EXPECT_TRUE(Run(CAD_CMD_BLOCK, 0));
    ASSERT_EQ(answers.Questions().size(), 1u);
    EXPECT_EQ(answers.Questions()[0].text, yqLangText(u"NOSELENTS"));
    EXPECT_TRUE(dialog.asked.empty());

    model->SelectEnt(*a, true);
    model->SelectEnt(*b, true);
    FreshScript();
    const CGePoint base = OnPixel({12, 14});
    ClickThen({12, 14});
    EXPECT_TRUE(Run(CAD_CMD_BLOCK, 0));
    // The selection spans 10 to 30 across and 10 to 20 up, so its centre (20, 15) is offered
    // first. The typed name must survive the pick and the reopening.
    ASSERT_EQ(dialog.asked.size(), 2u);
    // The dialog first offers the centre of the selection, then the picked point with the name.
    EXPECT_EQ(dialog.asked[0].basePoint, (CGePoint{20, 15}));
    EXPECT_EQ(dialog.asked[1].basePoint, base);
    EXPECT_EQ(dialog.asked[1].name, u"Corner");
    ZvDbBlock* const made = static_cast<ZvDbBlock*>(drw.Blocks().FindByName(u"Corner"));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->BasePoint(), base);
    EXPECT_EQ(model->CountSelectedEntities(), 0);
    // The selection became one reference.
    EXPECT_TRUE(a->IsDeleted());
    EXPECT_TRUE(b->IsDeleted());
    ASSERT_EQ(LiveRefs().size(), 1u);
    // One step has to bring back both lines and remove the reference. Separate steps for the two
    // would leave one of these checks failing.
    EXPECT_TRUE(Undo());
    EXPECT_FALSE(a->IsDeleted());
    EXPECT_FALSE(b->IsDeleted());
    EXPECT_TRUE(LiveRefs().empty());
    ExpectNoBlockQuiet();
}

TEST_F(CmdPlace, InsertPlacesPointThenScaleThenRotationAsChosen)
{
    ZvDbBlock* const block = TwoLineBlock(u"L");
    ASSERT_NE(block, nullptr);
    PlaceDialog<CmdInsertBlockRecord> dialog(kCmdInsertBlockDialog);
    struct Case {
        const char* name;
        bool point, scale, angle;
        std::vector<CGePoint> clicks;
        // Expected from the landed clicks: insertion point, scale and angle.
        std::function<void(const std::vector<CGePoint>&, CGePoint&, double&, double&)> expect;
    };
    // Clicks are used in the order point, scale, rotation, and a part not chosen takes no click.
    // The scale is the distance from the insertion point over 20, the block's larger side: a click
    // 40 to the right gives 2. Without a picked point the distance and the direction are measured
    // from the origin, so (-10, 10) means 135 degrees.
    const Case cases[] = {
        {"point", true, false, false, {{30, 40}},
         [](const auto& c, CGePoint& p, double& s, double& a) { p = c[0], s = 1.0, a = 0.0; }},
        {"point and scale", true, true, false, {{30, 40}, {70, 40}},
         [](const auto& c, CGePoint& p, double& s, double& a) {
             p = c[0], s = std::hypot(c[1].x - c[0].x, c[1].y - c[0].y) / 20.0, a = 0.0;
         }},
        {"all three", true, true, true, {{30, 40}, {50, 40}, {30, 60}},
         [](const auto& c, CGePoint& p, double& s, double& a) {
             p = c[0], s = std::hypot(c[1].x - c[0].x, c[1].y - c[0].y) / 20.0,
             a = std::atan2(c[2].y - c[0].y, c[2].x - c[0].x);
         }},
        {"scale only", false, true, false, {{10, 0}},
         [](const auto& c, CGePoint& p, double& s, double& a) { p = {}, s = std::hypot(c[0].x, c[0].y) / 20.0, a = 0.0; }},
        {"rotation only", false, false, true, {{-10, 10}},
         [](const auto& c, CGePoint& p, double& s, double& a) { p = {}, s = 1.0, a = std::atan2(c[0].y, c[0].x); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        model->ClearEntities();
        drw.UndoManager().Clear();
        cmdInsertChoices() = {};
        CmdInsertChoices& choices = cmdInsertChoices();
        choices.pointOnScreen = c.point;
        choices.scaleOnScreen = c.scale;
        choices.angleOnScreen = c.angle;
        auto* const command = static_cast<CCmd_INSERT*>(window->FindCommand(CAD_CMD_INSERT));
        // The command object lives on between runs and keeps its last point, scale and angle.
        // Without this reset a case that skips a step would inherit the values of the case before.
        command->point = {};
        command->scaleX = command->scaleY = 1.0;
        command->angle = 0.0;
        dialog.steps.push_back([](CmdInsertBlockRecord&) { return kIdOk; });
        std::vector<CGePoint> landed;
        FreshScript();
        for (const CGePoint& p : c.clicks) {
            // The landing point is recorded next to the queued click, so the expected values are
            // worked out from what the command really receives.
            landed.push_back(OnPixel(p));
            ClickThen(p);
        }
        EXPECT_TRUE(Run(CAD_CMD_INSERT, kInsertWithDialog));
        CGePoint point;
        double scale = 0.0;
        double angle = 0.0;
        c.expect(landed, point, scale, angle);
        const std::vector<ZvDbBlockRef*> refs = LiveRefs();
        ASSERT_EQ(refs.size(), 1u);
        EXPECT_EQ(refs[0]->RefBlock(), block);
        // LiveRefs also returns hidden references, so the finished one is checked to be visible.
        EXPECT_EQ(refs[0]->flags & kEntFlagHidden, 0u);
        EXPECT_NEAR(refs[0]->Position().x, point.x, 1e-9);
        EXPECT_NEAR(refs[0]->Position().y, point.y, 1e-9);
        EXPECT_NEAR(refs[0]->ScaleX(), scale, 1e-9);
        EXPECT_NEAR(std::remainder(refs[0]->Angle() - angle, 2 * kGePi), 0.0, 1e-9);
        // The last insertion is kept for a repeat and the next run's offer.
        EXPECT_EQ(choices.lastReference, refs[0]->Handle());
        EXPECT_NEAR(choices.scaleX, scale, 1e-9);
        EXPECT_EQ(command->point, refs[0]->Position());
        ExpectNoBlockQuiet();
        // One undo step takes the reference back.
        EXPECT_TRUE(Undo());
        EXPECT_TRUE(LiveRefs().empty());
    }
}

TEST_F(CmdPlace, InsertRotationIsTheCursorDirectionInEveryAngleUnit)
{
    ASSERT_NE(TwoLineBlock(u"R"), nullptr);
    PlaceDialog<CmdInsertBlockRecord> dialog(kCmdInsertBlockDialog);
    cmdInsertChoices().angleOnScreen = true;
    const int32_t units[] = {kAngleUnitDegree, kAngleUnitDms, kAngleUnitGrad, kAngleUnitRadian, kAngleUnitSurvey};
    for (const int32_t unit : units) {
        SCOPED_TRACE(unit);
        drw.settings.angleUnit = unit;
        // The base angle and direction only change how the angle reads, never the rotation.
        drw.settings.baseAngle = kGePi / 2.0;
        drw.settings.clockwise = 1;
        dialog.steps.push_back([](CmdInsertBlockRecord&) { return kIdOk; });
        FreshScript();
        const CGePoint cursor = OnPixel({-20, 20});
        auto* const command = static_cast<CCmd_INSERT*>(window->FindCommand(CAD_CMD_INSERT));
        std::u16string shown;
        // The cursor text has to be read while the command waits in its rotation step. The
        // callback therefore sends a mouse move by hand, drawn to a recording canvas, and copies
        // the text before the click ends the step.
        pump->Then([&] {
            WndRecordingCanvas canvas(400, 300);
            command->OnMouseMove(canvas, cursor, window->DrwToPixel(cursor), false, false, 0);
            shown = std::u16string(window->CursorText().data());
        });
        ClickThen({-20, 20});
        EXPECT_TRUE(Run(CAD_CMD_INSERT, kInsertWithDialog));
        const double expected = std::atan2(cursor.y, cursor.x);
        // Position 1 means that exactly one character stands before the label. FormatAngle follows
        // the unit, base angle and direction set above, so the text differs from unit to unit
        // while the rotation below does not.
        EXPECT_EQ(shown.find(u"A=" + command->FormatAngle(expected)), size_t{1});
        ASSERT_FALSE(LiveRefs().empty());
        // References from the earlier units stay in the model, and the newest is the last in the
        // list.
        EXPECT_NEAR(LiveRefs().back()->Angle(), expected, 1e-9);
    }
}

TEST_F(CmdPlace, InsertParametersAndTheRepeatedLastInsertion)
{
    ZvDbBlock* const block = TwoLineBlock(u"P");
    ASSERT_NE(block, nullptr);
    PlaceDialog<CmdInsertBlockRecord> dialog(kCmdInsertBlockDialog);
    auto* const command = static_cast<CCmd_INSERT*>(window->FindCommand(CAD_CMD_INSERT));
    // The dialog places it at (5, 6), scale 3, a quarter turn.
    dialog.steps.push_back([](CmdInsertBlockRecord& r) {
        // The record hands the dialog the very reference being placed, so changes made here are
        // what the command keeps and later repeats.
        r.reference->SetPosition({5, 6}, true);
        r.reference->SetScale(3.0);
        r.reference->SetAngle(kGePi / 2);
        return kIdOk;
    });
    EXPECT_TRUE(Run(CAD_CMD_INSERT, kInsertWithDialog));
    ASSERT_EQ(LiveRefs().size(), 1u);
    EXPECT_EQ(command->mode, 0);
    // Repeat: no dialog, the same block, point, scale and angle.
    EXPECT_TRUE(Run(CAD_CMD_INSERT, kInsertRepeat));
    EXPECT_EQ(command->mode, 1);
    // Still one dialog after two insertions, which proves that the repeat asked nothing.
    EXPECT_EQ(dialog.asked.size(), 1u);
    const std::vector<ZvDbBlockRef*> refs = LiveRefs();
    ASSERT_EQ(refs.size(), 2u);
    EXPECT_EQ(refs[1]->RefBlock(), block);
    EXPECT_EQ(refs[1]->Position(), (CGePoint{5, 6}));
    EXPECT_EQ(refs[1]->ScaleX(), 3.0);
    EXPECT_NEAR(refs[1]->Angle(), kGePi / 2, 1e-12);
    EXPECT_EQ(cmdInsertChoices().block, block->Handle());
    // A parameter of 0 keeps the repeat mode.
    EXPECT_TRUE(Run(CAD_CMD_INSERT, 0));
    EXPECT_EQ(LiveRefs().size(), 3u);
    EXPECT_EQ(dialog.asked.size(), 1u);
    // 3 goes back to the dialog without a run.
    const uint64_t counter = drw.IdCounter();
    EXPECT_TRUE(Run(CAD_CMD_INSERT, kInsertReset));
    EXPECT_EQ(command->mode, 0);
    EXPECT_EQ(drw.IdCounter(), counter);
    EXPECT_EQ(dialog.asked.size(), 1u);
    // With the dialog cancelled nothing stays, the identifier given back.
    EXPECT_TRUE(Run(CAD_CMD_INSERT, 0));
    EXPECT_EQ(dialog.asked.size(), 2u);
    EXPECT_EQ(LiveRefs().size(), 3u);
    EXPECT_EQ(drw.IdCounter(), counter);
    ExpectNoBlockQuiet();
}

TEST_F(CmdPlace, InsertExplodesIntoThePiecesInOneUndoStep)
{
    ASSERT_NE(TwoLineBlock(u"X"), nullptr);
    PlaceDialog<CmdInsertBlockRecord> dialog(kCmdInsertBlockDialog);
    cmdInsertChoices().explode = true;
    cmdInsertChoices().pointOnScreen = true;
    dialog.steps.push_back([](CmdInsertBlockRecord&) { return kIdOk; });
    const CGePoint at = OnPixel({40, 40});
    ClickThen({40, 40});
    EXPECT_TRUE(Run(CAD_CMD_INSERT, kInsertWithDialog));
    EXPECT_TRUE(LiveRefs().empty());
    // The block's own source lines were purged, so the two lines found here are the exploded
    // pieces. They are moved by the picked point: the first still runs 20 to the right.
    const std::vector<ZvDbLine*> lines = LiveOf<ZvDbLine>(kEntTypeLine);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]->start, at);
    EXPECT_NEAR(lines[0]->end.x, at.x + 20, 1e-9);
    // The reference does not outlive the explosion, so there is no handle to remember.
    EXPECT_EQ(cmdInsertChoices().lastReference, 0u);
    ExpectNoBlockQuiet();
    EXPECT_TRUE(Undo());
    EXPECT_TRUE(LiveOf<ZvDbLine>(kEntTypeLine).empty());
    EXPECT_TRUE(LiveRefs().empty());
}

TEST_F(CmdPlace, NoBlockStaysQuietHoweverInsertEnds)
{
    ZvDbBlock* const block = TwoLineBlock(u"Q");
    ASSERT_NE(block, nullptr);
    PlaceDialog<CmdInsertBlockRecord> dialog(kCmdInsertBlockDialog);
    CmdInsertChoices& choices = cmdInsertChoices();
    // With all three parts on screen, the command passes through a point, a scale and a rotation
    // step, and the cases below leave it at different depths.
    choices.pointOnScreen = choices.scaleOnScreen = choices.angleOnScreen = true;
    struct Case {
        const char* name;
        bool confirm;
        std::function<void()> script;
    };
    // An empty script means that the closing Esc is the first input to arrive. One click leads on
    // to the scale step and two lead to the rotation step. The first case queues no dialog answer,
    // so the dialog itself cancels.
    const Case cases[] = {
        {"dialog cancelled", false, [] {}},
        {"Esc in the point step", true, [] {}},
        {"right button in the scale step", true, [this] {
             ClickThen({30, 30});
             RightClickThen({60, 30});
         }},
        {"Esc in the rotation step", true, [this] {
             ClickThen({30, 30});
             ClickThen({60, 30});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.confirm)
            dialog.steps.push_back([](CmdInsertBlockRecord&) { return kIdOk; });
        FreshScript();
        c.script();
        EXPECT_TRUE(Run(CAD_CMD_INSERT, kInsertWithDialog));
        ExpectNothingBehind();
        ExpectNoBlockQuiet();
    }
}

TEST_F(CmdPlace, InsertRefusesADrawingWithoutBlocksAndAnEditedBlock)
{
    answers.ExpectMessageBox(kIdOk);
    EXPECT_TRUE(Run(CAD_CMD_INSERT, kInsertWithDialog));
    ASSERT_EQ(answers.Questions().size(), 1u);
    EXPECT_EQ(answers.Questions()[0].text, yqLangText(u"BLK_NOBLOCKS"));
    ZvDbBlock* const block = TwoLineBlock(u"E");
    // Editing the block in the window makes it the one being worked on, and the insertion is
    // refused with its own message.
    ASSERT_TRUE(window->EditBlockInPlace(block));
    answers.ExpectMessageBox(kIdOk);
    EXPECT_TRUE(Run(CAD_CMD_INSERT, kInsertWithDialog));
    // The script was not started afresh, so the message of the first run is still counted and the
    // new one has index 1.
    ASSERT_EQ(answers.Questions().size(), 2u);
    EXPECT_EQ(answers.Questions()[1].text, yqLangText(u"EDITBLOCK_NOCMD"));
    EXPECT_TRUE(block->FirstEntity() && block->FirstEntity()->TypeCode() == kEntTypeLine);
}

TEST_F(CmdPlace, BlocksManagerInsertsEditsAndLeavesTheEditor)
{
    ZvDbBlock* const block = TwoLineBlock(u"M");
    ASSERT_NE(block, nullptr);
    PlaceDialog<CmdBlocksRecord> manager(kCmdBlocksDialog);
    PlaceDialog<CmdInsertBlockRecord> insert(kCmdInsertBlockDialog);
    // The manager names its block through the drawing's current block, so the step sets that
    // before it asks for the insertion. The insert dialog then opens from the manager's command.
    manager.steps.push_back([block](CmdBlocksRecord& r) {
        r.drawing->Blocks().SetCurrent(block);
        return kCmdBlocksInsert;
    });
    insert.steps.push_back([](CmdInsertBlockRecord& r) {
        r.reference->SetPosition({7, 8}, true);
        return kIdOk;
    });
    EXPECT_TRUE(Run(CAD_CMD_BLOCKS, 0));
    ASSERT_EQ(LiveRefs().size(), 1u);
    EXPECT_EQ(LiveRefs()[0]->Position(), (CGePoint{7, 8}));
    auto* const command = static_cast<CCmd_BLOCKS*>(window->FindCommand(CAD_CMD_BLOCKS));
    EXPECT_EQ(command->point, (CGePoint{7, 8}));
    EXPECT_TRUE(Undo());
    EXPECT_TRUE(LiveRefs().empty());
    // Insert, then the dialog cancelled: nothing stays.
    manager.steps.push_back([](CmdBlocksRecord&) { return kCmdBlocksInsert; });
    // No insert step is queued, so that dialog answers 0. The counter proves that the identifier
    // taken for the reference has been given back.
    const uint64_t counter = drw.IdCounter();
    EXPECT_TRUE(Run(CAD_CMD_BLOCKS, 0));
    EXPECT_EQ(drw.IdCounter(), counter);
    EXPECT_TRUE(LiveRefs().empty());
    // Edit, then Close leaves the editor for model space.
    manager.steps.push_back([](CmdBlocksRecord&) { return kIdOk; });
    EXPECT_TRUE(Run(CAD_CMD_BLOCKS, 0));
    EXPECT_EQ(window->Block(), block);
    manager.steps.push_back([](CmdBlocksRecord&) { return 2; });
    EXPECT_TRUE(Run(CAD_CMD_BLOCKS, 0));
    EXPECT_EQ(window->Block(), model);
    EXPECT_EQ(window->PrevBlock(), nullptr) << "the editor is left, so nothing is kept to go back to";
    ExpectNoBlockQuiet();
}

class CmdPlaceImage : public CmdPlace {
protected:
    CmdPlaceImage()
    {
        // The image is made current because the command places the drawing's current image. The
        // counter is read after that, so the preparation is not taken for something left behind by
        // the command.
        image = drw.Images().AddBlank(u"pic");
        image->InitBlank(600, 300, 24);
        image->MakeCurrent();
        // This answer serves the first run of a test. A later run has to queue its own, or the
        // image manager answers 0.
        images.steps.push_back([](CmdImagesRecord&) { return kCmdImagesInsert; });
        startCounter = drw.IdCounter();
    }
    // Gives null both for no reference and for more than one, so a check against it also catches a
    // doubled insertion.
    ZvDbImageRef* Only() const
    {
        const auto refs = LiveOf<ZvDbImageRef>(kEntTypeImageRef);
        return refs.size() == 1 ? refs[0] : nullptr;
    }
    ZvDbImage* image = nullptr;
    PlaceDialog<CmdImagesRecord> images{kCmdImagesDialog};
    PlaceDialog<ZvImageParams> insert{kCmdInsertImageDialog};
};

TEST_F(CmdPlaceImage, SizesFromTheDialogAPickedCentreADragAndATypedSize)
{
    struct Case {
        const char* name;
        bool positionGiven;
        bool sizeGiven;
        std::vector<CGePoint> clicks;
        std::u16string typed;
        // The image's lower-left corner and size from the landed clicks.
        std::function<void(const std::vector<CGePoint>&, CGePoint&, double&, double&)> expect;
    };
    // The 600 by 300 image keeps its 2:1 shape in all cases. A drag of 60 by 10 is decided by the
    // width and gives 60 by 30. From (5, 5) to (25, 90) the drag is 20 by 85, so the height
    // decides and the size is 170 by 85. A single pick with the size given marks the centre, not
    // the corner.
    const Case cases[] = {
        {"all in the dialog", true, true, {}, {},
         [](const auto&, CGePoint& corner, double& w, double& h) { corner = {5, 5}, w = 50.8, h = 25.4; }},
        {"centre picked", false, true, {{50, 50}}, {},
         [](const auto& c, CGePoint& corner, double& w, double& h) {
             w = 50.8, h = 25.4, corner = {c[0].x - w / 2, c[0].y - h / 2};
         }},
        {"size dragged", false, false, {{10, 10}, {70, 20}}, {},
         [](const auto& c, CGePoint& corner, double& w, double& h) {
             corner = c[0], w = c[1].x - c[0].x, h = w / 2;
         }},
        {"size dragged from a given corner", true, false, {{25, 90}}, {},
         [](const auto& c, CGePoint& corner, double& w, double& h) {
             corner = {5, 5}, h = c[0].y - 5, w = 2 * h;
         }},
        {"height typed", false, false, {{10, 10}}, u"50",
         [](const auto& c, CGePoint& corner, double& w, double& h) { corner = c[0], w = 100, h = 50; }},
    };
    auto* const command = static_cast<CCmd_IMAGE*>(window->FindCommand(CAD_CMD_IMAGE));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        model->ClearEntities();
        // The command keeps its parameters from run to run, so resolution and fitted side are set
        // back. With fitWidth off, the typed 50 is read as the height, which makes the image 100
        // wide.
        command->params.dpi = kCmdImageDpiDefault;
        command->params.fitWidth = false;
        // The fixture has already queued the answer for the first case, so one is added only when
        // the queue is empty.
        if (!images.steps.size())
            images.steps.push_back([](CmdImagesRecord&) { return kCmdImagesInsert; });
        insert.steps.push_back([&c](ZvImageParams& p) {
            p.positionGiven = c.positionGiven;
            p.sizeGiven = c.sizeGiven;
            p.position = {5, 5};
            return kIdOk;
        });
        FreshScript();
        std::vector<CGePoint> landed;
        for (const CGePoint& p : c.clicks) {
            landed.push_back(OnPixel(p));
            ClickThen(p);
        }
        if (!c.typed.empty())
            TypeThen(c.typed);
        EXPECT_TRUE(Run(CAD_CMD_IMAGE, 0));
        CGePoint corner;
        double w = 0.0;
        double h = 0.0;
        c.expect(landed, corner, w, h);
        ZvDbImageRef* const made = Only();
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->Image(), image);
        EXPECT_NEAR(made->Width(), w, 1e-9);
        EXPECT_NEAR(made->Height(), h, 1e-9);
        // The cases give the lower-left corner while the reference reports its centre, so half the
        // size is added.
        EXPECT_NEAR(made->Centre().x, corner.x + w / 2, 1e-9);
        EXPECT_NEAR(made->Centre().y, corner.y + h / 2, 1e-9);
        EXPECT_TRUE(Undo());
        EXPECT_EQ(Only(), nullptr);
    }
}

TEST_F(CmdPlaceImage, AnImageWithoutBitmapIsInvalidAndAZeroDragIsIgnored)
{
    ZvDbImage* const empty = drw.Images().AddBlank(u"empty");
    empty->MakeCurrent();
    // Read again because the extra image added here is part of the preparation.
    startCounter = drw.IdCounter();
    answers.ExpectMessageBox(kIdOk);
    EXPECT_TRUE(Run(CAD_CMD_IMAGE, 0));
    ASSERT_EQ(answers.Questions().size(), 1u);
    EXPECT_EQ(answers.Questions()[0].text, u"Invalid image");
    // The image is refused before its dialog opens, so no record reaches the insert dialog.
    EXPECT_TRUE(insert.asked.empty());
    // A click level with the corner gives no height: ignored, the command goes on until Esc.
    image->MakeCurrent();
    images.steps.push_back([](CmdImagesRecord&) { return kCmdImagesInsert; });
    insert.steps.push_back([](ZvImageParams&) { return kIdOk; });
    FreshScript();
    ClickThen({10, 10});
    // The second click is level with the first, so the drag has no height and no resolution can be
    // worked out. Nothing is placed, and the script's Esc then ends the run.
    ClickThen({60, 10});
    EXPECT_TRUE(Run(CAD_CMD_IMAGE, 0));
    EXPECT_EQ(Only(), nullptr);
    ExpectNothingBehind();
}

TEST_F(CmdPlaceImage, ImagePositionFitsTwoPointsAndRefusesEqualOnes)
{
    ZvDbImageRef* const placed = annAddImageRef(*model, image, {0, 0}, false, 20, 10);
    ASSERT_NE(placed, nullptr);
    drw.UndoManager().Clear();
    // Refused without exactly one selected image.
    EXPECT_TRUE(Run(CAD_CMD_IMGPOS, 0));
    EXPECT_TRUE(answers.Questions().empty());

    // Equal source points: the fourth point is refused, the image stays, the step waits.
    model->SelectEnt(*placed, true);
    for (const CGePoint p : {CGePoint{0, 0}, CGePoint{0, 0}, CGePoint{30, 30}, CGePoint{30, 50}})
        ClickThen(p);
    // Queued behind the four clicks, so it sees the command still in step 4 with the fit refused.
    pump->Then([this] { EXPECT_EQ(window->FindCommand(CAD_CMD_IMGPOS)->step, 4); });
    EXPECT_TRUE(Run(CAD_CMD_IMGPOS, 0));
    EXPECT_EQ(placed->Centre(), (CGePoint{10, 5}));
    EXPECT_EQ(placed->Width(), 20.0);

    // Twice as far apart and a quarter turn, typed: about target point 1.
    FreshScript();
    model->SelectEnt(*placed, true);
    // Typed points are exact, so the results below can be given as plain numbers without going
    // through pixels.
    for (const char16_t* text : {u"0,0", u"10,0", u"30,30", u"30,50"})
        TypeThen(text);
    EXPECT_TRUE(Run(CAD_CMD_IMGPOS, 0));
    EXPECT_NEAR(placed->Width(), 40.0, 1e-9);
    EXPECT_NEAR(placed->Height(), 20.0, 1e-9);
    EXPECT_NEAR(placed->Angle(), kGePi / 2, 1e-9);
    // The old centre (10, 5) lies (10, 5) from source point 1. Doubled that is (20, 10), turned by
    // a quarter it is (-10, 20), and from target point 1 at (30, 30) it leads to (20, 50).
    EXPECT_NEAR(placed->Centre().x, 20.0, 1e-9);
    EXPECT_NEAR(placed->Centre().y, 50.0, 1e-9);
    // One undo step reverts the whole change.
    EXPECT_TRUE(Undo());
    EXPECT_NEAR(placed->Width(), 20.0, 1e-9);
    EXPECT_NEAR(placed->Angle(), 0.0, 1e-9);
    EXPECT_NEAR(placed->Centre().x, 10.0, 1e-9);
    EXPECT_NEAR(placed->Centre().y, 5.0, 1e-9);
}

TEST_F(CmdPlace, HatchOfASelectionIsOneReportedUndoStep)
{
    PlaceDialog<ZvHatchParams> dialog(kCmdHatchDialog);
    ZvDbLine* const line = Line({0, 0}, {10, 10});
    // Empty selection, then only lines: the two messages, no dialog.
    answers.ExpectMessageBox(kIdOk);
    answers.ExpectMessageBox(kIdOk);
    EXPECT_TRUE(Run(CAD_CMD_HATCH, 0));
    model->SelectEnt(*line, true);
    EXPECT_TRUE(Run(CAD_CMD_HATCH, 0));
    ASSERT_EQ(answers.Questions().size(), 2u);
    EXPECT_EQ(answers.Questions()[0].text, yqLangText(u"NOSELENTS"));
    EXPECT_EQ(answers.Questions()[1].text, yqLangText(u"HATCH_NOENTS"));
    EXPECT_TRUE(dialog.asked.empty());

    ZvDbRect* const rect = entAddRect(*model, {50, 50}, 40, 20, 0, 0, false);
    ASSERT_NE(rect, nullptr);
    rect->Update();
    // Undo history and modified flag are cleared after the preparation, so what is found later
    // comes from the hatch alone.
    drw.UndoManager().Clear();
    drw.modified = false;
    model->SelectEnt(*rect, true);
    dialog.steps.push_back([](ZvHatchParams& p) {
        p.name = u"SOLID";
        return kIdOk;
    });
    EXPECT_TRUE(Run(CAD_CMD_HATCH, 0));
    ASSERT_EQ(dialog.asked.size(), 1u);
    // The rectangle is 40 by 20 about (50, 50), so it reaches from 30 to 70 across and from 40 to
    // 60 up.
    EXPECT_NEAR(dialog.asked[0].extents.left, 30.0, 1e-9);
    EXPECT_NEAR(dialog.asked[0].extents.top, 60.0, 1e-9);
    const auto hatches = LiveOf<ZvDbHatch>(kEntTypeHatch);
    ASSERT_EQ(hatches.size(), 1u);
    EXPECT_TRUE(drw.modified);
    EXPECT_TRUE(Undo());
    EXPECT_TRUE(LiveOf<ZvDbHatch>(kEntTypeHatch).empty());
    EXPECT_FALSE(rect->IsDeleted());
    // A second undo finds nothing, so the command recorded a single step.
    EXPECT_FALSE(Undo());
}

TEST_F(CmdPlace, ViewportScalesOverTheModelExtentsOnPaperOnly)
{
    // The window still shows model space here, where the command refuses to run.
    answers.ExpectMessageBox(kIdOk);
    EXPECT_TRUE(Run(CAD_CMD_VPORT, 0));
    ASSERT_EQ(answers.Questions().size(), 1u);
    EXPECT_EQ(answers.Questions()[0].text, yqLangText(u"VPORT_NOPAPER"));

    struct Case {
        const char* name;
        std::optional<CGeRect> model;
    };
    const Case cases[] = {{"empty model", std::nullopt}, {"wide model", CGeRect{0, 0, 1000, 200}},
                          {"tall model", CGeRect{-100, 0, 100, 800}}};
    ZvDbBlock* const layout = drw.Blocks().AddLayout(u"Sheet");
    ASSERT_NE(layout, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case before left the window on the layout. The model is refilled and its extents are
        // read before the window goes back to paper.
        window->SetBlock(model, false);
        model->ClearEntities();
        if (c.model)
            Line({c.model->left, c.model->bottom}, {c.model->right, c.model->top});
        model->UpdateExtents();
        const CGeRect extents = model->GetExtents();
        window->SetBlock(layout, false);
        // The zoom has to come before OnPixel, because the landing points depend on the view.
        window->ZoomRect({0, 0, 100, 100}, false);
        layout->ClearEntities();
        FreshScript();
        const CGePoint a = OnPixel({10, 10});
        const CGePoint b = OnPixel({60, 35});
        ClickThen({10, 10});
        ClickThen({60, 35});
        EXPECT_TRUE(Run(CAD_CMD_VPORT, 0));
        std::vector<ZvDbViewport*> made;
        // The viewport belongs to the layout, so its own entity list is walked, leaving out
        // deleted and hidden ones.
        for (ZvDbEntity* e = layout->FirstEntity(); e; e = e->NextEntity())
            if (!e->IsDeleted() && e->TypeCode() == kEntTypeViewport && !(e->flags & kEntFlagHidden))
                made.push_back(dynamic_cast<ZvDbViewport*>(e));
        ASSERT_EQ(made.size(), 1u);
        // The frame is about 50 by 25. For the wide model 1000 / 50 = 20 beats 200 / 25 = 8,
        // giving about 20.4. For the tall one 800 / 25 = 32 decides, giving about 32.6. The landed
        // corners make the expected value exact.
        const double expected = std::max((extents.right - extents.left) / (b.x - a.x),
                                         (extents.top - extents.bottom) / (b.y - a.y)) * 1.02;
        EXPECT_NEAR(made[0]->ViewScale(), expected, 1e-9);
        EXPECT_NEAR(made[0]->ViewCentre().x, (extents.left + extents.right) / 2, 1e-9);
        EXPECT_NEAR(drw.viewportScale, expected, 1e-9);
        EXPECT_FALSE(layout->quiet);
    }
}

TEST_F(CmdPlace, ClipRectanglesEndedEarlyLeaveNothingBehind)
{
    PlaceDialog<CmdClipRectsRecord> dialog(kCmdClipRectsDialog);
    // Esc in the first and in the second corner step.
    for (int clicks = 0; clicks < 2; ++clicks) {
        SCOPED_TRACE(clicks);
        // Sends the command to draw a rectangle on screen. With no click queued, the Esc arrives
        // in the first corner step, with one click in the second.
        dialog.steps.push_back([](CmdClipRectsRecord&) { return kCmdClipRectsAddOnScreen; });
        FreshScript();
        if (clicks > 0)
            ClickThen({10, 10});
        EXPECT_TRUE(Run(CAD_CMD_CLIPRECTS, 0));
        ExpectNothingBehind();
    }
    // One drawn, then the reopened dialog closes: the rectangle stays, edit mode stays on.
    dialog.steps.push_back([](CmdClipRectsRecord&) { return kCmdClipRectsAddOnScreen; });
    // The dialog opens again after the rectangle has been drawn, so this run needs a second answer
    // to close it.
    dialog.steps.push_back([](CmdClipRectsRecord&) { return 0; });
    const CGePoint a = OnPixel({10, 10});
    const CGePoint b = OnPixel({50, 30});
    FreshScript();
    ClickThen({10, 10});
    ClickThen({50, 30});
    EXPECT_TRUE(Run(CAD_CMD_CLIPRECTS, 0));
    const auto rects = LiveOf<ZvDbClipRect>(kEntTypeClipRect);
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_EQ(rects[0]->flags & kEntFlagHidden, 0u);
    EXPECT_NEAR(rects[0]->Width(), b.x - a.x, 1e-9);
    EXPECT_NEAR(rects[0]->Height(), b.y - a.y, 1e-9);
    EXPECT_EQ(drw.ActiveClipRect(), rects[0]);
    EXPECT_TRUE(window->ClipRectsEdit());
    EXPECT_FALSE(model->quiet);
    // The dialog's edit-mode box switches it off.
    dialog.steps.push_back([](CmdClipRectsRecord& r) {
        // The box counts even though the dialog answers 0, and switching edit mode off leaves the
        // rectangle in place.
        r.editMode = false;
        return 0;
    });
    EXPECT_TRUE(Run(CAD_CMD_CLIPRECTS, 0));
    EXPECT_FALSE(window->ClipRectsEdit());
    EXPECT_EQ(LiveOf<ZvDbClipRect>(kEntTypeClipRect).size(), 1u);
}

TEST_F(CmdPlace, MarkersGoOnlyOnTheEntitiesThatTakeThem)
{
    ZvDbLine* const line = Line({10, 10}, {90, 10});
    ZvDbRect* const rect = entAddRect(*model, {50, 50}, 20, 20, 0, 0, false);
    rect->Update();
    // An image takes no marker.
    ZvDbImage* const picture = drw.Images().AddBlank(u"pic");
    ASSERT_TRUE(picture->InitBlank(20, 10, 24));
    ASSERT_NE(annAddImageRef(*model, picture, {15, 75}, true, 20, 10), nullptr);
    model->UpdateExtents();
    // The drawing allows no markers: the command does not run.
    drw.markersAdd = false;
    ClickThen({50, 10});
    EXPECT_TRUE(Run(CAD_CMD_MARKADD, 0));
    EXPECT_EQ(model->Markers().Count(), 0u);
    drw.markersAdd = true;
    // The refused run has left its click unplayed, so the script is started afresh before the four
    // new ones.
    FreshScript();
    // The clicks go to the line, to the left edge of the rectangle at x = 40, to the image and to
    // empty space. Two markers from four clicks show that the last two were passed over.
    ClickThen({50, 10});
    ClickThen({40, 50});
    ClickThen({22, 81});
    ClickThen({70, 90});
    EXPECT_TRUE(Run(CAD_CMD_MARKADD, 0));
    ASSERT_EQ(model->Markers().Count(), 2u);
    int32_t onLine = 0;
    int32_t onRect = 0;
    for (CYqObject* m = model->Markers().First(); m; m = m->Next()) {
        const ZvMarker& marker = *static_cast<ZvMarker*>(m);
        // Counted for each entity, because a total of two would also fit two markers on the same
        // one.
        onLine += marker.entity == line ? 1 : 0;
        onRect += marker.entity == rect ? 1 : 0;
    }
    EXPECT_EQ(onLine, 1);
    EXPECT_EQ(onRect, 1);
}

} // namespace
