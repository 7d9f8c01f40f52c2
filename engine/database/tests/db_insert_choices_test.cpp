// The insert command's process-wide block and last reference are held by handle: once freed they
// read as none, whoever freed them.
#include "engine/database/db_block.h"
#include "engine/database/db_blockref.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_insert_choices.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// The choices outlive a single test because they are process-wide, so TearDown puts back an empty
// set and no test sees the handles of the one before.
class DbInsertChoicesTest : public ::testing::Test {
protected:
    void SetUp() override { drawing->InitNew(); }
    void TearDown() override { dbInsertChoices() = DbInsertChoices{}; }

    // Held by pointer so that a test can destroy the drawing halfway through and look at the
    // choices afterwards.
    std::unique_ptr<ZvDbDrawing> drawing = std::make_unique<ZvDbDrawing>();
};

TEST_F(DbInsertChoicesTest, OnlyABlockRecordIsTakenAsTheBlock)
{
    DbInsertChoices& choices = dbInsertChoices();
    ZvDbBlock* block = drawing->Blocks().AddBlock(u"Part");
    ASSERT_NE(block, nullptr);
    EXPECT_TRUE(choices.SetBlock(block->Handle()));
    EXPECT_EQ(choices.Block(), block);
    // The refused values are a live handle of another kind of record, the drawing's own handle and
    // a number next to the block's.
    EXPECT_FALSE(choices.SetBlock(drawing->Layers().FirstRecord()->Handle()));
    EXPECT_FALSE(choices.SetBlock(drawing->Handle()));
    EXPECT_FALSE(choices.SetBlock(block->Handle() + 1));
    EXPECT_EQ(choices.BlockHandle(), block->Handle()) << "a refused value keeps the block";
    // Zero is not refused: it clears the choice and answers true.
    EXPECT_TRUE(choices.SetBlock(ApiHandle{0}));
    EXPECT_EQ(choices.Block(), nullptr);
}

TEST_F(DbInsertChoicesTest, AFreedBlockOrReferenceReadsNone)
{
    DbInsertChoices& choices = dbInsertChoices();
    ZvDbBlock* block = drawing->Blocks().AddBlock(u"Part");
    ZvDbBlock* model = drawing->Blocks().FirstBlock();
    ZvDbBlockRef* reference = model->NewBlockRef();
    ASSERT_NE(reference, nullptr);
    choices.SetBlock(block);
    choices.SetLastReference(reference);
    EXPECT_EQ(choices.LastReference(), reference);
    EXPECT_NE(choices.LastReferenceHandle(), 0u);

    // The reference was added last, so this frees it, while the chosen block stays.
    ASSERT_TRUE(model->RemoveLastEntity());
    EXPECT_EQ(choices.LastReference(), nullptr);
    EXPECT_EQ(choices.LastReferenceHandle(), 0u);
    EXPECT_EQ(choices.Block(), block);

    // Destroying the drawing frees the block without telling the choices.
    drawing.reset();
    EXPECT_EQ(choices.Block(), nullptr);
    EXPECT_EQ(choices.BlockHandle(), 0u);
}

} // namespace
