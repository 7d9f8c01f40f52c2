// A drawing with the annotation classes registered and the fixture fonts, and helpers that add
// rotated and aligned dimensions to model space.
#pragma once

#include "engine/entities/tests/ent_text_test_support.h"

#include "engine/annotations/ann_dimlin.h"
#include "engine/annotations/ann_register.h"
#include "engine/database/db_dimstyle.h"

#include <functional>

class DimDrawingTest : public TextDrawingTest {
protected:
    DimDrawingTest()
    {
        annRegisterClasses();
        standard->SetTextStyle(plain);
    }

    // A rotated dimension, unreported; the log is empty afterwards.
    ZvDbDimLin* AddLin(const CGePoint& p1, const CGePoint& p2, const CGePoint& text, double angle = 0.0)
    {
        ZvDbDimLin* dim = annAddDimLin(*model, p1, p2, text, angle);
        EXPECT_NE(dim, nullptr);
        Forget();
        return dim;
    }

    // The edit, made as one undo group, changes the dimension's record; undo gives back its bytes
    // from before and redo those from after. With updateAfterUndo the dimension is updated after
    // undo and redo as well, as a drawing would before it is shown again.
    void ExpectEditUndoneExactly(ZvDbDim& d, const std::function<void()>& edit, bool updateAfterUndo)
    {
        CUndoManager& undo = drw.UndoManager();
        d.Update();
        const EntBytes before = EntSave(d);
        undo.BeginGroup();
        edit();
        undo.EndGroup();
        d.Update();
        const EntBytes after = EntSave(d);
        ASSERT_NE(after, before);
        ASSERT_TRUE(undo.Undo(*model));
        if (updateAfterUndo)
            d.Update();
        EXPECT_EQ(EntSave(d), before);
        ASSERT_TRUE(undo.Redo(*model));
        if (updateAfterUndo)
            d.Update();
        EXPECT_EQ(EntSave(d), after);
    }

    ZvDbDimAli* AddAli(const CGePoint& p1, const CGePoint& p2, const CGePoint& text)
    {
        ZvDbDimAli* dim = annAddDimAli(*model, p1, p2, text);
        EXPECT_NE(dim, nullptr);
        Forget();
        return dim;
    }
};
