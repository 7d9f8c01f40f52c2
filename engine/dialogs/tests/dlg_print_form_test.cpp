// The Print and raster export dialogs' working state: fit and centring on portrait and landscape
// paper, the scale pair and offsets as shown and read, copies, the area list, the device name
// block, and the raster sizes and the refused resolution.
#include "engine/dialogs/dlg_print_form.h"
#include "engine/dialogs/dlg_raster_form.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

DlgPrintPaper Paper(double width, double height, bool landscape, double margin = 0.0)
{
    return {width, height, landscape, margin, margin, margin, margin};
}

TEST(DlgPrintForm, FitAndCentreOnPortraitAndLandscapePaper)
{
    struct Case {
        const char* what;
        DlgPrintPaper paper;
        CGeRect area;
        double scale;
        double offsetX;
        double offsetY;
    };
    const Case cases[] = {
        {"a wide area on portrait A4", Paper(210, 297, false), {0, 0, 420, 297}, 0.5, 0.0, 74.25},
        {"a tall area on portrait A4", Paper(210, 297, false), {0, 0, 105, 297}, 1.0, 52.5, 0.0},
        {"a wide area on landscape A4 is turned", Paper(210, 297, true), {0, 0, 420, 297}, 210.0 / 297.0,
         0.0, (297.0 - 420.0 * 210.0 / 297.0) / 2.0},
        {"margins shrink the printable area", Paper(210, 297, false, 5.0), {10, 10, 210, 110}, 1.0, 0.0, 93.5},
        {"an area below the origin", Paper(210, 297, false), {-100, -50, 0, 0}, 2.1, 0.0, 96.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ZvPrintParams params;
        params.rect = c.area;
        ASSERT_TRUE(dlgPrintFitScale(params, c.paper));
        dlgPrintCentre(params, c.paper);
        EXPECT_NEAR(params.scale, c.scale, 1e-12);
        EXPECT_NEAR(params.scalePaper / params.scaleDrawing, c.scale, 1e-12);
        EXPECT_NEAR(params.offsetX, c.offsetX, 1e-9);
        EXPECT_NEAR(params.offsetY, c.offsetY, 1e-9);
    }
}

TEST(DlgPrintForm, AnAreaOrPaperThatGivesNoScaleChangesNothing)
{
    {
        ZvPrintParams params;
        params.rect = {5, 5, 5, 5};
        params.scale = 3.0;
        EXPECT_FALSE(dlgPrintFitScale(params, Paper(210, 297, false)));
        EXPECT_EQ(params.scale, 3.0);
    }
    {
        // A line of an area fits by its one side.
        ZvPrintParams params;
        params.rect = {0, 0, 0, 10};
        EXPECT_TRUE(dlgPrintFitScale(params, Paper(210, 297, false)));
        EXPECT_DOUBLE_EQ(params.scale, 29.7);
    }
    ZvPrintParams params;
    params.scale = 3.0;
    EXPECT_FALSE(dlgPrintFitScale(params, Paper(210, 297, false, 200.0)));
    EXPECT_EQ(params.scale, 3.0);
}

TEST(DlgPrintForm, TheExampleScaleShowsAsOneToTwoWithItsOffsets)
{
    ZvPrintParams params;
    params.rect = {0, 0, 420, 297};
    params.area = kPrintAreaWindow;
    DlgPrintForm form(params, {}, Paper(210, 297, false));
    form.ReadScale(u"", u"");
    form.ToggleFit();
    form.ToggleFit();
    EXPECT_EQ(form.ScalePaperText(), u"1");
    EXPECT_EQ(form.ScaleDrawingText(), u"2");
    EXPECT_EQ(form.OffsetXText(), u"0.00");
    EXPECT_EQ(form.OffsetYText(), u"74.25");
}

TEST(DlgPrintForm, NumbersShowAndReadAsTheBoxesHoldThem)
{
    EXPECT_EQ(dlgPrintScaleText(2.5), u"2.5");
    EXPECT_EQ(dlgPrintScaleText(1.23456), u"1.2346");
    EXPECT_EQ(dlgPrintScaleText(100.0), u"100");
    EXPECT_EQ(dlgPrintOffsetText(0.5, true), u"0.00");
    EXPECT_EQ(dlgPrintOffsetText(-0.69, true), u"0.00");
    EXPECT_EQ(dlgPrintOffsetText(0.5, false), u"0.50");
    EXPECT_EQ(dlgPrintOffsetText(12.345, true), u"12.35");
    struct Copies {
        const char16_t* text;
        int32_t copies;
    };
    for (const Copies& c : {Copies{u"250", 25}, Copies{u"3", 3}, Copies{u"x", 0}, Copies{u"", 0},
                            Copies{u"-5", 0}, Copies{u"99", 99}}) {
        EXPECT_EQ(dlgPrintReadCopies(c.text), c.copies);
    }
}

TEST(DlgPrintForm, TheScaleAndOffsetBoxesAreReadOnlyWhileTheyApply)
{
    ZvPrintParams params;
    params.fitToPaper = false;
    params.centre = false;
    params.rect = {0, 0, 100, 100};
    params.area = kPrintAreaWindow;
    DlgPrintForm form(params, {}, Paper(210, 297, false));
    form.ReadScale(u"3", u"2");
    EXPECT_DOUBLE_EQ(params.scale, 1.5);
    // A number not above 0 keeps the one before; a text that is none too.
    form.ReadScale(u"0", u"abc");
    EXPECT_DOUBLE_EQ(params.scale, 1.5);
    form.ReadScale(u"-4", u"4");
    EXPECT_DOUBLE_EQ(params.scale, 0.75);
    // Offsets that are no number read 0.
    form.ReadOffsets(u"12.5", u"abc");
    EXPECT_DOUBLE_EQ(params.offsetX, 12.5);
    EXPECT_DOUBLE_EQ(params.offsetY, 0.0);
    // While centring is on the offsets are the centred ones, whatever the boxes say.
    form.ToggleCentre();
    form.ReadOffsets(u"1", u"1");
    EXPECT_DOUBLE_EQ(params.offsetX, (210 - 75) / 2.0);
    // While fit is on the scale boxes are not read.
    form.ToggleFit();
    const double fitted = params.scale;
    form.ReadScale(u"7", u"1");
    EXPECT_DOUBLE_EQ(params.scale, fitted);
}

TEST(DlgPrintForm, TheAreaListAndItsChoices)
{
    struct Case {
        const char* what;
        bool paperLayout;
        int32_t areaBefore;
        int32_t areaShown;
        size_t items;
    };
    const Case cases[] = {
        {"model space, not chosen", false, kPrintAreaUnchosen, kPrintAreaExtents, 3},
        {"model space, paper left from a layout", false, kPrintAreaPaper, kPrintAreaExtents, 3},
        {"model space, display kept", false, kPrintAreaDisplay, kPrintAreaDisplay, 3},
        {"a paper layout, not chosen", true, kPrintAreaUnchosen, kPrintAreaPaper, 4},
        {"a paper layout, window kept", true, kPrintAreaWindow, kPrintAreaWindow, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ZvPrintParams params;
        params.area = c.areaBefore;
        params.inches = true;
        DlgPrintAreas areas{{0, 0, 50, 50}, {0, 0, 400, 200}, std::nullopt};
        if (c.paperLayout)
            areas.layout = CGeRect{0, 0, 287, 200};
        DlgPrintForm form(params, areas, Paper(210, 297, false));
        EXPECT_EQ(params.area, c.areaShown);
        EXPECT_FALSE(params.inches);
        EXPECT_EQ(form.AreaItems().size(), c.items);
    }
    ZvPrintParams params;
    DlgPrintForm form(params, {{0, 0, 50, 50}, {0, 0, 400, 200}, std::nullopt}, Paper(210, 297, false));
    EXPECT_FALSE(form.AreaChosen(kPrintAreaDisplay));
    EXPECT_EQ(params.rect.right, 50.0);
    EXPECT_DOUBLE_EQ(params.scale, 210.0 / 50.0);
    EXPECT_FALSE(form.PickEnabled());
    // Window ends the dialog for the pick, unless it was the area already.
    EXPECT_TRUE(form.AreaChosen(kPrintAreaWindow));
    EXPECT_TRUE(form.PickEnabled());
    EXPECT_FALSE(form.AreaChosen(kPrintAreaWindow));
}

// Extents with Fit to paper, at the first opening and after the drawing grew: the area is the
// extents of now, and the scale puts all of it on the printable paper.
TEST(DlgPrintForm, TheExtentsAreTakenAtEveryOpeningAndFitToPaperFitsThem)
{
    const DlgPrintPaper a4 = Paper(210, 297, false, 5);
    ZvPrintParams params;
    ASSERT_EQ(params.rect.right, 100.0);
    {
        DlgPrintForm form(params, {{-10, -10, 50, 50}, {0, 0, 120, 80}, std::nullopt}, a4);
        EXPECT_EQ(params.area, kPrintAreaExtents);
        EXPECT_EQ(params.rect.right, 120.0);
        EXPECT_EQ(params.rect.top, 80.0);
        EXPECT_LE(120.0 * params.scale, 200.0 + 1e-9);
        EXPECT_DOUBLE_EQ(params.scale, 200.0 / 120.0);
    }
    {
        DlgPrintForm form(params, {{-10, -10, 50, 50}, {-30, 0, 120, 400}, std::nullopt}, a4);
        EXPECT_EQ(params.rect.left, -30.0);
        EXPECT_DOUBLE_EQ(params.scale, 287.0 / 400.0);
    }
    // Nothing drawn: no extents to take, the area stays.
    const CGeRect kept = params.rect;
    const double none = std::numeric_limits<double>::infinity();
    DlgPrintForm form(params, {{-10, -10, 50, 50}, {none, none, -none, -none}, std::nullopt}, a4);
    EXPECT_EQ(params.rect.left, kept.left);
    EXPECT_EQ(params.rect.top, kept.top);
    // The display and a picked window stay as they were at the last opening.
    for (const int32_t area : {kPrintAreaDisplay, kPrintAreaWindow}) {
        params.area = area;
        params.rect = {1, 2, 3, 4};
        DlgPrintForm again(params, {{-10, -10, 50, 50}, {0, 0, 120, 80}, std::nullopt}, a4);
        EXPECT_EQ(params.rect.right, 3.0) << area;
    }
}

TEST(DlgPrintForm, TheDeviceNameIsReadWithinItsBlock)
{
    // Offsets 4 (driver), 8 (device), 12 (port), flags; then the texts.
    std::vector<uint8_t> block{4, 0, 8, 0, 12, 0, 0, 0};
    for (const char16_t unit : std::u16string_view(u"drv\0Laser\0", 10))
        block.insert(block.end(), {static_cast<uint8_t>(unit), static_cast<uint8_t>(unit >> 8)});
    EXPECT_EQ(dlgPrintDeviceName(block), u"Laser");
    EXPECT_EQ(dlgPrintDeviceName({}), u"");
    // An offset past the block, and a name with no end within it.
    std::vector<uint8_t> outside{4, 0, 0xFF, 0xFF, 0, 0, 0, 0};
    EXPECT_EQ(dlgPrintDeviceName(outside), u"");
    std::vector<uint8_t> open{4, 0, 4, 0, 0, 0, 0, 0, 'A', 0, 'B'};
    EXPECT_EQ(dlgPrintDeviceName(open), u"A");
}

TEST(DlgRasterForm, OpeningResolutionAndSizeFromDpi)
{
    ZvRasterParams params;
    dlgRasterOpenResolution(params, 0.254);
    DlgRasterForm form(params, {0, 0, 254, 127}, {0, 0, 10, 10});
    EXPECT_EQ(form.ResolutionText(), u"100.0");
    form.ReadResolution(u"300");
    EXPECT_EQ(form.SizeText(), u"Size = 3000 x 1500 pixels");
    EXPECT_TRUE(form.CanEnd());
    // A resolution set stays as it was.
    dlgRasterOpenResolution(params, 1.0);
    EXPECT_DOUBLE_EQ(wndRasterDpi(params.resolution), 300.0);
    // The display and a picked rectangle.
    form.RegionChosen(kRasterRegionDisplay);
    EXPECT_EQ(form.SizeText(), u"Size = 118 x 118 pixels");
    EXPECT_FALSE(form.PickEnabled());
    params.area = {0, 0, 25.4, 50.8};
    form.RegionChosen(kRasterRegionWindow);
    EXPECT_TRUE(form.PickEnabled());
    EXPECT_EQ(form.SizeText(), u"Size = 300 x 600 pixels");
}

TEST(DlgRasterForm, AResolutionThatIsNoNumberIsRefused)
{
    for (const char16_t* typed : {u"abc", u"0", u"-300", u"", u",5"}) {
        ZvRasterParams params;
        params.resolution = 10.0;
        DlgRasterForm form(params, {0, 0, 100, 100}, {0, 0, 100, 100});
        form.ReadResolution(typed);
        EXPECT_FALSE(form.CanEnd());
        EXPECT_EQ(form.SizeText(), u"Size = 0 x 0 pixels");
    }
    // A window without a pixel size leaves the resolution unset.
    ZvRasterParams unset;
    dlgRasterOpenResolution(unset, 0.0);
    EXPECT_EQ(unset.resolution, 0.0);
}

TEST(DlgRasterForm, TheFileNameIsCutToItsBox)
{
    ZvRasterParams params;
    DlgRasterForm form(params, {}, {});
    form.ReadFileName(std::u16string(300, u'a'));
    EXPECT_EQ(form.FileName().size(), kDlgRasterFileChars);
    form.SetFileName(std::u16string(300, u'b'));
    EXPECT_EQ(form.FileName().size(), params.fileName.size() - 1);
}

} // namespace
