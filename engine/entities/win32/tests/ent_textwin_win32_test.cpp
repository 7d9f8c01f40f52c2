// The window text measured by GDI on the display, in the Windows font the drawing window paints
// it with, against the portable measure by the TrueType face's glyph advances.
#include "engine/database/db_block.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_fonts.h"
#include "engine/database/db_state.h"
#include "engine/database/db_tables.h"
#include "engine/database/db_textstyle.h"
#include "engine/entities/ent_register.h"
#include "engine/entities/ent_textwin.h"
#include "engine/entities/ent_textwin_measure.h"
// Last: the Windows headers rename functions of the classes above.
#include "engine/database/win32/db_logfont_win32.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

// GDI rounds each advance to whole pixels of a face whose capitals are 100 pixels high (up to 1.5 %
// of a narrow letter's advance), and the Windows font's average width to a whole pixel (up to
// 1.5 % at half width): the two measures agree within this share of the width.
constexpr double kTextWinGdiShare = 0.04;

class TextWinGdi : public ::testing::Test {
protected:
    TextWinGdi()
    {
        entRegisterClasses();
        dbFontsInit();
        // The test machines install DejaVu Sans.
        dbFontAddSystemFaces(u"DejaVu Sans (TrueType)", u"DejaVuSans.ttf", 1);
        drw.InitNew();
        model = drw.Blocks().FirstBlock();
        sans = drw.TextStyles().AddTextStyle(u"Sans", u"DejaVu Sans", kTStyleKindTrueType);
        if (sans) {
            sans->BindFont();
            dbMeasureTtfStyle(*sans);
        }
    }
    ~TextWinGdi() override { dbFontsInit(); }

    ZvDbDrawing drw;
    ZvDbBlock* model = nullptr;
    ZvDbTextStyle* sans = nullptr;
};

TEST_F(TextWinGdi, TheSystemWidthAgreesWithThePortableMeasure)
{
    ASSERT_NE(sans, nullptr);
    ASSERT_TRUE(sans->Font().IsTrueType());
    ASSERT_NE(sans->ttHeightRatio, 1.0) << "the display measured the face";
    struct GdiCase {
        std::u16string_view text;
        double h;
        double w;
    };
    const GdiCase cases[] = {
        {u"Hello, World", 2.5, 1.0},     {u"MMMMMMMMMMMMMMMM", 10.0, 1.0}, {u"iiiiiiiiiiiiiiii", 1.0, 1.0},
        {u"The quick brown fox", 1.0, 0.5}, {u"0123456789", 3.0, 2.0},        {u"Window text", 0.2, 1.5},
    };
    for (const GdiCase& c : cases) {
        SCOPED_TRACE(std::string(c.text.begin(), c.text.end()));
        double system = -1.0;
        ASSERT_TRUE(entTextWinSystemWidth(*sans, c.text, c.h, c.w, system));
        const double portable = entTextWinPortableWidth(*sans, c.text, c.h, c.w);
        ASSERT_GT(portable, 0.0);
        EXPECT_NEAR(system, portable, kTextWinGdiShare * portable);
    }
    double empty = -1.0;
    ASSERT_TRUE(entTextWinSystemWidth(*sans, u"", 2.0, 1.0, empty));
    EXPECT_EQ(empty, 0.0);
}

TEST_F(TextWinGdi, AWindowTextIsMeasuredByTheSystem)
{
    ASSERT_NE(sans, nullptr);
    auto* t = dynamic_cast<ZvDbTextWin*>(model->NewEntity(kEntTypeTextWin, false));
    ASSERT_NE(t, nullptr);
    ASSERT_TRUE(t->StoreStyle(sans));
    t->StoreText(u"Measured");
    ASSERT_TRUE(t->SetHeight(4.0));
    t->Update();
    double system = -1.0;
    ASSERT_TRUE(entTextWinSystemWidth(*sans, u"Measured", 4.0, 1.0, system));
    EXPECT_EQ(t->MeasuredWidth(), system);
    EXPECT_NEAR(t->Box()[1].x - t->Box()[0].x, system, 1e-9);
}

} // namespace
