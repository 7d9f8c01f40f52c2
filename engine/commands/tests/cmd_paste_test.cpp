// PASTE through the window's command loop: a warning and no run without data, a paste at the
// picked or typed point that ends the command, and a click the paste refuses keeping it running.
#include "engine/commands/cmd_paste.h"
#include "engine/commands/tests/cmd_draw_test_support.h"
#include "engine/entities/ent_pline.h"
#include "engine/geometry/ge_itempline.h"
#include "engine/geometry/ge_plineset.h"
#include "engine/window/wnd_clipboard.h"
#include "include/zorvik.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

class CmdPaste : public CmdDrawFixture {
protected:
    // One polyline from (100, 100) to (110, 120), framed as the clipboard carries it.
    static std::vector<uint8_t> OnePolyline()
    {
        CPlineSet set;
        auto item = std::make_unique<CItemPline>();
        item->AddVertex({100.0, 100.0}, 0, 0.0, 0.0);
        item->AddVertex({110.0, 120.0}, 0, 0.0, 0.0);
        EXPECT_TRUE(set.Append(std::move(item)));
        return yqClipFrame([&set](std::span<uint8_t> out) { return gePlinesSaveBlock(set, out); });
    }

    const WndInstallScope<WndStandInClipboard> clipboardScope;
    WndStandInClipboard* const clipboard = &clipboardScope.Get();
};

TEST_F(CmdPaste, WithoutDataTheWarningIsShownAndTheCommandDoesNotRun)
{
    Run(CAD_CMD_CBPASTE, 0);
    EXPECT_EQ(pump->Remaining(), 1u) << "the command never waited for input";
    ASSERT_EQ(answers.Questions().size(), 1u);
    EXPECT_EQ(answers.Questions()[0].text, u"The clipboard holds no data to paste");
    EXPECT_EQ(answers.Questions()[0].style & kMbIconWarning, kMbIconWarning);
    EXPECT_EQ(model->FirstEntity(), nullptr);
}

TEST_F(CmdPaste, APickedOrTypedPointTakesTheLowerLeftCornerAndEndsTheCommand)
{
    struct Case {
        const char* what;
        const char16_t* typed; // null: picked
        CGePoint at;
    };
    for (const Case c : {Case{"picked", nullptr, {20.0, 30.0}}, Case{"typed", u"40,15", {40.0, 15.0}}}) {
        SCOPED_TRACE(c.what);
        FreshScript();
        clipboard->blocks = {{kPlinesClipboardFormat, OnePolyline()}};
        const size_t before = Entities().size();
        if (c.typed)
            TypeThen(c.typed);
        else
            ClickThen(c.at);
        // Left unplayed when the paste ended the command.
        ClickThen({90.0, 90.0});
        ASSERT_TRUE(Run(CAD_CMD_CBPASTE, 0));
        EXPECT_EQ(pump->Remaining(), 2u);
        ASSERT_EQ(Entities().size(), before + 1);
        CGeRect extents;
        ASSERT_TRUE(model->GetSelExtents(extents));
        EXPECT_NEAR(extents.left, c.at.x, 1e-6);
        EXPECT_NEAR(extents.bottom, c.at.y, 1e-6);
        EXPECT_TRUE(answers.Questions().empty());
    }
}

TEST_F(CmdPaste, AClickWhoseDataIsGoneMeanwhileKeepsTheCommandWaiting)
{
    clipboard->blocks = {{kPlinesClipboardFormat, OnePolyline()}};
    pump->Then([this] { clipboard->blocks.clear(); });
    ClickThen({20.0, 30.0});
    ASSERT_TRUE(Run(CAD_CMD_CBPASTE, 0));
    EXPECT_EQ(pump->Remaining(), 0u) << "the Esc after the click ended it";
    EXPECT_EQ(model->FirstEntity(), nullptr);
}

} // namespace
