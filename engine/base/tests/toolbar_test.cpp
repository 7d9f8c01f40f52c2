// The toolbar's buttons without a window: choosing buttons from the set, separators, capacity,
// labels, tooltips and the face greys of the bitmaps.
#include "engine/base/toolbar.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

// Drives the toolbar's records, label buffer and tooltips and the recolouring of its bitmaps, all
// without a window. The fixture fills a button set with two commands and the entry of command 0,
// which stands for a separator, and points the bar at the set. Tests add buttons by command and
// read the records back by position. Bar and set share state: adding a button marks it in the set
// as being on the toolbar, and RemoveAll takes the mark away. Tests that need another set build
// their own.
struct ToolbarButtonsFixture : ::testing::Test {
    ToolbarButtonsFixture()
    {
        set.Add(std::make_unique<CTbButton>(201, 1, u"Line", u"Line"));
        set.Add(std::make_unique<CTbButton>(202, 2, u"Circle", u""));
        set.Add(std::make_unique<CTbButton>(0, 0, u"", u""));
        bar.SetButtonSet(&set);
    }
    // Declared before the bar, so the set outlives the bar that was given its address.
    YqToolButtonSet set;
    CYqToolbarButtons bar;
};

} // namespace

TEST(ToolbarButton, TextsAreCutToTheirBuffers)
{
    const CTbButton button(5, 7, std::u16string(70, u't'), std::u16string(30, u'x'));
    // Longer texts are cut without an error: of 70 units 63 stay, and of 30 units 23.
    EXPECT_EQ(button.Tooltip().size(), 63u);
    EXPECT_EQ(button.Text().size(), 23u);
    EXPECT_EQ(button.ImageIndex(), 0);
    EXPECT_FALSE(button.OnToolbar());
}

TEST_F(ToolbarButtonsFixture, ButtonsAndSeparatorsBecomeRecordsWithTheirTooltips)
{
    EXPECT_TRUE(bar.AddButton(201, false));
    EXPECT_TRUE(bar.AddButton(0, false));
    EXPECT_TRUE(bar.AddButton(202, false));
    // A refused command leaves no record behind, so the count below stays at 3.
    EXPECT_FALSE(bar.AddButton(999, false)) << "not in the set";
    ASSERT_EQ(bar.ButtonCount(), 3);
    const auto records = bar.Records();
    EXPECT_EQ(records[0].command, 201);
    EXPECT_EQ(records[0].style, kToolbarStyleButton);
    EXPECT_EQ(records[0].state, kToolbarStateEnabled);
    EXPECT_EQ(records[1].command, 0);
    EXPECT_EQ(records[1].style, kToolbarStyleSeparator);
    EXPECT_EQ(*bar.Tooltip(0), u"Line");
    // A separator has an empty tooltip, while an unknown command gives a null pointer. Callers
    // must tell the two apart before they dereference.
    EXPECT_EQ(*bar.Tooltip(1), u"");
    EXPECT_EQ(*bar.TooltipOfCommand(202), u"Circle");
    EXPECT_EQ(bar.TooltipOfCommand(999), nullptr);
    EXPECT_TRUE(set.Find(201)->OnToolbar());
    EXPECT_EQ(bar.FindButton(202), set.Find(202));
    EXPECT_EQ(bar.LayoutHeight(true), 26);
    EXPECT_EQ(bar.LayoutHeight(false), 29);

    bar.RemoveAll();
    EXPECT_EQ(bar.ButtonCount(), 0);
    // RemoveAll empties the bar but not the set: the button is still found there, only its mark is
    // gone.
    EXPECT_FALSE(set.Find(201)->OnToolbar());
    EXPECT_EQ(bar.FindButton(202), nullptr);
    EXPECT_EQ(bar.LayoutHeight(true), 0);
}

TEST(ToolbarButtons, ASeparatorNeedsItsEntryInTheSet)
{
    YqToolButtonSet set;
    set.Add(std::make_unique<CTbButton>(201, 1, u"Line", u"Line"));
    CYqToolbarButtons bar;
    bar.SetButtonSet(&set);
    // Command 0 is looked up in the set like any other command, so without its entry there is no
    // separator.
    EXPECT_FALSE(bar.AddButton(0, false));
    EXPECT_EQ(bar.ButtonCount(), 0);
}

TEST_F(ToolbarButtonsFixture, ButtonsBeyondTheCapacityAreIgnored)
{
    // Even rounds add separators and odd rounds add command 201, so one command may stand on the
    // bar many times. The first refusal comes at i == kToolbarCapacity.
    for (int i = 0; i < kToolbarCapacity + 5; ++i)
        EXPECT_EQ(bar.AddButton(i % 2 ? 201 : 0, true), i < kToolbarCapacity) << i;
    EXPECT_EQ(bar.ButtonCount(), kToolbarCapacity);
}

