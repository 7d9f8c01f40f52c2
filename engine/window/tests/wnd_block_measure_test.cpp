// The window's measure of text styles: through the database's seam, for every style of a
// drawing, and installed only where a display measures.
#include "engine/window/wnd_measure.h"
#include "engine/window/wnd_window.h"

#include "engine/database/db_drawing.h"
#include "engine/database/db_state.h"
#include "engine/database/db_textstyle.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<const ZvDbTextStyle*>& measureSeen()
{
    // A function-local static gives a plain function pointer, which can capture nothing, a place
    // to record. It outlives each test, so the fixture's constructor clears it.
    static std::vector<const ZvDbTextStyle*> seen;
    return seen;
}

void measureRecording(ZvDbTextStyle& style)
{
    measureSeen().push_back(&style);
    // One half is exact in binary, so the test can compare the ratio with plain equality.
    style.ttWidthRatio = 0.5;
}

class WndMeasure : public ::testing::Test {
protected:
    WndMeasure()
    {
        // The seam is process-wide state, and tests here set it to the recorder or to null. The
        // destructor puts this saved pointer back so that nothing leaks into tests that run later.
        saved = dbState().measureTtfStyle;
        measureSeen().clear();
        drw.InitNew();
    }
    ~WndMeasure() override { dbState().measureTtfStyle = saved; }

    void (*saved)(ZvDbTextStyle&) = nullptr;
    ZvDbDrawing drw;
};

TEST_F(WndMeasure, EveryStyleOfTheDrawingIsMeasuredOnceInTableOrder)
{
    ASSERT_NE(drw.TextStyles().AddTextStyle(u"one", u"Arial", kTStyleKindTrueType), nullptr);
    ASSERT_NE(drw.TextStyles().AddTextStyle(u"two"), nullptr);
    dbState().measureTtfStyle = measureRecording;
    wndMeasureTtfStyles(drw);
    // Expected pointers come from walking the record list itself, so styles that were in the table
    // before the two added here count too. That is why the size is checked as at least 2, not
    // exactly 2.
    std::vector<const ZvDbTextStyle*> expected;
    for (const ZvDbTableRecord* r = drw.TextStyles().FirstRecord(); r; r = r->NextRecord())
        expected.push_back(static_cast<const ZvDbTextStyle*>(r));
    EXPECT_EQ(measureSeen(), expected);
    EXPECT_GE(expected.size(), 2u);

    // Clearing drops the records of the full pass, so the next comparison sees the single-style
    // call alone.
    measureSeen().clear();
    auto* one = static_cast<ZvDbTextStyle*>(drw.TextStyles().FindByName(u"one"));
    wndMeasureTtfStyle(*one);
    EXPECT_EQ(measureSeen(), (std::vector<const ZvDbTextStyle*>{one}));
    EXPECT_EQ(one->ttWidthRatio, 0.5);
}

TEST_F(WndMeasure, AnEmptySeamLeavesTheRatiosAlone)
{
    ZvDbTextStyle* style = drw.TextStyles().AddTextStyle(u"one", u"Arial", kTStyleKindTrueType);
    ASSERT_NE(style, nullptr);
    // Neither value is the recorder's 0.5, and the two differ from each other, so a write to
    // either ratio would show.
    style->ttWidthRatio = 0.75;
    style->ttHeightRatio = 0.625;
    dbState().measureTtfStyle = nullptr;
    wndMeasureTtfStyles(drw);
    wndMeasureTtfStyle(*style);
    EXPECT_EQ(style->ttWidthRatio, 0.75);
    EXPECT_EQ(style->ttHeightRatio, 0.625);
}

TEST_F(WndMeasure, AWindowInstallsTheDisplaysMeasureOnlyOnWindows)
{
    // Starting from null makes the window's constructor the only possible source of a pointer
    // found afterwards.
    dbState().measureTtfStyle = nullptr;
    const ZvWindow window(nullptr, nullptr, 0, 0, 100, 100, 0);
#ifdef _WIN32
    EXPECT_NE(dbState().measureTtfStyle, nullptr);
#else
    EXPECT_EQ(dbState().measureTtfStyle, nullptr);
#endif
}

} // namespace
