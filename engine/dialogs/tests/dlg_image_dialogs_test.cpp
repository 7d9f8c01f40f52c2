// Insert Image, Img Pos and Image Resolution without windows: the two resolution boxes in step,
// a resolution that is not above 0 refused, the resampling arithmetic with the proportions kept
// and free, the counts held to 1..9,999, Origin, and OK on the reference: nothing at all without a
// change, else square pixels, sides and the resampling, found again by identifier.
#include "engine/annotations/ann_imageref.h"
#include "engine/annotations/ann_register.h"
#include "engine/base/yqanswer.h"
#include "engine/base/yqkeep.h"
#include "engine/database/db_block_table.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_image.h"
#include "engine/dialogs/dlg_image_dialogs.h"
#include "engine/dialogs/dlg_values.h"
#include "engine/window/tests/wnd_window_test_support.h"
#include "engine/window/wnd_hooks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

// Dots per inch divided by 25.4 give dots per millimetre, so 300 becomes 11.811024, with at most
// six decimals. The resolution must lie above 0 and below 100000; outside that the other box shows
// a star. A decimal comma is read like a point.
TEST(DlgInsertImageBoxes, EachResolutionBoxShowsTheOtherUnitOrAStarOutOfRange)
{
    struct Case {
        std::u16string_view dpi;
        std::u16string_view perMm;
    };
    for (const Case& c : {Case{u"300", u"11.811024"}, Case{u"25.4", u"1.0"}, Case{u"254,0", u"10.0"},
                          Case{u"0", u"*"}, Case{u"-5", u"*"}, Case{u"100000", u"*"}, Case{u"99999", u"3936.968504"},
                          Case{u"dpi", u"*"}, Case{u"", u"*"}})
        EXPECT_EQ(dlgInsertImagePerMmText(c.dpi), c.perMm) << std::string(c.dpi.begin(), c.dpi.end());
    // The expected text comes first here and the typed one second, as the struct has dpi in front.
    // 0.5 * 25.4 is 12.7. 3937.008 per millimetre makes 100000.0032 dpi, just past the limit, and
    // gives a star.
    for (const Case& c : {Case{u"25.4", u"1"}, Case{u"254.0", u"10"}, Case{u"12.7", u"0.5"}, Case{u"*", u"0"},
                          Case{u"*", u"3937.008"}, Case{u"*", u"x"}})
        EXPECT_EQ(dlgInsertImageDpiText(c.perMm), c.dpi) << std::string(c.perMm.begin(), c.perMm.end());
}

// A drawing with one image of 800 by 600 pixels and a reference to it 80 wide and 60 high, so a
// pixel measures 0.1 in both directions. The numbers expected in the tests below follow from
// these.
class DlgImageDialogs : public WindowFixture {
protected:
    DlgImageDialogs()
    {
        annRegisterClasses();
        // Some tests open the dialogs through wndDialogs, which reaches them only after the hooks
        // are installed.
        dlgInstallWindowHooks();
        drawing.InitNew();
        model = drawing.Blocks().FirstBlock();
        window->SetBlock(model, false);
        image = drawing.Images().AddBlank(u"pic");
        image->InitBlank(800, 600, 24);
        reference = annAddImageRef(*model, image, {0, 0}, false, 80.0, 60.0);
    }
    // The window lets go of the block while the drawing that owns it still exists.
    ~DlgImageDialogs() override { window->SetBlock(nullptr, false); }

    DlgImageResState State() const
    {
        DlgImageResState state = dlgImageResStateOf(*reference);
        // Set by hand, so the arithmetic tests start constrained whatever was last chosen in the
        // dialog.
        state.constrain = true;
        return state;
    }

    const YqKeep<bool> constrain{dlgImageResConstrain()};
    ZvDbDrawing drawing;
    ZvDbBlock* model = nullptr;
    ZvDbImage* image = nullptr;
    ZvDbImageRef* reference = nullptr;
    std::unique_ptr<ZvWindow> window = MakeWindow();
    CYqScriptedAnswers answers;
    YqAnswersScope scope{answers};
};