TEST_F(ToolbarButtonsFixture, LabelsFollowEachOtherAndNumberOnlyButtons)
{
    bar.AddButton(0, true);
    bar.AddButton(201, true);
    bar.AddButton(202, true);
    const auto texts = bar.Texts();
    // The separator adds nothing. "Line" takes 4 units and a zero, and the empty label of 202
    // becomes a space and a zero, 7 units in all. The length is given because the literal holds
    // zeros.
    EXPECT_EQ(std::u16string(texts.begin(), texts.end()), std::u16string(u"Line\0 \0", 7));
    EXPECT_EQ(bar.Records()[0].text, kToolbarNoText);
    EXPECT_EQ(bar.Records()[1].text, 0);
    // Text numbers count labels, not positions: the third record has label 1 because the separator
    // has none.
    EXPECT_EQ(bar.Records()[2].text, 1);

    // Chosen anew, the labels start again, so that every button names its own.
    bar.RemoveAll();
    bar.AddButton(202, true);
    EXPECT_EQ(std::u16string(bar.Texts().begin(), bar.Texts().end()), std::u16string(u" \0", 2));
    EXPECT_EQ(bar.Records()[0].text, 0);
}

TEST(ToolbarButtons, LabelsThatWouldOverflowTheBufferAreLeftOut)
{
    YqToolButtonSet set;
    set.Add(std::make_unique<CTbButton>(7, 1, u"", std::u16string(23, u'a')));
    CYqToolbarButtons bar;
    bar.SetButtonSet(&set);
    for (int i = 0; i < kToolbarCapacity; ++i)
        bar.AddButton(7, true);
    // 62 labels of 24 units fill 1488 of the 1500.
    EXPECT_EQ(bar.Texts().size(), 62u * 24u);
    EXPECT_EQ(bar.Records()[61].text, 61);
    // A 63rd label would need 1512 units. Its button still gets a record, only without a text.
    EXPECT_EQ(bar.Records()[62].text, kToolbarNoText);
    EXPECT_EQ(bar.Texts().back(), u'\0');
}

TEST_F(ToolbarButtonsFixture, TooltipIndicesOutsideTheHundredAreRefused)
{
    bar.AddButton(201, false);
    struct Case {
        int32_t index;
        bool taken;
    };
    // One button is on the bar, yet index 99 is taken: the bound is the hundred tooltip places,
    // not the number of buttons.
    for (const Case c : {Case{0, true}, Case{99, true}, Case{100, false}, Case{-1, false}, Case{1 << 30, false}})
        EXPECT_EQ(bar.SetTooltip(c.index, u"Other"), c.taken) << c.index;
    EXPECT_EQ(*bar.Tooltip(0), u"Other");
}

TEST(ToolbarBitmap, FaceGreysAndOnlyThoseTakeTheFaceColour)
{
    constexpr int32_t w = 5, h = 3;
    // Five pixels of 3 bytes take 15 bytes, so each row ends in one padding byte; byte 15 is that
    // of the first row.
    constexpr size_t stride = 16;
    // The fixed seed gives the same pixels in each run.
    std::mt19937 random(125);
    std::vector<uint8_t> pixels(stride * h);
    std::vector<YqColour> before;
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            // About a third of the pixels become grey, a third white and a third a random colour.
            const YqColour c = (random() % 3 == 0)   ? kToolbarFaceGrey
                               : (random() % 2 == 0) ? kToolbarFaceWhite
                                                     : static_cast<YqColour>(random() & 0xFFFFFF);
            before.push_back(c);
            uint8_t* p = &pixels[y * stride + x * 3];
            // A colour keeps red in its low byte, but the bitmap stores blue, green, red, so the
            // bytes are written in reverse.
            p[0] = static_cast<uint8_t>(c >> 16);
            p[1] = static_cast<uint8_t>(c >> 8);
            p[2] = static_cast<uint8_t>(c);
        }
    pixels[15] = 0xC0; // padding stays
    const YqColour face = yqRgb(236, 233, 216);
    yqToolbarFaceReplace(pixels, w, h, stride, face);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            const uint8_t* p = &pixels[y * stride + x * 3];
            const YqColour after = yqRgb(p[2], p[1], p[0]);
            const YqColour was = before[static_cast<size_t>(y * w + x)];
            EXPECT_EQ(after, was == kToolbarFaceGrey || was == kToolbarFaceWhite ? face : was) << x << "," << y;
        }
    EXPECT_EQ(pixels[15], 0xC0);
    // The 20 bytes hold one row of 16 and 4 bytes of the next, where three rows need 48.
    yqToolbarFaceReplace(std::span<uint8_t>(pixels.data(), 20), w, h, stride, face); // short: no overrun
}
