// The terrain dialogs' rules: TIN Point's place beside the click held inside its parent, the
// fields dialog writing back only what changed, TIN Props' checks, and the dialogs through the
// window's registry on the scripted answerer.
#include "engine/base/yqanswer.h"
#include "engine/features/tests/tin_test_support.h"
#include "engine/features/tin_dialog_layouts.h"
#include "engine/features/tin_dialogs.h"
#include "engine/window/tests/wnd_window_test_support.h"
#include "engine/window/wnd_hooks.h"

#include <gtest/gtest.h>

namespace {

// Faults come back as text, so an empty string means a sound layout. The text is narrowed only for
// printing it.
TEST(TinDialogLayouts, HaveNoFaultsAndSitInTheirTemplates)
{
    for (const DlgLayout* layout : {&kTinPointLayout, &kTinPointFieldsLayout, &kTinPropsLayout}) {
        const std::u16string faults = dlgLayoutFaults(*layout);
        EXPECT_TRUE(faults.empty()) << layout->templateId << ": " << std::string(faults.begin(), faults.end());
    }
    EXPECT_EQ(kTinPointLayout.templateId, 2035);
    EXPECT_EQ(kTinPointFieldsLayout.templateId, 2036);
    EXPECT_EQ(kTinPropsLayout.templateId, 2037);
}

TEST(TinPointPlacement, GoesBesideTheClickAndStaysInsideTheParent)
{
    // The place is the click less (30, 20), then held within the right and bottom limits. For a
    // click at (790, 100) that gives 760, cut to 597, while Y is 80 and stays, being below 497.
    const YqPixelRect parent{0, 0, 800, 600};
    struct Case {
        YqPixelPoint click;
        YqPixelPoint expected;
    };
    const Case cases[] = {
        {{100, 100}, {70, 80}},    // the click less (30, 20)
        {{790, 100}, {597, 80}},   // right edge: 800 - 201 - 2
        {{100, 590}, {70, 497}},   // bottom edge: 600 - 100 - 3
        {{799, 599}, {597, 497}},  // both
        {{30, 20}, {0, 0}},
    };
    for (const Case& c : cases) {
        const YqPixelPoint at = tinPointPlacement(c.click, 200, 100, parent);
        EXPECT_EQ(at, c.expected) << c.click.x << "," << c.click.y;
    }
}

// Works on the global model, which is cleared and given fresh settings on both sides of a test, so
// neither points nor settings pass from one test to another.
class TinDialogsTest : public WindowFixture {
protected:
    TinDialogsTest()
    {
        tinModel().Clear();
        // The settings a new model starts with, whatever an earlier test left.
        static_cast<TinSettings&>(tinModel()) = TinSettings{};
        tinRegisterDialogs();
        window = MakeWindow();
        // The model owns this point. The pointer is good only until the point is deleted or the
        // model is cleared.
        point = tinModel().AddPoint(1, 2, 3);
    }
    ~TinDialogsTest() override
    {
        tinModel().Clear();
        static_cast<TinSettings&>(tinModel()) = TinSettings{};
    }