TEST_F(DlgImageDialogs, InsertImageRefusesAResolutionNotAboveZeroAndKeepsTheRecord)
{
    struct Case {
        const char* what;
        intptr_t answer;
        double dpi;
        double x;
        intptr_t result;
    };
    // Refused and cancelled both give 0. A single bad value refuses the whole record: with an
    // infinite x the good resolution of 150 is not taken either.
    const Case cases[] = {
        {"confirmed", kIdOk, 150.0, 5.0, kIdOk},
        {"resolution 0", kIdOk, 0.0, 5.0, 0},
        {"resolution below 0", kIdOk, -72.0, 5.0, 0},
        {"resolution not a number", kIdOk, NAN, 5.0, 0},
        {"point not finite", kIdOk, 150.0, INFINITY, 0},
        {"cancelled", kIdCancel, 150.0, 5.0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ZvImageParams params;
        params.image = image;
        // The starting value, different from every answer in the table, so a record left alone can
        // be recognised.
        params.dpi = 300.0;
        answers.ExpectDialog(c.answer, [&c](void* data) {
            auto* p = static_cast<ZvImageParams*>(data);
            p->dpi = c.dpi;
            p->position = {c.x, 7.0};
            p->positionGiven = true;
        });
        EXPECT_EQ(wndDialogs().Open(kCmdInsertImageDialog, *window, params, 0), c.result);
        EXPECT_EQ(params.dpi, c.result ? c.dpi : 300.0);
        // The flag starts false and follows the result, so a refused answer does not leave a
        // position half taken.
        EXPECT_EQ(params.positionGiven, c.result != 0);
    }
}

TEST_F(DlgImageDialogs, TheInsertImageFieldsRefuseAResolutionThatIsNoNumberOrNotAboveZero)
{
    for (const std::u16string_view typed : {u"0", u"-1", u"none", u""}) {
        DlgInsertImageData data;
        data.dpi = 96.0;
        const auto refused = dlgReadFields<DlgInsertImageData>(
            dlgInsertImageFields(), data,
            [typed](int32_t id) { return id == kDlgIimDpiId ? std::u16string(typed) : std::u16string(u"1"); }, {});
        ASSERT_TRUE(refused.has_value());
        EXPECT_EQ(*refused, u"DG_IIM_UNIT1");
        // The data keeps its old resolution when the text is refused, and the returned key names
        // the field to the user.
        EXPECT_EQ(data.dpi, 96.0);
    }
}

TEST_F(DlgImageDialogs, ImgPosWritesBothPointsBackOnlyWhenConfirmedWithFiniteValues)
{
    // One record goes through all three openings. The first two must leave it alone, which the
    // check after the second shows for both together.
    CmdImagePosRecord points{{1, 2}, {3, 4}};
    // One coordinate that is not a number is enough to refuse the confirmed answer, even though
    // the first point is good.
    answers.ExpectDialog(kIdOk, [](void* d) { static_cast<CmdImagePosRecord*>(d)->second = {NAN, 0}; });
    EXPECT_EQ(wndDialogs().Open(kCmdImagePosDialog, *window, points, 0), 0);
    answers.ExpectDialog(kIdCancel, [](void* d) { static_cast<CmdImagePosRecord*>(d)->first = {9, 9}; });
    EXPECT_EQ(wndDialogs().Open(kCmdImagePosDialog, *window, points, 0), 0);
    EXPECT_EQ(points.first, (CGePoint{1, 2}));
    answers.ExpectDialog(kIdOk, [](void* d) { *static_cast<CmdImagePosRecord*>(d) = {{5, 6}, {7, 8}}; });
    EXPECT_EQ(wndDialogs().Open(kCmdImagePosDialog, *window, points, 0), kIdOk);
    EXPECT_EQ(points.first, (CGePoint{5, 6}));
    EXPECT_EQ(points.second, (CGePoint{7, 8}));
}

TEST_F(DlgImageDialogs, TheReferenceGivesItsCountsSidesAndPixelSize)
{
    const DlgImageResState state = State();
    EXPECT_EQ(state.columns, 800);
    EXPECT_EQ(state.rows, 600);
    EXPECT_EQ(state.ownColumns, 800);
    EXPECT_EQ(state.ownRows, 600);
    EXPECT_DOUBLE_EQ(state.width, 80.0);
    EXPECT_DOUBLE_EQ(state.height, 60.0);
    // 80 / 800 and 60 / 600 are both 0.1, so width and height agree on the size of a pixel.
    EXPECT_DOUBLE_EQ(state.pixel, 0.1);
    EXPECT_EQ(dlgImageResOwnSizeText(state), u"800 x 600");
    // The resampling method is offered only once the counts differ from the image's own, which
    // they do not yet.
    EXPECT_FALSE(dlgImageResMethodEnabled(state));
    EXPECT_FALSE(dlgImageResChanged(state));
}

TEST_F(DlgImageDialogs, EachTypedValueRewritesTheOthersByTheConstrainRules)
{
    // The fields after taken hold the whole state expected afterwards, so each case also checks
    // the values that had to stay.
    struct Case {
        const char* what;
        bool constrain;
        DlgIresField field;
        double typed;
        bool taken;
        int64_t columns;
        int64_t rows;
        double width;
        double height;
        double pixel;
    };
    using F = DlgIresField;
    // Constrained, typed counts keep the sides and change the pixel: 400 columns give 300 rows and
    // 80 / 400 = 0.2. Typed sides keep the counts: width 40 gives height 30 and 0.05. A typed
    // pixel size keeps the sides: 80 / 0.4 = 200 columns. Free, the pixel stays at 0.1 and only
    // the typed direction moves, so 400 columns make a width of 40 and leave the rows alone.
    const Case cases[] = {
        {"columns, constrained", true, F::Columns, 400, true, 400, 300, 80, 60, 0.2},
        {"rows, constrained", true, F::Rows, 120, true, 160, 120, 80, 60, 0.5},
        {"width, constrained", true, F::Width, 40, true, 800, 600, 40, 30, 0.05},
        {"height, constrained", true, F::Height, 120, true, 800, 600, 160, 120, 0.2},
        {"pixel size", true, F::Pixel, 0.4, true, 200, 150, 80, 60, 0.4},
        {"columns, free", false, F::Columns, 400, true, 400, 600, 40, 60, 0.1},
        {"rows, free", false, F::Rows, 300, true, 800, 300, 80, 30, 0.1},
        {"width, free", false, F::Width, 40, true, 400, 600, 40, 60, 0.1},
        {"height, free", false, F::Height, 90, true, 800, 900, 80, 90, 0.1},
        {"9,999 columns", false, F::Columns, 9999, true, 9999, 600, 999.9, 60, 0.1},
        {"10,000 columns", false, F::Columns, 10000, false, 800, 600, 80, 60, 0.1},
        {"0 rows", true, F::Rows, 0, false, 800, 600, 80, 60, 0.1},
        {"a part of a column", true, F::Columns, 400.5, false, 800, 600, 80, 60, 0.1},
        {"pixel size 0", true, F::Pixel, 0, false, 800, 600, 80, 60, 0.1},
        {"negative width", true, F::Width, -8, false, 800, 600, 80, 60, 0.1},
        {"9,999 columns, constrained", true, F::Columns, 9999, true, 9999, 7499, 80, 60, 80.0 / 9999},
        // The counts that would follow lie past 9,999: nothing changes.
        {"pixel size making too many", true, F::Pixel, 0.001, false, 800, 600, 80, 60, 0.1},
        {"rows pushing the columns past the range", true, F::Rows, 9000, false, 800, 600, 80, 60, 0.1},
        {"height making too many rows", false, F::Height, 1000.1, false, 800, 600, 80, 60, 0.1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new state for each case, so no result builds on the one before.
        DlgImageResState state = State();
        state.constrain = c.constrain;
        // A refusal has to come before anything is written. Pixel size 0.001 would need 80000
        // columns, 9000 rows would need 12000 columns, and height 1000.1 would need 10001 rows.
        // Constrained, 9999 columns give 7499.25 rows, rounded to 7499.
        EXPECT_EQ(dlgImageResTyped(state, c.field, c.typed), c.taken);
        EXPECT_EQ(state.columns, c.columns);
        EXPECT_EQ(state.rows, c.rows);
        EXPECT_NEAR(state.width, c.width, 1e-9);
        EXPECT_NEAR(state.height, c.height, 1e-9);
        EXPECT_NEAR(state.pixel, c.pixel, 1e-12);
    }
}

TEST_F(DlgImageDialogs, TypedTextsReadWithAPointOrACommaAndOriginRestoresTheOwnSize)
{
    DlgImageResState state = State();
    EXPECT_TRUE(dlgImageResTypedText(state, DlgIresField::Columns, u"400"));
    EXPECT_EQ(state.rows, 300);
    EXPECT_TRUE(dlgImageResMethodEnabled(state));
    // 80 / 400, written without trailing zeros.
    EXPECT_EQ(dlgImageResFieldText(state, DlgIresField::Pixel), u"0.2");
    EXPECT_FALSE(dlgImageResTypedText(state, DlgIresField::Columns, u"10000"));
    EXPECT_FALSE(dlgImageResTypedText(state, DlgIresField::Pixel, u"wide"));
    EXPECT_TRUE(dlgImageResTypedText(state, DlgIresField::Pixel, u"0,25"));
    // The two refused texts before this left the width at 80, so 80 / 0.25 gives 320 columns.
    EXPECT_EQ(state.columns, 320);
    ASSERT_TRUE(dlgImageResOrigin(state));
    EXPECT_EQ(state.columns, 800);
    EXPECT_EQ(state.rows, 600);
    EXPECT_DOUBLE_EQ(state.pixel, 0.1);
    // Origin brings back the counts and works the pixel size out again from the side, 80 / 800.
    // The side itself is not changed.
    EXPECT_DOUBLE_EQ(state.width, 80.0);
    EXPECT_FALSE(dlgImageResMethodEnabled(state));
    // A taller image takes its pixel size from the height.
    state.ownColumns = 300;
    state.ownRows = 600;
    state.height = 30.0;
    ASSERT_TRUE(dlgImageResOrigin(state));
    // With 300 by 600 pixels the height decides: 30 / 600 is 0.05.
    EXPECT_DOUBLE_EQ(state.pixel, 0.05);
    // Without an image there is no own size to go back to.
    state.ownColumns = 0;
    EXPECT_FALSE(dlgImageResOrigin(state));
}

TEST_F(DlgImageDialogs, OkWithoutAChangeLeavesTheReferenceAsItWas)
{
    // Read beforehand, because an OK that does change something turns square pixels on.
    const bool square = reference->HasSquarePixels();
    const size_t undoBefore = drawing.UndoManager().Records().Count();
    answers.ExpectDialog(kIdOk);
    // The dialog was confirmed, yet the result is 0, the same as for a cancel: the caller learns
    // that there is nothing to redraw or record.
    EXPECT_EQ(dlgImageResolution(*window, *reference), 0);
    EXPECT_EQ(reference->HasSquarePixels(), square);
    // The reference's own count is 0 as long as it has not been resampled. The 800 in the dialog's
    // state comes from the image.
    EXPECT_EQ(reference->OwnColumns(), 0);
    EXPECT_DOUBLE_EQ(reference->Width(), 80.0);
    // The number of undo records is compared too, so the user gets no empty step to undo.
    EXPECT_EQ(drawing.UndoManager().Records().Count(), undoBefore);
}

TEST_F(DlgImageDialogs, OkResamplesTheReferenceFoundAgainAndCancelChangesNothing)
{
    dlgImageResConstrain() = true;
    answers.ExpectDialog(kIdCancel, [](void* d) {
        auto* s = static_cast<DlgImageResState*>(d);
        // The change is made in the dialog's state and not in the reference, so a cancel has
        // nothing to take back.
        dlgImageResTyped(*s, DlgIresField::Columns, 400);
    });
    EXPECT_EQ(wndDialogs().Open(kWndImageResDialog, *window, *reference, 0), 0);
    EXPECT_EQ(reference->OwnColumns(), 0);

    answers.ExpectDialog(kIdOk, [](void* d) {
        auto* s = static_cast<DlgImageResState*>(d);
        s->constrain = true;
        dlgImageResTyped(*s, DlgIresField::Columns, 400);
        // The method chosen in the dialog is what the reference returns as its resize mode.
        s->method = 5;
    });
    EXPECT_EQ(wndDialogs().Open(kWndImageResDialog, *window, *reference, 0), kIdOk);
    EXPECT_EQ(reference->OwnColumns(), 400);
    EXPECT_EQ(reference->OwnRows(), 300);
    EXPECT_EQ(reference->ResizeMode(), 5);
    EXPECT_TRUE(reference->HasSquarePixels());
    // Constrained columns alter the sampling alone, so the sides are the same as before.
    EXPECT_DOUBLE_EQ(reference->Width(), 80.0);
    EXPECT_DOUBLE_EQ(reference->Height(), 60.0);

    answers.ExpectDialog(kIdOk, [](void* d) {
        auto* s = static_cast<DlgImageResState*>(d);
        s->constrain = false;
        dlgImageResTyped(*s, DlgIresField::Width, 100);
    });
    EXPECT_EQ(wndDialogs().Open(kWndImageResDialog, *window, *reference, 0), kIdOk);
    // This opening starts from the one before, where a pixel grew to 80 / 400 = 0.2. Free, the
    // pixel size stays, so a width of 100 takes 100 / 0.2 = 500 columns.
    EXPECT_EQ(reference->OwnColumns(), 500);
    EXPECT_DOUBLE_EQ(reference->Width(), 100.0);
    // The switch is kept for the next opening.
    EXPECT_FALSE(dlgImageResConstrain());
}

TEST_F(DlgImageDialogs, AReferenceGoneWhileTheDialogWasOpenIsLeftAlone)
{
    answers.ExpectDialog(kIdOk, [this](void* d) {
        // The typed change matters: without it the result would be 0 for want of a change, and the
        // search for the removed reference would not be tested.
        dlgImageResTyped(*static_cast<DlgImageResState*>(d), DlgIresField::Columns, 400);
        model->RemoveEntity(*reference);
    });
    // The result is 0 although OK was given, since the identifier no longer leads to a reference.
    // The test does not use the pointer after this call.
    EXPECT_EQ(dlgImageResolution(*window, *reference), 0);
}

} // namespace
