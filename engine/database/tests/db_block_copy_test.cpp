// Blocks copied in from other drawings and files: the three ways of treating a block of the same
// name, the redefinition question and its standing to-all answer.
#include "engine/base/yqenglish.h"
#include "engine/base/yqlang.h"
#include "engine/database/db_block_ask.h"
#include "engine/database/tests/db_block_test_support.h"

#include <gtest/gtest.h>

namespace {

// Any non-zero value will do, because the scripted answers take the place of real windows. The
// last test needs it to differ from 0, which stands for no window.
constexpr YqWindowRef kOwner = 0x1234;

// Both drawings hold a block of the same name in different case, Bolt with two entities and BOLT
// with one. A count of 1 in the target therefore means it was kept and 2 that it was overwritten,
// and each hit on BOLT also shows that the name match ignores case.
class DbBlockCopy : public ::testing::Test {
protected:
    DbBlockCopy() : answersScope(answers)
    {
        yqLangAddDefaults();
        // The standing answer lives in global state and would otherwise decide the questions of
        // the next test, so it is cleared here and again in the destructor.
        dbState().blockReloadAnswer = 0;
        source.Blocks().AddModelSpace();
        target.Blocks().AddModelSpace();
        sourceBolt = source.Blocks().AddBlock(u"Bolt");
        AddTestEnt(*sourceBolt, 1, 1);
        AddTestEnt(*sourceBolt, 2, 2);
        targetBolt = target.Blocks().AddBlock(u"BOLT");
        AddTestEnt(*targetBolt, 9, 9);
    }
    ~DbBlockCopy() override
    {
        dbState().blockReloadAnswer = 0;
        yqLangInit();
    }

    size_t TargetCount() const { return targetBolt->Entities().Count(); }
    // A block carrying these marks counts as filled by the running import and is not filled again.
    // Taking them off lets a test start a second import on the same block.
    void ClearChangeFlags() { targetBolt->flags &= ~(kBlockFlagCopied | kBlockFlagChanged); }

    CYqScriptedAnswers answers;
    // Members are built in the order they are declared, so the answers must stand before this
    // scope, which takes them in its constructor and is destroyed before them.
    YqAnswersScope answersScope;
    ZvDbDrawing source;
    ZvDbDrawing target;
    ZvDbBlock* sourceBolt = nullptr;
    ZvDbBlock* targetBolt = nullptr;
};

TEST_F(DbBlockCopy, NewBlockIsMadeAndFilledInEveryMode)
{
    for (const int32_t mode : {kBlockOverwriteNo, kBlockOverwriteYes, kBlockOverwriteAsk}) {
        // A new drawing for each mode means the name is never taken, so even the asking mode has
        // nothing to ask.
        ZvDbDrawing fresh;
        fresh.Blocks().AddModelSpace();
        ZvDbBlock* made = fresh.Blocks().CopyBlock(*sourceBolt, mode, kOwner);
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->Name(), u"Bolt");
        EXPECT_EQ(made->Entities().Count(), 2u);
        EXPECT_EQ(made->flags & (kBlockFlagCopied | kBlockFlagChanged), kBlockFlagCopied | kBlockFlagChanged);
        // The copied entity must hang in the new drawing, not still point back to the one it came
        // from.
        EXPECT_EQ(&made->FirstEntity()->Block()->Drawing(), &fresh);
    }
    EXPECT_TRUE(answers.Questions().empty());
}

