// The block, image, hatch and clipping-rectangle dialogs through the answer seam and the
// commands' registry: each name registered; a confirmed record taken; a cancelled one, an answer
// the dialog's fields would refuse and an unanswered dialog leave the record as it was.
#include "engine/annotations/ann_register.h"
#include "engine/base/yqanswer.h"
#include "engine/database/db_block_table.h"
#include "engine/database/db_drawing.h"
#include "engine/dialogs/dlg_blocks.h"
#include "engine/entities/ent_line.h"
#include "engine/dialogs/dlg_values.h"
#include "engine/window/tests/wnd_window_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

namespace {

// The window shows the model block of a new drawing that holds one selected line from (0, 0) to
// (1, 1). Members are built in declaration order and destroyed in reverse, so the answer scope
// ends before the answers it refers to, and the window goes before the drawing whose block it
// shows.
class DlgBlocksFixture : public WindowFixture {
protected:
    DlgBlocksFixture()
    {
        annRegisterClasses();
        dlgInstallWindowHooks();
        drawing.InitNew();
        ZvDbBlock* const model = drawing.Blocks().FirstBlock();
        window->SetBlock(model, false);
        model->SelectEnt(*entAddLine(*model, {0, 0}, {1, 1}), true);
    }
    // The window lets go of the block here because a destructor's body runs before its members are
    // destroyed, so window and drawing both still exist.
    ~DlgBlocksFixture() override { window->SetBlock(nullptr, false); }
    ZvDbDrawing drawing;
    std::unique_ptr<ZvWindow> window = MakeWindow();
    CYqScriptedAnswers answers;
    YqAnswersScope scope{answers};
};

TEST_F(DlgBlocksFixture, EveryDialogIsRegisteredUnderItsName)
{
    // The loop goes on after a failed name, and the message prints the name narrowed character by
    // character, which is readable as long as the names are plain ASCII.
    for (const std::u16string_view name :
         {kCmdCreateBlockDialog, kCmdBlocksDialog, kCmdInsertBlockDialog, kCmdImagesDialog, kCmdInsertImageDialog,
          kCmdImagePosDialog, kCmdHatchDialog, kCmdClipRectsDialog})
        EXPECT_TRUE(wndDialogs().Has(name)) << std::string(name.begin(), name.end());
}

TEST_F(DlgBlocksFixture, TheBlockDefinitionTakesANamedBlockOrThePickButton)
{
    struct Case {
        const char* what;
        intptr_t answer;
        std::u16string name;
        CGePoint base;
        intptr_t result;
    };
    // The same empty name passes with the pick code but turns a confirmed answer into 0, so the
    // name is required for OK and not for picking a point.
    const Case cases[] = {
        {"confirmed", kIdOk, u"Door", {1, 2}, kIdOk},
        {"pick point without a name yet", kCmdCreateBlockPick, u"", {0, 0}, kCmdCreateBlockPick},
        {"cancelled", 0, u"Door", {1, 2}, 0},
        {"no name", kIdOk, u"", {1, 2}, 0},
        {"name too long", kIdOk, std::u16string(161, u'n'), {1, 2}, 0},
        {"base point not finite", kIdOk, u"Door", {NAN, 2}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The callback plays the user and fills the record before the dialog ends. It captures the
        // case by reference, which holds because Open runs it within the same iteration.
        answers.ExpectDialog(c.answer, [&c](void* data) {
            auto* p = static_cast<ZvBlockParams*>(data);
            p->name = c.name;
            p->basePoint = c.base;
        });
        ZvBlockParams params;
        params.name = u"old";
        EXPECT_EQ(wndDialogs().Open(kCmdCreateBlockDialog, *window, params, 0), c.result);
        // Name and base point are filled in for the failing cases too, so finding "old" again
        // shows that the answer was dropped and not copied into the caller's record.
        EXPECT_EQ(params.name, c.result != 0 ? c.name : u"old");
    }
}

TEST_F(DlgBlocksFixture, ImageHatchAndPointDialogsRefuseValuesTheirFieldsWouldNot)
{
    struct Case {
        const char* what;
        std::function<intptr_t()> open;
        intptr_t result;
    };
    // These three records are shared by all the cases below and are not reset between them. A
    // refused case must therefore leave what an earlier accepted one wrote, which the checks after
    // the loop rely on.
    ZvImageParams image;
    ZvHatchParams hatch;
    CmdImagePosRecord points;
    // This runs inside each case's open function, so an answer is queued just before its own
    // dialog opens and not while the table is being built.
    const auto answer = [this](intptr_t result, std::function<void(void*)> fill) {
        answers.ExpectDialog(result, std::move(fill));
    };
    const Case cases[] = {
        {"resolution 150", [&] {
             answer(kIdOk, [](void* d) { static_cast<ZvImageParams*>(d)->dpi = 150; });
             return wndDialogs().Open(kCmdInsertImageDialog, *window, image, 0);
         }, kIdOk},
        {"resolution 0", [&] {
             answer(kIdOk, [](void* d) { static_cast<ZvImageParams*>(d)->dpi = 0; });
             return wndDialogs().Open(kCmdInsertImageDialog, *window, image, 0);
         }, 0},
        {"corner not finite", [&] {
             answer(kIdOk, [](void* d) { static_cast<ZvImageParams*>(d)->position.x = INFINITY; });
             return wndDialogs().Open(kCmdInsertImageDialog, *window, image, 0);
         }, 0},
        {"hatch scale not finite", [&] {
             answer(kIdOk, [](void* d) { static_cast<ZvHatchParams*>(d)->scale = NAN; });
             return wndDialogs().Open(kCmdHatchDialog, *window, hatch, 0);
         }, 0},
        {"hatch name cut", [&] {
             answer(kIdOk, [](void* d) { static_cast<ZvHatchParams*>(d)->name = std::u16string(80, u'A'); });
             return wndDialogs().Open(kCmdHatchDialog, *window, hatch, 0);
         }, kIdOk},
        {"target points", [&] {
             answer(kIdOk, [](void* d) { static_cast<CmdImagePosRecord*>(d)->second = {3, 4}; });
             return wndDialogs().Open(kCmdImagePosDialog, *window, points, 0);
         }, kIdOk},
        {"target point not finite", [&] {
             answer(kIdOk, [](void* d) { static_cast<CmdImagePosRecord*>(d)->first = {NAN, 0}; });
             return wndDialogs().Open(kCmdImagePosDialog, *window, points, 0);
         }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.open(), c.result);
    }
    // The first case set 150 and the second tried 0, so 150 here means the refused value did not
    // overwrite the accepted one.
    EXPECT_EQ(image.dpi, 150.0);
    EXPECT_TRUE(std::isfinite(image.position.x));
    // No case sets a finite scale, so 1.0 is the value the record started with.
    EXPECT_EQ(hatch.scale, 1.0);
    // A pattern name that is too long is shortened and still accepted, unlike the block name of
    // 161 characters, which refuses the whole answer.
    EXPECT_EQ(hatch.name.size(), kHatchPatternNameMax);
    // The accepted case wrote only the second point and the refused one only the first, so each
    // point shows the outcome of its own case.
    EXPECT_EQ(points.second, (CGePoint{3, 4}));
    EXPECT_EQ(points.first, (CGePoint{0, 0}));
}

TEST_F(DlgBlocksFixture, ManagersPassTheirChoiceAndTheEditModeAlways)
{
    CmdClipRectsRecord rects{true};
    // The dialog ends with 0, yet the edit mode goes from true to false in the caller's record:
    // this one field is taken even when nothing was chosen.
    answers.ExpectDialog(0, [](void* d) { static_cast<CmdClipRectsRecord*>(d)->editMode = false; });
    EXPECT_EQ(wndDialogs().Open(kCmdClipRectsDialog, *window, rects, 0), 0);
    EXPECT_FALSE(rects.editMode);
    answers.ExpectDialog(kCmdClipRectsAddOnScreen);
    // A choice such as adding on screen comes back as the dialog's own result code, which the
    // caller can act on after the dialog has closed.
    EXPECT_EQ(wndDialogs().Open(kCmdClipRectsDialog, *window, rects, 0), kCmdClipRectsAddOnScreen);
    CmdBlocksRecord blocks{&drawing};
    answers.ExpectDialog(kCmdBlocksInsert);
    EXPECT_EQ(wndDialogs().Open(kCmdBlocksDialog, *window, blocks, 0), kCmdBlocksInsert);
    CmdImagesRecord images;
    answers.ExpectDialog(kCmdImagesInsert);
    EXPECT_EQ(wndDialogs().Open(kCmdImagesDialog, *window, images, 0), kCmdImagesInsert);
    // A question the script does not expect is answered as cancelled.
    CmdInsertBlockRecord insert;
    EXPECT_EQ(wndDialogs().Open(kCmdInsertBlockDialog, *window, insert, 0), 0);
}

} // namespace
