// A drawing with the annotation classes registered and the fixture fonts, and helpers that add
// rotated and aligned dimensions to model space.
#pragma once

#include "engine/entities/tests/ent_text_test_support.h"

#include "engine/annotations/ann_dimlin.h"
#include "engine/annotations/ann_register.h"
#include "engine/database/db_dimstyle.h"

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

    ZvDbDimAli* AddAli(const CGePoint& p1, const CGePoint& p2, const CGePoint& text)
    {
        ZvDbDimAli* dim = annAddDimAli(*model, p1, p2, text);
        EXPECT_NE(dim, nullptr);
        Forget();
        return dim;
    }
};