TEST_F(DbBlockCopy, ExistingBlockIsKeptOrOverwrittenByMode)
{
    // The existing block is returned although nothing was copied, so the pointer alone does not
    // tell the caller what happened; the changed flag does.
    EXPECT_EQ(target.Blocks().CopyBlock(*sourceBolt, kBlockOverwriteNo, kOwner), targetBolt);
    EXPECT_EQ(TargetCount(), 1u);
    EXPECT_EQ(targetBolt->flags & kBlockFlagChanged, 0u);

    EXPECT_EQ(target.Blocks().CopyBlock(*sourceBolt, kBlockOverwriteYes, kOwner), targetBolt);
    EXPECT_EQ(TargetCount(), 2u);
    EXPECT_NE(targetBolt->flags & kBlockFlagChanged, 0u);

    // The source now has three entities, but the target keeps its two until the flags are cleared.
    // The count then becomes 3 and not 5, which shows that the old contents are replaced rather
    // than added to.
    AddTestEnt(*sourceBolt, 3, 3);
    EXPECT_EQ(target.Blocks().CopyBlock(*sourceBolt, kBlockOverwriteYes, kOwner), targetBolt);
    EXPECT_EQ(TargetCount(), 2u) << "a block filled by this import is not filled again";
    ClearChangeFlags();
    target.Blocks().CopyBlock(*sourceBolt, kBlockOverwriteYes, kOwner);
    EXPECT_EQ(TargetCount(), 3u);
    EXPECT_TRUE(answers.Questions().empty());
}

TEST_F(DbBlockCopy, AskModeOverwritesOnlyWhenTheUserSaysYes)
{
    DlgAskBlockReloadData shown;
    // The dialog's data is copied while the question is being answered, so that the prompt and
    // caption can be checked after CopyBlock has returned.
    answers.ExpectDialog(kAskNo, [&](void* data) { shown = *static_cast<DlgAskBlockReloadData*>(data); });
    EXPECT_EQ(target.Blocks().CopyBlock(*sourceBolt, kBlockOverwriteAsk, kOwner), targetBolt);
    EXPECT_EQ(TargetCount(), 1u);
    ASSERT_EQ(answers.Questions().size(), 1u);
    EXPECT_EQ(answers.Questions()[0].text, kDlgAskBlockReloadName);
    EXPECT_EQ(shown.prompt, u"Block \"BOLT\" already exist.\n Do you want to redefine it?")
        << "the existing block's name, quoted";
    EXPECT_EQ(shown.caption, u"Redefine Block");

    // The plain no given before does not stand, so the same block is asked about again and a new
    // answer has to be scripted.
    answers.ExpectDialog(kAskYes);
    target.Blocks().CopyBlock(*sourceBolt, kBlockOverwriteAsk, kOwner);
    EXPECT_EQ(TargetCount(), 2u);
    EXPECT_EQ(answers.UnexpectedCount(), 0u);
}

TEST_F(DbBlockCopy, ToAllAnswersStandForTheRestOfTheRun)
{
    // The field first is the result of the first question, and standing tells whether the second
    // is settled without asking.
    struct Case {
        int32_t answer;
        bool first;
        bool standing;
    };
    for (const Case c : {Case{kAskYes, true, false}, Case{kAskNo, false, false}, Case{kAskYesToAll, true, true},
                         Case{kAskNoToAll, false, true}, Case{kIdCancel, false, false}}) {
        SCOPED_TRACE(c.answer);
        // Without this the yes-to-all of one round would answer the no-to-all round before its
        // dialog came up.
        dbState().blockReloadAnswer = 0;
        answers.Clear();
        answers.ExpectDialog(c.answer);
        EXPECT_EQ(dlgAskBlockReload(kOwner, u"Bolt"), c.first);
        // Only one answer is scripted. After a plain yes the second question is really asked,
        // finds no answer and counts as no. For no-to-all the result is false either way, so only
        // the number of questions, 1 against 2, tells it from a plain no.
        EXPECT_EQ(dlgAskBlockReload(kOwner, u"Nut"), c.standing ? c.first : false);
        EXPECT_EQ(answers.Questions().size(), c.standing ? 1u : 2u);
    }
}

TEST_F(DbBlockCopy, CopyOntoItselfKeepsTheBlock)
{
    // Emptying the target before filling it would destroy the very entities to be copied. The
    // count of 1 shows that they were neither lost nor doubled.
    EXPECT_EQ(target.Blocks().CopyBlock(*targetBolt, kBlockOverwriteYes, kOwner), targetBolt);
    EXPECT_EQ(TargetCount(), 1u);
    target.SetFileName(u"C:\\work\\self.zvd");
    EXPECT_EQ(target.Blocks().AddBlockFromDrawing(u"*MODEL_SPACE", target, kBlockOverwriteYes, kOwner), nullptr);
    EXPECT_TRUE(target.Blocks().FirstBlock()->Entities().Empty());
}