    CYqScriptedAnswers answers;
    YqAnswersScope answersScope{answers};
    std::unique_ptr<ZvWindow> window;
    CTinPoint* point = nullptr;
};

TEST_F(TinDialogsTest, PointOkWritesTheCoordinatesAndCancelChangesNothing)
{
    // The script edits the dialog's record, not the point. A result of 0 means the edited record
    // is thrown away.
    answers.ExpectDialog(0, [](void* data) { static_cast<TinPointRecord*>(data)->x = 99.0; });
    EXPECT_FALSE(tinDlgPoint(tinModel(), *point, *window, {10, 10}));
    EXPECT_EQ(point->x, 1.0);
    answers.ExpectDialog(kIdOk, [](void* data) {
        auto& r = *static_cast<TinPointRecord*>(data);
        // Shows that the record was filled from the point before the dialog opened.
        EXPECT_EQ(r.z, 3.0);
        r.x = 5.0;
        r.z = 0.0; // a box that did not read
    });
    EXPECT_TRUE(tinDlgPoint(tinModel(), *point, *window, {10, 10}));
    EXPECT_EQ(point->x, 5.0);
    EXPECT_EQ(point->y, 2.0);
    EXPECT_EQ(point->z, 0.0);
    // A point deleted while the dialog is open is not written.
    answers.ExpectDialog(kIdOk, [this](void*) { tinModel().DeletePoint(point); });
    // OK alone is not enough: the point must still be in the model when the dialog returns. The
    // fixture's pointer must not be read after this.
    EXPECT_FALSE(tinDlgPoint(tinModel(), *point, *window, {10, 10}));
}

// The record holds at most 31 characters of the image file. Writing it back unconditionally would
// shorten a longer name on a plain OK, so a field is written only if it differs from what the
// dialog was given.
TEST_F(TinDialogsTest, UnchangedFieldsKeepALongImageFileWhole)
{
    const std::u16string longFile(40, u'f');
    const std::u16string longFolder(200, u'd');
    point->SetImageFile(longFile);
    point->SetAttributeText(u"one\ntwo");
    tinModel().imageFolder = u"C:\\images";

    // OK unchanged: nothing is written.
    answers.ExpectDialog(kIdOk);
    // OK still reports success although nothing changed, and the 40 characters survive.
    EXPECT_TRUE(tinDlgPointFields(tinModel(), *point, *window, {0, 0}));
    EXPECT_EQ(point->ImageFile(), longFile);
    EXPECT_EQ(point->Attributes(), u"one\ntwo");

    // Changed: the line, the typed file cut to 31, the folder kept to 128.
    answers.ExpectDialog(kIdOk, [&](void* data) {
        auto& r = *static_cast<TinPointFieldsRecord*>(data);
        // The dialog sees the cut name, and that is what an edit is compared with.
        EXPECT_EQ(r.imageFile, longFile.substr(0, 31));
        EXPECT_EQ(r.lines[1], u"two");
        // Attributes are one text split at line breaks, so setting a third line extends it and
        // must leave the first two as they were.
        r.lines[2] = u"three";
        r.imageFile = std::u16string(40, u'g');
        r.folder = longFolder;
    });
    EXPECT_TRUE(tinDlgPointFields(tinModel(), *point, *window, {0, 0}));
    // A typed name is cut as well: 40 characters become 31.
    EXPECT_EQ(point->ImageFile(), std::u16string(31, u'g'));
    EXPECT_EQ(point->SplitAttributes()->at(2), u"three");
    EXPECT_EQ(point->SplitAttributes()->at(0), u"one");
    EXPECT_EQ(tinModel().imageFolder, longFolder.substr(0, 128));

    // A folder of 20 beside a changed file is kept as entered; Cancel writes nothing.
    answers.ExpectDialog(kIdOk, [&](void* data) { static_cast<TinPointFieldsRecord*>(data)->folder = std::u16string(20, u'e'); });
    // Twenty characters are under the limit of 128, so the folder is taken whole.
    EXPECT_TRUE(tinDlgPointFields(tinModel(), *point, *window, {0, 0}));
    EXPECT_EQ(tinModel().imageFolder, std::u16string(20, u'e'));
    answers.ExpectDialog(0, [&](void* data) { static_cast<TinPointFieldsRecord*>(data)->imageFile = u"x"; });
    EXPECT_FALSE(tinDlgPointFields(tinModel(), *point, *window, {0, 0}));
    EXPECT_EQ(point->ImageFile(), std::u16string(31, u'g'));
}

// Bold and step are judged separately, so one refused value does not hold back the other: bold 10
// with step -1 takes the bold and keeps the step. The limits 2 and 10 themselves are accepted.
TEST_F(TinDialogsTest, PropsKeepsBoldStepsOfTwoToTenAndStepsAboveZero)
{
    struct Case {
        int32_t bold;
        double step;
        int32_t keptBold;
        double keptStep;
    };
    const Case cases[] = {{1, 0.0, 5, 1.0}, {2, 2.5, 2, 2.5}, {10, -1.0, 10, 1.0}, {11, 0.5, 5, 0.5}};
    for (const Case& c : cases) {
        // Reset for each case, so 5 and 1.0 in the expected columns mean that the old value was
        // kept.
        tinModel().isoBold = 5;
        tinModel().isoStep = 1.0;
        answers.ExpectDialog(kIdOk, [&](void* data) {
            auto& r = *static_cast<TinPropsRecord*>(data);
            r.isoBold = c.bold;
            r.isoStep = c.step;
        });
        // A refused value does not make the dialog fail; OK still returns true.
        EXPECT_TRUE(tinDlgProps(*window));
        EXPECT_EQ(tinModel().isoBold, c.keptBold) << c.bold;
        EXPECT_EQ(tinModel().isoStep, c.keptStep) << c.step;
    }
}

// With a colour count of 0 there is no slot to write to: the dialog shows 0x0000FF, and an edited
// colour is dropped while the other changes go through.
TEST_F(TinDialogsTest, PropsWritesFlagsAndColoursButNoPointColourWithoutASlot)
{
    tinModel().pointColourCount = 0;
    // Set beforehand because the script clears all the flags in the record; this one has to come
    // through unchanged.
    tinModel().view[kTinViewStored] = true;
    answers.ExpectDialog(kIdOk, [](void* data) {
        auto& r = *static_cast<TinPropsRecord*>(data);
        EXPECT_EQ(r.pointColour, 0x0000FFu);
        r.pointColour = 0x123456;
        r.view.fill(false);
        r.stepOption = true;
        r.colours[kTinColIsoline] = 0x654321;
    });
    EXPECT_TRUE(tinDlgProps(*window));
    EXPECT_EQ(tinModel().pointColours[0], 0x0000FFu);
    EXPECT_TRUE(tinModel().stepOption);
    EXPECT_FALSE(tinModel().view[kTinViewPoints]);
    EXPECT_TRUE(tinModel().view[kTinViewStored]); // not the dialog's to change
    EXPECT_EQ(tinModel().colours[kTinColIsoline], 0x654321u);
    // With one slot the same edit reaches the model, so the count alone decided it.
    tinModel().pointColourCount = 1;
    tinModel().stepOption = false;
    answers.ExpectDialog(kIdOk, [](void* data) { static_cast<TinPropsRecord*>(data)->pointColour = 0x123456; });
    EXPECT_TRUE(tinDlgProps(*window));
    EXPECT_EQ(tinModel().pointColours[0], 0x123456u);
    tinModel().view.fill(true);
}

// Boxes 102, 106 and 110 switch others on and off, while 112 has no dependents and must give an
// empty list. A box added to the dialog changes these counts.
TEST(TinPropsChecks, DisplayBoxesEnableTheirDependents)
{
    EXPECT_EQ(tinPropsDependents(102).size(), 3u);
    EXPECT_EQ(tinPropsDependents(106).size(), 3u);
    EXPECT_EQ(tinPropsDependents(110).size(), 1u);
    EXPECT_TRUE(tinPropsDependents(112).empty());
    EXPECT_EQ(tinPropsChecks().size(), 12u);
}

} // namespace
