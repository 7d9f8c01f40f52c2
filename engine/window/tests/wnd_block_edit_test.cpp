// Editing a block or a shape in place: the block shown before comes back, a moved base point is
// asked about and the references keep their place or their content as answered, a shape takes
// back what was edited, and the holder of a shape's members starts empty.
#include "wnd_block_test_support.h"

#include "engine/base/yqanswer.h"
#include "engine/base/yqlang.h"
#include "engine/database/db_blockref.h"
#include "engine/database/db_entity_consts.h"
#include "engine/entities/ent_circle.h"
#include "engine/entities/ent_shape.h"
#include "engine/window/tests/wnd_window_test_access.h"

#include <numbers>
#include <random>
#include <vector>

namespace {

// Takes a window into a block or a shape for editing in place, changes what is edited, closes the
// editor, and checks which block is shown and where the references or members ended up. This
// fixture supplies a block of two lines with references in model space and in a layout; a second
// fixture below supplies a shape. The block shown on entering the editor is the one closing should
// return to, so the tests show one first. Message boxes take their answers from a script, which
// has to be queued before the close that asks.
class WndBlockEdit : public WndBlockFixture {
protected:
    WndBlockEdit()
    {
        part = drw.Blocks().AddBlock(u"part");
        Line(*part, {0, 0}, {10, 0});
        Line(*part, {0, 0}, {0, 5});
        layout = Layout();
        // One plain reference, one scaled evenly in the layout, and one scaled unevenly and turned
        // a quarter, so a correction that ignored scale, turn or the holder would show.
        refs = {model->AddBlockRef(part, {100, 100}, 1, 1, 0), layout->AddBlockRef(part, {-20, 30}, 2, 2, 0),
                model->AddBlockRef(part, {50, -50}, 1, 3, std::numbers::pi / 2)};
        for (ZvDbBlockRef* ref : refs)
            EXPECT_NE(ref, nullptr);
    }