TEST_F(DbBlockCopy, BlocksFromADrawingByNameOrAll)
{
    ZvDbBlock* nut = source.Blocks().AddBlock(u"Nut");
    AddTestEnt(*nut, 0, 0);
    source.Blocks().AddLayout(u"Sheet");
    EXPECT_EQ(target.Blocks().AddBlocksFromDrawing(source, u"*Paper_Space", kBlockOverwriteYes, kOwner), nullptr)
        << "only ordinary blocks";
    EXPECT_EQ(target.Blocks().AddBlocksFromDrawing(source, u"Washer", kBlockOverwriteYes, kOwner), nullptr);
    // An empty name takes all ordinary blocks. BOLT is returned although this mode only kept it,
    // so the result does not prove that a copy was made.
    ZvDbBlock* first = target.Blocks().AddBlocksFromDrawing(source, u"", kBlockOverwriteNo, kOwner);
    EXPECT_EQ(first, targetBolt) << "the first block handled";
    ZvDbBlock* copiedNut = target.Blocks().FindBlock(u"Nut");
    ASSERT_NE(copiedNut, nullptr);
    EXPECT_EQ(copiedNut->Entities().Count(), 1u);
    EXPECT_EQ(target.Blocks().FindBlock(u"*Paper_Space"), nullptr);
}

TEST_F(DbBlockCopy, ModelSpaceBecomesABlockNamedAfterTheFile)
{
    // One entity in the model space, against two in Bolt, lets the count below show which block
    // was read.
    AddTestEnt(*source.Blocks().FirstBlock(), 4, 4);
    EXPECT_EQ(target.Blocks().AddBlockFromDrawing(u"", source, kBlockOverwriteNo, kOwner), nullptr)
        << "no name and no file name";
    source.SetFileName(u"C:\\parts\\flange.zvd");
    // With no name given, the file name without folder and extension is used, here flange, and the
    // full path goes into the description.
    ZvDbBlock* flange = target.Blocks().AddBlockFromDrawing(u"", source, kBlockOverwriteNo, kOwner);
    ASSERT_NE(flange, nullptr);
    EXPECT_EQ(flange->Name(), u"flange");
    EXPECT_EQ(flange->Description(), u"C:\\parts\\flange.zvd");
    EXPECT_EQ(flange->Entities().Count(), 1u);
    ZvDbBlock* named = target.Blocks().AddBlockFromDrawing(u"Plate", source, kBlockOverwriteNo, kOwner);
    ASSERT_NE(named, nullptr);
    EXPECT_EQ(named->Name(), u"Plate");
}

TEST_F(DbBlockCopy, UnreadableFileGivesNoBlockAndTellsTheUserWhenThereIsAWindow)
{
    EXPECT_EQ(target.Blocks().AddBlocksFromFile(0, u"", u"missing.zvd", kBlockOverwriteNo), nullptr);
    EXPECT_TRUE(answers.Questions().empty());
    answers.ExpectMessageBox(kIdOk);
    EXPECT_EQ(target.Blocks().AddBlocksFromFile(kOwner, u"", u"missing.zvd", kBlockOverwriteNo), nullptr);
    ASSERT_EQ(answers.Questions().size(), 1u);
    EXPECT_EQ(answers.Questions()[0].owner, kOwner);
    EXPECT_EQ(answers.Questions()[0].text, u"Can not open file\nmissing.zvd\n");
    // No message box is scripted for this call, and the count staying at 1 shows that none was
    // asked for.
    EXPECT_EQ(target.Blocks().AddBlockFromFile(kOwner, u"", u"missing.zvd", kBlockOverwriteNo), nullptr);
    EXPECT_EQ(answers.Questions().size(), 1u) << "a file not read is no load error of a block";
}

} // namespace
