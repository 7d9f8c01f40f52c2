// The shared clean-up of a drawing command: the preview goes, an entity a host added meanwhile
// stays, identifiers never repeat, and the block the run held quiet is let go.
#include "engine/database/db_block.h"
#include "engine/database/db_block_table.h"
#include "engine/database/db_drawing.h"
#include "engine/entities/ent_line.h"
#include "engine/annotations/ann_register.h"
#include "engine/window/wnd_cmd.h"

#include <gtest/gtest.h>

namespace {

class WndCmdPreview : public ::testing::Test {
protected:
    WndCmdPreview()
    {
        annRegisterClasses();
        drw.InitNew();
        model = drw.Blocks().FirstBlock();
        other = drw.Blocks().AddBlock(u"Other");
    }

    // Start as a drawing command does it: the block quiet, a hidden preview in it.
    ZvDbEntity* StartWithPreview(ZvDbBlock& block)
    {
        command.HoldQuiet(block);
        ZvDbEntity* line = entNewLine(block);
        command.SetPreview(line);
        return line;
    }

    ZvDbDrawing drw;
    ZvDbBlock* model = nullptr;
    ZvDbBlock* other = nullptr;
    CBaseCmd command{30010, nullptr, u"TEST", u""};
};

TEST_F(WndCmdPreview, FinishRemovesThePreviewAndGivesItsIdentifierBackWhenItWasTheLast)
{
    ZvDbEntity* preview = StartWithPreview(*model);
    const uint64_t previewId = preview->id;
    EXPECT_TRUE(preview->IsHidden());
    EXPECT_TRUE(model->quiet);
    command.Finish();
    EXPECT_EQ(model->FirstEntity(), nullptr);
    EXPECT_FALSE(model->quiet);
    EXPECT_EQ(drw.IdCounter(), previewId - 1);
    EXPECT_EQ(command.Preview(), nullptr);
}

TEST_F(WndCmdPreview, AnEntityAHostAddedDuringTheCommandSurvivesAndNoIdentifierRepeats)
{
    ZvDbEntity* preview = StartWithPreview(*model);
    const uint64_t previewId = preview->id;
    ZvDbLine* hosts = entAddLine(*model, {0, 0}, {1, 1});
    command.Finish();
    ASSERT_EQ(model->FirstEntity(), hosts);
    EXPECT_EQ(hosts->NextEntity(), nullptr);
    ZvDbLine* next = entAddLine(*model, {2, 2}, {3, 3});
    EXPECT_NE(next->id, previewId);
    EXPECT_NE(next->id, hosts->id);
}

TEST_F(WndCmdPreview, ABlockSwitchDuringTheCommandLeavesNoBlockQuiet)
{
    StartWithPreview(*model);
    // The window now shows another block; the command's run still holds the first one.
    EXPECT_FALSE(other->quiet);
    command.Finish();
    EXPECT_FALSE(model->quiet);
    EXPECT_FALSE(other->quiet);
    EXPECT_EQ(model->FirstEntity(), nullptr);
}

TEST_F(WndCmdPreview, APreviewFreedByOthersIsLeftAlone)
{
    ZvDbEntity* preview = StartWithPreview(*model);
    model->RemoveEntity(*preview);
    ZvDbLine* kept = entAddLine(*model, {0, 0}, {1, 1});
    command.Finish();
    EXPECT_EQ(model->FirstEntity(), kept);
    EXPECT_FALSE(model->quiet);
}

} // namespace