    ZvDbBlock* part = nullptr;
    ZvDbBlock* layout = nullptr;
    std::array<ZvDbBlockRef*, 3> refs{};
    CYqScriptedAnswers answers;
    // Declared after the answers it refers to, so it is destroyed before them.
    YqAnswersScope answering{answers};
};

TEST_F(WndBlockEdit, AMovedBasePointIsAskedAboutAndNoKeepsTheReferencesInPlace)
{
    struct Case {
        const char* what;
        int32_t answer;
        // Tells whether the insertion positions change, not the picture: on No the positions move
        // so that the content stays, on Yes the positions stay and the content moves.
        bool referencesMove;
    };
    const Case cases[] = {{"No", kIdNo, true}, {"Yes", kIdYes, false}};
    for (const Case& c : cases) {
        ASSERT_TRUE(wnd->SetBlock(model, false)) << c.what;
        std::array<CGePoint, 3> positions{};
        std::array<CGeRect, 3> drawn{};
        // Recorded anew for each case, because the No case leaves the positions and the base point
        // changed for the Yes case.
        for (size_t i = 0; i < refs.size(); ++i) {
            positions[i] = refs[i]->Position();
            drawn[i] = refs[i]->Extents();
        }
        const CGePoint base = part->BasePoint();
        ASSERT_TRUE(wnd->EditBlockInPlace(part)) << c.what;
        EXPECT_TRUE(wnd->IsBlockShown());
        EXPECT_EQ(wnd->PrevBlock(), model);
        EXPECT_EQ(wnd->EditBase(), base);

        const CGePoint shift{2, -1};
        part->SetBasePoint(base + shift);
        // Forgets the earlier case's question, so that the count of one below belongs to this
        // close alone.
        answers.Clear();
        answers.ExpectMessageBox(c.answer);
        ASSERT_TRUE(wnd->CloseBlockEditor()) << c.what;
        ASSERT_EQ(answers.Questions().size(), 1u) << c.what;
        EXPECT_EQ(answers.Questions()[0].text, yqLangText(u"BASEPOINT_CHANGED"));
        EXPECT_EQ(answers.Questions()[0].style, kMbYesNo | kMbIconQuestion);
        EXPECT_EQ(answers.Questions()[0].owner, reinterpret_cast<YqWindowRef>(wnd->view));
        EXPECT_EQ(platform->focused, wnd->view);
        // Cleared so that the next case cannot pass on the focus this one set.
        platform->focused = nullptr;
        EXPECT_EQ(wnd->Block(), model) << c.what;
        EXPECT_EQ(wnd->PrevBlock(), nullptr) << c.what;

        // The base point's shift as each reference scales and turns it: (2, -1), (4, -2) and,
        // scaled by 1 and 3 and turned a quarter, (3, 2).
        const std::array<CGePoint, 3> drawnShift{{{2, -1}, {4, -2}, {3, 2}}};
        for (size_t i = 0; i < refs.size(); ++i) {
            // For the third reference, scaling (2, -1) by 1 and 3 gives (2, -3), and a quarter
            // turn takes (x, y) to (-y, x), which is (3, 2).
            const CGePoint& d = drawnShift[i];
            if (c.referencesMove) {
                EXPECT_NEAR(refs[i]->Position().x, positions[i].x + d.x, 1e-9) << c.what << i;
                EXPECT_NEAR(refs[i]->Position().y, positions[i].y + d.y, 1e-9) << c.what << i;
                wndBlockExpectRect(refs[i]->Extents(), drawn[i]);
            } else {
                EXPECT_EQ(refs[i]->Position(), positions[i]) << c.what << i;
                // With the position held, the content moves against the base point: the first
                // reference's rectangle goes 2 to the left and 1 up.
                wndBlockExpectRect(refs[i]->Extents(), {drawn[i].left - d.x, drawn[i].bottom - d.y,
                                                        drawn[i].right - d.x, drawn[i].top - d.y});
            }
        }
    }
}

// Random references and base-point moves: on No every reference of the block draws where it did.
TEST_F(WndBlockEdit, OnNoEveryReferenceDrawsWhereItDidWhateverItsScaleAndTurn)
{
    std::mt19937 random(41109);
    std::uniform_real_distribution<double> place(-1000.0, 1000.0);
    // The scales stay above zero, so mirrored and flattened references are not covered here.
    std::uniform_real_distribution<double> scale(0.2, 5.0);
    std::uniform_real_distribution<double> turn(0.0, 2.0 * std::numbers::pi);
    std::uniform_real_distribution<double> move(-50.0, 50.0);
    std::vector<ZvDbBlockRef*> all(refs.begin(), refs.end());
    for (int round = 0; round < 40; ++round) {
        // Even rounds add to model space and odd ones to the layout, so both holders keep gaining
        // references.
        ZvDbBlock* holder = round % 2 == 0 ? model : layout;
        // The order in which a compiler evaluates these arguments is not fixed, so the references
        // may differ between compilers; the check holds for any values.
        ZvDbBlockRef* ref = holder->AddBlockRef(part, {place(random), place(random)}, scale(random), scale(random),
                                                turn(random));
        ASSERT_NE(ref, nullptr);
        all.push_back(ref);
        // Taken after the new reference is added and before the editor opens, so it covers every
        // reference so far, 43 in the last round.
        std::vector<CGeRect> drawn;
        for (const ZvDbBlockRef* r : all)
            drawn.push_back(r->Extents());

        ASSERT_TRUE(wnd->SetBlock(model, false));
        ASSERT_TRUE(wnd->EditBlockInPlace(part));
        part->SetBasePoint(part->BasePoint() + CGePoint{move(random), move(random)});
        answers.ExpectMessageBox(kIdNo);
        ASSERT_TRUE(wnd->CloseBlockEditor());
        // The oldest references are corrected in all 40 rounds, and rounding adds up, so the
        // tolerance is given here.
        for (size_t i = 0; i < all.size(); ++i)
            wndBlockExpectRect(all[i]->Extents(), drawn[i], 1e-7);
    }
    // One answer is queued per round, so none left over means that each of the 40 closes asked its
    // question.
    EXPECT_EQ(answers.PendingAnswers(), 0u);
}

TEST_F(WndBlockEdit, AnUnmovedBasePointAsksNothingAndTheEditorGoesBackWhereItCameFrom)
{
    ZvDbBlock* inner = drw.Blocks().AddBlock(u"inner");
    Line(*inner, {0, 0}, {1, 1});
    ASSERT_TRUE(wnd->SetBlock(layout, false));
    ASSERT_TRUE(wnd->EditBlockInPlace(part));
    // Gives the window a zoom history, so that the zero count below shows that entering the inner
    // block drops it.
    wnd->PushZoomHistory(0);
    // Editing a block from inside the editor keeps the first block to go back to.
    ASSERT_TRUE(wnd->EditBlockInPlace(inner));
    EXPECT_EQ(wnd->PrevBlock(), layout);
    EXPECT_EQ(wnd->View().historyCount, 0u);
    ASSERT_TRUE(wnd->CloseBlockEditor());
    EXPECT_TRUE(answers.Questions().empty());
    EXPECT_EQ(wnd->Block(), layout);

    // A block shown directly closes to model space; with none shown there is nothing to close.
    ASSERT_TRUE(wnd->SetBlock(part, false));
    // With no block remembered, closing falls back to model space, and closing again from there is
    // refused.
    ASSERT_TRUE(wnd->CloseBlockEditor());
    EXPECT_EQ(wnd->Block(), model);
    EXPECT_FALSE(wnd->CloseBlockEditor());
    ASSERT_TRUE(wnd->SetBlock(nullptr, false));
    EXPECT_FALSE(wnd->CloseBlockEditor());
}

// Leaving the editor other than by closing it (the blocks dialog's Close, the host showing a
// block) must not leave the block to go back to held, nor send a later editor back to it.
TEST_F(WndBlockEdit, ShowingModelSpaceALayoutOrNoBlockEndsInPlaceEditing)
{
    ZvDbBlock* other = drw.Blocks().AddBlock(u"other");
    struct Case {
        const char* what;
        ZvDbBlock* shown;
        bool stillEditing;
    };
    const Case cases[] = {{"model space", model, false},
                          {"a layout", layout, false},
                          {"no block", nullptr, false},
                          {"another ordinary block", other, true}};
    // Each case enters the editor from the layout, so the layout is the remembered block whose
    // release is checked.
    for (const Case& c : cases) {
        ASSERT_TRUE(wnd->SetBlock(layout, false)) << c.what;
        ASSERT_TRUE(wnd->EditBlockInPlace(part)) << c.what;
        // The layout is not shown at this point; it counts as held because the editor will go back
        // to it.
        ASSERT_TRUE(wnd->HoldsBlock(*layout)) << c.what;
        ASSERT_TRUE(wnd->SetBlock(c.shown, false)) << c.what;
        EXPECT_EQ(wnd->PrevBlock(), c.stillEditing ? layout : nullptr) << c.what;
        // The layout stays held for two separate reasons: it is still remembered, or it is the
        // block now shown.
        EXPECT_EQ(wnd->HoldsBlock(*layout), c.stillEditing || c.shown == layout) << c.what;
        // The edited block is by now neither shown nor remembered, so the window must have let go
        // of it in every case.
        EXPECT_FALSE(wnd->HoldsBlock(*part)) << c.what;
    }
    // The next editor entered from model space goes back there, not to the layout left before.
    ASSERT_TRUE(wnd->SetBlock(model, false));
    ASSERT_TRUE(wnd->EditBlockInPlace(part));
    ASSERT_TRUE(wnd->CloseBlockEditor());
    EXPECT_EQ(wnd->Block(), model);
}

TEST_F(WndBlockEdit, AnEditorTheWindowRefusesRemembersNothing)
{
    ASSERT_TRUE(wnd->SetBlock(model, false));
    // Sets the clip rectangles' editing state directly, which makes the window refuse to show
    // another block. The refusal must come without the current block being remembered.
    ZvWindowTestAccess::StoreClipRectsEdit(*wnd, true);
    EXPECT_FALSE(wnd->EditBlockInPlace(part));
    EXPECT_EQ(wnd->PrevBlock(), nullptr);
    EXPECT_EQ(wnd->Block(), model);
    EXPECT_FALSE(wnd->EditBlockInPlace(nullptr));
}

class WndShapeEdit : public WndBlockFixture {
protected:
    // A 10 x 10 square of lines and a circle in it, copied into a shape of model space.
    ZvDbShape* Square()
    {
        ZvDbShape* shape = entNewShape(*model);
        EXPECT_NE(shape, nullptr);
        const CGePoint corners[] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
        for (int k = 0; k < 4; ++k) {
            // The remainder closes the square: the side with k = 3 runs from (0, 10) back to
            // corner 0.
            ZvDbLine* side = Line(*model, corners[k], corners[(k + 1) % 4]);
            shape->AddEntity(*side);
            // The shape has its own copy, so the original is marked for the purge below; left in
            // place, it would be a second square in model space.
            side->flags |= kEntFlagDeleted;
        }
        ZvDbCircle* circle = entNewCircle(*model);
        circle->centre = {5, 5};
        circle->radius = 2;
        circle->Update();
        shape->AddEntity(*circle);
        circle->flags |= kEntFlagDeleted;
        model->Purge();
        // The extents have to be worked out before the base point is taken from them.
        shape->Update();
        shape->SetBaseFromExtents();
        return shape;
    }
};

TEST_F(WndShapeEdit, AShapeEditedInPlaceTakesBackWhatTheEditorHolds)
{
    ZvDbShape* shape = Square();
    ASSERT_TRUE(wnd->SetBlock(model, false));
    ASSERT_TRUE(wnd->EditShapeInPlace(shape));
    ZvDbBlock* holder = drw.Blocks().FindBlock(kWndShapeEditBlock);
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(wnd->Block(), holder);
    EXPECT_EQ(holder->ShapeSource(), shape);
    // Four sides and the circle, copied out of the shape into the holder.
    EXPECT_EQ(holder->CountLiveEntities(), 5);
    EXPECT_EQ(holder->BasePoint(), shape->BasePoint());

    // One side goes, a tail is drawn.
    holder->FirstEntity()->flags |= kEntFlagDeleted;
    Line(*holder, {10, 10}, {30, 10});
    ASSERT_TRUE(wnd->CloseBlockEditor());
    EXPECT_EQ(wnd->Block(), model);
    // Closing removes the holder from the drawing, so the holder pointer must not be used after
    // this.
    EXPECT_EQ(drw.Blocks().FindBlock(kWndShapeEditBlock), nullptr);
    // Five members less the deleted side plus the tail make five again, so the rectangle below,
    // stretched to 30 by the tail, is what proves the change.
    EXPECT_EQ(shape->MemberCount(), 5);
    wndBlockExpectRect(shape->Extents(), {0, 0, 30, 10});
    // The shape is all that is left in model space, so the block's extents must have followed the
    // shape's.
    wndBlockExpectRect(model->extents, shape->Extents());
}

TEST_F(WndShapeEdit, EntitiesLeftInTheShapesHolderDoNotJoinTheShape)
{
    ZvDbShape* shape = Square();
    bool existed = false;
    // Puts a block with the holder's reserved name in the drawing beforehand, so the editor meets
    // one that already exists.
    ZvDbBlock* stale = drw.Blocks().AddBlock(kWndShapeEditBlock, &existed);
    ASSERT_NE(stale, nullptr);
    Line(*stale, {100, 100}, {200, 200});
    ASSERT_TRUE(wnd->SetBlock(model, false));
    ASSERT_TRUE(wnd->EditShapeInPlace(shape));
    // The same block is reused rather than replaced, and the count of 5 instead of 6 shows that
    // its old line was cleared first.
    EXPECT_EQ(wnd->Block(), stale);
    EXPECT_EQ(stale->CountLiveEntities(), 5);
    ASSERT_TRUE(wnd->CloseBlockEditor());
    EXPECT_EQ(shape->MemberCount(), 5);
    // Had the old line joined the shape, the rectangle would reach to 200.
    wndBlockExpectRect(shape->Extents(), {0, 0, 10, 10});
}

TEST_F(WndShapeEdit, AShapeWithNothingToEditIsRefusedAndLeavesNoHolder)
{
    ZvDbShape* empty = entNewShape(*model);
    ASSERT_TRUE(wnd->SetBlock(model, false));
    EXPECT_FALSE(wnd->EditShapeInPlace(empty));
    EXPECT_FALSE(wnd->EditShapeInPlace(nullptr));
    // Looked up after both refusals, so a holder made before the shape was found empty would be
    // noticed here.
    EXPECT_EQ(drw.Blocks().FindBlock(kWndShapeEditBlock), nullptr);
    EXPECT_EQ(wnd->Block(), model);
}

} // namespace
